#include "hidota/hidotaupgrader.h"

#include "hidota/hidotadevicetransport.h"

#include "builtinaic/usbupgrader.h"
#include "deviceaccess/deviceaccess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

namespace {

constexpr qsizetype kHeader = 256;

struct Resolution
{
    QString path;
    QString error;
};

bool serialMatches(const HidDeviceEntry &entry, const QString &serial)
{
    return entry.serialNumber.trimmed().compare(serial, Qt::CaseInsensitive) == 0;
}

Resolution resolvePath(DeviceAccess &access, const HidOtaUpgrader::Request &request)
{
    QStringList candidates;
    for (const HidDeviceEntry &entry : access.hidEnumerate(request.vendorId, request.productId)) {
        if (!HidOtaUpgrader::matchesEndpoint(&entry, request.endpoint) || entry.path.isEmpty())
            continue;
        const QString path = QString::fromUtf8(entry.path);
        if (!request.path.isEmpty() && path.compare(request.path, Qt::CaseInsensitive) != 0)
            continue;
        if (!request.serialNumber.isEmpty() && !serialMatches(entry, request.serialNumber))
            continue;
        if (!candidates.contains(path, Qt::CaseInsensitive))
            candidates << path;
    }
    if (candidates.size() == 1)
        return {candidates.first(), {}};
    if (candidates.isEmpty())
        return {{}, QStringLiteral("Selected HID OTA endpoint is unavailable; no fallback to another device")};
    return {{}, QStringLiteral("Multiple HID OTA devices match; select a specific path or serial")};
}

// Without a serial number the device is known by its path, and, because it may come back on
// another hidraw node, by the USB port it sits on.
bool selectedDevicePresent(DeviceAccess &access, const HidOtaUpgrader::Request &request, const QString &resolvedPath,
                           const QString &portPath)
{
    for (const HidDeviceEntry &entry : access.hidEnumerate(request.vendorId, request.productId)) {
        if (!HidOtaUpgrader::matchesEndpoint(&entry, request.endpoint))
            continue;
        if (!request.serialNumber.isEmpty()) {
            if (serialMatches(entry, request.serialNumber))
                return true;
            continue;
        }
        const QString path = QString::fromUtf8(entry.path);
        if (path.compare(resolvedPath, Qt::CaseInsensitive) == 0)
            return true;
        if (!portPath.isEmpty() && BuiltinAic::UsbUpgrader::portForApplicationHid(access, path) == portPath)
            return true;
    }
    return false;
}

}

HidOtaUpgrader::HidOtaUpgrader(QObject *parent)
    : QObject(parent)
{
    setWaits({});
}

void HidOtaUpgrader::setWaits(const Waits &waits)
{
    m_waits = waits;
    if (!m_waits.clockMs) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_waits.clockMs = [timer] { return timer->elapsed(); };
    }
    if (!m_waits.pause)
        m_waits.pause = [](int ms) { QThread::msleep(ulong(ms)); };
}

bool HidOtaUpgrader::matchesEndpoint(const HidDeviceEntry *info, const Endpoint &endpoint)
{
    if (!info || endpoint.interfaceNumber < -1 || endpoint.interfaceNumber > 255)
        return false;
    if (endpoint.interfaceNumber >= 0 && endpoint.interfaceNumber != info->interfaceNumber)
        return false;
    if (!endpoint.pathContains.isEmpty() && !QString::fromUtf8(info->path).contains(endpoint.pathContains, Qt::CaseInsensitive))
        return false;
    if (endpoint.usagePage >= 0 && endpoint.usagePage != info->usagePage)
        return false;
    if (endpoint.usage >= 0 && endpoint.usage != info->usage)
        return false;
    return true;
}

quint32 HidOtaUpgrader::calculateFirmwareCrc(const QByteArray &image)
{
    return HidOtaProtocol::calculateBodyCrc(image.mid(kHeader));
}

HidOtaUpgrader::Result HidOtaUpgrader::finish(Result result, const QString &code, const QString &message)
{
    result.code = code;
    result.message = message;
    result.success = code == QLatin1String("SUCCESS");
    emit logMessage(message);
    return result;
}

void HidOtaUpgrader::emitStage(HidOtaProtocol::Stage stage)
{
    static const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("Status.ReadDevice"), QStringLiteral("Reading device")},
        {QStringLiteral("Status.EraseStart"), QStringLiteral("Erase start")},
        {QStringLiteral("Status.Erasing"), QStringLiteral("Erasing")},
        {QStringLiteral("Status.EraseDone"), QStringLiteral("Erased")},
        {QStringLiteral("Status.Writing"), QStringLiteral("Writing")},
        {QStringLiteral("Status.WriteDone"), QStringLiteral("Written")},
        {QStringLiteral("Current Status: CRC Verify"), QStringLiteral("CRC check")},
    };
    const int index = int(stage);
    if (index >= 0 && index < texts.size())
        emit stageChanged(texts[index].first, texts[index].second);
}

HidOtaUpgrader::Result HidOtaUpgrader::upgrade(DeviceAccess &access, const Request &request)
{
    Result result;
    if (request.vendorId == 0 || request.productId == 0 || request.timeoutMs <= 0 || request.reconnectTimeoutMs <= 0)
        return finish(result, QStringLiteral("HID_OTA_INVALID_REQUEST"), QStringLiteral("Invalid HID OTA target or timeout"));

    // The whole file is read and sized before any HID call.
    QFile file(request.firmwarePath);
    if (!file.open(QIODevice::ReadOnly))
        return finish(result, QStringLiteral("FIRMWARE_OPEN_FAILED"), file.errorString());
    if (file.size() <= kHeader || file.size() >= 0x7FFFFFFF)
        return finish(result, QStringLiteral("INVALID_FIRMWARE"), QStringLiteral("Complete BIN must exceed 256 bytes and fit a Qt byte buffer"));
    const QByteArray image = file.readAll();
    if (image.size() != file.size())
        return finish(result, QStringLiteral("FIRMWARE_READ_FAILED"), QStringLiteral("Firmware could not be read completely"));
    result.firmwareCrc = calculateFirmwareCrc(image);

    if (access.hidInit() != 0)
        return finish(result, QStringLiteral("HID_INIT_FAILED"), QStringLiteral("HIDAPI initialization failed"));
    const Resolution resolution = resolvePath(access, request);
    if (resolution.path.isEmpty())
        return finish(result, QStringLiteral("HID_OTA_ENDPOINT_MISSING"), resolution.error);
    const QString portPath = request.serialNumber.isEmpty() ? BuiltinAic::UsbUpgrader::portForApplicationHid(access, resolution.path) : QString();
    emit logMessage(QStringLiteral("HID OTA target VID=0x%1 PID=0x%2 path=%3 bytes=%4 CRC=0x%5")
                        .arg(request.vendorId, 4, 16, QLatin1Char('0'))
                        .arg(request.productId, 4, 16, QLatin1Char('0'))
                        .arg(resolution.path)
                        .arg(image.size())
                        .arg(result.firmwareCrc, 8, 16, QLatin1Char('0')));

    {
        std::unique_ptr<HidDeviceHandle> device = access.hidOpen(resolution.path.toUtf8());
        if (!device)
            return finish(result, QStringLiteral("HID_OPEN_FAILED"), QStringLiteral("Unable to open selected HID OTA endpoint"));
        HidOtaDeviceTransport transport(*device, request.endpoint.reportId, request.timeoutMs, m_waits.pause);
        emit stageChanged(QStringLiteral("Status.Handshake"), QStringLiteral("Handshake"));
        QString error;
        if (!transport.handshake(error))
            return finish(result, QStringLiteral("HID_OTA_HANDSHAKE_FAILED"), error);

        HidOtaProtocol::FirmwareUpgradeClient client(&transport);
        int lastPercent = -1;
        client.log = [this](const QString &text) { emit logMessage(text); };
        client.stage = [this](HidOtaProtocol::Stage stage) { emitStage(stage); };
        client.progress = [this, &lastPercent](qint64 acknowledged, qint64 total) {
            const int percent = int(acknowledged * 100 / total);
            if (percent != lastPercent) {
                lastPercent = percent;
                emit progressChanged(percent);
            }
        };
        const HidOtaProtocol::UpgradeResult outcome = client.upgrade(image, 55);
        result.deviceVersion = outcome.deviceVersion;
        result.startAddress = outcome.startAddress;
        result.bytesWritten = outcome.bytesWritten;
        if (!outcome.success)
            return finish(result, QStringLiteral("HID_OTA_FAILED"), outcome.message);
    } // the device is closed here, on every path

    emit stageChanged(QStringLiteral("Status.Reconnecting"), QStringLiteral("Reconnecting"));
    const qint64 start = m_waits.clockMs();
    bool seenAbsent = false;
    while (m_waits.clockMs() - start < request.reconnectTimeoutMs) {
        const bool present = selectedDevicePresent(access, request, resolution.path, portPath);
        if (!present)
            seenAbsent = true;
        else if (seenAbsent)
            return finish(result, QStringLiteral("SUCCESS"), QStringLiteral("HID OTA CRC acknowledged; selected device disconnected and reconnected"));
        m_waits.pause(100);
    }
    return finish(result, QStringLiteral("HID_OTA_RECONNECT_UNCONFIRMED"),
                  QStringLiteral("Device acknowledged CRC, but disconnect/reconnect was not confirmed; verify firmware after reconnecting"));
}
