// An action dragged from the action list onto the key: the payload is a QMimeData without
// formats, named "kxAction", that carries the action's manifest entry as the property
// "kxActionData". The key takes it when it is empty and the action runs on its controller.
#include "keys/kxactioncanvaslabel.h"

#include "keys/kxactioncanvaslabel_p.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "devicemodels/modelkeys.h"
#include "keys/actionplacementrules.h"
#include "scenes/kxprofilemanager.h"

namespace {

const QString kActionListPayload = QStringLiteral("kxAction");

bool isActionListPayload(const QMimeData *mime)
{
    return mime && mime->objectName() == kActionListPayload;
}

ActionData payloadAction(const QMimeData *mime)
{
    return ActionData(mime->property("kxActionData").toJsonObject());
}

// Actions a dial pad has no use for: it shows a single page and no folders.
bool modelRefuses(const QString &modelKey, const QString &uuid)
{
    if (modelKey != QLatin1String(ModelKeys::OrvoHadrixDialpod))
        return false;
    return uuid == QLatin1String("com.quenby.trevix.page.previous") || uuid == QLatin1String("com.quenby.trevix.page.next")
           || uuid == QLatin1String("com.quenby.trevix.page.goto")
           || uuid == QLatin1String("com.quenby.trevix.profile.openchild");
}

} // namespace

bool KXActionCanvasLabel::acceptsActionListPayload(const QMimeData *mime, bool showMessage)
{
    if (!isActionListPayload(mime) || haveAction())
        return false;
    const ActionData action = payloadAction(mime);
    if (action.UUID.isEmpty())
        return false;
    if (!ActionPlacementRules::pageAndSceneRuleHolds(action, d->mainProfileName, d->mainProfilePath,
                                                     ActionPlacementRules::PageActions::PreviousNextChange)) {
        if (showMessage)
            ActionPlacementRules::showRuleNotMetMessage();
        return false;
    }
    return ActionPlacementRules::controllerAccepts(d->controller, action) && !modelRefuses(getCurrentDeviceUUID(), action.UUID);
}

bool KXActionCanvasLabel::placeActionListPayload(const QMimeData *mime)
{
    if (!acceptsActionListPayload(mime, false))
        return false;
    ActionData action = payloadAction(mime);
    action.Controller = d->controller;
    action.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    AddAction(action);
    return true;
}

void KXActionCanvasLabel::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isActionListPayload(event->mimeData()) || event->source() == this) {
        event->ignore();
        return;
    }
    if (acceptsActionListPayload(event->mimeData(), true)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void KXActionCanvasLabel::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsActionListPayload(event->mimeData(), false)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KXActionCanvasLabel::dropEvent(QDropEvent *event)
{
    if (!placeActionListPayload(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
