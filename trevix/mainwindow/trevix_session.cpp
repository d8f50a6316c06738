// Screen lock, system sleep and wake, USB arrival and removal, and the end of the session:
// the devices and the plug-ins follow them.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "canvas/deviceadmission.h"

#include "actionlist/kxactionstatedatabasemanager.h"
#include "actionlist/kxactiontreewidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxapplication.h"
#include "edition/kxcoreconfiguration.h"
#include "mainwindow/terminationsignalwatcher.h"
#include "os/sessioneventmonitor.h"
#include "os/usbhotplugmonitor.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "scenes/kxprofilemanager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <QtDebug>

namespace {

bool isSupportedUsbDevice(int vendorId, int productId)
{
    return KXCoreConfiguration::getDeviceByVidPid(vendorId, productId) != QLatin1String("UnknownDevice")
        || Utilities::isLampControlDevice(vendorId, productId);
}

void reloadPagePlugins()
{
    if (KXPluginManager *plugins = KXPluginManager::instance())
        plugins->reloadJSPlugins(true);
}

} // namespace

void Trevix::attachSessionEvents(SessionEventMonitor *monitor)
{
    if (!monitor)
        return;
    // Direct: the monitor hands its sleep inhibitor back right after sigSystemWillSleep, so
    // the devices must be closed by then.
    connect(monitor, &SessionEventMonitor::sigScreenLocked, this, &Trevix::onScreenLocked, Qt::DirectConnection);
    connect(monitor, &SessionEventMonitor::sigScreenUnlocked, this, &Trevix::onScreenUnlocked, Qt::DirectConnection);
    connect(monitor, &SessionEventMonitor::sigSystemWillSleep, this, &Trevix::onSystemWillSleep, Qt::DirectConnection);
    connect(monitor, &SessionEventMonitor::sigSystemDidWake, this, &Trevix::onSystemDidWake, Qt::DirectConnection);
}

void Trevix::attachUsbHotplug(UsbHotplugMonitor *monitor)
{
    if (!monitor)
        return;
    connect(monitor, &UsbHotplugMonitor::sigUsbDeviceArrived, this, [this](const UsbHotplugEvent &event) {
        onUsbDeviceAdded(event.vendorId, event.productId, event.serialNumber);
    });
    connect(monitor, &UsbHotplugMonitor::sigUsbDeviceRemoved, this, [this](const UsbHotplugEvent &event) {
        onUsbDeviceRemoved(event.vendorId, event.productId, event.serialNumber);
    });
}

void Trevix::connectSystemSignal()
{
    if (d->systemSignalsConnected)
        return;
    d->systemSignalsConnected = true;
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The session also asks at checkpoints, not only at its end: the data is written out
        // and the devices darkened, and the session itself ends the process (SIGTERM, below).
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { onCommitDataRequest(); },
                Qt::DirectConnection);
    }
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [] {
        qInfo() << "About to quit.";
        Utilities::flushSettings();
    },
            Qt::DirectConnection);
    // A mouse press anywhere in the application (at most once a second) wakes the device shown.
    if (auto *application = qobject_cast<KXApplication *>(QCoreApplication::instance()))
        connect(application, &KXApplication::pressedWindow, this, &Trevix::pressedWindow);
    // Ended by the session or the service manager: quit in order, as from the tray.
    auto *watcher = TerminationSignalWatcher::install();
    if (watcher)
        connect(watcher, &TerminationSignalWatcher::sigTerminationRequested, this, &Trevix::quitApp);
}

void Trevix::onCommitDataRequest()
{
    qInfo() << "Commit data request.";
    flushPendingData();
    if (canvas())
        canvas()->onLockScreen();
}

void Trevix::flushPendingData()
{
    if (KXProfileManager *scenes = KXProfileManager::instance())
        scenes->flushPendingProfileSaves();
    KXActionStateDatabaseManager::instance()->flush();
    if (actionList())
        actionList()->flushPendingNewIndicatorStates();
    Utilities::flushSettings(); // last: the steps above may change settings
}

void Trevix::onScreenLocked()
{
    qInfo() << "Screen locked";
    setScreenLockState(true);
    tryToExecuteSystemSleepRelatedOperations();
    disconnectFromDevices(true);
}

void Trevix::onScreenUnlocked()
{
    qInfo() << "Screen unlocked";
    setScreenLockState(false);
    QTimer::singleShot(d->sessionTimings.unlockReconnectMs, this, [this] {
        ++d->eventCounters[QStringLiteral("unlockReconnect")];
        reloadPagePlugins();
        // The devices kept their connection dark: they are lit and redrawn, then any device
        // that came while the screen was locked is admitted.
        if (canvas())
            canvas()->onUnlockScreen();
        connectToDevices();
    });
}

void Trevix::onSystemWillSleep()
{
    qInfo() << "Computer going to sleep";
    KXPluginServer::instance()->setIsSleeping(true);
    if (KXPluginManager *plugins = KXPluginManager::instance())
        plugins->closeJsPlugins();
    setComputerSleepState(true);
    tryToExecuteSystemSleepRelatedOperations();
    disconnectFromDevices(false);
    // Returning lets the monitor give its sleep inhibitor back: the power acknowledgement.
}

void Trevix::onSystemDidWake()
{
    qInfo() << "Computer woke from sleep";
    KXPluginServer::instance()->setIsSleeping(false);
    KXPluginServer::instance()->sendGlobalEvent(QStringLiteral("systemDidWakeUp"), QString(), QString());
    setComputerSleepState(false);
    tryToExecuteSystemWakeUpRelatedOperations();
}

void Trevix::tryToExecuteSystemSleepRelatedOperations()
{
    if (d->wakeUpTimer) {
        d->wakeUpTimer->stop();
        delete d->wakeUpTimer;
    }
}

void Trevix::tryToExecuteSystemWakeUpRelatedOperations()
{
    tryToExecuteSystemSleepRelatedOperations();
    d->wakeUpTimer = new QTimer(this);
    d->wakeUpTimer->setSingleShot(true);
    d->wakeUpTimer->setTimerType(Qt::PreciseTimer);
    d->wakeUpTimer->setInterval(d->sessionTimings.wakeReconnectMs);
    connect(d->wakeUpTimer, &QTimer::timeout, this, [this] {
        ++d->eventCounters[QStringLiteral("wakeTimerFired")];
        if (d->wakeUpTimer)
            d->wakeUpTimer->deleteLater();
        if (isScreenLock())
            return; // the unlock reconnects
        ++d->eventCounters[QStringLiteral("wakeReconnect")];
        reloadPagePlugins();
        connectToDevices();
    });
    d->wakeUpTimer->start();
}

bool Trevix::isScreenLock() const { return d->admission && d->admission->isScreenLocked(); }

void Trevix::setScreenLockState(bool locked)
{
    if (d->admission)
        d->admission->setScreenLocked(locked);
    if (canvas())
        canvas()->setInputHeld(isScreenLock() || isComputerSleep());
}

bool Trevix::isComputerSleep() const { return d->admission && d->admission->isSleeping(); }

void Trevix::setComputerSleepState(bool sleeping)
{
    if (d->admission)
        d->admission->setSleeping(sleeping);
    if (canvas())
        canvas()->setInputHeld(isScreenLock() || isComputerSleep());
}

void Trevix::onUsbDeviceAdded(int vendorId, int productId, const QString &serialNumber)
{
    if (!isSupportedUsbDevice(vendorId, productId))
        return;
    QTimer::singleShot(d->sessionTimings.usbArrivalMs, this, [this, vendorId, productId, serialNumber] {
        handlingDeviceUnplugEvent(vendorId, productId, serialNumber, true);
    });
}

void Trevix::onUsbDeviceRemoved(int vendorId, int productId, const QString &serialNumber)
{
    if (!isSupportedUsbDevice(vendorId, productId))
        return;
    QTimer::singleShot(0, this, [this, vendorId, productId, serialNumber] {
        handlingDeviceUnplugEvent(vendorId, productId, serialNumber, false);
    });
}
