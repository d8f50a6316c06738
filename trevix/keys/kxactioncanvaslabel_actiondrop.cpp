// An action dragged from the action list onto the key: the payload is a QMimeData without
// formats, named "kxAction", that carries the action's manifest entry as the property
// "kxActionData". The key takes it when the action runs on its controller; a key that holds
// an action asks before it replaces it. The new action gets a fresh instance id and the
// defaults of its type (_defaults.cpp).
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolTip>

#include "common/languageutilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keys/actionplacementrules.h"
#include "kxlibrary/custommessagebox.h"
#include "scenes/kxprofilemanager.h"

namespace {

// Compared exactly, case included, with the object name of the mime data. The side that starts the
// drag must set the same string, or the drop is not recognised here.
const QString kActionListPayload = QStringLiteral("kxAction");

bool isActionListPayload(const QMimeData *mime)
{
    return mime && mime->objectName() == kActionListPayload;
}

// Needs a non-null mime. A missing property, or one that is no JSON object, gives an empty object
// rather than an error, which is why acceptsActionListPayload still tests the UUID.
ActionData payloadAction(const QMimeData *mime)
{
    return ActionData(mime->property("kxActionData").toJsonObject());
}

// Actions a dial pad has no use for: it shows a single page and no folders.
bool modelRefuses(const QString &modelKey, const QString &uuid)
{
    // The refusal list below concerns dial pads alone; for other models the function ends here.
    if (!DeviceModelRecords::of(modelKey).isDialPad())
        return false;
    return uuid == QLatin1String("com.quenby.trevix.page.previous") || uuid == QLatin1String("com.quenby.trevix.page.next")
           || uuid == QLatin1String("com.quenby.trevix.page.goto")
           || uuid == QLatin1String("com.quenby.trevix.profile.openchild");
}

bool stripRefusesKind(const QString &uuid)
{
    return uuid == QLatin1String("com.quenby.trevix.multiactions.routine")
        || uuid == QLatin1String("com.quenby.trevix.multiactions.LunBo")
        || uuid == QLatin1String("com.quenby.trevix.multiactions.toggle");
}

} // namespace

// Tests without changing the key. The order matters: the payload name is checked before the
// property is read, and the page and scene rule comes before the controller test. Only the rule
// can show a message; the other refusals are silent even with showMessage set.
bool KXActionCanvasLabel::acceptsActionListPayload(const QMimeData *mime, bool showMessage)
{
    if (!isActionListPayload(mime))
        return false;
    const ActionData action = payloadAction(mime);
    if (action.UUID.isEmpty())
        return false;
    if (!ActionPlacementRules::pageAndSceneRuleHolds(action, d->mainProfileName, d->mainProfilePath,
                                                     ActionPlacementRules::PageActions::PreviousNextChange)) {
        if (showMessage)
            ActionPlacementRules::showRuleNotMetMessage(action);
        return false;
    }
    if (!ActionPlacementRules::controllerAccepts(d->controller, action) || modelRefuses(getCurrentDeviceUUID(), action.UUID))
        return false;
    return !(d->isTouchbarItem && stripRefusesKind(action.UUID));
}

// Decides at drag enter and, unlike acceptsActionListPayload, tells the user why a slot refuses.
// It does not test the payload's name or UUID, so the caller has to pass a mime that is known to
// come from the action list.
void KXActionCanvasLabel::evaluateActionListDrag(QDragEnterEvent *event, const QMimeData *mime)
{
    const ActionData action = payloadAction(mime);
    if (!ActionPlacementRules::pageAndSceneRuleHolds(action, d->mainProfileName, d->mainProfilePath,
                                                     ActionPlacementRules::PageActions::PreviousNextChange)) {
        event->ignore();
        if (qobject_cast<QDrag *>(event->source()))
            QDrag::cancel();
        ActionPlacementRules::showRuleNotMetMessage(action);
        return;
    }
    if (!ActionPlacementRules::controllerAccepts(d->controller, action) || modelRefuses(getCurrentDeviceUUID(), action.UUID)) {
        event->ignore();
        // The drag goes on (another slot may take it); the tip says why this one does not.
        const QString why = ActionPlacementRules::controllerRefusedText(d->controller);
        if (!why.isEmpty())
            QToolTip::showText(mapToGlobal(event->position().toPoint()), why, this, rect());
        return;
    }
    // Remembered for dropFromActionList, which places this object and not the mime data of the
    // drop event. The member is a non-const pointer, hence the cast.
    d->dropMimeData = const_cast<QMimeData *>(mime);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The last call decides: ignore() after accept() leaves the event refused for a strip item,
    // although the payload has been remembered by then.
    if (d->isTouchbarItem && stripRefusesKind(action.UUID))
        event->ignore();
}

// Places an action without a drop event. The tests run silently first; Refused and Declined from
// the placement both come back as false.
bool KXActionCanvasLabel::placeActionListPayload(const QMimeData *mime)
{
    if (!acceptsActionListPayload(mime, false))
        return false;
    d->model.settings().selectOwnSettings();
    const ListDropResult result = placeDroppedListAction(mime);
    // The style changes after a successful placement only, and not if the key carries the
    // keep-style property or is on the click styles already.
    if (result == ListDropResult::Placed && !property("jorskV2KeepStyle").toBool() && !isOnClickStyles())
        changeToClickStyles();
    return result == ListDropResult::Placed;
}

// Translates the placement result for Qt. Ended means there is nothing more to do for this drop;
// Completed leaves the event neither accepted nor ignored here.
KXActionCanvasLabel::DropOutcome KXActionCanvasLabel::dropFromActionList(QDropEvent *event)
{
    switch (placeDroppedListAction(d->dropMimeData)) {
    case ListDropResult::Refused:
        event->ignore();
        return DropOutcome::Ended;
    // The question about the held action was answered with no. The drop counts as handled, so the
    // event is accepted although the key keeps its old action.
    case ListDropResult::Declined:
        event->accept();
        return DropOutcome::Ended;
    case ListDropResult::Placed:
        break;
    }
    return DropOutcome::Completed;
}

// Shared by the real drop and placeActionListPayload. All refusals come before
// replaceHeldActionForDrop, so a refused payload never costs the key its present action. After
// that the order is defaults, states, install, store, draw, and then the signals.
KXActionCanvasLabel::ListDropResult KXActionCanvasLabel::placeDroppedListAction(const QMimeData *mime)
{
    emit sigPrintLog(QStringLiteral("右侧拖放 "));
    if (!mime)
        return ListDropResult::Refused;
    ActionData action = payloadAction(mime);
    // The action of a trigger's slot is a step of that trigger.
    if (d->triggerSlot != -1 && !ActionPlacementRules::admitsMultiActionStep(action))
        return ListDropResult::Refused;
    const QString model = getCurrentDeviceUUID();
    // The slot decides the controller, whatever the manifest entry carried;
    // installDroppedStripItem relies on it when it looks for "Card".
    action.Controller = d->controller;
    if (DeviceDatasheet::getOriginType(model) == DeviceOriginType::OriginJorsk) {
        action.Width = getTouchbarWidth();
        action.Height = getTouchbarHeight();
        // The size is kept twice, in the action's fields and in its settings, and both must agree.
        action.Settings.insert(QStringLiteral("touchbarWidth"), action.Width);
        action.Settings.insert(QStringLiteral("touchbarHeight"), action.Height);
    }
    action.ActionID = KXProfileManager::instance()->getTheUniqueActionID();

    // On models that save their settings to the device a folder may be created in the main profile
    // only, so a key inside a child profile refuses it.
    if (action.UUID == QLatin1String("com.quenby.trevix.profile.openchild") && DeviceModelRecords::of(model).savesSettingsToDevice()
        && d->profileName != d->mainProfileName) {
        LanguageUtilities *texts = LanguageUtilities::instance();
        CustomMessageBox::showError(texts, nullptr, LanguageUtilities::text("Error", QStringLiteral("错误")),
                                    LanguageUtilities::text("CanNotAddDir", QStringLiteral("无法在当前位置添加文件夹操作！")));
        return ListDropResult::Refused;
    }
    if (!replaceHeldActionForDrop(true))
        return ListDropResult::Declined;

    emit sigPrintLog(action.UUID + QStringLiteral(" --<this action UUid 2 "));
    applyNewActionSettingsDefaults(action);
    prepareNewActionStates(action);
    // A strip item with a known order needs its list coordinates and size worked out first; a slot
    // whose order is still -1 takes the plain path.
    if (d->isTouchbarItem && d->touchbarItemOrder != -1)
        installDroppedStripItem(action);
    else
        setActionData(action, false);
    storeAction();
    if (d->model.settings().action().UUID == QLatin1String("com.quenby.trevix.page.change") && d->controller == QLatin1String("Knob"))
        storePageChangeOnEveryPage();
    sendThisPixmap();
    if (d->triggerSlot != -1)
        emit sigActionTrigger(d->model.settings().action());
    emit sigShowActionPropertyInspectorWidget(this);
    return ListDropResult::Placed;
}

// Changes the action in place, so the caller's copy also ends up with the final size and
// coordinates. Everything wanted from the old action is read before setActionData2 puts the new
// one in.
void KXActionCanvasLabel::installDroppedStripItem(ActionData &action)
{
    // The part before the first comma names the list. "touchbarSubitems,3" gives
    // "touchbarSubitems", which is kept; "2,1" gives "2", which does not end in "Subitems", so the
    // default list is used.
    const QString current = d->model.settings().action().coordinates.section(QLatin1Char(','), 0, 0);
    const QString list = current.endsWith(QLatin1String("Subitems")) ? current : QStringLiteral("touchbarSubitems");
    const DeviceOriginType family = DeviceDatasheet::getOriginType(getCurrentDeviceUUID());
    if (family == DeviceOriginType::OriginTolvane && action.Controller == QLatin1String("Card")) {
        action.Width = 560;
        // One missing dimension replaces both: 200 by 0 becomes 142 by 66 on the Pirrel Pro family
        // and 108 by 108 elsewhere. The fixed Card size above applies even when the action brings
        // a size.
        action.Height = 176;
    } else if (action.Width < 1 || action.Height < 1) {
        const bool pirrelPro = family == DeviceOriginType::OriginPirrelPro;
        action.Width = pirrelPro ? 142 : 108;
        action.Height = pirrelPro ? 66 : 108;
    }
    action.Settings.insert(QStringLiteral("touchbarWidth"), action.Width);
    action.Settings.insert(QStringLiteral("touchbarHeight"), action.Height);
    // Copied before the action is installed, so the same order goes into the coordinates and is
    // set again afterwards.
    const int order = d->touchbarItemOrder;
    const QString coordinates = list + QLatin1Char(',') + QString::number(order);
    action.coordinates = coordinates;
    // The software settings belong to the slot's previous action and carry over to the new one.
    action.SoftwareSettings = d->model.settings().action().SoftwareSettings;
    setProfileStorageCoordinates(coordinates);
    setActionData2(action);
    setTouchbarItemOrder(order);
    d->location = 100;
}
