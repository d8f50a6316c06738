#include "logfilewriter.h"

#include "crashhandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRecursiveMutex>
#include <QStandardPaths>
#include <QTextStream>

namespace {

struct LogState
{
    // Shared by every thread that logs (the message handler runs on the logging thread) and
    // the GUI thread that names the files. Recursive: a message logged while the lock is held
    // (by Qt's file classes or the crash handler) comes back into the handler on that thread.
    QRecursiveMutex lock;
    QString startStamp;
    QString folder;
    QString currentFile; // empty while the first file is in use
    int index = 1;
};

LogState &state()
{
    static LogState s;
    return s;
}

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
}

} // namespace

namespace LogFileWriter {

void setLogFileName(const QString &startStamp)
{
    QMutexLocker locker(&state().lock);
    state().startStamp = startStamp;
    CrashHandler::recordLogFiles(startStamp, state().index);
}

QString logFileName()
{
    QMutexLocker locker(&state().lock);
    return state().startStamp;
}

int logFileIndex()
{
    QMutexLocker locker(&state().lock);
    return state().index;
}

void setLogFolder(const QString &folder)
{
    QMutexLocker locker(&state().lock);
    state().folder = folder;
}

QString logFolder()
{
    QMutexLocker locker(&state().lock);
    return state().folder.isEmpty() ? defaultFolder() : state().folder;
}

QString firstFileName(const QString &startStamp)
{
    return QStringLiteral("log-%1.txt").arg(startStamp);
}

QString continuationFileName(const QString &startStamp, int number)
{
    return QStringLiteral("log-%1-%2.txt").arg(startStamp).arg(number);
}

void resetForTests()
{
    QMutexLocker locker(&state().lock);
    state().currentFile.clear();
    state().index = 1;
}

QString levelWord(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg: return QStringLiteral("Warning:");
    case QtCriticalMsg: return QStringLiteral("Critical:");
    case QtFatalMsg: return QStringLiteral("Fatal:");
    case QtInfoMsg: return QStringLiteral("Info:");
    default: return QString();
    }
}

bool isDroppedMessage(const QString &text)
{
    static const QStringList dropped = {
        QStringLiteral("libpng warning: iCCP: known incorrect sRGB profile"),
        QStringLiteral("libpng warning: profile matches sRGB but writing iCCP instead"),
        QStringLiteral("libpng warning: known incorrect sRGB profile"),
        QStringLiteral("Critical: WebSocket is already in CLOSING or CLOSED state."),
    };
    return dropped.contains(text);
}

} // namespace LogFileWriter

void outputMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    LogState &s = state();
    QMutexLocker locker(&s.lock);
    if (type == QtDebugMsg)
        return;
    const QString level = LogFileWriter::levelWord(type);
    if (LogFileWriter::isDroppedMessage(text))
        return;

    // Substituted in one pass, so placeholders inside the text stay as they are.
    const QString line = QStringLiteral("%1 %2 %3\r\n")
                             .arg(QStringLiteral("[%1]").arg(QDateTime::currentDateTime().toString(
                                      QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))),
                                  level, text);

    const QString folder = s.folder.isEmpty() ? defaultFolder() : s.folder;
    QDir dir(folder);
    if (!dir.exists())
        dir.mkdir(folder);

    const QString name = s.currentFile.isEmpty() ? LogFileWriter::firstFileName(s.startStamp) : s.currentFile;
    QFile file(QDir::toNativeSeparators(folder + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    if (file.size() >= LogFileWriter::kRotationSize) {
        file.close();
        s.currentFile = LogFileWriter::continuationFileName(s.startStamp, s.index);
        ++s.index;
        CrashHandler::recordLogFiles(s.startStamp, s.index);
        file.setFileName(QDir::toNativeSeparators(folder + QLatin1Char('/') + s.currentFile));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream << line;
    stream.flush();
    file.close();
}
