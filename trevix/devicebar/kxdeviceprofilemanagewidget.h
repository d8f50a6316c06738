#pragma once

#include "model/profiledata.h"

#include <QPair>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

// The scene bar of the left column: the device picker above the device's scenes. The
// scene list, its editing and its context menus come with the scene bar's own component;
// this holds the device picker, which turns a choice into sigUsbDeviceChanged, and the
// signals and slots the main window wires.
class KXDeviceProfileManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXDeviceProfileManageWidget(QWidget *parent = nullptr);

    bool hasMultipleDevices() const { return m_labels.size() > 1; }
    QStringList deviceLabels() const { return m_labels; }
    QString currentDisplayDevice() const { return m_current; }
    QString currentStyle() const { return m_style; }
    // The device's scenes in the order the bar shows them (the scene store's list).
    QList<ProfileInformation> getProfileInformationList(const QString &deviceUUID, const QString &serialNumber) const;
    // The last order change asked for (from, to), and the scene shown now per device.
    QPair<int, int> lastDisplaySequenceChange() const { return m_lastSequenceChange; }
    // The last scene records the window forwarded: a renamed scene, a changed app binding.
    ProfileInformation lastRenamedProfile() const { return m_lastRenamed; }
    ProfileInformation lastAppIdentifierChange() const { return m_lastAppIdentifierChange; }

public slots:
    void updateDisplayDeviceList(const QString &label, const QString &serialNumber);
    void setCurrentDisplayDevice(const QString &label, const QString &serialNumber);
    void updateDeviceStyle(const QString &modelKey);
    void initProfileWidgetDisplay(const QString &modelKey);
    void onAddProfile(const ProfileInformation &profile, bool select);
    void refreshDeviceDisplayName(const QString &oldName, const QString &newName);
    void onAdjustProfileDisplaySequence(int from, int to);
    // Takes a remembered device out of the picker.
    void forgetDevice(const QString &label, const QString &serialNumber);
    // Replaces the picker's entry of a device by its listed name (connect, rename).
    void changeDisplayDevice(const QString &name, const QString &empty, const QString &listedName,
                             const QString &serialNumber);
    // Scene switches: each finds the scene and reports it with sigSelectProfile (or, with a
    // page, sigSelectProfileAndUpdatePage); an unknown scene changes nothing.
    void onSwitchProfile(const QString &deviceUUID, const QString &folderName, QString serialNumber);
    void onSwitchProfile(const QString &deviceUUID, const QString &folderName, qint32 page, QString serialNumber);
    void onSwitchToDefaultProfile(const QString &deviceUUID, QString serialNumber);
    void onSwitchToPreviousProfile(const QString &deviceUUID, QString serialNumber);
    void onSwitchToNextProfile(const QString &deviceUUID, QString serialNumber);
    // A scene's button follows its new record (the scene list comes with its component).
    void onProfileAppIdentifierChanged(const ProfileInformation &profile) { m_lastAppIdentifierChange = profile; }
    void onRenameProfile(const ProfileInformation &profile) { m_lastRenamed = profile; }

signals:
    void sigUsbDeviceChanged(const QString &deviceName, const QString &serialNumber);
    void sigHasMultipleDevicesChanged(bool multiple);
    void sigSelectProfile(const ProfileInformation &profile);
    void sigCreateProfile();
    void sigSelectProfileAndUpdatePage(const ProfileInformation &profile, int page);
    void sigRemoveProfile(const ProfileInformation &profile);
    void sigRenameProfile(const ProfileInformation &profile);
    void sigShareProfile(const ProfileInformation &profile);
    void sigOpenEditProfileWidget();
    void sigUpdateLanguageCombox();
    void sigShowTransferMode(bool shown);
    void sigSaveSettings();

private:
    void onItemClicked(QListWidgetItem *item);
    void switchBy(const QString &deviceUUID, const QString &serialNumber, int step);

    QListWidget *m_devices = nullptr;
    QStringList m_labels;
    QStringList m_serialNumbers;
    QString m_current;
    QString m_style;
    QPair<int, int> m_lastSequenceChange{-1, -1};
    ProfileInformation m_lastRenamed;
    ProfileInformation m_lastAppIdentifierChange;
};
