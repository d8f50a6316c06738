/*
 * Maps files below the served folder to page addresses and back; both directions depend on the one
 * host string drawn per run. addressOf compares paths as text, while localFileOf checks scheme and
 * host, then the cleaned path, then the real location on disk, and gives up with an empty result
 * at the first mismatch.
 */
#include "pluginmanager/hostedpages.h"

#include "common/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kServedFolder = QStringLiteral("keyboardWeb");

QString dataFolder()
{
    return QDir::cleanPath(QDir::fromNativeSeparators(Utilities::getAppDataLocation()));
}

} // namespace

QString HostedPages::host()
{
    static const QString value = [] {
        QString text = QStringLiteral("p");
        // Padded to 8 lowercase hex digits, so 0x1a2b gives "00001a2b". QUrl lowercases hosts, so
        // upper-case digits would break the comparison in localFileOf.
        for (int i = 0; i < 4; ++i)
            text += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        return text;
    }();
    return value;
}

QString HostedPages::origin()
{
    return QLatin1String(kScheme) + QStringLiteral("://") + host();
}

QUrl HostedPages::addressOf(const QString &localFile)
{
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(localFile).absoluteFilePath()));
    const QString servedRoot = dataFolder() + QLatin1Char('/') + kServedFolder + QLatin1Char('/');
    if (!path.startsWith(servedRoot))
        return QUrl();
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setHost(host());
    // The data folder has no trailing slash, so the cut leaves a path such as
    // "/keyboardWeb/a.html".
    url.setPath(path.mid(dataFolder().size()));
    return url;
}

QString HostedPages::localFileOf(const QUrl &address)
{
    if (address.scheme() != QLatin1String(kScheme) || address.host() != host())
        return QString();
    // Cleaned before the prefix test: "/keyboardWeb/../x" becomes "/x" and is refused.
    const QString path = QDir::cleanPath(address.path());
    const QString prefix = QLatin1Char('/') + kServedFolder + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return QString();
    // The file itself, past every link, must still lie in the served folder.
    const QString root = QFileInfo(dataFolder() + QLatin1Char('/') + kServedFolder).canonicalFilePath();
    const QFileInfo file(dataFolder() + path);
    const QString real = file.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist.
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + QLatin1Char('/')) || !QFileInfo(real).isFile())
        return QString();
    return real;
}

QString HostedPages::shownAddress(const QUrl &address)
{
    if (address.scheme() != QLatin1String(kScheme))
        return address.toString();
    QUrl shown = address;
    shown.setHost(QString());
    return shown.toString();
}
