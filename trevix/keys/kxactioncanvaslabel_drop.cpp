// Drags that enter a key and drops on it. A drag is tested once, when it enters: the key
// keeps what the drop needs (the payload, a file path) and the drop dispatches by kind: an
// action from the action list (_actiondrop.cpp), another key (_keymove.cpp), a file, folder
// or link from the desktop (_filedrop.cpp). The steps the kinds share are here: retiring the
// key's action, the replace question, storing and redrawing the result.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/actionsecrets.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"

namespace {

const QString kKeyPayload = QStringLiteral("kxActionCanvasLabel");
const QString kActionListPayload = QStringLiteral("kxAction");

// The multi-action kinds a touch-strip item cannot hold.
bool stripRefusesKind(const QString &uuid)
{
    return uuid == QLatin1String("com.quenby.trevix.multiactions.routine")
        || uuid == QLatin1String("com.quenby.trevix.multiactions.LunBo")
        || uuid == QLatin1String("com.quenby.trevix.multiactions.toggle");
}

// The local path of a dragged "file:///" text: every percent escape decoded, as
// QUrl::toLocalFile does, so a name with blanks or non-Latin letters names its file. Only
// the first line counts (file managers end the text with a line break, several files with
// several lines).
QString localPathOfFileText(const QString &text)
{
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return QUrl::fromPercentEncoding(line.mid(7).toUtf8());
}

// The Jorsk card lists keep an emptied slot as an empty record.
bool isCardListSlot(const QString &coordinates)
{
    static const char *const lists[] = {"jorskV2CardSubitems,", "jorskV2QuickSubitems,", "jorskV2FocusSubitems,",
                                        "jorskV2KeySubitems,"};
    for (const char *list : lists)
        if (coordinates.startsWith(QLatin1String(list)))
            return true;
    return false;
}

} // namespace

// Removes what the key's scene stores at the key's place (a card-list slot stays, empty).
void removeStoredAction(KXActionCanvasLabel *key)
{
    // A slot of the action-trigger editor has no entry of its own in the scene.
    if (!key || key->triggerSlotNumber() != -1)
        return;
    KXProfileManager *store = KXProfileManager::instance();
    const QString storage = static_cast<const DeviceViewSceneKey &>(*key).profileStorageCoordinates();
    if (isCardListSlot(storage)) {
        ActionData empty;
        empty.coordinates = storage;
        store->onInsertAction(key->getCurrentProfileName(), static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath(), empty);
        return;
    }
    QString coordinates = storage;
    if (coordinates.isEmpty()) {
        const QPoint position = Utilities::getCoordinatesByLocation(key->getCurrentDeviceUUID(), key->getLocation());
        coordinates = ActionData::coordinatesText(position.x(), position.y());
    }
    store->onRemoveActionByCoordinates(key->getCurrentProfileName(), static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath(), coordinates);
}

// ---- Drag enter

void KXActionCanvasLabel::dragEnterEvent(QDragEnterEvent *event)
{
    evaluateDragEnter(event);
    d->dragEnterAccepted = event->isAccepted();
}

void KXActionCanvasLabel::dragEnterEventPublic(QDragEnterEvent *event)
{
    dragEnterEvent(event);
}

void KXActionCanvasLabel::dragMoveEvent(QDragMoveEvent *event)
{
    if (d->dragEnterAccepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KXActionCanvasLabel::evaluateDragEnter(QDragEnterEvent *event)
{
    if (ownDeviceShowsKeyboardScene() || event->source() == this) {
        event->ignore();
        return;
    }
    d->isFileDrop = false;
    d->dropMimeData = nullptr;
    auto *mime = const_cast<QMimeData *>(event->mimeData());
    if (!mime) {
        event->ignore();
        return;
    }
    if (mime->objectName() == kActionListPayload) {
        evaluateActionListDrag(event, mime);
        return;
    }
    const QString text = mime->text();
    if (text.isEmpty())
        event->ignore();
    else if (text.startsWith(QLatin1String("file:///")))
        evaluateFileDrag(event, text);
    else
        evaluateKeyDrag(event, mime, text);
}

void KXActionCanvasLabel::evaluateFileDrag(QDragEnterEvent *event, const QString &text)
{
    const QString path = localPathOfFileText(text);
    if (d->controller != QLatin1String("Keypad")) {
        event->ignore();
        return;
    }
    const QFileInfo info(path);
    FileInformation &file = d->fileInformation;
    if (info.isFile() || info.isDir()) {
        d->isFileDrop = true;
        if (file.targetPath.isEmpty() || file.targetPath != path)
            file.sourcePath = path;
        d->dropIsLink = false;
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (info.isSymLink()) {
        d->isFileDrop = true;
        file.sourcePath = path;
        file.targetPath = path;
        d->dropIsLink = true;
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        d->dropIsLink = false;
        event->ignore();
    }
}

void KXActionCanvasLabel::evaluateKeyDrag(QDragEnterEvent *event, QMimeData *mime, const QString &text)
{
    auto *source = qobject_cast<KXActionCanvasLabel *>(mime->parent());
    if (!source) {
        event->ignore();
        return;
    }
    if (source->getController() != d->controller) {
        event->ignore();
    } else {
        FileInformation &file = d->fileInformation;
        if (text != kKeyPayload && (file.targetPath.isEmpty() || file.targetPath != text))
            file.sourcePath = text;
        d->dropMimeData = mime;
        mime->setObjectName(kKeyPayload);
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    if (d->isTouchbarItem && stripRefusesKind(source->getThisActionUUID()))
        event->ignore();
}

// ---- Drop

void KXActionCanvasLabel::dropEventPublic(QDropEvent *event)
{
    d->dropMimeData = const_cast<QMimeData *>(event->mimeData());
    // A routed list or key payload is never a file drop, whatever entered the key before.
    if (d->dropMimeData
        && (d->dropMimeData->objectName() == kActionListPayload || d->dropMimeData->objectName() == kKeyPayload))
        d->isFileDrop = false;
    dropEvent(event);
}

void KXActionCanvasLabel::dropEvent(QDropEvent *event)
{
    if (event->source() == this || d->model.settings().action().UUID == QLatin1String("com.quenby.trevix.profile.backtoparent")) {
        event->ignore();
        return;
    }
    if (DeviceController *device = getCurrentDevice(); device && device->isOpen()) {
        if (DeviceDatasheet::getOriginType(device->modelKey()) != DeviceOriginType::OriginVarnok)
            device->noteUserActivity(-1);
        device->noteUserActivity();
    }
    emit sigPrintLog(QStringLiteral(" --<this action dropEvent 1 "));
    // The scene stores the result before the key shows it; a key dragged here changes the
    // scene it comes from as well.
    const bool changes = d->isFileDrop || d->dropMimeData;
    auto *sourceKey = d->dropMimeData && d->dropMimeData->objectName() == kKeyPayload
        ? qobject_cast<KXActionCanvasLabel *>(d->dropMimeData->parent())
        : nullptr;
    if (changes && (!canStoreChange() || (sourceKey && sourceKey != this && !sourceKey->canStoreChange()))) {
        event->ignore();
        return;
    }
    d->model.settings().selectOwnSettings();

    DropOutcome outcome = DropOutcome::Completed;
    if (d->isFileDrop) {
        outcome = dropFile(event);
    } else if (d->dropMimeData) {
        const QString kind = d->dropMimeData->objectName();
        if (kind == kActionListPayload)
            outcome = dropFromActionList(event);
        else if (kind == kKeyPayload)
            outcome = dropKey(event);
    }
    if (outcome == DropOutcome::Completed)
        finishDrop(event);
}

void KXActionCanvasLabel::finishDrop(QDropEvent *event)
{
    if (!property("jorskV2KeepStyle").toBool() && !isOnClickStyles())
        changeToClickStyles();
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit sigupdateVirtualLayout();
}

// ---- Shared steps

KeyInteractionHooks::ReplaceAnswer askActionQuestion(const QString &question, const QString &confirmText)
{
    KeyInteractionHooks::ReplaceAnswer answer;
    QDialog dialog;
    dialog.setWindowTitle(KXCoreConfiguration::getSoftwareName());
    dialog.setWindowFlags(Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    dialog.setMinimumSize(200, 120);
    auto *label = new QLabel(question, &dialog);
    label->setWordWrap(true);
    auto *askNoMore = new QCheckBox(LanguageUtilities::text("AskNoMore", QStringLiteral("不再询问")), &dialog);
    askNoMore->setStyleSheet(QStringLiteral("QCheckBox:focus { outline: none; }"));
    auto *confirm = new QPushButton(confirmText, &dialog);
    auto *cancel = new QPushButton(LanguageUtilities::text("Cancel", QStringLiteral("取消")), &dialog);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Return keeps the key as it is: Cancel is the default and has the focus (the first
    // button would otherwise take both).
    cancel->setDefault(true);
    cancel->setFocus(Qt::OtherFocusReason);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->addWidget(label, 1);
    layout->addWidget(askNoMore);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    answer.replace = dialog.exec() == QDialog::Accepted;
    answer.askNoMore = askNoMore->isChecked();
    return answer;
}

bool KXActionCanvasLabel::showQueryReplaceActionDialog()
{
    const ReplaceAnswer answer = interactionHooks().replaceQuestionAnswerer()
        ? interactionHooks().replaceQuestionAnswerer()()
        : askActionQuestion(LanguageUtilities::text("SureRelpaceOperation", QStringLiteral("确定要替换当前操作？")),
                            LanguageUtilities::text("Replace", QStringLiteral("替换")));
    if (answer.replace && answer.askNoMore)
        Utilities::setShowQueryReplaceActionDialogFlag(false);
    return answer.replace;
}

bool KXActionCanvasLabel::mayReplaceHeldAction(bool greyReplacesSilently)
{
    if (!haveAction())
        return true;
    const bool silent = greyReplacesSilently && d->model.settings().isGreyLocked();
    return silent || !Utilities::getShowQueryReplaceActionDialogFlag() || showQueryReplaceActionDialog();
}

bool KXActionCanvasLabel::replaceHeldActionForDrop(bool greyReplacesSilently)
{
    if (!mayReplaceHeldAction(greyReplacesSilently)) {
        emit sigShowSelectActionTipsWidget();
        return false;
    }
    if (haveAction())
        retireActionForDrop();
    return true;
}

void KXActionCanvasLabel::stopCarouselTimer()
{
    d->model.runner().dropCarousel();
}

// Every kind of drop retires the old action alike: the plug-in hears deleteAction, the old
// action's own image files go and a folder's or action ring's sub-scene is deleted with it,
// so nothing of the old action is left behind in the scene.
void KXActionCanvasLabel::retireActionForDrop()
{
    stopMultiThreadControlList();
    stopCarouselTimer();
    setTmpDisplayString(QString());
    setTmpDisplayImageData(QByteArray());
    setTarget(0);
    emit sigWillDisappearForPrivatePluginAction(getActionUUID(), getContext());
    pluginDeleteAction();
    willDisappear();
    willDisappearMultiActionItems(QStringList());
    const ActionData old = d->model.settings().action();
    changeAction([](ActionData &action) { action.ActionID.clear(); });
    if (old.UUID == QLatin1String("com.quenby.trevix.profile.openchild")
        || old.UUID == QLatin1String("com.quenby.trevix.actionRing")) {
        const QString folder = old.Settings.value(QStringLiteral("ProfileUUID")).toString();
        if (!folder.isEmpty())
            KXProfileManager::instance()->deleteFolderActionProfile(folder, d->mainProfileName);
    }
    removeCustomImages();
}

void KXActionCanvasLabel::completeDrop()
{
    storeAction();
    sendThisPixmap();
    if (d->triggerSlot != -1)
        emit sigActionTrigger(d->model.settings().action());
    emit sigShowActionPropertyInspectorWidget(this);
}

// A page-change action on a knob is the same on every page of the main scene.
void KXActionCanvasLabel::storePageChangeOnEveryPage()
{
    KXProfileManager *store = KXProfileManager::instance();
    const QStringList names = store->getAllPageKXProfileNames();
    const QStringList paths = store->getAllPageKXProfilePaths();
    const ActionData stored = ActionSecrets::sealedForStorage(d->model.settings().action());
    for (int i = 0; i < names.size() && i < paths.size(); ++i)
        store->onInsertAction(names.at(i), paths.at(i), stored);
}
