// The panes of the main window in their creation order, their wiring, the edition layouts,
// the style sheet, and the window events.
#include "mainwindow/trevix.h"

#include "mainwindow/actionlistpane.h"
#include "mainwindow/canvaspane.h"
#include "mainwindow/inspectorpane.h"
#include "mainwindow/logwindowpane.h"
#include "mainwindow/multiactioneditorpane.h"
#include "mainwindow/scenebarpane.h"
#include "mainwindow/settingswindowpane.h"
#include "mainwindow/storewindowpane.h"
#include "mainwindow/toolbarspane.h"

#include "account/kxuser.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "canvas/pluginkeytyper.h"
#include "common/utilities.h"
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
#include "store/kxstore.h"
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
    // Each pane wires itself to the window and to the panes made before it; the order is
    // that of the panes' creation.
    m_logWindow = new LogWindowPane(this);
    m_logWindow->wire();
    m_settings = new SettingsWindowPane(this);
    m_settings->wire();
    createSubWindows();
    m_storePane = new StoreWindowPane(this);
    m_storePane->wire();
    m_toolbars = new ToolbarsPane(this);
    m_toolbars->wire();
    m_sceneBarPane = new SceneBarPane(this);
    m_sceneBarPane->wire();
    createLeftColumn();
    m_editorPane = new MultiActionEditorPane(this);
    m_editorPane->wire();
    m_canvasPane = new CanvasPane(this);
    connectDeviceAdmission();
    m_canvasPane->wire();
    m_inspectorPane = new InspectorPane(this);
    m_inspectorPane->wire();
    m_actionListPane = new ActionListPane(this);
    m_actionListPane->wire();
    layoutWindow();
    applyStyleSheet();
    watchDeviceViewWidth();
    initContentAndToolConnections();

    updateDisplay(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber(), QString());
    switchEveryModelToDefaultScene();
    updateDeviceStyle(Utilities::getCurrentDevice());
    QTimer::singleShot(0, this, [this] { searchPanel()->onCurrentDeviceChanged(Utilities::getCurrentDevice()); });
    fillApplicationIconCache();
    {
        SimulatedKeyboardEvent primer;
        primer.sendKeyUp(255);
    }
}

KXDebugger *Trevix::debugger() const { return m_logWindow ? m_logWindow->widget() : nullptr; }
KXSetting *Trevix::settingWindow() const { return m_settings ? m_settings->widget() : nullptr; }
KXStore *Trevix::storeWindow() const { return m_storePane ? m_storePane->widget() : nullptr; }
KXDeviceConnectListWidget *Trevix::deviceChooser() const { return m_toolbars ? m_toolbars->deviceChooser() : nullptr; }
QWidget *Trevix::topBarFiller() const { return m_toolbars ? m_toolbars->topBarFiller() : nullptr; }
KXToolbarWidget *Trevix::toolbar() const { return m_toolbars ? m_toolbars->toolbar() : nullptr; }
KXToolbarRightWidget *Trevix::rightToolbar() const { return m_toolbars ? m_toolbars->rightToolbar() : nullptr; }
KXDeviceProfileManageWidget *Trevix::sceneBar() const { return m_sceneBarPane ? m_sceneBarPane->widget() : nullptr; }
KXMultiActionConfigWidget *Trevix::multiActionConfigWidget() const { return m_editorPane ? m_editorPane->widget() : nullptr; }
KXActionCanvasWidget *Trevix::canvas() const { return m_canvasPane ? m_canvasPane->widget() : nullptr; }
KXPropertyInspectorWidget *Trevix::inspector() const { return m_inspectorPane ? m_inspectorPane->widget() : nullptr; }
KXSearchWidget *Trevix::searchPanel() const { return m_actionListPane ? m_actionListPane->searchPanel() : nullptr; }
KXActionTreeWidget *Trevix::actionList() const { return m_actionListPane ? m_actionListPane->actionList() : nullptr; }
KXSupportWidget *Trevix::supportWidget() const { return m_actionListPane ? m_actionListPane->supportWidget() : nullptr; }

void Trevix::setBundleRemovalDelay(int milliseconds)
{
    if (m_toolbars)
        m_toolbars->setBundleRemovalDelay(milliseconds);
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

void Trevix::createLeftColumn()
{
    m_leftColumn = new QVBoxLayout;
    m_leftColumn->setContentsMargins(0, 0, 1, 0);
    m_leftColumn->setSpacing(1);
    m_leftColumn->addWidget(toolbar(), 0);
    m_leftColumn->addWidget(sceneBar(), 1);
}

void Trevix::layoutWindow()
{
    const bool gravos = isGravosDeck();
    m_centreColumn = new QVBoxLayout;
    if (gravos) {
        m_centreBody = new QHBoxLayout;
        m_centreBody->addLayout(m_leftColumn, 0);
        canvas()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        m_centreBody = new QVBoxLayout;
        m_centreBody->addLayout(m_toolbars->topBar(), 0);
    }
    m_centreBody->setContentsMargins(0, 0, 0, 0);
    m_centreBody->setSpacing(0);
    m_centreBody->addWidget(canvas(), 0);
    m_centreBody->addWidget(multiActionConfigWidget(), 0);
    m_centreColumn->addLayout(m_centreBody, gravos ? 0 : 3);
    m_centreColumn->addWidget(inspector(), 2);

    m_rightColumn = new QVBoxLayout;
    m_rightColumn->setContentsMargins(1, 0, 1, 0);
    m_rightColumn->setSpacing(1);
    m_rightColumn->addWidget(searchPanel(), 0);
    m_rightColumn->addWidget(actionList(), 1);
    m_rightColumn->addWidget(supportWidget(), 0);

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
    KXActionCanvasLabel *key = inspector() ? inspector()->shownActionCanvasLabel() : nullptr;
    if (key && key->getThisActionUUID() == QLatin1String("com.quenby.trevix.multiactions.LunBo")) {
        // The carousel stopped while it was edited: it runs again with its new items.
        key->PlayPerformMultiActionLunBo();
        key->tryToStartDisplayLunbo();
    }
    if (inspector() && inspector()->intervalLabel() && inspector()->intervalLineEdit()) {
        inspector()->intervalLineEdit()->hide();
        inspector()->intervalLabel()->hide();
    }
    if (key) {
        if (!key->getSrcController().isEmpty())
            key->setController(key->getSrcController());
        if (key->getThisActionUUID() == QLatin1String("com.quenby.trevix.multiactions.ActionTrigger"))
            key->setSelectedItemIndex(-1);
    }
    canvas()->show();
    if (inspector())
        inspector()->onHideMultiActionConfigWidget();
    if (multiActionConfigWidget())
        multiActionConfigWidget()->setMultiActionPointer(nullptr);
    multiActionConfigWidget()->hide();
    // The list the editor filtered (no page or hotkey switches, no "Manage Actions") is the
    // whole list again.
    if (actionList())
        actionList()->onNormalSetup();
}

void Trevix::showStoreWindow(const QString &page)
{
    if (storeWindow())
        storeWindow()->showPage(page);
}

void Trevix::showSettingWindow()
{
    if (!settingWindow())
        return;
    settingWindow()->show();
    settingWindow()->raise();
    settingWindow()->activateWindow();
}

void Trevix::showDebuggerWindow()
{
    if (debugger())
        debugger()->show();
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
            });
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
            });
    wireFrontApplicationMonitor();
    MonitorApplicationsTool::instance()->startThread();
    MonitorDisplayFrontApplicationTool::instance()->startThread();
    QTimer::singleShot(1000, this, &Trevix::connectToDevices);
}
