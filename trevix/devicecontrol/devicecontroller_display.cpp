// DeviceController: the background, the touch strip, the display and the brightness, and the
// device set-up and signals the device view needs.
#include "devicecontrol/devicecontroller.h"

#include "devicecontrol/devicecommands.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

using DeviceCommands::deviceOpen;

// Builds the device object, configures it and hands it to a new controller. Nothing is opened
// here: the caller still runs prepareOpen and then open, so the settings below are in place before
// the first packet goes out.
QSharedPointer<DeviceController> DeviceController::create(const Setup &setup, QObject *deviceParent)
{
    // The object has two owners from here on: the shared pointer and, when deviceParent is not
    // null, the Qt parent. releaseDeviceParent has to run before that parent deletes its children,
    // or the object would be deleted a second time when the last shared pointer goes.
    QSharedPointer<KXDevice> device(new KXDevice(nullptr, deviceParent));
    // The view answers sigTurnOffTheScreen with what the model needs (screen-off command or
    // sleep packet), so the layer must not send its own as well.
    device->setAutoSleepEnabled(false);
    device->setSoftwareUUID(setup.softwareUuid);
    // The model key is stored as the device's UUID, next to the software UUID above. Both are
    // plain QStrings, so the compiler would not notice them being swapped.
    device->setCurrentDeviceUUID(setup.modelKey);
    device->setSupportAdjustBrightness(setup.adjustableBrightness);
    device->setSupportDisplayLogoAfterUpload(setup.logoAfterUpload, 3000);
    device->setSupportGetDeviceVersion(setup.askVersion);
    device->setIsLampControlDevice(false);
    // This is Qt's factory function, not a recursive call. The controller gets no QObject parent,
    // so the returned shared pointer alone decides how long it lives.
    return QSharedPointer<DeviceController>::create(device);
}

// To be called once per controller: the connections are not unique ones, so a second call would
// make every signal below go out twice.
void DeviceController::forwardDisplaySignals()
{
    KXDevice *device = m_device.data();
    if (!device)
        return;
    // Direct connections: each forward runs where the device emits, so a receiver's own
    // connection type (queued or not) decides the thread, as with the device itself.
    connect(device, &KXDevice::sigTurnOffTheScreen, this, &DeviceController::sigTurnOffTheScreen, Qt::DirectConnection);
    // A slot connected directly to one of these signals runs on the thread the device emitted
    // from. An automatic connection compares that thread with the receiver's, so a GUI object is
    // still reached through its event loop when the device emits from another thread.
    connect(device, &KXDevice::sigPrintLog, this, &DeviceController::sigPrintLog, Qt::DirectConnection);
    connect(device, &KXDevice::sigSoftwareNotification, this, &DeviceController::sigSoftwareNotification,
            Qt::DirectConnection);
    connect(device, &KXDevice::sigWriteThreadHasStarted, this, &DeviceController::sigWriteThreadHasStarted,
            Qt::DirectConnection);
    connect(device, &KXDevice::sigClosedHidDeviceConnection, this, &DeviceController::sigClosedHidDeviceConnection,
            Qt::DirectConnection);
    connect(device, &KXDevice::sigClosedHidDeviceConnectionOnError, this,
            &DeviceController::sigClosedHidDeviceConnectionOnError, Qt::DirectConnection);
    connect(device, &KXDevice::sigRefreshDisplay, this, &DeviceController::sigRefreshDisplay, Qt::DirectConnection);
    connect(device, &KXDevice::sigNearLinkConnectStatus, this, &DeviceController::sigNearLinkConnectStatus,
            Qt::DirectConnection);
    connect(device, &KXDevice::sigTooMuchDataWaitingToBeSent, this, &DeviceController::sigTooMuchDataWaitingToBeSent,
            Qt::DirectConnection);
    connect(device, &KXDevice::sigErrorIOPending, this, &DeviceController::sigErrorIOPending, Qt::DirectConnection);
}

void DeviceController::setReservedReportBytes(uint bytes)
{
    if (m_device)
        m_device->setMaxPacketSubtractLenght(bytes);
}

void DeviceController::prepareOpen(bool wakeOnOpen, qint64 screenOffMs, bool setScreenOffTime, int initialBrightness)
{
    if (!m_device)
        return;
    m_device->setOpenFlag(wakeOnOpen);
    // With setScreenOffTime false, screenOffMs is ignored and the device object keeps the time it
    // already has.
    if (setScreenOffTime)
        m_device->setScreenOffTime(screenOffMs);
    m_device->setInitialBrightness(initialBrightness);
}

bool DeviceController::open(int vendorId, int productId, const QString &serialNumber, int usagePage, int usage,
                            int reportId, bool wireless)
{
    if (!m_device)
        return false;
    // Success takes both a true result from openHidDevice and a connection that is open
    // afterwards; after a failed call the second question is not asked. The report id is cut to
    // one byte, so callers must keep it within 0..255 (256 would arrive as 0).
    return m_device->openHidDevice(vendorId, productId, serialNumber, usagePage, usage, quint8(reportId),
                                   wireless ? KXDevice::ModeWireless : KXDevice::ModeWired)
           && m_device->isHidDeviceOpen();
}

bool DeviceController::close()
{
    // No device counts as closed, so a caller waiting for the close to succeed is not held up by
    // an empty controller.
    if (!m_device)
        return true;
    if (m_device->isHidDeviceOpen()) {
        // The order matters: the timer stops first so that it does not fire into the closing, and
        // the screen-off command needs the connection that closeHidDevice then takes away.
        m_device->stopScreenOffTimer();
        m_device->sendScreenOffCommand();
        m_device->closeHidDevice();
    }
    // Asks the device again instead of assuming success, so a connection that stayed open is
    // reported as false.
    return !m_device->isHidDeviceOpen();
}

void DeviceController::setKeyEventsEnabled(bool enabled)
{
    if (m_device)
        m_device->setKeyEventsEnabled(enabled);
}

QString DeviceController::reportedSerialNumber() const
{
    return m_device ? m_device->readSerialNumber() : QString();
}

QList<QJsonObject> DeviceController::connectedInterfaces()
{
    return KXDevice::getAllConnectedDevices();
}

void DeviceController::releaseDeviceParent()
{
    // Leaves the shared pointers as the only owners. Calling it again changes nothing.
    if (m_device)
        m_device->setParent(nullptr);
}

void DeviceController::setBrightness(int percent, bool store)
{
    if (m_device)
        m_device->setBrightness(percent, store);
}

void DeviceController::clearBackground(int area)
{
    // This check has to cover a null device as well as a closed one, because m_device is used
    // below without another test. The other operations guarded by deviceOpen rely on the same.
    if (!deviceOpen(m_device.data()))
        return;
    ImageStruct record = DeviceProtocol::commandRecord(DeviceProtocol::clearBackground(area));
    record.flag = true;
    m_device->submitRecord(record, false);
}

// Returns the header and hands the picture back through encoded. The encoding has to come first
// because the header carries its size in bytes. Position, width and height are those of the image
// as passed in: an 800 x 480 image is announced as 800 x 480, whatever the encoder arguments are.
QByteArray DeviceController::backgroundPicturePacket(const QImage &image, int x, int y, QByteArray &encoded,
                                                     int layer, bool png) const
{
    const QString model = modelKey();
    // The format is settled before the model is looked at, so a PNG is encoded alike for every
    // model. Among the JPEG cases the Grelp test comes first and wins for a model that also has
    // low-quality backgrounds.
    if (png) {
        encoded = Utilities::QImageToQByteArray(image, "PNG", -1, false, 0, false, false);
    } else if (DeviceModelRecords::of(model).isGrelpScreen()) {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 60, true, 270, false, false);
    } else if (DeviceModelRecords::of(model).hasLowQualityBackgrounds()) {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 40, true, 180, false, false);
    } else {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 60, true, 180, false, false);
    }
    return DeviceProtocol::backgroundPictureHeader(quint32(encoded.size()), x, y, image.width(), image.height(),
                                                   layer, png);
}

bool DeviceController::setBackgroundPicture(const QImage &image, int x, int y, bool upper, int payloadGapMs)
{
    // Refuses only a missing device. A true result means that header, gap and payload were queued,
    // not that the device shows the picture yet.
    if (!m_device)
        return false;
    QByteArray encoded;
    // Layers are not numbered like the areas of clearBackground: the lower picture is layer 2 here
    // but area 0 there. Encoding happens before the lock is taken, so the frame threads do not
    // wait for it.
    const QByteArray header = backgroundPicturePacket(image, x, y, encoded, upper ? 1 : 2, false);
    // A header announcing no picture would leave the layer in an unknown state.
    if (encoded.isEmpty())
        return false;
    QMutexLocker locker(&m_pictureLock);
    m_device->submitRecord(DeviceProtocol::commandRecord(header), false);
    // The gap is itself an entry in the send queue, so it must be queued between the header and
    // the payload. The lock is held over all three calls: a frame slipping in after the header
    // would arrive where the device expects this payload.
    m_device->queuePause(payloadGapMs);
    ImageStruct payload = DeviceProtocol::commandRecord(encoded);
    payload.flag = true;
    m_device->submitRecord(payload, false);
    return true;
}

bool DeviceController::setBackgroundFrame(const QImage &image, int x, int y)
{
    if (!deviceOpen(m_device.data()) || image.isNull())
        return false;
    QByteArray encoded;
    const QByteArray header = backgroundPicturePacket(image, x, y, encoded, 0, false);
    if (encoded.isEmpty())
        return false;
    // Called from the decoder and sender threads. The header and its picture go as one batch.
    QMutexLocker locker(&m_pictureLock);
    // The batch keeps its own two records together; the lock is there to keep it out of the gap
    // between the header and payload of setBackgroundPicture.
    m_device->submitRecordList({DeviceProtocol::commandRecord(header), DeviceProtocol::commandRecord(encoded)}, false);
    return true;
}

void DeviceController::setTouchStripImage(const QImage &image, int x, int y)
{
    if (!deviceOpen(m_device.data()) || image.isNull())
        return;
    QByteArray encoded;
    const QByteArray header = backgroundPicturePacket(image, x, y, encoded, 0, true);
    m_device->submitRecordList({DeviceProtocol::commandRecord(header), DeviceProtocol::commandRecord(encoded)}, false);
}

void DeviceController::clearTouchStrip()
{
    if (deviceOpen(m_device.data()))
        m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::clearTouchStrip()), false);
}

void DeviceController::setTolvaneStripImage(const QList<QByteArray> &parts, quint8 counter)
{
    if (!deviceOpen(m_device.data()))
        return;
    for (const ImageStruct &record : tolvaneStripRecords(parts, counter))
        m_device->submitRecord(record, false);
}

// Each part becomes two records, header first, in list order. Three parts with counter 5 give six
// records: header (0, 5, size of part 0), part 0, header (1, 5, size of part 1), part 1, and so
// on. All headers of one picture share the counter. The casts to qint8 keep the byte: counter 200
// is passed as -56, the same eight bits.
QList<ImageStruct> DeviceController::tolvaneStripRecords(const QList<QByteArray> &parts, quint8 counter)
{
    QList<ImageStruct> records;
    for (int part = 0; part < parts.size(); ++part) {
        records.append(DeviceProtocol::commandRecord(
            DeviceProtocol::tolvaneStripHeader(qint8(part), qint8(counter), quint32(parts.at(part).size()))));
        records.append(DeviceProtocol::commandRecord(parts.at(part)));
    }
    return records;
}

void DeviceController::setDisplayMode(quint8 mode)
{
    if (m_device)
        m_device->submitRecordList({DeviceProtocol::commandRecord(DeviceProtocol::displayMode(mode), mode)}, false);
}

void DeviceController::setDeviceMode(quint8 command)
{
    if (m_device)
        m_device->addModeChangedCommand(command);
}

void DeviceController::setTransferMode(int mode)
{
    // The packet knows only on and off, while the record also carries the number as given: mode 3
    // builds the same packet as mode 1, but its record holds 3.
    if (m_device)
        m_device->submitRecordList({DeviceProtocol::commandRecord(DeviceProtocol::transferMode(mode != 0), mode)}, false);
}

void DeviceController::turnScreenOff()
{
    if (m_device)
        m_device->sendScreenOffCommand();
}

void DeviceController::stopScreenOffTimer()
{
    if (m_device)
        m_device->stopScreenOffTimer();
}

void DeviceController::wakeScreen()
{
    if (m_device)
        m_device->wakeScreen();
}

void DeviceController::sleepKeyboard()
{
    // submitRecordDirect instead of submitRecord: the command does not wait behind pictures
    // already in the queue. wakeKeyboard does the same.
    if (deviceOpen(m_device.data()))
        m_device->submitRecordDirect(DeviceProtocol::commandRecord(DeviceProtocol::keyboardSleep()), false);
}

void DeviceController::wakeKeyboard()
{
    if (deviceOpen(m_device.data()))
        m_device->submitRecordDirect(DeviceProtocol::commandRecord(DeviceProtocol::keyboardWake()), false);
}

void DeviceController::setDirection(quint8 first, quint8 second)
{
    if (deviceOpen(m_device.data()))
        m_device->sendChangeDirectionCommand(first, second);
}

void DeviceController::startCalibration()
{
    if (deviceOpen(m_device.data()))
        m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::calibrationStart()), false);
}

int DeviceController::calibrationProgress(const QByteArray &report)
{
    return DeviceProtocol::calibrationAckStatus(report);
}

void DeviceController::setKeyboardWebMode(bool on)
{
    if (deviceOpen(m_device.data()))
        m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::keyboardWebMode(on)), false);
}

void DeviceController::setKeyboardLayer(quint8 page)
{
    if (deviceOpen(m_device.data()))
        m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::keyboardLayer(page)), false);
}

void DeviceController::requestKeyboardInformation()
{
    if (m_device)
        m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::keyboardInformationRequest()), false);
}

void DeviceController::setLightStrip(const QList<quint8> &bytes)
{
    if (!deviceOpen(m_device.data()))
        return;
    // Bytes past the limit are dropped and the rest is still sent, unlike sendLightStripColours,
    // which refuses a list that does not fit. A shorter list passes through whole.
    const QList<quint8> fitted = bytes.mid(0, DeviceProtocol::kLightStripPayload);
    m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::lightStrip(fitted)), false);
}

// Works on the packet kept from the previous call, so swatches set earlier keep their colours when
// another one changes. The first call starts from an empty m_lightSwatches, which is why the
// packet goes through lightSwatches before a colour is put into it.
void DeviceController::setLightSwatch(int position, const QColor &colour)
{
    // The GUI thread's swatches only: no lock.
    m_lightSwatches = DeviceProtocol::lightSwatches(m_lightSwatches);
    // Only red, green and blue are taken; alpha is ignored. QColor gives them as 0..255, so the
    // casts lose nothing: QColor(255, 128, 0) goes in as 255, 128, 0.
    if (colour.isValid())
        m_lightSwatches = DeviceProtocol::withSwatchColour(m_lightSwatches, position, quint8(colour.red()),
                                                           quint8(colour.green()), quint8(colour.blue()));
    // The packet is already updated at this point, so a colour set without a device is remembered
    // and goes out with a later change.
    if (m_device)
        m_device->submitRecord(DeviceProtocol::commandRecord(m_lightSwatches), false);
}

QByteArray DeviceController::lightSwatchPacket() const
{
    // Empty until setLightSwatch has run for the first time.
    return m_lightSwatches;
}

void DeviceController::requestLinkState()
{
    if (m_device)
        m_device->notifyNearLinkConnected();
}

void DeviceController::sendLinkFlag()
{
    if (m_device)
        m_device->sendBLEFCommand();
}

void DeviceController::pauseWrites(int ms)
{
    if (m_device)
        m_device->queuePause(ms);
}

void DeviceController::dropPendingWrites()
{
    if (m_device)
        m_device->clearPendingWrites();
}

void DeviceController::resetSendState()
{
    if (m_device)
        m_device->resetSendState();
}

// First step of a full redraw: clear once, call writeKeyImage for each key, then showWrittenKeys
// once. For 15 keys that is one clear, 15 writes and one show.
void DeviceController::clearAllKeys()
{
    if (m_device)
        m_device->sendClearAllCommand();
}

void DeviceController::writeKeyImage(const ImageStruct &record)
{
    // Adds no record that makes the device show the image, unlike setKeyImage with followUp, so a
    // run of these calls has to end with showWrittenKeys.
    if (m_device)
        m_device->submitRecord(record, false);
}

void DeviceController::showWrittenKeys()
{
    if (m_device)
        m_device->sendRefreshCommand();
}

void DeviceController::resyncDevice()
{
    if (m_device)
        m_device->resyncDevice();
}

bool DeviceController::knowsShownKeys() const
{
    return m_device && m_device->knowsShownKeys();
}

int DeviceController::submitChangedKeyImages(const QList<ImageStruct> &images, const QList<int> &blankKeys)
{
    return m_device ? m_device->submitChangedKeyImages(images, blankKeys) : 0;
}

// The header only forward-declares KXDevice, so it repeats the constant for windows that do not
// include the device's header. prepareOpen hands the value on untranslated, so the two must stay
// equal; changing just one of them stops the build here.
static_assert(DeviceController::kScreenOffFollowSystem == KXDevice::kScreenOffFollowSystem);

void DeviceController::restartSleepTimer()
{
    if (m_device)
        m_device->restartScreenOffTimer(-1);
}
