/*
 * Shows the progress of one upload and decides when it counts as finished, failed or stalled.
 * Showing the dialog connects the bound device's signals; a size announcement starts a run, and
 * progress steps restart a single-shot timer until the run ends. Finishing, failing and exceeding
 * the size limit all end the run and enable the Close button. The bar also serves as state:
 * closeEvent treats a value below the maximum as an unfinished transfer and stops it.
 */
#include "capture/kxuploaddialog.h"

#include "capture/uploadsignals.h"

#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// One stage for the whole program, shared by every dialog; it stays empty until setFollowUpStage
// is called.
KXUploadDialog::FollowUpStage &followUpStage()
{
    static KXUploadDialog::FollowUpStage stage;
    return stage;
}

int &stallTimeoutMs()
{
    static int milliseconds = 30000;
    return milliseconds;
}

} // namespace

void KXUploadDialog::setFollowUpStage(FollowUpStage stage) { followUpStage() = std::move(stage); }

// At least 1 ms, so that zero or a negative value cannot become the interval.
void KXUploadDialog::setStallTimeoutMs(int milliseconds) { stallTimeoutMs() = qMax(1, milliseconds); }

KXUploadDialog::KXUploadDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(LanguageUtilities::text("UploadProfile", QStringLiteral("配置上传")));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setFixedSize(400, 120);

    m_status = new QLabel(LanguageUtilities::text("Uploading", QStringLiteral("正在上传...")), this);
    m_status->setAlignment(Qt::AlignCenter);
    m_progress = new QProgressBar(this);
    m_progress->setFixedHeight(32);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setMinimum(0);
    m_progress->setValue(0);
    m_closeButton = new QPushButton(LanguageUtilities::text("Close", QStringLiteral("关闭")), this);
    m_closeButton->setFixedSize(64, 32);
    m_closeButton->setEnabled(false);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    m_stallTimer = new QTimer(this);
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer, &QTimer::timeout, this, &KXUploadDialog::onStalled);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
}

// Unfollows the device, which may outlive the dialog.
KXUploadDialog::~KXUploadDialog() { disconnectDevice(); }

int KXUploadDialog::maxProgressSize() const { return m_progress->maximum(); }
int KXUploadDialog::uploadProgress() const { return m_progress->value(); }
QString KXUploadDialog::statusText() const { return m_status->text(); }
bool KXUploadDialog::isCloseButtonEnabled() const { return m_closeButton->isEnabled(); }
bool KXUploadDialog::isCloseButtonShown() const { return !m_closeButton->isHidden(); }

void KXUploadDialog::setCurrentDevice(DeviceController *device)
{
    // Must come before the assignment, because disconnectDevice works on the device that is still
    // stored.
    disconnectDevice();
    m_device = device;
}

void KXUploadDialog::setWindowStyleByProcess(bool showCloseButton) { m_closeButton->setVisible(showCloseButton); }

// Unique: a second show for the same device must not deliver every signal twice.
void KXUploadDialog::connectDevice() { UploadSignals::follow(m_device.data(), this); }

void KXUploadDialog::disconnectDevice() { UploadSignals::unfollow(m_device.data(), this); }

void KXUploadDialog::showEvent(QShowEvent *event)
{
    connectDevice();
    m_progress->setValue(0);
    m_status->setText(LanguageUtilities::text("StartUpload", QStringLiteral("开始上传")));
    m_closeButton->setEnabled(false);
    // hideEvent stopped the timer, so a run that is still going when the dialog reappears needs a
    // fresh wait.
    if (m_running)
        waitForNextStep();
    QDialog::showEvent(event);
}

void KXUploadDialog::hideEvent(QHideEvent *event)
{
    m_stallTimer->stop();
    QDialog::hideEvent(event);
}

void KXUploadDialog::waitForNextStep()
{
    // Without a device there is nothing to wait for, and a run whose device is gone starts no new
    // wait.
    if (m_running && m_device)
        m_stallTimer->start(stallTimeoutMs());
}

void KXUploadDialog::endRun()
{
    m_running = false;
    m_stallTimer->stop();
}

void KXUploadDialog::onStalled()
{
    // A run may be announced while the dialog is hidden, which starts the timer too; such a
    // time-out is ignored, and showEvent starts the wait again.
    if (!m_running || !isVisible())
        return;
    // The device took nothing for so long: the upload is told as failed and may be closed
    // (which stops what is still queued for the device).
    qWarning().noquote() << "Upload to the device stalled: no step for" << stallTimeoutMs() << "ms";
    uploadError(LanguageUtilities::text("UploadDeviceNotAnswering", QStringLiteral("设备没有响应。")));
}

void KXUploadDialog::closeEvent(QCloseEvent *event)
{
    // On shutdown the device is neither stopped nor unbound here.
    if (!m_softwareRelease && m_device) {
        DeviceController *device = m_device.data();
        // The transfer has not been reported finished: stop it on the device.
        if (m_progress->maximum() > 0 && m_progress->maximum() != m_progress->value()) {
            // Reached, for example, with a maximum of 100 and a value of 60. After uploadFinished
            // both are equal and this is skipped. A bar that never got a size has Qt's default
            // maximum of 100, so closing then also counts as unfinished.
            device->dropQueuedWrites();
            if (Utilities::isSupportDisplayLogoAfterUpload(device->modelKey()))
                device->setUploadingLogo(false, true);
        }
        // Unbinding comes after the stop, which still needs the device.
        setCurrentDevice(nullptr);
    }
    endRun();
    QDialog::closeEvent(event);
}

void KXUploadDialog::exceededLogoSizeLimit()
{
    m_status->setText(LanguageUtilities::text("FileSizeExceededLimitSize", QStringLiteral("文件大小已超过限制大小！")));
    // Only enables the button: if it was hidden by setWindowStyleByProcess it stays hidden, unlike
    // after uploadFinished or uploadError.
    m_closeButton->setEnabled(true);
    endRun();
}

void KXUploadDialog::setMaxProgressSize(int size)
{
    m_status->setText(LanguageUtilities::text("Uploading", QStringLiteral("正在上传...")));
    m_progress->setValue(0);
    // A maximum of 0 turns the bar into Qt's busy indicator; no run starts then, so no stall is
    // timed.
    m_progress->setMaximum(qMax(0, size));
    m_closeButton->setEnabled(false);
    m_running = size > 0;
    waitForNextStep();
}

void KXUploadDialog::updateUploadProgress(int progress)
{
    // Only a finished upload fills the bar.
    if (progress < m_progress->maximum())
        m_progress->setValue(progress);
    // While hidden the timer stays stopped.
    if (isVisible())
        waitForNextStep();
}

void KXUploadDialog::uploadFinished()
{
    endRun();
    // Filling the bar is what tells closeEvent that there is nothing left to stop.
    m_progress->setValue(m_progress->maximum());
    m_status->setText(LanguageUtilities::text("UploadSuccessful", QStringLiteral("上传成功")));
    m_closeButton->setEnabled(true);
    m_closeButton->show();
    // Delivered after this method has returned, and so after any follow-up stage has been started.
    // With the dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { emit sigUploadFinihed(); });

    const FollowUpStage &next = followUpStage();
    if (m_mollunUpload && next.available && next.available() && next.start) {
        // Cleared before the stage starts, so that the end of the stage's own upload does not
        // start it again.
        m_mollunUpload = false;
        // Hidden, not closed: the device stays bound for the next stage, which shows it again.
        hide();
        next.start();
    }
}

void KXUploadDialog::uploadError(const QString &errorString)
{
    // The bar keeps its value, so closing after a failure still drops what is queued for the
    // device.
    endRun();
    m_status->setText(LanguageUtilities::withColon(LanguageUtilities::text("FailedToUpload", QStringLiteral("上传失败")), errorString));
    m_closeButton->setEnabled(true);
    m_closeButton->show();
}
