#include "hidota/hidotadevicetransport.h"

namespace {
constexpr int kReportSize = 65;
constexpr int kDataSize = 64;
}

HidOtaDeviceTransport::HidOtaDeviceTransport(HidDeviceHandle &device, quint8 reportId, int timeoutMs,
                                             std::function<void(int)> pause)
    : m_device(device)
    , m_reportId(reportId)
    , m_timeoutMs(timeoutMs)
    , m_pause(std::move(pause))
{
}

QByteArray HidOtaDeviceTransport::handshakeFrame()
{
    QByteArray frame(kDataSize, '\0');
    frame[0] = 0x0A;
    frame[2] = 0x01;
    return frame;
}

bool HidOtaDeviceTransport::exchange(const QByteArray &frame, QByteArray &input, QString &error)
{
    if (frame.isEmpty() || frame.size() >= kReportSize) {
        error = QStringLiteral("Invalid HID OTA report length");
        return false;
    }
    QByteArray report(kReportSize, '\0');
    report[0] = char(m_reportId);
    report.replace(1, frame.size(), frame);
    if (m_device.write(report) != kReportSize) {
        error = QStringLiteral("hid_write: %1").arg(m_device.errorText());
        return false;
    }
    QByteArray received;
    const int count = m_device.read(received, kReportSize, m_timeoutMs);
    if (count == 0) {
        error = QStringLiteral("HID OTA response timed out");
        return false;
    }
    if (count < 0) {
        error = QStringLiteral("hid_read: %1").arg(m_device.errorText());
        return false;
    }
    if (m_reportId != 0) {
        if (received.isEmpty() || quint8(received[0]) != m_reportId) {
            error = QStringLiteral("HID OTA Report ID mismatch");
            return false;
        }
        received.remove(0, 1);
    }
    if (received.size() != kDataSize) {
        error = QStringLiteral("HID OTA expected 64 input bytes, received %1").arg(received.size());
        return false;
    }
    input = received;
    if (m_pause)
        m_pause(1);
    return true;
}

HidOtaProtocol::Response HidOtaDeviceTransport::transact(const QByteArray &frame)
{
    HidOtaProtocol::Response response;
    QByteArray input;
    if (!exchange(frame, input, response.error))
        return response;
    const quint16 length = HidOtaProtocol::readLe16(input, 2);
    if (length >= 61) {
        response.error = QStringLiteral("HID OTA response length exceeds report capacity");
        return response;
    }
    return HidOtaProtocol::parseResponse(input.left(length + 4));
}

bool HidOtaDeviceTransport::handshake(QString &error)
{
    QByteArray answer;
    const QByteArray frame = handshakeFrame();
    if (!exchange(frame, answer, error))
        return false;
    if (answer != frame) {
        error = QStringLiteral("HID OTA echo mismatch: %1").arg(QString::fromLatin1(answer.left(16).toHex(' ')));
        return false;
    }
    return true;
}
