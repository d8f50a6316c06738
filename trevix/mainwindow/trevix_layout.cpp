// The panes of the main window in their creation order (each wires itself), the edition
// layouts, the style sheet, and the window events.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "mainwindow/actionlistpane.h"
#include "mainwindow/canvaspane.h"
#include "mainwindow/inspectorpane.h"
#include "mainwindow/logwindowpane.h"
#include "mainwindow/multiactioneditorpane.h"
#include "mainwindow/scenebarpane.h"
#include "mainwindow/settingswindowpane.h"
#include "mainwindow/starttiming.h"
#include "mainwindow/storewindowpane.h"
#include "mainwindow/toolbarspane.h"
#include "mainwindow/windowplacement.h"

#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "devicecontrol/devicecontroller.h"
#include "capture/multimediamodule.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdebugger.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "mainwindow/editionstylesheet.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "pluginmanager/webenginemodule.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "os/screenfit.h"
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
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <memory>
#include <utility>


namespace {

// How long one turn draws application icons.
constexpr int kApplicationIconSliceMs = 8;

bool isGravosDeck() { return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK"); }

} // namespace

void Trevix::initWidget()
{
    // The window's sheet comes before its children, so each is polished once with it rather
    // than again when a sheet set on the finished tree re-polishes it whole.
    applyStyleSheet();
    // Each pane wires itself to the window and to the panes made before it; the order is
    // that of the panes' creation.
    d->logWindow = new LogWindowPane(this);
    d->logWindow->wire();
    StartTiming::mark("log window");
    // The settings window itself is made on first need or in turns after the first show.
    d->settings = new SettingsWindowPane(this);
    d->settings->wire();
    afterFirstShow([this] {
        d->settings->buildInTurns([this](std::function<void()> turn) { afterFirstShow(std::move(turn)); });
    });
    // The inspector's body and its OBS and YouTube panes are made when first needed (an OBS
    // key of the first scene makes the OBS pane before the window), else after it, ahead of
    // the browser module's libraries (made while their worker maps them, the panes wait for
    // it); the OBS pane connects to OBS Studio when the user set that up.
    afterFirstShow([this] { inspector()->ensureBody(); });
    afterFirstShow([this] { inspector()->obsPane(); });
    afterFirstShow([this] { inspector()->youTubePane(); });
    // The browser module's libraries are mapped on a worker while the next tasks run; the
    // browser task after them finds them loaded.
    afterFirstShow([] { WebEngineModule::loadInBackground(); });
    // So are Qt Multimedia's, for the first sound.
    afterFirstShow([] { MultimediaModule::loadInBackground(); });
    createSubWindows();
    StartTiming::mark("sub-windows");
    d->storePane = new StoreWindowPane(this);
    d->storePane->wire();
    StartTiming::mark("store window");
    d->toolbars = new ToolbarsPane(this);
    d->toolbars->wire();
    StartTiming::mark("tool bars");
    d->sceneBarPane = new SceneBarPane(this);
    d->sceneBarPane->wire();
    createLeftColumn();
    StartTiming::mark("scene bar");
    d->editorPane = new MultiActionEditorPane(this);
    d->editorPane->wire();
    StartTiming::mark("multi-action editor");
    d->canvasPane = new CanvasPane(this);
    connectDeviceAdmission();
    d->canvasPane->wire();
    StartTiming::mark("canvas");
    d->inspectorPane = new InspectorPane(this);
    d->inspectorPane->wire();
    StartTiming::mark("inspector");
    d->actionListPane = new ActionListPane(this);
    d->actionListPane->wire();
    StartTiming::mark("action list");
    layoutWindow();
    watchDeviceViewWidth();
    initContentAndToolConnections();

    StartTiming::mark("layout, style, connections");
    updateDisplay(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber(), QString());
    StartTiming::mark("device display");
    switchModelsToDefaultSceneAtStart();
    StartTiming::mark("default scene");
    updateDeviceStyle(Utilities::getCurrentDevice());
    QTimer::singleShot(0, this, [this] { searchPanel()->onCurrentDeviceChanged(Utilities::getCurrentDevice()); });
    StartTiming::mark("device style");
    // The installed applications' icons are for the application pickers, which the first
    // window does not show: they are drawn and cached once it is up.
    afterFirstShow([this] {
        d->applicationsRead = QtConcurrent::run(&Utilities::readApplications);
        afterFirstShow([this] { fillApplicationIconCache(); });
    });
}

KXDebugger *Trevix::debugger() const { return d->logWindow ? d->logWindow->widget() : nullptr; }
void Trevix::printToLogWindow(const QString &message)
{
    if (d->logWindow)
        d->logWindow->print(message);
}
KXSetting *Trevix::settingWindow() const { return d->settings ? d->settings->widget() : nullptr; }
KXSetting *Trevix::madeSettingWindow() const { return d->settings ? d->settings->made() : nullptr; }

void Trevix::whenSettingWindowMade(std::function<void(KXSetting *)> wiring)
{
    if (d->settings)
        d->settings->whenMade(std::move(wiring));
}
KXStore *Trevix::storeWindow() const { return d->storePane ? d->storePane->widget() : nullptr; }
KXDeviceConnectListWidget *Trevix::deviceChooser() const { return d->toolbars ? d->toolbars->deviceChooser() : nullptr; }
QWidget *Trevix::topBarFiller() const { return d->toolbars ? d->toolbars->topBarFiller() : nullptr; }
KXToolbarWidget *Trevix::toolbar() const { return d->toolbars ? d->toolbars->toolbar() : nullptr; }
KXToolbarRightWidget *Trevix::rightToolbar() const { return d->toolbars ? d->toolbars->rightToolbar() : nullptr; }
KXDeviceProfileManageWidget *Trevix::sceneBar() const { return d->sceneBarPane ? d->sceneBarPane->widget() : nullptr; }
KXMultiActionConfigWidget *Trevix::multiActionConfigWidget() const { return d->editorPane ? d->editorPane->widget() : nullptr; }
KXActionCanvasWidget *Trevix::canvas() const { return d->canvasPane ? d->canvasPane->widget() : nullptr; }
KXPropertyInspectorWidget *Trevix::inspector() const { return d->inspectorPane ? d->inspectorPane->widget() : nullptr; }
KXSearchWidget *Trevix::searchPanel() const { return d->actionListPane ? d->actionListPane->searchPanel() : nullptr; }
KXActionTreeWidget *Trevix::actionList() const { return d->actionListPane ? d->actionListPane->actionList() : nullptr; }
KXSupportWidget *Trevix::supportWidget() const { return d->actionListPane ? d->actionListPane->supportWidget() : nullptr; }

void Trevix::setBundleRemovalDelay(int milliseconds)
{
    if (d->toolbars)
        d->toolbars->setBundleRemovalDelay(milliseconds);
}

QString Trevix::applicationIconCacheFolder()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/images/appsImage"));
}

void Trevix::fillApplicationIconCache()
{
    // One slice a turn: the entries are read on a worker, the icons drawn here (QIcon and
    // QPixmap belong to the GUI thread) a few milliseconds at a time, and the files encoded and
    // written on a worker again.
    if (!d->applicationsRead.isFinished()) {
        afterFirstShow([this] { fillApplicationIconCache(); });
        return;
    }
    if (!d->applicationScan)
        d->applicationScan = d->applicationsRead.result();
    if (!Utilities::drawApplicationIcons(*d->applicationScan, kApplicationIconSliceMs)) {
        afterFirstShow([this] { fillApplicationIconCache(); });
        return;
    }
    d->applicationScan.reset();
    d->applicationsRead = {};
    const QString folder = applicationIconCacheFolder();
    const QStringList paths = Utilities::pathList;
    const QList<QImage> images = std::exchange(Utilities::imageList, {});
    d->iconWriting = QtConcurrent::run([folder, paths, images] {
        QDir().mkpath(folder);
        const int count = qMin(images.size(), paths.size());
        for (int i = 0; i < count; ++i) {
            const QString name =
                QString::fromLatin1(QCryptographicHash::hash(paths.at(i).toUtf8(), QCryptographicHash::Md5).toHex());
            const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".jpg");
            const QImage &image = images.at(i);
            if (!QFileInfo::exists(file) && !image.isNull())
                image.save(file);
        }
    });
    // No key-up is sent to prime the keyboard simulation: 255 is no key here, and the XTest
    // connection is made by the first key an action sends.
    StartTiming::mark("application icons");
}

void Trevix::createLeftColumn()
{
    d->leftColumn = new QVBoxLayout;
    d->leftColumn->setContentsMargins(0, 0, 1, 0);
    d->leftColumn->setSpacing(1);
    d->leftColumn->addWidget(toolbar(), 0);
    d->leftColumn->addWidget(sceneBar(), 1);
}

void Trevix::layoutWindow()
{
    const bool gravos = isGravosDeck();
    d->centreColumn = new QVBoxLayout;
    if (gravos) {
        d->centreBody = new QHBoxLayout;
        d->centreBody->addLayout(d->leftColumn, 0);
        canvas()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        d->centreBody = new QVBoxLayout;
        d->centreBody->addLayout(d->toolbars->topBar(), 0);
    }
    d->centreBody->setContentsMargins(0, 0, 0, 0);
    d->centreBody->setSpacing(0);
    d->centreBody->addWidget(canvas(), 0);
    d->centreBody->addWidget(multiActionConfigWidget(), 0);
    d->centreColumn->addLayout(d->centreBody, gravos ? 0 : 3);
    // On a short screen the inspector scrolls instead of pushing the window off the screen.
    QScrollArea *inspectorScroll = d->inspectorPane->scrollArea();
    inspectorScroll->setMinimumSize(inspector()->minimumWidth(), 120);
    inspectorScroll->setWidget(inspector());
    d->centreColumn->addWidget(inspectorScroll, 2);

    d->rightColumn = new QVBoxLayout;
    d->rightColumn->setContentsMargins(1, 0, 1, 0);
    d->rightColumn->setSpacing(1);
    d->rightColumn->addWidget(searchPanel(), 0);
    d->rightColumn->addWidget(actionList(), 1);
    d->rightColumn->addWidget(supportWidget(), 0);

    d->windowLayout = new QHBoxLayout;
    d->windowLayout->setContentsMargins(1, 1, 0, 1);
    d->windowLayout->setSpacing(1);
    if (!gravos)
        d->windowLayout->addLayout(d->leftColumn, 0);
    d->windowLayout->addLayout(d->centreColumn, 0);
    d->windowLayout->addLayout(d->rightColumn, 0);
    setLayout(d->windowLayout);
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
        static_cast<DeviceViewSceneKey &>(*key).PlayPerformMultiActionLunBo();
        key->tryToStartDisplayLunbo();
    }
    if (inspector() && inspector()->intervalLabel() && inspector()->intervalLineEdit()) {
        inspector()->intervalLineEdit()->hide();
        inspector()->intervalLabel()->hide();
    }
    if (key) {
        if (!static_cast<const DeviceViewSceneKey &>(*key).getSrcController().isEmpty())
            key->setController(static_cast<const DeviceViewSceneKey &>(*key).getSrcController());
        if (key->getThisActionUUID() == QLatin1String("com.quenby.trevix.multiactions.ActionTrigger"))
            static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(-1);
    }
    canvas()->show();
    if (inspector())
        inspector()->onHideMultiActionConfigWidget();
    // Its own picture again, with the items as edited (a wheel shows them): while a sub-action
    // was selected, refreshes went to the inspector's picture of that sub-action.
    if (key)
        key->updateThisPixmap();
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
    d->keptInBackground = false;
    if (isMinimized()) {
        d->maximized ? showMaximized() : showNormal();
    } else {
        // A hidden window comes back where it was, inside the screen it comes back to.
        if (isHidden() && d->savedGeometry.isValid())
            setGeometry(d->savedGeometry);
        show();
    }
    ScreenFit::keepInside(this);
    raise();
    activateWindow();
}

namespace {

// Maximises the window at the first expose of its native window, then goes.
class MaximiseWhenExposed : public QObject
{
public:
    explicit MaximiseWhenExposed(QWidget *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QWidget *window = m_window;
            QTimer::singleShot(0, window, [window] { window->setWindowState(window->windowState() | Qt::WindowMaximized); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

void Trevix::showAsLeft()
{
    show();
    if (!Utilities::settingsValue(QStringLiteral("MainWindow/Maximized"), false).toBool() || !windowHandle())
        return;
    // Maximised once it is on the screen at its normal size: a window mapped maximised has no
    // normal size for the window manager to restore it to.
    if (windowHandle()->isExposed()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    windowHandle()->installEventFilter(new MaximiseWhenExposed(this));
}

void Trevix::changeEvent(QEvent *event)
{
    const Qt::WindowStates state = windowState();
    if (state == Qt::WindowMaximized || state == Qt::WindowMinimized) {
        if (state == Qt::WindowMaximized)
            d->maximized = true;
        d->savedGeometry = geometry();
    } else if (state == Qt::WindowNoState) {
        d->maximized = false;
    }
    if (event->type() == QEvent::WindowStateChange && !(state & Qt::WindowMinimized) && d->fitWhenRestored) {
        d->fitWhenRestored = false;
        QTimer::singleShot(0, this, &Trevix::fitCentreToDeviceView);
    }
    // Maximised or normal is kept for the next start; minimised leaves what was kept.
    if (event->type() == QEvent::WindowStateChange && (state == Qt::WindowMaximized || state == Qt::WindowNoState)
        && isVisible()) {
        const bool maximized = state == Qt::WindowMaximized;
        if (Utilities::settingsValue(QStringLiteral("MainWindow/Maximized"), false).toBool() != maximized)
            Utilities::setSettingsValue(QStringLiteral("MainWindow/Maximized"), maximized);
    }
    QWidget::changeEvent(event);
}

void Trevix::resizeEvent(QResizeEvent *event)
{
    d->maximized = windowState() == Qt::WindowMaximized;
    d->savedGeometry = geometry();
    if (d->notification)
        d->notification->updateLocation(event->size());
    QWidget::resizeEvent(event);
}

void Trevix::hideEvent(QHideEvent *event) { QWidget::hideEvent(event); }

void Trevix::showEvent(QShowEvent *event)
{
    if (!d->shownOnce) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            const QRect frame = frameGeometry();
            move(ScreenFit::centredPosition(available, frame.size(), available));
            ScreenFit::keepInside(this);
            qInfo() << "Main window centered on primary screen" << "screen:" << screen->name() << "available:"
                    << available << "frame:" << frame;
        }
    }
    emit sigWindowShow();
    MonitorDisplayFrontApplicationTool::instance()->updateAppVisibleState(true);
    if (!d->shownOnce) {
        StartTiming::mark("first show event");
        onFirstShow();
    }
    // The window of a background start stays out of sight (minimised where there is no tray)
    // until the user brings it back.
    QTimer::singleShot(0, this, [this] {
        if (d->keptInBackground)
            return;
        activateWindow();
        raise();
        QTimer::singleShot(0, this, [this] {
            if (d->keptInBackground)
                return;
            activateWindow();
            raise();
            // A question asked at start (or any open dialog) stays above the window.
            WindowPlacement::raiseChildWindows(this);
        });
    });
    QWidget::showEvent(event);
}

void Trevix::afterFirstShow(std::function<void()> task)
{
    const bool idle = d->afterFirstShow.isEmpty();
    d->afterFirstShow.append(std::move(task));
    if (d->shownOnce && idle)
        QTimer::singleShot(0, this, &Trevix::runNextAfterFirstShow);
}

void Trevix::runNextAfterFirstShow()
{
    if (d->afterFirstShow.isEmpty())
        return;
    const std::function<void()> task = d->afterFirstShow.takeFirst();
    task();
    if (d->afterFirstShow.isEmpty())
        StartTiming::mark("deferred start work done");
    else
        QTimer::singleShot(0, this, &Trevix::runNextAfterFirstShow);
}

void Trevix::onFirstShow()
{
    d->shownOnce = true;
    // What the first window does not show follows it, one task per turn, so the window
    // paints and answers between them.
    if (!d->afterFirstShow.isEmpty())
        QTimer::singleShot(0, this, &Trevix::runNextAfterFirstShow);
    d->savedGeometry = geometry();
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
    // The plug-ins whose launches waited for the window start after the first device scan.
    QTimer::singleShot(kFirstDeviceScanDelayMs, this, [this] {
        connectToDevices();
        startPluginLaunchesOnceDevicesAnnounced();
    });
}

void Trevix::startPluginLaunchesOnceDevicesAnnounced()
{
    const QPointer<KXActionCanvasWidget> devices = canvas();
    // What waits for the devices (its connections and deadline), gone with the first start.
    auto *waiting = new QObject(this);
    const auto started = std::make_shared<bool>(false);
    const auto start = [waiting, started] {
        if (std::exchange(*started, true))
            return;
        waiting->deleteLater();
        if (KXPluginManager *plugins = KXPluginManager::instance())
            plugins->startDeferredLaunches(0, kPluginLaunchSpacingMs);
    };
    if (!devices || !devices->hasOpenDeviceUnannounced()) {
        start();
        return;
    }
    connect(devices, &KXActionCanvasWidget::sigDeviceReady, waiting, [devices, start] {
        if (devices && !devices->hasOpenDeviceUnannounced())
            start();
    });
    auto *deadline = new QTimer(waiting);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, waiting, start);
    deadline->start(kDeviceAnnouncementWaitMs);
}
