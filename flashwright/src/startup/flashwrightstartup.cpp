#include "flashwrightstartup.h"

#include <QApplication>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <memory>

#include "backgroundwidget.h"
#include "checkandapplyrunparams.h"
#include "controller/bringtoforeground.h"
#include "controller/statusline.h"
#include "deviceaccess/deviceaccess.h"
#include "os/screenfit.h"
#include "discovery/flashwrightdiscovery.h"
#include "upgrade/flashwrightupgradestarter.h"
#include "mainwindow.h"

namespace FlashwrightStartup {

namespace {

void discardMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void writeFailureLine(const QString &code, const QString &message)
{
    StatusLine::writeToStandardOutput(StatusLine::format(
        QStringLiteral("result"), QJsonObject{{QStringLiteral("success"), false},
                                              {QStringLiteral("code"), code},
                                              {QStringLiteral("message"), message}}));
}

} // namespace

void suppressDiagnosticOutput()
{
    qInstallMessageHandler(discardMessage);
    if (!std::freopen("/dev/null", "w", stderr))
        std::fclose(stderr);
}

QString userLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString value = qEnvironmentVariable(variable);
        if (value.isEmpty())
            continue;
        value = value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        return QLocale(value).name();
    }
    return QLocale::c().name();
}

int run(int argc, char **argv)
{
    // A caller that stops reading must cost the status lines only, never a burn halfway.
    std::signal(SIGPIPE, SIG_IGN);
    if (checkAndApplyRunParams::isHiddenRequest(commandLineArguments(argc, argv)))
        suppressDiagnosticOutput();
    // Debug lines (device scans, protocol steps) only when asked for: FLASHWRIGHT_DEBUG=1.
    if (qEnvironmentVariableIntValue("FLASHWRIGHT_DEBUG") == 0)
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    // Made before the application object, so it outlives the pool threads the application
    // waits for when it ends (an IAP run may still be on one).
    const std::unique_ptr<DeviceAccess> deviceAccess = DeviceAccess::fromEnvironment();
    ControllerEnvironment environment;
    environment.deviceAccess = deviceAccess.get();
    environment.systemLocaleName = userLocaleName();
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");

    QApplication app(argc, argv);
    qRegisterMetaType<MainWindow *>();
    // The window, the log window and the dialogs stay inside the screen.
    ScreenFit::keepWindowsInside();

    auto params = std::make_unique<checkAndApplyRunParams>(commandLineArguments(argc, argv));
    if (!params->errorCode.isEmpty()) {
        if (params->hidden)
            writeFailureLine(params->errorCode, params->errorMessage);
        else
            QMessageBox::information(nullptr, QStringLiteral("Error"), params->errorMessage, QMessageBox::Ok);
        return 2;
    }

    FlashwrightDiscovery discovery;
    FlashwrightUpgradeStarter starter;
    FlashwrightController controller(params->lubrecMode, params->trevixMode, params->dovrinMode, params->pid,
                                     params->vid, params->device, params->serial, params->language, params->hidden,
                                     environment);
    const bool hidden = params->hidden;
    params.reset();
    if (!controller.startupFailureCode().isEmpty()) {
        if (hidden)
            writeFailureLine(controller.startupFailureCode(), controller.startupFailureMessage());
        else
            bringToForeground::showWarningBox(controller.startupFailureWarning(), nullptr);
        return 2;
    }
    controller.setDeviceDiscovery(&discovery);
    controller.setUpgradeStarter(&starter);
    starter.connectTo(controller);
    BackgroundWidget frame;
    auto *window = new bringToForeground(&frame, controller);
    frame.setController(&controller);
    if (!hidden) {
        frame.show();
        window->show();
    }
    controller.Printargv();
    return app.exec();
}

} // namespace FlashwrightStartup
