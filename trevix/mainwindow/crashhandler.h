#pragma once

#include <QObject>
#include <QString>

// Writes a crash dump of our own format when the process dies on a fatal signal.
//
// The handler runs on an alternate signal stack and uses only async-signal-safe calls: it
// opens "<dumps>/<id>.dmp", writes the signal, fault address, thread, the run's log file
// names, a raw backtrace and the memory map, then lets the signal end the process. It takes
// no lock and sends nothing: the crashed process may hold any lock, and dumps and logs only
// ever leave the machine from the next start, with the user's consent (CrashReportTask).
class CrashHandler : public QObject
{
    Q_OBJECT
public:
    static CrashHandler *instance();

    // Installs (or re-installs) the handler for a dump folder; a relative folder is taken
    // below the application directory. Missing folders are created.
    void setDumpPath(const QString &folder);
    QString getDumpPath() const;

    // The file the handler would write for this run (empty until a folder is set).
    QString currentDumpFile() const;

    // Kept in signal-safe storage so that a dump names the log files of its run.
    static void recordLogFiles(const QString &startStamp, int logFileIndex);

    // Emits sigDumpCallback for every dump of an earlier run found in the dump folder
    // (path without ".dmp"), oldest first. Returns how many were found.
    int reportPendingDumps();

signals:
    void sigDumpCallback(const QString &dumpPathWithoutSuffix);

private:
    explicit CrashHandler(QObject *parent = nullptr);
    QString m_dumpPath;
    QString m_dumpId;
};
