/*
 * Passes a key's commands to its device controller and turns them into nothing when the controller
 * is gone. The controller is held through a QPointer, so every path tests it again, including the
 * delayed steps. Most calls are handed straight on; the timed ones are the key report pair, which
 * is guarded by a busy flag, and the delayed clearing of a picture.
 */
#include "keys/keydeviceoutput.h"

#include "actions/actionclock.h"
#include "actions/devicehotkeys.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/devicedatasheet.h"

#include <QTimer>

#include <atomic>

namespace {

// Atomic and shared by all outputs, so the delays can be read and replaced from different threads.
std::atomic<int> s_locationDelayMs{200};
std::atomic<int> s_capDelayMs{100};

} // namespace

int KeyDeviceOutput::imageByteLimit(const QString &model, int fallback) const
{
    if (DeviceModelRecords::of(model).hasSmallWirelessImages() && m_controller && m_controller->connectionMethod() == 2)
        return 2560;
    return fallback;
}

int KeyDeviceOutput::backgroundClearDelay(bool cap)
{
    return cap ? s_capDelayMs.load() : s_locationDelayMs.load();
}

void KeyDeviceOutput::setBackgroundClearDelays(int locationMs, int capMs)
{
    s_locationDelayMs.store(locationMs);
    s_capDelayMs.store(capMs);
}

// A pair sent at 0 ms is released about 20 ms later and the flag falls at about 30 ms; a call in
// between returns false and is not queued. True means the pair was accepted, not that the device
// has received it.
bool KeyDeviceOutput::sendKeyReportPair(QObject *owner, const DeviceController::KeyPairs &pairs)
{
    if (!hasOpenDevice() || m_keyboardCommandBusy)
        return false;
    // Set before the press is scheduled, so a second call in the same turn of the event loop is
    // already refused.
    m_keyboardCommandBusy = true;
    // The owner is the key, which holds this output: its steps never outlive it.
    ActionClock::after(owner, 0, [this, owner, pairs] {
        pressKeyboardKeys(pairs);
        // An empty pair has nothing to release, so the flag is dropped at once instead of after
        // the two delays.
        if (pairs.isEmpty()) {
            m_keyboardCommandBusy = false;
            return;
        }
        const DeviceController::KeyPairs releaseOrder = DeviceHotkeys::releaseOrder(pairs);
        ActionClock::after(owner, 20, [this, owner, releaseOrder] {
            releaseKeyboardKeys(releaseOrder);
            ActionClock::after(owner, 10, [this] { m_keyboardCommandBusy = false; });
        });
    });
    return true;
}

void KeyDeviceOutput::requestKeyboardInformation()
{
    if (m_controller)
        m_controller->requestKeyboardInformation();
}

void KeyDeviceOutput::setKeyboardLayout(bool windows)
{
    if (m_controller)
        m_controller->setKeyboardLayout(windows);
}

void KeyDeviceOutput::setLedMode(int mode)
{
    if (m_controller)
        m_controller->setLedMode(mode);
}

void KeyDeviceOutput::setKeyboardLedBrightness(int level)
{
    if (m_controller)
        m_controller->setKeyboardLedBrightness(level);
}

void KeyDeviceOutput::setLedSpeed(int speed)
{
    if (m_controller)
        m_controller->setLedSpeed(speed);
}

void KeyDeviceOutput::pressKeyboardKeys(const DeviceController::KeyPairs &keys)
{
    if (m_controller)
        m_controller->pressKeyboardKeys(keys);
}

// The list only decides whether a release is sent; the controller's release call takes no keys.
void KeyDeviceOutput::releaseKeyboardKeys(const DeviceController::KeyPairs &pressed)
{
    if (m_controller && !pressed.isEmpty())
        m_controller->releaseKeyboardKeys();
}

void KeyDeviceOutput::sendConsumerCode(quint8 code)
{
    if (m_controller)
        m_controller->sendConsumerCode(code);
}

void KeyDeviceOutput::sendLightStripColours(const QList<quint8> &colours)
{
    if (m_controller)
        m_controller->sendLightStripColours(colours);
}

void KeyDeviceOutput::sendTextCommand(const QString &command)
{
    if (m_controller)
        m_controller->sendTextCommand(command);
}

void KeyDeviceOutput::sendBytes(const QList<quint8> &bytes)
{
    if (!m_controller)
        return;
    QByteArray data;
    data.reserve(bytes.size());
    // The cast to char keeps the bit pattern, so values above 127 reach the device unchanged.
    for (quint8 byte : bytes)
        data.append(char(byte));
    m_controller->sendByteCommand(data);
}

void KeyDeviceOutput::clearKeyImage(QObject *context, int location)
{
    if (!hasOpenDevice())
        return;
    const int family = DeviceDatasheet::getOriginType(m_controller->modelKey());
    // Only the low byte names the key: location 258 (0x102) clears index 2.
    const quint8 index = quint8(location & 0xFF);
    if (family == OriginVarnok) {
        m_controller->clearKeyImage(index);
        m_controller->refreshKeyImages();
    } else if (family == OriginTazmer) {
        // The controller can go away during the 100 ms, so the timer holds a QPointer and tests
        // it, while context cancels the timer when the key is destroyed.
        QPointer<DeviceController> controller = m_controller;
        QTimer::singleShot(100, Qt::PreciseTimer, context, [controller, index] {
            if (controller)
                controller->clearKeyImage(index);
        });
    } else {
        m_controller->clearKeyImage(index);
    }
}
