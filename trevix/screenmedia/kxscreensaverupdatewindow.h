#pragma once

#include "deviceview/deviceuploadwindow.h"
#include "devicecontrol/devicecontroller.h"
#include "screenmedia/screensaverwindowform.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class DeviceController;

// The image turned by angle degrees about the Z axis, unsmoothed; a null image stays null.
// Nothing is saved.
QImage rotateAndSaveImage(const QImage &image, float angle);

// The screensaver picture window of the screen pads: the user picks a picture and sends it
// to the bound device as one of its three screensaver pictures. The bound device's own model
// decides the resolution and the form (a JPEG turned a quarter turn on the Dunvel-line
// screens with the newer firmware, raw RGB565 pixels otherwise); the device's upload
// signals then drive the progress bar. Made once per device view, bound before every show.
class KXScreensaverUpdateWindow : public QWidget, public DeviceUploadWindow
{
    Q_OBJECT

public:
    // Which rule a model follows: its required source size and whether a JPEG may go.
    struct ModelRule
    {
        bool known = false;
        QSize sourceSize;
        bool jpegWithNewFirmware = false;
    };
    static ModelRule ruleFor(const QString &modelKey);

    explicit KXScreensaverUpdateWindow(QWidget *parent = nullptr);

    DeviceController *currentDevice() const { return m_device.data(); }
    bool uploadSignalsConnected() const { return m_connectedDevice != nullptr; }
    const ScreensaverWindowForm &form() const { return m_form; }
    void setScreensaverPath(const QString &path);
    void setPosition(int index);

public slots:
    void setCurrentDevice(DeviceController *device) override;
    void selectScreensaver();
    // True when the picture was handed to the device.
    bool startUpload();
    void exceededLogoSizeLimit();
    void setMaxProgressSize(int size);
    void updateUploadProgress(int progress);
    void uploadFinished();
    void uploadError(const QString &errorString);

signals:
    void sigUpdateScreensaver(int page, const QString &newScreensaver);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectSignals(DeviceController *device);
    void disconnectSignals();

    // Guarded: the view's device may go away while the window is open.
    QPointer<DeviceController> m_device;
    // The device whose upload signals reach the window (null: none connected).
    QPointer<DeviceController> m_connectedDevice;
    ScreensaverWindowForm m_form;
};
