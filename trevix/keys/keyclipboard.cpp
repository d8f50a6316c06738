/*
 * Moves actions between keys through QMimeData items that carry everything a paste needs as
 * dynamic properties. Copying writes the action record, the source folder and the path of each
 * state image found on disk; pasting goes through the key itself, and copyStateImages turns those
 * paths into files of the target's scene. Both sides depend on the same property names, and an
 * item counts only if its object name matches kItemName. distribute builds on the other functions,
 * testing each key with fitsFreeKey before pasteOnto fills it.
 */
#include "keys/keyclipboard.h"

#include "common/utilities.h"
#include "model/utilities_actions.h"
#include "keys/actionsecrets.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>

namespace {

const char *kActionProperty = "kxActionData";
const char *kFolderProperty = "kxActionMainKXProfilePath";
// The state's index replaces %1, so state 2 is stored under "kxActionCustomImageFilePath2". Writer
// and reader must build the name the same way.
const QString kImageProperty = QStringLiteral("kxActionCustomImageFilePath%1");

bool isClipboardItem(const QMimeData *item)
{
    return item && item->objectName() == QLatin1String(KeyClipboard::kItemName);
}

ActionData itemAction(const QMimeData *item)
{
    return Utilities::QJsonObjectToActionData(item->property(kActionProperty).toJsonObject());
}

// An action without a controller counts as a "Keypad" one, the same default copyAction writes, so
// such an action still matches a keypad key.
QString controllerOf(const ActionData &action)
{
    return action.Controller.isEmpty() ? QStringLiteral("Keypad") : action.Controller;
}

} // namespace

namespace KeyClipboard {

// The action is taken by value, so filling in the default controller below does not reach the
// caller's record.
void copyAction(QList<QMimeData *> *items, ActionData action, const QString &folder)
{
    auto *item = new QMimeData;
    items->append(item);
    item->setObjectName(QLatin1String(kItemName));
    if (action.Controller.isEmpty())
        action.Controller = QStringLiteral("Keypad");
    item->setProperty(kActionProperty, Utilities::getActionDataObject(action));
    item->setProperty(kFolderProperty, folder);
    for (int i = 0; i < action.States.size(); ++i) {
        const QString image = action.States.at(i).toObject().value(QLatin1String("Image")).toString();
        if (image.isEmpty())
            continue;
        // Action files keep their pictures in "images", scenes in "Images".
        for (const QString &sub : {QStringLiteral("/images/"), QStringLiteral("/Images/")}) {
            // The first folder that has the file wins. If neither has it, no property is set, and
            // copyStateImages later reads that as "keep the image name".
            const QString path = QDir::toNativeSeparators(folder + sub + image);
            if (QFile::exists(path)) {
                item->setProperty(kImageProperty.arg(i).toUtf8().constData(), path);
                break;
            }
        }
    }
}

void copyKey(QList<QMimeData *> *items, KXActionCanvasLabel *key)
{
    if (key)
        key->MultiMyCopy(items);
}

bool fitsFreeKey(const KXActionCanvasLabel *key, const QMimeData *item)
{
    return isClipboardItem(item) && key && !key->haveAction()
           && key->getController() == controllerOf(itemAction(item));
}

void copyStateImages(const QMimeData *item, ActionData &action, KXActionCanvasLabel *key)
{
    if (!isClipboardItem(item) || !key)
        return;
    KXProfileManager *store = KXProfileManager::instance();
    // The state images are copied under new names of the target scene, so the two keys
    // never share (and never delete) one file.
    for (int i = 0; i < action.States.size(); ++i) {
        const QString source = item->property(kImageProperty.arg(i).toUtf8().constData()).toString();
        QJsonObject state = action.States.at(i).toObject();
        if (source.isEmpty() || !QFileInfo(source).isFile())
            continue; // no file of the scene (a built-in or plug-in picture): kept as it is
        const QString name = store->getCustomImagesName(static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath(), QFileInfo(source).suffix());
        const QString target = key->getCustomImagesAbsolutePath(name);
        // The state names the new file only once the copy has succeeded. Without a target path or
        // after a failed copy the name becomes empty, so the state never points at a file that was
        // not written.
        state.insert(QStringLiteral("Image"),
                     !target.isEmpty() && Utilities::copyFileToPath(source, target, true) ? name : QString());
        // QJsonArray hands out values, so the changed state has to be put back into the array to
        // take effect.
        action.States.replace(i, state);
    }
}

bool pasteOnto(KXActionCanvasLabel *key, const QMimeData *item)
{
    return key && key->MultiMyPaste(item, false);
}

bool distribute(const QList<QMimeData *> &items, QList<KXActionCanvasLabel *> *pasted,
                const QList<KXActionCanvasLabel *> &targets, int *nextItem, int firstTarget, int firstItem)
{
    // With nothing left to place the answer is also false, and nextItem is not written.
    if (firstItem >= items.size())
        return false;
    for (int c = firstItem; c < items.size(); ++c) {
        const QMimeData *item = items.at(c);
        if (!isClipboardItem(item))
            continue;
        if (firstTarget >= targets.size()) {
            *nextItem = c;
            return false;
        }
        bool placeFound = false;
        // Each item scans from firstTarget again; keys filled earlier drop out because fitsFreeKey
        // refuses a key that has an action. With three keys of the right kind and the first
        // occupied, item 0 lands on target 1 and item 1 on target 2.
        for (int t = firstTarget; t < targets.size(); ++t) {
            KXActionCanvasLabel *key = targets.at(t);
            if (!fitsFreeKey(key, item))
                continue;
            placeFound = true;
            if (pasteOnto(key, item)) {
                pasted->append(key);
                break;
            }
        }
        if (!placeFound) {
            *nextItem = c;
            return false;
        }
    }
    return true;
}

} // namespace KeyClipboard
