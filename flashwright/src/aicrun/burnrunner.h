#pragma once

#include "builtinaic/hidupgrader.h"
#include "builtinaic/usbupgrader.h"
#include "discovery/bootloaderwait.h"

#include <QString>
#include <QStringList>

#include <functional>

// The burn step of an ArtInChip upgrade: the two write modes, one burn attempt (RunProcess:
// 0 success, -1 not started, -2 failure, -3 retryable) and the one reset per upgrade.
// Everything runs on the upgrade worker and blocks it.
class BurnRunner
{
public:
    struct Options
    {
        QString hidFlasherPath;
        QString usbFlasherPath;
        bool preserveData = false;
        bool skipSpl = false;
        QStringList skippedPartitions;
        bool vendorResultChecks = false;
    };

    // What the runner reports and waits with; tests replace the burns and the clock.
    struct Hooks
    {
        std::function<void(const QString &)> log;
        std::function<void(int)> progress;
        std::function<void()> burnStarted;
        std::function<void(int)> sleep;
        std::function<qint64()> clockMs;
        std::function<int()> bootloaderState; // 1 USB, 0 HID, -1 none
        std::function<BuiltinAic::HidUpgrader::Result(const BuiltinAic::HidUpgrader::Request &,
                                                      const BuiltinAic::HidUpgrader::Callbacks &)>
            hidBurn;
        std::function<BuiltinAic::UsbUpgrader::Result(const BuiltinAic::UsbUpgrader::Request &,
                                                      const BuiltinAic::HidUpgrader::Callbacks &)>
            usbBurn;
        std::function<BuiltinAic::HidUpgrader::Result(const QString &, const BuiltinAic::HidUpgrader::Callbacks &, int)> hidReset;
        std::function<BuiltinAic::UsbUpgrader::Result(const QString &, const BuiltinAic::HidUpgrader::Callbacks &, int)> usbReset;
    };

    // State of one upgrade; a new runner per upgrade starts it afresh.
    bool lastBurnSucceeded = false;
    QString lastHidBootloaderPath;
    QString lastUsbPortPath;
    bool resetSent = false;
    int resetResult = -2;

    // The default burns, resets and boot-loader check go through the device access.
    BurnRunner(DeviceAccess &access, Options options, FrozenUpgradeTarget &target, Hooks hooks);

    void IsHidWriteMode(bool &ok, bool switched, const QString &firmwareFile, const QString &modelName);
    void IsUsbWriteMode(bool &ok, bool switched, const QString &firmwareFile, const QString &modelName);
    int RunProcess(const QString &program, const QString &firmwareFile);
    int RunCmdReSet(const QString &program);

    // Whether a program path names one of Flashwright's own flashers (cleaned, any case).
    bool isBuiltinFlasher(const QString &program) const;

private:
    BuiltinAic::HidUpgrader::Callbacks burnCallbacks() const;
    BuiltinAic::HidUpgrader::Callbacks resetCallbacks() const;
    void log(const QString &text) const;

    Options m_options;
    FrozenUpgradeTarget &m_target;
    Hooks m_hooks;
};
