#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxshownkeys.h"

#include "kxlibrary/kxdevicebackend.h"
#include "kxlibrary/kxdeviceengine.h"
#include "kxlibrary/kxdevicestate.h"
#include "kxlibrary/kxhidbackend.h"
#include "kxlibrary/protocol/kxreportcodec.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <QMetaObject>
#include <QTimer>

#include <mutex>


KXDevice::KXDevice(LanguageUtilities *language, QObject *parent)
    : QObject(parent), m_settings(std::make_unique<Settings>()),
      m_engine(std::make_unique<KXDeviceEngine>(this)), m_shownKeys(std::make_unique<KXShownKeys>())
{
    Q_UNUSED(language);
    qRegisterMetaType<ImageStruct>("ImageStruct");
    qRegisterMetaType<KXDevice *>("KXDevice*");
    m_screenOffTimer = new QTimer(this);
    m_screenOffTimer->setSingleShot(true);
    connect(m_screenOffTimer, &QTimer::timeout, this, &KXDevice::onScreenOffTimeout);
    // The device's own results (signals) run on this thread; so must its clean-up.
    connect(this, &KXDevice::sigLogoUploaded, this, [this] {
        if (m_settings->logoAfterUpload && m_settings->showLogoAfterUpload)
            QTimer::singleShot(m_settings->logoAfterUploadDelayMs, this, [this] {
                if (isHidDeviceOpen())
                    emit sigRefreshDisplay();
            });
        m_settings->uploadingLogo = false;
    });
}

KXDevice::~KXDevice()
{
    // Nothing is emitted from a dying object; the threads are joined before members go.
    m_engine->stop(0);
    m_settings->open = false;
}

// ---- Set-up ----

void KXDevice::setSoftwareUUID(const QString &softwareUuid)
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    m_settings->softwareUuid = softwareUuid;
}

QString KXDevice::getSoftwareUUID() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->softwareUuid;
}

void KXDevice::setCurrentDeviceUUID(const QString &modelKey)
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    m_settings->modelKey = modelKey;
}

QString KXDevice::getCurrentDeviceUUID() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->modelKey;
}

void KXDevice::setSupportAdjustBrightness(bool supported) { m_settings->supportBrightness = supported; }
void KXDevice::setSupportGetDeviceVersion(bool supported) { m_settings->supportVersion = supported; }
void KXDevice::setIsLampControlDevice(bool lamp) { m_settings->lamp = lamp; }
bool KXDevice::isLampControlDevice() const { return m_settings->lamp; }
void KXDevice::setOpenFlag(bool wakeOnOpen) { m_settings->wakeOnOpen = wakeOnOpen; }

void KXDevice::setAutoSleepEnabled(bool enabled)
{
    m_settings->autoSleep = enabled;
}

void KXDevice::setSupportDisplayLogoAfterUpload(bool supported, int delayMs)
{
    m_settings->logoAfterUpload = supported;
    m_settings->logoAfterUploadDelayMs = qMax(0, delayMs);
}

void KXDevice::setMaxPacketSubtractLenght(uint length) { m_settings->reservedReportBytes = length; }
void KXDevice::setScreenOffTime(qint64 ms) { m_settings->screenOffMs = ms; }
void KXDevice::setInitialBrightness(int percent) { m_settings->initialBrightness = qBound(0, percent, 100); }
void KXDevice::setCloseDrainTimeout(int ms) { m_settings->closeDrainMs = qMax(0, ms); }

void KXDevice::setQueueLimitBytes(qint64 bytes)
{
    m_settings->queueLimitBytes = bytes;
    m_engine->setQueueLimitBytes(bytes);
}

// ---- Open and close ----

bool KXDevice::openHidDevice(int vendorId, int productId, const QString &serialNumber,
                             int usagePage, int usage, quint8 reportId, int mode)
{
    if (isHidDeviceOpen())
        closeHidDevice();
    std::unique_ptr<KXDeviceBackend> backend =
        KXSimulatedDeviceHub::instance().createBackend(vendorId, productId, serialNumber);
    if (!backend)
        backend = std::make_unique<KXHidBackend>();
    KXDeviceOpenRequest request;
    request.vendorId = vendorId;
    request.productId = productId;
    request.serialNumber = serialNumber;
    request.usagePage = usagePage;
    request.usage = usage;
    request.reportId = reportId;
    request.mode = mode;
    request.reservedReportBytes = m_settings->reservedReportBytes;
    if (!backend->open(request)) {
        const QString error = backend->errorText();
        {
            std::lock_guard<std::mutex> lock(m_settings->textMutex);
            m_settings->lastError = error;
        }
        emit sigPrintLog(QStringLiteral("KXDevice: could not open %1:%2 %3: %4")
                             .arg(vendorId, 4, 16, QLatin1Char('0'))
                             .arg(productId, 4, 16, QLatin1Char('0'))
                             .arg(serialNumber, error));
        return false;
    }
    return openWithBackend(std::move(backend), vendorId, productId, serialNumber, mode);
}

bool KXDevice::openWithBackend(std::unique_ptr<KXDeviceBackend> backend, int vendorId,
                               int productId, const QString &serialNumber, int mode)
{
    Settings &s = *m_settings;
    m_shownKeys->forget(); // a new connection: the keys show what the device kept
    // Asked before the lock: a device may take its time to answer.
    QString firmware, hardware;
    if (s.supportVersion) {
        firmware = backend->queryFirmwareVersion().trimmed();
        hardware = backend->queryHardwareVersion().trimmed();
    }
    {
        std::lock_guard<std::mutex> lock(s.textMutex);
        s.vendorId = vendorId;
        s.productId = productId;
        s.mode = mode;
        const QString reported = backend->serialNumber();
        s.serialNumber = reported.isEmpty() ? serialNumber : reported;
        s.lastError.clear();
        s.firmwareVersion = firmware;
        s.hardwareVersion = hardware;
    }
    s.maxPacket = backend->outputReportSize();
    s.unsupported = !backend->canWrite();
    s.screenOff = false;
    m_engine->setQueueLimitBytes(s.queueLimitBytes);
    m_engine->setKeyEventsEnabled(s.keyEvents);
    m_engine->setReadReportsEnabled(s.readReports);
    m_engine->start(std::move(backend));
    s.open = true;

    if (s.wakeOnOpen && !s.unsupported) {
        wakeScreen();
        if (s.initialBrightness >= 0)
            setBrightness(s.initialBrightness, false);
    } else if (s.initialBrightness >= 0) {
        s.brightness = s.initialBrightness;
    }
    restartScreenOffTimer();
    emit sigPrintLog(QStringLiteral("KXDevice: opened %1:%2 %3")
                         .arg(vendorId, 4, 16, QLatin1Char('0'))
                         .arg(productId, 4, 16, QLatin1Char('0'))
                         .arg(getSerialNumber()));
    QMetaObject::invokeMethod(this, [this] { emit sigSuccessfullyConnectedToHidDevice(); },
                              Qt::QueuedConnection);
    return true;
}

bool KXDevice::open(int vendorId, int productId, const QString &serialNumber, int usagePage,
                    int usage, quint8 reportId, int mode)
{
    return openHidDevice(vendorId, productId, serialNumber, usagePage, usage, reportId, mode);
}

bool KXDevice::openHidDeviceBySerialNumber(int vendorId, int productId,
                                           const QString &serialNumber, int mode)
{
    return openHidDevice(vendorId, productId, serialNumber, -1, -1, 0, mode);
}

bool KXDevice::isUnsupportedDevice() const
{
    return isHidDeviceOpen() && m_settings->unsupported;
}

void KXDevice::closeHidDevice()
{
    finishClose(false, QString());
}

void KXDevice::close()
{
    closeHidDevice();
}

void KXDevice::handleTransportFailure(quint64 session, const QString &error)
{
    // The device was opened again before the failure of its earlier connection got here.
    if (session != m_engine->session())
        return;
    {
        std::lock_guard<std::mutex> lock(m_settings->textMutex);
        m_settings->lastError = error;
    }
    finishClose(true, error);
}

void KXDevice::finishClose(bool onError, const QString &error)
{
    if (!m_settings->open.exchange(false))
        return;
    m_shownKeys->forget();
    m_screenOffTimer->stop();
    // A normal close lets what is queued (the screen-off command) go out first.
    m_engine->stop(onError ? 0 : m_settings->closeDrainMs);
    const QString serial = getSerialNumber();
    // Posted like every other result, so it arrives after the signals the threads sent.
    QMetaObject::invokeMethod(this, [this, onError, serial, error] {
        emit sigPrintLog(onError ? QStringLiteral("KXDevice: %1 lost: %2").arg(serial, error)
                                 : QStringLiteral("KXDevice: %1 closed").arg(serial));
        if (onError)
            emit sigClosedHidDeviceConnectionOnError(serial, error);
        else
            emit sigClosedHidDeviceConnection(serial);
    }, Qt::QueuedConnection);
}

QString KXDevice::getLastError() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->lastError;
}

// ---- Queries ----

bool KXDevice::isHidDeviceOpen() const { return m_settings->open; }

int KXDevice::getVendorId() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->vendorId;
}

int KXDevice::getProductId() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->productId;
}

QString KXDevice::getSerialNumber() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->serialNumber;
}

QString KXDevice::readSerialNumber() const { return getSerialNumber(); }
QString KXDevice::currentSerialNumber() const { return getSerialNumber(); }

QString KXDevice::getFirmwareVersion() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->firmwareVersion;
}

QString KXDevice::getFirmwareVersionDotted() const
{
    return KXReportCodec::dottedVersion(getFirmwareVersion());
}

QString KXDevice::getHardwareFirmwareVersion() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->hardwareVersion;
}

QString KXDevice::getDeviceVersion() const { return getHardwareFirmwareVersion(); }
QString KXDevice::getStoredFirmwareVersion() const { return getFirmwareVersion(); }

void KXDevice::sendGetHardwareFirmwareVersion()
{
    // Asked on the writer thread so the question keeps its place among the writes.
    const bool queued = m_engine->enqueueTask([this](KXDeviceBackend &backend) {
        const QString firmware = backend.queryFirmwareVersion().trimmed();
        const QString hardware = backend.queryHardwareVersion().trimmed();
        QMetaObject::invokeMethod(this, [this, firmware, hardware] {
            {
                std::lock_guard<std::mutex> lock(m_settings->textMutex);
                if (!firmware.isEmpty())
                    m_settings->firmwareVersion = firmware;
                if (!hardware.isEmpty())
                    m_settings->hardwareVersion = hardware;
            }
            emit sigUpdateFirmwareVersionDisplay(firmware);
        }, Qt::QueuedConnection);
    });
    // A closed device cannot answer; say so at once rather than leave the caller waiting.
    if (!queued)
        QMetaObject::invokeMethod(this, [this] { emit sigUpdateFirmwareVersionDisplay(QString()); },
                                  Qt::QueuedConnection);
}

int KXDevice::getBrightness() const { return m_settings->brightness; }
int KXDevice::currentBrightness() const { return getBrightness(); }

int KXDevice::getCurrentConnectMethod() const
{
    std::lock_guard<std::mutex> lock(m_settings->textMutex);
    return m_settings->mode;
}

int KXDevice::getCurrentConnectStatus() const
{
    return isHidDeviceOpen() ? StatusConnected : StatusClosed;
}

int KXDevice::getMaxPacket() const { return isHidDeviceOpen() ? m_settings->maxPacket : 0; }
bool KXDevice::isBusy() const { return m_engine->busy(); }
int KXDevice::pendingRecordCount() const { return m_engine->pendingRecords(); }
