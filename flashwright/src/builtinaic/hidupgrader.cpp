#include "builtinaic/hidupgrader.h"

#include "builtinaic/firmwareimage.h"
#include "builtinaic/hidpackettransport.h"
#include "builtinaic/backendchoice.h"
#include "builtinaic/upgradeerror.h"
#include "builtinaic/upgradeguard.h"
#include "builtinaic/upgradeprotocol.h"

#include "deviceaccess/deviceaccess.h"

#include <QSet>

namespace BuiltinAic {

namespace {

HidUpgrader::Result failure(const QString &code, const QString &message, bool retryable = false)
{
    HidUpgrader::Result result;
    result.code = code;
    result.message = message;
    result.retryable = retryable;
    return result;
}

class NativeConnection : public HidUpgrader::Connection
{
public:
    explicit NativeConnection(std::unique_ptr<HidDeviceHandle> handle) : m_handle(std::move(handle)) {}

    int writeReport(const QByteArray &report) override
    {
        const int count = m_handle->write(report);
        if (count < 0)
            throw UpgradeError(QStringLiteral("HID write failed: %1").arg(errorText()));
        return count;
    }

    QByteArray readReport(int timeoutMs) override
    {
        QByteArray report;
        const int count = m_handle->read(report, 1024, timeoutMs);
        if (count == 0)
            throw UpgradeError(QStringLiteral("Timed out waiting for the HID answer (%1 ms).").arg(timeoutMs));
        if (count < 0)
            throw UpgradeError(QStringLiteral("HID read failed: %1").arg(errorText()));
        return report;
    }

private:
    QString errorText() const
    {
        const QString text = m_handle->errorText();
        return text.isEmpty() ? QStringLiteral("unknown HID error") : text;
    }

    std::unique_ptr<HidDeviceHandle> m_handle;
};

detail::ProtocolCallbacks protocolCallbacks(const HidUpgrader::Callbacks &callbacks)
{
    return {callbacks.log, callbacks.status, callbacks.progress};
}

}

QList<HidUpgrader::Endpoint> HidUpgrader::NativeBackend::enumerateBootloaders()
{
    if (m_access.hidInit() != 0)
        throw UpgradeError(QStringLiteral("Could not initialise HIDAPI."));
    QList<Endpoint> endpoints;
    for (const HidDeviceEntry &entry : m_access.hidEnumerate(kVendorId, kProductId)) {
        if (entry.path.isEmpty() || entry.interfaceNumber > 0)
            continue;
        endpoints.append({QString::fromUtf8(entry.path), QString()});
    }
    return endpoints;
}

std::unique_ptr<HidUpgrader::Connection> HidUpgrader::NativeBackend::open(const QString &path, int)
{
    auto handle = m_access.hidOpen(path.toUtf8());
    if (!handle)
        return nullptr;
    return std::make_unique<NativeConnection>(std::move(handle));
}

QList<HidUpgrader::Endpoint> HidUpgrader::enumerateEndpoints(DeviceAccess &access)
{
    return NativeBackend(access).enumerateBootloaders();
}

QString HidUpgrader::physicalUsbLocation(const QString &)
{
    return QString();
}

HidUpgrader::Result HidUpgrader::selectEndpoint(const QList<Endpoint> &endpoints, const Target &target)
{
    if (target.requireLocation && target.location.isEmpty())
        return failure(QStringLiteral("TARGET_LOCATION_MISSING"),
                       QStringLiteral("The chosen device's physical USB port before the switch is unknown, so the upgrade target cannot be tracked reliably."));
    QSet<QString> seen;
    QStringList candidates;
    for (const Endpoint &endpoint : endpoints) {
        if (endpoint.path.isEmpty() || seen.contains(endpoint.path))
            continue;
        seen.insert(endpoint.path);
        const bool pathMatches = target.path.isEmpty() || target.path == endpoint.path;
        const bool locationMatches = target.location.isEmpty()
            || target.location.compare(endpoint.location, Qt::CaseInsensitive) == 0;
        if (pathMatches && locationMatches)
            candidates << endpoint.path;
    }
    if (candidates.isEmpty())
        return failure(QStringLiteral("BOOTLOADER_NOT_FOUND"), QStringLiteral("The 33C3:8899 HID bootloader was not found."), true);
    if (candidates.size() > 1)
        return failure(QStringLiteral("BOOTLOADER_AMBIGUOUS"),
                       QStringLiteral("More than one matching HID bootloader is present; refusing to burn the first one."));
    Result result;
    result.success = true;
    result.code = QStringLiteral("TARGET_SELECTED");
    result.bootloaderPath = candidates.first();
    return result;
}

HidUpgrader::Result HidUpgrader::upgrade(DeviceAccess &access, const Request &request, const Callbacks &callbacks, Backend *backend)
{
    detail::UpgradeGuard guard;
    if (!guard.acquired())
        return failure(QStringLiteral("UPGRADE_BUSY"), QStringLiteral("A built-in firmware upgrade is already running."));
    if (request.timeoutMs <= 0)
        return failure(QStringLiteral("INVALID_TIMEOUT"), QStringLiteral("The command time-out must be greater than 0."));

    Result result;
    std::unique_ptr<Backend> ownBackend;
    std::unique_ptr<Connection> connection;
    try {
        const detail::FirmwareImage image = detail::FirmwareImage::forBurn(request.firmwarePath, request.preserveData,
                                                                           request.skipSpl, request.skippedPartitions);

        backend = detail::chooseBackend<NativeBackend>(backend, ownBackend, access);
        result = selectEndpoint(backend->enumerateBootloaders(), request.target);
        if (!result.success)
            return result;
        result.success = false;
        connection = backend->open(result.bootloaderPath, request.timeoutMs);
        if (!connection) {
            result.code = QStringLiteral("HID_OPEN_FAILED");
            result.message = QStringLiteral("Cannot open the chosen HID bootloader.");
            result.retryable = true;
            return result;
        }
        if (callbacks.log)
            callbacks.log(QStringLiteral("BUILTINUPG built-in HID upgrade: %1\nfirmware SHA-256: %2").arg(result.bootloaderPath, image.sha256));
        if (callbacks.started)
            callbacks.started();
        if (callbacks.progress)
            callbacks.progress(0);

        detail::HidPacketTransport transport(*connection, callbacks, request.timeoutMs, result.writeStarted);
        detail::UpgradeProtocol protocol(transport, protocolCallbacks(callbacks));
        const int count = image.partitions.size();
        if (callbacks.log) {
            if (request.preserveData)
                callbacks.log(QStringLiteral("Lovask HID keeps data: image.target.data skipped, %1 components sent; using the 0x0A/0x0B session.").arg(count));
            if (request.skipSpl)
                callbacks.log(QStringLiteral("[SPL-skipping verification build] HID does not send image.target.spl and keeps image.updater.spl; %1 components this time. Keeping SPL on the device and recovery after power loss are not yet verified.").arg(count));
            if (!request.skippedPartitions.isEmpty())
                callbacks.log(QStringLiteral("Server HID partition plan: skipping %1; sending %2 components.")
                                  .arg(request.skippedPartitions.join(QLatin1Char(',')))
                                  .arg(count));
        }
        const bool partial = request.preserveData || request.skipSpl || !request.skippedPartitions.isEmpty();
        protocol.burn(image, partial);
        result.success = true;
        result.code = QStringLiteral("FLASH_SUCCESS");
        result.message = QStringLiteral("Built-in HID firmware written and component results checked.");
        result.retryable = false;
        if (callbacks.progress)
            callbacks.progress(100);
    } catch (const std::exception &error) { // UpgradeError among them: its what() is the UTF-8 text
        result.success = false;
        result.retryable = false;
        result.code = QStringLiteral("BUILTIN_FLASH_FAILED");
        result.message = QString::fromUtf8(error.what());
    }
    return result;
}

HidUpgrader::Result HidUpgrader::reset(DeviceAccess &access, const QString &bootloaderPath, const Callbacks &callbacks, int timeoutMs,
                                       Backend *backend)
{
    detail::UpgradeGuard guard;
    if (!guard.acquired())
        return failure(QStringLiteral("UPGRADE_BUSY"), QStringLiteral("A built-in firmware upgrade is already running."));
    if (timeoutMs <= 0 || bootloaderPath.isEmpty())
        return failure(QStringLiteral("RESET_TARGET_MISSING"), QStringLiteral("The exact bootloader path of the last burn is missing, or the time-out is invalid."));

    Result result;
    std::unique_ptr<Backend> ownBackend;
    try {
        backend = detail::chooseBackend<NativeBackend>(backend, ownBackend, access);
        result = selectEndpoint(backend->enumerateBootloaders(), Target{bootloaderPath, QString(), false});
        if (!result.success) {
            result.retryable = false;
            return result;
        }
        result.success = false;
        std::unique_ptr<Connection> connection = backend->open(result.bootloaderPath, timeoutMs);
        if (!connection) {
            result.code = QStringLiteral("RESET_OPEN_FAILED");
            result.message = QStringLiteral("Cannot open the bootloader of the last burn; no reset was sent to any other device.");
            return result;
        }
        detail::HidPacketTransport transport(*connection, callbacks, timeoutMs, result.writeStarted);
        detail::UpgradeProtocol protocol(transport, protocolCallbacks(callbacks));
        protocol.reset();
        result.success = true;
        result.code = QStringLiteral("RESET_SENT");
        result.message = QStringLiteral("Built-in reset sent; the device has not yet been seen reconnecting normally.");
    } catch (const std::exception &error) {
        result.success = false;
        result.code = QStringLiteral("BUILTIN_RESET_FAILED");
        result.message = QString::fromUtf8(error.what());
    }
    return result;
}

}
