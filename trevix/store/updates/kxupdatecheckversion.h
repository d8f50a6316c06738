#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "devicecontrol/devicecontroller.h"
#include "store/loadingbox.h"
class QProcess;
class UpdateDocumentFetch;

// The firmware version check of the settings window's upgrade button and the start of the
// firmware upgrader, Flashwright.
//
// Flashwright runs as a process of its own with exactly the arguments "TrevixUpDate", the
// device's name in Flashwright's table (KXCoreConfiguration::firmwareUpgraderName) and the language; it is started without waiting, its output
// and exit code are not read. While it runs, the writes of the device it upgrades are held
// (DeviceController::holdWrites), so no key image reaches a device whose firmware is being
// replaced; the hold ends when the process ends or fails to start.
class kxUpdateCheckVersion : public QObject
{
    Q_OBJECT

public:
    explicit kxUpdateCheckVersion(QObject *parent = nullptr);
    ~kxUpdateCheckVersion() override;

    // Shows the loading box, reads the firmware information, and when it offers a newer
    // version for the device (devName: its upgrade-tool name) asks the user and starts the
    // upgrade with upgraderName.
    void checkVersion(const QString &devName, const QString &localVersion, const QString &upgraderName);
    // Starts Flashwright for the device; does nothing while an upgrade runs.
    void runUpgradeFirmware(const QString &devName);

    // The device whose writes the next upgrade holds.
    void setDevice(DeviceController *device) { m_device = device; }
    // Flashwright beside Trevix's executable; the setting "Flashwright/Program" names
    // another one (tests, installations that keep it elsewhere).
    static QString programPath();
    void setInformationUrl(const QString &address) { m_informationUrl = address; }
    void setWorkFolder(const QString &folder) { m_workFolder = folder; }

    bool isUpgradeRunning() const { return m_process != nullptr; }
    QProcess *process() const { return m_process; }

signals:
    void sigCheckFinished(bool offered);

private:
    void endUpgrade();

    QString m_informationUrl;
    QString m_workFolder;
    UpdateDocumentFetch *m_fetch = nullptr;
    QPointer<LoadingBox> m_loading;
    QString m_checkedName;
    QString m_upgraderName;
    QString m_checkedVersion;
    QPointer<DeviceController> m_device;
    QPointer<DeviceController> m_heldDevice;
    QProcess *m_process = nullptr;
};
