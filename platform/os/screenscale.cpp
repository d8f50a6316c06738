/*
 * Converts points between Qt's logical pixels and the X server's physical ones with a cached
 * ratio, which calls on the GUI thread refresh and other threads just read.
 */
#include "os/screenscale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <atomic>
#include <cmath>

namespace {
std::atomic<double> g_factor{1.0};
}

double ScreenScale::factor()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread() && qobject_cast<QGuiApplication *>(app)) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            g_factor = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
    }
    return g_factor.load();
}

QPoint ScreenScale::toNative(const QPoint &logical)
{
    const double f = factor();
    return QPoint(int(std::lround(logical.x() * f)), int(std::lround(logical.y() * f)));
}

QPoint ScreenScale::toLogical(const QPoint &native)
{
    // With a ratio of 1.25, logical 101 becomes native 126 (126.25 rounded), and 126 comes back as
    // 101 (100.8 rounded).
    const double f = factor();
    return QPoint(int(std::lround(native.x() / f)), int(std::lround(native.y() / f)));
}
