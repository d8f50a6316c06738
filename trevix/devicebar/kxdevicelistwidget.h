#pragma once

#include <QList>
#include <QWidget>

class DeviceController;
class KXDeviceConnectLabel;
class KXDeviceConnectListWidget;
class QGridLayout;

// The chooser's drop-down: every connected device in a grid of three columns; the selected
// labels (at most three) are the devices the strip shows.
class KXDeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    KXDeviceListWidget(QWidget *parent, KXDeviceConnectListWidget *owner);

    void appendDevice(DeviceController *device);
    void removeDevice(DeviceController *device);
    void showDeviceListWidget();
    const QList<KXDeviceConnectLabel *> &labels() const { return m_labels; }
    int selectedCount() const { return m_selectedCount; }
    // Marks the device's label as shown in the strip or not, keeping the count.
    void setDeviceShown(DeviceController *device, bool shown);

public slots:
    void onclickedBtn();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    // While it is open, a press anywhere outside it and the strip's arrow closes it, also on
    // a control that takes no focus (the strip's labels): the focus alone would not move.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KXDeviceConnectListWidget *m_owner = nullptr;
    QList<DeviceController *> m_devices;
    QList<KXDeviceConnectLabel *> m_labels;
    QGridLayout *m_grid = nullptr;
    int m_selectedCount = 0;
    int m_columns = 3;
};
