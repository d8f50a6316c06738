#pragma once

#include "hidota/hidotaprotocol.h"

#include "deviceaccess/deviceaccess.h"

#include <functional>

// The HID OTA frames in 65-byte output reports and 64-byte input reports on one open device.
class HidOtaDeviceTransport : public HidOtaProtocol::IProtocolTransport
{
public:
    HidOtaDeviceTransport(HidDeviceHandle &device, quint8 reportId, int timeoutMs, std::function<void(int)> pause);

    bool exchange(const QByteArray &frame, QByteArray &input, QString &error);
    HidOtaProtocol::Response transact(const QByteArray &frame) override;
    bool handshake(QString &error);

    static QByteArray handshakeFrame();

private:
    HidDeviceHandle &m_device;
    quint8 m_reportId;
    int m_timeoutMs;
    std::function<void(int)> m_pause;
};
