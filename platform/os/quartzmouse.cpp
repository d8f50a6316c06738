#include "os/quartzmouse.h"

#include "os/screenscale.h"
#include "os/xtestinjector.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QtGlobal>

namespace {

// The point, or its nearest place on the primary screen when no screen holds it (GUI thread
// only; elsewhere the point is used as it is).
QPoint onAScreen(const QPoint &point)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return point;
    if (QGuiApplication::screenAt(point))
        return point;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return point;
    const QRect area = primary->geometry();
    return QPoint(qBound(area.left(), point.x(), area.right()), qBound(area.top(), point.y(), area.bottom()));
}

} // namespace

void QuartzMouse::postEvent(int type, const QPoint &point)
{
    const QPoint native = ScreenScale::toNative(onAScreen(point));
    XTestInjector &injector = XTestInjector::shared();
    switch (type) {
    case LeftMouseDown:
        injector.movePointer(native.x(), native.y());
        injector.button(1, true);
        break;
    case LeftMouseUp:
        injector.movePointer(native.x(), native.y());
        injector.button(1, false);
        break;
    case LeftMouseDragged:
        injector.movePointer(native.x(), native.y());
        break;
    default:
        qWarning("QuartzMouse: event type %d is not posted", type);
        break;
    }
}
