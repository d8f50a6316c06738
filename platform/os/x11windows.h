#pragma once

#include <QList>

// Window-manager facts read from the root window through the EWMH properties, on the shared
// X connection. All return empty or 0 when there is no X server or no window manager.
namespace X11Windows {

// The window the window manager calls active (_NET_ACTIVE_WINDOW), 0 when none.
unsigned long activeWindow();
// The process id a window's client announced (_NET_WM_PID), 0 when unknown.
qint64 processOfWindow(unsigned long window);
// Process ids of the managed application windows (_NET_CLIENT_LIST), or, without a window
// manager, of the mapped top-level windows that carry _NET_WM_PID.
QList<qint64> processesWithWindows();
// Whether a compositing manager owns the default screen's _NET_WM_CM_S<n> selection: only then
// do the translucent parts of a window show what lies beneath (without one they are black).
// False when there is no X server.
bool compositorRunning();
// Asks the window manager to show or hide the desktop (_NET_SHOWING_DESKTOP toggled).
bool toggleShowingDesktop();

} // namespace X11Windows
