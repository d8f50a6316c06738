#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Sends the dumps of earlier crashes, with the log files of their runs, from a later start.
//
// Nothing leaves the machine without the user's consent to data upload: without it the
// dump stays in the dump folder. With it the dump and the logs go to object storage under
// the keys below, an error report names them, and the dump is removed once it is uploaded.
class CrashReportTask : public QObject
{
    Q_OBJECT
public:
    explicit CrashReportTask(QObject *parent = nullptr);

    struct Outcome
    {
        bool consented = false;
        bool dumpUploaded = false;
        int logsUploaded = 0;
        int logFileCount = 0;
        bool reported = false;
    };

    // Handles one dump (its path without ".dmp"). Blocking: run it off the GUI thread.
    Outcome handleDump(const QString &dumpPathWithoutSuffix, const QDateTime &now = QDateTime::currentDateTime());

    // Object keys; uuid has blanks and slashes replaced already.
    static QString dumpKey(const QString &uuid, const QString &version, const QDateTime &now, const QString &dumpFileName);
    static QString logKey(const QString &uuid, const QString &version, const QDateTime &now, const QString &logFileName);
    static QString keyUuid(const QString &softwareUuid);

    // Where the logs of the crashed run are looked for (default: the log writer's folder).
    void setLogFolder(const QString &folder) { m_logFolder = folder; }
    // Upload and request limits (tests make them short).
    void setTimeoutsMs(int uploadMs, int requestMs);

public slots:
    // Connected to CrashHandler::sigDumpCallback: queues the dump on Qt's thread pool.
    void onDumpFound(const QString &dumpPathWithoutSuffix);

private:
    QString m_logFolder;
    int m_uploadTimeoutMs = 120000;
    int m_requestTimeoutMs = 15000;
};
