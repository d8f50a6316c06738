#pragma once

#include "deviceview/deviceuploadwindow.h"
#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

class DeviceController;
class QLabel;
class QLineEdit;
class QProgressBar;
class QProgressDialog;
class QPushButton;

// The boot logo window: the user picks an animated GIF and writes it to the device as its
// start animation. Models of the video group with the newer firmware take it as a MOV video
// (the "M_V" start record, a one-second gap in the device's send queue, the video record);
// the others as RGB565 frame data. The conversion runs on a worker thread behind a progress
// dialog that can cancel it; the device's upload signals then drive the progress bar.
class KXGifDisplayUpdateWindow : public QWidget, public DeviceUploadWindow
{
    Q_OBJECT

public:
    static constexpr int kMaxFrames = 30;
    static constexpr int kVideoStartGapMs = 1000;
    static constexpr qint64 kMaxVideoKiB = 5120;

    explicit KXGifDisplayUpdateWindow(QWidget *parent = nullptr);
    ~KXGifDisplayUpdateWindow() override;

    enum class Form { None, Frames, Video };
    // Which form a device of this model takes (frame form for the video group without the
    // newer firmware); None for a model outside both groups.
    static Form formFor(const QString &modelKey, bool newFirmware);
    static bool isTurnedVideoModel(const QString &modelKey);
    static int videoAngle(const QString &modelKey);
    static QSize requiredGifSize(const QString &modelKey);
    // The 5 MiB limit of the turned-video models (exactly 5 MiB passes).
    static bool videoSizeAllowed(const QString &modelKey, qint64 bytes);

    void setGifPath(const QString &path);
    bool isUploading() const { return m_uploading; }
    bool isConverting() const { return m_converting; }
    QProgressBar *progressBar() const { return m_uploadProgressBar; }
    QLabel *statusLabel() const { return m_statusLabel; }

public slots:
    void setCurrentDevice(DeviceController *device) override;
    void selectGif();
    void startUpload();
    void exceededLogoSizeLimit();
    void setMaxProgressSize(int size);
    void updateUploadProgress(int progress);
    void uploadFinished();
    void uploadError(const QString &errorString);
    void interruptVideoUpload();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void convertAndSubmit(Form form, const QString &path, const QString &modelKey);
    void submitVideo(const QByteArray &video, DeviceController *device);
    void submitFrames(const QByteArray &frames, DeviceController *device);
    void connectDeviceSignals(bool connect);
    void setInputsEnabled(bool enabled);

    QPointer<DeviceController> m_currentDevice;
    QPointer<DeviceController> m_connectedDevice;
    QLineEdit *m_gifPathEdit = nullptr;
    QProgressBar *m_uploadProgressBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPointer<QProgressDialog> m_conversionDialog;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    bool m_uploading = false;
    bool m_converting = false;
};
