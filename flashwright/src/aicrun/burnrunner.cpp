#include "aicrun/burnrunner.h"

#include "deviceaccess/deviceaccess.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

using BuiltinAic::HidUpgrader;
using BuiltinAic::UsbUpgrader;

namespace {

bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

}

BurnRunner::BurnRunner(DeviceAccess &access, Options options, FrozenUpgradeTarget &target, Hooks hooks)
    : m_options(std::move(options))
    , m_target(target)
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.log)
        m_hooks.log = [](const QString &) {};
    if (!m_hooks.sleep)
        m_hooks.sleep = [](int ms) { QThread::msleep(ms); };
    if (!m_hooks.clockMs) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_hooks.clockMs = [timer] { return timer->elapsed(); };
    }
    if (!m_hooks.bootloaderState)
        m_hooks.bootloaderState = [&access] { return BootloaderWait::connectedBootloaderState(access); };
    if (!m_hooks.hidBurn)
        m_hooks.hidBurn = [&access](const HidUpgrader::Request &request, const HidUpgrader::Callbacks &callbacks) {
            return HidUpgrader::upgrade(access, request, callbacks);
        };
    if (!m_hooks.usbBurn)
        m_hooks.usbBurn = [&access](const UsbUpgrader::Request &request, const HidUpgrader::Callbacks &callbacks) {
            return UsbUpgrader::upgrade(access, request, callbacks);
        };
    if (!m_hooks.hidReset)
        m_hooks.hidReset = [&access](const QString &path, const HidUpgrader::Callbacks &callbacks, int timeoutMs) {
            return HidUpgrader::reset(access, path, callbacks, timeoutMs);
        };
    if (!m_hooks.usbReset)
        m_hooks.usbReset = [&access](const QString &port, const HidUpgrader::Callbacks &callbacks, int timeoutMs) {
            return UsbUpgrader::reset(access, port, callbacks, timeoutMs);
        };
}

void BurnRunner::log(const QString &text) const
{
    m_hooks.log(text);
}

bool BurnRunner::isBuiltinFlasher(const QString &program) const
{
    return samePath(program, m_options.hidFlasherPath) || samePath(program, m_options.usbFlasherPath);
}

HidUpgrader::Callbacks BurnRunner::burnCallbacks() const
{
    HidUpgrader::Callbacks callbacks;
    callbacks.log = [this](const QString &text) {
        qDebug().noquote() << "[BUILTINUPG]" << text;
        log(text);
    };
    callbacks.status = [this](const QString &text) {
        const QString line = QStringLiteral("[BUILTINUPG] ") + text;
        qDebug().noquote() << line;
        log(line);
    };
    callbacks.progress = [this](int value) {
        if (m_hooks.progress)
            m_hooks.progress(value);
    };
    callbacks.started = [this] {
        if (m_hooks.burnStarted)
            m_hooks.burnStarted();
    };
    return callbacks;
}

HidUpgrader::Callbacks BurnRunner::resetCallbacks() const
{
    HidUpgrader::Callbacks callbacks;
    callbacks.log = [this](const QString &text) {
        qDebug().noquote() << "[BUILTINUPG reset]" << text;
        log(text);
    };
    return callbacks;
}

void BurnRunner::IsHidWriteMode(bool &ok, bool switched, const QString &firmwareFile, const QString &)
{
    qDebug().noquote() << "Firmware being written: " << firmwareFile;
    if (!switched) {
        qDebug() << "try to bootloader err";
        log(QStringLiteral("try to bootloader err."));
        return;
    }
    const qint64 start = m_hooks.clockMs();
    int state = m_hooks.bootloaderState();
    while (state == -1) {
        if (m_hooks.clockMs() - start >= 10000) {
            log(QStringLiteral("Bootloader device did not appear within 10 seconds."));
            return;
        }
        m_hooks.sleep(200);
        state = m_hooks.bootloaderState();
    }
    log(state == 0 ? QStringLiteral("Detected HID bootloader: 33c3:8899.") : QStringLiteral("Detected USB bootloader: 33c3:6677."));
    ok = RunProcess(m_options.hidFlasherPath, firmwareFile) == 0;
}

void BurnRunner::IsUsbWriteMode(bool &ok, bool switched, const QString &firmwareFile, const QString &modelName)
{
    qDebug() << "IsUsbWriteMode" << "11111";
    if (!switched && modelName != QLatin1String("USB")) {
        qDebug() << "try to bootloader err";
        log(QStringLiteral("try to bootloader err."));
        return;
    }
    if (switched)
        qDebug() << "IsUsbWriteMode" << "22222";
    m_hooks.sleep(1000);
    int result = RunProcess(m_options.hidFlasherPath, firmwareFile);
    int attempts = 1;
    while (result == -3 && attempts < 10) {
        m_hooks.sleep(1000);
        result = RunProcess(m_options.hidFlasherPath, firmwareFile);
        ++attempts;
    }
    if (result == -3) {
        m_hooks.sleep(1000);
        return;
    }
    ok = result == 0;
}

int BurnRunner::RunProcess(const QString &program, const QString &firmwareFile)
{
    // The external flasher run asked for administrator rights through a password prompt;
    // Flashwright burns built in and runs no other program with raised rights.
    if (!isBuiltinFlasher(program)) {
        log(QStringLiteral("External flasher runs are not supported; the built-in burn is used instead: %1").arg(program));
        return -1;
    }
    const bool overUsb = m_target.usbTransport || samePath(program, m_options.usbFlasherPath);
    if (!overUsb) {
        HidUpgrader::Request request;
        request.firmwarePath = firmwareFile;
        request.target = m_target.hidTarget;
        request.timeoutMs = 60000;
        request.preserveData = m_options.preserveData;
        request.skipSpl = m_options.skipSpl;
        request.skippedPartitions = m_options.skippedPartitions;
        const HidUpgrader::Result result = m_hooks.hidBurn(request, burnCallbacks());
        log(QStringLiteral("[BUILTINUPG] %1: %2").arg(result.code, result.message));
        lastBurnSucceeded = result.success;
        if (result.success) {
            lastHidBootloaderPath = result.bootloaderPath;
            return 0;
        }
        return result.retryable && !result.writeStarted ? -3 : -2;
    }
    m_target.usbTransport = true;
    UsbUpgrader::Request request;
    request.firmwarePath = firmwareFile;
    request.target = m_target.usbTarget;
    request.ioTimeoutMs = 60000;
    request.reconnectTimeoutMs = 15000;
    request.preserveData = m_options.preserveData;
    request.skipSpl = m_options.skipSpl;
    request.skippedPartitions = m_options.skippedPartitions;
    request.vendorResultChecks = m_options.vendorResultChecks;
    const UsbUpgrader::Result result = m_hooks.usbBurn(request, burnCallbacks());
    qDebug().noquote() << QStringLiteral("[BUILTINUPG] %1: %2; device writing started=%3").arg(result.code, result.message).arg(result.writeStarted ? 1 : 0);
    log(QStringLiteral("[BUILTINUPG] %1: %2").arg(result.code, result.message));
    lastBurnSucceeded = result.success;
    if (result.success) {
        lastUsbPortPath = result.portPath;
        return RunCmdReSet(m_options.hidFlasherPath);
    }
    return result.retryable && !result.writeStarted ? -3 : -2;
}

int BurnRunner::RunCmdReSet(const QString &program)
{
    if (!lastBurnSucceeded && !isBuiltinFlasher(program)) {
        log(QStringLiteral("try to RunCmdReset..."));
        log(QStringLiteral("External flasher runs are not supported: %1").arg(program));
        return -1;
    }
    if (resetSent)
        return resetResult;
    resetSent = true;
    const QString target = m_target.usbTransport ? lastUsbPortPath : lastHidBootloaderPath;
    if (!lastBurnSucceeded || target.isEmpty()) {
        log(QStringLiteral("[BUILTINUPG] No target of this successful flash is known; no reset sent."));
        return resetResult;
    }
    bool success = false;
    if (m_target.usbTransport) {
        const UsbUpgrader::Result result = m_hooks.usbReset(lastUsbPortPath, resetCallbacks(), 15000);
        qDebug().noquote() << QStringLiteral("[BUILTINUPG reset] %1: %2").arg(result.code, result.message);
        log(QStringLiteral("[BUILTINUPG] %1: %2").arg(result.code, result.message));
        success = result.success;
    } else {
        const HidUpgrader::Result result = m_hooks.hidReset(lastHidBootloaderPath, resetCallbacks(), 5000);
        log(QStringLiteral("[BUILTINUPG] %1: %2").arg(result.code, result.message));
        success = result.success;
    }
    resetResult = success ? 0 : -2;
    return resetResult;
}
