#pragma once

#include <QPointer>
#include <QProcess>
#include <QStringList>

// Starts the "SplashScreen" program beside Trevix and ends it once the window is up.
class SplashScreenLauncher
{
public:
    SplashScreenLauncher() = default;
    ~SplashScreenLauncher(); // ends a running splash and waits for it

    // The six arguments: image, "1"/"0" draw the texts, software name, "Version: ...",
    // centre text, and an empty one. Hestrand editions show no name and version.
    static QStringList arguments();
    static QString programPath();

    // Starts the program and waits at most waitMs for it to start; start-up goes on either way.
    bool start(const QStringList &arguments, int waitMs = 3000);
    // Ends the splash without waiting for it to go: the process object is deleted once the
    // program has ended, in a later turn of the event loop.
    void stop();

private:
    QPointer<QProcess> m_process;
};
