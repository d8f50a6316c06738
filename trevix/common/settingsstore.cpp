#include "common/settingsstore.h"

#include "common/utilities.h"

#include "common/checkedsavefile.h"
#include "os/folderchangewatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtDebug>

#include <sys/stat.h>

SettingsStore::SettingsStore(const QString &path, std::chrono::milliseconds writeInterval)
    : m_path(path), m_interval(writeInterval)
{
    m_writer = std::thread([this] { writerLoop(); });
}

SettingsStore::~SettingsStore()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    flush();
}

namespace {

std::mutex &applicationGuard()
{
    static std::mutex guard;
    return guard;
}

// Kept for the life of the process and never destroyed by the exit handlers: Qt's own statics
// may be gone by then. What is pending is written when the application object goes.
SettingsStore *&applicationStore()
{
    static SettingsStore *store = nullptr;
    return store;
}

void flushApplicationStore()
{
    std::lock_guard<std::mutex> lock(applicationGuard());
    if (SettingsStore *store = applicationStore())
        store->flush();
}

} // namespace

SettingsStore &SettingsStore::application()
{
    static bool flushRegistered = false;
    const QString path = Utilities::getTrevixConfigFilePath();
    std::lock_guard<std::mutex> lock(applicationGuard());
    SettingsStore *&store = applicationStore();
    if (!store || store->path() != path) {
        delete store; // writes what it holds first
        store = new SettingsStore(path);
    }
    if (!flushRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(flushApplicationStore);
        flushRegistered = true;
    }
    return *store;
}

QString SettingsStore::normalizedKey(const QString &key)
{
    QString normal;
    normal.reserve(key.size());
    for (const QChar c : key) {
        const QChar ch = c == QLatin1Char('\\') ? QLatin1Char('/') : c;
        if (ch == QLatin1Char('/') && (normal.isEmpty() || normal.endsWith(QLatin1Char('/'))))
            continue;
        normal.append(ch);
    }
    if (normal.endsWith(QLatin1Char('/')))
        normal.chop(1);
    return normal;
}

SettingsStore::FileStamp SettingsStore::stampNow() const
{
    struct stat info;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return {};
    FileStamp stamp;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = quint64(info.st_ino);
    return stamp;
}

void SettingsStore::applyLocked(const Change &change, QMap<QString, QVariant> &values) const
{
    if (!change.removal) {
        values.insert(change.key, change.value);
        return;
    }
    if (change.key.isEmpty()) {
        values.clear();
        return;
    }
    values.remove(change.key);
    const QString below = change.key + QLatin1Char('/');
    for (auto it = values.lowerBound(below); it != values.end() && it.key().startsWith(below);)
        it = values.erase(it);
}

// Reads the file again when someone else changed it (not while our own write is under way),
// keeping our changes that are not written yet on top.
void SettingsStore::reloadIfChangedLocked()
{
    if (m_writing && m_loaded)
        return;
    // While the settings file is watched, no note of it since the last look means no change,
    // with no look at the disk, and a note of it (never another file's) means the file is
    // read back; a new mark is taken before the look.
    FolderChangeWatch &watch = FolderChangeWatch::instance();
    const bool watched = m_watched.isValid();
    if (m_loaded && watched && watch.unchanged(m_watched))
        return;
    if (watched)
        m_watched = watch.mark(m_path);
    const FileStamp stamp = stampNow();
    if (m_loaded && stamp == m_stamp && !watched)
        return;
    // Marked before the file is read, so any change after the reading is noted.
    if (!watched)
        m_watched = watch.mark(m_path);
    QMap<QString, QVariant> values;
    {
        QSettings file(m_path, QSettings::IniFormat);
        const QStringList keys = file.allKeys();
        for (const QString &key : keys)
            values.insert(key, file.value(key));
    }
    for (const Change &change : std::as_const(m_pending))
        applyLocked(change, values);
    m_values = std::move(values);
    m_stamp = stamp;
    m_loaded = true;
    ++m_generation;
}

QVariant SettingsStore::value(const QString &key, const QVariant &defaultValue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    reloadIfChangedLocked();
    const auto found = m_values.constFind(normalizedKey(key));
    return found == m_values.constEnd() ? defaultValue : *found;
}

quint64 SettingsStore::generation()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    reloadIfChangedLocked();
    return m_generation.load();
}

bool SettingsStore::contains(const QString &key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    reloadIfChangedLocked();
    return m_values.contains(normalizedKey(key));
}

QStringList SettingsStore::keysIn(const QString &group)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    reloadIfChangedLocked();
    const QString prefix = normalizedKey(group) + QLatin1Char('/');
    QStringList keys;
    for (auto it = m_values.lowerBound(prefix); it != m_values.constEnd() && it.key().startsWith(prefix); ++it)
        keys.append(it.key().mid(prefix.size()));
    return keys;
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reloadIfChangedLocked();
        const Change change{normalizedKey(key), value, false};
        applyLocked(change, m_values);
        if (m_pending.isEmpty())
            m_firstPending = std::chrono::steady_clock::now();
        m_pending.append(change);
        ++m_generation;
    }
    m_changed.notify_all();
}

void SettingsStore::remove(const QString &key)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reloadIfChangedLocked();
        const Change change{normalizedKey(key), QVariant(), true};
        applyLocked(change, m_values);
        if (m_pending.isEmpty())
            m_firstPending = std::chrono::steady_clock::now();
        m_pending.append(change);
        ++m_generation;
    }
    m_changed.notify_all();
}

void SettingsStore::update(const QStringList &removals, const QList<std::pair<QString, QVariant>> &values)
{
    if (removals.isEmpty() && values.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reloadIfChangedLocked();
        if (m_pending.isEmpty())
            m_firstPending = std::chrono::steady_clock::now();
        for (const QString &key : removals) {
            const Change change{normalizedKey(key), QVariant(), true};
            applyLocked(change, m_values);
            m_pending.append(change);
        }
        for (const auto &[key, value] : values) {
            const Change change{normalizedKey(key), value, false};
            applyLocked(change, m_values);
            m_pending.append(change);
        }
        ++m_generation;
    }
    m_changed.notify_all();
}

void SettingsStore::setWriteInterval(std::chrono::milliseconds interval)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_interval = interval;
    }
    m_changed.notify_all();
}

int SettingsStore::writeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

bool SettingsStore::waitForWrites(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_writes >= count; });
}

bool SettingsStore::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    writePending(lock);
    return !m_failing;
}

// Called with m_mutex held; returns with it held. The file lock is taken before the pending
// changes are, so batches reach the file in the order they were made.
void SettingsStore::writePending(std::unique_lock<std::mutex> &lock)
{
    lock.unlock();
    std::lock_guard<std::mutex> file(m_fileMutex);
    lock.lock();
    if (m_pending.isEmpty())
        return;
    const QList<Change> batch = std::move(m_pending);
    m_pending.clear();
    m_writing = true;
    // Someone else wrote the file since we read it: our write merges theirs in, so read it again after.
    const bool outsideChange = m_loaded && !(stampNow() == m_stamp);
    lock.unlock();
    QString errorText;
    const bool written = writeBatch(batch, &errorText);
    const FileStamp stamp = stampNow();
    lock.lock();
    m_writing = false;
    m_lastWrite = std::chrono::steady_clock::now();
    if (written) {
        m_stamp = stamp;
        if (outsideChange)
            m_stamp.size = -2; // no file has this size: the next read loads the file
        ++m_writes;
        m_failing = false;
    } else {
        // Kept for the next write, ahead of what came meanwhile: nothing is lost, and the file
        // stays as it was.
        if (!m_failing)
            qWarning().noquote() << "The settings file" << m_path << "could not be written; trying again:" << errorText;
        m_failing = true;
        if (m_pending.isEmpty())
            m_firstPending = m_lastWrite;
        m_pending = batch + m_pending;
    }
    m_changed.notify_all();
}

// Qt's settings writer merges the file on disk with the changes, but renames its result into
// place even when the disk was full, leaving an empty or cut-off file. So it works on a private
// copy; the result is read back, and only a complete result replaces the file, through the
// checked writer.
bool SettingsStore::writeBatch(const QList<Change> &batch, QString *errorText)
{
    const QFileInfo target(m_path);
    if (!QDir().mkpath(target.absolutePath())) {
        *errorText = QStringLiteral("cannot create the folder %1").arg(target.absolutePath());
        return false;
    }
    QByteArray current;
    if (target.exists()) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            *errorText = file.errorString();
            return false;
        }
        current = file.readAll();
    }
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral("-XXXXXX"));
    if (!staging.isValid()) {
        *errorText = staging.errorString();
        return false;
    }
    const QString copy = staging.filePath(QStringLiteral("settings.ini"));
    if (!current.isEmpty() && !CheckedSaveFile::writeFile(copy, current, errorText))
        return false;
    QStringList expected;
    {
        QSettings store(copy, QSettings::IniFormat);
        for (const Change &change : batch) {
            if (change.removal)
                store.remove(change.key);
            else
                store.setValue(change.key, change.value);
        }
        store.sync();
        if (store.status() != QSettings::NoError) {
            *errorText = QStringLiteral("the settings writer failed");
            return false;
        }
        expected = store.allKeys();
    }
    QByteArray result;
    {
        QFile file(copy);
        if (file.open(QIODevice::ReadOnly))
            result = file.readAll();
    }
    QStringList found = QSettings(copy, QSettings::IniFormat).allKeys();
    expected.sort();
    found.sort();
    if (found != expected || (result.isEmpty() && !expected.isEmpty())) {
        *errorText = QStringLiteral("the settings writer left an incomplete file (the disk may be full)");
        return false;
    }
    return CheckedSaveFile::writeFile(m_path, result, errorText);
}

void SettingsStore::writerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_pending.isEmpty(); });
        if (m_stopping)
            return;
        // One write per burst: the first change waits an interval, and writes are an interval apart.
        for (;;) {
            if (m_stopping || m_pending.isEmpty())
                break;
            const auto due = std::max(m_firstPending, m_lastWrite) + m_interval;
            if (std::chrono::steady_clock::now() >= due)
                break;
            m_changed.wait_until(lock, due);
        }
        if (m_stopping)
            return;
        if (!m_pending.isEmpty())
            writePending(lock);
    }
}
