#pragma once

#include <QString>
#include <QStringList>

// Desktop queries that the program asks of the operating system.
class UtilitiesMac
{
public:
    // Whether a program of that name runs now (the matching rule of the application monitor).
    static bool applicationIsLaunched(const QString &application);
    // Executable paths of the running programs that show a window, each once.
    static QStringList getAllRunningUIProcessInfo();
    // macOS asks the user for accessibility rights here; X11 needs none: logs and returns.
    static void openAccessibilityWidow();
    // The keyboard simulation's event source: the shared X connection, opened early here so a
    // missing display is reported at start. The release gives borrowed key codes back.
    static bool tryToCreateHidEventSource();
    static void tryToReleaseHidEventSource();
};
