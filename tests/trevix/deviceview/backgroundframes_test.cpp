// Background frames: the queue of the Grelp family, its sender thread, the generation check
// and the background packet on the device.
#include "deviceviewfixture.h"

#include "keys/screendevicewidget.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

sendVedio_IMAGEInfo frameAt(float x, float y, int tag)
{
    sendVedio_IMAGEInfo frame;
    frame.image = QImage(4, 4, QImage::Format_RGB32);
    frame.image.fill(QColor(tag % 256, 0, 0));
    frame.x = x;
    frame.y = y;
    frame.word = quint64(tag);
    return frame;
}

// A clock that never sleeps: sleeping moves its time on and is recorded.
struct FakeClock
{
    std::mutex mutex;
    qint64 now = 0;
    qint64 costPerWrite = 0;
    QList<qint64> sleeps;

    BackgroundFrameSender::Clock clock()
    {
        return {[this] {
                    std::lock_guard<std::mutex> lock(mutex);
                    return now;
                },
                [this](qint64 ms) {
                    std::lock_guard<std::mutex> lock(mutex);
                    sleeps.append(ms);
                    now += ms;
                }};
    }
};

QImage decodeJpeg(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes, "JPG");
    return image;
}

// The show widget of the Tolvane and Jorsk families, as far as frames go.
class ShowWidgetStandIn : public QWidget, public ScreenDeviceWidget
{
    Q_OBJECT
public:
    QList<QImage> frames;
    Qt::HANDLE thread = nullptr;
    void setBackgroundImage(const QImage &image) override { frames.append(image); thread = QThread::currentThreadId(); }
    void setDeviceBackgroundFrame(const QImage &image) override { setBackgroundImage(image); }
    void hideWidget() override { hide(); }
};

} // namespace

TEST(BackgroundFrameQueue, KeepsThreeFramesAndReplacesOneAtTheSamePosition)
{
    BackgroundFrameSender sender([](const sendVedio_IMAGEInfo &) {});
    auto positions = [&] {
        QList<QPair<float, float>> out;
        for (const sendVedio_IMAGEInfo &f : sender.queuedFrames())
            out.append({f.x, f.y});
        return out;
    };
    sender.addFrame(frameAt(0, 0, 1));
    sender.addFrame(frameAt(10, 0, 2));
    sender.addFrame(frameAt(20, 0, 3));
    sender.addFrame(frameAt(10, 0, 4)); // same place: replaced where it stands
    EXPECT_EQ(positions(), (QList<QPair<float, float>>{{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_EQ(sender.queuedFrames().at(1).image.pixelColor(0, 0).red(), 4);
    EXPECT_EQ(sender.queuedFrames().at(1).word, 0u); // producers queue with the word 0

    sender.addFrame(frameAt(30, 0, 5)); // a new place drops the oldest
    EXPECT_EQ(positions(), (QList<QPair<float, float>>{{10, 0}, {20, 0}, {30, 0}}));

    const float nan = std::nanf("");
    sender.addFrame(frameAt(nan, 0, 6));
    sender.addFrame(frameAt(nan, 0, 7)); // NaN never equals: both are appended
    EXPECT_EQ(sender.queuedFrames().size(), 3);
    EXPECT_TRUE(std::isnan(sender.queuedFrames().at(1).x));
    EXPECT_TRUE(std::isnan(sender.queuedFrames().at(2).x));

    sender.clearQueue();
    EXPECT_TRUE(sender.queuedFrames().isEmpty());
}

TEST(BackgroundFrameQueue, StoppingASenderThatNeverRanOrTwiceIsHarmless)
{
    BackgroundFrameSender sender([](const sendVedio_IMAGEInfo &) {});
    sender.stopBackgroundThread();
    sender.backgroundThreadRun();
    EXPECT_TRUE(sender.isRunning());
    sender.stopBackgroundThread();
    sender.stopBackgroundThread();
    EXPECT_FALSE(sender.isRunning());
}

// Producers on several threads against a running sender: the queue never grows past three,
// every frame written was produced, and the sender paces itself to 31 ms per frame.
TEST(BackgroundFrameQueue, RealProducerThreadsNeverBuildABacklog)
{
    FakeClock fake;
    std::atomic<int> written{0};
    std::atomic<int> longestQueue{0};
    std::atomic<int> unknownFrames{0};
    BackgroundFrameSender *senderPointer = nullptr;
    BackgroundFrameSender sender(
        [&](const sendVedio_IMAGEInfo &frame) {
            ++written;
            if (frame.image.isNull() || frame.x < 0 || frame.x > 50)
                ++unknownFrames;
            const int queued = int(senderPointer->queuedFrames().size());
            longestQueue = std::max(longestQueue.load(), queued);
        },
        fake.clock());
    senderPointer = &sender;
    sender.setEffectEnabled(false);
    sender.backgroundThreadRun();

    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([&sender, p] {
            for (int i = 0; i < 2000; ++i) {
                sender.addFrame(frameAt(float((p * 7 + i) % 6) * 10, 0, i));
                const int size = int(sender.queuedFrames().size());
                EXPECT_LE(size, BackgroundFrameSender::kMaxQueuedFrames);
            }
        });
    }
    for (std::thread &producer : producers)
        producer.join();
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return sender.queuedFrames().isEmpty(); }));
    const int total = written.load();
    sender.stopBackgroundThread();
    EXPECT_GT(total, 0);
    EXPECT_LE(longestQueue.load(), BackgroundFrameSender::kMaxQueuedFrames);
    EXPECT_EQ(unknownFrames.load(), 0);
    std::lock_guard<std::mutex> lock(fake.mutex);
    ASSERT_FALSE(fake.sleeps.isEmpty());
    for (qint64 ms : fake.sleeps)
        EXPECT_EQ(ms, BackgroundFrameSender::kMinFrameMs);
}

TEST(BackgroundFrameQueue, AnIdleSenderRepeatsTheLastFrameForTheEffectThenWaits)
{
    FakeClock fake;
    std::atomic<int> written{0};
    BackgroundFrameSender sender([&](const sendVedio_IMAGEInfo &) { ++written; }, fake.clock());
    sender.backgroundThreadRun();
    sender.addFrame(frameAt(0, 0, 1));
    const int expected = 1 + BackgroundFrameSender::kEffectStepLimit;
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return written.load() == expected; }));
    EXPECT_EQ(sender.effectSteps(), BackgroundFrameSender::kEffectStepLimit);
    // A new frame starts the count again.
    sender.addFrame(frameAt(5, 0, 2));
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return written.load() == 2 * expected; }));
    sender.stopBackgroundThread();
    EXPECT_EQ(written.load(), 2 * expected);
}

// A held key's effect keeps the loop repeating past the limit; once released it repeats
// the last frame at most the limit more times and then waits.
TEST(BackgroundFrameQueue, AWokenSenderRepeatsUntilItIsIdleAgainThenRunsOut)
{
    FakeClock fake;
    std::atomic<int> written{0};
    std::atomic<int> writtenIdle{0};
    BackgroundFrameSender *senderPointer = nullptr;
    BackgroundFrameSender sender(
        [&](const sendVedio_IMAGEInfo &) {
            ++written;
            if (senderPointer->isIdle())
                ++writtenIdle;
        },
        fake.clock());
    senderPointer = &sender;
    EXPECT_TRUE(sender.isIdle());
    sender.setIdle(false);
    sender.backgroundThreadRun();
    sender.addFrame(frameAt(0, 0, 1));
    const int limit = BackgroundFrameSender::kEffectStepLimit;
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return written.load() > 3 * limit; })) << "no limit while woken";
    EXPECT_EQ(writtenIdle.load(), 0);

    sender.setIdle(true);
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return sender.effectSteps() == limit && writtenIdle.load() >= limit; }));
    sender.stopBackgroundThread();
    // The frame being written at the release may come on top of the limit.
    EXPECT_LE(writtenIdle.load(), limit + 1) << "then the loop waits";

    // Woken again, it goes on from the last frame.
    BackgroundFrameSender again([&](const sendVedio_IMAGEInfo &) { ++written; }, fake.clock());
    again.backgroundThreadRun();
    again.addFrame(frameAt(0, 0, 2));
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return again.effectSteps() == limit; }));
    const int ranOut = written.load();
    again.setIdle(false);
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return written.load() > ranOut + 2 * limit; }));
    again.stopBackgroundThread();
}

// With the scene's picture as base, the sender shows it from the start (black when it does
// not load), sleeps after its idle cycles, and a changed picture is loaded in a cycle of its
// own, which writes nothing, once the sender is awake again.
TEST(BackgroundFrameQueue, TheScenePictureIsTheBaseUntilAFrameComes)
{
    const QString folder = TestEnvironment::currentHome() + "/base";
    QDir().mkpath(folder);
    QImage red(854, 480, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + "/red.png"));
    QImage blue = red;
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(folder + "/blue.png"));

    FakeClock fake;
    std::mutex lock;
    QList<QColor> colours;
    BackgroundFrameSender sender(
        [&](const sendVedio_IMAGEInfo &frame) {
            std::lock_guard<std::mutex> guard(lock);
            colours.append(frame.image.pixelColor(0, 0));
        },
        fake.clock());
    const auto count = [&] {
        std::lock_guard<std::mutex> guard(lock);
        return int(colours.size());
    };
    sender.setBasePicturePath(folder + "/red.png");
    sender.backgroundThreadRun();
    const int limit = BackgroundFrameSender::kEffectStepLimit;
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return sender.effectSteps() == limit && count() == limit; }));
    EXPECT_EQ(colours.first(), QColor(Qt::red));

    // A new picture while the sender sleeps: the wake's first cycle loads it, the next writes it.
    sender.setBasePicturePath(folder + "/blue.png");
    sender.setIdle(false);
    ASSERT_TRUE(DeviceViewTest::processUntil([&] { return count() >= limit + 3; }));
    sender.setIdle(true);
    sender.stopBackgroundThread();
    EXPECT_EQ(colours.at(limit), QColor(Qt::blue));
    EXPECT_EQ(colours.last(), QColor(Qt::blue));

    // A picture that does not load is the black screen.
    const QImage black = BackgroundFrameSender::loadBasePicture(folder + "/missing.png");
    EXPECT_EQ(black.size(), QSize(854, 480));
    EXPECT_EQ(black.pixelColor(10, 10), QColor(Qt::black));
}

TEST_F(DeviceViewTest, AFrameIsWrittenAsItsBackgroundPacketUnlessItIsStale)
{
    openView(QStringLiteral("Tazmer"));
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    const quint64 generation = view->backgroundGeneration();
    EXPECT_EQ(generation, 1u);

    view->onSendData2Dev_Vedio(picture, 16.7f, 32.2f, controller(), generation + 1); // stale
    view->onSendData2Dev_Vedio(QImage(), 0, 0, controller(), 0);
    view->onSendData2Dev_Vedio(picture, 0, 0, nullptr, 0);
    settle();
    EXPECT_TRUE(simulated->requests().isEmpty());

    view->onSendData2Dev_Vedio(picture, 16.7f, 32.2f, controller(), generation);
    view->onSendData2Dev_Vedio(picture, 1, 2, controller(), 0);
    settle();
    const QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_EQ(requests.size(), 4);
    const QByteArray header = requests.at(0).record.payload;
    const QByteArray jpeg = requests.at(1).record.payload;
    ASSERT_EQ(header.size(), 23);
    EXPECT_EQ(header.left(10), QByteArray::fromHex("43525400004247504943"));
    EXPECT_EQ(qFromBigEndian<quint32>(header.constData() + 10), quint32(jpeg.size()));
    EXPECT_EQ(qFromBigEndian<quint16>(header.constData() + 14), 16);
    EXPECT_EQ(qFromBigEndian<quint16>(header.constData() + 16), 32);
    EXPECT_EQ(qFromBigEndian<quint16>(header.constData() + 18), 120);
    EXPECT_EQ(qFromBigEndian<quint16>(header.constData() + 20), 80);
    EXPECT_EQ(header.at(22), 0);
    for (const KXSimulatedRequest &request : requests)
        EXPECT_EQ(request.record.command, ImageStructCommand::CommandPacket);
    const QImage decoded = decodeJpeg(jpeg);
    EXPECT_EQ(decoded.size(), QSize(120, 80)); // turned half way round: same shape

    // The pipeline restarts the backgrounds: frames of the old run are dropped.
    simulated->clearRequests();
    view->raiseBackgroundGeneration();
    view->onSendData2Dev_Vedio(picture, 0, 0, controller(), generation);
    settle();
    EXPECT_TRUE(simulated->requests().isEmpty());
}

// The Grelp family queues decoder frames for its sender thread.
TEST_F(DeviceViewTest, GrelpFramesTravelThroughTheQueueTurnedForTheirScreen)
{
    openView(QStringLiteral("Grelp"));
    ASSERT_NE(view->backgroundFrameSender(), nullptr);
    FakeClock fake;
    view->setBackgroundFrameClock(fake.clock());
    view->backgroundFrameSender()->setEffectEnabled(false);
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    std::thread decoder([&] {
        emit view->sigSendData2Dev_Vedio(picture, 0, 0, controller(), view->backgroundGeneration() + 5); // stale
        emit view->sigSendData2Dev_Vedio(picture, 0, 0, controller(), view->backgroundGeneration());
    });
    decoder.join();
    ASSERT_TRUE(simulated->waitForRequests(2, kWaitMs));
    settle();
    const QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(decodeJpeg(requests.at(1).record.payload).size(), QSize(100, 200));
    view->stopBackgroundThread();
    view->stopBackgroundThread();
}

// The Tolvane and Jorsk families show their background frames in their show widgets, on the
// GUI thread; the device gets none of them directly.
TEST_F(DeviceViewTest, ShowWidgetFamiliesTakeTheirFramesOnTheGuiThread)
{
    for (const char *model : {"Tolvane", "Jorsk"}) {
        SCOPED_TRACE(model);
        openView(QString::fromLatin1(model));
        ASSERT_FALSE(HasFatalFailure());
        ShowWidgetStandIn widget;
        view->setTolvaneShowWidget(&widget);
        view->setJorskShowWidget(&widget);
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        std::thread decoder([&] {
            emit view->sigSendData2Dev_Vedio(picture, 0, 0, controller(), view->backgroundGeneration() + 1); // stale
            emit view->sigSendData2Dev_Vedio(picture, 0, 0, controller(), 0);
        });
        decoder.join();
        ASSERT_TRUE(processUntil([&] { return widget.frames.size() == 1; }));
        processUntil([] { return false; }, 20);
        EXPECT_EQ(widget.frames.size(), 1);
        EXPECT_EQ(widget.thread, QThread::currentThreadId());
        settle();
        EXPECT_TRUE(simulated->requests().isEmpty());
        TearDown();
    }
}

#include "backgroundframes_test.moc"
