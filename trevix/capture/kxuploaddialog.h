#pragma once

#include "devicecontrol/devicecontroller.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The small modal window that shows one upload to one device: boot logos, screensavers and
// scene settings. It has no upload logic: bound to a device, it mirrors that device's five
// upload signals while it is shown, and closing it before the transfer is reported finished
// stops the transfer. The device is held through a guarded pointer: a device that goes away
// mid-upload (unplugged) leaves the dialog unbound, never pointing at a freed object.
class KXUploadDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KXUploadDialog(QWidget *parent = nullptr);
    ~KXUploadDialog() override;

    // What runs after an upload that was made with the follow-up flag set (the keyboard logo's
    // second stage, which the settings window owns): available says whether it can run now.
    struct FollowUpStage
    {
        std::function<bool()> available;
        std::function<void()> start;
    };
    static void setFollowUpStage(FollowUpStage stage);
    // How long a running upload may go without a step from the device before the dialog says
    // it failed and lets the user close it (30 s; tests shorten it).
    static void setStallTimeoutMs(int milliseconds);

    QPointer<DeviceController> currentDevice() const { return m_device; }
    int maxProgressSize() const;
    int uploadProgress() const;
    QString statusText() const;
    bool isCloseButtonEnabled() const;
    // Whether the Close button is shown (setWindowStyleByProcess, a finished or failed upload).
    bool isCloseButtonShown() const;
    bool isMollunUpLoad() const { return m_mollunUpload; }

public slots:
    // Drops the connections to the bound device's upload signals and binds the new one (null
    // allowed); the connections are made again when the dialog is shown.
    void setCurrentDevice(DeviceController *device);
    // Shows (true) or hides (false) the Close button.
    void setWindowStyleByProcess(bool showCloseButton);
    // Set once the application shuts down: a close then leaves the device alone.
    void setSoftwareRelease(bool release) { m_softwareRelease = release; }
    void setIsMollunUpLoad(bool followUp) { m_mollunUpload = followUp; }

    void exceededLogoSizeLimit();
    void setMaxProgressSize(int size);
    void updateUploadProgress(int progress);
    void uploadFinished();
    void uploadError(const QString &errorString);

signals:
    // On the event-loop turn after every finished upload.
    void sigUploadFinihed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectDevice();
    void disconnectDevice();
    // A run is under way (its size announced, not yet ended): each step from the device
    // starts the wait again.
    void waitForNextStep();
    void endRun();
    void onStalled();

    QPointer<DeviceController> m_device;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_closeButton = nullptr;
    QTimer *m_stallTimer = nullptr;
    bool m_running = false;
    bool m_mollunUpload = false;
    bool m_softwareRelease = false;
};
