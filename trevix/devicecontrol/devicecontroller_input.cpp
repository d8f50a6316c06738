// The input road: the device's reports (and the ones its view makes) through the family's
// driver to keyEvent.
#include "devicecontrol/devicecontroller.h"

#include "devicemodels/drivers/devicedrivers.h"
#include "kxlibrary/kxdevice.h"

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QTimer>

namespace {

// The driver of a model, looked up once: every report asks.
const DeviceDriver *driverOf(const QString &modelKey)
{
    static QMutex lock;
    static QHash<QString, const DeviceDriver *> drivers;
    const QMutexLocker locker(&lock);
    const auto it = drivers.constFind(modelKey);
    if (it != drivers.constEnd())
        return it.value();
    const DeviceDriver *driver = DeviceDrivers::forModel(modelKey);
    drivers.insert(modelKey, driver);
    return driver;
}

} // namespace

void DeviceController::handleReport(int code, int value)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, code, value] { handleReport(code, value); }, Qt::QueuedConnection);
        return;
    }
    const DeviceKeyEvents events = decodeReport(code, value);
    for (const DeviceKeyEvent &event : events)
        emit keyEvent(event);
}

DeviceReport DeviceController::deviceReport() const
{
    DeviceReport report;
    report.modelKey = m_device->getCurrentDeviceUUID();
    report.serialNumber = m_device->getSerialNumber();
    report.firmwareVersion = m_device->getFirmwareVersion();
    return report;
}

DeviceKeyEvents DeviceController::decodeReport(int code, int value) const
{
    if (!m_device)
        return {};
    DeviceReport report = deviceReport();
    report.code = code;
    report.value = value;
    const DeviceDriver *driver = driverOf(report.modelKey);
    return driver ? driver->decodeReport(report) : DeviceKeyEvents();
}

void DeviceController::setReportSchedule(DeviceReportReader::Schedule schedule)
{
    // The reader's schedule asks for this one at every step: a reader already made keeps its
    // state and its pending steps.
    m_reportSchedule = std::move(schedule);
}

void DeviceController::readReport(const QByteArray &bytes)
{
    if (!m_device)
        return;
    const QString model = m_device->getCurrentDeviceUUID();
    if (m_reportReaderModel != model) {
        m_reportReaderModel = model;
        const DeviceDriver *driver = driverOf(model);
        const DeviceReportReader::Schedule schedule = [this](int ms, std::function<void()> run) {
            if (m_reportSchedule)
                m_reportSchedule(ms, std::move(run));
            else
                QTimer::singleShot(ms, this, std::move(run));
        };
        m_reportReader = driver ? driver->makeReportReader(
                                      [this](int code, int value) { emit sigHandleKeyEvents(code, value); }, schedule)
                                : nullptr;
    }
    if (!m_reportReader)
        return;
    DeviceReport report = deviceReport();
    report.bytes = bytes;
    m_reportReader->read(report);
}

int DeviceController::keyLocation(int code) const
{
    const DeviceDriver *driver = m_device ? driverOf(m_device->getCurrentDeviceUUID()) : nullptr;
    return driver ? driver->keyLocation(code) : code;
}

