#pragma once

#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

// One line of the HID inspection report: opened for appending on construction, every write
// flushed at once, "\n" and closed on destruction, so each line is on disk before the next.
// All reports of one run go into "InspectionReport-<start>.txt" in AppData/InspectionReport.
class FileDebugStream
{
public:
    FileDebugStream();
    ~FileDebugStream();
    FileDebugStream(const FileDebugStream &) = delete;
    FileDebugStream &operator=(const FileDebugStream &) = delete;

    FileDebugStream &operator<<(const QString &text);
    FileDebugStream &operator<<(const char *text);
    FileDebugStream &operator<<(qint64 value);

    // The run's start stamp ("yyyy-MM-dd-hh-mm-ss", the one that names the log file). Set
    // once at start; until then the time of the first report is used.
    static void setRunStamp(const QString &stamp);
    static QString reportFolder();
    static QString reportFilePath();

private:
    QFile file;
    QTextStream stream;
    QMutex mutex;
    bool nothingWritten = true;
};

FileDebugStream fileDebug();

namespace InspectionReport {

// "%1|...|%9" filled in one pass: a value holding "%3" stays as it is.
QString row(const QStringList &values);
QString headerRow();
QString separatorRow();
QString dataRow(int index, const QJsonObject &device);

// Writes the whole report, one FileDebugStream per line; enumerate lists the HID interfaces.
void write(const std::function<QList<QJsonObject>()> &enumerate);

} // namespace InspectionReport
