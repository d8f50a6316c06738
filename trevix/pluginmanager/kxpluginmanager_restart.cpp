// Restart of a plug-in, and its pages around system sleep and wake.
#include "pluginmanager/kxpluginmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "common/utilities.h"

void KXPluginManager::restartPlugin(const QString &registrationId)
{
    const PluginCode record = getPluginCode(registrationId);
    // The old instance goes first, whatever follows: a plug-in is never left running twice.
    removePluginCode(record.pluginName);
    if (record.pluginName.isEmpty())
        return;

    const QString why = [&record]() -> QString {
        if (record.restartCount >= maximumRestarts)
            return QStringLiteral("it was restarted %1 times already").arg(record.restartCount);
        if (!QFileInfo::exists(record.pluginPath))
            return QStringLiteral("its folder is gone");
        if (QFileInfo(record.pluginPath + QLatin1Char('/')).absoluteFilePath() == QFileInfo(record.codePath).absoluteFilePath())
            return QStringLiteral("its code is its folder");
        return {};
    }();
    if (!why.isEmpty()) {
        // The plug-in stays stopped; say which and why, since nothing else will.
        qWarning().noquote() << QStringLiteral("restartPlugin refused for %1: %2").arg(record.pluginName, why);
        return;
    }
    qInfo() << "restartPlugin" << record.pluginPath << record.restartCount;

    const QJsonObject manifest = Utilities::getManifestJsonData(record.pluginPath);
    if (manifest.isEmpty())
        return;
    {
        std::unique_lock locker(m_manifestLock);
        for (ManifestEntry &entry : m_thirdPartyPlugins) {
            if (entry.folderName == record.pluginName) {
                entry.manifest = manifest;
                break;
            }
        }
        rebuildActionIndex();
    }
    const QFileInfo folder(record.pluginPath);
    emit updatePluginShow(record.pluginName, folder.fileName() == record.pluginName ? folder.path() : record.pluginPath);
    launch(record.pluginName, record.pluginPath, manifest, LaunchKind::Restart, record);
}

void KXPluginManager::closeJsPlugins()
{
    const QHash<QString, PluginCode> records = getAllPluginCode();
    for (const PluginCode &record : records) {
        if (record.webView && record.webSocket)
            record.webSocket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("The computer goes to sleep"));
    }
}

void KXPluginManager::reloadJSPlugins(bool isWakeUp)
{
    std::lock_guard locker(releaseMutex);
    const QHash<QString, PluginCode> records = m_pluginCodes;
    for (PluginCode record : records) {
        if (!record.webView || record.webSocket)
            continue;
        record.isWakeUp = isWakeUp;
        // Restarts after sleep do not count towards the limit.
        record.restartCount -= 1;
        m_pluginCodes.insert(record.pluginUUID, record);
        const QString id = record.pluginUUID;
        QTimer::singleShot(0, Qt::PreciseTimer, this, [this, id] { restartPlugin(id); });
    }
}

void KXPluginManager::changeReststartPluginProgressLoadedState()
{
    // Writes back every record that runs code, unchanged; kept for the start-up sequence,
    // which calls it before the progress monitor starts.
    std::lock_guard locker(releaseMutex);
    const QHash<QString, PluginCode> records = m_pluginCodes;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (it->webView || it->process || it->pid != -1)
            m_pluginCodes.insert(it.key(), it.value());
    }
}
