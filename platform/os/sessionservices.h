#pragma once

#include <QString>

// Lock, screen saver and sleep through the desktop's D-Bus services: the freedesktop
// ScreenSaver service of the session bus first, systemd-logind on the system bus as the
// fallback. Calls return at once; they run on the application's main thread, and failures are
// logged there.
namespace SessionServices {

void lockScreen();
void startScreenSaver();
void suspend();

// Connects to the session bus, whose first user otherwise waits for the connection (Qt's
// accessibility bridge, with the first widget). Safe on any thread; the connection is the
// process's one.
void connectSessionBus();

} // namespace SessionServices
