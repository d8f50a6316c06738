#pragma once

#include <QList>
#include <QString>

// The running processes as /proc shows them, and the rule that decides whether an application
// name (as plug-ins and scenes give it) stands for a process.
struct ProcessInfo
{
    qint64 pid = 0;
    QString name;         // the kernel's short name (comm)
    QString executable;   // /proc/<pid>/exe, empty when not readable (another user's process)
    QString argv0;        // first word of the command line
};

namespace ProcessTable {

QList<ProcessInfo> snapshot();
ProcessInfo process(qint64 pid);

// An application name matches a process when it is the process's executable path, or when it
// names the same program: compared without case with the executable's file name, the command's
// file name and the short name. "Name.app" counts as "Name"; a reverse-DNS identifier
// ("com.spotify.client") matches by its components after the first.
bool matches(const QString &application, const ProcessInfo &process);
bool isRunning(const QString &application, const QList<ProcessInfo> &processes);

} // namespace ProcessTable
