#pragma once

#include "hidota/hidotaprotocol.h"

#include <QObject>
#include <QString>

#include <functional>

class DeviceAccess;
struct HidDeviceEntry;

// One HID OTA upgrade of one selected device: request and file checks, exactly one matching
// HID interface, echo handshake, erase, write and finish, then the device must disappear and
// come back within the reconnect window.
class HidOtaUpgrader : public QObject
{
    Q_OBJECT

public:
    struct Endpoint
    {
        qint32 interfaceNumber = 3;
        QString pathContains;
        qint32 usagePage = -1;
        qint32 usage = -1;
        quint8 reportId = 0;
    };

    struct Request
    {
        QString firmwarePath;
        quint16 vendorId = 0;
        quint16 productId = 0;
        QString serialNumber;
        QString path;
        Endpoint endpoint;
        qint32 timeoutMs = 5000;
        qint32 reconnectTimeoutMs = 15000;
    };

    struct Result
    {
        bool success = false;
        QString code;
        QString message;
        quint32 deviceVersion = 0;
        quint32 startAddress = 0;
        quint32 firmwareCrc = 0;
        qint32 bytesWritten = 0;
    };

    // The clock of the reconnect window and the pauses (1 ms after each answer, 100 ms
    // between polls); tests put their own in place so nothing waits.
    struct Waits
    {
        std::function<qint64()> clockMs;
        std::function<void(int)> pause;
    };

    explicit HidOtaUpgrader(QObject *parent = nullptr);

    void setWaits(const Waits &waits);
    // The upgrade through this device access (on the caller's thread).
    Result upgrade(DeviceAccess &access, const Request &request);

    static bool matchesEndpoint(const HidDeviceEntry *info, const Endpoint &endpoint);
    static quint32 calculateFirmwareCrc(const QByteArray &image);

signals:
    void progressChanged(int confirmedPercent);
    void stageChanged(const QString &translationKey, const QString &fallbackText);
    void logMessage(const QString &message);

private:
    Result finish(Result result, const QString &code, const QString &message);
    void emitStage(HidOtaProtocol::Stage stage);

    Waits m_waits;
};
