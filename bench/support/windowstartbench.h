// What the benchmarks of the main window's start share: the process set-up a window needs
// offscreen, and releasing the singletons a window leaves behind, so the next run starts cold.
#pragma once

#include "kxlibrary/kxwebsocketserver.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "pluginmanager/monitorpluginprogresstool.h"
#include "pluginserver/kxpluginserver.h"
#include "scenes/kxprofilemanager.h"
#include "benchmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace WindowStartBench {

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

inline void releaseSingletons()
{
    KXPluginServer::release();
    KXWebsocketServer::release();
    MonitorPluginProgressTool::release();
    MonitorApplicationsTool::release();
    MonitorDisplayFrontApplicationTool::release();
    KXProfileManager::release();
}

// Must run before the QApplication is made: the platform, the start's hidden web page (no
// GPU, and as root no browser sandbox) and the names the settings are stored under.
inline void prepareProcess()
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
}

} // namespace WindowStartBench
