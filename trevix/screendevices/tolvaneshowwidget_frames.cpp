// TolvaneShowWidget: the device frame, composed every 40 ms from the visible pages and sent as
// three JPEG parts; the backgrounds of the frame and of the editor's strip area; the worker
// driver of the same loop.
#include "screendevices/tolvaneshowwidget.h"

#include "deviceview/tolvanestripframe.h"
#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "screendevices/backgroundwidget.h"

#include <QDebug>
#include <QLabel>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>

namespace {

constexpr int kPagePictureWidth = TolvaneStripFrame::kPartWidth;
// Left margin of a page that begins with a key. A page that begins with a card starts at 0.
constexpr int kFirstKeyX = 36;
constexpr int kKeyGap = 18;
constexpr int kStripFrameTimerMs = 10;
const QColor kBaseColour(0x07, 0x07, 0x07);

// One counter for every Tolvane strip of the program: the first frame carries 1.
std::atomic<quint8> g_frameCounter{0};

// A payload that cannot be decoded gives a null image, which callers test before drawing.
QImage decoded(const ImageStruct &record)
{
    QImage image;
    image.loadFromData(record.payload);
    return image;
}

} // namespace

// Gives 0 before the first frame. The counter is 8 bits wide, so 0 also comes round again after
// 255.
quint8 TolvaneShowWidget::lastFrameCounter() { return g_frameCounter.load(); }

qint64 TolvaneShowWidget::nowMs() const
{
    // A clock set in m_clock replaces the steady one. Only differences between two readings have a
    // meaning.
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Created and started by the first call; later calls return the same running timer.
QTimer *TolvaneShowWidget::stripFrameTimer()
{
    if (!m_stripFrameTimer) {
        m_stripFrameTimer = new QTimer(this);
        m_stripFrameTimer->setTimerType(Qt::PreciseTimer);
        m_stripFrameTimer->setInterval(kStripFrameTimerMs);
        m_stripFrameTimer->start();
    }
    return m_stripFrameTimer;
}

void TolvaneShowWidget::sendFrameTick()
{
    if (!backgroundWidget || sendPaused)
        return;
    if (!device || !device->isOpen())
        return;
    bool noBackground;
    {
        // The lock is held just for this test, because getSendDeviceImage takes backgroundLock
        // itself.
        QMutexLocker lock(&backgroundLock);
        noBackground = backgroundImage.isNull();
    }
    if (noBackground && labelList.isEmpty()) {
        // The keyboard keeps showing what it had: an empty strip is cleared by one second of
        // black frames, then nothing more is sent.
        if (!emptyStripStarted) {
            emptyStripStarted = true;
            m_emptyStripStartMs = nowMs();
        }
        if (nowMs() - m_emptyStripStartMs <= kEmptyStripBlackMs) {
            QImage black(TolvaneStripFrame::kWidth, TolvaneStripFrame::kHeight, QImage::Format_RGB888);
            black.fill(Qt::black);
            sendDeviceImage(black);
        }
        return;
    }
    // Resets the black period, so a strip that is emptied again later gets its black frames anew.
    emptyStripStarted = false;
    const QImage frame = getSendDeviceImage();
    if (!frame.isNull())
        sendDeviceImage(frame);
}

QImage TolvaneShowWidget::getSendDeviceImage()
{
    // stripLock is taken first and backgroundLock inside it. Code that needs both must keep this
    // order, or two threads could block each other.
    QMutexLocker lock(&stripLock);
    QImage frame(TolvaneStripFrame::kWidth, TolvaneStripFrame::kHeight, QImage::Format_RGB888);
    frame.fill(kBaseColour);
    QImage background;
    {
        QMutexLocker backgroundLocker(&backgroundLock);
        // QImage shares its data, so this copy is cheap and the scaling below runs without
        // backgroundLock.
        background = backgroundImage;
    }
    if (!background.isNull()) {
        const QSize full(TolvaneStripFrame::kWidth, TolvaneStripFrame::kHeight);
        const QImage scaled =
            background.size() == full ? background
                                      : background.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull())
            qWarning() << "scaled() failed! backgroundImage is valid but scaled returned null.";
        else
            frame = scaled;
    }
    // Opened only now, because the assignment above may replace the whole image the painter draws
    // on.
    QPainter painter(&frame);
    if (isTheme) {
        for (KXActionCanvasLabel *item : std::as_const(labelList)) {
            if (!item || !item->haveAction())
                continue;
            const QJsonObject settings = item->getThisSettings();
            const QImage picture =
                decoded(item->GetIsOnKeyDown() ? item->getThisScaledImageDataStruct() : static_cast<DeviceViewSceneKey &>(*item).getThisImageDataStruct(nullptr));
            if (!picture.isNull())
                painter.drawImage(QPoint(int(settings.value(QStringLiteral("x")).toDouble()),
                                         int(settings.value(QStringLiteral("y")).toDouble())),
                                  picture);
        }
        return frame;
    }
    // The content widget moves left as the editor scrolls, so its negated x in page steps is the
    // scroll position. At 1.5, page 1 is half out on the left.
    const double pos = -contentWidget->x() / double(kPageStep);
    int first = int(pos);
    const int pages = int(pageWidgets.size());
    const auto holds = [this](int k) {
        QWidget *page = pageWidgets.value(k);
        return page && !page->findChildren<KXActionCanvasLabel *>().isEmpty();
    };
    // With the editor's last used page in the middle, the keyboard shows the page before it
    // instead of an empty right third.
    if (first > 0 && first < pages && holds(first) && holds(first + 1) && !holds(first + 2))
        first -= 1;
    const int offset = -int((pos - int(pos)) * kPagePictureWidth) - kPagePictureWidth;
    // Page first lands at minus the scrolled fraction of a page and each next one a page width
    // further right. At position 1.5, pages 1 to 4 start at -0.5, 0.5, 1.5 and 2.5 page widths, so
    // four can be partly visible.
    for (int i = -1; i <= 3; ++i) {
        const int k = first + i;
        const int x = offset + kPagePictureWidth * (i + 1);
        if (k < 0 || k >= pages || x < -559 || x > 1679)
            continue;
        QImage picture = getWidgetImage(pageWidgets.at(k));
        if (picture.isNull())
            continue;
        if (picture.size() != QSize(kPagePictureWidth, TolvaneStripFrame::kHeight))
            picture = picture.scaled(kPagePictureWidth, TolvaneStripFrame::kHeight, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
        painter.drawImage(QPoint(x, 0), picture);
    }
    return frame;
}

QImage TolvaneShowWidget::getWidgetImage(QWidget *page)
{
    if (!page)
        return QImage();
    const QList<KXActionCanvasLabel *> items = page->findChildren<KXActionCanvasLabel *>();
    if (items.isEmpty())
        return QImage();
    QImage picture(kPagePictureWidth, TolvaneStripFrame::kHeight, QImage::Format_ARGB32);
    // Stays transparent between the items, so the frame's background shows through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    int x = 0;
    for (QObject *child : page->children()) {
        auto *item = qobject_cast<KXActionCanvasLabel *>(child);
        if (!item)
            continue;
        // The first item fixes the start, and x == 0 marks that this is still open.
        if (x == 0)
            x = isTolvaneCardLabel(item) ? 0 : kFirstKeyX;
        if (!item->haveAction())
            continue;
        QImage image;
        // A pressed item shows its scaled picture, a still one its normal image, and a moving one
        // its current picture.
        if (item->GetIsOnKeyDown())
            image = decoded(item->getThisScaledImageDataStruct());
        else if (!static_cast<const DeviceViewSceneKey &>(*item).isMotionGraph())
            image = item->getThisImage(true);
        else
            image = decoded(static_cast<DeviceViewSceneKey &>(*item).getThisImageDataStruct(nullptr));
        if (!image.isNull())
            painter.drawImage(QPoint(x, (TolvaneStripFrame::kHeight - image.height()) / 2), image);
        // With images 100 wide, keys start at 36, 154 and 272. Items without an action were
        // skipped above and take no room.
        x += image.width() + kKeyGap;
    }
    return picture;
}

void TolvaneShowWidget::sendDeviceImage(const QImage &frame)
{
    if (frame.isNull())
        return;
    const QList<QByteArray> parts = TolvaneStripFrame::encodeParts(frame);
    // fetch_add returns the value before the addition, hence the + 1. The addition is atomic
    // because the timer and the worker threads share the counter.
    const quint8 counter = quint8(g_frameCounter.fetch_add(1) + 1);
    if (DeviceController *target = device.data())
        target->sendStripFrame(TolvaneStripFrame::records(parts, counter));
}

void TolvaneShowWidget::setBackgroundImage(const QImage &image)
{
    // A null image is ignored here; clearing goes through setWidgetBackgroundImage.
    if (image.isNull())
        return;
    QMutexLocker lock(&backgroundLock);
    backgroundImage = image;
    // Later images change just the device frame. The editor keeps the first one until a null image
    // in setWidgetBackgroundImage resets the flag.
    if (!editorBackgroundShown && backgroundWidget) {
        editorBackgroundShown = true;
        backgroundWidget->setSourcePixmap(QPixmap::fromImage(image));
    }
}

void TolvaneShowWidget::setWidgetBackgroundImage(const QImage &image)
{
    if (!backgroundWidget)
        return;
    QMutexLocker lock(&backgroundLock);
    backgroundImage = image;
    if (image.isNull())
        editorBackgroundShown = false;
    backgroundWidget->setSourcePixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

// ---- The worker driver ----
// The item pictures live in widgets of the GUI thread, so the worker never reads them: each
// pass it asks the GUI thread for a frame (composed there exactly as the timer's), waits for
// it at most one period, and only encodes and writes on its own thread.

void TolvaneShowWidget::startSendImageLoop()
{
    // The old loop must have ended before a new one starts. This comes before the lock, since
    // stopSendImageLoop takes loopMutex itself.
    if (sendThread)
        stopSendImageLoop();
    QMutexLocker lock(&loopMutex);
    if (loopRunning)
        return;
    loopRunning = true;
    sendThread = QThread::create([this] { sendImageLoop(); });
    connect(sendThread, &QThread::finished, sendThread, &QObject::deleteLater);
    sendThread->start(QThread::InheritPriority);
}

void TolvaneShowWidget::stopSendImageLoop()
{
    QThread *thread = nullptr;
    {
        QMutexLocker lock(&loopMutex);
        loopRunning = false;
        thread = sendThread;
        sendThread = nullptr;
        // Wakes a loop that is waiting for a frame or is paused, so it sees the cleared flag
        // without sitting out its period.
        loopWake.wakeAll();
    }
    if (thread) {
        thread->quit();
        // Waits outside the lock: the loop needs loopMutex to read loopRunning, and holding it
        // here would block both threads for good.
        thread->wait();
    }
}

void TolvaneShowWidget::requestWorkerFrame()
{
    // Runs on the GUI thread.
    QImage frame;
    if (!sendPaused && device && device->isOpen())
        frame = getSendDeviceImage();
    QMutexLocker lock(&loopMutex);
    // Cleared even when the frame is null because sending is paused or the device is closed;
    // otherwise the worker would not ask again.
    m_workerFrameRequested = false;
    m_workerFrame = frame;
    m_workerDevice = device.data();
    loopWake.wakeAll();
    if (previewLabel && !frame.isNull())
        previewLabel->setPixmap(QPixmap::fromImage(frame).scaled(previewLabel->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation));
}

void TolvaneShowWidget::sendImageLoop()
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const auto started = Clock::now();
        QImage frame;
        DeviceController *target = nullptr;
        {
            QMutexLocker lock(&loopMutex);
            if (!loopRunning)
                return;
            if (sendPaused) {
                loopWake.wait(&loopMutex, kFrameIntervalMs);
                continue;
            }
            // At most one request is queued, so a busy GUI thread does not collect a backlog.
            if (!m_workerFrameRequested) {
                m_workerFrameRequested = true;
                QMetaObject::invokeMethod(this, [this] { requestWorkerFrame(); }, Qt::QueuedConnection);
            }
            // May also end by timeout. The frame is then usually null and this pass sends nothing;
            // a late frame stays stored for the next pass.
            loopWake.wait(&loopMutex, kFrameIntervalMs);
            if (!loopRunning)
                return;
            frame = m_workerFrame;
            // Taken out of the slot, so the same frame is not sent twice.
            m_workerFrame = QImage();
            target = m_workerDevice;
        }
        if (!frame.isNull()) {
            const QList<QByteArray> parts = TolvaneStripFrame::encodeParts(frame);
            const quint8 counter = quint8(g_frameCounter.fetch_add(1) + 1);
            // The controller was read on the GUI thread with the frame; a controller that goes
            // away stops this loop first (see the constructor), so it cannot dangle here.
            if (target)
                target->sendStripFrame(TolvaneStripFrame::records(parts, counter));
        }
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        // Sleeps for the rest of the period: with 40 ms and 15 ms spent, 25 ms remain. A pass that
        // took longer goes straight on.
        if (spent < kFrameIntervalMs)
            QThread::msleep(ulong(kFrameIntervalMs - spent));
    }
}
