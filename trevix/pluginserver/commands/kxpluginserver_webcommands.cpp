// Commands that reach outside the program: opening web pages, downloads and saved files.
#include "pluginserver/kxpluginserver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/commands/plugincommand.h"

namespace {
bool isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

// A name beside the existing files of the folder: "name (1).ext", "name (2).ext", ...
QString unusedPath(const QString &folder, const QString &name)
{
    const QString first = folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(first))
        return first;
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = folder + QStringLiteral("/%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString chooseWithDialog(const QString &caption, const QString &proposed, const QString &filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, proposed, filter);
}
} // namespace

bool KXPluginServer::isRegisteredSender(const QPointer<QWebSocket> &socket) const
{
    return socket && !KXPluginManager::instance()->getPluginCode(socket).pluginUUID.isEmpty();
}

void KXPluginServer::openUrl(const PluginCommand &command)
{
    // Only plug-ins and inspectors, and only web addresses: a scheme such as file: or a
    // desktop handler would let any local page start programs.
    const QString url = command.payload.value(QStringLiteral("url")).toString();
    if (!isRegisteredSender(command.sender) || !isWebAddress(url)) {
        qWarning() << "openUrl refused:" << url;
        return;
    }
    if (m_urlOpener)
        m_urlOpener(url);
}

void KXPluginServer::downloadUrlFile(const PluginCommand &command)
{
    const QString url = command.frame.value(QStringLiteral("url")).toString();
    const QString name = command.frame.value(QStringLiteral("name")).toString();
    const bool useDialog = command.frame.value(QStringLiteral("useDialog")).toBool(false);
    const bool hostedPage = command.sender && !command.sender->origin().isEmpty()
                            && m_hostedPageOrigins.contains(command.sender->origin());
    const QString fileName = name.section(QLatin1Char('/'), -1);
    if ((!isRegisteredSender(command.sender) && !hostedPage) || !isWebAddress(url) || fileName.isEmpty()
        || fileName.startsWith(QLatin1Char('.')) || fileName.contains(QLatin1Char('\\'))) {
        qWarning() << "downUrlFile refused:" << url << name;
        return;
    }
    QString folder = m_downloadFolder.isEmpty()
                         ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                         : m_downloadFolder;
    QString target;
    if (useDialog) {
        const auto chooser = m_savePathChooser ? m_savePathChooser : chooseWithDialog;
        target = chooser(QStringLiteral("download"), folder + QLatin1Char('/') + fileName,
                         QStringLiteral(" (*.*);;"));
        if (target.isEmpty())
            return;
    } else {
        if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
            qCritical() << "创建下载目录失败：" + folder;
            return;
        }
        // Nothing the user already has is replaced.
        target = unusedPath(folder, fileName);
    }
    emit sigDownloadUrlFile(url, target);
}

void KXPluginServer::saveJson(const PluginCommand &command)
{
    const QString json = command.frame.value(QStringLiteral("jsonString")).toString();
    const QString name = command.frame.value(QStringLiteral("name")).toString();
    const auto chooser = m_savePathChooser ? m_savePathChooser : chooseWithDialog;
    const QString path = chooser(QStringLiteral("download"), name, QStringLiteral("All Files (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    file.write(json.toUtf8());
}
