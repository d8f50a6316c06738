#include "canvas/canvasdevicerouting.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "os/sessioneventmonitor.h"

#include <QDebug>

CanvasDeviceRouting::CanvasDeviceRouting(KXActionCanvasWidget *canvas, QObject *parent)
    : QObject(parent), m_canvas(canvas)
{
}

void CanvasDeviceRouting::attachSessionEvents(SessionEventMonitor *monitor)
{
    if (!monitor)
        return;
    auto lock = [this] {
        if (m_canvas)
            m_canvas->onLockScreen();
    };
    auto unlock = [this] {
        if (m_canvas)
            m_canvas->onUnlockScreen();
    };
    connect(monitor, &SessionEventMonitor::sigScreenLocked, this, lock);
    connect(monitor, &SessionEventMonitor::sigSystemWillSleep, this, lock);
    connect(monitor, &SessionEventMonitor::sigScreenUnlocked, this, unlock);
    // Woken without a lock screen: no unlock follows, so the devices come back now.
    connect(monitor, &SessionEventMonitor::sigSystemDidWake, this, [monitor, unlock] {
        if (!monitor->isScreenLocked())
            unlock();
    });
}

void CanvasDeviceRouting::connectToDevice(int vendorId, int productId, const QString &serialNumber)
{
    if (!m_canvas)
        return;
    const QString key = QStringLiteral("%1:%2:%3").arg(vendorId).arg(productId).arg(serialNumber);
    if (m_inProgress.contains(key)) {
        qWarning().noquote() << QString::fromUtf8("Ignoring a re-entrant device connection request");
        return;
    }
    if (Utilities::isLampControlDevice(vendorId, productId)) {
        m_canvas->onLampDeviceConnected(vendorId, productId, serialNumber);
        return;
    }
    const QString model = KXCoreConfiguration::getDeviceByVidPid(vendorId, productId);
    if (model == QLatin1String("UnknownDevice"))
        return;
    if (KXActionCanvasWidget::classifyModel(model).group == KXActionCanvasWidget::ViewGroup::Unsupported) {
        qInfo().noquote() << "No view for the device" << model << "- it is not shown.";
        return;
    }
    int usagePage = -1, usage = -1, reportId = 0;
    if (!Utilities::get_usagePage_usage_reportId(usagePage, usage, reportId, model)) {
        usagePage = -1;
        usage = -1;
        reportId = 0;
    }
    m_inProgress.insert(key);
    m_canvas->onDeviceConnected(vendorId, productId, serialNumber, usagePage, usage, quint8(reportId));
    m_inProgress.remove(key);
    emit sigDeviceUnlocked(model, serialNumber);
}

void CanvasDeviceRouting::disconnectFromDevice(int vendorId, int productId, const QString &serialNumber)
{
    if (!m_canvas)
        return;
    if (Utilities::isLampControlDevice(vendorId, productId))
        m_canvas->onLampDeviceDisconnected(vendorId, productId, serialNumber);
    else
        m_canvas->onDeviceDisconnected(vendorId, productId, serialNumber);
}
