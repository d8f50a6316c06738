// The key's image on its device: request records (command 5, or 19 on secondary screens
// of two models), the byte limit of stills and animation frames, the pressed look, the
// warning and OK marks, the full-screen picture of a plug-in and clearing key images.
// Writes go through the device's controller; the key's image composer guards the key's own
// image data, which the view's refresh also reads from its worker.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keymarkscheduler.h"
#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/keyimageencoder.h"
#include "devicemodels/devicemodelrecord.h"
#include "keyimages/fullscreenimage.h"
#include "keyimages/keyencodersettingscache.h"
#include "keyimages/keyimagedecorations.h"
#include "keyimages/keyimagefiles.h"
#include "keyimages/keyimagemodellists.h"
#include "keyimages/keyjpegwriter.h"
#include "keyimages/keypacketcounter.h"
#include "devicecontrol/devicecontroller.h"

namespace {

// Turns the key's current state into a record plus, where encoding can wait, a composed picture.
// thisImageRecord and thisScaledImageRecord choose the source: a mark first, then a carousel item,
// then the key's own image. The getThisImageDataStruct variants encode at once and return the
// record, while the sendThisPixmap variants hand record and picture to writeRecord, which queues
// the encoding with the controller. An empty payload with a null picture means there is nothing to
// write, and writeRecord drops it. Everything shared lives in the parts of d->model: pressed and
// mark state, frame slots, the last written picture and the dirty flag.
const QString kCarousel = QStringLiteral("com.quenby.trevix.multiactions.LunBo");
const QString kSecondaryScreen = QStringLiteral("SecondaryScreen");
// Both limits are in bytes and serve only as fallbacks: getImageMaxDataSize passes them on with
// the model, and the value it returns is the one used for encoding.
constexpr int kStillLimit = 9000;
constexpr int kFrameLimit = 3000;

} // namespace

bool KXActionCanvasLabel::isStillImage() const
{
    return d->model.image().isStill();
}

int KXActionCanvasLabel::getImageMaxDataSize(int fallback) const
{
    return d->model.output().imageByteLimit(getCurrentDeviceUUID(), fallback);
}

// Fills in the address only and leaves the payload empty. The secondary-screen command needs both
// the matching controller and a model that supports it; any other combination becomes an ordinary
// key image. The target rectangle is set for the secondary screen alone.
ImageStruct KXActionCanvasLabel::newKeyRecord() const
{
    ImageStruct record;
    const QString model = getCurrentDeviceUUID();
    if (d->controller == kSecondaryScreen && DeviceModelRecords::of(model).hasSecondaryScreenImage()) {
        record.command = ImageStructCommand::SecondaryScreenImage;
        record.targetRect = d->model.image().temporaryDisplay().backgroundRect;
    } else {
        record.command = ImageStructCommand::KeyImage;
    }
    record.keyIndex = d->location;
    return record;
}

// A null image leaves the payload as it was. Callers rely on this: a record that already carries
// mark or cached frame bytes passes through here unchanged, because its picture is null.
void KXActionCanvasLabel::encodeInto(ImageStruct &record, QImage &image, int fallbackLimit)
{
    if (!image.isNull())
        record.payload = encoderFor(image, getImageMaxDataSize(fallbackLimit))();
}

std::function<QByteArray()> KXActionCanvasLabel::encoderFor(const QImage &image, int limit) const
{
    // What the encoding needs of the key is taken here, on the key's thread; the encoding
    // itself touches no part of the key, so it may run on the device's writer thread after the
    // key is gone. The picture is implicitly shared: the key keeps no handle it writes through
    // (a later change on its side detaches). The quality memo is shared and locked, and so is
    // the encoder settings cache (read where the encoding runs); the PNG writer's compressors
    // are per thread and the JPEG writer keeps no state.
    return [model = getCurrentDeviceUUID(), serial = getSerialNumber(), image, limit,
            hints = d->model.image().encodeHints()] {
        const KeyImageEncoder::Settings settings = KeyEncoderSettingsCache::settings(model, serial);
        const KeyImageEncoder::Result result =
            KeyImageEncoder(KeyJpegWriter::encodeForKey).encode(model, image, limit, settings, hints->hint(limit));
        // Only a quality that met the limit without reduced detail is remembered. It is stored per
        // limit, so a value found for 9000 bytes is not offered to an encoding limited to 3000.
        if (result.fitted && !result.reducedDetail)
            hints->note(limit, result.quality);
        return result.bytes;
    };
}

// A null result means "not a running carousel", or that the item has no picture. Position 0 counts
// as not running, so the key's own image is used until the carousel has moved on.
QImage KXActionCanvasLabel::carouselItemImage()
{
    if (d->model.settings().action().UUID != kCarousel || !d->model.settings().hasItems() || d->model.runner().carouselPosition() <= 0)
        return QImage();
    return getMultiActionItemImage_DontSet(d->model.runner().carouselShownItem(d->model.settings().itemCount()));
}

// The pointer parameter is ignored and only selects this overload, so callers may pass nullptr.
// Encoding happens here, on the calling thread, unlike the path through writeRecord.
ImageStruct KXActionCanvasLabel::getThisImageDataStruct(QImage *)
{
    DevicePicture picture;
    ImageStruct record = thisImageRecord(picture);
    encodeInto(record, picture.image, picture.fallbackLimit);
    return record;
}

// The result comes back in one of two forms. Either the record already has its payload (marks,
// cached frames) and picture stays null, or picture holds the composed image and the caller must
// encode it. A caller that looks at the record alone would miss the second form.
ImageStruct KXActionCanvasLabel::thisImageRecord(DevicePicture &picture)
{
    // Marks are tested before anything else, so they cover carousel items and animation frames
    // too; the warning wins when both are set.
    if (d->model.image().showsMark(true))
        return SendWarnOrOk(true, false);
    if (d->model.image().showsMark(false))
        return SendWarnOrOk(false, false);
    ImageStruct record;
    QImage image;
    bool composed = true;
    bool fillCache = false;
    // The slot is read once. It selects the branch, supplies the cached bytes and is handed back
    // to storeFrameBytes, so all three steps speak of the same frame.
    const KeyImageComposer::FrameSlot frame = d->model.image().frameSlot();
    const bool inCache = frame.inCache;
    if (d->model.settings().action().UUID == kCarousel && d->model.settings().hasItems() && d->model.runner().carouselPosition() > 0) {
        image = carouselItemImage();
    } else if (!frame.animated || !inCache) {
        image = getThisImage(true);
    } else if (frame.bytes.isEmpty()) {
        // First showing of a cacheable frame: it is composed now and its encoded bytes are stored
        // below. Once the slot has bytes, later showings skip both composing and encoding.
        image = getThisImage(true);
        fillCache = true;
    } else {
        composed = false;
    }
    if (DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == OriginPirrelPro)
        addRoundedCorners(image, 10, 10);
    if (!d->model.output().controller())
        return record;
    record = newKeyRecord();
    if (image.isNull()) {
        if (inCache && !frame.bytes.isEmpty()) {
            record.payload = frame.bytes;
        } else if (!composed) {
            QImage composed = getThisImage(true);
            encodeInto(record, composed, kFrameLimit);
        }
    } else if (fillCache) {
        // Encoded immediately instead of being left to the writer thread, because the finished
        // bytes are needed here to fill the frame slot.
        encodeInto(record, image, kFrameLimit);
        d->model.image().storeFrameBytes(frame, record.payload);
    } else {
        picture = {image, kStillLimit};
    }
    return record;
}

// Wraps an image the caller has already composed; no marks, rounding or pressed look are added. A
// null image or a missing controller gives a default record with an empty payload.
ImageStruct KXActionCanvasLabel::getThisImageDataStruct(QImage &image)
{
    ImageStruct record;
    if (image.isNull() || !d->model.output().controller())
        return record;
    record = newKeyRecord();
    encodeInto(record, image, isStillImage() ? kStillLimit : kFrameLimit);
    return record;
}

// Draws the image smaller on a transparent canvas of the original size, so the device still
// receives a full-size picture. A 100 x 100 image becomes 80 x 80 at (10, 10), or 60 x 60 at (20,
// 20) on Grelp screens. Fractions are cut off: 72 gives a side of 57 at offset 7, leaving 8 pixels
// on the far side.
QImage KXActionCanvasLabel::pressedLook(const QImage &image) const
{
    const int width = image.width();
    const int height = image.height();
    QImage canvas(image.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    const bool grelp = KeyImageModelLists::isGrelpScreen(getCurrentDeviceUUID());
    const double scale = grelp ? 0.6 : 0.8;
    const double offset = grelp ? 0.2 : 0.2 * 0.5;
    const QSize shrunk(int(width * scale), int(height * scale));
    QPainter painter(&canvas);
    painter.drawImage(QPoint(int(width * offset), int(height * offset)),
                      image.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.end();
    return canvas;
}

ImageStruct KXActionCanvasLabel::getThisScaledImageDataStruct(QImage *)
{
    DevicePicture picture;
    ImageStruct record = thisScaledImageRecord(picture);
    encodeInto(record, picture.image, picture.fallbackLimit);
    return record;
}

// Pressed counterpart of thisImageRecord, with the same split between record and picture. It
// doesn't use the frame slots, so a pressed animation frame is composed and encoded each time.
ImageStruct KXActionCanvasLabel::thisScaledImageRecord(DevicePicture &picture)
{
    if (d->model.image().showsMark(true))
        return SendWarnOrOk(true, true);
    if (d->model.image().showsMark(false))
        return SendWarnOrOk(false, true);
    QImage image = carouselItemImage();
    if (image.isNull())
        image = getThisImage(true);
    const QString model = getCurrentDeviceUUID();
    const int family = DeviceDatasheet::getOriginType(model);
    if (family == OriginPirrelPro)
        addRoundedCorners(image, 10, 10);
    ImageStruct record;
    if (!d->model.output().controller() || image.isNull())
        return record;
    // Shrinking comes after the corner rounding, so the rounded corners shrink with the picture
    // instead of being cut from the transparent margin.
    image = pressedLook(image);
    record = newKeyRecord();
    // On Varnok models a pressed picture shipped by the plug-in replaces the shrunken one
    // completely. Without such a file the shrunken picture stays.
    if (family == OriginVarnok) {
        const QImage shipped = changeDeviceScaledImage();
        if (!shipped.isNull())
            image = shipped;
    }
    picture = {image, isStillImage() ? kStillLimit : kFrameLimit};
    return record;
}

QImage KXActionCanvasLabel::changeDeviceScaledImage()
{
    int state = d->model.settings().action().State;
    // The reset is requested through postStateReset, and the local copy is set to 0 as well so
    // that this call already looks up the image of state 0.
    if (d->model.settings().stateOutOfRange()) {
        postStateReset(0);
        state = 0;
    }
    const QString name = getImage(state, false, -2);
    if (name.isEmpty())
        return QImage();
    const QString folder = PluginActionLookup::instance()->findPluginPathByUUID(d->model.settings().action().UUID);
    // The suffix is appended to the whole image name: "images/play" is looked up as
    // "images/play_hold.jpg" in the plug-in's folder. An empty path or a missing file returns a
    // null image, which tells the caller to keep its own pressed look.
    const QString path = KeyImageFiles::insideFolder(folder, name + QStringLiteral("_hold.jpg"));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QImage();
    return QImage(path).scaled(55, 55, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void KXActionCanvasLabel::writeRecord(const ImageStruct &record, bool countPackets)
{
    if (record.payload.isEmpty() || !d->model.output().hasOpenDevice())
        return;
    // These bytes come without a picture, so a null one is noted. Keeping the previous note would
    // leave sendChangedPixmap comparing against an image that has since been replaced.
    d->model.output().noteWrittenPicture(QImage());
    const bool followUp = d->controller != kSecondaryScreen;
    d->model.output().controller()->setKeyImage(record, followUp);
    if (countPackets)
        KeyPacketCounter::add(3);
}

// Takes both forms produced by the record methods: with a null picture the record's own bytes are
// written, otherwise the picture is queued for encoding.
void KXActionCanvasLabel::writeRecord(const ImageStruct &record, const DevicePicture &picture, bool countPackets)
{
    if (picture.image.isNull()) {
        writeRecord(record, countPackets);
        return;
    }
    if (!d->model.output().hasOpenDevice())
        return;
    // Composed here, encoded on the device's writer thread in the picture's turn: a newer
    // picture of the key queued meanwhile replaces it unencoded, and what is queued after it
    // (a clear, a brightness step) still follows it.
    const int limit = getImageMaxDataSize(picture.fallbackLimit);
    // Noted when it is queued, not when it reaches the device, so a following sendChangedPixmap
    // already compares against this picture.
    d->model.output().noteWrittenPicture(picture.image);
    d->model.output().controller()->setKeyImageToEncode(record, encoderFor(picture.image, limit), limit,
                                                       d->controller != kSecondaryScreen);
    if (countPackets)
        KeyPacketCounter::add(3);
}

void KXActionCanvasLabel::sendThisPixmap()
{
    // Set before the early returns, so the image counts as dirty even when this call sends
    // nothing.
    markDeviceImageDirty();
    if (DeviceModelRecords::of(getCurrentDeviceUUID()).hasPicturelessKeys())
        return;
    if (!d->model.output().sendsImages())
        return;
    DevicePicture picture;
    const ImageStruct record = d->model.image().isPressed() ? thisScaledImageRecord(picture) : thisImageRecord(picture);
    writeRecord(record, picture, true);
}

// Composes the picture only to compare it with the last one written and discards the record. If
// they differ, sendThisPixmap composes again. When images are not being sent, it still goes
// through sendThisPixmap, which then only sets the dirty flag.
void KXActionCanvasLabel::sendChangedPixmap()
{
    if (d->model.output().sendsImages() && !DeviceModelRecords::of(getCurrentDeviceUUID()).hasPicturelessKeys()) {
        DevicePicture picture;
        if (d->model.image().isPressed())
            thisScaledImageRecord(picture);
        else
            thisImageRecord(picture);
        if (d->model.output().showsAlready(picture.image))
            return;
    }
    sendThisPixmap();
}

// Sends a caller's image, but a pressed key ignores it and shows its own pressed picture. It gives
// up while the controller is busy, and neither sets the dirty flag nor counts packets. With a null
// image on an unpressed key the record stays empty and writeRecord drops it.
void KXActionCanvasLabel::sendThisPixmap(QImage &image)
{
    if (!d->model.output().controller() || d->model.output().controller()->isBusy() || DeviceModelRecords::of(getCurrentDeviceUUID()).hasPicturelessKeys())
        return;
    if (!d->model.output().sendsImages())
        return;
    DevicePicture picture;
    ImageStruct record;
    if (d->model.image().isPressed()) {
        record = thisScaledImageRecord(picture);
    } else if (!image.isNull()) {
        record = newKeyRecord();
        picture = {image, isStillImage() ? kStillLimit : kFrameLimit};
    }
    writeRecord(record, picture, false);
}

// ---- Full-screen picture of a plug-in

void KXActionCanvasLabel::setActionFullScreen(QString dataUri)
{
    if (!d->model.output().controller())
        return;
    ImageStruct record;
    // Uses the ordinary key image command; the reserved index, in place of the key's location, is
    // what addresses the whole screen.
    record.command = ImageStructCommand::KeyImage;
    record.keyIndex = kFullScreenKeyIndex;
    record.payload = rotateAndConvertQByteArray(Utilities::getImageFromDataURIScheme(dataUri));
    // The device's writer thread queues it with the key images, so it never interleaves.
    writeRecord(record, false);
}

// ---- Warning and OK marks

double KXActionCanvasLabel::GetScaleDistance(double scale, double length)
{
    return KeyImageComposer::scaleDistance(scale, length);
}

// Despite its name it sends nothing: it builds an encoded record and returns it. The payload is
// filled here, so the picture of the calling record method stays null.
ImageStruct KXActionCanvasLabel::SendWarnOrOk(bool warning, bool scaled)
{
    ImageStruct record;
    QImage key = getThisImage(true);
    if (key.isNull())
        return record;
    const int width = key.width();
    const int height = key.height();
    const QImage &mark = warning ? warnImg : OKImg;
    if (!scaled) {
        key = KeyMarkScheduler::markedImage(key, mark);
    } else {
        const int canvasWidth = int(GetScaleDistance(0.5, width));
        const int canvasHeight = int(GetScaleDistance(0.5, height));
        QImage canvas(canvasWidth, canvasHeight, key.format());
        canvas.fill(Qt::transparent);
        // Key and mark are drawn at the key's original size, centred on the canvas. The canvas is
        // then scaled to the key's size as a whole, so both change size together and the mark
        // stays aligned.
        const QPoint at((canvasWidth - width) / 2, (canvasHeight - height) / 2);
        QPainter painter(&canvas);
        painter.drawImage(at, key);
        painter.drawImage(QRect(at, QSize(width, height)), mark, mark.rect());
        painter.end();
        key = canvas.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (!d->model.output().controller())
        return record;
    record = newKeyRecord();
    encodeInto(record, key, isStillImage() ? kStillLimit : kFrameLimit);
    return record;
}

// ---- Clearing key images on the device

void KXActionCanvasLabel::clearAllPixmap()
{
    // A secondary screen is never cleared from here; its current picture is sent again instead.
    // clearThisPixmap follows the same rule.
    if (d->controller == kSecondaryScreen) {
        sendThisPixmap();
        return;
    }
    if (d->model.output().hasOpenDevice())
        d->model.output().controller()->clearAllKeyImages();
}

void KXActionCanvasLabel::clearThisPixmap()
{
    if (d->controller == kSecondaryScreen) {
        sendThisPixmap();
        return;
    }
    // Context object: the key; destroyed first, a delayed clear never runs.
    d->model.output().clearKeyImage(this, d->location);
}

void KXActionCanvasLabel::exchangeTmpDisplayData(KXActionCanvasLabel *first, KXActionCanvasLabel *second)
{
    if (!first || !second)
        return;
    // Each key now holds the other's temporary display, so the animation has to be started anew on
    // both.
    first->d->model.image().exchangeTemporaryDisplay(second->d->model.image());
    first->tryToStartMotionGraphMovie();
    second->tryToStartMotionGraphMovie();
}

// ---- Accessors of the key's parts

void KXActionCanvasLabel::setSendImageState(SendImageState state)
{
    d->model.output().setSendImageState(state);
}

KXActionCanvasLabel::SendImageState KXActionCanvasLabel::getActionSendImageState() const
{
    return d->model.output().sendImageState();
}

void KXActionCanvasLabel::markDeviceImageDirty()
{
    d->model.output().markImageDirty();
}

bool KXActionCanvasLabel::takeDeviceImageDirty()
{
    return d->model.output().takeImageDirty();
}


// The same test that sendThisPixmap applies: while it is false, a send only marks the image dirty.
bool KXActionCanvasLabel::isSentByRefresh() const
{
    return d->model.output().sendsImages();
}

bool KXActionCanvasLabel::GetIsOnKeyDown() const
{
    return d->model.image().isPressed();
}



void KXActionCanvasLabel::setMarkBusy(bool busy)
{
    d->model.image().setMarkBusy(busy);
}


// Changes state only. The device keeps showing the mark until the key's picture is sent again.
void KXActionCanvasLabel::clearThisImgStatus()
{
    d->model.image().clearMarks();
}
