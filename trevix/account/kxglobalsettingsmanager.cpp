/*
 * Keeps one JSON object per plug-in as text in a settings file. The public calls check the key
 * where they take one, lock m_lock, and reach the file through storeLocked, which opens the store
 * on first use and again when the resolved path changes. Writes end with a flush, whose result is
 * what the caller gets.
 */
#include "account/kxglobalsettingsmanager.h"

#include "common/settingsstore.h"
#include "common/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>

namespace {

const QString kGroup = QStringLiteral("GlobalSettings/");

} // namespace

// Defined here because the header only declares SettingsStore, and the unique_ptr needs the
// complete type to destroy it.
KXGlobalSettingsManager::KXGlobalSettingsManager() = default;
KXGlobalSettingsManager::~KXGlobalSettingsManager() = default;

// The file is written through a settings store of its own: a private copy checked before it
// replaces the file, so a full disk never leaves it empty.
SettingsStore &KXGlobalSettingsManager::storeLocked() const
{
    // The caller must hold m_lock and use the reference only while holding it: setFilePath
    // destroys the store.
    const QString path = resolvedPath();
    if (!m_store || m_store->path() != path)
        m_store = std::make_unique<SettingsStore>(path);
    return *m_store;
}

KXGlobalSettingsManager &KXGlobalSettingsManager::instance()
{
    static KXGlobalSettingsManager store;
    return store;
}

void KXGlobalSettingsManager::setFilePath(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_filePath = path;
    m_store.reset(); // writes what is pending to the old file
}

QString KXGlobalSettingsManager::filePath() const
{
    QMutexLocker lock(&m_lock);
    return resolvedPath();
}

// Takes no lock, because its callers already hold m_lock and a QMutex locked twice by one thread
// deadlocks.
QString KXGlobalSettingsManager::resolvedPath() const
{
    if (!m_filePath.isEmpty())
        return m_filePath;
    return Utilities::getTrevixConfigPath() + QDir::separator() + QLatin1String(kFileName);
}

bool KXGlobalSettingsManager::isValidKey(const QString &pluginFolderName)
{
    // Outer spaces are refused, not trimmed away, so " a" cannot end up sharing the entry of "a".
    // A slash would add a level to the entry's key.
    const QString name = pluginFolderName.trimmed();
    return !name.isEmpty() && name == pluginFolderName && name != QLatin1String(".")
        && name != QLatin1String("..") && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QJsonObject KXGlobalSettingsManager::readData(const QString &pluginFolderName) const
{
    if (!isValidKey(pluginFolderName))
        return QJsonObject();
    QMutexLocker lock(&m_lock);
    const QString text = storeLocked().value(kGroup + pluginFolderName).toString();
    if (text.isEmpty())
        return QJsonObject();
    // Text that does not parse, or that holds an array, gives an empty object.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

bool KXGlobalSettingsManager::writeData(const QString &pluginFolderName, const QJsonObject &settings)
{
    if (!isValidKey(pluginFolderName))
        return false;
    QMutexLocker lock(&m_lock);
    const QString path = resolvedPath();
    // The folder may not exist on the first write. A failure here is not tested; the flush below
    // gives the result.
    QDir().mkpath(QFileInfo(path).absolutePath());
    SettingsStore &store = storeLocked();
    store.setValue(kGroup + pluginFolderName,
                   settings.isEmpty() ? QString()
                                      : QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact)));
    return store.flush();
}

bool KXGlobalSettingsManager::removeData(const QString &pluginFolderName)
{
    if (!isValidKey(pluginFolderName))
        return false;
    QMutexLocker lock(&m_lock);
    const QString path = resolvedPath();
    if (!QFileInfo::exists(path))
        return false;
    SettingsStore &store = storeLocked();
    // With no entry there is nothing to remove, and the call ends without a write.
    if (!store.contains(kGroup + pluginFolderName))
        return false;
    store.remove(kGroup + pluginFolderName);
    return store.flush();
}
