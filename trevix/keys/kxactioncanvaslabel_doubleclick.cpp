// The key's mouse buttons. A left press selects the key and shows it in the inspector; a
// right click does the same and opens its menu at the release. Qt delivers the double click in place of the second press; the
// release after it does the work, so a double click that turns into a drag does nothing.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QJsonObject>
#include <QMouseEvent>

#include "devicemodels/devicedatasheet.h"
#include "keys/keyhost.h"

namespace {

// The double-click signal of each multi-action kind, in the order the kinds are tested.
using KindSignal = void (KXActionCanvasLabel::*)(KXActionCanvasLabel *);
struct KindEditor
{
    const char *uuid;
    KindSignal signal;
};

const KindEditor kKindEditors[] = {
    {"com.quenby.trevix.multiactions.routine", &KXActionCanvasLabel::doubleClickedMultiAction},
    {"com.quenby.trevix.multiactions.random", &KXActionCanvasLabel::doubleClickedMultiAction},
    {"com.quenby.trevix.system.KnobOperatingGroup", &KXActionCanvasLabel::doubleClickedKnobOperatingGroupAction},
    {"com.quenby.trevix.multiactions.LunBo", &KXActionCanvasLabel::sigDoubleClickedMultiActionLunBo},
    {"com.quenby.trevix.multiactions.toggle", &KXActionCanvasLabel::sigDoubleClickedMultiActionToggle},
    {"com.quenby.trevix.multiactions.ActionWheel", &KXActionCanvasLabel::sigDoubleClickedMultiActionWheel},
    {"com.quenby.trevix.multiactions.ActionTrigger", &KXActionCanvasLabel::sigDoubleClickedMultiActionTrigger},
};

} // namespace

void KXActionCanvasLabel::mousePressEvent(QMouseEvent *event)
{
    d->doubleClicked = d->leftPressed = d->rightPressed = false;
    if (event->button() == Qt::RightButton) {
        d->rightPressed = true;
    } else if (event->button() == Qt::LeftButton) {
        d->leftPressed = true;
        selectByLeftPress();
        d->pressPosition = event->position().toPoint();
    }
    event->accept();
}

void KXActionCanvasLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler would run the press handler, which clears the flag again.
    if (event->button() == Qt::LeftButton)
        d->doubleClicked = true;
    event->accept();
}

void KXActionCanvasLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (d->doubleClicked) {
        d->doubleClicked = false;
        d->pressPosition = event->position().toPoint();
        runDoubleClick();
    } else if (d->leftPressed) {
        d->leftPressed = false;
    } else if (d->rightPressed) {
        d->rightPressed = false;
        runRightClickRelease();
    }
}

void KXActionCanvasLabel::runRightClickRelease()
{
    if (d->model.settings().action().UUID == QLatin1String("com.quenby.trevix.profile.backtoparent") || d->model.settings().isGreyLocked())
        return;
    // A slot of the action-trigger editor keeps the editor's selection.
    if (d->triggerSlot == -1) {
        if (KeyHost *host = keyHost()) {
            host->clearClickStateOfAllKeys();
            // The only selected key, and the one the inspector shows, as after a left press:
            // the menu's entries act on this key.
            selectByLeftPress();
        }
    }
    if (DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == DeviceOriginType::OriginVarnok
        && CheckCurrentMainProfileHasKeyBoardField())
        return;
    showMenu();
}

bool KXActionCanvasLabel::CheckCurrentMainProfileHasKeyBoardField() const
{
    KeyHost *host = keyHost();
    return host && host->showsKeyboardScene();
}

bool KXActionCanvasLabel::ownDeviceShowsKeyboardScene() const
{
    // The key's own device decides, not the device chosen in the UI: a keyboard scene of
    // one device never blocks the keys of another.
    return DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == DeviceOriginType::OriginVarnok
        && CheckCurrentMainProfileHasKeyBoardField();
}

void KXActionCanvasLabel::runDoubleClick()
{
    const ActionData action = d->model.settings().action();
    const QJsonObject state = action.State >= 0 && action.State < action.States.size()
                                  ? action.States.at(action.State).toObject()
                                  : QJsonObject();
    if (isGreyPlaceholderState(state)) {
        emit sigGotoFirstPage(d->mainProfileName);
        selectByLeftPress();
        return;
    }
    const QString &uuid = action.UUID;
    if (uuid == QLatin1String("com.quenby.trevix.profile.backtoparent")) {
        emit doubleClickedReturnAction(action, false);
        emit sigShowSelectActionTipsWidget();
    } else if (uuid == QLatin1String("com.quenby.trevix.profile.openchild")) {
        emit doubleClickedFolderAction(action, false);
        emit sigShowSelectActionTipsWidget();
    } else if (uuid == QLatin1String("com.quenby.trevix.actionRing")) {
        emit doubleClickedActionRingAction(action);
    } else if (uuid == QLatin1String("com.quenby.trevix.page.previous")) {
        emit sigPreviousPage();
    } else if (uuid == QLatin1String("com.quenby.trevix.page.next")) {
        emit sigNextPage();
    } else {
        for (const KindEditor &kind : kKindEditors) {
            if (uuid == QLatin1String(kind.uuid)) {
                emit(this->*kind.signal)(this);
                return;
            }
        }
    }
}

// What a left press and a right click do to the key: selected, its action (or the add-action
// tips) in the inspector, the action list on the key's controller kind.
void KXActionCanvasLabel::selectByLeftPress()
{
    if (!isOnClickStyles())
        changeToClickStyles();
    if (d->model.settings().action().UUID.isEmpty())
        emit sigShowAddActionTipsWidget();
    else if (!d->isTouchbarItem)
        emit sigShowActionPropertyInspectorWidget(this);
    emit sigControllerChanged(d->controller);
}
