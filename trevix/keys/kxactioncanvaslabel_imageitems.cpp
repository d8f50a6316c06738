// Images of multi-action items (the item a toggle runs next, the current carousel item, the
// slots of wheels and triggers, the item the inspector edits) and the two composites of
// wheels and triggers. One family of members with small differences, told by a variant.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "keyimages/keyimagecomposites.h"
#include "keyimages/keyimagedecorations.h"
#include "keyimages/keyimagefiles.h"
#include "keyimages/pluginimagedecoder.h"
#include "keyimages/pluginremovedimage.h"

namespace {

// Composes the picture of one item inside a multi-action key and joins such pictures into wheel
// and trigger images. Nearly everything runs through itemImage, which looks for a pushed image,
// then the plug-in-removed picture, then the item's named image, then the plug-in's default, and
// finally sizes and decorates the result. The small public members only choose its variant. The
// composites switch the key's controller kind while they gather their slots, and
// getSpecialActionImage chooses between a single item and a composite by the action's UUID.
const QString kOpenApps = QStringLiteral("com.quenby.trevix.system.openApps");

// How the members of the family differ.
enum ItemVariant { SendItem = 0, DontSetItem = 1, BareItem = 2, PixmapItem = 3 };

// Gives an empty string for an index outside the array as well as for a state without an Image, so
// callers need no range check of their own.
QString imageOf(const QJsonArray &states, int index)
{
    if (index < 0 || index >= states.size())
        return QString();
    const QJsonObject state = states.at(index).toObject();
    return state.contains(QLatin1String("Image")) ? state.value(QLatin1String("Image")).toString() : QString();
}

// Pushed images are looked up by the ActionID without its dashes: "12-ab-3" becomes "12ab3".
QString contextOf(const QJsonObject &item)
{
    return item.value(QStringLiteral("ActionID")).toString().remove(QLatin1Char('-'));
}

} // namespace

QImage KXActionCanvasLabel::itemImage(int index, int variant)
{
    const int count = d->model.settings().itemCount();
    // Only SendItem refuses an index out of range; the other variants pass it on to
    // getMultiActionItemData as it is.
    if (variant == SendItem && (index < 0 || index >= count))
        return QImage();
    const QJsonObject item = getMultiActionItemData(index);
    const QJsonObject settings = item.value(QStringLiteral("Settings")).toObject();
    const QJsonArray states = item.value(QStringLiteral("States")).toArray();
    // An item has two state numbers, one of its own and one inside its Settings. Which of them
    // selects the image depends on the variant, so both are read here.
    const int itemState = item.value(QStringLiteral("State")).toInt(0);
    const int settingsState = settings.value(QStringLiteral("State")).toInt(0);
    const QString id = item.value(QStringLiteral("UUID")).toString();
    PluginActionLookup *lookup = PluginActionLookup::instance();
    const QString folder = lookup->findPluginPathByUUID(id);
    // The pixmap is a square of the widget's height, while the other variants use the device's
    // image size.
    const QSize size = variant == PixmapItem ? QSize(height(), height()) : pluginImageSize();

    QImage image;
    const QByteArray pushed = getMultiActionTmpDisplayImageData(contextOf(item));
    // An image pushed for the item comes before its stored ones. PixmapItem only decodes it and
    // goes on, so a failed decode still falls back to the stored image; the other variants return
    // at once.
    if (!pushed.isEmpty()) {
        if (variant == PixmapItem)
            image = PluginImageDecoder::decode(pushed);
        else
            return getTmpDisplayImage(pushed, variant == BareItem ? -2 : index);
    }

    const bool folderMissing = folder.isEmpty() || !QFileInfo(folder).isDir();
    // A decoded pushed image survives a missing plug-in folder. When the folder exists but the
    // plug-in counts as removed, the next branch replaces even a pushed image.
    if (image.isNull() && folderMissing) {
        image = getPluginRemovedImage();
    } else if (!folderMissing && lookup->isPluginRemoved(getCurrentDeviceUUID(), id)) {
        image = getPluginRemovedImage();
    } else {
        QString name;
        if (variant == SendItem || variant == DontSetItem) {
            // The name from getImage is only a first answer: when the item's own state has an
            // Image entry, that entry wins, even if it is empty.
            name = getImage(settingsState, true, index);
            if (settingsState >= 0 && settingsState < states.size()
                && states.at(settingsState).toObject().contains(QLatin1String("Image")))
                name = imageOf(states, settingsState);
        } else {
            name = getImage(variant == BareItem ? settingsState : itemState, false, -2);
        }
        // The device model's replacement comes first, because getProcessImage chooses a name only
        // while it is still empty.
        changeDeviceImage(name, id);
        getProcessImage(name, id, -2);

        if (name.isEmpty() && id == kOpenApps) {
            // A missing application entry or an appId past the end yields an undefined value and
            // so an empty path, not an error.
            const QString icon = QDir::toNativeSeparators(settings.value(QStringLiteral("applications"))
                                                              .toArray()
                                                              .at(settings.value(QStringLiteral("appId")).toInt(0))
                                                              .toObject()
                                                              .value(QStringLiteral("image"))
                                                              .toString());
            // The icon path comes from stored settings, so it is loaded only from inside the
            // application's own images folder. Otherwise the image stays null and the method
            // returns an empty one.
            if (!icon.isEmpty() && Utilities::isPathInside(KeyImageFiles::ownImagesFolder(), icon))
                image = KeyImageFiles::load(icon);
        } else if (name.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive)) {
            image = PluginImageDecoder::decode(Utilities::getImageFromDataURIScheme(name));
        } else if (image.isNull()) {
            // The plug-in's folder is searched first. SendItem and PixmapItem then try the scene's
            // Images folder, and the plug-in's default image is the last resort.
            image = KeyImageFiles::load(KeyImageFiles::insideFolder(folder, name));
            if (image.isNull() && variant != BareItem && variant != DontSetItem)
                image = KeyImageFiles::load(KeyImageFiles::inImagesFolder(customImagesFolder(), name));
            if (image.isNull()) {
                const QJsonArray defaults =
                    lookup->findActionDataFromPluginByUUID(id).value(QStringLiteral("States")).toArray();
                QString defaultName = imageOf(defaults, itemState);
                changeDeviceImage(defaultName, id);
                getProcessImage(defaultName, id, index);
                image = KeyImageFiles::load(KeyImageFiles::insideFolder(folder, defaultName));
                // The state to correct must be the one the name was read from, and that differs
                // for PixmapItem.
                const int written = variant == PixmapItem ? itemState : settingsState;
                // Only a name absent from both folders counts as gone. A file that exists but does
                // not load keeps its name, and the default image is merely shown in its place.
                const bool gone = !name.isEmpty()
                    && !KeyImageFiles::existsAsImage(KeyImageFiles::insideFolder(folder, name))
                    && !KeyImageFiles::existsAsImage(KeyImageFiles::inImagesFolder(customImagesFolder(), name));
                // DontSetItem draws without touching the item. The remaining tests keep an empty
                // or unchanged name from being written and the state index inside the array.
                if (variant != DontSetItem && gone && !defaultName.isEmpty() && defaultName != name && written >= 0
                    && written < states.size()) {
                    // The item names its default image from then on; written on the key's
                    // thread, only while the item still names the missing file.
                    const int target = variant == PixmapItem ? d->model.settings().selectedItem() : index;
                    QPointer<KXActionCanvasLabel> self(this);
                    QMetaObject::invokeMethod(
                        this,
                        [self, target, written, name, defaultName] {
                            if (!self)
                                return;
                            // The states are read again because they may have changed while the
                            // call was queued. The comparison also covers a shortened array:
                            // imageOf then returns an empty string, which cannot equal the
                            // non-empty missing name, so replace gets a valid index.
                            QJsonArray current = self->getStates(target);
                            if (imageOf(current, written) != name)
                                return;
                            QJsonObject state = current.at(written).toObject();
                            state.insert(QStringLiteral("Image"), defaultName);
                            current.replace(written, state);
                            self->setStates(current, target);
                        },
                        Qt::QueuedConnection);
                }
            }
        }
        if (image.isNull())
            return QImage();
    }

    switch (variant) {
    case SendItem:
        getFixedProportionImage(image, size, QImage());
        // The exact size is set before the text and the progress bar are drawn, so they are not
        // scaled along with the picture.
        KeyImageDecorations::forceSize(image, size);
        drawTextToImage(image, true, index);
        progressBar(image, id, index);
        break;
    case DontSetItem:
        getFixedProportionImage(image, size, QImage());
        KeyImageDecorations::forceSize(image, size);
        drawTextToImage(image, true, index);
        break;
    default:
        KeyImageDecorations::forceSize(image, size);
        break;
    }
    return image;
}

QImage KXActionCanvasLabel::getMultiActionSendItemImage(int index) { return itemImage(index, SendItem); }

QImage KXActionCanvasLabel::getMultiActionItemImage_DontSet(int index) { return itemImage(index, DontSetItem); }

QImage KXActionCanvasLabel::getMultiActionItemImage(int index) { return itemImage(index, BareItem); }

// Rounds the item's picture for display. Integer division gives a 72-pixel key a radius of 16,
// while a knob gets 10 on the Pirrel families and otherwise half the width, 36, which makes the
// square a circle.
QPixmap KXActionCanvasLabel::getMultiActionItemPixmap(int index)
{
    QImage image = itemImage(index, PixmapItem);
    if (image.isNull())
        return QPixmap();
    const int width = image.width();
    const int family = DeviceDatasheet::getOriginType(getCurrentDeviceUUID());
    double radius = (2 * width) / 9;
    if (d->controller == QLatin1String("Knob"))
        radius = family == OriginPirrel || family == OriginPirrelPro ? 10 : width / 2;
    KeyImageDecorations::addRoundedCorners(image, radius, radius);
    return QPixmap::fromImage(image);
}

QImage KXActionCanvasLabel::getPluginRemovedImage() const
{
    QImage image = PluginRemovedImage::image();
    KeyImageDecorations::forceSize(image, pluginImageSize());
    return image;
}

QPixmap KXActionCanvasLabel::getPluginRemovedPixmap() const
{
    return QPixmap::fromImage(getPluginRemovedImage());
}

// ---- Wheel and trigger composites

QImage KXActionCanvasLabel::getActionWheelImage(bool)
{
    const int count = d->model.settings().itemCount();
    // Besides having nothing to draw, a count of 0 would make the remainders below divide by zero.
    if (count == 0)
        return QImage();
    const int index = d->model.settings().shownItemIndex();
    // Item images at the key-pad size of the device, whatever the wheel key itself is.
    const QString controller = d->controller;
    d->controller = QStringLiteral("Keypad");
    QHash<int, QImage> made;
    // Adding count before subtracting 1 keeps the previous position from going negative: with 5
    // items and index 0 the slots are 4, 1 and 0. With 2 items both neighbours are item 1, and the
    // hash keeps it from being composed twice.
    for (int position : {(count + index - 1) % count, (index + 1) % count, index % count})
        if (!made.contains(position))
            made.insert(position, getMultiActionSendItemImage(position));
    // Must run on every way out: an early return above would leave a wheel on a knob marked as a
    // key pad and change its later images.
    d->controller = controller;
    return KeyImageComposites::wheel(count, index, [&made](int position) { return made.value(position); });
}

QImage KXActionCanvasLabel::getActionTriggerImage(bool)
{
    if (!d->model.settings().hasItems())
        return QImage();
    const QString controller = d->controller;
    // While this is set, getProcessImage also sees a key pad, so the slots do not get the special
    // knob images.
    d->controller = QStringLiteral("Keypad");
    // Position 1 is left, 2 is right and 0 the middle. With fewer than three items, SendItem
    // returns a null image for each missing position.
    const QImage left = getMultiActionSendItemImage(1);
    const QImage right = getMultiActionSendItemImage(2);
    const QImage middle = getMultiActionSendItemImage(0);
    d->controller = controller;
    return KeyImageComposites::trigger([&](int position) { return position == 1 ? left : position == 2 ? right : middle; });
}

// Returns a null image when the action is none of the special kinds or has nothing to show. The
// wheel is composed for any target, the other kinds only for the device.
QImage KXActionCanvasLabel::getSpecialActionImage(bool forDevice)
{
    const int count = d->model.settings().itemCount();
    const int index = d->model.settings().shownItemIndex();
    const QString &uuid = d->model.settings().action().UUID;
    QImage image;
    if (forDevice && uuid == QLatin1String("com.quenby.trevix.system.KnobOperatingGroup") && index >= 0 && count >= 1)
        image = getMultiActionSendItemImage(index);
    else if (forDevice && uuid == QLatin1String("com.quenby.trevix.multiactions.toggle") && count >= 1)
        image = getMultiActionSendItemImage((count + index) % count);
    if (!image.isNull())
        return image;
    if (uuid == QLatin1String("com.quenby.trevix.multiactions.ActionWheel"))
        return getActionWheelImage(false);
    if (uuid == QLatin1String("com.quenby.trevix.multiactions.ActionTrigger") && forDevice)
        return getActionTriggerImage(false);
    return QImage();
}

// ---- Accessors of the key's parts

void KXActionCanvasLabel::clearTriggerItemKeys()
{
    d->model.image().clearTriggerItemKeys();
}
