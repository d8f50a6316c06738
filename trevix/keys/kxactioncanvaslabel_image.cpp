// The key's picture (getThisImage): the source chosen in a fixed order, then the state
// image finished for the key's device with background, title and level bar, then the
// border of touch-strip items. Composition changes nothing on the key while it runs; a
// state index out of range and a state image whose file is gone are repaired by a call
// posted to the key's thread.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keyimages/keyimagedecorations.h"
#include "keyimages/keyimagefiles.h"
#include "keyimages/pluginimagedecoder.h"
#include "keyimages/pluginremovedimage.h"
#include "devicecontrol/devicecontroller.h"

namespace {

const QString kOpenApps = QStringLiteral("com.quenby.trevix.system.openApps");
const QString kRoutine = QStringLiteral("com.quenby.trevix.multiactions.routine");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");
const QString kToggle = QStringLiteral("com.quenby.trevix.multiactions.toggle");
const QString kCarousel = QStringLiteral("com.quenby.trevix.multiactions.LunBo");
const QString kWheel = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");
const QString kTrigger = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
const QString kDefaultImage = QStringLiteral(":/images/defaultActionImage.png");

QString imageOf(const QJsonArray &states, int index)
{
    if (index < 0 || index >= states.size())
        return QString();
    const QJsonObject state = states.at(index).toObject();
    return state.contains(QLatin1String("Image")) ? state.value(QLatin1String("Image")).toString() : QString();
}

bool isDataUri(const QString &name) { return name.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive); }

} // namespace

// ---- Image names

QString KXActionCanvasLabel::getImage(int index, bool current, int item) const
{
    if (item >= 0)
        return imageOf(getStates(item), index);
    if (current && (d->model.settings().action().UUID == kToggle || d->model.settings().action().UUID == kKnobGroup)) {
        const int at = d->model.settings().shownItemIndex();
        if (at >= 0 && at < d->model.settings().itemCount()) {
            const QJsonObject chosen = getMultiActionItemData(at);
            const QString name =
                imageOf(chosen.value(QStringLiteral("States")).toArray(), chosen.value(QStringLiteral("State")).toInt(0));
            if (!name.isEmpty())
                return name;
        }
    }
    return imageOf(getStates(-2), index);
}

QString KXActionCanvasLabel::getThisImageString(int state) const
{
    return imageOf(d->model.settings().action().States, state);
}

QString KXActionCanvasLabel::changeDeviceImage(QString &name, const QString &uuid) const
{
    if (name.isEmpty())
        return name;
    const QString model = getCurrentDeviceUUID();
    const int family = DeviceDatasheet::getOriginType(model);
    static const QStringList variantList = DeviceModelRecords::keysListed(ModelList::PirrelImageVariants);
    QString suffix;
    if (family == OriginVarnok)
        suffix = QStringLiteral("_varnokPro");
    else if (variantList.contains(model))
        suffix = QStringLiteral("_png");
    else if (DeviceModelRecords::of(model).isGrelpScreen()
             || family == OriginPirrelPro || family == OriginJorsk)
        suffix = QStringLiteral("_Pirrelpro");
    if (suffix.isEmpty())
        return name;
    const QString folder = PluginActionLookup::instance()->findPluginPathByUUID(uuid);
    const QString base = KeyImageFiles::insideFolder(folder, name + suffix);
    if (base.isEmpty())
        return name;
    if (QFileInfo::exists(base + QStringLiteral(".png")) || QFileInfo::exists(base + QStringLiteral(".gif")))
        name += suffix;
    return name;
}

// ---- Composition

void KXActionCanvasLabel::postStateReset(int state)
{
    QPointer<KXActionCanvasLabel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, state] {
            if (self && self->d->model.settings().action().State != state && self->d->model.settings().action().State >= self->d->model.settings().action().States.size())
                self->changeAction([state](ActionData &action) { action.State = state; });
        },
        Qt::QueuedConnection);
}

void KXActionCanvasLabel::postDefaultImageRepair(int state, const QString &missingName, const QString &defaultName)
{
    // Only a name whose file is really gone: not in the scene's Images folder, not in the
    // plug-in's folder, with no image suffix and no "@2x" twin.
    const bool gone = !missingName.isEmpty() && !isDataUri(missingName)
        && !KeyImageFiles::existsAsImage(KeyImageFiles::inImagesFolder(customImagesFolder(), missingName))
        && !KeyImageFiles::existsAsImage(KeyImageFiles::insideFolder(d->pluginFilePath, missingName))
        && !KeyImageFiles::existsAsImage(KeyImageFiles::insideFolder(d->pluginFilePath, missingName + QStringLiteral("@2x")));
    if (!gone || defaultName.isEmpty() || defaultName == missingName || state < 0 || state >= d->model.settings().action().States.size())
        return;
    QPointer<KXActionCanvasLabel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, state, missingName, defaultName] {
            // Only the state that failed, and only while it still names the missing file.
            if (!self || imageOf(self->d->model.settings().action().States, state) != missingName)
                return;
            QJsonArray states = self->d->model.settings().action().States;
            QJsonObject object = states.at(state).toObject();
            object.insert(QStringLiteral("Image"), defaultName);
            states.replace(state, object);
            self->setThisStates(states);
        },
        Qt::QueuedConnection);
}

bool KXActionCanvasLabel::acceptPushedBytes(const QByteArray &bytes)
{
    QString reason;
    if (PluginImageDecoder::accepts(bytes, &reason))
        return true;
    // Warn once per refused picture, not on every composition of the key.
    if (d->model.image().noteRefusedBytes(bytes)) {
        const QString text = QStringLiteral("The image a plug-in set on key %1 is refused: %2; the key keeps its image.")
                                 .arg(d->location)
                                 .arg(reason);
        qWarning().noquote() << text;
        emit sigPrintLog(text);
    }
    return false;
}

QString KXActionCanvasLabel::deviceFirmwareText() const
{
    return getCurrentDevice() ? getCurrentDevice()->firmwareVersion() : QString();
}

QImage KXActionCanvasLabel::loadStateImageFile(const QString &name, bool motionGraphDevice) const
{
    QImage image = KeyImageFiles::load(KeyImageFiles::inImagesFolder(customImagesFolder(), name));
    if (!image.isNull())
        return image;
    // An absolute name is read only from the places key images live in.
    if (name.startsWith(QLatin1String(":/")))
        image = KeyImageFiles::load(name);
    else if (QFileInfo(name).isAbsolute() && QFileInfo::exists(name)
             && (Utilities::isPathInside(customImagesFolder(), name) || Utilities::isPathInside(d->pluginFilePath, name)))
        image = KeyImageFiles::load(name);
    if (!image.isNull())
        return image;
    const QString inPlugin = KeyImageFiles::insideFolder(d->pluginFilePath, name);
    if (inPlugin.isEmpty())
        return image;
    if (motionGraphDevice && QFileInfo(inPlugin).suffix().isEmpty() && inPlugin != QLatin1String("/")
        && QFileInfo::exists(inPlugin + QStringLiteral(".mbg")))
        image = KeyImageFiles::loadEncrypted(inPlugin + QStringLiteral(".mbg"));
    if (image.isNull())
        image = KeyImageFiles::load(inPlugin);
    if (image.isNull())
        image = KeyImageFiles::load(inPlugin + QStringLiteral("@2x"));
    return image;
}

QImage KXActionCanvasLabel::composeStateImage(bool forDevice, int state)
{
    const QString uuid = d->model.settings().action().UUID;
    QString name = getThisImageString(state);
    changeDeviceImage(name, uuid);
    getProcessImage(name, uuid, -2);

    QImage image;
    if (name.endsWith(QLatin1String(".mbg")))
        image = KeyImageFiles::loadEncrypted(KeyImageFiles::inImagesFolder(customImagesFolder(), name));
    if (!image.isNull())
        return image;

    if (name.isEmpty() && uuid == kOpenApps) {
        const QJsonObject settings = getSettings(-2);
        const int app = settings.value(QStringLiteral("appId")).toInt(0);
        const QString icon = QDir::toNativeSeparators(settings.value(QStringLiteral("applications"))
                                                          .toArray()
                                                          .at(app)
                                                          .toObject()
                                                          .value(QStringLiteral("image"))
                                                          .toString());
        if (!icon.isEmpty() && Utilities::isPathInside(KeyImageFiles::ownImagesFolder(), icon))
            image = KeyImageFiles::load(icon);
    }
    const int items = d->model.settings().itemCount();
    if (image.isNull() && uuid == kRoutine && d->model.settings().action().Settings.value(QStringLiteral("Step")).toInt(0) == 1
        && forDevice && items >= 1)
        image = getMultiActionItemImage(d->model.settings().shownItemIndex() % items);

    if (isDataUri(name)) {
        const QImage decoded = PluginImageDecoder::decode(Utilities::getImageFromDataURIScheme(name));
        return decoded.isNull() ? image : decoded;
    }
    const QJsonArray defaults =
        PluginActionLookup::instance()->findActionDataFromPluginByUUID(uuid).value(QStringLiteral("States")).toArray();
    const QString ownName = name;
    if (name.isEmpty())
        name = imageOf(defaults, state);
    if (!image.isNull())
        return image;
    const bool motionGraph = Utilities::isSupportMotionGraphDevices(getCurrentDeviceUUID(), deviceFirmwareText(),
                                                                    getSerialNumber());
    image = loadStateImageFile(name, motionGraph);
    if (!image.isNull())
        return image;

    if (!defaults.isEmpty()) {
        const QString defaultName = imageOf(defaults, state);
        postDefaultImageRepair(state, ownName, defaultName);
        if (!defaultName.isEmpty())
            image = KeyImageFiles::load(KeyImageFiles::insideFolder(d->pluginFilePath, defaultName));
    }
    if (image.isNull() && !uuid.isEmpty())
        image = KeyImageFiles::load(kDefaultImage);
    return image;
}

QImage KXActionCanvasLabel::stateBackground(const QSize &size) const
{
    QString name;
    const QJsonObject object = d->model.settings().currentState();
    if (object.contains(QLatin1String("Image")))
        name = object.value(QStringLiteral("backGroundImage")).toString();
    QImage picture;
    if (!name.isEmpty())
        picture = KeyImageFiles::load(KeyImageFiles::inImagesFolder(customImagesFolder(), name));
    return KeyImageDecorations::stateBackground(size, getbackgroundColor(-1), picture, getbackgroundTransparency(-1));
}

void KXActionCanvasLabel::finishStateImage(QImage &image, bool forDevice)
{
    QSize size = pluginImageSize();
    const QString model = getCurrentDeviceUUID();
    const int family = DeviceDatasheet::getOriginType(model);
    if (family == OriginTebbin && d->location == Utilities::getLocationByCoordinates(model, 0, 3))
        size = QSize(140, 140);
    else if (family == OriginLorva && d->location >= 16 && d->location <= 18)
        size = QSize(80, 80);
    const QImage background = d->largeButton ? stateBackground(size) : QImage();
    getFixedProportionImage(image, size, background);
    KeyImageDecorations::forceSize(image, size);
    drawTitleOnImage(image, true, -3, forDevice);
    progressBar(image, QString(), -2);
}

void KXActionCanvasLabel::applyTouchbarBorder(QImage &image, int item) const
{
    if (!d->largeButton)
        return;
    const QJsonObject settings = d->model.settings().addressedSettings(item);
    const int width = settings.value(QStringLiteral("borderWidth")).toInt(0);
    if (width <= 0)
        return;
    QColor colour;
    colour.setNamedColor(settings.value(QStringLiteral("borderColor")).toString(QStringLiteral("#ffffff")));
    image = addBorderToImage(image, width, colour, BorderStyle(settings.value(QStringLiteral("borderStyle")).toInt(0)));
}

QImage KXActionCanvasLabel::getThisImage(bool forDevice)
{
    // While one change is shown and sent, the editor and the device take the same picture.
    if (d->model.image().holdsComposition())
        return d->model.image().heldComposition();
    KeyImageComposer::noteComposition();
    const QString uuid = d->model.settings().action().UUID;
    const QImage pushed = getBaseImage(forDevice);
    if (!pushed.isNull())
        return pushed;

    int state = d->model.settings().action().State;
    if (d->model.settings().stateOutOfRange()) {
        postStateReset(0);
        state = 0;
    }

    const int items = d->model.settings().itemCount();
    const int index = d->model.settings().shownItemIndex();
    QImage special;
    if (forDevice) {
        if (uuid == kKnobGroup) {
            if (index >= 0 && items >= 1)
                special = getMultiActionSendItemImage(index);
        } else if (uuid == kToggle) {
            if (items >= 1)
                special = getMultiActionSendItemImage((items + index) % items);
        } else if (uuid == kCarousel && d->model.runner().carouselShownItem(items) >= 0) {
            special = getMultiActionItemImage_DontSet(d->model.runner().carouselShownItem(items));
        }
    }
    if (special.isNull() && uuid == kWheel)
        special = getActionWheelImage(false);
    else if (special.isNull() && uuid == kTrigger) {
        if (forDevice) {
            special = getActionTriggerImage(false);
        } else {
            const QList<QPointer<KXActionCanvasLabel>> itemKeys = d->model.image().triggerItemKeys();
            for (const QPointer<KXActionCanvasLabel> &itemKey : itemKeys)
                if (itemKey)
                    emit itemKey->sigActionTriggerImage();
        }
    }
    if (!special.isNull())
        return special;

    QImage image = composeStateImage(forDevice, state);
    emit sigActionPictureChanged(image);
    if (!image.isNull())
        finishStateImage(image, forDevice);
    applyTouchbarBorder(image, -2);
    emit sigIconChanged(image, d->location);
    return image;
}
