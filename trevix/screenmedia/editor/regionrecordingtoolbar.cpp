/*
 * Runs one region recording from Record to the editor. onRecordBtn hands the region and path to
 * m_recording; onFinishBtn takes the overlay, asks the recording to stop and leaves the rest to
 * handOver, which runs once the file is closed. m_started, m_lastSucceeded and m_finishing carry
 * the state between these steps, and the overlay hooks let each derived toolbar adapt its own
 * overlay. A derived constructor must make the buttons before it calls connectControls.
 */
#include "screenmedia/editor/regionrecordingtoolbar.h"

#include "capture/captureimagebutton.h"
#include "common/languageutilities.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/custommessagebox.h"
#include "screenmedia/editor/grabprogram.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"
#include "screenmedia/editor/regionrecording.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTimer>

RegionRecordingToolbar::RegionRecordingToolbar(const QRect &selectionRect, DeviceController *controller, const QString &videoPath,
                                               QWidget *parent)
    : QWidget(parent)
    , selectionRect(selectionRect)
    , m_recording(new RegionRecording(this))
    , m_controller(controller)
    , m_videoPath(videoPath)
{
    // A recording can also end before Finish is pressed; its result then waits in m_lastSucceeded
    // until onFinishBtn reads it.
    connect(m_recording, &RegionRecording::stopped, this, [this](bool succeeded) {
        m_lastSucceeded = succeeded;
        if (m_finishing)
            handOver(succeeded);
    });
}

RegionRecordingToolbar::~RegionRecordingToolbar() = default; // the recording stops itself, bounded

QString RegionRecordingToolbar::timeText(int seconds)
{
    // The width of 2 is a minimum: 75 gives "01:15" and 6000 gives "100:00".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void RegionRecordingToolbar::connectControls(CaptureImageButton *closeButton)
{
    finishBtn->setButtonEnabled(false);
    connect(recordBtn, &QPushButton::clicked, this, &RegionRecordingToolbar::onRecordBtn);
    connect(finishBtn, &QPushButton::clicked, this, &RegionRecordingToolbar::onFinishBtn);
    connect(resetBtn, &QPushButton::clicked, this, &RegionRecordingToolbar::onResetBtn);
    connect(closeButton, &QPushButton::clicked, this, &RegionRecordingToolbar::onCloseBtn);
    connect(autoSizeBtn, &QPushButton::clicked, this, &RegionRecordingToolbar::onAutoSizeBtn);
    tickTimer = new QTimer(this);
    tickTimer->setInterval(1000);
    connect(tickTimer, &QTimer::timeout, this, &RegionRecordingToolbar::updateTime);
}

void RegionRecordingToolbar::paintPanel(std::initializer_list<int> separators)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(8, 20, 54));
    painter.drawRoundedRect(rect(), 5.0, 5.0);
    painter.setPen(QPen(QColor(16, 108, 158), 1));
    for (int x : separators)
        painter.drawLine(x, 0, x, height());
}

bool RegionRecordingToolbar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // The toolbar's own background: the arrow, and nothing reaches the overlay below.
        setCursor(Qt::ArrowCursor);
        // Returning true skips QWidget's own handler, which would ignore the press and so pass it
        // to the parent.
        return true;
    default:
        return QWidget::event(event);
    }
}

void RegionRecordingToolbar::onRecordBtn()
{
    // While Finish waits, a new Record would delete the very file about to be handed over.
    if (m_finishing)
        return;
    QFile::remove(m_videoPath);
    recordBtn->setButtonEnabled(false);
    finishBtn->setButtonEnabled(true);
    setRecordingControls(true);
    // The count goes on from elapsedSeconds; only onResetBtn puts it back to 0.
    tickTimer->start();
    if (overlay())
        overlayRecording();
    m_started = true;
    // Cleared before the start, so that Finish cannot take an earlier recording's success for this
    // one's.
    m_lastSucceeded = false;
    // An earlier recording is stopped by start and closes its own (unlinked) file.
    m_recording->start(selectionRect, m_videoPath, circleMask());
}

void RegionRecordingToolbar::onFinishBtn()
{
    if (m_finishing)
        return;
    // Read before releaseOverlay, after which overlay() gives null; a QPointer, because the
    // overlay may be deleted while the file is closing.
    QPointer<QWidget> taken = overlay();
    releaseOverlay();
    tickTimer->stop();
    finishBtn->setButtonEnabled(false);
    recordBtn->setButtonEnabled(true);
    setRecordingControls(false);
    if (taken)
        overlayFinished(taken);
    if (!m_started) {
        closeOverlay(taken);
        return;
    }
    // Both members are set before stop(), since the stopped handler calls handOver only when it
    // finds m_finishing true.
    m_finishing = true;
    m_finishingOverlay = taken;
    // current() also covers a recording already asked to stop but still closing its file;
    // isRecording() would miss that one.
    if (m_recording->current())
        m_recording->stop(); // handOver follows at stopped
    else
        handOver(m_lastSucceeded);
}

void RegionRecordingToolbar::handOver(bool succeeded)
{
    // Local copies, because this toolbar and its members may be deleted while a message box below
    // is open.
    const QPointer<QWidget> taken = m_finishingOverlay;
    const QPointer<RegionRecordingToolbar> self(this);
    if (succeeded) {
        auto *view = m_controller ? qobject_cast<KXDeviceDisplayWidget *>(m_controller->deviceOwner()) : nullptr;
        if (!view) {
            CustomMessageBox::showInformation(LanguageUtilities::instance(), this, LanguageUtilities::text("ErrorTitle", QStringLiteral("ERROR")),
                                              LanguageUtilities::text("CaptureWindowNotMade", QStringLiteral("Cant not Create CapWindow")));
        } else {
            auto *editor = new KXTolbrinBackGroundStyle(m_controller.data());
            view->replaceBackgroundEditor(editor);
            editor->setWindowModality(Qt::ApplicationModal);
            editor->setSelectArea(m_isTop ? 0 : 1);
            editor->show();
            editor->InitImage(m_videoPath);
        }
    } else {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, LanguageUtilities::text("ScreenRecordingFailedTitle", QStringLiteral("Screen recording failed")),
                                      LanguageUtilities::text("ScreenRecordingNotSaved",
                                                              QStringLiteral("The screen recording failed to save; please check the "
                                                                             "disk space and save location, then try again.")));
    }
    // From here only locals may be touched, so the overlay is deleted directly and not through the
    // virtual closeOverlay.
    if (!self) { // gone while the box was open
        if (taken)
            taken->deleteLater();
        return;
    }
    m_finishing = false;
    if (taken)
        closeOverlay(taken); // ends this toolbar with it
}

void RegionRecordingToolbar::onResetBtn()
{
    if (m_finishing)
        return;
    // Returns at once, so Record can be pressed again while the old file is still closing.
    StopRecordThread(); // what was written stays on disk
    finishBtn->setButtonEnabled(false);
    recordBtn->setButtonEnabled(true);
    setRecordingControls(false);
    tickTimer->stop();
    elapsedSeconds = 0;
    timeLabel->setText(timeText(0));
    // A later Finish without a new Record then only closes the overlay.
    m_started = false;
    if (overlay())
        overlayReady();
}

void RegionRecordingToolbar::onCloseBtn()
{
    // Needs no m_finishing check: during Finish overlay() is null, so this only repeats the stop
    // request.
    StopRecordThread();
    if (QWidget *o = overlay())
        closeOverlay(o);
}

void RegionRecordingToolbar::updateTime()
{
    ++elapsedSeconds;
    timeLabel->setText(timeText(elapsedSeconds));
}

void RegionRecordingToolbar::StopRecordThread()
{
    m_recording->stop();
}
