#pragma once

#include <QDateTime>
#include <QList>
#include <QRecursiveMutex>
#include <QString>

#include <functional>

class DeviceController;

// Writes every loss of a device's HID connection as one line into its own text file
// (application data, "linkloss/loss.txt"), apart from the program log: an orderly close as
// NORMAL, a close after an I/O error as UNEXPECTED with the error text. At most 100 lines
// are admitted in any 10 minutes; the file is kept between 5000 and 10000 lines.
class LinkLossLogger
{
public:
    static constexpr const char *LOG_RELATIVE_PATH = "/linkloss/loss.txt";
    static constexpr int kMaxLinesPerWindow = 100;
    static constexpr qint64 kWindowMs = 600000;
    static constexpr qint64 kTrimAtLines = 10000;
    static constexpr qint64 kKeepLines = 5000;

    using Clock = std::function<QDateTime()>;

    // The process-wide logger on the application data location and the system clock.
    static LinkLossLogger &instance();

    // A logger on its own file and clock (tests); counts the lines the file holds already.
    LinkLossLogger(const QString &path, Clock clock);

    // A null device writes nothing.
    void logNormalDisconnect(const DeviceController *controller);
    void logUnexpectedDisconnect(const DeviceController *controller, const QString &error);

    QString path() const { return m_path; }
    qint64 lineCount() const;

    // One line of the file; line breaks and backslashes inside a value are escaped so
    // that every record stays one line.
    static QString formatLine(const QDateTime &time, const QString &kind, const QString &modelKey,
                              const QString &serialNumber, const QString &error);

private:
    void writeLog(const QString &kind, const QString &modelKey, const QString &serialNumber,
                  const QString &error);
    void ensureDirectoryAndFile();
    bool checkRateLimit(const QDateTime &now);
    void truncateFile();
    bool appendText(const QString &text);

    QString m_path;
    Clock m_clock;
    mutable QRecursiveMutex m_lock;
    QList<qint64> m_recentWrites;
    qint64 m_lineCount = 0;
    // Set by the first refused line of a full window, cleared by the next admitted line:
    // one rate-limit marker stands for all lines refused in between.
    bool m_markerWritten = false;
};
