#pragma once

#include "aicrun/aicburnflow.h"
#include "controller/controllerseams.h"
#include "hidota/hidotaupgrader.h"

#include <QString>

#include <functional>
#include <memory>

// The start handler behind the start button and the upgrade worker it starts: preconditions
// on the GUI thread (boot-loader conflict, no device), the frozen target and burn options,
// then on the pool the firmware (local file, or the document, download and MD5 check) and the
// road of the selected row: HID OTA, the IAP dialog, or the ArtInChip switch, wait and burn.
class FlashwrightUpgradeStarter : public UpgradeStarter
{
public:
    // The firmware information document; a setting ("firmwareInfoUrl") with this default.
    static QString defaultDocumentUrl();
    static QString documentUrlSetting();

    explicit FlashwrightUpgradeStarter(QString documentUrl = documentUrlSetting());

    void startUpgrade(bringToForeground &controller) override;
    // The HID OTA engine's progress, log lines and stages go to the window (queued).
    void connectTo(bringToForeground &controller);

    // Tests give the ArtInChip road their own clocks and burn hooks.
    using FlowFactory = std::function<AicBurnFlow(const BootloaderWait::Log &)>;
    void setFlowFactory(FlowFactory factory) { m_flowFactory = std::move(factory); }
    HidOtaUpgrader &hidOtaUpgrader() { return *m_hidOta; }

private:
    struct Snapshot
    {
        SupportedDeviceRow row;
        bool localImage = false;
        HidOtaUpgrader::Request hidOtaRequest;
        int bootloaderState = -1;
        bool targeted = false;
        FrozenUpgradeTarget target;
        QString selectedHidPath;
        QString selectedSerial;
        bool bootloaderConnected = false;
    };

    void runWorker(bringToForeground &controller, const Snapshot &snapshot);
    QString obtainFirmware(bringToForeground &controller, const Snapshot &snapshot, bool &failed);
    void finish(bringToForeground &controller, bool success, const QString &code, const QString &message);
    // The end of an upgrade road: status title, re-arm in the window, result line and exit.
    void endRun(bringToForeground &controller, bool success, const QString &code, const QString &message);
    static void rearm(bringToForeground &controller);

    QString m_documentUrl;
    std::unique_ptr<HidOtaUpgrader> m_hidOta;
    FlowFactory m_flowFactory;
};
