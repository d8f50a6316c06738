// Starts the main window as Trevix does and dies at a chosen point of its start, as a crash
// would: "scene" while the first scene loads, "plugin" while an installed plug-in loads.
// The test's HOME and XDG folders are inherited, so the next start sees the same marker.
// "restart <folder> <instance name> ..." is the single instance that restarts itself once;
// "sigterm <folder>" runs until SIGTERM.
#include "common/utilities.h"
#include "edition/kxapplication.h"
#include "mainwindow/trevix.h"
#include "pluginserver/kxpluginserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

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

// Whole or not at all: the test waits for the file and reads it at once.
void writeText(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

int runRestart(int argc, char *argv[])
{
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool second = QFile::exists(folder + QStringLiteral("/first"));
    if (second) // the test reads the first process's log alone
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    KXApplication app(argc, argv);
    if (app.initLocalServer(QString::fromLocal8Bit(argv[3])) != 0) {
        writeText(folder + (second ? QStringLiteral("/second-refused") : QStringLiteral("/first-refused")), QString());
        return 4;
    }
    if (second) {
        writeText(folder + QStringLiteral("/second"), QCoreApplication::arguments().mid(1).join(QLatin1Char('\n')));
        return 0;
    }
    writeText(folder + QStringLiteral("/first"), QString());
    KXPluginServer::setInstancePort(0);
    {
        Trevix window;
        QTimer::singleShot(0, &window, &Trevix::restartApp);
        app.exec();
    }
    return 0;
}

int runUntilTerminated(int argc, char *argv[])
{
    const QString folder = QString::fromLocal8Bit(argv[2]);
    KXApplication app(argc, argv);
    KXPluginServer::setInstancePort(0);
    int result = 0;
    {
        Trevix window;
        QTimer::singleShot(0, &window, [folder] { writeText(folder + QStringLiteral("/ready"), QString()); });
        result = app.exec();
    }
    return result;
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
    if (argc >= 4 && std::strcmp(argv[1], "restart") == 0)
        return runRestart(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "sigterm") == 0)
        return runUntilTerminated(argc, argv);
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
