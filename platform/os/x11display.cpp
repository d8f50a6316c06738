/*
 * Opens X connections: one shared by the process, made on first request, and private ones that the
 * caller owns. The shared one is tried a single time, so a failure then is final for the process.
 */
#include "os/x11display.h"

#include <QByteArray>
#include <QtGlobal>

#include <X11/Xlib.h>

X11Display &X11Display::shared()
{
    static X11Display instance;
    return instance;
}

X11Display::~X11Display()
{
    if (m_display)
        XCloseDisplay(m_display);
}

Display *X11Display::openPrivate(QString *reason)
{
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("no X display: DISPLAY is not set (Wayland-only sessions are not supported)");
        return nullptr;
    }
    Display *display = XOpenDisplay(name.constData());
    if (!display && reason)
        *reason = QStringLiteral("cannot open the X display %1").arg(QString::fromLocal8Bit(name));
    return display;
}

Display *X11Display::display()
{
    // The mutex is recursive, so callers that already hold lock() can come through here.
    QMutexLocker locker(&m_mutex);
    if (!m_tried) {
        // Set before the attempt, so that a failure is neither retried nor logged again.
        m_tried = true;
        // libX11 1.8 initialises its thread support by itself; older ones need this first.
        XInitThreads();
        m_display = openPrivate(&m_reason);
        if (!m_display)
            qWarning("Desktop input: %s; keyboard and mouse simulation is off", qPrintable(m_reason));
    }
    return m_display;
}
