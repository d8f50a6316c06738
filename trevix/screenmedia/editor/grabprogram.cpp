/*
 * Records the screen from a worker thread that asks the GUI thread for one picture at a time. run
 * works out which frame is due, requestGrab queues the grab and waits for it, preparePicture
 * brings the result to the recording size, and the recorder stores it under its frame number. The
 * threads share a stop flag and atomic counters, and a separate slot hands over each picture.
 * Setters for the grabber and the clock must be called before the thread starts, as run reads both
 * without a lock.
 */
#include "screenmedia/editor/grabprogram.h"

#include "screenmedia/editor/mp4recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStandardPaths>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Held by shared pointer on both sides, so a grab that runs after the waiting thread has given up
// still writes to valid memory.
struct GrabSlot
{
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    QImage image;
};

QImage grabScreen(const QRect &rect)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    return screen->grabWindow(0, rect.left(), rect.top(), rect.width(), rect.height()).toImage();
}

// The picture inside a centred ellipse of width × height (2 pixels in), black around it.
QImage circleMasked(const QImage &picture, int width, int height)
{
    QImage result(picture.size(), QImage::Format_RGB32);
    result.fill(Qt::black);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ellipse;
    // The 2-pixel inset applies on each side: a 640 x 480 picture of that same size gets an
    // ellipse in the rectangle 2, 2, 636 x 476.
    ellipse.addEllipse(QRectF((picture.width() - width) / 2 + 2, (picture.height() - height) / 2 + 2, width - 4,
                              height - 4));
    painter.setClipPath(ellipse);
    painter.drawImage(0, 0, picture);
    painter.end();
    return result;
}

} // namespace

grabProgram::grabProgram(const QRect &rect, const QString &outputPath, bool circle)
    : m_rect(rect)
    , m_outputPath(outputPath)
    , m_circle(circle)
    , m_grabber(grabScreen)
{
    // The clock is a std::function, which must be copyable; its copies share this one timer.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    m_clock = [timer] { return timer->elapsed(); };
}

grabProgram::~grabProgram()
{
    // The flag has to be set before the wait, or run would not leave its loop. Waiting here keeps
    // the members alive until the thread has stopped using them.
    m_done.store(true);
    wait();
}

QString grabProgram::defaultOutputPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/CAP.mov");
}

QPixmap grabProgram::toCircle(const QPixmap &picture, int width, int height)
{
    return QPixmap::fromImage(circleMasked(picture.toImage(), width, height));
}

QImage grabProgram::preparePicture(const QImage &grabbed, int width, int height, bool circle)
{
    if (grabbed.isNull() || width < 1 || height < 1)
        return QImage();
    QImage image = grabbed;
    if (image.size() != QSize(width, height))
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGB32);
    // With a ratio of 2 left in place, the mask's painter would draw the picture at half its width
    // and height.
    image.setDevicePixelRatio(1);
    if (circle) {
        // Painting a pixmap belongs to the GUI thread; the mask is drawn on an image here.
        image = circleMasked(image, width, height);
    }
    return image;
}

QImage grabProgram::requestGrab()
{
    auto slot = std::make_shared<GrabSlot>();
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return QImage();
    // The queued call gets copies and not this object, because it may run after the recording
    // object is gone.
    const Grabber grabber = m_grabber;
    const QRect rect = m_rect;
    QMetaObject::invokeMethod(
        application,
        [slot, grabber, rect] {
            // The grab happens before the lock is taken, so the waiting thread can keep checking
            // the stop flag meanwhile.
            QImage image = grabber ? grabber(rect) : QImage();
            std::lock_guard<std::mutex> lock(slot->mutex);
            slot->image = std::move(image);
            slot->done = true;
            slot->ready.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(slot->mutex);
    // The GUI thread may itself be waiting for this thread to stop: the stop flag ends the wait.
    while (!slot->done && !m_done.load())
        slot->ready.wait_for(lock, std::chrono::milliseconds(5));
    // A picture that arrived in time is returned even when the stop flag is set.
    return slot->done ? slot->image : QImage();
}

void grabProgram::run()
{
    // Results start afresh, but the stop flag is left as it is: another run needs setDone(false)
    // first.
    m_succeeded.store(false);
    m_written.store(0);
    m_dropped.store(0);
    if (!QGuiApplication::primaryScreen())
        return;
    const int width = m_rect.right() - m_rect.left() + 1;
    const int height = m_rect.bottom() - m_rect.top() + 1;
    MP4Recorder recorder;
    if (!recorder.initialize(m_outputPath, width, height, kFrameRate))
        return;
    const qint64 start = m_clock();
    // The first moment of frame n, in milliseconds from the start.
    const auto frameStart = [](qint64 n) { return (n * 1000 + kFrameRate - 1) / kFrameRate; };
    qint64 frame = 0;
    while (!m_done.load()) {
        // A pass that began after its frame's time takes the frame it falls in.
        const qint64 due = (m_clock() - start) * kFrameRate / 1000;
        // Say frame 3 is next but 210 ms have passed: 210 * 24 / 1000 gives 5, so frames 3 and 4
        // count as dropped and the picture becomes frame 5. The number only moves forward, so the
        // recorder gets rising frame numbers.
        if (due > frame) {
            m_dropped.fetch_add(due - frame);
            frame = due;
        }
        const QImage grabbed = requestGrab();
        // A null picture ends the loop here just when a stop was asked for; otherwise the
        // recorder's answer below decides.
        if (grabbed.isNull() && m_done.load())
            break;
        const QImage picture = preparePicture(grabbed, width, height, m_circle);
        if (!recorder.addFrameAt(picture, frame))
            break;
        m_written.fetch_add(1);
        ++frame;
        // The frame start is rounded up to agree with the due calculation: frame 1 starts at 42
        // ms, and 42 * 24 / 1000 gives 1. At 41 ms it would still give 0. Sleeping in 1 ms steps
        // lets a stop take effect quickly.
        while (m_clock() - start < frameStart(frame) && !m_done.load())
            QThread::msleep(1);
    }
    // Reached from each way out of the loop, a failed frame included, so the file is closed before
    // the thread reports that it has finished.
    m_succeeded.store(recorder.finalize());
}
