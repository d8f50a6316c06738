#include "aicrun/aicburnflow.h"

#include "builtinaic/firmwareimage.h"
#include "builtinaic/upgradeerror.h"
#include "controller/controllerstate.h"
#include "discovery/modelfamilies.h"

#include <exception>

using BuiltinAic::UsbUpgrader;

AicBurnFlow::AicBurnFlow(DeviceAccess &access, BootloaderWait::Log log, BootloaderWait::Clock waitClock,
                         BurnRunner::Hooks runnerHooks)
    : m_access(access)
    , m_log(std::move(log))
    , m_waitClock(std::move(waitClock))
    , m_runnerHooks(std::move(runnerHooks))
{
    if (!m_runnerHooks.log)
        m_runnerHooks.log = m_log;
}

void AicBurnFlow::setReporters(std::function<void(int)> progress, std::function<void()> burnStarted)
{
    m_runnerHooks.progress = std::move(progress);
    m_runnerHooks.burnStarted = std::move(burnStarted);
}

FrozenUpgradeTarget AicBurnFlow::freezeTarget(DeviceAccess &access, const DeviceSelection &selection, bool usbChoice)
{
    FrozenUpgradeTarget target;
    const int state = selection.selectedBootloaderState;
    const bool selected = !selection.selectedDeviceKey.isEmpty() || !selection.selectedHidPath.isEmpty();
    target.usbTransport = usbChoice || state == 1;
    target.usbTarget.requirePortPath = selected;
    if (selection.selectedProfile.method != SupportedDeviceRow::Iap && selection.selectedProfile.method != SupportedDeviceRow::HidOta) {
        for (const DetectedDevice &device : selection.detectedDevices)
            if (device.key == selection.selectedDeviceKey) {
                target.usbTarget.portPath = device.usbPortPath;
                break;
            }
        if (target.usbTarget.portPath.isEmpty() && !selection.selectedHidPath.isEmpty())
            target.usbTarget.portPath = UsbUpgrader::portForApplicationHid(access, selection.selectedHidPath);
    }
    target.hidTarget.path = state == 0 ? selection.selectedHidPath : QString();
    target.hidTarget.location = BuiltinAic::HidUpgrader::physicalUsbLocation(selection.selectedHidPath);
    target.hidTarget.requireLocation = target.hidTarget.path.isEmpty() && selected;
    target.model = selection.selectedProfile.name;
    target.vendorId = quint16(selection.selectedProfile.vid);
    target.productId = quint16(selection.selectedProfile.pid);
    return target;
}

int AicBurnFlow::waitTimeoutFor(const QString &model)
{
    return model == QLatin1String("Lovask") || ModelFamilies::usesVarnokUpgradeInterface(model) ? 45000 : 10000;
}

AicBurnFlow::Outcome AicBurnFlow::outcomeFor(bool ready, bool burned)
{
    if (burned)
        return {true, QStringLiteral("SUCCESS"), QStringLiteral("Firmware upgrade completed.")};
    if (!ready)
        return {false, QStringLiteral("BOOTLOADER_NOT_READY"), QStringLiteral("Bootloader device is not available.")};
    return {false, QStringLiteral("FLASH_FAILED"), QStringLiteral("Firmware upgrade failed.")};
}

int AicBurnFlow::bringUpBootloader(const Run &run, FrozenUpgradeTarget &target, BootloaderSwitch::DuoHandle &duo,
                                   bool &switched)
{
    switched = true;
    if (run.bootloaderState == 1) {
        m_log(QStringLiteral("USB Bootloader already detected, skip TryToBootloader."));
    } else if (run.bootloaderState == 0) {
        m_log(QStringLiteral("HID Bootloader already detected, skip TryToBootloader."));
    } else if (run.bootloaderFound) {
        m_log(QStringLiteral("Find BootloaderDev Skip try2Bootloader"));
    } else {
        m_log(QStringLiteral("Switching the device to its bootloader"));
        switched = BootloaderSwitch(m_access, m_log).tryToBootloader(run.device, duo);
        m_log(switched ? QStringLiteral("Bootloader switch command written; waiting for the device to re-enumerate to confirm it entered the bootloader.")
                       : QStringLiteral("The bootloader switch command could not be sent."));
    }
    if (!switched)
        return -1;
    return BootloaderWait(m_access, m_log, m_waitClock).wait(target, waitTimeoutFor(run.device.model));
}

bool AicBurnFlow::burn(const Run &run, FrozenUpgradeTarget &target, int writeType, bool switched)
{
    m_runner = std::make_unique<BurnRunner>(m_access, run.burn, target, m_runnerHooks);
    bool burned = false;
    if (writeType == 1)
        m_runner->IsUsbWriteMode(burned, switched, run.firmwarePath, run.device.model);
    else if (writeType == 0)
        m_runner->IsHidWriteMode(burned, switched, run.firmwarePath, run.device.model);
    return burned;
}

void AicBurnFlow::reset(const Run &run)
{
    if (m_runner)
        m_runner->RunCmdReSet(run.burn.hidFlasherPath);
}

AicBurnFlow::Outcome AicBurnFlow::run(const Run &run, FrozenUpgradeTarget &target, BootloaderSwitch::DuoHandle &duo)
{
    // No byte reaches the device before the image passed its checks.
    try {
        BuiltinAic::detail::FirmwareImage::fromFile(run.firmwarePath);
    } catch (const std::exception &error) {
        return {false, QStringLiteral("INVALID_FIRMWARE"), QString::fromUtf8(error.what())};
    }
    bool switched = false;
    const int writeType = bringUpBootloader(run, target, duo, switched);
    const bool burned = writeType >= 0 && burn(run, target, writeType, switched);
    if (burned)
        reset(run);
    return outcomeFor(writeType >= 0, burned);
}
