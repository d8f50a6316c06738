#include "kxlibrary/utilitiesmac.h"

#include "os/processtable.h"
#include "os/x11windows.h"
#include "os/xtestinjector.h"

#include <QtGlobal>

bool UtilitiesMac::applicationIsLaunched(const QString &application)
{
    return ProcessTable::isRunning(application, ProcessTable::snapshot());
}

QStringList UtilitiesMac::getAllRunningUIProcessInfo()
{
    QStringList paths;
    for (qint64 pid : X11Windows::processesWithWindows()) {
        const ProcessInfo info = ProcessTable::process(pid);
        const QString path = !info.executable.isEmpty() ? info.executable : info.argv0;
        if (!path.isEmpty() && !paths.contains(path))
            paths.append(path);
    }
    return paths;
}

void UtilitiesMac::openAccessibilityWidow()
{
    qInfo("Accessibility: the X11 desktop needs no permission for input simulation and the input hook");
}

bool UtilitiesMac::tryToCreateHidEventSource()
{
    return XTestInjector::shared().isAvailable();
}

void UtilitiesMac::tryToReleaseHidEventSource()
{
    // Key codes borrowed for typing characters the layout lacks go back to the keyboard map;
    // the connection itself closes with the program.
    XTestInjector::shared().releaseSpareKeycodes();
}
