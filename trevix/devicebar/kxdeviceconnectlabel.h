#pragma once

#include <QPointer>
#include <QPushButton>

class DeviceController;

// One connected device as a button of the device chooser: its model key, its device name
// (the model's display name, "_" and the last four characters of the serial number) and its
// serial number. It never takes the keyboard focus: a click on a label of the drop-down
// leaves the drop-down open.
class KXDeviceConnectLabel : public QPushButton
{
    Q_OBJECT

public:
    explicit KXDeviceConnectLabel(DeviceController *device, QWidget *parent = nullptr);

    DeviceController *getCurrDevice() const;
    QString modelKey() const { return m_modelKey; }
    QString deviceName() const { return m_deviceName; }
    QString serialNumber() const { return m_serialNumber; }
    bool isSelected() const { return m_selected; }

    void setSelected(bool selected);
    // The name the user gave this device, or its device name; also as tooltip. A name wider
    // than the label is shown cut at its end with "…", never at both ends.
    void refreshDisplayName();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitText();

    bool m_selected = false;
    QString m_displayName;
    QString m_modelKey;
    QString m_deviceName;
    QString m_serialNumber;
    // Guarded: a device that goes away leaves a null pointer, never a dangling one.
    QPointer<DeviceController> m_device;
};
