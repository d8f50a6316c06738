#pragma once

// A D-Bus session bus of this test program's own, started on first use and ended with the
// program. Programs the tests start on it hear screen locks, sleep and wake from nobody else:
// other test programs broadcast such signals on the shared bus at the same time, and a real
// Trevix that took one of them for its desktop's would stop opening its devices.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdlib>
#include <sys/types.h>

namespace PrivateSessionBus {

// The bus's address; empty without dbus-daemon (the programs then keep the bus they were given).
inline QString address()
{
    static const QString started = [] {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return QString();
        QProcess start;
        start.start(daemon, {QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
                             QStringLiteral("--print-pid=1")});
        if (!start.waitForFinished(10000) || start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0)
            return QString();
        const QStringList lines = QString::fromUtf8(start.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.size() < 2)
            return QString();
        static pid_t daemonPid = pid_t(lines.at(1).trimmed().toInt());
        std::atexit([] {
            if (daemonPid > 0)
                ::kill(daemonPid, SIGTERM);
        });
        return lines.at(0).trimmed();
    }();
    return started;
}

// Makes the bus this program's own session bus as well. Called before anything connects to the
// session bus (from a static initializer of the test program); false without dbus-daemon.
inline bool becomeSessionBus()
{
    const QString bus = address();
    if (bus.isEmpty())
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.toUtf8());
    return true;
}

} // namespace PrivateSessionBus
