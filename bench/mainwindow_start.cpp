// From the main window's construction to the shown window, with 300 desktop applications
// and 20 scenes on disk: the start a user waits for. The goal is under 2 s.
#include "common/utilities.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "mainwindow/trevix.h"
#include "pluginmanager/monitorpluginprogresstool.h"
#include "pluginserver/kxpluginserver.h"
#include "scenes/kxprofilemanager.h"
#include "support/benchmain.h"

#include <QApplication>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

void prepareData(const QString &home)
{
    for (int i = 0; i < 300; ++i) {
        writeFile(home + QStringLiteral("/.local/share/applications/bench-app-%1.desktop").arg(i),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Bench %1\nExec=/bin/true\nIcon=bench\n").arg(i).toUtf8());
    }
    const QString scenes = Utilities::getTrevixProfilePath();
    for (int i = 0; i < 20; ++i) {
        const QJsonObject manifest{{"Name", QStringLiteral("Scene %1").arg(i)},
                                   {"DeviceUUID", "Tazmer"},
                                   {"DeviceSerialNumber", "SIM000001"},
                                   {"Version", "1.0"},
                                   {"Actions", QJsonObject()}};
        writeFile(scenes + QStringLiteral("/Bench%1.riDuzoziv/manifest.json").arg(i), QJsonDocument(manifest).toJson());
    }
}

void releaseSingletons()
{
    KXPluginServer::release();
    KXWebsocketServer::release();
    MonitorPluginProgressTool::release();
    MonitorApplicationsTool::release();
    MonitorDisplayFrontApplicationTool::release();
    KXProfileManager::release();
}

void BM_StartToShownWindow(benchmark::State &state)
{
    KXPluginServer::setInstancePort(0);
    for (auto _ : state) {
        Trevix window;
        window.show();
        QApplication::processEvents();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
        state.PauseTiming();
        releaseSingletons();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    BenchSupport::useOffscreenPlatformUnlessChosen();
    // The start's hidden web page: no GPU, and as root no browser sandbox.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);
    prepareData(home.path());
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
