// The input road: every report of the device is decoded here once, through the family's
// driver: key reports to keyEvent, the other reports through the family's reader (the events
// it makes leave as keyEvent too) and to the typed replies.
#include "devicecontrol/devicecontroller.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/dunveldriver.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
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

// The keyboards' replies for their web page, counted for the whole program: a reply that
// spans several reports is followed wherever they come from.
DeviceReports::WebReplyCount &webReplies()
{
    static DeviceReports::WebReplyCount count;
    return count;
}

} // namespace

void DeviceController::handleReport(int code, int value)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, code, value] { handleReport(code, value); }, Qt::QueuedConnection);
        return;
    }
    emitEvents(decodeReport(code, value));
}

void DeviceController::emitEvents(DeviceKeyEvents events)
{
    const QString model = modelKey();
    const QString serial = serialNumber();
    for (DeviceKeyEvent &event : events) {
        event.modelKey = model;
        event.serialNumber = serial;
        emit keyEvent(event);
    }
}

void DeviceController::setInputModes(const DeviceInputModes &modes)
{
    m_inputModes = modes;
}

void DeviceController::setWebPageReports(const QList<QByteArray> &commands, std::function<void(const QByteArray &)> hear)
{
    m_webPageCommands = commands;
    m_webPageHear = std::move(hear);
}

bool DeviceController::isWebPageReport(const QByteArray &report, const QList<QByteArray> &commands)
{
    for (const QByteArray &command : commands) {
        if (report.startsWith(command))
            return true;
    }
    return false;
}

void DeviceController::setDroppingKeyReports(bool dropping)
{
    m_droppingKeyReports = dropping;
}

DeviceReport DeviceController::deviceReport() const
{
    DeviceReport report;
    report.modelKey = m_device->getCurrentDeviceUUID();
    report.serialNumber = m_device->getSerialNumber();
    report.firmwareVersion = m_device->getFirmwareVersion();
    report.modes = m_inputModes;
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
        DeviceReportReader::Output output;
        output.events = [this](const DeviceKeyEvents &events) { emitEvents(events); };
        output.log = [this](const QString &line) { emit sigPrintLog(line); };
        output.schedule = schedule;
        m_reportReader = driver ? driver->makeReportReader(std::move(output)) : nullptr;
    }
    if (m_reportReader) {
        DeviceReport report = deviceReport();
        report.bytes = bytes;
        m_reportReader->read(report);
    }
    emitReplies(bytes);
}

void DeviceController::emitReplies(const QByteArray &report)
{
    const QString model = m_device->getCurrentDeviceUUID();
    const DeviceModelRecord &record = DeviceModelRecords::of(model);
    // A Pirrel Pro with its touch firmware reports its strip as touches (its driver's reader
    // reads them).
    const bool stripTouches = PirrelStripDriver::reportsTouches(deviceReport());
    // The keyboards' configuration reports and what their web page asked for.
    if (record.isKeyboard() && !stripTouches) {
        if (DeviceReports::isConfigurationReport(report, 7))
            emit sigKeyboardConfiguration(DeviceReports::configuration(report));
        // Every keyboard report is counted, whether a page listens or not; a page also
        // hears the reports that begin with a command it registered.
        const bool reply = webReplies().follows(report);
        if (m_webPageHear && (reply || isWebPageReport(report, m_webPageCommands)))
            m_webPageHear(report);
    }
    if (record.isListed(ModelList::FullScreenClickScreens)) {
        if (const std::optional<QPoint> point = DeviceReports::screenClick(report))
            emit sigScreenClick(*point, DunvelDriver::isLeftHanded());
    }
    if (DeviceDatasheet::getOriginType(model) == OriginJorsk) {
        if (const std::optional<DeviceReports::ScreenTouch> touch = DeviceReports::screenTouch(report))
            emit sigScreenTouch(*touch);
        return;
    }
    if (stripTouches)
        return;
    if (record.hasCardStrip()) {
        // The Tolvane keyboard answers every connect packet with an acknowledgement.
        if (DeviceReports::isConnectAcknowledgement(report))
            emit sigConnectAcknowledged();
        else if (const std::optional<DeviceReports::StripTouch> touch = DeviceReports::stripTouch(report))
            emit sigStripTouch(*touch);
        return;
    }
    if (record.isKeyboard())
        return;
    if (record.isGrelpScreen()) {
        const int progress = calibrationProgress(report);
        if (progress >= 0 && progress <= 15)
            emit sigCalibrationProgress(progress);
    }
}

