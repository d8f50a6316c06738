#pragma once

#include "scenes/profiledata.h"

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

public slots:
    void updateDisplayDeviceList(const QString &label, const QString &serialNumber);
    void setCurrentDisplayDevice(const QString &label, const QString &serialNumber);
    void updateDeviceStyle(const QString &modelKey);
    void initProfileWidgetDisplay(const QString &modelKey);
    void onAddProfile(const ProfileInformation &profile, bool select);
    void refreshDeviceDisplayName(const QString &oldName, const QString &newName);
    // Switches the device to the scene (the scene list that does it comes with the bar).
    void onSwitchProfile(const QString &modelKey, const QString &folderName, const QString &serialNumber);

signals:
    void sigUsbDeviceChanged(const QString &deviceName, const QString &serialNumber);
    void sigHasMultipleDevicesChanged(bool multiple);
    void sigSelectProfile(const ProfileInformation &profile);
    void sigCreateProfile();
    void sigSwitchProfileRequested(const QString &modelKey, const QString &folderName, const QString &serialNumber);

private:
    void onItemClicked(QListWidgetItem *item);

    QListWidget *m_devices = nullptr;
    QStringList m_labels;
    QStringList m_serialNumbers;
    QString m_current;
    QString m_style;
};
