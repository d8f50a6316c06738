// The panes of the main window in their creation order, their wiring, the edition layouts,
// the style sheet, and the window events.
#include "mainwindow/trevix.h"

#include "account/kxuser.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "canvas/pluginkeytyper.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdebugger.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "pluginserver/pluginkeyrelays.h"
#include "pluginserver/pluginwebpagebindings.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "mainwindow/editionstylesheet.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/monitorpluginprogresstool.h"
#include "pluginserver/kxpluginserver.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"
#include "support/kxsupportwidget.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QtDebug>

#include <future>

namespace {

bool isGravosDeck() { return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK"); }

} // namespace

void Trevix::initWidget()
{
    qInfo() << "initWidget _ KXDebugger start ";
    m_debugger = new KXDebugger;
    connect(KXPluginServer::instance(), &KXPluginServer::sigPrintLog, m_debugger, &KXDebugger::onPrintLog);
    m_debugger->hide();

    qInfo() << "initWidget _ KXSetting start ";
    m_setting = new KXSetting;
    connect(m_setting, &KXSetting::sigRestartApplication, this, &Trevix::onRestartApplication);
    connect(m_setting, &KXSetting::sigShowDebuggerWindow, this, &Trevix::showDebuggerWindow);
    connect(m_setting, &KXSetting::sigPrintLog, m_debugger, &KXDebugger::onPrintLog);
    createSignalMapPanes();
    wireSettingWindow();
    m_setting->hide();

    qInfo() << "initWidget _ KXStore start ";
    m_store = new KXStore;
    connect(m_store, &KXStore::sigPrintLog, m_debugger, &KXDebugger::onPrintLog);
    connect(m_store, &KXStore::sigShowTrevix, this, &Trevix::showTrevix);
    m_store->hide();

    createTopBar();
    createLeftColumn();
    createCentre();
    createRightColumn();
    layoutWindow();
    applyStyleSheet();
    watchDeviceViewWidth();
    initContentAndToolConnections();

    updateDisplay(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber(), QString());
    switchEveryModelToDefaultScene();
    updateDeviceStyle(Utilities::getCurrentDevice());
    QTimer::singleShot(0, this, [this] { m_searchPanel->onCurrentDeviceChanged(Utilities::getCurrentDevice()); });
    fillApplicationIconCache();
    {
        SimulatedKeyboardEvent primer;
        primer.sendKeyUp(255);
    }
}

QString Trevix::applicationIconCacheFolder()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/images/appsImage"));
}

void Trevix::fillApplicationIconCache()
{
    // Icons are drawn here: QIcon and QPixmap belong to the GUI thread. Encoding and writing
    // the files, the slow part, runs on a thread of its own while the window waits for it.
    Utilities::getApps();
    const QString folder = applicationIconCacheFolder();
    auto writer = std::async(std::launch::async, [folder] {
        QDir().mkpath(folder);
        const int count = qMin(Utilities::imageList.size(), Utilities::pathList.size());
        for (int i = 0; i < count; ++i) {
            const QString name = QString::fromLatin1(
                QCryptographicHash::hash(Utilities::pathList.at(i).toUtf8(), QCryptographicHash::Md5).toHex());
            const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".jpg");
            const QImage &image = Utilities::imageList.at(i);
            if (!QFileInfo::exists(file) && !image.isNull())
                image.save(file);
        }
        Utilities::imageList.clear();
    });
    writer.wait();
}

void Trevix::createTopBar()
{
    m_topBar = new QHBoxLayout;
    m_topBar->setContentsMargins(0, 0, 0, 0);
    m_topBar->setSpacing(0);
    m_deviceChooser = new KXDeviceConnectListWidget(this);
    m_deviceChooser->hide();
    m_topBarFiller = new QWidget(this);
    m_topBarFiller->setObjectName(QStringLiteral("topBarFiller"));
    m_topBarFiller->setStyleSheet(QStringLiteral("background-color : #2D2D2D"));
    m_topBar->addWidget(m_deviceChooser, 0);
    m_topBar->addWidget(m_topBarFiller, 0);

    qInfo() << "initWidget _ KXToolbarWidget start ";
    m_toolbar = new KXToolbarWidget(m_user, this);
    m_rightToolbar = new KXToolbarRightWidget(m_user, this);
    connect(m_rightToolbar, &KXToolbarRightWidget::sigShowNotificationWidget, m_notification,
            &KXNotificationWidget::showNotificationWidget);
    connect(m_user, &KXUser::sigLoadingMessageNotification, m_notification,
            &KXNotificationWidget::loadingMessageNotification);
    connect(m_notification, &KXNotificationWidget::sigClearUnreadMessageNotifications, m_rightToolbar,
            &KXToolbarRightWidget::updateNotificationButtonState);
    connect(m_user, &KXUser::sigUpdateNotificationButtonState, m_rightToolbar,
            &KXToolbarRightWidget::updateNotificationButtonState);
    connect(KXWebsocketServer::instance(), &KXWebsocketServer::sigGetUserToken, m_rightToolbar,
            &KXToolbarRightWidget::onGetUserToken);
    connect(m_user, &KXUser::sigPrintLog, m_debugger, &KXDebugger::onPrintLog);
    m_topBar->addWidget(m_rightToolbar, 0);
    connect(m_toolbar, &KXToolbarWidget::sigShowTrevixStoreInterface, this, &Trevix::showStoreWindow);
    connect(m_toolbar, &KXToolbarWidget::sigShowTrevixSettingInterface, this, &Trevix::showSettingWindow);
    connect(KXWebsocketServer::instance(), &KXWebsocketServer::sigGetUserToken, m_toolbar,
            &KXToolbarWidget::onGetUserToken);
    wireToolbarsAndAccount();
}

void Trevix::createLeftColumn()
{
    m_sceneBar = new KXDeviceProfileManageWidget(this);
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigCreateProfile, this, &Trevix::onCreateProfile);
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigUsbDeviceChanged, this, &Trevix::onUsbDeviceChanged);
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigHasMultipleDevicesChanged, m_setting,
            &KXSetting::setHasMultipleRememberedDevices);
    m_setting->setHasMultipleRememberedDevices(m_sceneBar->hasMultipleDevices());
    connect(m_deviceChooser, &KXDeviceConnectListWidget::sigSetCurrentDevice, m_sceneBar,
            &KXDeviceProfileManageWidget::setCurrentDisplayDevice);
    wireSceneBar();
    m_deviceChooser->show();

    m_leftColumn = new QVBoxLayout;
    m_leftColumn->setContentsMargins(0, 0, 1, 0);
    m_leftColumn->setSpacing(1);
    m_leftColumn->addWidget(m_toolbar, 0);
    m_leftColumn->addWidget(m_sceneBar, 1);
}

void Trevix::createCentre()
{
    m_multiActionConfig = new KXMultiActionConfigWidget(this);
    m_multiActionEditor = m_multiActionConfig;
    m_multiActionEditor->hide();
    wireMultiActionEditor();

    qInfo() << "initWidget _ KXActionCanvasWidget start ";
    m_canvas = new KXActionCanvasWidget(this);
    qInfo() << "initWidget _ KXActionCanvasWidget end ";
    m_canvas->setMinimumSize(520, 340);
    KXPluginServer::instance()->setContextLookup(m_canvas);
    // What plug-ins and Trevix's keyboard pages ask of keys and devices: page bindings, relays
    // to inspectors, lamp and light data, and typed keys.
    const QPointer<KXActionCanvasWidget> canvas = m_canvas;
    auto views = [canvas] { return canvas ? canvas->deviceWidgets() : QList<KXDeviceDisplayWidget *>(); };
    new PluginWebPageBindings(KXPluginServer::instance(), views,
                              [canvas] { return QPointer<KXDevice>(canvas ? canvas->firstKeyboardDevice() : nullptr); },
                              this);
    new PluginKeyRelays(
        KXPluginServer::instance(),
        [canvas] { return canvas ? canvas->getAllActionCanvasLabel() : QList<KXActionCanvasLabel *>(); }, views, this);
    auto *keyTyper = new PluginKeyTyper(PluginKeyTyper::canvasKeys(m_canvas), this);
    connect(KXPluginServer::instance(), &KXPluginServer::sigPluginTriggerKey, keyTyper,
            &PluginKeyTyper::onPluginTriggerKey);
    m_canvas->connectPluginCommands(KXPluginServer::instance());
    connect(m_canvas, &KXActionCanvasWidget::sigPrintLog, m_debugger, &KXDebugger::onPrintLog);
    connect(m_canvas, &KXActionCanvasWidget::sigDeviceConnected, this, &Trevix::onDeviceConnected);
    connect(m_canvas, &KXActionCanvasWidget::sigDeviceDisconnected, this, &Trevix::onDeviceDisconnected);
    connect(m_canvas, &KXActionCanvasWidget::sigUpdateWindowTitleDeviceStatus, this,
            &Trevix::updateWindowTiteDeviceStatus);
    connect(m_canvas, &KXActionCanvasWidget::sigVarnokProChangeControl, this,
            [this](const QPointer<KXDevice> &device) { VarnokProChangeControl(device.data()); });
    wireCanvas();

    m_inspector = new KXPropertyInspectorWidget(this);
    m_inspector->setKXDeviceProfileManageWidget(m_sceneBar);
    m_inspector->setMinimumHeight(288);
    m_inspector->setMinimumWidth(540);
    m_canvas->setPropertyInspector(m_inspector);
    wireInspector();
}

void Trevix::createRightColumn()
{
    m_searchPanel = new KXSearchWidget(this, true);
    m_searchPanel->setFixedWidth(260);
    m_searchPanel->setMinimumHeight(50);
    connect(m_canvas, &KXActionCanvasWidget::sigControllerChanged, m_searchPanel, &KXSearchWidget::sigOnclickController);

    m_actionList = new KXActionTreeWidget(this, m_searchPanel);
    connect(m_actionList, &KXActionTreeWidget::sigInstallPlugin, this,
            [this](const QString &pluginName, const QString &pluginPath) {
                if (m_inspector)
                    m_inspector->showSelectActionTipsWidget();
                if (m_canvas)
                    m_canvas->isPluginHaveBeenDeleted(QString(), pluginName, pluginPath);
                installBundledPluginProfiles(pluginName, pluginPath);
            });
    connect(m_searchPanel, &KXSearchWidget::sigCancelSearch, m_actionList, &KXActionTreeWidget::onCancelSearch);
    connect(m_searchPanel, &KXSearchWidget::sigSearchContentChanged, m_actionList,
            &KXActionTreeWidget::onSearchContentChanged);
    connect(
        m_searchPanel, &KXSearchWidget::sigControllerChanged, m_searchPanel,
        [this](const QString &controller) {
            m_actionList->setCurrentController(controller);
            UpDateActionState(m_actionList, m_searchPanel);
        },
        Qt::DirectConnection);
    m_support = new KXSupportWidget(this);
    wireActionListAndSearch();
}

void Trevix::layoutWindow()
{
    const bool gravos = isGravosDeck();
    m_centreColumn = new QVBoxLayout;
    if (gravos) {
        m_centreBody = new QHBoxLayout;
        m_centreBody->addLayout(m_leftColumn, 0);
        m_canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        m_centreBody = new QVBoxLayout;
        m_centreBody->addLayout(m_topBar, 0);
    }
    m_centreBody->setContentsMargins(0, 0, 0, 0);
    m_centreBody->setSpacing(0);
    m_centreBody->addWidget(m_canvas, 0);
    m_centreBody->addWidget(m_multiActionEditor, 0);
    m_centreColumn->addLayout(m_centreBody, gravos ? 0 : 3);
    m_centreColumn->addWidget(m_inspector, 2);

    m_rightColumn = new QVBoxLayout;
    m_rightColumn->setContentsMargins(1, 0, 1, 0);
    m_rightColumn->setSpacing(1);
    m_rightColumn->addWidget(m_searchPanel, 0);
    m_rightColumn->addWidget(m_actionList, 1);
    m_rightColumn->addWidget(m_support, 0);

    m_windowLayout = new QHBoxLayout;
    m_windowLayout->setContentsMargins(1, 1, 0, 1);
    m_windowLayout->setSpacing(1);
    if (!gravos)
        m_windowLayout->addLayout(m_leftColumn, 0);
    m_windowLayout->addLayout(m_centreColumn, 0);
    m_windowLayout->addLayout(m_rightColumn, 0);
    setLayout(m_windowLayout);
}

void Trevix::applyStyleSheet()
{
    setStyleSheet(EditionStyleSheet::read(QStringLiteral(":/qss/MainWidget"), KXCoreConfiguration::getSoftwareUUID()));
}

void Trevix::showActionCanvasWidget()
{
    KXActionCanvasLabel *key = m_inspector ? m_inspector->shownActionCanvasLabel() : nullptr;
    if (key && key->getThisActionUUID() == QLatin1String("com.quenby.trevix.multiactions.LunBo")) {
        // The carousel stopped while it was edited: it runs again with its new items.
        key->PlayPerformMultiActionLunBo();
        key->tryToStartDisplayLunbo();
    }
    if (m_inspector && m_inspector->intervalLabel() && m_inspector->intervalLineEdit()) {
        m_inspector->intervalLineEdit()->hide();
        m_inspector->intervalLabel()->hide();
    }
    if (key) {
        if (!key->getSrcController().isEmpty())
            key->setController(key->getSrcController());
        if (key->getThisActionUUID() == QLatin1String("com.quenby.trevix.multiactions.ActionTrigger"))
            key->setSelectedItemIndex(-1);
    }
    m_canvas->show();
    if (m_inspector)
        m_inspector->onHideMultiActionConfigWidget();
    if (m_multiActionConfig)
        m_multiActionConfig->setMultiActionPointer(nullptr);
    m_multiActionEditor->hide();
    // The list the editor filtered (no page or hotkey switches, no "Manage Actions") is the
    // whole list again.
    if (m_actionList)
        m_actionList->onNormalSetup();
}

void Trevix::showStoreWindow(const QString &page)
{
    if (m_store)
        m_store->showPage(page);
}

void Trevix::showSettingWindow()
{
    if (!m_setting)
        return;
    m_setting->show();
    m_setting->raise();
    m_setting->activateWindow();
}

void Trevix::showDebuggerWindow()
{
    if (m_debugger)
        m_debugger->show();
}

void Trevix::showTrevix()
{
    if (isMinimized())
        m_maximized ? showMaximized() : showNormal();
    else
        show();
    raise();
    activateWindow();
}

void Trevix::changeEvent(QEvent *event)
{
    const Qt::WindowStates state = windowState();
    if (state == Qt::WindowMaximized || state == Qt::WindowMinimized) {
        if (state == Qt::WindowMaximized)
            m_maximized = true;
        m_savedGeometry = geometry();
    } else if (state == Qt::WindowNoState) {
        m_maximized = false;
    }
    QWidget::changeEvent(event);
}

void Trevix::resizeEvent(QResizeEvent *event)
{
    m_maximized = windowState() == Qt::WindowMaximized;
    m_savedGeometry = geometry();
    if (m_notification)
        m_notification->updateLocation(event->size());
    QWidget::resizeEvent(event);
}

void Trevix::hideEvent(QHideEvent *event) { QWidget::hideEvent(event); }

void Trevix::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            const QRect frame = frameGeometry();
            const int x = qMax(0, (available.left() + available.right()) / 2 - (frame.right() - frame.left()) / 2);
            const int y = qMax(0, (available.top() + available.bottom()) / 2 - (frame.bottom() - frame.top()) / 2);
            move(x, y);
            qInfo() << "Main window centered on primary screen" << "screen:" << screen->name() << "available:"
                    << available << "frame:" << frame;
        }
    }
    emit sigWindowShow();
    MonitorDisplayFrontApplicationTool::instance()->updateAppVisibleState(true);
    if (!m_shownOnce)
        onFirstShow();
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        raise();
        QTimer::singleShot(0, this, [this] {
            activateWindow();
            raise();
        });
    });
    QWidget::showEvent(event);
}

void Trevix::onFirstShow()
{
    m_shownOnce = true;
    m_savedGeometry = geometry();
    connect(MonitorPluginProgressTool::instance(), &MonitorPluginProgressTool::sigPluginProgressNeedToRestart, this,
            [](const QString &id) {
                if (KXPluginManager *plugins = KXPluginManager::instance())
                    plugins->restartPlugin(id);
            }); // F1
    QTimer::singleShot(10000, this, [] {
        if (KXPluginManager *plugins = KXPluginManager::instance())
            plugins->changeReststartPluginProgressLoadedState();
        if (MonitorPluginProgressTool *monitor = MonitorPluginProgressTool::instance())
            monitor->startThread();
    });
    connect(MonitorApplicationsTool::instance(), &MonitorApplicationsTool::applicationLaunchedStateChanged, this,
            [](const QString &id, const QString &application, bool launched) {
                if (launched)
                    KXPluginServer::instance()->applicationDidLaunch(id, application);
                else
                    KXPluginServer::instance()->applicationDidTerminate(id, application);
            }); // F2
    wireFrontApplicationMonitor();
    MonitorApplicationsTool::instance()->startThread();
    MonitorDisplayFrontApplicationTool::instance()->startThread();
    QTimer::singleShot(1000, this, &Trevix::connectToDevices);
}
