// KXDevice: the write operations and the device commands built on them.
#include "kxlibrary/kxdevice.h"

#include "kxlibrary/kxdeviceengine.h"
#include "kxlibrary/kxdevicestate.h"
#include "kxlibrary/kxshownkeys.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QTimer>

#include <chrono>
#include <thread>

#include <algorithm>
#include <limits>

namespace {

ImageStruct commandRecord(const QByteArray &packet) { return DeviceProtocol::commandRecord(packet); }

// Pictures, animations, screensavers, videos and logos report their transfer through the
// upload signals however they are handed over: the screensaver and animation windows write
// them with the flag false and follow the signals all the same.
bool isUploadRecord(const ImageStruct &record)
{
    switch (record.command) {
    case ImageStructCommand::UploadStart:
    case ImageStructCommand::Screensaver:
    case ImageStructCommand::Animation:
    case ImageStructCommand::UploadEnd:
    case ImageStructCommand::Logo:
        return !record.isEmpty();
    default:
        return false;
    }
}

bool carriesUpload(const QList<ImageStruct> &records)
{
    return std::any_of(records.cbegin(), records.cend(), isUploadRecord);
}

} // namespace

// ---- Writes ----

// A batch that is one key's image, alone or followed by the command that shows what was
// written, may stand in for an older one of the same key still waiting (see the engine).
int KXDevice::replaceableKey(const QList<ImageStruct> &records) const
{
    if (records.isEmpty() || records.size() > 2)
        return -1;
    const ImageStruct &image = records.first();
    if (image.command != ImageStructCommand::KeyImage || image.flag || image.keyIndex < 0)
        return -1;
    if (records.size() == 2 && records.at(1) != getTrailingRecord())
        return -1;
    return image.keyIndex;
}

void KXDevice::submitRecord(const ImageStruct &record, bool flag)
{
    if (isUploadRecord(record)) {
        submitRecordList({record}, flag);
        return;
    }
    if (!isHidDeviceOpen() || record.isEmpty() || writesHeld())
        return;
    m_shownKeys->noteQueued({record}, getTrailingRecord());
    m_engine->enqueue({record}, flag, false, false, replaceableKey({record}));
}

void KXDevice::submitRecordList(const QList<ImageStruct> &records, bool flag)
{
    const bool upload = flag || carriesUpload(records);
    // Every upload call ends with one outcome, also one that cannot start.
    if (upload && (!isHidDeviceOpen() || records.isEmpty())) {
        const QString message = isHidDeviceOpen() ? QStringLiteral("The upload holds nothing to send.")
                                                  : QStringLiteral("The device is not connected.");
        QMetaObject::invokeMethod(this, [this, message] { emit sigLogoUploadError(message); },
                                  Qt::QueuedConnection);
        return;
    }
    if (!isHidDeviceOpen())
        return;
    if (writesHeld()) {
        if (upload)
            refuseUpload(false);
        return;
    }
    if (flag)
        m_settings->uploadingLogo = true;
    if (upload)
        m_shownKeys->forget();
    else
        m_shownKeys->noteQueued(records, getTrailingRecord());
    if (!m_engine->enqueue(records, flag, upload, false, upload ? -1 : replaceableKey(records)) && upload)
        refuseUpload(flag);
}

void KXDevice::submitKeyImageToEncode(const QList<ImageStruct> &records, std::function<QByteArray()> encode,
                                      qint64 expectedBytes)
{
    if (!isHidDeviceOpen() || records.isEmpty() || !encode || writesHeld())
        return;
    const ImageStruct &image = records.first();
    if (image.command == ImageStructCommand::KeyImage && image.keyIndex != kFullScreenKeyIndex) {
        m_shownKeys->noteQueuedToEncode(image.keyIndex);
        m_shownKeys->noteQueued(records.mid(1), getTrailingRecord());
    } else {
        m_shownKeys->forget();
    }
    m_engine->enqueueEncoded(records, std::move(encode), expectedBytes, replaceableKey(records));
}

void KXDevice::refuseUpload(bool flag)
{
    // The engine stopped taking records (a transport failure not handled yet): the upload
    // never starts, and says so like one that cannot start.
    if (flag)
        m_settings->uploadingLogo = false;
    QMetaObject::invokeMethod(this, [this] { emit sigLogoUploadError(QStringLiteral("The device is not connected.")); },
                              Qt::QueuedConnection);
}


void KXDevice::submitRecordDirect(const ImageStruct &record, bool flag)
{
    if (!isHidDeviceOpen() || record.isEmpty() || writesHeld())
        return;
    // Ahead of what is queued: what the keys will show is no longer the queue's order.
    m_shownKeys->forget();
    m_engine->enqueue({record}, flag, false, true);
}

void KXDevice::queuePause(int ms)
{
    if (!isHidDeviceOpen() || ms <= 0)
        return;
    const auto gap = std::chrono::milliseconds(qMin(ms, 1000));
    m_engine->enqueueTask([gap](KXDeviceBackend &) { std::this_thread::sleep_for(gap); });
}

void KXDevice::insertSettings(const QList<ImageStruct> &records)
{
    // A settings transfer that ends with the upload-finished record is an upload: it posts
    // its steps, its progress and one outcome, like the other uploads.
    const bool upload = carriesUpload(records);
    if (!isHidDeviceOpen() || writesHeld()) {
        if (upload)
            refuseUpload(false);
        return;
    }
    m_shownKeys->forget();
    if (!m_engine->enqueue(records, false, upload, false) && upload)
        refuseUpload(false);
}

ImageStruct KXDevice::getUploadFinishedCommand() const
{
    ImageStruct record;
    record.command = ImageStructCommand::UploadEnd;
    record.payload = DeviceProtocol::uploadFinished();
    return record;
}

ImageStruct KXDevice::getTrailingRecord() const
{
    return commandRecord(DeviceProtocol::showWritten());
}

ImageStruct KXDevice::imageFollowUpRecord() const { return getTrailingRecord(); }

void KXDevice::enqueueCommandPacket(const QByteArray &packet, bool direct, bool keysKept)
{
    if (!isHidDeviceOpen() || writesHeld())
        return;
    if (!keysKept || direct)
        m_shownKeys->forget();
    m_engine->enqueue({commandRecord(packet)}, false, false, direct);
}

bool KXDevice::knowsShownKeys() const { return isHidDeviceOpen() && !writesHeld() && m_shownKeys->isKnown(); }

int KXDevice::submitChangedKeyImages(const QList<ImageStruct> &images, const QList<int> &blankKeys)
{
    if (!isHidDeviceOpen() || writesHeld())
        return 0;
    int changed = 0;
    const QList<ImageStruct> records = m_shownKeys->changedRecords(
        images, blankKeys, ImageStruct(), // the caller ends the batch with sendRefreshCommand
        [](int key) { return commandRecord(DeviceProtocol::clearKey(quint8(key))); }, &changed);
    if (!records.isEmpty())
        m_engine->enqueue(records, false, false, false);
    return changed;
}

// ---- Commands ----

void KXDevice::sendTextCommand(const QString &text, bool flag)
{
    sendByteCommand(text.toUtf8(), flag);
}

void KXDevice::sendByteCommand(const QByteArray &bytes, bool flag)
{
    if (!isHidDeviceOpen() || bytes.isEmpty() || writesHeld())
        return;
    m_shownKeys->forget();
    m_engine->enqueue({commandRecord(bytes)}, flag, false, false);
}

void KXDevice::sendLampControlFile(const QString &text, bool flag) { sendTextCommand(text, flag); }

void KXDevice::sendLampControlData(const QList<quint8> &bytes, bool flag)
{
    QByteArray data;
    data.reserve(bytes.size());
    for (quint8 b : bytes)
        data.append(char(b));
    sendLampControlData(data, flag);
}

void KXDevice::sendLampControlData(const QByteArray &bytes, bool flag) { sendByteCommand(bytes, flag); }

void KXDevice::addModeChangedCommand(quint8 mode)
{
    enqueueCommandPacket(DeviceProtocol::displayMode(mode));
}

void KXDevice::sendChangeDirectionCommand(quint8 first, quint8 second)
{
    enqueueCommandPacket(DeviceProtocol::direction(first, second));
}

void KXDevice::sendBLEFCommand() { enqueueCommandPacket(DeviceProtocol::bleFlag()); }
void KXDevice::notifyNearLinkConnected() { enqueueCommandPacket(DeviceProtocol::linkStateRequest(), false, true); }
void KXDevice::sendClearAllCommand() { clearKeyImage(0xFF); }
void KXDevice::clearAllImages() { sendClearAllCommand(); }

void KXDevice::clearKeyImage(quint8 keyIndex)
{
    enqueueCommandPacket(DeviceProtocol::clearKey(keyIndex), false, true);
    if (keyIndex == 0xFF)
        m_shownKeys->clearedAll();
    else
        m_shownKeys->noteClearedKey(keyIndex);
}

void KXDevice::sendRefreshCommand() { enqueueCommandPacket(DeviceProtocol::showWritten(), false, true); }
void KXDevice::clearPendingWrites()
{
    // Records dropped or a transfer stopped part-way: the keys show something else than noted.
    if (m_engine->clear())
        m_shownKeys->forget();
}

void KXDevice::setWritesHeld(bool held)
{
    m_writesHeld = held;
    if (held) {
        m_engine->clear();
        m_shownKeys->forget();
    }
}
void KXDevice::clearSendQueue() { clearPendingWrites(); }
void KXDevice::resetSendState() { m_engine->resetOverflow(); }
void KXDevice::cancelTransfer() { m_engine->cancelUploads(); }

void KXDevice::wakeScreen()
{
    m_settings->screenOff = false;
    enqueueCommandPacket(DeviceProtocol::wakeScreen());
}

void KXDevice::resetDisplay() { sendClearAllCommand(); }

void KXDevice::prepareForWrite()
{
    if (isScreenOff())
        wakeScreen();
}

void KXDevice::setKeyEventsEnabled(bool enabled)
{
    m_settings->keyEvents = enabled;
    m_engine->setKeyEventsEnabled(enabled);
}

bool KXDevice::isReadReportEnabled() const { return m_settings->readReports; }

void KXDevice::setReadReportEnabled(bool enabled)
{
    m_settings->readReports = enabled;
    m_engine->setReadReportsEnabled(enabled);
}

void KXDevice::setBrightness(int percent, bool store)
{
    const int level = qBound(0, percent, 100);
    m_settings->brightness = level;
    if (store)
        m_settings->initialBrightness = level;
    if (m_settings->supportBrightness)
        enqueueCommandPacket(DeviceProtocol::brightness(quint8(level)), false, true);
}

void KXDevice::setScreenBrightness(int percent, bool store) { setBrightness(percent, store); }
void KXDevice::applyBrightness(int percent, bool store) { setBrightness(percent, store); }
void KXDevice::increaseBrightness(int step) { setBrightness(getBrightness() + qAbs(step), false); }
void KXDevice::decreaseBrightness(int step) { setBrightness(getBrightness() - qAbs(step), false); }

void KXDevice::applyScreenOffTime(qint64 ms)
{
    setScreenOffTime(ms);
    restartScreenOffTimer();
}

void KXDevice::stopScreenOffTimer() { m_screenOffTimer->stop(); }

void KXDevice::sendScreenOffCommand()
{
    enqueueCommandPacket(DeviceProtocol::screenOff());
}

void KXDevice::enterSleep()
{
    if (!isHidDeviceOpen())
        return;
    stopScreenOffTimer();
    m_settings->screenOff = true;
    // With automatic sleep off, sigTurnOffTheScreen only asks: the device view answers with
    // what its model needs (the screen-off command, or a keyboard's own sleep packet).
    if (m_settings->autoSleep)
        sendScreenOffCommand();
    emit sigTurnOffTheScreen();
}

void KXDevice::onScreenOffTimeout()
{
    enterSleep();
}

void KXDevice::noteUserActivity(qint64 value)
{
    Q_UNUSED(value);
    if (!isHidDeviceOpen())
        return;
    if (isScreenOff()) {
        wakeScreen();
        emit sigRefreshDisplay();
    }
    restartScreenOffTimer();
}

void KXDevice::resetSleepTimer(qint64 value) { noteUserActivity(value); }
void KXDevice::noteUserActivity() { noteUserActivity(-1); }

void KXDevice::resyncDevice()
{
    if (!isHidDeviceOpen())
        return;
    clearPendingWrites();
    m_shownKeys->forget(); // the device restarted: its keys show what it chose
    resetSendState();
    m_settings->screenOff = false;
    if (m_settings->supportVersion)
        sendGetHardwareFirmwareVersion();
}

void KXDevice::updateUploadLogoState(bool uploading, bool showAfterUpload)
{
    m_settings->uploadingLogo = uploading;
    m_settings->showLogoAfterUpload = showAfterUpload;
}

qint64 KXDevice::getScreenOffTime() const { return m_settings->screenOffMs; }
bool KXDevice::isScreenOffTimerActive() const { return m_screenOffTimer->isActive(); }
bool KXDevice::isScreenOff() const { return m_settings->screenOff; }

void KXDevice::restartScreenOffTimer(qint64 value)
{
    Q_UNUSED(value);
    const qint64 ms = m_settings->screenOffMs;
    // "Follow the system" leaves the screen to the desktop's own idle handling.
    if (!isHidDeviceOpen() || ms <= 0 || ms > std::numeric_limits<int>::max()) {
        m_screenOffTimer->stop();
        return;
    }
    m_screenOffTimer->start(int(ms));
}
