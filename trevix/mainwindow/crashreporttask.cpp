/*
 * Turns a leftover dump into uploads and an error report. onDumpFound() moves the work to the
 * thread pool, where handleDump() checks consent, reads the log stamp and file count from the
 * dump's header, uploads the dump and then the logs, and last posts a report with the addresses of
 * the dump and of the first log. Once consent is given, a failed step does not stop the later
 * ones; the Outcome records how each went.
 */
#include "crashreporttask.h"

#include "account/kxhttprequest.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "mainwindow/crashdumpfile.h"
#include "mainwindow/logfilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>
#include <QtDebug>

namespace {

// The milliseconds since the epoch are part of the key, so sending the same file again at another
// time does not reuse the earlier key.
QString keyPrefix(const QString &kind, const QString &uuid, const QString &version, const QDateTime &now)
{
    return QStringLiteral("error_log_v2/%1/%2/%3/%4/%5_mac_")
        .arg(kind, uuid, version, now.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(now.toMSecsSinceEpoch());
}

} // namespace

CrashReportTask::CrashReportTask(QObject *parent) : QObject(parent) {}

// A slash left in the id would add a level to the object key: "AB 12/3" becomes "AB_12_3".
QString CrashReportTask::keyUuid(const QString &softwareUuid)
{
    QString uuid = softwareUuid;
    uuid.replace(QLatin1Char(' '), QLatin1Char('_'));
    uuid.replace(QLatin1Char('/'), QLatin1Char('_'));
    uuid.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return uuid;
}

QString CrashReportTask::dumpKey(const QString &uuid, const QString &version, const QDateTime &now,
                                 const QString &dumpFileName)
{
    return keyPrefix(QStringLiteral("dmp"), uuid, version, now) + QStringLiteral("Trevix_") + version
           + QLatin1Char('_') + dumpFileName;
}

QString CrashReportTask::logKey(const QString &uuid, const QString &version, const QDateTime &now,
                                const QString &logFileName)
{
    return keyPrefix(QStringLiteral("txt"), uuid, version, now) + logFileName;
}

void CrashReportTask::setTimeoutsMs(int uploadMs, int requestMs)
{
    m_uploadTimeoutMs = uploadMs;
    m_requestTimeoutMs = requestMs;
}

CrashReportTask::Outcome CrashReportTask::handleDump(const QString &dumpPathWithoutSuffix, const QDateTime &now)
{
    Outcome outcome;
    const QString dumpFile = QDir::toNativeSeparators(dumpPathWithoutSuffix + QStringLiteral(".dmp"));
    qCritical().noquote() << "Software dump callback!!!" << dumpFile;
    outcome.consented = KXUserInfoAndDeviceInfoUpload::instance()->isAgreeUploadInformation();
    if (!outcome.consented) {
        qInfo() << "Crash dump kept: the user has not agreed to data upload";
        return outcome;
    }

    // A dump that cannot be opened or has another first line yields no fields: the stamp is then
    // empty, no log is sent and the count is 1, while the dump upload and the report are still
    // attempted.
    const CrashDumpFile dump = CrashDumpFile::read(dumpFile);
    const QString uuid = keyUuid(KXCoreConfiguration::getSoftwareUUID());
    const QString version = QStringLiteral(TREVIX_SOFTWARE_VERSION);
    // Builds a fresh request with the current limits for each transfer. The temporary lives until
    // the end of the full expression, so it outlasts the call made on it.
    auto request = [this] {
        auto http = std::make_unique<KXHttpRequest>();
        http->setUploadTimeoutMs(m_uploadTimeoutMs);
        http->setRequestTimeoutMs(m_requestTimeoutMs);
        return http;
    };

    qInfo() << "Handle dmp file";
    QString dumpAddress;
    outcome.dumpUploaded = request()->uploadCrashFile(dumpKey(uuid, version, now, QFileInfo(dumpFile).fileName()),
                                                      dumpFile, &dumpAddress);
    qInfo().noquote() << (outcome.dumpUploaded ? "Handle dmp file - successful" : "Handle dmp file - failed");

    // The logs of the crashed run, as its dump names them.
    const QString logFolder = m_logFolder.isEmpty() ? LogFileWriter::logFolder() : m_logFolder;
    const QString stamp = dump.logFileName();
    outcome.logFileCount = dump.logFileIndex();
    QString logAddress;
    if (!stamp.isEmpty()) {
        qInfo() << "Handle log file.";
        const QString first = LogFileWriter::firstFileName(stamp);
        const bool firstUploaded = request()->uploadCrashFile(
            logKey(uuid, version, now, first), QDir::toNativeSeparators(logFolder + QLatin1Char('/') + first),
            &logAddress);
        outcome.logsUploaded += firstUploaded ? 1 : 0;
        qInfo().noquote() << (firstUploaded ? "Handle log file - successful" : "Handle log file - failed");
        // The first file has a name of its own and the continuations count from 1: an index of 3
        // sends the first file and continuations 1 and 2, three in all. Only the first file's
        // address is kept for the report.
        for (int n = 1; n < outcome.logFileCount; ++n) {
            const QString name = LogFileWriter::continuationFileName(stamp, n);
            const bool uploaded = request()->uploadCrashFile(
                logKey(uuid, version, now, name), QDir::toNativeSeparators(logFolder + QLatin1Char('/') + name));
            outcome.logsUploaded += uploaded ? 1 : 0;
            qInfo().noquote() << "Handle log file -" << n << (uploaded ? "- successful" : "- failed");
        }
    }

    // The count sent is the one the dump names, which can exceed logsUploaded. Whether this report
    // succeeds has no bearing on the dump's removal below, which depends on the upload alone.
    outcome.reported = request()->postAddErrorLogRequest(
        QStringLiteral("软件崩溃，异常结束"), Utilities::getCurrentDevice(), KXCoreConfiguration::getSoftwareName(),
        dumpAddress, logAddress, version, outcome.logFileCount);

    // A dump that reached the service is not sent again; one that did not waits for the next start.
    if (outcome.dumpUploaded)
        QFile::remove(dumpFile);
    return outcome;
}

// The default time of handleDump() is taken when the pooled job starts, not when the dump was
// found.
void CrashReportTask::onDumpFound(const QString &dumpPathWithoutSuffix)
{
    QPointer<CrashReportTask> self(this);
    (void)QtConcurrent::run([self, dumpPathWithoutSuffix] {
        if (self)
            self->handleDump(dumpPathWithoutSuffix);
    });
}
