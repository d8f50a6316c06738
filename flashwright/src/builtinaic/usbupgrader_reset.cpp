// The USB reset, confirmed by an ordinary HID device on the same port, and the access probe.
#include "builtinaic/usbupgrader.h"

#include "builtinaic/backendchoice.h"
#include "builtinaic/upgradeerror.h"
#include "builtinaic/upgradeguard.h"
#include "builtinaic/upgradeprotocol.h"
#include "builtinaic/usbcommands.h"
#include "builtinaic/usbpackettransport.h"

namespace BuiltinAic {

namespace {

constexpr int kPollMs = 100;

UsbUpgrader::Result failure(const QString &code, const QString &message)
{
    UsbUpgrader::Result result;
    result.code = code;
    result.message = message;
    return result;
}

bool isBootloader(const UsbUpgrader::Endpoint &endpoint)
{
    return endpoint.vendorId == 0x33C3 && (endpoint.productId == 0x6677 || endpoint.productId == 0x8899);
}

const QString kBusy = QStringLiteral("A built-in upgrade is already running.");

}

UsbUpgrader::Result UsbUpgrader::reset(DeviceAccess &access, const QString &portPath, const HidUpgrader::Callbacks &callbacks,
                                       int timeoutMs, Backend *backend)
{
    detail::UpgradeGuard guard;
    if (!guard.acquired())
        return failure(QStringLiteral("UPGRADE_BUSY"), kBusy);
    if (timeoutMs < 1 || portPath.isEmpty())
        return failure(QStringLiteral("USB_RESET_TARGET_MISSING"), QStringLiteral("The USB port of this burn is missing, or the time-out is invalid."));

    Result result;
    std::unique_ptr<Backend> ownBackend;
    try {
        backend = detail::chooseBackend<NativeBackend>(backend, ownBackend, access);
        // Only the boot loader of this burn's port is ever addressed.
        const Result selected = selectEndpoint(backend->enumerate(), {portPath, true});
        if (!selected.success)
            return failure(QStringLiteral("USB_RESET_TARGET_MISSING"), QStringLiteral("This burn's USB bootloader is gone; no reset was sent to any other device."));
        result.portPath = selected.portPath;
        {
            std::unique_ptr<Connection> connection = backend->open(portPath);
            if (!connection) {
                result.code = QStringLiteral("USB_RESET_OPEN_FAILED");
                result.message = QStringLiteral("Cannot reopen this burn's USB bootloader.");
                return result;
            }
            detail::UsbPacketTransport transport(*connection, qMin(timeoutMs, 5000), result.writeStarted, callbacks.log,
                                                 [backend] { return backend->clockMs(); });
            transport.send(detail::UpgradeProtocol::commandHeader(0x05, 9));
            transport.send(QByteArray("\x05\x00\x00\x00", 4));
            transport.sendReset(QByteArrayLiteral("reset"));
            if (transport.deviceLeft) {
                if (callbacks.log)
                    callbacks.log(QStringLiteral("USB reset command fully sent, but the trailing CSW did not come: %1; waiting for the normal device on the same port.")
                                      .arg(transport.deviceLeftMessage));
            } else {
                try {
                    detail::UsbCommands::response(transport, 0x05);
                } catch (const IoError &error) {
                    if (!detail::usbStageTransitionError(error))
                        throw;
                }
            }
        }
        int elapsed = 0;
        do {
            backend->pause(kPollMs);
            for (const Endpoint &endpoint : backend->enumerate()) {
                if (endpoint.portPath == portPath && endpoint.hasHidInterface && !isBootloader(endpoint)) {
                    result.success = true;
                    result.resetConfirmed = true;
                    result.code = QStringLiteral("USB_RESET_CONFIRMED");
                    result.message = QStringLiteral("The same USB port re-enumerated as a normal HID device; the running version is not yet checked.");
                    if (callbacks.log)
                        callbacks.log(result.message);
                    return result;
                }
            }
            elapsed += kPollMs;
        } while (elapsed < timeoutMs);
        result.code = QStringLiteral("USB_RESET_UNCONFIRMED");
        result.message = QStringLiteral("USB reset sent, but the normal device was not seen reconnecting on the same port.");
    } catch (const std::exception &error) {
        result.success = false;
        result.code = QStringLiteral("USB_RESET_FAILED");
        result.message = QString::fromUtf8(error.what());
    }
    return result;
}

UsbUpgrader::Result UsbUpgrader::probeAccess(DeviceAccess &access, const Target &target, Backend *backend)
{
    detail::UpgradeGuard guard;
    if (!guard.acquired())
        return failure(QStringLiteral("UPGRADE_BUSY"), kBusy);
    Result result;
    try {
        std::unique_ptr<Backend> ownBackend;
        backend = detail::chooseBackend<NativeBackend>(backend, ownBackend, access);
        result = selectEndpoint(backend->enumerate(), target);
        if (!result.success)
            return result;
        std::unique_ptr<Connection> connection = backend->open(result.portPath);
        if (!connection) {
            result.success = false;
            result.code = QStringLiteral("USB_OPEN_FAILED");
            result.message = QStringLiteral("Cannot open the chosen USB device.");
            return result;
        }
        result.code = QStringLiteral("USB_ACCESS_OK");
        result.message = QStringLiteral("Opened the target USB device and claimed its interface; no upgrade command was sent.");
    } catch (const IoError &error) {
        result.success = false;
        result.code = QStringLiteral("USB_ACCESS_%1").arg(error.code);
        result.message = error.text();
    } catch (const std::exception &error) {
        result.success = false;
        result.code = QStringLiteral("USB_ACCESS_FAILED");
        result.message = QString::fromUtf8(error.what());
    }
    return result;
}

}
