// Actions dragged from the action list onto the strip become new items at the end of the row.
// The payload is the action list's: a QMimeData named "kxAction" carrying the action record
// ("kxActionData") and the folder name of its plug-in ("kxPluginName").
#include "kxactiontouchbarwidget.h"

#include "keys/actionplacementrules.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>

namespace {

// Built-in plug-ins offering one of these (multi-actions, folders) keep all their actions off
// the strip: the strip cannot show what such actions open.
bool isStripIncompatible(const QString &uuid)
{
    static const QStringList refused{
        QStringLiteral("com.quenby.trevix.multiactions.routine"),
        QStringLiteral("com.quenby.trevix.multiactions.random"),
        QStringLiteral("com.quenby.trevix.multiactions.delay"),
        QStringLiteral("com.quenby.trevix.multiactions.LunBo"),
        QStringLiteral("com.quenby.trevix.multiactions.toggle"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"),
        QStringLiteral("com.quenby.trevix.profile.openchild"),
    };
    return refused.contains(uuid);
}

QJsonObject builtInManifest(const QString &folderName)
{
    KXPluginManager *plugins = KXPluginManager::instance();
    if (!plugins || folderName.isEmpty())
        return QJsonObject();
    return plugins->getPrivatePluginsData().value(folderName);
}

} // namespace

bool KXActionTouchBarWidget::acceptsDraggedAction(const QMimeData *mime, QObject *dragSource)
{
    if (!mime || dragSource == this || (dragSource && isAncestorOf(qobject_cast<QWidget *>(dragSource))))
        return false;
    if (mime->objectName() != QLatin1String("kxAction"))
        return false;
    const ActionData action(mime->property("kxActionData").toJsonObject());
    if (action.UUID.isEmpty())
        return false;
    if (!action.Controllers.isEmpty() && !action.Controllers.contains(QStringLiteral("Keypad")))
        return false;
    // The strip's items are keys, with the keys' rules: the page actions need two pages,
    // scene rotation two scenes. Refused, the drop says why: one warning per drag, and the
    // drag ends.
    if (!ActionPlacementRules::pageAndSceneRuleHolds(action, currentMainProfileName, currentMainProfilePath,
                                                     ActionPlacementRules::PageActions::PreviousNextChange)) {
        if (qobject_cast<QDrag *>(dragSource))
            QDrag::cancel();
        ActionPlacementRules::showRuleNotMetMessage(action);
        return false;
    }
    const QJsonObject manifest = builtInManifest(mime->property("kxPluginName").toString());
    if (!manifest.value(QStringLiteral("PrivateAPI")).toBool())
        return true;
    const QJsonArray actions = manifest.value(QStringLiteral("Actions")).toArray();
    for (const QJsonValue &entry : actions) {
        if (isStripIncompatible(entry.toObject().value(QStringLiteral("UUID")).toString()))
            return false;
    }
    return true;
}

void KXActionTouchBarWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDraggedAction(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void KXActionTouchBarWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // The enter already judged (and warned); a move only keeps that answer.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void KXActionTouchBarWidget::dropEvent(QDropEvent *event)
{
    QObject *source = event->source();
    if (source == this || (source && isAncestorOf(qobject_cast<QWidget *>(source)))
        || !acceptsDraggedAction(event->mimeData(), nullptr)) {
        event->ignore();
        return;
    }
    if (!addTouchBarActionLabel(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    redraw();
}

KXActionCanvasLabel *KXActionTouchBarWidget::addTouchBarActionLabel(QDropEvent *event)
{
    if (secondaryMenuOpen || !event || !event->mimeData())
        return nullptr;
    if (gatheringOpen)
        exitTouchbarGathering();
    const int n = int(itemLabels.size());
    ActionData empty;
    empty.Width = touchbarWidth().value(defaultWidthIndex, 142);
    KXActionCanvasLabel *label = createItem(empty, n);
    // The key places the action itself (its own checks, a fresh action id, the scene write).
    if (!static_cast<DeviceViewSceneKey &>(*label).placeActionListPayload(event->mimeData())) {
        label->deleteLater();
        return nullptr;
    }
    label->setLocation(100);
    itemLabels.append(label);
    label->updateThisPixmap();
    label->show();
    addTouchBarLabel(label);
    emit sigTouchbarCurrentItemChanged(label);
    selectItem(label, event->modifiers() & Qt::ControlModifier);
    return label;
}
