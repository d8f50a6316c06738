// Copy and paste of a key's action. A copy is a snapshot of the action record with the
// folders it came from and the image files a paste needs; a paste installs a fresh
// instance: new ids, image copies of its own in the target scene, its own copy of a
// folder's sub-scene. The action-trigger editor's slots use the system clipboard, every
// other key a list of copies (the main window's, the touch strip's, the card strip's).
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keyclipboard.h"
#include "keys/keyhost.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTimer>

#include "actions/pluginactionlookup.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "keys/actionplacementrules.h"
#include "keys/actionsecrets.h"
#include "kxlibrary/custommessagebox.h"
#include "model/utilities_actions.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

QString KXActionCanvasLabel::CurrentCopyDevice;

namespace {

const char *kActionProperty = "kxActionData";
const char *kMainFolderProperty = "kxActionMainKXProfilePath";
const char *kSceneFolderProperty = "kxCurrentProfilePath";
// The source device's model key, so a folder paste compares with the device the copy came
// from however it was made (the Copy command, a shortcut, a strip).
const char *kSourceModelProperty = "kxCopyDeviceModel";
const char *kSingleImageProperty = "kxActionCustomImageFilePath";
const QString kImageProperty = QStringLiteral("kxActionCustomImageFilePath%1");
const QString kBackToParent = QStringLiteral("com.quenby.trevix.profile.backtoparent");
const QString kFolder = QStringLiteral("com.quenby.trevix.profile.openchild");
const QString kCarousel = QStringLiteral("com.quenby.trevix.multiactions.LunBo");

bool isCopyRecord(const QMimeData *record)
{
    return record && record->objectName() == QLatin1String(KeyClipboard::kItemName);
}

ActionData recordAction(const QMimeData *record)
{
    return Utilities::QJsonObjectToActionData(record->property(kActionProperty).toJsonObject());
}

void showPasteError(const char *key, const QString &fallback)
{
    CustomMessageBox::showError(LanguageUtilities::instance(), nullptr,
                                LanguageUtilities::text("Error", QStringLiteral("错误")),
                                LanguageUtilities::text(key, fallback));
}

void showPasteFailed()
{
    showPasteError("PasteFaild", QStringLiteral("粘贴失败，因为动作已经被删除！"));
}

} // namespace

// ---- Copy

void KXActionCanvasLabel::fillCopyRecord(QMimeData *record)
{
    record->setObjectName(QLatin1String(KeyClipboard::kItemName));
    if (d->model.settings().action().Controller.isEmpty())
        changeAction([this](ActionData &action) { action.Controller = d->controller; });
    const ActionData action = d->model.settings().action();
    record->setProperty(kActionProperty, Utilities::getActionDataObject(action));
    record->setProperty(kMainFolderProperty, d->mainProfilePath);
    record->setProperty(kSceneFolderProperty, d->profilePath);
    record->setProperty(kSourceModelProperty, getCurrentDeviceUUID());
}

// The file that holds a state's own image: the older per-key file first, else the bare
// name of the state inside the scene's Images folder. Empty when there is none.
static QString stateImageFile(const QString &legacyFile, const QString &imagesFolder, const QString &image)
{
    if (QFileInfo(legacyFile).isFile())
        return legacyFile;
    if (!isBareFileName(image) || imagesFolder.isEmpty())
        return QString();
    const QString path = imagesFolder + image;
    return QFileInfo(path).isFile() ? path : QString();
}

void KXActionCanvasLabel::myCopy()
{
    auto *record = new QMimeData;
    fillCopyRecord(record);
    const QString image = d->model.settings().stateAt(0).value(QStringLiteral("Image")).toString();
    const QString file = stateImageFile(getOldCustomImagesAbsolutePath(QStringLiteral("state0.png")), customImagesFolder(), image);
    if (!file.isEmpty())
        record->setProperty(kSingleImageProperty, file);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setMimeData(record, QClipboard::Clipboard);
}

void KXActionCanvasLabel::MultiMyCopy(QList<QMimeData *> *list)
{
    if (!list || !haveAction())
        return;
    auto *record = new QMimeData;
    list->append(record);
    fillCopyRecord(record);
    const QString legacy = getOldCustomImagesAbsolutePath(QStringLiteral("state0.png"));
    const QJsonArray states = d->model.settings().action().States;
    for (int i = 0; i < states.size(); ++i) {
        const QString file = stateImageFile(legacy, customImagesFolder(), states.at(i).toObject().value(QStringLiteral("Image")).toString());
        if (!file.isEmpty())
            record->setProperty(kImageProperty.arg(i).toUtf8().constData(), file);
    }
}

void KXActionCanvasLabel::copyAction()
{
    if (!haveAction() || d->model.settings().action().UUID == kBackToParent)
        return;
    if (d->triggerSlot != -1) {
        myCopy();
        return;
    }
    KeyHost *host = keyHost();
    QList<QMimeData *> *list = host ? host->keyCopyList() : nullptr;
    if (!list)
        return;
    qDeleteAll(*list);
    list->clear();
    MultiMyCopy(list);
    CurrentCopyDevice = getCurrentDeviceUUID();
}

// ---- Paste

void KXActionCanvasLabel::pasteAction()
{
    if (d->model.settings().action().UUID == kBackToParent)
        return;
    if (d->triggerSlot != -1) {
        myPaste();
        return;
    }
    KeyHost *host = keyHost();
    QList<QMimeData *> *list = host ? host->keyCopyList() : nullptr;
    // The list keeps its records: one copy pastes any number of times.
    if (list && !list->isEmpty())
        MultiMyPaste(list->first(), false);
}

static bool acceptsRecord(const QMimeData *record, const QString &controller)
{
    if (!isCopyRecord(record))
        return false;
    const ActionData action = recordAction(record);
    if (action.UUID.isEmpty() || action.Controller != controller)
        return false;
    const ActionData entry(PluginActionLookup::instance()->findActionDataFromPluginByUUID(action.UUID));
    return !entry.OnlySupportedInMultiActions;
}

bool KXActionCanvasLabel::havePasteData() const
{
    return acceptsRecord(QApplication::clipboard()->mimeData(QClipboard::Clipboard), d->controller);
}

void KXActionCanvasLabel::myPaste()
{
    const QMimeData *record = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // The action of a trigger's slot is a step of that trigger.
    if (d->triggerSlot != -1 && acceptsRecord(record, d->controller)
        && !ActionPlacementRules::admitsMultiActionStep(recordAction(record)))
        return;
    if (pasteCopiedRecord(record, true)) {
        if (d->triggerSlot != -1)
            emit sigActionTrigger(d->model.settings().action());
        emit sigShowActionPropertyInspectorWidget(this);
    }
}

bool KXActionCanvasLabel::MultiMyPaste(const QMimeData *record, bool showInspector)
{
    if (!pasteCopiedRecord(record, false))
        return false;
    if (d->model.settings().action().UUID == kCarousel && !carouselTimer()) {
        PlayPerformMultiActionLunBo();
        if (QTimer *timer = carouselTimer())
            timer->start();
    }
    if (showInspector)
        emit sigShowActionPropertyInspectorWidget(this);
    return true;
}

// The folder's sub-scene is copied before anything on the key changes. A failure keeps
// the copy (on the clipboard or in the list): the user may paste it elsewhere.
bool KXActionCanvasLabel::pasteFolderOf(ActionData &action, const QMimeData *record)
{
    const QString model = getCurrentDeviceUUID();
    if (DeviceModelRecords::of(model).savesSettingsToDevice()) {
        if (d->profileName != d->mainProfileName) {
            showPasteError("CanNotAddDir", QStringLiteral("无法在当前位置添加文件夹操作！"));
            return false;
        }
    } else if (!record->property(kSourceModelProperty).isNull()) {
        if (record->property(kSourceModelProperty).toString() != model)
            return false;
    } else if (CurrentCopyDevice != model) {
        return false;
    }
    KXProfileManager *store = KXProfileManager::instance();
    const QString oldName = action.Settings.value(QStringLiteral("ProfileUUID")).toString();
    const QString sourceMain = record->property(kMainFolderProperty).toString();
    // Only a generated sub-scene name is joined into a path.
    if (!SceneFolders::isGeneratedSceneFolderName(oldName) || sourceMain.isEmpty()) {
        showPasteFailed();
        return false;
    }
    ProfileData source = store->getFolderProfileData(oldName, sourceMain);
    if (source.manifest.isEmpty())
        source = store->loadPluginFolderActionProfile(oldName, sourceMain + QStringLiteral("/profiles/") + oldName);
    if (source.manifest.isEmpty()) {
        showPasteFailed();
        return false;
    }
    const QString newName = store->getNewKXProfileName(d->mainProfileName);
    if (newName.isEmpty() || !store->pasteFolderActionKXProfile(sourceMain, oldName, d->mainProfilePath, newName)) {
        showPasteFailed();
        return false;
    }
    action.Settings.insert(QStringLiteral("ProfileUUID"), newName);
    return true;
}

bool KXActionCanvasLabel::pasteCopiedRecord(const QMimeData *record, bool single)
{
    // A keyboard scene of the key's own Varnok keyboard takes no paste.
    if (ownDeviceShowsKeyboardScene() || !acceptsRecord(record, d->controller) || !canStoreChange())
        return false;
    // A paste replaces what the key holds (and a folder's sub-scene with it) only once the
    // user said so, as a drop does; asked before anything is copied into the scene.
    if (!mayReplaceHeldAction(false))
        return false;
    ActionData action = recordAction(record);
    if (action.UUID == kFolder && !pasteFolderOf(action, record))
        return false;

    // The images are copied under new names before the old action goes, so pasting a key
    // onto itself keeps its pictures.
    KXProfileManager *store = KXProfileManager::instance();
    auto copyImage = [&](const QString &source) -> QString {
        const QString name = store->getCustomImagesName(d->profilePath, QFileInfo(source).suffix());
        const QString target = getCustomImagesAbsolutePath(name);
        return !target.isEmpty() && Utilities::copyFileToPath(source, target, true) ? name : QString();
    };
    if (single) {
        const QString source = record->property(kSingleImageProperty).toString();
        const int state = action.Settings.contains(QStringLiteral("State"))
            ? action.Settings.value(QStringLiteral("State")).toInt()
            : action.State;
        if (QFileInfo(source).isFile() && state >= 0 && state < action.States.size()) {
            QJsonObject entry = action.States.at(state).toObject();
            entry.insert(QStringLiteral("Image"), copyImage(source));
            action.States.replace(state, entry);
        }
    } else {
        KeyClipboard::copyStateImages(record, action, this);
        // Items of a multi-action: their pictures are bare names in the source scene's Images.
        const QString sourceImages = QDir::toNativeSeparators(record->property(kSceneFolderProperty).toString() + QStringLiteral("/Images/"));
        QJsonArray items = action.Actions;
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            QJsonArray states = item.value(QStringLiteral("States")).toArray();
            for (int s = 0; s < states.size(); ++s) {
                QJsonObject state = states.at(s).toObject();
                const QString image = state.value(QStringLiteral("Image")).toString();
                if (image.isEmpty())
                    continue; // a state without a picture stays without one
                const QString source = sourceImages + image;
                if (!isBareFileName(image) || !QFileInfo(source).isFile())
                    continue; // a built-in or plug-in picture: kept as named
                state.insert(QStringLiteral("Image"), copyImage(source));
                states.replace(s, state);
            }
            item.insert(QStringLiteral("States"), states);
            items.replace(i, item);
        }
        action.Actions = items;
    }

    // A fresh instance: plug-ins never see one instance id twice, items included.
    action.ActionID = store->getTheUniqueActionID();
    QJsonArray items = action.Actions;
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        item.insert(QStringLiteral("ActionID"), store->getTheUniqueActionID());
        items.replace(i, item);
    }
    action.Actions = items;

    if (haveAction())
        retireActionForDrop();
    setActionData(action, false);
    store->onInsertAction(d->profileName, d->profilePath, ActionSecrets::sealedForStorage(d->model.settings().action()));
    sendThisPixmap();
    return true;
}
