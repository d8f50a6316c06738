// Starts the main window as Trevix does and dies at a chosen point of its start, as a crash
// would: "scene" while the first scene loads, "plugin" while an installed plug-in loads.
// The test's HOME and XDG folders are inherited, so the next start sees the same marker.
#include "common/utilities.h"
#include "mainwindow/trevix.h"

#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

QtMessageHandler g_previous = nullptr;

void dieWhilePluginLoads(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (Utilities::getLoadingState() == 4 && !Utilities::getLoadingErrorInfo().isEmpty())
        std::_Exit(3);
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start's hidden web page: no GPU, and as root no browser sandbox.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);
    const char *where = argc > 1 ? argv[1] : "";
    if (std::strcmp(where, "scene") == 0) {
        Trevix::setStartPhaseObserver([](int phase) {
            if (phase == 30)
                std::_Exit(3);
        });
    } else if (std::strcmp(where, "plugin") == 0) {
        g_previous = qInstallMessageHandler(dieWhilePluginLoads);
    }
    Trevix window;
    return 0;
}
