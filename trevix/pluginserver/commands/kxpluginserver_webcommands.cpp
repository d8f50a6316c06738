// Commands that reach outside the program: opening web pages, downloads and saved files.
#include "pluginserver/kxpluginserver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "common/languageutilities.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/commands/plugincommand.h"

namespace {
// Carries out requests from pages and plug-ins that reach outside the program: opening a web
// address, starting a download and saving JSON text. Each handler first checks who is asking and
// then the address or file name, and logs a warning when it refuses. Downloads are only prepared
// here, by choosing the target path and emitting a signal, while JSON is written directly. The URL
// opener, the path chooser and the download folder can each be replaced through a member.
bool isWebAddress(const QString &text)
{
    // Strict parsing makes an address with a space in its host invalid instead of repairing it.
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
    // Only the last suffix is split off, so a second "archive.tar.gz" becomes "archive.tar
    // (1).gz". A name without a suffix, such as "README", becomes "README (1)".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = folder + QStringLiteral("/%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Used when m_savePathChooser is not set. A cancelled dialog gives an empty path, which both
// callers take as "do nothing".
QString chooseWithDialog(const QString &caption, const QString &proposed, const QString &filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, proposed, filter);
}
} // namespace

bool KXPluginServer::isSafeDownloadName(const QString &fileName)
{
    // A leading dot is refused because it would make a hidden file, and separators because the
    // name must stay inside the chosen folder.
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')) || fileName.contains(QLatin1Char('/'))
        || fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String(".."))
        return false;
    // Files the desktop or a shell would run: programs, scripts, packages and autostart or
    // service entries.
    static const QStringList runnable{
        QStringLiteral("desktop"), QStringLiteral("service"), QStringLiteral("timer"), QStringLiteral("socket"),
        QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"), QStringLiteral("csh"),
        QStringLiteral("ksh"), QStringLiteral("fish"), QStringLiteral("command"), QStringLiteral("run"),
        QStringLiteral("appimage"), QStringLiteral("flatpakref"), QStringLiteral("snap"), QStringLiteral("deb"),
        QStringLiteral("rpm"),
        QStringLiteral("py"), QStringLiteral("pyc"), QStringLiteral("pl"), QStringLiteral("rb"),
        QStringLiteral("php"), QStringLiteral("jar"), QStringLiteral("exe"), QStringLiteral("com"),
        QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("ps1"), QStringLiteral("vbs"),
        QStringLiteral("msi"), QStringLiteral("scr")};
    // Only the last suffix counts, in any letter case: "notes.txt.SH" is refused, while
    // "notes.sh.txt" and a name with no suffix pass.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return !runnable.contains(suffix);
}

// A socket counts as registered once its record carries an id, be it a plug-in's or an
// inspector's.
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
    // Without an opener set, an accepted address is silently ignored.
    if (m_urlOpener)
        m_urlOpener(url);
}

void KXPluginServer::downloadUrlFile(const PluginCommand &command)
{
    // Read from the top level of the frame, not from its payload as openUrl does; saveJson reads
    // its fields the same way.
    const QString url = command.frame.value(QStringLiteral("url")).toString();
    const QString name = command.frame.value(QStringLiteral("name")).toString();
    const bool useDialog = command.frame.value(QStringLiteral("useDialog")).toBool(false);
    // An empty origin is ruled out before the lookup, so a client that sends none is not taken for
    // a hosted page.
    const bool hostedPage = command.sender && !command.sender->origin().isEmpty()
                            && m_hostedPageOrigins.contains(command.sender->origin());
    // Keeps what follows the last slash: "a/b/c.zip" becomes "c.zip", and "docs/" becomes an empty
    // name, which is refused below.
    const QString fileName = name.section(QLatin1Char('/'), -1);
    if ((!isRegisteredSender(command.sender) && !hostedPage) || !isWebAddress(url) || !isSafeDownloadName(fileName)) {
        qWarning() << "downUrlFile refused:" << url.left(256) << name.left(256);
        return;
    }
    const QString folder = downloadFolder();
    QString target;
    if (useDialog) {
        const auto chooser = m_savePathChooser ? m_savePathChooser : chooseWithDialog;
        // The path the user picks is taken as it is, without unusedPath, because the standard save
        // dialog asks before replacing a file.
        target = chooser(QStringLiteral("download"), folder + QLatin1Char('/') + fileName,
                         QStringLiteral(" (*.*);;"));
        if (target.isEmpty())
            return;
    } else {
        // mkpath also creates missing parent folders. If that fails, no download is announced.
        if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
            qCritical() << "Cannot create the download folder:" + folder;
            return;
        }
        // Nothing the user already has is replaced.
        target = unusedPath(folder, fileName);
    }
    emit sigDownloadUrlFile(url, target);
}

QString KXPluginServer::downloadFolder() const
{
    return m_downloadFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                                      : m_downloadFolder;
}

// Always asks for the path, so nothing is written without the user's choice. The text is saved as
// received, without being parsed as JSON.
void KXPluginServer::saveJson(const PluginCommand &command)
{
    // Must be a JSON string that holds the text; an object placed here directly would read as
    // empty.
    const QString json = command.frame.value(QStringLiteral("jsonString")).toString();
    const QString name = command.frame.value(QStringLiteral("name")).toString();
    // The dialog opens only for plug-ins, inspectors and Trevix's own pages, and proposes a
    // plain file name in the download folder: never a place such as ~/.config/autostart.
    const bool hostedPage = isHostedPage(command.sender);
    const QString fileName = name.section(QLatin1Char('/'), -1);
    if ((!isRegisteredSender(command.sender) && !hostedPage) || !isSafeDownloadName(fileName)) {
        qWarning() << "webSaveJson refused:" << name.left(256);
        return;
    }
    const auto chooser = m_savePathChooser ? m_savePathChooser : chooseWithDialog;
    const QString path =
        chooser(QStringLiteral("download"), downloadFolder() + QLatin1Char('/') + fileName,
                LanguageUtilities::text("AllFile", QStringLiteral("All Files")) + QStringLiteral(" (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // Truncate drops the old content of a file the user chose to replace.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    // The file is flushed and closed when the local QFile goes out of scope.
    file.write(json.toUtf8());
}
