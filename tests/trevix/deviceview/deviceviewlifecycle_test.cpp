// The device view and its device objects: opening, closing, ownership, the signal relays.
#include "deviceviewfixture.h"

#include "common/utilities.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/framedecoderthread.h"
#include "deviceview/linklosslogger.h"
#include "testenvironment.h"
#include "devicecontrollertestsupport.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>

namespace {

// A decoder that streams frames into the view until it is told to finish.
class StreamingDecoder : public FrameDecoderThread
{
public:
    // Both pointers are borrowed, so the view and the device have to outlive the running thread.
    StreamingDecoder(KXDeviceDisplayWidget *view, DeviceController *device) : m_view(view), m_device(device) {}
    // Only raises the flag. The loop sees it before its next frame, so whoever stops the decoder
    // still has to wait for the thread to finish.
    void SetDone(bool done) override { m_done = done; }
    // Atomic because the test reads it while the decoder thread counts.
    std::atomic<int> frames{0};

protected:
    // The signal is emitted on the decoder's own thread, not the view's. The frame is not changed
    // after the fill, so the emitted images can share its pixels. The short sleep keeps the loop
    // from flooding the view without a pause.
    void run() override
    {
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::darkCyan);
        while (!m_done) {
            emit m_view->sigSendData2Dev_Vedio(frame, 0, 0, m_device, 0);
            ++frames;
            QThread::usleep(200);
        }
    }

private:
    KXDeviceDisplayWidget *m_view;
    DeviceController *m_device;
    std::atomic<bool> m_done{false};
};

} // namespace

// Open flag, open mode, screen-off time and brightness, as the device receives them.
TEST_F(DeviceViewTest, OpeningConfiguresTheDeviceByIdsAndModel)
{
    struct Case
    {
        QString modelKey;
        int vendorId;
        int productId;
        bool wakesOnOpen;
        int connectMethod;
        qint64 screenOff;
    };
    const QList<Case> cases{
        {QStringLiteral("Tazmer"), 0x5548, 0x1028, true, 1, 120000},
        {QStringLiteral("Tazmer"), 0x5548, 0x6667, false, 1, 120000},
        {QStringLiteral("TazmerMiniW"), 0x5548, 0x1037, true, 2, 120000},
        {QStringLiteral("VarnokProWUS"), 0x6603, 0x1021, true, 2, 0},
        {QStringLiteral("VarnokPro"), 0x6603, 0x1000, true, 1, 0}, // keyboards keep no screen-off time
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modelKey.toStdString() + " " + QString::number(c.productId, 16).toStdString());
        // Both settings are written before the view exists, since opening reads them. The same
        // 120000 is stored for the keyboards too, which shows that their 0 comes from the model
        // and not from a missing setting.
        Utilities::setSettingsValue(QStringLiteral("ScreenOffTime/time"), 120000);
        Utilities::saveDeviceBrightness(c.modelKey, 37, QStringLiteral("SER0001"));
        KXSimulatedDeviceModel model = modelFor(c.modelKey);
        // The ids of the case replace those of the model's description, so one model key can be
        // tried with two product ids.
        model.vendorId = c.vendorId;
        model.productId = c.productId;
        openView(c.modelKey, model);
        // An ASSERT inside openView leaves only openView. Without this check the loop would go on
        // with a device that may be null.
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(device()->getCurrentConnectMethod(), c.connectMethod);
        EXPECT_EQ(device()->getScreenOffTime(), c.screenOff);
        EXPECT_EQ(device()->getBrightness(), 37);
        // Drops the view and detaches the device, so that the next case can attach one with the
        // same serial number.
        TearDown();
    }
}

TEST_F(DeviceViewTest, OpeningWakesAndLightsTheScreenExactly)
{
    // The steps of openView are written out here because openView clears the very requests this
    // test compares.
    Utilities::saveDeviceBrightness(QStringLiteral("Tazmer"), 37, QStringLiteral("SER0001"));
    const KXSimulatedDeviceModel model = modelFor(QStringLiteral("Tazmer"));
    simulated = KXSimulatedDeviceHub::instance().attach(model);
    view = std::make_unique<KXDeviceDisplayWidget>(QStringLiteral("Tazmer"), model.serialNumber);
    int opened = 0;
    // The services object outlives the test and the hook holds a reference to a local counter, so
    // the hook is taken out again after use.
    DeviceViewServices::instance().afterDeviceOpened = [&](DeviceController *) { ++opened; };
    view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    settle();
    DeviceViewServices::instance().afterDeviceOpened = nullptr;
    EXPECT_EQ(opened, 1);
    // The whole list is compared: the wake packet comes first, then the brightness, and nothing
    // else may be sent.
    EXPECT_EQ(received(), (QList<QByteArray>{crt("DIS"), crt("LIG", QByteArray(1, char(37)))}));

    // A device that is not there: the open fails and nothing is announced.
    TearDown();
    view = std::make_unique<KXDeviceDisplayWidget>(QStringLiteral("Tazmer"), QStringLiteral("GONE"));
    DeviceViewServices::instance().afterDeviceOpened = [&](DeviceController *) { ++opened; };
    // A failed open still returns a controller, which then reports itself as not open.
    EXPECT_FALSE(view->openDevice(0x5548, 0x1028, QStringLiteral("GONE"), 0xFFA0, 1, 0)->isOpen());
    DeviceViewServices::instance().afterDeviceOpened = nullptr;
    // Still 1 from the first half, so the hook did not run for the failed open.
    EXPECT_EQ(opened, 1);
}

TEST_F(DeviceViewTest, ClosingSendsScreenOffOnlyToAnOpenDevice)
{
    openView(QStringLiteral("Tazmer"));
    QSignalSpy closed(view.get(), &KXDeviceDisplayWidget::sigClosedHidDeviceConnection);
    EXPECT_TRUE(view->isDeviceOpen());
    EXPECT_TRUE(view->closeDevice());
    EXPECT_FALSE(view->isDeviceOpen());
    EXPECT_EQ(received(), QList<QByteArray>{crt("HAN")});
    // The closed signal may arrive after closeDevice has returned, so events are processed until
    // it does.
    ASSERT_TRUE(processUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed.at(0).at(0).value<QPointer<DeviceController>>().data(), controller());

    simulated->clearRequests();
    // Closing a closed device also reports success but has no screen-off packet to send.
    EXPECT_TRUE(view->closeDevice());
    EXPECT_TRUE(simulated->requests().isEmpty());
}

TEST_F(DeviceViewTest, AViewWhoseDeviceIsGoneToleratesEveryOperation)
{
    openView(QStringLiteral("DunvelV3"));
    QSharedPointer<DeviceController> other = view->createController();
    // The view takes a plain pointer, but it created this controller itself and keeps a shared
    // pointer to it. That is why it survives the reset below, while the null controller is
    // refused.
    ASSERT_TRUE(view->setCurrentController(other.data()));
    EXPECT_FALSE(view->setCurrentController(nullptr));
    other.reset(); // the view still holds it
    EXPECT_TRUE(view->currentController());

    // A controller from elsewhere that goes while the view shows it.
    auto loose = QSharedPointer<DeviceController>::create(QSharedPointer<KXDevice>(new KXDevice));
    view->setCurrentController(loose.data());
    // The view holds no share in a controller it did not create. This reset deletes it, and the
    // view's current controller must then read as null instead of dangling.
    loose.reset();
    EXPECT_FALSE(view->currentController());
    EXPECT_FALSE(ControllerTest::deviceOf(view->currentController()));
    // With no controller left there is nothing to open, so the result is null, unlike a failed
    // open on a live controller.
    EXPECT_EQ(view->openDevice(1, 2, QStringLiteral("x"), 0, 0, 0), nullptr);
    EXPECT_TRUE(view->closeDevice());
    EXPECT_FALSE(view->isCurrentSendWakeSleep());
    view->sendKeyBoardSleep();
    view->sendKeyBoardWakeUp();
    view->onTurnOffTheScreen();
    view->refreshDisplay();
    // The first simulated device is still attached, so a packet sent by one of these calls would
    // show here.
    EXPECT_TRUE(simulated->requests().isEmpty());
}

// Each device object has one owner: the shared pointers of the view and the registry.
TEST_F(DeviceViewTest, ACreatedDeviceIsDeletedOnceByItsLastHolder)
{
    openView(QStringLiteral("VarnokProWUS"));
    QSharedPointer<DeviceController> second = view->createController();
    // The view is the device's QObject parent although shared pointers own it. QObject deletes its
    // children, so the view has to release the device before it goes, or the last shared pointer
    // would delete it a second time.
    EXPECT_EQ(second->device()->parent(), view.get());
    EXPECT_EQ(view->currentController(), controller()); // unchanged
    EXPECT_NE(view->currentController(), second.data());
    int destroyed = 0;
    // The pointer watch tells whether the device is alive, the counter that it was destroyed
    // exactly once.
    QObject::connect(second->device(), &QObject::destroyed, [&] { ++destroyed; });
    QPointer<KXDevice> watch(second->device());
    view.reset();
    EXPECT_TRUE(watch);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(second->device()->parent(), nullptr);
    second.reset();
    EXPECT_FALSE(watch);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DeviceViewTest, SwitchingTheDeviceRebindsEveryKey)
{
    openView(QStringLiteral("VarnokProWUS"));
    setKeys(imageKeys(4));
    // This key is not in the key list. The view gets it through a call of its own and has to
    // rebind it as well.
    FakeKey transfer(0, false, 0, {});
    view->setTransferActionLabel(&transfer);
    QSharedPointer<DeviceController> second = view->createController();
    ASSERT_TRUE(view->setCurrentController(second.data()));
    for (const auto &key : keys)
        EXPECT_EQ(key->controller, second.data());
    EXPECT_EQ(transfer.controller, second.data());
    EXPECT_EQ(view->currentControllerShared(), second);
    EXPECT_EQ(ControllerTest::deviceOf(view->currentController()), second->device());
}

// Decoders write from their own threads: they are stopped and joined before the device goes.
TEST_F(DeviceViewTest, TeardownJoinsTheDecodersBeforeTheDeviceGoes)
{
    openView(QStringLiteral("Tazmer"));
    // The view takes the decoder over, so the test does not delete it.
    auto *decoder = new StreamingDecoder(view.get(), controller());
    view->setFullScreenDecoder(decoder);
    decoder->start();
    // Twenty frames make sure the thread is really streaming when the view is torn down.
    ASSERT_TRUE(processUntil([&] { return decoder->frames.load() > 20; }));
    bool decoderFinished = false;
    QPointer<StreamingDecoder> watch(decoder);
    // Runs while the device is being destroyed. The value is true only if the decoder object still
    // exists and its thread has ended, so a decoder still running, or already deleted, fails the
    // test.
    QObject::connect(device(), &QObject::destroyed, [&] { decoderFinished = watch && watch->isFinished(); });
    view.reset();
    EXPECT_TRUE(decoderFinished);
    EXPECT_GT(simulated->requestCount(), 0); // frames reached the device while it streamed
}

TEST_F(DeviceViewTest, DeviceSignalsReachTheViewWithTheirDevice)
{
    openView(QStringLiteral("Tazmer"));
    QSignalSpy keysSpy(view.get(), &KXDeviceDisplayWidget::sigDeviceKeyEvent);
    QSignalSpy logSpy(view.get(), &KXDeviceDisplayWidget::sigPrintLog);
    QSignalSpy started(view.get(), &KXDeviceDisplayWidget::sigWriteThreadHasStarted);
    simulated->injectKeyEvent(7, 1);
    ASSERT_TRUE(processUntil([&] { return keysSpy.count() == 1; }));
    EXPECT_EQ(keysSpy.at(0).at(0).value<QPointer<DeviceController>>().data(), controller());
    EXPECT_EQ(keysSpy.at(0).at(1).value<DeviceKeyEvent>().code, 7);
    EXPECT_EQ(keysSpy.at(0).at(1).value<DeviceKeyEvent>().reportedValue, 1);

    emit device()->sigPrintLog(QStringLiteral("hello"));
    // Other log lines may arrive as well, so the spy is searched and its count is not compared.
    EXPECT_TRUE(logSpy.contains(QVariantList{QStringLiteral("hello")}));

    // The device asks for its images again: the view refreshes.
    setKeys(imageKeys(2));
    // Emitted by hand in place of a request from the hardware. Both keys say they are sent by
    // refresh, so both records must go out.
    emit device()->sigRefreshDisplay();
    settle();
    EXPECT_TRUE(received().contains("key:1"));
    EXPECT_TRUE(received().contains("key:2"));
}

TEST_F(DeviceViewTest, TooMuchQueuedDataIsDroppedShortlyAfter)
{
    openView(QStringLiteral("Tazmer"));
    // Ten records of 500 bytes make 5000 queued bytes against a limit of 1000, while held writes
    // keep the queue from emptying by itself.
    device()->setQueueLimitBytes(1000);
    simulated->holdWrites(true);
    for (int i = 0; i < 10; ++i) {
        ImageStruct record;
        record.command = ImageStructCommand::KeyImage;
        record.keyIndex = i; // images of one key would replace each other while waiting
        record.payload = QByteArray(500, 'x');
        device()->submitRecord(record);
    }
    ASSERT_TRUE(processUntil([&] { return device()->pendingRecordCount() == 0; }));
    // Released only after the queue was seen empty, so the records must have been dropped and not
    // sent.
    simulated->holdWrites(false);
}

// Unplugged and closed devices each leave one line in the link-loss log.
TEST_F(DeviceViewTest, LosingTheDeviceWritesTheLinkLossLog)
{
    openView(QStringLiteral("Tazmer"));
    QSignalSpy closed(view.get(), &KXDeviceDisplayWidget::sigClosedHidDeviceConnection);
    const QString logPath = LinkLossLogger::instance().path();
    // The log may already hold lines of other tests, so the new ones are found by position. With
    // two old lines, one more gives three line ends; split then returns four items, the last one
    // empty, and the new line is at index 2.
    const qint64 before = TestEnvironment::readFile(logPath).count('\n');
    simulated->unplug(QStringLiteral("pipe broke"));
    ASSERT_TRUE(processUntil([&] { return closed.count() == 1; }));
    QList<QByteArray> lines = TestEnvironment::readFile(logPath).split('\n');
    ASSERT_EQ(lines.size() - 1, before + 1);
    // Only the end of the line is compared, as its beginning is not fixed by this test.
    EXPECT_TRUE(lines.at(before).endsWith("[UNEXPECTED] uuid: Tazmer serialNumber: SER0001 error: pipe broke"))
        << lines.at(before).toStdString();

    // Plays the device being plugged in again: a fresh one with the same model and serial number,
    // opened by the same view.
    KXSimulatedDeviceHub::instance().detachAll();
    simulated = KXSimulatedDeviceHub::instance().attach(modelFor(QStringLiteral("Tazmer")));
    const KXSimulatedDeviceModel model = simulated->model();
    view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    ASSERT_TRUE(device()->isHidDeviceOpen());
    view->closeDevice();
    // The first signal came from the unplugging, the second comes from this regular close.
    ASSERT_TRUE(processUntil([&] { return closed.count() == 2; }));
    lines = TestEnvironment::readFile(logPath).split('\n');
    // A regular close is marked NORMAL and its line ends after the serial number, with no error
    // text.
    EXPECT_TRUE(lines.at(before + 1).endsWith("[NORMAL] uuid: Tazmer serialNumber: SER0001"))
        << lines.at(before + 1).toStdString();
}

// Only the first use of a Pirrel Pro device gets the default background video: the one the
// program ships in the folder the default-scene map gives the model.
TEST_F(DeviceViewTest, APirrelProGetsTheDefaultVideoOnlyOnFirstUse)
{
    const QString installed = TestEnvironment::currentHome() + QStringLiteral("/installed");
    Utilities::setInstalledDataPath(installed);
    QStringList applied;
    DeviceViewServices::instance().applyDefaultBackground = [&](const QString &model, const QString &serial,
                                                                const QString &video) {
        // Separators are made uniform, so the comparison also holds where native paths use
        // backslashes.
        applied.append(model + QLatin1Char('|') + serial + QLatin1Char('|') + QDir::fromNativeSeparators(video));
    };
    {
        // No device is attached or opened: building the view is enough to ask for the default
        // video. The block ends the views before the hook and the path are reset.
        KXDeviceDisplayWidget fresh(QStringLiteral("QARNPirrelPro"), QStringLiteral("NEW1"));
        KXDeviceDisplayWidget mapped(QStringLiteral("MarrowenClovanGMax"), QStringLiteral("NEW2"));
        KXDeviceDisplayWidget plain(QStringLiteral("Tazmer"), QStringLiteral("NEW1"));
        // The group name is the model key followed by the serial number. A background stored there
        // before the view is built marks the device as used.
        Utilities::setSettingsValue(QStringLiteral("QARNPirrelProUSED1/Background"), QStringLiteral("mine.png"));
        KXDeviceDisplayWidget used(QStringLiteral("QARNPirrelPro"), QStringLiteral("USED1"));
    }
    DeviceViewServices::instance().applyDefaultBackground = nullptr;
    Utilities::setInstalledDataPath(QString());
    const QString root = QFileInfo(installed).absoluteFilePath() + QStringLiteral("/defaultData/defaultProfiles/");
    // Tazmer is not given a video and the used device keeps its own, which leaves two entries in
    // the order of construction. The second shows that the folder name can differ from the model
    // key.
    EXPECT_EQ(applied, (QStringList{QStringLiteral("QARNPirrelPro|NEW1|") + root + QStringLiteral("QARNPirrelPro/default.mp4"),
                                    QStringLiteral("MarrowenClovanGMax|NEW2|") + root
                                        + QStringLiteral("Marrowen_Clovan_G_Max/default.mp4")}));
}

TEST_F(DeviceViewTest, OnlyTheVirtualDeviceTogglesItsWindow)
{
    KXDeviceDisplayWidget virtualView(QStringLiteral("VirtualTrevix"), QString());
    KXDeviceDisplayWidget other(QStringLiteral("Tazmer"), QString());
    QWidget window;
    EXPECT_FALSE(virtualView.toggleVirtualTrevix()); // no window yet
    virtualView.setVirtualDeviceWindow(&window);
    other.setVirtualDeviceWindow(&window);
    EXPECT_FALSE(other.toggleVirtualTrevix());
    // The result says whether the window was toggled, not whether it is visible: it is true for
    // showing and for hiding.
    EXPECT_TRUE(virtualView.toggleVirtualTrevix());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(virtualView.toggleVirtualTrevix());
    EXPECT_FALSE(window.isVisible());
}

// The whole round on the simulated hub: every key at start and on the device's request, one
// link-loss line when it is detached, every key again once it is back and opened.
TEST_F(DeviceViewTest, AViewFollowsItsDeviceThroughDetachAndAttach)
{
    openView(QStringLiteral("Tazmer"));
    setKeys(imageKeys(15));
    // Counts since the requests were last cleared, so the two rounds of 15 keys add up to 30.
    auto keyWrites = [this] {
        int n = 0;
        for (const QByteArray &payload : received())
            n += payload.startsWith("key:") ? 1 : 0;
        return n;
    };
    view->refreshDisplay();
    settle();
    EXPECT_EQ(keyWrites(), 15);
    emit device()->sigRefreshDisplay();
    settle();
    EXPECT_EQ(keyWrites(), 30);

    const QString logPath = LinkLossLogger::instance().path();
    const qint64 before = TestEnvironment::readFile(logPath).count('\n');
    QSignalSpy closed(view.get(), &KXDeviceDisplayWidget::sigClosedHidDeviceConnection);
    const KXSimulatedDeviceModel model = simulated->model();
    // Detaching through the hub has to look to the view like a pulled cable: one closed signal and
    // one log line.
    KXSimulatedDeviceHub::instance().detach(simulated);
    ASSERT_TRUE(processUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(TestEnvironment::readFile(logPath).count('\n'), before + 1);

    simulated = KXSimulatedDeviceHub::instance().attach(model);
    view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    view->refreshDisplay();
    settle();
    // The newly attached device starts with an empty transcript, so the count is 15 and not 45.
    EXPECT_EQ(keyWrites(), 15);
    // Opening again must not announce another loss.
    EXPECT_EQ(closed.count(), 1);
}

// Unplugged while a decoder streams: the frames are dropped, the view hears of the loss once.
TEST_F(DeviceViewTest, UnpluggingMidStreamDropsTheFramesQuietly)
{
    for (const char *model : {"Tazmer", "Grelp"}) {
        SCOPED_TRACE(model);
        openView(QString::fromLatin1(model));
        ASSERT_FALSE(HasFatalFailure());
        QSignalSpy closed(view.get(), &KXDeviceDisplayWidget::sigClosedHidDeviceConnection);
        auto *decoder = new StreamingDecoder(view.get(), controller());
        view->setAreaDecoder(true, decoder);
        decoder->start();
        // Waits for a few requests, so that the cable is pulled while frames are really on their
        // way.
        ASSERT_TRUE(simulated->waitForRequests(4, kWaitMs));
        simulated->unplug(QStringLiteral("cable pulled"));
        ASSERT_TRUE(processUntil([&] { return closed.count() == 1; }));
        const int framesAtLoss = decoder->frames.load();
        // The decoder is not told of the loss and goes on emitting. Twenty more frames show that a
        // dead device does not block it.
        ASSERT_TRUE(processUntil([&] { return decoder->frames.load() > framesAtLoss + 20; }));
        EXPECT_FALSE(device()->isHidDeviceOpen());
        // The frames that came after the loss must not raise the signal again.
        EXPECT_EQ(closed.count(), 1);
        QPointer<StreamingDecoder> watch(decoder);
        view->StopVideoDecoderThreadAndDelete(true);
        // The decoder is removed by a deferred delete, which would otherwise wait for the event
        // loop. Sending these events now lets the next line see the result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(watch);
        TearDown();
    }
}

// The device check exists for the help button of a closed device: while the device is open
// it rests, and a device that closes under a shown view brings it back.
TEST_F(DeviceViewTest, TheDeviceCheckRunsOnlyWhileTheDeviceIsClosed)
{
    openView(QStringLiteral("Tazmer"));
    view->initWidget(QStringLiteral("Tazmer"), 0);
    view->show();
    QTimer *check = view->deviceCheckTimer();
    ASSERT_TRUE(check && check->isActive()) << "the view's show starts it";
    // Fires the timer's signal at once, so the test need not wait for the interval.
    QMetaObject::invokeMethod(check, "timeout");
    EXPECT_FALSE(check->isActive()) << "an open device: nothing to check";
    EXPECT_TRUE(view->helpButton()->isHidden());

    QSignalSpy closed(view.get(), &KXDeviceDisplayWidget::sigClosedHidDeviceConnection);
    // Closes the device object directly and not through the view, so the view has to learn of it
    // from the device's signal.
    device()->closeHidDevice();
    ASSERT_TRUE(processUntil([&] { return !closed.isEmpty(); }));
    EXPECT_TRUE(check->isActive());
    EXPECT_EQ(check->interval(), 5000);
    QMetaObject::invokeMethod(check, "timeout");
    // While the device stays closed the check keeps running, and the help button is shown.
    EXPECT_TRUE(check->isActive());
    EXPECT_TRUE(view->helpButton()->isVisible());
    // A hidden view has no use for the help button, so hiding stops the check even though the
    // device is still closed.
    view->hide();
    EXPECT_FALSE(check->isActive());
}
