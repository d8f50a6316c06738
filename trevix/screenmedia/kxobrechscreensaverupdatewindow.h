#pragma once

#include "deviceview/deviceuploadwindow.h"
#include "kxlibrary/imagestruct.h"
#include "devicecontrol/devicecontroller.h"
#include "screenmedia/screensaverwindowform.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class DeviceController;
class KXUploadDialog;
class QProgressDialog;
struct AVFrame;

// The screensaver window of the Obrech-family keyboards: four positions, the first a video
// made from a GIF or an MP4 file, the other three still pictures of 320 x 480. A still goes
// out at once; a video goes in three steps a second apart (the "M_V" start command, then the
// upload dialog, then the video). Every step first checks that its upload is still current:
// a later upload, a rebinding, the loss of the device or a close overtakes it, and a device
// left waiting after its start command is told "INTVID". The device's upload signals drive
// the progress bar. Made once per device view, bound before every show.
class KXObrechScreensaverUpdateWindow : public QWidget, public DeviceUploadWindow
{
    Q_OBJECT

public:
    static constexpr int kStepDelayMs = 1000;
    static constexpr int kScreenWidth = 320;
    static constexpr int kScreenHeight = 480;

    // Runs step ms later on the GUI thread. The default is a precise single-shot timer that
    // belongs to the window; tests drive the steps themselves.
    using StepScheduler = std::function<void(int ms, std::function<void()> step)>;

    explicit KXObrechScreensaverUpdateWindow(QWidget *parent = nullptr);
    ~KXObrechScreensaverUpdateWindow() override;

    void setStepScheduler(StepScheduler scheduler);

    DeviceController *currentDevice() const { return m_device.data(); }
    bool uploadSignalsConnected() const { return m_signalsConnected; }
    KXUploadDialog *uploadDialog() const { return m_uploadDialog.get(); }
    QProgressDialog *transcodeDialog() const { return m_transcodeDialog; }
    const ScreensaverWindowForm &form() const { return m_form; }
    // The file dialog's filter for the selected position: GIFs for the video, pictures else.
    QString fileFilter() const;

    // Ends whatever upload is under way.
    void invalidateUpload();
    bool isUploadCurrent(quint64 generation, const QPointer<DeviceController> &device, const QString &modelKey) const;
    void connectUploadSignals();
    // The "INTVID" control packet to the bound device.
    void interruptVideoUpload();

    // Media functions; none of them touches a window.
    static QImage rotateAndSaveImage(const QImage &image, float angle);
    // Turns a planar 8-bit YUV 4:2:0 frame by 180 degrees in place, every plane at its own
    // size (chroma planes of ceil(w/2) x ceil(h/2)), middle rows and columns included.
    static void rotate180YUV420P(AVFrame *frame);
    static bool convertMP4toMOV(const QString &source, const QString &target, int width, int height, bool rotate);
    // The frames of a GIF turned a quarter turn counter-clockwise, each as a JPEG; width and
    // height get the largest turned size (1 x 1 at least). Empty when the file is unreadable.
    static QList<QByteArray> extractFramesFromGif(const QString &path, int &width, int &height);
    static bool imagesToMp4_MAC(const QList<QByteArray> &images, const QString &target, int width, int height,
                                int frameRate, int bitRate, int codecId);
    static void createMp4FromImage(const QList<QByteArray> &images, const QString &target, int width, int height,
                                   int frameRate, int bitRate);
    // A Motion JPEG MOV file of the images at the first one's size, each shown 1/frameRate
    // second; images of another size are scaled to it first.
    static bool imagesToMov(const QList<QImage> &images, const QString &target, int frameRate);

public slots:
    void setCurrentDevice(DeviceController *device) override;
    void selectScreensaver();
    void ClickStartUpload();
    // True once a still was handed over or a video's steps were scheduled.
    bool startUpload(const QString &path, int screensaverLocation);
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
    struct UploadContext
    {
        quint64 generation = 0;
        QPointer<DeviceController> device;
        QString modelKey;
    };
    bool startStill(const UploadContext &context, const QString &path, int position);
    bool startVideo(const UploadContext &context, const QString &path);
    void stepShowDialog(const UploadContext &context, std::shared_ptr<const ImageStruct> video);
    void stepSendVideo(const UploadContext &context, std::shared_ptr<const ImageStruct> video);
    void schedule(std::function<void()> step);
    void disconnectUploadSignals();
    static void sendInterrupt(DeviceController *device);

    QPointer<DeviceController> m_device;
    quint64 m_generation = 0;
    QMetaObject::Connection m_deviceDestroyed;
    bool m_signalsConnected = false;
    // The device that took a video's start command and still waits for the video.
    QPointer<DeviceController> m_awaitingVideo;
    ScreensaverWindowForm m_form;
    std::unique_ptr<KXUploadDialog> m_uploadDialog;
    QProgressDialog *m_transcodeDialog = nullptr;
    QProgressDialog *m_decodeDialog = nullptr;
    bool m_converting = false;
    StepScheduler m_scheduler;
};
