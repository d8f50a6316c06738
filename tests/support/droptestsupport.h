#pragma once

// Drops as the window system delivers them, and the payload the action list puts on a drag.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonObject>
#include <QMimeData>
#include <QPoint>
#include <QWidget>

#include <memory>

namespace KeyTest {

// The payload the action list puts on a drag.
inline std::unique_ptr<QMimeData> actionListPayload(const QJsonObject &action)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setObjectName(QStringLiteral("kxAction"));
    mime->setProperty("kxActionData", action);
    mime->setProperty("kxPluginData", QJsonObject{});
    mime->setProperty("kxPluginDirPath", QString());
    mime->setProperty("kxPluginName", QString());
    return mime;
}

// A drag that enters the target and is dropped at the point; false when the enter was refused
// (no drop follows then) or the drop was.
inline bool dragAndDrop(QWidget *target, const QMimeData *mime, const QPoint &at = QPoint(2, 2))
{
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace KeyTest
