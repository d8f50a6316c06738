#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "os/folderchanges.h"

// The settings file (INI format) as one shared copy in memory, written back in the background.
// Reads come from memory; a change goes into memory and into a list of pending changes at once,
// and a writer thread applies the pending changes to the file at most once every write interval
// (500 ms): a burst of changes is one write, and no caller ever waits for the disk. flush()
// writes what is pending now and returns when it is on disk (at quit and when the session asks
// to commit its data). The file is replaced in one checked rename (Qt's settings writer works on
// a private copy), so a crash or a full disk leaves the last complete file and the changes stay
// pending for the next write; other writers of the file (other
// processes, direct settings objects) are merged by that writer, and their changes are read
// back when the file changes under us.
class SettingsStore
{
public:
    static constexpr std::chrono::milliseconds kWriteInterval{500};

    explicit SettingsStore(const QString &path, std::chrono::milliseconds writeInterval = kWriteInterval);
    ~SettingsStore(); // writes what is pending
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The store of the application's settings file, created on first use and kept for the
    // process (flushed when the application object is destroyed); it follows
    // Utilities::getTrevixConfigFilePath() when that changes (tests).
    static SettingsStore &application();

    QString path() const { return m_path; }
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    bool contains(const QString &key);
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key); // the key and every key below it
    // Several changes made as one: they reach the file in the same write (removals first).
    void update(const QStringList &removals, const QList<std::pair<QString, QVariant>> &values);
    // Every key below the group ("Group/"), with the group part removed.
    QStringList keysIn(const QString &group);

    // Counts every change of the values (ours, and the file read again after someone else's).
    quint64 generation();

    // Writes what is pending now, on the calling thread, and returns when it is on disk; false
    // when the file could not be written (a full disk): the changes stay pending, the file as
    // it was. Callers that delete a file a setting named do so only once this is true.
    bool flush();
    void setWriteInterval(std::chrono::milliseconds interval);
    // How many times the file was written (tests).
    int writeCount() const;
    // Waits until the file was written at least count times or the time is up.
    bool waitForWrites(int count, std::chrono::milliseconds timeout) const;

    // Settings keys as Qt's settings writer stores them: back slashes as slashes, no leading,
    // trailing or doubled slashes.
    static QString normalizedKey(const QString &key);

private:
    struct Change
    {
        QString key;
        QVariant value;
        bool removal = false;
    };
    struct FileStamp
    {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const FileStamp &other) const
        {
            return size == other.size && modifiedNs == other.modifiedNs && inode == other.inode;
        }
    };

    FileStamp stampNow() const;
    void reloadIfChangedLocked();
    void applyLocked(const Change &change, QMap<QString, QVariant> &values) const;
    void writerLoop();
    void writePending(std::unique_lock<std::mutex> &lock);
    bool writeBatch(const QList<Change> &batch, QString *errorText);

    const QString m_path;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::mutex m_fileMutex; // one writer of the file at a time (flush and the writer thread)
    QMap<QString, QVariant> m_values;
    QList<Change> m_pending;
    FileStamp m_stamp;
    // Whether the file's folder changed since the last look: the file is looked at only then
    // (settings are read for every key picture). A file that is a link is looked at always.
    FolderChanges m_folderChanges;
    bool m_folderTells = false;
    bool m_loaded = false;
    bool m_stopping = false;
    bool m_writing = false;
    bool m_failing = false; // told once in the log until a write succeeds
    int m_writes = 0;
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_lastWrite{};
    std::chrono::steady_clock::time_point m_firstPending{};
    std::atomic<quint64> m_generation{1};
    std::thread m_writer;
};
