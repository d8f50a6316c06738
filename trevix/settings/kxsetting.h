#pragma once

#include "kxlibrary/kxdevice.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QComboBox;

// The settings window (a top-level window, hidden until asked for). Its pages come with
// the settings component; this holds what the main window calls and wires: the current
// device, the firmware check request, the keyboard's operating-system choice, and the
// signals of its rows.
class KXSetting : public QWidget
{
    Q_OBJECT

public:
    explicit KXSetting(QWidget *parent = nullptr);

    QComboBox *osComboBox() const { return m_osCombo; }
    QPointer<KXDevice> currentDevice() const { return m_device; }
    QString displayedModel() const { return m_model; }
    QString displayedSerialNumber() const { return m_serialNumber; }
    bool hasMultipleRememberedDevices() const { return m_multipleDevices; }
    // The firmware checks asked for, one "model;version;vid;pid" line each.
    QStringList firmwareChecks() const { return m_firmwareChecks; }
    int osChoice() const { return m_osChoice; }

public slots:
    void setCurrentDevice(KXDevice *device);
    void updateDisplay(const QString &modelKey, const QString &serialNumber);
    void checkForUpdaterFirmwaresInBackground(const QString &modelKey, const QString &firmwareVersion, int vendorId,
                                              int productId);
    void checkForUpdatesInBackground2(int mode) { Q_UNUSED(mode) }
    void setHasMultipleRememberedDevices(bool multiple) { m_multipleDevices = multiple; }
    void initEditProfileWidget(const QString &modelKey, const QString &serialNumber);
    void onVarnokProOsComboChanged(int index);

signals:
    void sigRestartApplication();
    void sigResetApplicationData();
    void sigShowDebuggerWindow();
    void sigPrintLog(const QString &text);
    void sigCreateProfile();
    void sigVarnokProOsChanged(int index);
    // The rows of the on-screen virtual device (rowsChanged: the row count, else the columns).
    void sigChangedVirtualTrevixRCLayout(bool rowsChanged, int value);
    void sigChangedVirtualTrevixLabelSize(int size);
    void sigChangedVirtualTrevixLabelTransparency(int percent);
    void sigChangedVirtualTrevixLabelBackgroundColor(const QColor &colour);
    void sigChangedVirtualTrevixLabelBorderColor(const QColor &colour);
    void sigNullLabelisHide(bool hide);
    void sigVirtualDeviceIsMove(bool movable);

private:
    QComboBox *m_osCombo = nullptr;
    QPointer<KXDevice> m_device;
    QString m_model;
    QString m_serialNumber;
    bool m_multipleDevices = false;
    QStringList m_firmwareChecks;
    int m_osChoice = -1;
};
