// Pictures a plug-in supplies (pushed bytes, decoded frames and carousel items) finished as
// key images: fitted to the key's image size for its device, on the state's background for
// touch-strip items, with border, title and the rounded corners of Pirrel Pro screens.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "actions/devicehotkeys.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "keyimages/keyimagedecorations.h"
#include "keyimages/pluginimagedecoder.h"
#include "devicecontrol/devicecontroller.h"

namespace {

// Each variant takes its target size from pluginImageSize, brings the picture to that size, draws
// the title and rounds the corners last. Title and border therefore keep their proportions, and
// the rounding cuts them together with the picture. The two image variants fit the source
// proportionally; the pixmap variant stretches it and draws no border.
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");
const QString kToggle = QStringLiteral("com.quenby.trevix.multiactions.toggle");

void roundOnPirrelPro(QImage &image, const QString &model)
{
    if (!image.isNull() && DeviceDatasheet::getOriginType(model) == OriginPirrelPro) {
        // Integer division: a height of 140 gives a radius of 15, not 15.6.
        const double radius = image.height() / 9;
        KeyImageDecorations::addRoundedCorners(image, radius, radius);
    }
}

} // namespace

// The hardware firmware version is consulted only when the first string yields a negative number;
// a 0 found there is final. 16 passes and 15 does not, and if neither string yields a number the
// answer is false.
bool isExtendedKnobImageDevice(const DeviceController *device)
{
    if (!device || DeviceDatasheet::getOriginType(device->modelKey()) != OriginPirrelPro)
        return false;
    int number = lastNumberInString(device->firmwareVersion().trimmed());
    if (number < 0)
        number = lastNumberInString(device->hardwareFirmwareVersion().trimmed());
    return number >= 16;
}

// For a knob only the device's firmware decides the flag; the large-button and touch-strip
// properties count for the other controllers alone.
QSize KXActionCanvasLabel::pluginImageSize() const
{
    // A touch-strip item's picture has the item's own shape (twice its widget): a square key
    // picture would be stretched across the wide item when the strip is composed.
    const bool flag = d->controller == QLatin1String("Knob") ? isExtendedKnobImageDevice(getCurrentDevice())
                                                             : d->largeButton || d->isTouchbarItem;
    return Utilities::getDeviceSize(getCurrentDeviceUUID(), d->controller, size(), flag ? 1 : 0, getSerialNumber());
}

void KXActionCanvasLabel::getFixedProportionImage(QImage &image, const QSize &size, const QImage &background)
{
    KeyImageDecorations::fitProportionally(image, size, background);
}

QImage KXActionCanvasLabel::getTmpDisplayImage(const QByteArray &bytes, int item, bool forDevice)
{
    QImage image = PluginImageDecoder::decode(bytes);
    const QString model = getCurrentDeviceUUID();
    QSize size = pluginImageSize();
    // One Tebbin key, the one at coordinates (0, 3), gets a fixed 140 x 140 picture whatever
    // pluginImageSize returned.
    if (DeviceDatasheet::getOriginType(model) == OriginTebbin && d->location == Utilities::getLocationByCoordinates(model, 0, 3))
        size = QSize(140, 140);
    getFixedProportionImage(image, size, QImage());
    KeyImageDecorations::forceSize(image, size);
    applyTouchbarBorder(image, item);
    drawTitleOnImage(image, true, item, forDevice);
    roundOnPirrelPro(image, model);
    return image;
}

QImage KXActionCanvasLabel::getTmpDisplayImage(const QImage &source)
{
    // The copy shares its pixels until something is drawn on it, so the caller's frame stays free
    // of border and title.
    QImage image = source;
    const QSize size = pluginImageSize();
    if (image.size() != size) {
        const QImage background = d->largeButton ? stateBackground(size) : QImage();
        getFixedProportionImage(image, size, background);
    }
    KeyImageDecorations::forceSize(image, size);
    applyTouchbarBorder(image, -2);
    if (d->model.settings().action().UUID == kKnobGroup || d->model.settings().action().UUID == kToggle) {
        // These two kinds take the title of the item being shown. With no items or a negative
        // index, no title is drawn at all.
        const int index = d->model.settings().shownItemIndex();
        if (index >= 0 && d->model.settings().hasItems())
            drawTextToImage(image, true, index);
    } else {
        drawTextToImage(image, true, -2);
    }
    roundOnPirrelPro(image, getCurrentDeviceUUID());
    return image;
}

// Bytes that cannot be decoded give a null pixmap. A 200 x 100 picture for a 100 x 100 key is
// squeezed to half its width here, not fitted with margins.
QPixmap KXActionCanvasLabel::getTmpDisplayPixmap(const QByteArray &bytes)
{
    const QImage decoded = PluginImageDecoder::decode(bytes);
    if (decoded.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(decoded);
    const QSize size = pluginImageSize();
    if (pixmap.size() != size)
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawTextToPixmap(pixmap, true);
    if (DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == OriginPirrelPro) {
        const double radius = pixmap.height() / 9;
        addRoundedCorners(pixmap, radius, radius);
    }
    return pixmap;
}
