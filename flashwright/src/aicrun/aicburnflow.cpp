#include "aicrun/aicburnflow.h"

#include "builtinaic/firmwareimage.h"
#include "builtinaic/upgradeerror.h"
#include "controller/bringtoforeground.h"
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

FrozenUpgradeTarget AicBurnFlow::freezeTarget(const bringToForeground &controller, bool usbChoice)
{
    FrozenUpgradeTarget target;
    const int state = controller.selectedBootloaderState;
    const bool selected = !controller.selectedDeviceKey.isEmpty() || !controller.selectedHidPath.isEmpty();
    target.usbTransport = usbChoice || state == 1;
    target.usbTarget.requirePortPath = selected;
    if (controller.selectedProfile.method != SupportedDeviceRow::Iap && controller.selectedProfile.method != SupportedDeviceRow::HidOta) {
        for (const DetectedDevice &device : controller.detectedDevices)
            if (device.key == controller.selectedDeviceKey) {
                target.usbTarget.portPath = device.usbPortPath;
                break;
            }
        if (target.usbTarget.portPath.isEmpty() && !controller.selectedHidPath.isEmpty())
            target.usbTarget.portPath = UsbUpgrader::portForApplicationHid(controller.selectedHidPath);
    }
    target.hidTarget.path = state == 0 ? controller.selectedHidPath : QString();
    target.hidTarget.location = BuiltinAic::HidUpgrader::physicalUsbLocation(controller.selectedHidPath);
    target.hidTarget.requireLocation = target.hidTarget.path.isEmpty() && selected;
    target.model = controller.selectedProfile.name;
    target.vendorId = quint16(controller.selectedProfile.vid);
    target.productId = quint16(controller.selectedProfile.pid);
    return target;
}

int AicBurnFlow::waitTimeoutFor(const QString &model)
{
    return model == QLatin1String("Lovask") || ModelFamilies::usesVarnokUpgradeInterface(model) ? 45000 : 10000;
}

AicBurnFlow::Outcome AicBurnFlow::run(const Run &run, FrozenUpgradeTarget &target, BootloaderSwitch::DuoHandle &duo)
{
    // No byte reaches the device before the image passed its checks.
    try {
        BuiltinAic::detail::FirmwareImage::fromFile(run.firmwarePath);
    } catch (const std::exception &error) {
        return {false, QStringLiteral("INVALID_FIRMWARE"), QString::fromUtf8(error.what())};
    }
    bool switched = true;
    if (!run.bootloaderConnected) {
        switched = BootloaderSwitch(m_access, m_log).tryToBootloader(run.device, duo);
        if (!switched) {
            m_log(QStringLiteral("Bootloader 切换命令发送失败。"));
            return {false, QStringLiteral("BOOTLOADER_SWITCH_FAILED"), QStringLiteral("The device could not be switched to its boot loader.")};
        }
        m_log(QStringLiteral("Bootloader 切换命令已写入；等待设备重新枚举以确认是否进入 Bootloader。"));
    }
    const int state = BootloaderWait(m_log, m_waitClock).wait(target, waitTimeoutFor(run.device.model));
    if (state < 0)
        return {false, QStringLiteral("BOOTLOADER_NOT_FOUND"), QStringLiteral("The boot loader of the device did not appear.")};
    BurnRunner runner(run.burn, target, m_runnerHooks);
    bool ok = false;
    if (state == 1)
        runner.IsUsbWriteMode(ok, switched, run.firmwarePath, run.device.model);
    else
        runner.IsHidWriteMode(ok, switched, run.firmwarePath, run.device.model);
    if (!ok)
        return {false, QStringLiteral("FLASH_FAILED"), QStringLiteral("The firmware could not be written.")};
    runner.RunCmdReSet(run.burn.hidFlasherPath);
    return {true, QStringLiteral("SUCCESS"), QStringLiteral("Firmware upgrade completed.")};
}
