#include "webenginestartup.h"

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QtDebug>

#include <unistd.h>

namespace WebEngineStartup {

QStringList chromiumSwitches(bool pluginSharedRenderer)
{
    QStringList switches = {
        QStringLiteral("--allow-hidden-media-playback"),
        QStringLiteral("--disable-speech-api"),
        QStringLiteral("--enable-experimental-web-platform-features"),
        QStringLiteral("--autoplay-policy=no-user-gesture-required"),
        QStringLiteral("--enable-media-stream"),
        QStringLiteral("--enable-usermedia-screen-capturing"),
        QStringLiteral("--enable-audio"),
        QStringLiteral("--screen-capture-audio-default-unchecked=false"),
        QStringLiteral("--use-webgl2"),
        QStringLiteral("--enable-gpu"),
    };
    if (pluginSharedRenderer)
        switches << QStringLiteral("--process-per-site");
    switches << QStringLiteral("--enable-webgl") << QStringLiteral("--enable-gpu-compositing");
    return switches;
}

void prepareEnvironment()
{
    // Any local process, of any user, could drive the pages through an open debugging port:
    // it is opened only while the user has turned on plug-in debugging, and nothing else
    // (an inherited variable) opens it.
    if (Utilities::isPluginDebuggingEnabled()) {
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray("127.0.0.1:") + QByteArray::number(kRemoteDebuggingPort));
        qWarning() << "Plug-in debugging is on: the embedded browser listens for debuggers on 127.0.0.1:"
                   << kRemoteDebuggingPort;
    } else {
        qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    }
    const bool shared = Utilities::settingsValue(QStringLiteral("Cef/PluginSharedRenderer"), true).toBool();
    QByteArray flags;
    for (const QByteArray &inherited : qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ')) {
        if (inherited.isEmpty() || (inherited.startsWith("--remote-debugging") && !Utilities::isPluginDebuggingEnabled()))
            continue;
        flags += (flags.isEmpty() ? "" : " ") + inherited;
    }
    for (const QString &each : chromiumSwitches(shared))
        flags += (flags.isEmpty() ? "" : " ") + each.toUtf8();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qWarning() << "Running as root: the embedded browser runs without its sandbox";
    }
}

QString userAgent()
{
    return QStringLiteral("Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "QCefView/1.1.0 Chrome/109.0.5414.120 Safari/537.36");
}

void configureDefaultProfile()
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    profile->setHttpUserAgent(userAgent());
    const QString cache = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/WebCache"));
    profile->setCachePath(cache);
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
}

QString cefBackgroundColor()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (edition == QLatin1String("GRAVOS_DECK"))
        return QStringLiteral("#2c2d31");
    if (edition == QLatin1String("Ondavis"))
        return QStringLiteral("#000000");
    return QStringLiteral("#2D2D2D");
}

} // namespace WebEngineStartup
