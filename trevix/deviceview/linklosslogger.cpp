#include "deviceview/linklosslogger.h"

#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "common/checkedsavefile.h"
#include <QTextStream>

namespace {

const QString kNormal = QStringLiteral("NORMAL");
const QString kUnexpected = QStringLiteral("UNEXPECTED");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QString escapeValue(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    value.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return value;
}

qint64 countLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    qint64 count = 0;
    while (!file.atEnd()) {
        file.readLine();
        ++count;
    }
    return count;
}

} // namespace

LinkLossLogger &LinkLossLogger::instance()
{
    static LinkLossLogger logger(QDir::toNativeSeparators(Utilities::getAppDataLocation()
                                                          + QLatin1String(LOG_RELATIVE_PATH)),
                                 [] { return QDateTime::currentDateTime(); });
    return logger;
}

LinkLossLogger::LinkLossLogger(const QString &path, Clock clock)
    : m_path(path), m_clock(std::move(clock)), m_lineCount(countLines(path))
{
}

qint64 LinkLossLogger::lineCount() const
{
    QMutexLocker locker(&m_lock);
    return m_lineCount;
}

void LinkLossLogger::logNormalDisconnect(const DeviceController *controller)
{
    if (!controller)
        return;
    writeLog(kNormal, controller->modelKey(), controller->reportedSerialNumber(), QString());
}

void LinkLossLogger::logUnexpectedDisconnect(const DeviceController *controller, const QString &error)
{
    if (!controller)
        return;
    writeLog(kUnexpected, controller->modelKey(), controller->reportedSerialNumber(), error);
}

QString LinkLossLogger::formatLine(const QDateTime &time, const QString &kind, const QString &modelKey,
                                   const QString &serialNumber, const QString &error)
{
    // One pass of arg(): a percent sign inside a value is written as it stands.
    const QString stamp = time.toString(kTimeFormat);
    if (kind == kUnexpected) {
        return QStringLiteral("[%1] [%2] uuid: %3 serialNumber: %4 error: %5\n")
            .arg(stamp, kind, escapeValue(modelKey), escapeValue(serialNumber), escapeValue(error));
    }
    return QStringLiteral("[%1] [%2] uuid: %3 serialNumber: %4\n")
        .arg(stamp, kind, escapeValue(modelKey), escapeValue(serialNumber));
}

void LinkLossLogger::writeLog(const QString &kind, const QString &modelKey, const QString &serialNumber,
                              const QString &error)
{
    QMutexLocker locker(&m_lock);
    ensureDirectoryAndFile();
    const QDateTime now = m_clock();
    if (!checkRateLimit(now))
        return;
    if (m_lineCount >= kTrimAtLines)
        truncateFile();
    if (appendText(formatLine(now, kind, modelKey, serialNumber, error)))
        ++m_lineCount;
}

void LinkLossLogger::ensureDirectoryAndFile()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
}

bool LinkLossLogger::checkRateLimit(const QDateTime &now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    while (!m_recentWrites.isEmpty() && nowMs - m_recentWrites.first() > kWindowMs)
        m_recentWrites.removeFirst();
    if (m_recentWrites.size() < kMaxLinesPerWindow) {
        m_recentWrites.append(nowMs);
        m_markerWritten = false;
        return true;
    }
    if (!m_markerWritten && appendText(QStringLiteral("[%1] [RATE_LIMITED]\n").arg(now.toString(kTimeFormat)))) {
        ++m_lineCount;
        m_markerWritten = true;
    }
    return false;
}

void LinkLossLogger::truncateFile()
{
    QStringList lines;
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        while (!file.atEnd())
            lines.append(QString::fromUtf8(file.readLine()));
    }
    if (lines.size() > kKeepLines) {
        // The trimmed file is written completely beside the log and then renamed over it,
        // so the log is never missing or half-written.
        CheckedSaveFile trimmed(m_path);
        if (!trimmed.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        for (qsizetype i = lines.size() - kKeepLines; i < lines.size(); ++i)
            trimmed.write(lines.at(i).toUtf8());
        if (trimmed.commit())
            m_lineCount = kKeepLines;
        return;
    }
    // Shortened by hand while the program ran: start anew.
    QFile::remove(m_path);
    m_lineCount = 0;
}

bool LinkLossLogger::appendText(const QString &text)
{
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray bytes = text.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written;
}
