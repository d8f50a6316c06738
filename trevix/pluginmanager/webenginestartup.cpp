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
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray("127.0.0.1:") + QByteArray::number(kRemoteDebuggingPort));
    const bool shared = Utilities::settingsValue(QStringLiteral("Cef/PluginSharedRenderer"), true).toBool();
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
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
