// Closing the window into the tray (without a tray, closing quits), the exit question,
// quitting, the teardown in its fixed order and the restart.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"
#include "mainwindow/logwindowpane.h"

#include "capture/kxuploaddialog.h"

#include "canvas/deviceadmission.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicebar/kxdebugger.h"
#include "edition/kxapplication.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "mainwindow/kxsystemtrayicon.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/monitorpluginprogresstool.h"
#include "pluginmanager/webenginestartup.h"
#include "pluginserver/kxpluginserver.h"
#include "scenes/kxprofilemanager.h"
#include "mainwindow/settingswindowpane.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QFile>
#include <QGuiApplication>
#include <QtDebug>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct RestartCommand
{
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
};

// Kept past the end of main: the exit handler reads it.
RestartCommand &restartCommand()
{
    static auto *command = new RestartCommand;
    return *command;
}

// Runs at exit, after the application object went and with it the browser (which ends its
// helper processes then). Any helper still running is ended first; the new instance is
// started detached, in a session of its own, without this process's open files.
void startRestartedInstance()
{
    WebEngineStartup::endBrowserProcesses(std::chrono::milliseconds(2000));
    const RestartCommand &command = restartCommand();
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(command.program.c_str()));
    for (const std::string &argument : command.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        ::close_range(3, ~0U, 0);
        if (!command.folder.empty() && ::chdir(command.folder.c_str()) != 0)
            ::_exit(126);
        ::execv(command.program.c_str(), argv.data());
        ::_exit(127);
    }
    if (child > 0)
        ::waitpid(child, nullptr, 0);
}

void startAfterExit(const QString &program, const QStringList &arguments, const QString &folder)
{
    RestartCommand &command = restartCommand();
    const bool registered = !command.program.empty();
    command.program = QFile::encodeName(program).toStdString();
    command.arguments.clear();
    for (const QString &argument : arguments)
        command.arguments.push_back(argument.toLocal8Bit().toStdString());
    command.folder = QFile::encodeName(folder).toStdString();
    if (!registered)
        std::atexit(startRestartedInstance);
}

} // namespace

QStringList Trevix::restartArguments(const QStringList &applicationArguments)
{
    // QCoreApplication::arguments begins with the program itself.
    return applicationArguments.mid(1);
}

bool Trevix::isTrayAvailable() const
{
    if (d->trayAvailable)
        return d->trayAvailable();
    return trayIcon() && trayIcon()->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void Trevix::closeEvent(QCloseEvent *event)
{
    event->ignore();
    d->savedGeometry = geometry();
    if (!isTrayAvailable()) {
        // Without a tray nothing could bring a hidden window back, and the window offers no
        // Exit of its own: closing it ends the program as the tray's Exit does, asking first
        // when the user wants to be asked (declined, the window stays as it is).
        exitTrevix();
        return;
    }
    hideIntoTray(true);
}

void Trevix::hideIntoTray(bool notice)
{
    hide();
    if (KXSystemTrayIcon *tray = trayIcon(); tray && notice)
        tray->showClosedToTrayNotice();
    // Out of sight, every device goes back to its default scene until an application of its
    // own comes to the front.
    switchEveryModelToDefaultScene();
    MonitorDisplayFrontApplicationTool::instance()->updateAppVisibleState(false);
}

void Trevix::reopenMainWindow() { showTrevix(); }

void Trevix::exitTrevix()
{
    if (!Utilities::getShowQueryExitApplicationDialogFlag()) {
        quitApp();
        return;
    }
    if (d->exitDialog) {
        d->exitDialog->raise();
        d->exitDialog->activateWindow();
        return;
    }
    const QString software = KXCoreConfiguration::getSoftwareName();
    const bool pelbrix = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("pelbrix");
    const QString title = pelbrix ? LanguageUtilities::text("Warning", "警告") : software;
    const QString message = pelbrix ? LanguageUtilities::text("ExitAppInfo_1", "%1 将在退出软件后失去每个键的功能。").arg(software)
                                    : LanguageUtilities::text("ExitAppInfo", "确定要退出 %1？\r\n再次启动此应用之前，按下按键不会有任何反应。")
                                          .arg(software);

    auto *dialog = new QDialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setObjectName(QStringLiteral("exitDialog"));
    dialog->setWindowTitle(title);
    dialog->setMinimumSize(200, 120);
    auto *label = new QLabel(message, dialog);
    label->setWordWrap(true);
    auto *askNoMore = new QCheckBox(LanguageUtilities::text("AskNoMore", "不再询问"), dialog);
    askNoMore->setObjectName(QStringLiteral("askNoMore"));
    askNoMore->setStyleSheet(QStringLiteral("QCheckBox:focus { outline: none; }"));
    auto *exitButton = new QPushButton(LanguageUtilities::text("Exit", "退出"), dialog);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    auto *cancelButton = new QPushButton(LanguageUtilities::text("Cancel", "取消"), dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(exitButton, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->addWidget(label, 1);
    layout->addWidget(askNoMore);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(exitButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    d->exitDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, askNoMore](int result) {
        if (result != QDialog::Accepted)
            return;
        if (askNoMore->isChecked())
            Utilities::setShowQueryExitApplicationDialogFlag(false);
        quitApp();
    });
    dialog->show();
    QTimer::singleShot(0, this, [this] {
        if (d->exitDialog) {
            d->exitDialog->activateWindow();
            d->exitDialog->raise();
        }
    });
}

void Trevix::quitApp()
{
    qInfo() << "quitApp - begin";
    ++d->eventCounters[QStringLiteral("quitApp")];
    if (canvas())
        KXActionCanvasWidget::shutdownAllMultiActions(canvas());
    if (d->preloadView) {
        d->preloadView->disconnect();
        d->preloadView->close();
        d->preloadView->deleteLater();
        d->preloadView = nullptr;
    }
    closeSubWindows();
    tellUnsavedScenes();
    // The teardown after the event loop takes a while: no window stays on the screen for it
    // (a restart's notice promises the program closes at once).
    hide();
    QGuiApplication::sync();
    KXPluginServer::release();
    if (d->applicationExit)
        d->applicationExit(0);
    else
        QCoreApplication::exit(0);
    qInfo() << "quitApp - end";
}

void Trevix::tellUnsavedScenes()
{
    KXProfileManager *scenes = KXProfileManager::instance();
    scenes->flushPendingProfileSaves();
    const QStringList unsaved = scenes->unsavedSceneNames();
    if (unsaved.isEmpty())
        return;
    // A change the window showed and the disk never took is named before it is lost.
    qCritical().noquote() << "Quitting with scene changes that could not be saved:" << unsaved.join(QStringLiteral(", "));
    const QString software = KXCoreConfiguration::getSoftwareName();
    CustomMessageBox::showWarning(
        LanguageUtilities::instance(), nullptr, software,
        LanguageUtilities::text("UnsavedScenesAtQuit",
                                "%1 could not save the latest changes of these scenes, and they are lost when %1 "
                                "ends:\n\"%2\"")
            .arg(software, unsaved.join(QStringLiteral("\"\n\""))));
}

void Trevix::restartApp()
{
    d->restartRequested = true;
    if (d->admission)
        d->admission->setClosing(true);
    quitApp();
}

void Trevix::onRestartApplication() { restartApp(); }

void Trevix::onResetApplicationData()
{
    Utilities::updateResetDataState(true);
    restartApp();
}

// Each window only when it was made: quitting makes none of them.
void Trevix::closeSubWindows()
{
    if (d->uploadDialog)
        d->uploadDialog->close();
    if (KXPropertyInspectorWidget *panel = inspector()) {
        panel->showSelectActionTipsWidget();
        panel->closePluginInstallerWindows();
    }
    if (d->iconLibrary)
        d->iconLibrary->close();
    // The update window and the store hold browser views, which must go before the browser.
    if (KXSetting *settings = madeSettingWindow()) {
        settings->closeUpdateWindow();
        settings->close();
    }
    if (KXStore *store = storeWindow()) {
        store->releaseWebView();
        store->close();
    }
}

Trevix::~Trevix()
{
    qInfo() << "~Trevix";
    d->dataTightening.waitForFinished();
    if (canvas())
        canvas()->beforeExitApps();
    if (d->exitDialog)
        d->exitDialog->close();
    // The devices go with the window: the upload dialog's close must not reach them.
    if (d->uploadDialog) {
        d->uploadDialog->setSoftwareRelease(true);
        delete d->uploadDialog;
        d->uploadDialog = nullptr;
    }
    if (d->cefContext) {
        d->cefContext->deleteLater();
        d->cefContext = nullptr;
    }
    MonitorApplicationsTool::release();
    MonitorDisplayFrontApplicationTool::release();
    MonitorPluginProgressTool::release();

    delete d->iconLibrary;
    delete storeWindow();
    if (d->settings)
        d->settings->release();

    // Everything still unsaved is written before the stores go.
    flushPendingData();
    KXPluginServer::release();
    KXPluginManager::release();
    // A later window of this process (tests, benchmarks) gets a manager of its own.
    KXPluginManager::allowNewInstance();
    KXProfileManager::release();
    // The global input hook's listener thread ends with the window, and the key table with
    // it; whatever asks for either afterwards makes a new one.
    Hook::release(true);
    HotkeyKeyValueHandler::release();
    KXWebsocketServer::release();
    if (canvas())
        canvas()->closeAllDeviceConnected();

    delete trayIcon();
    if (KXDebugger *log = d->logWindow ? d->logWindow->made() : nullptr) {
        log->disconnect();
        log->close();
        delete log;
    }
    delete d->preloadView;

    qInfo().noquote() << "Need to restart app:" << (d->restartRequested ? "true" : "false");
    if (d->restartRequested) {
        // The new process must not find this one still answering as the single instance:
        // it would hand its arguments over and end.
        if (auto *application = qobject_cast<KXApplication *>(QCoreApplication::instance()))
            application->closeLocalServer();
        // The new instance starts once this process has shut its browser down (when the
        // application object goes), so it never holds the old browser's helpers alive.
        const QStringList arguments = restartArguments(QCoreApplication::arguments());
        if (d->restartStart)
            d->restartStart(QCoreApplication::applicationFilePath(), arguments);
        else
            startAfterExit(QCoreApplication::applicationFilePath(), arguments, QCoreApplication::applicationDirPath());
    }
    // The panes and the window's other children go in the order Qt would delete them, but
    // while the window's state is still there: they may signal the window as they go.
    delete layout();
    while (!children().isEmpty())
        delete children().constFirst();
    delete d;
}
