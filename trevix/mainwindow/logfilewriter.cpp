#include "logfilewriter.h"

#include "crashhandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRecursiveMutex>
#include <QStandardPaths>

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
    // The file lines go to, kept open between lines (opening it per line costs more than the
    // line); written unbuffered, so every line is in the file when the call returns.
    QFile file;
};

LogState &state()
{
    static LogState s;
    return s;
}

// Opens the path for appending unless it is the open file and still there (a removed file is
// created again, as each line used to open it).
bool openForAppend(QFile &file, const QString &path)
{
    if (file.isOpen() && file.fileName() == path && QFile::exists(path))
        return true;
    file.close();
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

// The oldest log files of the folder beyond the kept number go, never the one in use.
void removeOldestFiles(const QString &folder, const QString &inUse)
{
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("log-*.txt")}, QDir::Files,
                                                         QDir::Time | QDir::Reversed);
    qsizetype excess = files.size() - LogFileWriter::kKeptFiles;
    for (const QFileInfo &file : files) {
        if (excess <= 0)
            break;
        if (file.fileName() == inUse)
            continue;
        if (QFile::remove(file.filePath()))
            --excess;
    }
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
    state().file.close();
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
    state().file.close();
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
    state().file.close();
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
    QFile &file = s.file;
    const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
    const bool begun = !file.isOpen() || file.fileName() != path;
    if (!openForAppend(file, path))
        return;
    if (begun)
        removeOldestFiles(folder, name);
    if (file.size() >= LogFileWriter::kRotationSize) {
        file.close();
        s.currentFile = LogFileWriter::continuationFileName(s.startStamp, s.index);
        ++s.index;
        CrashHandler::recordLogFiles(s.startStamp, s.index);
        if (!openForAppend(file, QDir::toNativeSeparators(folder + QLatin1Char('/') + s.currentFile)))
            return;
        removeOldestFiles(folder, s.currentFile);
    }
    const QByteArray bytes = line.toUtf8();
    if (file.write(bytes) == bytes.size())
        return;
    // A failed write (the file went away, the disk had a hiccup): once more on a fresh open.
    const QString written = file.fileName();
    file.close();
    if (openForAppend(file, written) && file.write(bytes) != bytes.size())
        file.close();
}
