// Screensavers, boot videos, GIFs and boot logos: the uploads of the screen windows, the
// device's upload signals and reports forwarded to them, and the streamed screen frames.
#include "devicecontrol/devicecontroller.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QMetaMethod>

namespace {

ImageStruct commandOf(const QByteArray &payload, bool flag)
{
    ImageStruct made;
    made.command = ImageStructCommand::CommandPacket;
    made.flag = flag;
    made.payload = payload;
    return made;
}

} // namespace

void DeviceController::forwardPanelSignals()
{
    if (!m_device)
        return;
    KXDevice *device = m_device.data();
    connect(device, &KXDevice::sigSetUploadProgressMaxSize, this, &DeviceController::sigUploadSteps);
    connect(device, &KXDevice::sigUpdateLogoUploadProgress, this, &DeviceController::sigUploadProgress);
    connect(device, &KXDevice::sigLogoUploaded, this, &DeviceController::sigUploadFinished);
    connect(device, &KXDevice::sigLogoUploadError, this, &DeviceController::sigUploadError);
    connect(device, &KXDevice::sigExceededLogoSizeLimit, this, &DeviceController::sigUploadTooLarge);
    // The macro editor's answers, decoded while it listens (no other window reads them).
    connect(device, &KXDevice::sigReadData, this, [this](const QByteArray &report) {
        if (isSignalConnected(QMetaMethod::fromSignal(&DeviceController::sigMacroReply)))
            emit sigMacroReply(KeyboardMacroPackets::readReply(report));
    });
    connect(device, &KXDevice::sigSuccessfullyConnectedToHidDevice, this, &DeviceController::sigConnected);
}

void DeviceController::uploadMedia(const QList<ImageStruct> &records, bool wakeFirst)
{
    if (!m_device)
        return;
    if (wakeFirst)
        m_device->wakeScreen();
    QList<ImageStruct> batch = records;
    batch << m_device->getTrailingRecord();
    m_device->submitRecordList(batch, false);
}

void DeviceController::startBootVideo()
{
    if (m_device)
        m_device->submitRecordList({commandOf(DeviceProtocol::bootVideoStart(), true)}, false);
}

void DeviceController::uploadBootVideo(const ImageStruct &video, int startGapMs, bool showAfter)
{
    if (!m_device)
        return;
    if (startGapMs > 0) {
        startBootVideo();
        // The device needs the gap between the start record and the video; it is in the send
        // queue, so nothing waits here.
        for (int gap = startGapMs; gap > 0; gap -= 1000)
            m_device->queuePause(qMin(gap, 1000));
    }
    if (showAfter)
        m_device->submitRecordList({video, m_device->getTrailingRecord()}, false);
    else
        m_device->submitRecord(video, false);
}

void DeviceController::stopVideoUpload(bool longForm)
{
    if (m_device)
        m_device->submitRecord(
            commandOf(longForm ? DeviceProtocol::interruptVideoControl() : DeviceProtocol::interruptVideo(), false),
            false);
}

void DeviceController::uploadBootLogo(const QList<ImageStruct> &records, bool wakeFirst)
{
    if (!m_device)
        return;
    QList<ImageStruct> batch = records;
    batch << m_device->getTrailingRecord();
    // A screen that is off is woken either way; wakeFirst wakes it even when it counts as on.
    if (wakeFirst)
        m_device->wakeScreen();
    else
        m_device->prepareForWrite();
    m_device->submitRecordList(batch, true);
}

void DeviceController::uploadSettings(const QList<ImageStruct> &records)
{
    if (!m_device)
        return;
    QList<ImageStruct> batch = records;
    batch << m_device->getUploadFinishedCommand();
    m_device->insertSettings(batch);
}

bool DeviceController::sendScreenFrame(const QByteArray &jpeg)
{
    if (!m_device || !m_device->isHidDeviceOpen() || jpeg.isEmpty())
        return false;
    ImageStruct record;
    record.command = ImageStructCommand::CompositeFrame;
    record.payload = jpeg;
    m_device->submitRecord(record, false);
    return true;
}

bool DeviceController::sendStripFrame(const QList<ImageStruct> &parts)
{
    if (!m_device || !m_device->isHidDeviceOpen())
        return false;
    for (const ImageStruct &part : parts)
        m_device->submitRecord(part, false);
    return true;
}

void DeviceController::cancelUpload()
{
    if (m_device)
        m_device->cancelTransfer();
}

void DeviceController::dropQueuedWrites()
{
    if (m_device)
        m_device->clearSendQueue();
}

bool DeviceController::isBusy() const { return m_device && m_device->isBusy(); }
