// Entry point of Trevix: brings the process up in a fixed order (identity, crash dumps,
// log file, the single-instance guard, the embedded browser and its watchdog, fonts,
// language, splash, the main window) and takes it down again. "--simulate-key <key>" only
// asks the running instance to press a key of its simulated device.
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "canvas/kxactioncanvaswidget.h"
#include "appearance/fontfamilyselectbutton.h"
#include "common/interfacelanguage.h"
#include "common/owneronlyfiles.h"
#include "common/utilities.h"
#include "deviceview/simulateddevicestartup.h"
#include "edition/kxapplication.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxhidbackend.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/kxtcpserver.h"
#include "lazylibrary/lazylibrary.h"
#include "os/descriptorlimit.h"
#include "os/sessioneventmonitor.h"
#include "os/systemfonts.h"
#include "os/usbhotplugmonitor.h"
#include "mainwindow/applicationlook.h"
#include "mainwindow/crashhandler.h"
#include "mainwindow/crashreporttask.h"
#include "mainwindow/firstuselibrarycheck.h"
#include "mainwindow/keypresssocket.h"
#include "mainwindow/kxsystemtrayicon.h"
#include "support/filedebugstream.h"
#include "mainwindow/logfilewriter.h"
#include "mainwindow/splashscreenlauncher.h"
#include "mainwindow/starttiming.h"
#include "mainwindow/startwarmup.h"
#include "mainwindow/openrequest.h"
#include "mainwindow/trevix.h"
#include "mainwindow/windowplacement.h"
#include "mcp/mcpserver.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/webenginestartup.h"
#include "pluginserver/kxpluginserver.h"
#include "pluginserver/pluginservereventsender.h"
#include "scenes/kxprofilemanager.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QDir>
#include <QLocale>
#include <QTextStream>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QMessageBox>
#include <QTimer>
#include <QtDebug>

namespace {

const QString kLocalServerName = QStringLiteral("@Belmora_Trevix_LocalServer_Name_");
// What the simulator's records of one simulated device keep at most: the requests, and the
// payloads of the newest of them (scripts/simulate-key.sh records).
constexpr int kSimulatedRecordLimit = 100000;
constexpr qint64 kSimulatedPayloadLimit = 64 * 1024 * 1024;

void logStartupLines()
{
    qInfo().noquote() << "Qt Version:" << qVersion();
    qInfo().noquote() << "System Info:" << Utilities::getSysInfo();
    qInfo().noquote() << "Kernel:" << QSysInfo::kernelType() << QSysInfo::kernelVersion();
    qInfo().noquote() << "CPU Architecture:" << QSysInfo::currentCpuArchitecture();
    qInfo().noquote() << "Language:" << QLocale::languageToString(QLocale::system().language());
    qInfo().noquote() << "App Version:" << QStringLiteral(TREVIX_SOFTWARE_VERSION);
}

// Some editions' devices need time after power-up before the window looks for them.
void editionStartDelay()
{
    const QString edition = QStringLiteral(TREVIX_EDITION);
    if (edition == QLatin1String("Tandrell_Gryndel"))
        QThread::msleep(8000);
    else if (edition == QLatin1String("Keldrun_Play_Deck"))
        QThread::msleep(4000);
}

// A second Trevix beside a running one (a test's, a developer's own) listens on other ports:
// "TREVIX_PLUGIN_SERVER_PORT" and "TREVIX_MCP_PORT" name them, 0 for any free port.
void applyPortOverrides()
{
    const auto overridden = [](const char *name, int *port) {
        if (qEnvironmentVariableIsEmpty(name))
            return false;
        bool ok = false;
        const int value = qEnvironmentVariableIntValue(name, &ok);
        if (!ok || value < 0 || value > 65535) {
            qWarning().noquote() << name << "is no port number; the default port is used:" << qEnvironmentVariable(name);
            return false;
        }
        *port = value;
        return true;
    };
    int port = 0;
    if (overridden("TREVIX_PLUGIN_SERVER_PORT", &port))
        KXPluginServer::setInstancePort(static_cast<quint16>(port));
    if (overridden("TREVIX_MCP_PORT", &port))
        mcpServer::setInstancePort(port);
}

} // namespace

// The client side of scripts/simulate-key.sh: no window, no log file, no second instance.
int pressKeyOfRunningInstance(const QString &key)
{
    const QString answer = KeyPressSocket::press(KeyPressSocket::defaultPath(), key);
    const bool done = answer == QLatin1String("ok") || answer.startsWith(QLatin1String("ok "));
    QTextStream(done ? stdout : stderr) << answer << Qt::endl;
    return done ? 0 : 1;
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--simulate-key") == 0)
        return pressKeyOfRunningInstance(QString::fromLocal8Bit(argv[2]));
    // A copy the running program starts to load every library loaded on first use.
    if (argc == 2 && qstrcmp(argv[1], FirstUseLibraryCheck::kOption) == 0)
        return FirstUseLibraryCheck::runInThisProcess();

    // The servers size their connection caps from this limit; the hard one is what the
    // system allows us.
    DescriptorLimit::raiseSoftToHard();
    KXApplication::setOrganizationName(QStringLiteral("Quenby"));
    KXApplication::setApplicationName(QStringLiteral("Trevix"));

    // Scenes may hold passwords and the caches account state: what Trevix writes is its
    // user's alone.
    OwnerOnlyFiles::useFileMask();
    const QString dumps = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/dumps"));
    if (!QDir(dumps).exists())
        QDir().mkdir(dumps);
    CrashHandler::instance()->setDumpPath(dumps);

    LogFileWriter::setLogFileName(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    // The HID inspection reports of this run go into one file named by the same stamp.
    FileDebugStream::setRunStamp(LogFileWriter::logFileName());
    qInstallMessageHandler(outputMessage);
    // A library loaded on first use that cannot be loaded ends the run: its reason goes to the
    // log and to the user first, then the run ends as a quit does (edits written, no dump).
    LazyLibrary::setFailureReport(&FirstUseLibraryCheck::reportFailure);
    LazyLibrary::setFailureExit(&FirstUseLibraryCheck::endAfterFailure);

    // The system's font configuration is read while the application object is made.
    const std::future<void> fontConfiguration = SystemFonts::loadConfigurationInBackground();
    // The browser's shared OpenGL context waits for the window (Trevix::afterFirstShow).
    WebEngineStartup::deferSharedContext();
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    WebEngineStartup::prepareEnvironment();
    KXApplication app(argc, argv);
    WebEngineStartup::dropSharedContextStandIn();
    StartTiming::mark("application");
    // The title fonts and the session bus connection start on workers, the image format
    // plug-ins below; the start goes on meanwhile.
    StartWarmUp warmUp;
    ApplicationLook::apply(app);

    const bool runInBackground = app.arguments().contains(QStringLiteral("--RunInBackground"));

    // A second start hands its arguments to the running instance and ends here: with 0 when
    // the running instance took them, else with the reason's code.
    const int singleInstance = app.initLocalServer(kLocalServerName);
    if (singleInstance != 0)
        return app.handedOver() ? 0 : singleInstance;

    // The browser module (with the page watcher) is loaded after the window is shown.
    StartTiming::mark("single instance");
    // The run counts as unclean until it quits: the mark is written on a worker from here,
    // after the hand-over, and is on disk before the window reads any scene.
    KXProfileManager::beginStartMark();
    // The built-in plug-ins' manifests are read on a worker until the window asks for them.
    KXPluginManager::prefetchPrivatePlugins();

    // Dumps of earlier crashes leave from here, with the user's consent only.
    CrashReportTask crashReports(&app);
    QObject::connect(CrashHandler::instance(), &CrashHandler::sigDumpCallback, &crashReports,
                     &CrashReportTask::onDumpFound);
    CrashHandler::instance()->reportPendingDumps();
    // Loading plug-ins holds the dynamic loader's lock, which the first regular expression
    // of a thread needs (the dump listing's filter): the plug-ins load after it.
    warmUp.startImagePlugins();

    logStartupLines();

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // The stored language's texts, Qt's translations with ours, and its writing direction.
    InterfaceLanguage::start(edition);

    SplashScreenLauncher splash;
    if (!runInBackground)
        splash.start(SplashScreenLauncher::arguments());
    // A question of the start (a restore of the scenes) is never hidden behind the splash.
    KXProfileManager::setSceneBackupDialogOpening([&splash] { splash.stop(); });

    editionStartDelay();
    // Without hardware, each "--simulate-device <model>" (or the setting) attaches a simulated one.
    QString simulatedError;
    const auto simulated = SimulatedDeviceStartup::attachAllRequested(app.arguments(), &simulatedError);
    if (!simulatedError.isEmpty())
        qWarning().noquote() << simulatedError;
    // The running program keeps what its simulated devices receive for the simulator's
    // records, within bounds: it may run for days.
    for (const auto &device : simulated)
        device->setRecordLimits(kSimulatedRecordLimit, kSimulatedPayloadLimit);

    // The plug-in server, and the keys' plug-in events through it.
    applyPortOverrides();
    KXPluginServer::instance();
    PluginServerEventSender pluginEvents;
    PluginEventSender::setInstance(&pluginEvents);
    StartTiming::mark("devices and plug-in server");

    // Nothing above draws text; every widget below has the application font. The title fonts
    // wait for the system's font configuration: what needs no font comes before.
    warmUp.waitForFonts();
    QApplication::setFont(ApplicationLook::applicationFont(FontFamilySelectButton::getDefaultFontFamilyName()));
    // Every window without an icon of its own (dialogs, message boxes) shows Trevix's.
    KXApplication::setWindowIcon(warmUp.applicationIcon());
    StartTiming::mark("fonts, languages, splash");

    // The window's teardown closes the devices: the HID library ends after it.
    const auto hidShutdown = qScopeGuard([] { KXHidBackend::shutdownLibrary(); });
    // Once the window is shown, a copy of this program checks the libraries loaded on first use.
    FirstUseLibraryCheck::setProgram(QCoreApplication::applicationFilePath());
    Trevix window;
    StartTiming::mark("window made");
    KXProfileManager::setSceneBackupDialogOpening({});
    // Dialogs and child windows open centred on the window, inside the screen, above it.
    new WindowPlacement(&window);
    // Devices attached later, simulated ones and USB ones: arrival reaches the window a
    // second later (the device needs it), removal in the next turn.
    QObject::connect(&KXSimulatedDeviceHub::instance(), &KXSimulatedDeviceHub::sigDeviceArrived, &window,
                     &Trevix::onUsbDeviceAdded);
    QObject::connect(&KXSimulatedDeviceHub::instance(), &KXSimulatedDeviceHub::sigDeviceRemoved, &window,
                     &Trevix::onUsbDeviceRemoved);
    UsbHotplugMonitor hotplug;
    window.attachUsbHotplug(&hotplug);
    // The screen lock, sleep and wake darken, close and restore the devices; network devices
    // reach the canvas through the loopback server, which admits listed clients.
    window.canvas()->attachTcpServer(KXTcpServer::instance());
    SessionEventMonitor sessionEvents;
    window.attachSessionEvents(&sessionEvents);
    if (!sessionEvents.start())
        qWarning().noquote() << "Screen lock and sleep are not watched: no D-Bus.";
    if (!hotplug.start())
        qWarning().noquote() << "USB arrival is not watched:" << hotplug.errorText();

    KXUserInfoAndDeviceInfoUpload::instance()->uploadSoftwareAdd();

    QObject::connect(&app, &KXApplication::receivedMessage, &window, [&window](const QByteArray &message) {
        const QString request = QString::fromUtf8(message);
        qInfo().noquote() << "Started again with:" << OpenRequest::redacted(request);
        window.restoreWindow(request);
    });

    splash.stop();
    if (runInBackground)
        window.setWindowOpacity(0);
    window.showAsLeft();
    window.runInBackground();
    StartTiming::mark("window shown");
    // Nothing is reported before the user answered; the question is asked once, without
    // blocking the window.
    if (!runInBackground)
        KXUserInfoAndDeviceInfoUpload::askConsentIfUnanswered(&window);

    // The files and links this start was given (our .desktop entry passes %U) once shown.
    if (app.arguments().size() > 1 && !runInBackground)
        QTimer::singleShot(0, &window, [&window, &app] { window.restoreWindow(app.arguments().join(QLatin1Char(';'))); });

    // A model asked for that cannot be simulated here: the user sees why, and which can.
    if (!simulatedError.isEmpty()) {
        auto *box = new QMessageBox(QMessageBox::Information, KXCoreConfiguration::getSoftwareName(), simulatedError,
                                    QMessageBox::Close, &window);
        box->setObjectName(QStringLiteral("simulatedDeviceRefused"));
        box->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        QTimer::singleShot(0, box, &QMessageBox::show);
    }

    qInfo() << "Run a.exec().";
    const int result = app.exec();
    PluginEventSender::setInstance(nullptr);
    KXUserInfoAndDeviceInfoUpload::instance()->uploadSoftwareQuit();
    return result;
}
