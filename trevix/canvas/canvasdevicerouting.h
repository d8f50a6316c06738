#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class KXActionCanvasWidget;
class SessionEventMonitor;

// What the main window routes to the canvas: a HID device found or removed (lamp-control
// devices to the canvas's lamp list, every other one to its view), and the session's lock,
// sleep and unlock. One arrival of a device is handled at a time; a report that comes while it is
// still being handled is ignored.
class CanvasDeviceRouting : public QObject
{
    Q_OBJECT

public:
    explicit CanvasDeviceRouting(KXActionCanvasWidget *canvas, QObject *parent = nullptr);

    // Lock, sleep (and log-out) darken the devices; unlock, and a wake while the screen is
    // not locked, bring them back.
    void attachSessionEvents(SessionEventMonitor *monitor);

public slots:
    void connectToDevice(int vendorId, int productId, const QString &serialNumber);
    void disconnectFromDevice(int vendorId, int productId, const QString &serialNumber);

signals:
    // A device was handled: the plug-ins get unLockScreen for it.
    void sigDeviceUnlocked(const QString &modelKey, const QString &serialNumber);

private:
    QPointer<KXActionCanvasWidget> m_canvas;
    QSet<QString> m_inProgress;
};
