#include "screenmedia/kxobrechscreensaverupdatewindow.h"

#include "capture/kxuploaddialog.h"
#include "capture/uploadsignals.h"
#include "common/languageutilities.h"
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/dataformatconversion.h"
#include "devicecontrol/devicecontroller.h"
#include "screenmedia/engine/mediaconversion.h"
#include "screenmedia/screensaverconversion.h"
#include "screenmedia/uploadrecord.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace {

QProgressDialog *makeConversionDialog(QWidget *parent, const QString &label)
{
    auto *dialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 100, parent);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(QStringLiteral("scale.."));
    dialog->setCancelButtonText(QStringLiteral("Cancel"));
    dialog->hide();
    dialog->reset();
    return dialog;
}

} // namespace

KXObrechScreensaverUpdateWindow::KXObrechScreensaverUpdateWindow(QWidget *parent)
    : QWidget(parent),
      m_form(this, {QStringLiteral("1 gif"), QStringLiteral("2 jpg jpeg png"), QStringLiteral("3 jpg jpeg png"),
                    QStringLiteral("4 jpg jpeg png")}),
      m_uploadDialog(std::make_unique<KXUploadDialog>())
{
    m_transcodeDialog = makeConversionDialog(this, LanguageUtilities::text("TranscodingData", QStringLiteral("正在转码数据...")));
    m_decodeDialog = makeConversionDialog(this, LanguageUtilities::text("DecodingData", QStringLiteral("正在解码数据...")));
    connect(m_form.chooseButton, &QPushButton::clicked, this, &KXObrechScreensaverUpdateWindow::selectScreensaver);
    connect(m_form.uploadButton, &QPushButton::clicked, this, &KXObrechScreensaverUpdateWindow::ClickStartUpload);
}

// The upload dialog is a window of its own; it goes with this window.
KXObrechScreensaverUpdateWindow::~KXObrechScreensaverUpdateWindow()
{
    disconnect(m_deviceDestroyed);
    // A window destroyed while it converts may be destroyed from inside a progress dialog's own
    // setValue (a modal dialog serves events there): the dialogs go once that call has returned.
    if (m_converting) {
        for (QProgressDialog *dialog : {m_transcodeDialog, m_decodeDialog}) {
            dialog->hide();
            dialog->setParent(nullptr);
            dialog->deleteLater();
        }
    }
}

void KXObrechScreensaverUpdateWindow::setStepScheduler(StepScheduler scheduler)
{
    m_scheduler = std::move(scheduler);
}

void KXObrechScreensaverUpdateWindow::setCurrentDevice(DeviceController *device)
{
    invalidateUpload();
    disconnect(m_deviceDestroyed);
    if (m_device)
        disconnect(m_device, nullptr, this, nullptr);
    m_signalsConnected = false;
    m_device = device;
    if (device) {
        m_deviceDestroyed = connect(device, &QObject::destroyed, this, [this] {
            invalidateUpload();
            m_signalsConnected = false;
        });
    }
    if (isVisible())
        connectUploadSignals();
}

void KXObrechScreensaverUpdateWindow::invalidateUpload()
{
    ++m_generation;
    // A device that took the start command of a video would wait for it in vain.
    if (DeviceController *waiting = m_awaitingVideo.data(); waiting && waiting->isOpen())
        sendInterrupt(waiting);
    m_awaitingVideo = nullptr;
    for (QProgressDialog *dialog : {m_transcodeDialog, m_decodeDialog}) {
        emit dialog->canceled();
        dialog->cancel();
    }
    m_uploadDialog->hide();
}

bool KXObrechScreensaverUpdateWindow::isUploadCurrent(quint64 generation, const QPointer<DeviceController> &device,
                                                      const QString &modelKey) const
{
    return generation == m_generation && device && m_device.data() == device.data()
           && device->modelKey() == modelKey && device->isOpen();
}

void KXObrechScreensaverUpdateWindow::connectUploadSignals()
{
    if (m_signalsConnected || !m_device)
        return;
    m_signalsConnected = true;
    UploadSignals::follow(m_device.data(), this);
}

void KXObrechScreensaverUpdateWindow::disconnectUploadSignals()
{
    if (!m_signalsConnected)
        return;
    m_signalsConnected = false;
    if (m_device)
        UploadSignals::unfollow(m_device.data(), this);
}

void KXObrechScreensaverUpdateWindow::sendInterrupt(DeviceController *device)
{
    device->stopVideoUpload(true);
}

void KXObrechScreensaverUpdateWindow::interruptVideoUpload()
{
    if (m_device)
        sendInterrupt(m_device.data());
}

QString KXObrechScreensaverUpdateWindow::fileFilter() const
{
    const QString pattern = m_form.positionBox->currentIndex() == 0 ? QStringLiteral("%1 ( *.gif )")
                                                                    : QStringLiteral("%1 ( *.jpg *.jpeg *.png )");
    return pattern.arg(LanguageUtilities::text("Image", "图像"));
}

// A typed path is taken as well; the upload decides by the file's suffix.
void KXObrechScreensaverUpdateWindow::selectScreensaver()
{
    m_form.choosePath(this, fileFilter());
}

void KXObrechScreensaverUpdateWindow::ClickStartUpload()
{
    startUpload(m_form.pathEdit->text(), m_form.positionBox->currentIndex());
}

bool KXObrechScreensaverUpdateWindow::startUpload(const QString &path, int screensaverLocation)
{
    invalidateUpload();
    m_form.clearProgress();
    UploadContext context{m_generation, m_device, m_device ? m_device->modelKey() : QString()};
    if (path.isEmpty()) {
        ScreensaverWindowForm::refuseEmptyPath();
        return false;
    }
    if (!isUploadCurrent(context.generation, context.device, context.modelKey)
        || DeviceDatasheet::getOriginType(context.modelKey) != OriginObrech) {
        ScreensaverWindowForm::refuseDevice();
        return false;
    }
    if (path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mp4")))
        return startVideo(context, path);
    return startStill(context, path, screensaverLocation);
}

bool KXObrechScreensaverUpdateWindow::startStill(const UploadContext &context, const QString &path, int position)
{
    if (QPixmap(path).size() != QSize(kScreenWidth, kScreenHeight)) {
        ScreensaverWindowForm::refuseResolution(QSize(kScreenWidth, kScreenHeight));
        return false;
    }
    DeviceController *device = context.device.data();
    m_uploadDialog->setCurrentDevice(device);
    m_uploadDialog->show();
    // Mirrored both ways: the picture turned by 180 degrees, as the screen is mounted.
    ImageStruct still = uploadRecord(ImageStructCommand::UploadStart, true,
                                     DataFormatConversion::QImageToQByteArray(QImage(path), "JPG", 100, false, 0.0,
                                                                              true, true));
    still.keyIndex = position;
    device->uploadMedia({still}, true);
    return true;
}

bool KXObrechScreensaverUpdateWindow::startVideo(const UploadContext &context, const QString &path)
{
    const bool mp4 = path.endsWith(QLatin1String(".mp4"));
    QByteArray bytes;
    if (mp4) {
        // The conversion serves events while it runs: anything may happen to this window.
        QPointer<KXObrechScreensaverUpdateWindow> self(this);
        m_converting = true;
        bytes = ScreensaverConversion::convert(path, m_transcodeDialog, m_decodeDialog, false);
        if (!self)
            return false;
        m_converting = false;
    } else {
        bytes = MediaConversion::gifToMov(path, kScreenWidth, kScreenHeight, 180, {});
    }
    if (!isUploadCurrent(context.generation, context.device, context.modelKey))
        return false;
    if (mp4 && bytes.isEmpty()) {
        qWarning() << "Screensaver video conversion failed or was cancelled:" << path;
        CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, QStringLiteral("Skip"),
                                    QStringLiteral("Something wrong, skip the upload process."));
        return false;
    }
    if (bytes.isEmpty()) {
        qWarning() << "Screensaver video is empty:" << path;
        CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, QStringLiteral("Error"),
                                    QStringLiteral("Video wrong, video is empty"));
        return false;
    }
    DeviceController *device = context.device.data();
    device->startBootVideo();
    m_awaitingVideo = device;
    auto video = std::make_shared<ImageStruct>(uploadRecord(ImageStructCommand::UploadEnd, true, bytes));
    video->sendParameters = {3000, 20000, 300000, 20000, 163840, 20000, 5000, 3000, 5000};
    std::shared_ptr<const ImageStruct> shared = std::move(video);
    schedule([this, context, shared] { stepShowDialog(context, shared); });
    return true;
}

void KXObrechScreensaverUpdateWindow::stepShowDialog(const UploadContext &context,
                                                     std::shared_ptr<const ImageStruct> video)
{
    if (!isUploadCurrent(context.generation, context.device, context.modelKey))
        return;
    m_uploadDialog->setCurrentDevice(context.device.data());
    m_uploadDialog->setWindowStyleByProcess(false);
    m_uploadDialog->show();
    schedule([this, context, video] { stepSendVideo(context, video); });
}

void KXObrechScreensaverUpdateWindow::stepSendVideo(const UploadContext &context,
                                                    std::shared_ptr<const ImageStruct> video)
{
    if (!isUploadCurrent(context.generation, context.device, context.modelKey))
        return;
    m_awaitingVideo = nullptr;
    context.device->uploadBootVideo(*video, 0, false);
}

void KXObrechScreensaverUpdateWindow::schedule(std::function<void()> step)
{
    if (m_scheduler) {
        // A step a test holds may run after this window is gone.
        QPointer<KXObrechScreensaverUpdateWindow> self(this);
        m_scheduler(kStepDelayMs, [self, step] {
            if (self)
                step();
        });
        return;
    }
    QTimer::singleShot(kStepDelayMs, Qt::PreciseTimer, this, std::move(step));
}

void KXObrechScreensaverUpdateWindow::exceededLogoSizeLimit() { m_form.exceededLogoSizeLimit(); }
void KXObrechScreensaverUpdateWindow::setMaxProgressSize(int size) { m_form.setMaxProgressSize(size); }
void KXObrechScreensaverUpdateWindow::updateUploadProgress(int progress) { m_form.updateUploadProgress(progress); }
void KXObrechScreensaverUpdateWindow::uploadFinished() { m_form.uploadFinished(); }
void KXObrechScreensaverUpdateWindow::uploadError(const QString &errorString) { m_form.uploadError(errorString); }

void KXObrechScreensaverUpdateWindow::showEvent(QShowEvent *event)
{
    connectUploadSignals();
    m_form.resetForShow();
    QWidget::showEvent(event);
}

void KXObrechScreensaverUpdateWindow::closeEvent(QCloseEvent *event)
{
    // The transfer is stopped before the upload is invalidated: the "INTVID" a waiting device
    // gets must not be dropped with the rest of its queue.
    if (m_form.transferUnfinished() && m_device)
        m_device->dropQueuedWrites();
    const bool interrupted = m_awaitingVideo && m_awaitingVideo == m_device && m_device->isOpen();
    invalidateUpload();
    disconnect(m_deviceDestroyed);
    if (m_device && !interrupted && !m_form.uploadButton->isEnabled()
        && DeviceDatasheet::getOriginType(m_device->modelKey()) == OriginObrech)
        interruptVideoUpload();
    disconnectUploadSignals();
    m_device = nullptr;
    QWidget::closeEvent(event);
}
