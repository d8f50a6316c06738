#pragma once

#include <QAtomicInteger>
#include <QImage>
#include <QMutex>
#include <QPointer>

#include "devicecontrol/devicecontroller.h"
#include "keys/kxactioncanvaslabel.h"

// What the key hands to its device: the device's controller (images and commands go through
// it; its writer thread orders them), whether a refresh sends the key's picture, and whether
// the picture changed since the last send.
class KeyDeviceOutput
{
public:
    // The device's controller; null when the key has none or it went away.
    DeviceController *controller() const { return m_controller.data(); }
    void setController(DeviceController *controller) { m_controller = controller; }
    // A controller whose device is open.
    bool hasOpenDevice() const { return m_controller && m_controller->isOpen(); }
    // The most bytes one picture of a key may take on a device of `model`: 2560 on a model of
    // small wireless images while its controller is connected wirelessly, else `fallback`.
    int imageByteLimit(const QString &model, int fallback) const;
    // Clears the picture of the device key at location (its low byte) on an open device: a
    // Varnok device refreshes its keys after, a Tazmer device clears 100 ms later unless
    // context (the key) is gone by then.
    void clearKeyImage(QObject *context, int location);
    // The device's model key followed by the key's stored serial number (the settings group
    // of per-device background entries); empty without a device.
    QString deviceGroup(const QString &serialNumber) const
    {
        return m_controller ? m_controller->modelKey() + serialNumber : QString();
    }

    // Whether a refresh of the device sends the key's picture.
    KXActionCanvasLabel::SendImageState sendImageState() const { return m_sendImageState; }
    void setSendImageState(KXActionCanvasLabel::SendImageState state) { m_sendImageState = state; }
    bool sendsImages() const { return m_sendImageState == KXActionCanvasLabel::SendImage; }

    // The picture last handed to the device for the key (null when the last write was none
    // this side composed), to tell a repeat from a change.
    // Pictures are written from animation threads too.
    void noteWrittenPicture(const QImage &picture)
    {
        QMutexLocker locker(&m_writtenPictureLock);
        m_writtenPicture = picture;
    }
    bool showsAlready(const QImage &picture) const
    {
        QMutexLocker locker(&m_writtenPictureLock);
        return !picture.isNull() && picture == m_writtenPicture && hasOpenDevice();
    }

    // The key's picture changed (any thread); the device view's refresh takes the mark.
    void markImageDirty() { m_imageDirty.storeRelease(1); }
    bool takeImageDirty() { return m_imageDirty.fetchAndStoreOrdered(0) != 0; }

    // A knob's key report pair to an open device: the press on the owner's next turn of the
    // event loop, the release 20 ms later. Until 10 ms after the release further pairs are
    // dropped (false), as they are without an open device.
    bool sendKeyReportPair(QObject *owner, const DeviceController::KeyPairs &pairs);
    bool isKeyboardCommandBusy() const { return m_keyboardCommandBusy; }

    // How long after a key removed the device's background its clear command goes out: the
    // scene background (location) 200 ms, the screen-capture background (cap) 100 ms.
    static int backgroundClearDelay(bool cap);
    static void setBackgroundClearDelays(int locationMs, int capMs);

    // Commands of key actions to the device itself; without a controller they go nowhere.
    void requestKeyboardInformation();
    void setKeyboardLayout(bool windows);
    void setLedMode(int mode);
    void setKeyboardLedBrightness(int level);
    void setLedSpeed(int speed);
    void pressKeyboardKeys(const DeviceController::KeyPairs &keys);
    // The release of pressed keys; nothing when none were pressed.
    void releaseKeyboardKeys(const DeviceController::KeyPairs &pressed);
    void sendConsumerCode(quint8 code);
    void sendLightStripColours(const QList<quint8> &colours);
    void sendTextCommand(const QString &command);
    void sendBytes(const QList<quint8> &bytes);

private:
    QPointer<DeviceController> m_controller;
    KXActionCanvasLabel::SendImageState m_sendImageState = KXActionCanvasLabel::SendImage;
    QAtomicInteger<int> m_imageDirty{1};
    mutable QMutex m_writtenPictureLock;
    QImage m_writtenPicture;
    bool m_keyboardCommandBusy = false;
};
