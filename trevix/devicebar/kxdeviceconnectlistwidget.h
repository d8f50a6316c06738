#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class DeviceController;
class KXDeviceConnectLabel;
class KXDeviceListWidget;
class QHBoxLayout;
class QPushButton;

// The connected-device chooser of the top bar: up to three connected devices as buttons, and
// an arrow that opens a grid of all of them in which the user picks which three the strip
// shows. A click on a strip button asks the scene bar to show that device. It also keeps the
// main window's list of connected devices.
class KXDeviceConnectListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXDeviceConnectListWidget(QWidget *parent = nullptr);
    ~KXDeviceConnectListWidget() override;

    void appendDevice(DeviceController *device);
    void removeDevice(DeviceController *device);
    QList<QPointer<DeviceController>> &getDeviceconnectlist() { return m_devices; }
    void updateCurrentDeviceStyle(const QString &deviceName);
    void refreshDeviceDisplayName(const QString &modelKey, const QString &serialNumber);
    void appenddeviceLabelList(KXDeviceConnectLabel *label);
    void removedeviceLabelList(KXDeviceConnectLabel *label);
    void showLabel();
    void setConnectListStyle();

    const QList<KXDeviceConnectLabel *> &stripLabels() const { return m_labels; }
    KXDeviceListWidget *dropDown() const { return m_dropDown; }
    QPushButton *arrowButton() const { return m_arrow; }
    // The drop-down refused a device: the strip already shows three.
    void tellStripIsFull(KXDeviceConnectLabel *label);

public slots:
    void onclickedBtn();
    void toggleFloatingWindow();

signals:
    void sigSetCurrentDevice(QString deviceUUID, QString deviceSerialNumber);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KXDeviceConnectLabel *makeStripLabel(DeviceController *device);
    void addStripLabel(DeviceController *device);
    void rememberShownDevices() const;
    // The devices the user chose for the strip in the drop-down, "model key" TAB "serial
    // number", kept across starts ("DeviceBar/ShownDevices").
    static QStringList rememberedShownDevices();
    static bool isRemembered(const QStringList &remembered, const KXDeviceConnectLabel *label);

    QList<KXDeviceConnectLabel *> m_labels;
    QPushButton *m_arrow = nullptr;
    QList<QPointer<DeviceController>> m_devices;
    KXDeviceListWidget *m_dropDown = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
