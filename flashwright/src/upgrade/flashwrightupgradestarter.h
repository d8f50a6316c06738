#pragma once

#include "aicrun/aicburnflow.h"
#include "controller/controllerseams.h"
#include "hidota/hidotaupgrader.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include "widgets/chosefirmwarewidget.h"
class QWidget;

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
    // Unready runs of a keyboard model that start again by themselves before the run fails.
    static constexpr int kKeyboardRetryRuns = 5;
    // The pause before a keyboard model's boot loader is judged.
    static constexpr int kKeyboardSettleMs = 3000;

    explicit FlashwrightUpgradeStarter(QString documentUrl = documentUrlSetting());
    ~FlashwrightUpgradeStarter() override;

    void startUpgrade(UpgradeControl &controller) override;
    // The HID OTA engine's progress, log lines and stages go to the window (queued).
    void connectTo(UpgradeControl &controller);

    // Tests give the ArtInChip road their own clocks and burn hooks.
    using FlowFactory = std::function<AicBurnFlow(const BootloaderWait::Log &)>;
    void setFlowFactory(FlowFactory factory) { m_flowFactory = std::move(factory); }
    // The model chooser of window runs from a boot loader; by default one reading the list
    // address of the settings.
    using ChooserFactory = std::function<ChosefirmwareWidget *()>;
    void setChooserFactory(ChooserFactory factory) { m_chooserFactory = std::move(factory); }
    // The worker's pauses and the keyboard's accessory prompt (a modal box in the window).
    void setSleep(std::function<void(int)> sleep) { m_sleep = std::move(sleep); }
    void setAccessoryPrompt(std::function<void()> prompt) { m_accessoryPrompt = std::move(prompt); }
    HidOtaUpgrader &hidOtaUpgrader() { return *m_hidOta; }
    // The model chooser of the current window run from a boot loader, if it made one.
    ChosefirmwareWidget *firmwareChooser() const { return m_firmwareChooser.data(); }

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
    };

    // The firmware of a run: a local file or a download with its partition plan.
    struct Firmware
    {
        QString path;
        bool failed = false;
        bool downloaded = false;
        QStringList partitionsNotBurning;
        bool partitionPlanReady = false;
    };

    void runWorker(UpgradeControl &controller, const Snapshot &snapshot);
    Firmware obtainFirmware(UpgradeControl &controller, const Snapshot &snapshot);
    // The model the document is looked up by when the device waits in a boot loader: the
    // launch's name, or the one the user picks in the chooser. False when none was picked.
    bool settleBootloaderModel(UpgradeControl &controller, QString &modelName);
    void runAicRoad(UpgradeControl &controller, const Snapshot &snapshot, const Firmware &firmware);
    void finish(UpgradeControl &controller, bool success, const QString &code, const QString &message);
    // The end of an upgrade road: status title, re-arm in the window, result line and exit.
    void endRun(UpgradeControl &controller, bool success, const QString &code, const QString &message);

    QString m_documentUrl;
    std::unique_ptr<HidOtaUpgrader> m_hidOta;
    FlowFactory m_flowFactory;
    ChooserFactory m_chooserFactory;
    QPointer<ChosefirmwareWidget> m_firmwareChooser;
    std::function<void(int)> m_sleep;
    std::function<void()> m_accessoryPrompt;
    std::atomic<int> m_keyboardRetries{0};
    // Set by a successful burn: the log files start afresh with the next run, so the file
    // keeps the whole burn's lines, also those still on their way to it.
    std::atomic<bool> m_logsStartAfresh{false};
};
