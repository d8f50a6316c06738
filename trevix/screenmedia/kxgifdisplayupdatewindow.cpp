/*
 * Takes a GIF path from the user, converts the file on a worker thread and hands the bytes to the
 * current device. startUpload checks the path, device and picture size, convertAndSubmit runs the
 * conversion, and its finish handler checks again before submitVideo or submitFrames queues the
 * data. Two flags, m_converting and m_uploading, track the phase and block a second start. The
 * device must be set before each showing, because showing connects its signals and closing forgets
 * it.
 */
#include "screenmedia/kxgifdisplayupdatewindow.h"

#include "capture/uploadsignals.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "controls/captioncolumn.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/devicemodelrecord.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/dataformatconversion.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxgiftool.h"
#include "screenmedia/engine/mediaconversion.h"
#include "screenmedia/uploadrecord.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The list is built on first use and kept for the life of the process, so later calls cost no
// lookup of the records.
const QStringList &videoGroup()
{
    static const QStringList models = DeviceModelRecords::keysListed(ModelList::ScreenVideoPads);
    return models;
}

bool inFrameGroup(const QString &model)
{
    return DeviceModelRecords::of(model).takesScreensavers();
}

void showError(const QString &title, const QString &message)
{
    CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, title, message);
}

void showInformation(const QString &title, const QString &message)
{
    CustomMessageBox::showInformation(LanguageUtilities::instance(), nullptr, title, message);
}

} // namespace

// Builds the form row by row and leaves it hidden. The progress bar and the status label share a
// row, and the upload slots show one while hiding the other.
KXGifDisplayUpdateWindow::KXGifDisplayUpdateWindow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    QList<QLabel *> rowLabels;
    // Besides creating the label it records it in rowLabels, which the shared column width at the
    // end is computed from; a row caption made without it would not line up.
    const auto rowLabel = [this, &rowLabels](const QString &caption) {
        auto *label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowLabels << label;
        return label;
    };
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(rowLabel(LanguageUtilities::text("Path_", "路径：")));
    m_gifPathEdit = new QLineEdit(this);
    m_gifPathEdit->setFixedHeight(30);
    m_gifPathEdit->setPlaceholderText(LanguageUtilities::text("GifPathPlaceholderText", "请输入需要更新的动图路径"));
    pathRow->addWidget(m_gifPathEdit, 1);
    auto *choose = new QPushButton(this);
    choose->setFixedHeight(30);
    choose->setIcon(QIcon(QStringLiteral(":/images/select_icon.png")));
    choose->setToolTip(LanguageUtilities::text("SelectGif", "选择动图"));
    connect(choose, &QPushButton::clicked, this, &KXGifDisplayUpdateWindow::selectGif);
    pathRow->addWidget(choose);
    layout->addLayout(pathRow);

    auto *locationRow = new QHBoxLayout;
    locationRow->setContentsMargins(0, 0, 0, 0);
    locationRow->addWidget(rowLabel(LanguageUtilities::text("GifLocation_", "动图位置：")));
    auto *location = new QLabel(LanguageUtilities::text("DefaultLocation", "默认位置"), this);
    location->setFixedHeight(30);
    location->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    locationRow->addWidget(location);
    layout->addLayout(locationRow);

    auto *progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->addWidget(rowLabel(LanguageUtilities::text("UploadProgress_", "上传进度：")));
    m_uploadProgressBar = new QProgressBar(this);
    m_uploadProgressBar->setFixedHeight(30);
    m_uploadProgressBar->setAlignment(Qt::AlignCenter);
    m_uploadProgressBar->setMinimum(0);
    m_uploadProgressBar->setValue(0);
    progressRow->addWidget(m_uploadProgressBar, 1);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    progressRow->addWidget(m_statusLabel, 1);
    layout->addLayout(progressRow);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_updateButton = new QPushButton(LanguageUtilities::text("UpdateGif", "更新动图"), this);
    m_updateButton->setFixedHeight(30);
    connect(m_updateButton, &QPushButton::clicked, this, &KXGifDisplayUpdateWindow::startUpload);
    buttonRow->addWidget(m_updateButton);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    // Detaches the window from the parent it was built with, so that parent will not delete it.
    // Reparenting resets the window flags, so the flags have to be set after this line.
    setParent(nullptr);
    setAttribute(Qt::WA_ShowModal);
    setWindowFlags(Qt::WindowCloseButtonHint);
    setWindowTitle(LanguageUtilities::text("EditGif", "编辑动图"));
    setStyleSheet(QStringLiteral(
        "QWidget { background-color: rgb(45, 45, 45); }QLabel { color: rgb(255, 255, 255); }QLineEdit { color: "
        "rgb(255, 255, 255); border: 1px solid rgb(122, 122, 122); }QPushButton {   color: rgb(255, 255, 255); "
        "background-color: rgb(50, 50, 50);   border: 1px solid rgb(122, 122, 122); border-radius: 5px 5px 0px 0px;   "
        "padding: 5px;}QPushButton:hover { background-color: rgb(60, 60, 60); }QPushButton:focus { outline: none; }"));
    // The row labels share one column, 80 px or as wide as the longest caption of the
    // language in use, and the window widens with it.
    CaptionColumn::fit(rowLabels, 80, 30);
    // The layout's minimum is read after the captions were fitted, so a long translation can push
    // the width beyond 480; the height stays 160.
    setFixedSize(qMax(480, layout->minimumSize().width()), 160);
    m_statusLabel->hide();
    hide();
}

// Asks a running conversion to end but does not wait for it. The worker shares ownership of the
// flag and the result, so it can finish after the window is gone. The pointer is null until the
// first conversion.
KXGifDisplayUpdateWindow::~KXGifDisplayUpdateWindow()
{
    if (m_cancel)
        m_cancel->store(true);
}

// The video test comes first, so a model in both groups gets Video with the newer firmware and
// Frames without it. A video model that takes no screensavers gets None on older firmware.
KXGifDisplayUpdateWindow::Form KXGifDisplayUpdateWindow::formFor(const QString &modelKey, bool newFirmware)
{
    if (videoGroup().contains(modelKey) && newFirmware)
        return Form::Video;
    return inFrameGroup(modelKey) ? Form::Frames : Form::None;
}

bool KXGifDisplayUpdateWindow::isTurnedVideoModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).hasTurnedScreenVideo();
}

// The angle is handed to gifToMov, so the turn is part of the converted video.
int KXGifDisplayUpdateWindow::videoAngle(const QString &modelKey)
{
    return isTurnedVideoModel(modelKey) ? 270 : 0;
}

QSize KXGifDisplayUpdateWindow::requiredGifSize(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).screensaverSize();
}

// Models without turned video have no limit here. For the others 5242880 bytes give exactly 5120
// and pass, while 5242881 give 5120.0009765625, which a float still holds, and are refused.
bool KXGifDisplayUpdateWindow::videoSizeAllowed(const QString &modelKey, qint64 bytes)
{
    return !isTurnedVideoModel(modelKey) || float(bytes) / 1024.0f <= float(kMaxVideoKiB);
}

// Just stores the device; its signals are connected by showEvent. The pointer is a QPointer, so it
// turns null by itself when the controller is destroyed.
void KXGifDisplayUpdateWindow::setCurrentDevice(DeviceController *device)
{
    m_currentDevice = device;
}

void KXGifDisplayUpdateWindow::setGifPath(const QString &path)
{
    m_gifPathEdit->setText(path);
}

// Fills in the path without judging the file; the size is checked when the upload starts, as a
// path may also be typed by hand. A cancelled dialog returns an empty path and changes nothing.
void KXGifDisplayUpdateWindow::selectGif()
{
    const QString path = QFileDialog::getOpenFileName(this, LanguageUtilities::text("SelectGif", "选择动图"), Utilities::getOpenFilePath(),
                                                      QStringLiteral("%1 ( *.gif )").arg(LanguageUtilities::text("Image", "图像")));
    if (path.isEmpty())
        return;
    m_gifPathEdit->setText(path);
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
}

void KXGifDisplayUpdateWindow::startUpload()
{
    // Disabled buttons alone don't cover this, since startUpload is a public slot that other code
    // can call during a transfer.
    if (m_converting || m_uploading)
        return;
    const QString path = m_gifPathEdit->text();
    if (path.isEmpty()) {
        showError(LanguageUtilities::text("Error", "错误"), LanguageUtilities::text("EnterGifPathToolTips", "请输入需要更新的动图路径"));
        return;
    }
    DeviceController *device = m_currentDevice.data();
    if (!device) {
        showError(LanguageUtilities::text("Tips", "提示"), LanguageUtilities::text("MakeSureDeviceConnedted", "请确保设备已连接！"));
        return;
    }
    // The device this window writes to decides the form, with its own firmware flag.
    const QString model = device->modelKey();
    const bool newFirmware = DeviceFirmwareFlags::instance().isNewFirmware(model, device->serialNumber());
    Form form = formFor(model, newFirmware);
    // A closed device and a model that takes neither form end in the same message.
    if (!device->isOpen() || form == Form::None) {
        showError(LanguageUtilities::text("Tips", "提示"), LanguageUtilities::text("MakeSureDeviceConnedted", "请确保设备已连接！"));
        return;
    }
    // Frame data is not scaled on the way, so the GIF must already have the device's size. QPixmap
    // reads the first picture, and an unreadable file gives an empty size and so fails the
    // comparison too. The video form skips this, as its conversion is given 320 and 240.
    if (form == Form::Frames) {
        const QSize required = requiredGifSize(model);
        if (QPixmap(path).size() != required) {
            showInformation(LanguageUtilities::text("Tips", "提示"), LanguageUtilities::text("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！")
                                                      .arg(required.width())
                                                      .arg(required.height()));
            return;
        }
    }
    convertAndSubmit(form, path, model);
}

// Starts the conversion and returns at once; the rest happens in the finished handler. The model
// key is passed along so that the size limit is judged for the model the data was made for, even
// if the device has gone by then.
void KXGifDisplayUpdateWindow::convertAndSubmit(Form form, const QString &path, const QString &modelKey)
{
    // Filled by the worker and read in the finished handler, so the two never touch it at the same
    // time and it needs no lock.
    struct Result
    {
        QByteArray data;
        int decodedFrames = 0;
    };
    auto result = std::make_shared<Result>();
    // Each conversion gets a flag of its own. Reusing one would mean clearing it, and a conversion
    // still winding down could then miss its cancellation.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    m_converting = true;
    setInputsEnabled(false);

    // A range of 0 to 0 shows a busy indicator, as the conversion reports no percentage.
    m_conversionDialog = new QProgressDialog(LanguageUtilities::text("UploadProgress_", "上传进度："), LanguageUtilities::text("Cancel", "取消"), 0, 0, this);
    m_conversionDialog->setWindowModality(Qt::WindowModal);
    m_conversionDialog->setMinimumDuration(300);
    // Captures the shared flag and not the window, which is also how the worker reads it.
    connect(m_conversionDialog, &QProgressDialog::canceled, this, [cancel] { cancel->store(true); });

    const int angle = videoAngle(modelKey);
    // Runs on the worker thread, so it captures plain values and shared pointers and touches no
    // widget.
    QThread *worker = QThread::create([form, path, angle, result, cancel] {
        if (form == Form::Video) {
            result->data = MediaConversion::gifToMov(path, 320, 240, angle, [cancel] { return cancel->load(); });
            return;
        }
        // The decoder is given no cancel callback, so a cancellation during decoding takes effect
        // once it returns, at the test before gifToBin.
        GifInfo gif = KXGIFTool::decodeGifInRealTime(path, false);
        result->decodedFrames = int(gif.frames.size());
        // At most 30 frames are converted: a GIF of 45 yields the first 30. The full number is
        // kept in decodedFrames so that the user can be told about the cut.
        int count = qMin(result->decodedFrames, kMaxFrames);
        if (count > 0 && !cancel->load())
            result->data = DataFormatConversion::gifToBin(gif.frames, count, QImage::Format_RGB16, false, true, 90.0,
                                                          false, false);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QPointer<KXGifDisplayUpdateWindow> self(this);
    // With the window as context the handler runs on the window's thread, and Qt drops it if the
    // window is destroyed first.
    connect(worker, &QThread::finished, this, [this, self, form, modelKey, result, cancel] {
        if (!self)
            return;
        m_converting = false;
        if (m_conversionDialog)
            m_conversionDialog->deleteLater();
        // Set by the dialog's button, by closing the window or by its destructor. It is tested
        // before the data, because a cancelled conversion may leave the data empty and must not be
        // reported as an error.
        const bool cancelled = cancel->load();
        DeviceController *device = m_currentDevice.data();
        bool submitted = false;
        if (cancelled) {
            // the user stopped it: nothing is written
        } else if (form == Form::Video && result->data.isEmpty()) {
            showError(LanguageUtilities::text("Error", "Error"), LanguageUtilities::text("VideoDataEmpty", QStringLiteral("movData Size is Err.!")));
        } else if (form == Form::Video && !videoSizeAllowed(modelKey, result->data.size())) {
            showError(LanguageUtilities::text("Error", "Error"), LanguageUtilities::text("VideoDataTooLarge", QStringLiteral("movData Size Bigger then 5MB.!")));
        } else if (!device || !device->isOpen()) {
            showError(LanguageUtilities::text("Tips", "提示"), LanguageUtilities::text("MakeSureDeviceConnedted", "请确保设备已连接！"));
        } else if (form == Form::Video) {
            submitVideo(result->data, device);
            submitted = true;
        } else if (!result->data.isEmpty()) {
            // The notice compares the number decoded, not the number converted, which can't exceed
            // the limit.
            if (result->decodedFrames > kMaxFrames)
                showInformation(LanguageUtilities::text("Tips", "提示"), LanguageUtilities::text("GifFrameNumberToolTips", "动图帧数大于%1帧，可能无法达到预期的显示效果")
                                                          .arg(kMaxFrames));
            submitFrames(result->data, device);
            submitted = true;
        }
        // After a submission the inputs stay locked until the upload finishes or fails; every
        // other outcome gives them back here.
        if (!submitted)
            setInputsEnabled(true);
    });
    worker->start();
}

void KXGifDisplayUpdateWindow::submitVideo(const QByteArray &video, DeviceController *device)
{
    ImageStruct body = uploadRecord(ImageStructCommand::UploadEnd, true, video);
    body.sendParameters = {3000, 20000, 7000, 20000, 163840, 10000, 20000, 3000, 5000};
    // The device needs a second between the start record and the video; the gap is in its
    // send queue, so nothing waits here.
    device->uploadBootVideo(body, kVideoStartGapMs);
    // Tells closeEvent that the device is busy on behalf of this window. It is cleared by the
    // finish and error slots or by closing.
    m_uploading = true;
}

// Sends everything as one Animation record, with no start record or gap as in the video form.
void KXGifDisplayUpdateWindow::submitFrames(const QByteArray &frames, DeviceController *device)
{
    ImageStruct body = uploadRecord(ImageStructCommand::Animation, false, frames);
    body.keyIndex = 1;
    device->uploadMedia({body});
    m_uploading = true;
}

void KXGifDisplayUpdateWindow::interruptVideoUpload()
{
    DeviceController *device = m_currentDevice.data();
    if (!device)
        return;
    device->stopVideoUpload();
}

void KXGifDisplayUpdateWindow::setInputsEnabled(bool enabled)
{
    m_gifPathEdit->setEnabled(enabled);
    m_updateButton->setEnabled(enabled);
}

// Called with the total before progress arrives. It brings the bar back after an error had
// replaced it with the status text, and locks the inputs.
void KXGifDisplayUpdateWindow::setMaxProgressSize(int size)
{
    m_uploadProgressBar->setRange(0, size);
    m_uploadProgressBar->setValue(0);
    m_uploadProgressBar->show();
    m_statusLabel->hide();
    setInputsEnabled(false);
}

// The final value is held back so that the bar fills only on confirmation: with a maximum of 200,
// 199 is drawn, while 200 waits for uploadFinished.
void KXGifDisplayUpdateWindow::updateUploadProgress(int progress)
{
    if (progress != m_uploadProgressBar->maximum())
        m_uploadProgressBar->setValue(progress);
}

void KXGifDisplayUpdateWindow::uploadFinished()
{
    // Must be cleared before close(), since closeEvent cancels the device's upload while this flag
    // is set.
    m_uploading = false;
    m_uploadProgressBar->setValue(m_uploadProgressBar->maximum());
    setInputsEnabled(true);
    close();
}

// Unlike success this leaves the window open, with the reason in place of the bar and the inputs
// enabled, so the user can try again.
void KXGifDisplayUpdateWindow::uploadError(const QString &errorString)
{
    m_uploading = false;
    m_uploadProgressBar->hide();
    m_statusLabel->setText(LanguageUtilities::text("FailedToUpload", "上传失败") + errorString);
    m_statusLabel->show();
    setInputsEnabled(true);
}

// Ends the upload as uploadError does, with a fixed text.
void KXGifDisplayUpdateWindow::exceededLogoSizeLimit()
{
    m_uploading = false;
    m_uploadProgressBar->hide();
    m_statusLabel->setText(LanguageUtilities::text("FileSizeExceededLimitSize", "文件大小已超过限制大小！"));
    m_statusLabel->show();
    setInputsEnabled(true);
}

// Drops the old connections first, so repeated calls never deliver a signal twice. With on false,
// or without a current device, it ends there and the window follows nothing.
void KXGifDisplayUpdateWindow::connectDeviceSignals(bool on)
{
    if (m_connectedDevice) {
        // The null signal and slot remove every connection from that device to this window at
        // once.
        disconnect(m_connectedDevice, nullptr, this, nullptr);
        m_connectedDevice = nullptr;
    }
    DeviceController *device = m_currentDevice.data();
    if (!on || !device)
        return;
    m_connectedDevice = device;
    UploadSignals::follow(device, this);
}

void KXGifDisplayUpdateWindow::showEvent(QShowEvent *event)
{
    // A window shown again for the device it already follows keeps its connections; a changed
    // device gets new ones.
    if (!m_connectedDevice || m_connectedDevice != m_currentDevice)
        connectDeviceSignals(true);
    // The form is reset only when idle. A show event during a conversion or an upload would
    // otherwise erase the path, unlock the inputs and set the bar back.
    if (!m_converting && !m_uploading) {
        m_gifPathEdit->clear();
        setInputsEnabled(true);
        m_uploadProgressBar->setValue(0);
        m_uploadProgressBar->show();
        m_statusLabel->hide();
    }
    QWidget::showEvent(event);
}

// The order matters: the device is stopped while m_currentDevice still points to it, because
// interruptVideoUpload reads that member, and the connections and the pointer are dropped
// afterwards. m_converting is left alone, as the finish handler clears it once the worker has
// ended.
void KXGifDisplayUpdateWindow::closeEvent(QCloseEvent *event)
{
    if (m_cancel)
        m_cancel->store(true);
    DeviceController *device = m_currentDevice.data();
    // Only an upload of this window is stopped; closing an idle window leaves the device's
    // other transfers alone.
    if (device && m_uploading) {
        device->cancelUpload();
        // Models with turned video get stopVideoUpload in addition to the general cancel.
        if (isTurnedVideoModel(device->modelKey()))
            interruptVideoUpload();
    }
    m_uploading = false;
    connectDeviceSignals(false);
    m_currentDevice = nullptr;
    QWidget::closeEvent(event);
}
