// Closing the window into the tray, the exit question, quitting, the teardown in its fixed
// order and the restart.
#include "mainwindow/trevix.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicebar/kxdebugger.h"
#include "edition/kxapplication.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "mainwindow/kxsystemtrayicon.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/monitorpluginprogresstool.h"
#include "pluginserver/kxpluginserver.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtDebug>

namespace {

QString translated(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

} // namespace

QStringList Trevix::restartArguments(const QStringList &applicationArguments)
{
    // QCoreApplication::arguments begins with the program itself.
    return applicationArguments.mid(1);
}

void Trevix::closeEvent(QCloseEvent *event)
{
    event->ignore();
    m_savedGeometry = geometry();
    const bool trayAvailable = m_trayAvailable ? m_trayAvailable()
                                               : m_tray && m_tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
    if (trayAvailable) {
        hide();
        if (m_tray)
            m_tray->showClosedToTrayNotice();
    } else {
        // Hidden without a tray icon the window could only come back by a second start.
        showMinimized();
    }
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
    if (m_exitDialog) {
        m_exitDialog->raise();
        m_exitDialog->activateWindow();
        return;
    }
    const QString software = KXCoreConfiguration::getSoftwareName();
    const bool pelbrix = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("pelbrix");
    const QString title = pelbrix ? translated("Warning", "警告") : software;
    const QString message = pelbrix ? translated("ExitAppInfo_1", "%1 将在退出软件后失去每个键的功能。").arg(software)
                                    : translated("ExitAppInfo", "确定要退出 %1？\r\n再次启动此应用之前，按下按键不会有任何反应。")
                                          .arg(software);

    auto *dialog = new QDialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setObjectName(QStringLiteral("exitDialog"));
    dialog->setWindowTitle(title);
    dialog->setMinimumSize(200, 120);
    auto *label = new QLabel(message, dialog);
    label->setWordWrap(true);
    auto *askNoMore = new QCheckBox(translated("AskNoMore", "不再询问"), dialog);
    askNoMore->setObjectName(QStringLiteral("askNoMore"));
    askNoMore->setStyleSheet(QStringLiteral("QCheckBox:focus { outline: none; }"));
    auto *exitButton = new QPushButton(translated("Exit", "退出"), dialog);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    auto *cancelButton = new QPushButton(translated("Cancel", "取消"), dialog);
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
    m_exitDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, askNoMore](int result) {
        if (result != QDialog::Accepted)
            return;
        if (askNoMore->isChecked())
            Utilities::setShowQueryExitApplicationDialogFlag(false);
        quitApp();
    });
    dialog->show();
    QTimer::singleShot(0, this, [this] {
        if (m_exitDialog) {
            m_exitDialog->activateWindow();
            m_exitDialog->raise();
        }
    });
}

void Trevix::quitApp()
{
    qInfo() << "quitApp - begin";
    ++m_eventCounters[QStringLiteral("quitApp")];
    if (m_canvas)
        KXActionCanvasWidget::shutdownAllMultiActions(m_canvas);
    if (m_preloadView) {
        m_preloadView->disconnect();
        m_preloadView->close();
        m_preloadView->deleteLater();
        m_preloadView = nullptr;
    }
    closeSubWindows();
    KXPluginServer::release();
    if (m_applicationExit)
        m_applicationExit(0);
    else
        QCoreApplication::exit(0);
    qInfo() << "quitApp - end";
}

void Trevix::restartApp()
{
    m_restartRequested = true;
    quitApp();
}

void Trevix::onRestartApplication() { restartApp(); }

void Trevix::onResetApplicationData()
{
    Utilities::updateResetDataState(true);
    restartApp();
}

void Trevix::closeSubWindows()
{
    if (m_inspector)
        m_inspector->showSelectActionTipsWidget();
    if (m_iconLibrary)
        m_iconLibrary->close();
    if (m_setting)
        m_setting->close();
    if (m_store)
        m_store->close();
}

Trevix::~Trevix()
{
    qInfo() << "~Trevix";
    if (m_canvas)
        m_canvas->beforeExitApps();
    if (m_exitDialog)
        m_exitDialog->close();
    if (m_cefContext) {
        m_cefContext->deleteLater();
        m_cefContext = nullptr;
    }
    MonitorApplicationsTool::release();
    MonitorDisplayFrontApplicationTool::release();
    MonitorPluginProgressTool::release();

    delete m_iconLibrary;
    delete m_store;
    m_store = nullptr;
    delete m_setting;
    m_setting = nullptr;

    // Everything still unsaved is written before the stores go.
    flushPendingData();
    KXPluginServer::release();
    KXPluginManager::release();
    // A later window of this process (tests, benchmarks) gets a manager of its own.
    KXPluginManager::allowNewInstance();
    KXProfileManager::release();
    KXWebsocketServer::release();
    if (m_canvas)
        m_canvas->closeAllDeviceConnected();

    delete m_tray;
    m_tray = nullptr;
    if (m_debugger) {
        m_debugger->disconnect();
        m_debugger->close();
        delete m_debugger;
        m_debugger = nullptr;
    }
    delete m_preloadView;

    qInfo().noquote() << "Need to restart app:" << (m_restartRequested ? "true" : "false");
    if (m_restartRequested) {
        // The new process must not find this one still answering as the single instance:
        // it would hand its arguments over and end.
        if (auto *application = qobject_cast<KXApplication *>(QCoreApplication::instance()))
            application->closeLocalServer();
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                restartArguments(QCoreApplication::arguments()),
                                QCoreApplication::applicationDirPath());
    }
}
