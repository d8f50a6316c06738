#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class FileDownloader;
class TextWindow;

// The firmware image in a number of byte ranges fetched side by side, each resumable from its
// segment file, then joined into the target file. Runs on the upgrade worker, which has no
// event loop: its waits process the thread's events.
class ThreadFileDownloader : public QObject
{
    Q_OBJECT

public:
    using Log = std::function<void(const QString &)>;

    explicit ThreadFileDownloader(QObject *parent = nullptr);
    ~ThreadFileDownloader() override;

    QString url;
    QString targetPath;
    void setLog(Log log) { m_log = std::move(log); }
    // The size wait (20000 ms) and the segments' retries (20, 1000 ms apart).
    void setWaits(int sizeTimeoutMs, int segmentRetries, int segmentRetryDelayMs);

    bool TestDownload(int segments);
    static bool mergeExeFiles(const QStringList &segmentPaths, const QString &targetPath);
    // The byte ranges [start, end) of a file of this size in this many segments.
    static QList<QPair<qint64, qint64>> segmentRanges(qint64 size, int segments);

signals:
    void setProgressBarValue(int value);
    void setStateLabel(const QString &text);

private:
    void label(const char *key, const QString &fallback);
    void log(const QString &text) const;
    bool copyLocalFile();
    void clearSegments();
    // Downloads the byte ranges side by side into their segment files (named into paths);
    // true when each holds its whole range. Unranged, the one range is the whole file.
    bool downloadSegments(const QList<QPair<qint64, qint64>> &ranges, qint64 size, bool ranged, QStringList &paths);

    QList<FileDownloader *> m_segments;
    Log m_log;
    int m_sizeTimeoutMs = 20000;
    int m_segmentRetries = 20;
    int m_segmentRetryDelayMs = 1000;
};
