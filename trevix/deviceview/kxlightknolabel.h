#pragma once

#include "deviceview/deviceviewparts.h"

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class DeviceController;

// A round colour swatch of one light of a Pirrel Pro device. Its colour goes to the device
// in the 64-byte "SETLB" light packet and is stored per device and light position.
//
// Each device has a light packet of its own: a send rewrites the header and the swatch's
// own colour triple and keeps the triples other swatches of the same device wrote before,
// so every packet carries all lights of that device and never another device's colours.
class KXLightKnoLabel : public QWidget, public DeviceLightSwatch
{
    Q_OBJECT

public:
    static constexpr int kPacketSize = 64;
    // Positions 0 to 17 have a colour triple inside the packet.
    static constexpr int kHighestPosition = 17;

    explicit KXLightKnoLabel(DeviceController *controller, QWidget *parent = nullptr);

    void setDeviceUUID(const QString &modelKey) { m_modelKey = modelKey; }
    void setSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }
    // Shows and sends the stored colour of the position (black when none); stores nothing.
    // A position outside 0 to 17 is refused (false).
    bool setLoaction(int position);
    int location() const { return m_position; }
    // Shows, sends and (with a device) stores a valid colour; an invalid one is ignored.
    void setLightColor(const QColor &colour);
    QColor getbackgroundColor() const;
    // The packet this swatch's device last received (tests, diagnostics); empty for null.
    static QByteArray lightPacketOf(const DeviceController *controller);

signals:
    void sigShowLightSettingWidget(KXLightKnoLabel *swatch);
    void sigSetAllColor(const QColor &colour);

public slots:
    void sendDeviceLightChange(const QColor &colour) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showColour(const QColor &colour);

    int m_position = 0;
    // Guarded: a swatch outliving its device neither writes to it nor stores colours.
    QPointer<DeviceController> m_controller;
    QString m_modelKey;
    QString m_serialNumber;
};
