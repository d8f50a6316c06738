// The key's picture in the editor (updateThisPixmap, with the corner rounding of the key's
// shape on its model), the plain pixmap of a key, two image loaders, and the cached
// variant of the key image with its per-model size memo.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keymarkscheduler.h"
#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QFileInfo>
#include <QMetaObject>

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keyimages/keyimagedecorations.h"
#include "keyimages/keyimagefiles.h"
#include "keyimages/keyimagemodellists.h"
#include "keyimages/pluginimagedecoder.h"
#include "keyimages/pluginremovedimage.h"
#include "devicecontrol/devicecontroller.h"

namespace {

bool isTolvaneStrip(const QWidget *widget)
{
    return widget && widget->inherits("TolvaneShowWidget");
}

// The corner radius of the editor picture; editorPixmap: the rule for a given pixmap.
int cornerRadius(const QString &model, const QString &controller, int location, int width, int height,
                 bool givenPixmap)
{
    const int family = DeviceDatasheet::getOriginType(model);
    const int side = givenPixmap ? width : height;
    int radius = (2 * side) / 9;
    if (controller == QLatin1String("Knob")) {
        if (KeyImageModelLists::isLorvaList(model))
            radius = (2 * side) / 9;
        else if (family == OriginPirrel || family == OriginPirrelPro)
            radius = givenPixmap ? 15 : 10;
        else
            radius = width / 2;
    }
    if (KeyImageModelLists::isTebbinList(model) && location >= 10 && location <= 12)
        radius = width / 2;
    if (KeyImageModelLists::isFendolList(model) && location >= 16 && location <= 18)
        radius = width / 2;
    if (!givenPixmap && KeyImageModelLists::isTazmerList(model))
        radius = 6;
    if (!givenPixmap && controller == QLatin1String("Knob") && DeviceModelRecords::of(model).isDialPad())
        radius = width / 4;
    return radius;
}

// Shows the rounded pixmap in the window and the inspector; false for buttons ("btn").
bool showRounded(KXActionCanvasLabel &key, const QString &controller, const QPixmap &rounded)
{
    if (controller == QLatin1String("btn"))
        return false;
    key.setPixmap(rounded);
    emit key.sigUpdatePropertyInspectorPixmap(&key, rounded);
    return true;
}

} // namespace

bool KXActionCanvasLabel::showEditorPixmap(QPixmap pixmap, bool given)
{
    const int radius =
        cornerRadius(getCurrentDeviceUUID(), d->controller, d->location, pixmap.width(), pixmap.height(), given);
    addRoundedCorners(pixmap, radius, radius);
    return showRounded(*this, d->controller, pixmap);
}

void KXActionCanvasLabel::updateThisPixmap()
{
    if (!d->model.settings().addressesOwn()) {
        emit sigUpdatePropertyInspectorPixmap(this, QPixmap::fromImage(getMultiActionSendItemImage(d->model.settings().selectedItem())));
        return;
    }
    QImage picture = getThisImage(property("jorskV2QuickKey").toBool());
    // A plug-in's alert or OK mark shows on the key in the window as on the device.
    if (d->model.image().showsMark(true) || d->model.image().showsMark(false))
        picture = KeyMarkScheduler::markedImage(picture, d->model.image().showsMark(true) ? warnImg : OKImg);
    // Rounded on the composed picture itself: one copy of it becomes the window's pixmap.
    const int radius =
        cornerRadius(getCurrentDeviceUUID(), d->controller, d->location, picture.width(), picture.height(), false);
    if (showRounded(*this, d->controller, KeyImageDecorations::roundedPixmap(picture, radius, radius)) && d->largeButton
        && !isTolvaneStrip(d->managementWidget))
        emit sigUpdateTouchbarWidget();
}

bool KXActionCanvasLabel::composesAlikeForEditorAndDevice() const
{
    // Kinds whose device picture shows the current item or step, and a running animation
    // frame, differ between the two; an editor showing an item shows that item.
    static const QStringList differing = {
        QStringLiteral("com.quenby.trevix.multiactions.routine"), QStringLiteral("com.quenby.trevix.multiactions.toggle"),
        QStringLiteral("com.quenby.trevix.multiactions.LunBo"), QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"),
        QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup")};
    if (!d->model.settings().addressesOwn() || differing.contains(d->model.settings().action().UUID))
        return false;
    // A plug-in's text beside the user's title: the editor shows both, the device one.
    if (titleText(-3, true) != titleText(-2, false))
        return false;
    return d->model.image().isStill();
}

void KXActionCanvasLabel::updateAndSendThisPixmap()
{
    if (!composesAlikeForEditorAndDevice()) {
        updateThisPixmap();
        sendThisPixmap();
        return;
    }
    // One composition for both; each side then sizes and encodes it its own way.
    d->model.image().holdComposition(getThisImage(true));
    updateThisPixmap();
    sendThisPixmap();
    d->model.image().releaseComposition();
}

ImageStruct KXActionCanvasLabel::updateAndComposeDeviceRecord()
{
    if (!composesAlikeForEditorAndDevice()) {
        updateThisPixmap();
        return getThisImageDataStruct(nullptr);
    }
    d->model.image().holdComposition(getThisImage(true));
    updateThisPixmap();
    const ImageStruct record = getThisImageDataStruct(nullptr);
    d->model.image().releaseComposition();
    return record;
}

void KXActionCanvasLabel::updateThisPixmap(QPixmap &given)
{
    showEditorPixmap(given, true);
}

QImage KXActionCanvasLabel::loadEncryptedImage(const QString &path)
{
    return KeyImageFiles::loadEncrypted(path);
}

QImage KXActionCanvasLabel::loadImageFromPath(const QString &reference) const
{
    return KeyImageComposer::loadReference(reference, customImagesFolder(), d->pluginFilePath);
}

// ---- The plain pixmap

QPixmap KXActionCanvasLabel::getThisPixmap()
{
    const QString uuid = d->model.settings().action().UUID;
    if (PluginActionLookup::instance()->isPluginRemoved(getCurrentDeviceUUID(), uuid))
        return getPluginRemovedPixmap();
    const QByteArray background = d->model.image().temporaryDisplay().background;
    if (!background.isEmpty())
        return getTmpDisplayPixmap(background);
    const QByteArray pushed = getTmpDisplayImageData();
    if (!pushed.isEmpty())
        return getTmpDisplayPixmap(pushed);

    int state = d->model.settings().action().State;
    if (d->model.settings().stateOutOfRange()) {
        postStateReset(0);
        state = 0;
    }
    QString name = getImage(state, false, -2);
    changeDeviceImage(name, uuid);
    getProcessImage(name, uuid, -2);

    QImage image;
    if (name.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive)) {
        image = PluginImageDecoder::decode(Utilities::getImageFromDataURIScheme(name));
    } else {
        const QJsonArray defaults =
            PluginActionLookup::instance()->findActionDataFromPluginByUUID(uuid).value(QStringLiteral("States")).toArray();
        const QString ownName = name;
        if (name.isEmpty() && state >= 0 && state < defaults.size())
            name = defaults.at(state).toObject().value(QStringLiteral("Image")).toString();
        image = KeyImageFiles::load(KeyImageFiles::inImagesFolder(customImagesFolder(), name));
        const QString inPlugin = KeyImageFiles::insideFolder(d->pluginFilePath, name);
        if (image.isNull())
            image = KeyImageFiles::load(inPlugin);
        if (image.isNull() && !inPlugin.isEmpty())
            image = KeyImageFiles::load(inPlugin + QStringLiteral("@2x"));
        if (image.isNull() && state >= 0 && state < defaults.size()) {
            // Only the state that failed, and only when its file is really gone.
            const QString defaultName = defaults.at(state).toObject().value(QStringLiteral("Image")).toString();
            postDefaultImageRepair(state, ownName, defaultName);
            if (!defaultName.isEmpty())
                image = KeyImageFiles::load(KeyImageFiles::insideFolder(d->pluginFilePath, defaultName));
        }
        if (image.isNull() && !uuid.isEmpty())
            image = QImage(QStringLiteral(":/images/defaultActionImage.png"));
    }
    if (image.isNull())
        return QPixmap();
    const QSize size = pluginImageSize();
    // A touch-strip item is wider than high: a picture of another shape keeps its proportions,
    // centred, instead of being stretched across the item.
    if (isTouchbarItem() && image.size() != size)
        KeyImageDecorations::fitProportionally(image, size, QImage());
    QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.size() != size)
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawTextToPixmap(pixmap, true);
    return pixmap;
}

// ---- Cached variant and its size rule

namespace {

// One memo for the whole process: the size of the model asked last.
struct SizeMemo
{
    QString model;
    QSize size{-1, -1};
};

SizeMemo &sizeMemo()
{
    static SizeMemo memo;
    return memo;
}

} // namespace

QSize KXActionCanvasLabel::getDeviceSize() const
{
    const QString model = getCurrentDevice() ? getCurrentDevice()->modelKey() : QString();
    SizeMemo &memo = sizeMemo();
    if (model == memo.model)
        return memo.size;
    memo.model = model;
    memo.size = Utilities::getDeviceSize(model, d->controller, size(), d->largeButton ? 1 : 0, getSerialNumber());
    return memo.size;
}

bool KXActionCanvasLabel::isLargeButtonDevice() const
{
    return KeyImageModelLists::isLargeButtonModel(getCurrentDevice() ? getCurrentDevice()->modelKey() : QString());
}

QString KXActionCanvasLabel::generateCacheKey(bool forDevice) const
{
    return KeyImageComposer::cacheKey(d->model.settings().action().UUID, d->model.settings().action().State, forDevice);
}

QImage KXActionCanvasLabel::getCachedImage(const QString &cacheKey) const
{
    return d->model.image().cachedImage(cacheKey);
}

void KXActionCanvasLabel::cacheImage(const QString &cacheKey, const QImage &image)
{
    d->model.image().cacheImage(cacheKey, image);
}

QImage KXActionCanvasLabel::getBaseImage(bool forDevice)
{
    if (PluginActionLookup::instance()->isPluginRemoved(getCurrentDeviceUUID(), d->model.settings().action().UUID))
        return getTmpDisplayImage(QByteArray::fromBase64(PluginRemovedImage::base64Text()), -2, forDevice);
    const QByteArray background = d->model.image().temporaryDisplay().background;
    if (!background.isEmpty())
        return getTmpDisplayImage(background, -2, forDevice);
    if (forDevice) {
        const QImage frame = d->model.image().currentFrame();
        if (!frame.isNull())
            return getTmpDisplayImage(frame);
    }
    const QByteArray pushed = getTmpDisplayImageData();
    if (pushed.isEmpty() || !acceptPushedBytes(pushed))
        return QImage();
    return getTmpDisplayImage(pushed, -2, forDevice);
}

QImage KXActionCanvasLabel::adjustImageSize(const QImage &image) const
{
    const QSize size = isLargeButtonDevice() ? QSize(140, 140) : getDeviceSize();
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage KXActionCanvasLabel::getOptimizedImage(bool forDevice)
{
    const QString cacheKey = generateCacheKey(forDevice);
    const QImage cached = getCachedImage(cacheKey);
    if (!cached.isNull())
        return cached;
    QImage image = getBaseImage(forDevice);
    if (image.isNull())
        image = getSpecialActionImage(forDevice);
    if (image.isNull())
        return image;
    image = adjustImageSize(image);
    cacheImage(cacheKey, image);
    return image;
}
