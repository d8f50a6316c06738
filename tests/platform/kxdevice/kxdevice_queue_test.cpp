// The send queue: order, clearing, closing while writing, and where signals arrive.
#include "simulateddevicefixture.h"

#include "kxlibrary/protocol/deviceprotocol.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using QueueTest = SimulatedDeviceTest;

// Encodes who sent a record and when, so that order can be checked on arrival: thread 3, sequence
// 17 becomes "T3:17".
QByteArray tagged(int thread, int sequence)
{
    return QByteArray("T") + QByteArray::number(thread) + ":" + QByteArray::number(sequence);
}

// Reverses tagged(): drops the leading T and splits at the colon, so "T3:17" gives {3, 17}. A
// missing part reads as 0.
QPair<int, int> parseTag(const QByteArray &payload)
{
    const QList<QByteArray> parts = payload.mid(1).split(':');
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

// Every payload byte holds the key number and the size is exact. With 0 bytes the payload is
// empty, which later helpers use as a blank to fill in.
ImageStruct keyImage(int key, int bytes)
{
    ImageStruct record;
    record.command = ImageStructCommand::KeyImage;
    record.keyIndex = key;
    record.payload = QByteArray(bytes, char(key));
    return record;
}

} // namespace

// Order is promised per submitting thread, not across threads, so the check follows each thread's
// own numbering through the mixed arrivals.
TEST_F(QueueTest, ConcurrentSubmitsKeepEachCallersOrderAndListsStayWhole)
{
    openDevice();
    constexpr int kThreads = 8;
    constexpr int kCallsPerThread = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            // The counter belongs to one thread and rises by one per record, whichever of the
            // three submit methods carries it.
            int sequence = 0;
            for (int call = 0; call < kCallsPerThread; ++call) {
                if (call % 3 == 0) {
                    // A list of three goes out unbroken.
                    QList<ImageStruct> list;
                    for (int k = 0; k < 3; ++k)
                        list << packet(tagged(t, sequence++));
                    device->submitRequests(list, false);
                } else if (call % 3 == 1) {
                    device->submitRecord(packet(tagged(t, sequence++)), false);
                } else {
                    device->writeImageStruct(packet(tagged(t, sequence++)), false);
                }
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    // Each run of three calls sends 3 + 1 + 1 = 5 records, so a thread sends 100 * 5 = 500 and all
    // eight send 4000.
    const qint64 expected = kThreads * (kCallsPerThread / 3) * 5;
    ASSERT_TRUE(simulated->waitForRequests(expected, kWaitMs));

    const QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_EQ(requests.size(), expected);
    // Holds the sequence number each thread must show next; a lost, repeated or overtaken record
    // breaks the match.
    QVector<int> next(kThreads, 0);
    for (int i = 0; i < requests.size(); ++i) {
        const auto [thread, sequence] = parseTag(requests.at(i).record.payload);
        EXPECT_EQ(sequence, next[thread]) << "thread " << thread << " at request " << i;
        next[thread] = sequence + 1;
        // The first record of a list is followed directly by the other two.
        if (sequence % 5 == 0) {
            ASSERT_LT(i + 2, requests.size());
            EXPECT_EQ(parseTag(requests.at(i + 1).record.payload), qMakePair(thread, sequence + 1));
            EXPECT_EQ(parseTag(requests.at(i + 2).record.payload), qMakePair(thread, sequence + 2));
        }
    }
}

TEST_F(QueueTest, DirectRecordGoesAheadOfQueuedOnes)
{
    openDevice();
    simulated->holdWrites(true);
    device->submitRecord(packet("first"));
    // Waiting until the write is held makes sure "first" has left the queue. Otherwise the direct
    // record could arrive while it still waits and go ahead of it.
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    device->submitRecord(packet("queued"));
    // The length is given because the payload contains zero bytes, at which a plain C string would
    // end: 3 + 2 + 4 = 9.
    device->submitRecordDirect(packet(QByteArray("CRT\0\0wake", 9)));
    simulated->holdWrites(false);
    ASSERT_TRUE(simulated->waitForRequests(3, kWaitMs));
    const auto requests = simulated->requests();
    EXPECT_EQ(requests.at(0).record.payload, "first");
    EXPECT_EQ(requests.at(1).record.payload, QByteArray("CRT\0\0wake", 9));
    EXPECT_EQ(requests.at(2).record.payload, "queued");
}

// Clearing has to act on two things at once: the records still waiting and the one the writer is
// in the middle of.
TEST_F(QueueTest, ClearingDropsTheQueueAndStopsTheRunningTransfer)
{
    openDevice();
    QSignalSpy uploadErrors(device.get(), &KXDevice::sigLogoUploadError);
    simulated->holdWrites(true);
    device->submitRecord(keyImage(1, 20 * 512)); // many reports: stopped part-way
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    // Every key is different, so no waiting image takes the place of another and each one adds to
    // the count.
    for (int key = 2; key < 40; ++key)
        device->submitRecord(keyImage(key, 100));
    device->sendImageStructs({keyImage(99, 100), keyImage(98, 100)}, true);
    EXPECT_TRUE(device->isBusy());
    // 38 images for keys 2 to 39 plus the two upload records make 40; the record being written is
    // not counted.
    EXPECT_EQ(device->pendingRecordCount(), 40);

    // The clear comes before the release, so the held transfer meets the stop request while it
    // still has reports to send.
    device->clearSendQueue();
    simulated->holdWrites(false);
    // Submitted after the clear, so it must not be swept away with the earlier records.
    device->submitRecord(packet("after"));
    ASSERT_TRUE(simulated->waitForRequests(2, kWaitMs));

    const auto requests = simulated->requests();
    // The device saw the start of the interrupted image and the later record; none of the 40
    // waiting ones reached it.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).record.keyIndex, 1);
    EXPECT_FALSE(requests.at(0).completed);
    EXPECT_EQ(requests.at(1).record.payload, "after");
    EXPECT_TRUE(requests.at(1).completed);
    // The dropped upload still ends with its one outcome.
    ASSERT_TRUE(processUntil([&] { return uploadErrors.size() == 1; }));
    EXPECT_TRUE(processUntil([&] { return !device->isBusy(); }));
}

// Unlike clearSendQueue(), cancelling leaves records outside the upload in the queue, even those
// submitted before the cancel.
TEST_F(QueueTest, CancelTransferAbandonsOnlyTheUpload)
{
    openDevice();
    QSignalSpy uploaded(device.get(), &KXDevice::sigLogoUploaded);
    QSignalSpy uploadErrors(device.get(), &KXDevice::sigLogoUploadError);
    simulated->holdWrites(true);
    device->sendImageStructs({keyImage(1, 4096), keyImage(2, 4096)}, true);
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    device->submitRecord(packet("keep"));
    device->cancelTransfer();
    simulated->holdWrites(false);
    // Two requests arrive: the first upload image, cut short, and "keep". The second upload image
    // is dropped without being started.
    ASSERT_TRUE(simulated->waitForRequests(2, kWaitMs));
    const auto requests = simulated->requests();
    EXPECT_FALSE(requests.at(0).completed);
    EXPECT_EQ(requests.at(1).record.payload, "keep");
    ASSERT_TRUE(processUntil([&] { return uploadErrors.size() == 1; }));
    // A cancelled upload ends with the error signal alone, not with both outcomes.
    EXPECT_EQ(uploaded.size(), 0);
}

TEST_F(QueueTest, UploadReportsProgressThenSuccess)
{
    openDevice();
    QStringList events;
    // These lambdas have no receiver object, so they run on the thread that emits. The list needs
    // no lock because the device emits these signals on the GUI thread, the one running this test.
    QObject::connect(device.get(), &KXDevice::sigSetUploadProgressMaxSize, [&](int n) { events << QStringLiteral("max %1").arg(n); });
    QObject::connect(device.get(), &KXDevice::sigUpdateLogoUploadProgress, [&](int n) { events << QStringLiteral("done %1").arg(n); });
    QObject::connect(device.get(), &KXDevice::sigLogoUploaded, [&] { events << QStringLiteral("uploaded"); });
    device->sendImageStructs({keyImage(1, 10), keyImage(2, 10), device->getTrailingRecord()}, true);
    ASSERT_TRUE(processUntil([&] { return events.contains(QStringLiteral("uploaded")); }));
    // The maximum is the number of records, trailing record included. Progress counts finished
    // records, not bytes, and success comes after the last step.
    EXPECT_EQ(events, (QStringList{"max 3", "done 1", "done 2", "done 3", "uploaded"}));
}

TEST_F(QueueTest, PictureAndVideoUploadsReportThemselvesWhateverTheFlag)
{
    openDevice();
    QStringList events;
    QObject::connect(device.get(), &KXDevice::sigSetUploadProgressMaxSize, [&](int n) { events << QStringLiteral("max %1").arg(n); });
    QObject::connect(device.get(), &KXDevice::sigUpdateLogoUploadProgress, [&](int n) { events << QStringLiteral("done %1").arg(n); });
    QObject::connect(device.get(), &KXDevice::sigLogoUploaded, [&] { events << QStringLiteral("uploaded"); });
    QObject::connect(device.get(), &KXDevice::sigLogoUploadError, [&](const QString &e) { events << QStringLiteral("error ") + e; });
    QObject::connect(device.get(), &KXDevice::sigExceededLogoSizeLimit, [&] { events << QStringLiteral("exceeded"); });

    // Key images and command packets are no uploads.
    device->submitImageStructList({keyImage(1, 10), packet("plain"), device->getTrailingRecord()}, false);
    ASSERT_TRUE(simulated->waitForRequests(3, kWaitMs));
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    // Delivers whatever is still queued, so that a late signal would be noticed before the list is
    // declared empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();

    // A screensaver picture and its trailing record, handed with the flag false.
    ImageStruct screensaver;
    // The command marks this as an upload; the false flag passed below does not prevent progress
    // and outcome signals.
    screensaver.command = ImageStructCommand::Screensaver;
    screensaver.keyIndex = 2;
    screensaver.payload = QByteArray(3000, 's');
    device->sendImageStructs({screensaver, device->getTrailingRecord()}, false);
    ASSERT_TRUE(processUntil([&] { return events.contains(QStringLiteral("uploaded")); }));
    EXPECT_EQ(events, (QStringList{"max 2", "done 1", "done 2", "uploaded"}));

    // A video written alone carries send parameters of its own; it is no size refusal.
    events.clear();
    ImageStruct video;
    video.command = ImageStructCommand::UploadEnd;
    video.flag = true;
    // The fifth value, 163840, is below the 400000 byte payload, yet the upload has to go through
    // and emit no "exceeded" event.
    video.sendParameters = {3000, 20000, 300000, 20000, 163840, 20000, 5000, 3000, 5000};
    video.payload = QByteArray(400000, 'v');
    device->sendCommandRecord(video, false);
    ASSERT_TRUE(processUntil([&] { return events.contains(QStringLiteral("uploaded")); }));
    EXPECT_EQ(events, (QStringList{"max 1", "done 1", "uploaded"}));

    // Closing the window mid-transfer cancels it: the one outcome is the error.
    events.clear();
    simulated->holdWrites(true);
    device->sendCommandRecord(video, false);
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    // Cancelled while the write is still held, so the single record cannot finish first and report
    // success.
    device->cancelTransfer();
    simulated->holdWrites(false);
    ASSERT_TRUE(processUntil([&] { return events.size() >= 2 && events.last().startsWith("error"); }));
    // Going idle and then draining the event queue gives a second outcome the chance to appear
    // before the counts are checked.
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(events.first(), QStringLiteral("max 1"));
    EXPECT_EQ(events.count(QStringLiteral("uploaded")), 0);
    EXPECT_EQ(events.filter(QStringLiteral("error")).size(), 1);
}

TEST_F(QueueTest, OversizedUploadIsRefusedWithItsSignal)
{
    openDevice();
    QSignalSpy exceeded(device.get(), &KXDevice::sigExceededLogoSizeLimit);
    QSignalSpy errors(device.get(), &KXDevice::sigLogoUploadError);
    ImageStruct big = keyImage(1, 4000);
    // The limit travels with the record: 4000 payload bytes against 3000 is refused, whereas the
    // default parameters would let it pass.
    big.sendParameters[ImageStruct::UploadSizeLimit] = 3000;
    device->sendImageStructs({big}, true);
    ASSERT_TRUE(processUntil([&] { return exceeded.size() == 1; }));
    // The size signal is the one outcome: no error follows to replace its message.
    device->submitRecord(packet("after"));
    // "after" serves as a marker. Had any part of the refused image been sent, it would be request
    // 0 instead.
    ASSERT_TRUE(simulated->waitForRequests(1, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.size(), 0);
    EXPECT_EQ(exceeded.size(), 1);
    EXPECT_EQ(simulated->requests().at(0).record.payload, "after");
}

// Whoever starts an upload waits for one outcome, so even an empty list or a closed device has to
// produce an error signal.
TEST_F(QueueTest, AnUploadThatCannotStartStillEndsWithOneError)
{
    openDevice();
    QSignalSpy errors(device.get(), &KXDevice::sigLogoUploadError);
    QSignalSpy uploaded(device.get(), &KXDevice::sigLogoUploaded);
    device->sendImageStructs({}, true);
    ASSERT_TRUE(processUntil([&] { return errors.size() == 1; }));
    device->closeHidDevice();
    device->sendImageStructs({keyImage(1, 10)}, true);
    device->sendImageStructs({}, true);
    // One error from the empty list while open, then two from the closed device, one of them for
    // another empty list: three in all.
    ASSERT_TRUE(processUntil([&] { return errors.size() == 3; }));
    // Plain writes to a closed device stay silent.
    device->sendImageStructs({keyImage(1, 10)}, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(uploaded.size(), 0);
    EXPECT_EQ(simulated->requestCount(), 0);
}

// Closes the device 20 times against a thread that keeps submitting, and requires exactly one
// closed signal per round and one outcome per upload.
TEST_F(QueueTest, ClosingDuringWritesLosesNoSignalAndNeverCrashes)
{
    openDevice();
    // Leaves closing no time to send the waiting records, so uploads are cut off in the middle and
    // the held rounds do not wait for a drain.
    device->setCloseDrainTimeout(0);
    int closed = 0, closedOnError = 0, uploadsEnded = 0, uploadsStarted = 0;
    QObject::connect(device.get(), &KXDevice::sigClosedHidDeviceConnection, [&] { ++closed; });
    QObject::connect(device.get(), &KXDevice::sigClosedHidDeviceConnectionOnError, [&] { ++closedOnError; });
    QObject::connect(device.get(), &KXDevice::sigLogoUploaded, [&] { ++uploadsEnded; });
    QObject::connect(device.get(), &KXDevice::sigLogoUploadError, [&] { ++uploadsEnded; });
    const KXSimulatedDeviceModel model = simulated->model();

    for (int round = 0; round < 20; ++round) {
        // Round 0 uses the connection that openDevice() made; the other 19 rounds reopen the
        // device that the round before closed.
        if (round > 0) {
            ASSERT_TRUE(device->openHidDevice(model.vendorId, model.productId, model.serialNumber, -1, -1, 0));
        }
        // Even rounds close while a write is known to be stuck in the device; odd rounds let the
        // close race against a writer that runs freely.
        const bool hold = round % 2 == 0;
        simulated->holdWrites(hold);
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            int i = 0;
            while (!stop) {
                device->submitRecord(keyImage(i % 15, 700));
                if (++i % 50 == 0)
                    QThread::yieldCurrentThread();
            }
        });
        device->sendImageStructs({keyImage(1, 2048), keyImage(2, 2048)}, true);
        ++uploadsStarted;
        if (hold) {
            ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
        }
        device->closeHidDevice();
        device->closeHidDevice(); // a second close does nothing
        // The thread is stopped after both closes, so it goes on submitting to a device that is
        // closing or already closed, which must be harmless.
        stop = true;
        writer.join();
        // Released after the close, which shows that closing gets past a held write without help
        // from the test.
        simulated->holdWrites(false);
        EXPECT_FALSE(device->isHidDeviceOpen());
        EXPECT_FALSE(simulated->isOpen());
    }
    // Success and error both count as an ending, since in the free-running rounds either may come
    // first. What matters is that no upload ends twice or not at all.
    ASSERT_TRUE(processUntil([&] { return closed == 20 && uploadsEnded == uploadsStarted; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 20);
    // A close that was asked for must not be reported as a lost connection, even when it
    // interrupts a write.
    EXPECT_EQ(closedOnError, 0);
    EXPECT_EQ(uploadsEnded, uploadsStarted);
}

// The counterpart of the zero drain time used above: with the default setting, closing lets the
// queue empty first.
TEST_F(QueueTest, NormalCloseSendsWhatIsQueuedFirst)
{
    openDevice();
    device->stopScreenOffTimer();
    device->sendScreenOffCommand();
    device->closeHidDevice();
    // Read without any waiting, so the command must already have reached the device when
    // closeHidDevice() returns.
    const auto requests = simulated->requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).record.payload, QByteArray("CRT\0\0HAN", 8));
}

TEST_F(QueueTest, DestroyingAnOpenDeviceWhileWritingIsSafe)
{
    openDevice();
    simulated->holdWrites(true);
    device->submitRecord(keyImage(1, 8192));
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    // The destructor runs while the write is still held, so it has to stop the writer and close
    // the device by itself.
    device.reset();
    simulated->holdWrites(false);
    EXPECT_FALSE(simulated->isOpen());
    // Runs any events the device left behind; one that still referred to the destroyed object
    // would fail here.
    QCoreApplication::processEvents();
}

// Causes each signal from a worker thread, the writer, the device's input or a lost connection,
// and records on which thread it was emitted.
TEST_F(QueueTest, SignalsArriveOnTheGuiThreadWhoeverCausedThem)
{
    // Replaces the fixture's device and skips openDevice(), because "started" and "connected"
    // belong to opening and need their connections in place beforehand.
    device = std::make_unique<KXDevice>();
    device->setKeyEventsEnabled(true);
    // Low enough for the flood below to overflow it: ten images of 500 bytes make 5000.
    device->setQueueLimitBytes(1000);
    QStringList offThread;
    QStringList seen;
    // Returns a slot that notes the signal's name and whether it ran off the GUI thread. The name
    // is captured by value since the slot outlives this call.
    auto watch = [&](const char *name) {
        return [&, name] {
            seen << QLatin1String(name);
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                offThread << QLatin1String(name);
        };
    };
    // A direct connection runs the slot on the emitting thread. An automatic one would queue a
    // foreign emission over to the GUI thread and hide what the test looks for.
    QObject::connect(device.get(), &KXDevice::sigWriteThreadHasStarted, device.get(), watch("started"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigSuccessfullyConnectedToHidDevice, device.get(), watch("connected"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigReadData, device.get(), watch("read"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigHandleKeyEvents, device.get(), watch("key"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigNearLinkConnectStatus, device.get(), watch("link"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigTooMuchDataWaitingToBeSent, device.get(), watch("overflow"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigSetUploadProgressMaxSize, device.get(), watch("max"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigUpdateLogoUploadProgress, device.get(), watch("progress"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigLogoUploaded, device.get(), watch("uploaded"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigUpdateFirmwareVersionDisplay, device.get(), watch("version"), Qt::DirectConnection);
    QObject::connect(device.get(), &KXDevice::sigClosedHidDeviceConnectionOnError, device.get(), watch("lost"), Qt::DirectConnection);
    const KXSimulatedDeviceModel &model = simulated->model();
    ASSERT_TRUE(device->openHidDevice(model.vendorId, model.productId, model.serialNumber, 0xFFA0, 1, 0));

    // Holding the writes makes the worker's records pile up, so the queue passes its limit however
    // fast the writer is.
    simulated->holdWrites(true);
    std::thread worker([&] {
        // A worker thread (a multi-action) floods the queue and starts an upload.
        for (int i = 0; i < 10; ++i)
            device->submitRecord(keyImage(i, 500));
        device->sendImageStructs({keyImage(1, 10)}, true);
        device->sendGetHardwareFirmwareVersion();
    });
    // The worker finishes although writes are still held, so submitting must not wait for the
    // device.
    worker.join();
    simulated->injectKeyEvent(3, 1);
    simulated->injectLinkStatus(1);
    simulated->holdWrites(false);
    ASSERT_TRUE(processUntil([&] { return seen.contains("uploaded") && seen.contains("version") && seen.contains("link"); }));
    // Unplugged last, because the upload, version and link signals above need a working
    // connection.
    simulated->unplug();
    ASSERT_TRUE(processUntil([&] { return seen.contains("lost"); }));
    for (const char *name : {"started", "connected", "read", "key", "overflow", "max", "progress"})
        EXPECT_TRUE(seen.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(offThread.isEmpty()) << offThread.join(',').toStdString();
}

TEST_F(QueueTest, ARecordSlowerThanItsLimitIsReportedAndStillSent)
{
    openDevice();
    // Being slow is only reported: the record is still completed and the connection stays open.
    QSignalSpy pending(device.get(), &KXDevice::sigErrorIOPending);
    ImageStruct slow = keyImage(1, 100);
    slow.sendParameters[ImageStruct::SlowWriteMs] = 1;
    simulated->holdWrites(true);
    device->submitRecord(slow);
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    // Held until its 1 ms limit has passed for certain: the writer's clock started before the
    // hold, and it counts whole milliseconds.
    const auto held = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - held < std::chrono::milliseconds(2))
        std::this_thread::yield();
    simulated->holdWrites(false);
    ASSERT_TRUE(pending.wait(kWaitMs));
    // The message identifies the record by its command number; 5 is KeyImage.
    EXPECT_TRUE(pending.at(0).at(0).toString().contains(QStringLiteral("command 5")));
    EXPECT_TRUE(simulated->requests().at(0).completed);
    EXPECT_TRUE(device->isHidDeviceOpen());
}

// Between the writer meeting a failure and the GUI thread handling it, the device still counts as
// open. An upload accepted in that gap must end once, not once per cleanup path.
TEST_F(QueueTest, AnUploadHandedOverBetweenATransportFailureAndItsHandlingGetsOneOutcome)
{
    openDevice();
    QSignalSpy errors(device.get(), &KXDevice::sigLogoUploadError);
    QSignalSpy uploaded(device.get(), &KXDevice::sigLogoUploaded);
    simulated->unplug();
    device->submitRecord(packet("fails"));
    // The writer meets the failure; its handling waits in the event queue, not run yet.
    for (int i = 0; i < 2000 && (device->isBusy() || device->pendingRecordCount() > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop above sleeps without processing events, which is what keeps the failure unhandled
    // up to this point.
    ASSERT_TRUE(device->isHidDeviceOpen()) << "the failure is not handled yet";
    device->sendImageStructs({keyImage(1, 10)}, true);
    // A settings list lands in the same gap; it is no upload, so it must not add a second outcome.
    device->insertSettings({keyImage(2, 10)});
    ASSERT_TRUE(processUntil([&] { return errors.size() >= 1; }));
    // Several passes, because handling one event may queue another and a second error could come
    // late.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(errors.size(), 1) << "exactly one outcome for the one upload";
    EXPECT_EQ(uploaded.size(), 0);
}

// A long-running program keeps only counts: key images are counted whether or not the records
// are kept, and commands are no key images.
TEST_F(QueueTest, KeyImagesAreCountedWithoutKeepingTheRecords)
{
    openDevice();
    // Set before the first record, so that nothing is stored from the start.
    simulated->setKeepRecords(false);
    for (int key = 0; key < 5; ++key)
        device->submitRecord(keyImage(key, 100), false);
    device->submitRecord(packet("CMD"), false);
    // Five key images and one command: the request count takes in all six, the key image count
    // leaves the command out.
    ASSERT_TRUE(simulated->waitForRequests(6, 5000));
    EXPECT_EQ(simulated->keyImageCount(), 5);
    EXPECT_EQ(simulated->requestCount(), 6);
    EXPECT_TRUE(simulated->requests().isEmpty());
}

// A long-running program's records stay within their bounds: the oldest records go first,
// and beyond the payload bound the oldest payloads go while their records stay, each still
// saying how large it arrived.
TEST_F(QueueTest, RecordsKeptWithinLimitsDropTheOldestFirst)
{
    openDevice();
    // At most 4 records and 250 payload bytes. Six records of 100 bytes go over both bounds.
    simulated->setRecordLimits(4, 250);
    for (int key = 0; key < 6; ++key)
        device->submitRecord(keyImage(key, 100), false);
    ASSERT_TRUE(simulated->waitForRequests(6, 5000));
    const QList<KXSimulatedRequest> kept = simulated->requests();
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(simulated->droppedRequestCount(), 2);
    for (int i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        // Sequence numbers are not reassigned when records are dropped: 0 and 1 are gone, so the
        // kept ones run from 2 to 5.
        EXPECT_EQ(kept.at(i).sequence, i + 2);
        EXPECT_EQ(kept.at(i).payloadSize, 100);
        // 250 bytes hold the two newest payloads.
        EXPECT_EQ(kept.at(i).payloadKept, i >= 2);
        EXPECT_EQ(kept.at(i).record.payload.size(), i >= 2 ? 100 : 0);
    }
    // The counter covers dropped records too, so it stays at 6 while 4 are kept.
    EXPECT_EQ(simulated->keyImageCount(), 6);
}

// A device unplugged and plugged back in is the same device: it opens again and goes on
// numbering what it receives.
TEST_F(QueueTest, AReattachedDeviceOpensAgainAndKeepsItsRecords)
{
    openDevice();
    device->submitRecord(keyImage(1, 10), false);
    ASSERT_TRUE(simulated->waitForRequests(1, 5000));
    QSignalSpy arrived(&KXSimulatedDeviceHub::instance(), &KXSimulatedDeviceHub::sigDeviceArrived);
    KXSimulatedDeviceHub::instance().detach(simulated);
    // The device notices the loss through its own event handling and closes itself; the test makes
    // no close call.
    ASSERT_TRUE(processUntil([&] { return !device->isHidDeviceOpen(); }));
    KXSimulatedDeviceHub::instance().reattach(simulated);
    // Checked without running the event loop, so the arrival has to be announced before reattach()
    // returns.
    EXPECT_EQ(arrived.size(), 1);
    KXSimulatedDeviceHub::instance().reattach(simulated);
    EXPECT_EQ(arrived.size(), 1) << "attached already";
    const KXSimulatedDeviceModel &model = simulated->model();
    ASSERT_TRUE(device->openHidDevice(model.vendorId, model.productId, model.serialNumber, -1, -1, 0));
    device->submitRecord(keyImage(2, 10), false);
    ASSERT_TRUE(simulated->waitForRequests(2, 5000));
    // Numbering starts at 0 and carries on across the reattachment, so the second image gets 1.
    EXPECT_EQ(simulated->requests().last().sequence, 1);
    EXPECT_EQ(simulated->requests().last().record.keyIndex, 2);
}

namespace {

// Swaps the fill bytes for a readable tag, so that images of the same key can be told apart on
// arrival.
ImageStruct taggedImage(int key, const QByteArray &tag)
{
    ImageStruct record = keyImage(key, 0);
    record.payload = tag;
    return record;
}

QList<QByteArray> payloads(const QList<KXSimulatedRequest> &requests)
{
    QList<QByteArray> out;
    for (const KXSimulatedRequest &request : requests)
        out << request.record.payload;
    return out;
}

} // namespace

// A key that changes faster than the device is written: the waiting image gives way to the
// newest one in its place; commands, lists, other keys and the record being written keep
// their order, and the last image arrives.
TEST_F(QueueTest, WaitingImagesOfOneKeyGiveWayToTheNewest)
{
    openDevice();
    // The record that goes out behind an image as a pair; replacing a waiting image must neither
    // lose nor double it.
    const ImageStruct shown = device->imageFollowUpRecord();
    auto withShown = [&](int key, const QByteArray &tag) {
        device->submitRecordList({taggedImage(key, tag), shown}, false);
    };
    simulated->holdWrites(true);
    withShown(3, "a0"); // being written: never replaced
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    withShown(3, "a1");
    withShown(4, "b1");
    withShown(3, "a2"); // over b1 into a1's place
    device->submitRecord(packet("command"));
    withShown(3, "a3"); // the command stays ahead of it
    withShown(4, "b2");
    device->submitRecord(taggedImage(3, "a4")); // an image alone too: into a3's place, over b2
    withShown(3, "a5"); // into a4's place
    device->submitRecordList({taggedImage(3, "L1"), taggedImage(3, "L2")}, false); // a list stays whole
    withShown(3, "a6");
    withShown(3, "a7"); // the last one
    device->submitRecord(taggedImage(kFullScreenKeyIndex, "full"));
    withShown(5, "c1"); // not moved ahead of the full-screen picture
    simulated->holdWrites(false);

    // a1, a3, a4 and a6 are missing because a newer image took their place. b1 survives although
    // b2 follows, since the command between them may not be jumped over. a4 came without a
    // follow-up, and a5 brings its own.
    const QList<QByteArray> expected = {"a0", shown.payload, "a2", shown.payload, "b1", shown.payload, "command",
                                        "a5", shown.payload, "b2", shown.payload, "L1", "L2",
                                        "a7", shown.payload, "full", "c1", shown.payload};
    ASSERT_TRUE(simulated->waitForRequests(expected.size(), kWaitMs));
    // An image wrongly kept in the queue would arrive in this time and make the list too long.
    QTest::qWait(50); // nothing more follows
    EXPECT_EQ(payloads(simulated->requests()), expected);
}

// Whatever the writer's pace, every key ends showing the last image submitted for it.
TEST_F(QueueTest, TheLastImageOfEveryKeyAlwaysArrives)
{
    openDevice();
    const ImageStruct shown = device->imageFollowUpRecord();
    constexpr int kKeys = 5;
    constexpr int kImages = 400;
    for (int i = 0; i < kImages; ++i) {
        // Writes are held for 25 images and released for the next 25, so both piled-up replacement
        // and plain sending are exercised.
        if (i % 50 == 0)
            simulated->holdWrites(true);
        else if (i % 50 == 25)
            simulated->holdWrites(false);
        device->submitRecordList({taggedImage(i % kKeys, "img" + QByteArray::number(i)), shown}, false);
    }
    simulated->holdWrites(false);
    ASSERT_TRUE(processUntil([this] { return !device->isBusy(); }));

    // Later requests overwrite earlier ones, which leaves for each key the image it ends up
    // showing.
    QHash<int, QByteArray> last;
    for (const KXSimulatedRequest &request : simulated->requests()) {
        if (request.record.command == ImageStructCommand::KeyImage)
            last[request.record.keyIndex] = request.record.payload;
    }
    ASSERT_EQ(last.size(), kKeys);
    // The last five images are 395 to 399, and image i goes to key i % 5, so key 0 ends with 395
    // and key 4 with 399.
    for (int key = 0; key < kKeys; ++key)
        EXPECT_EQ(last.value(key), "img" + QByteArray::number(kImages - kKeys + key)) << "key " << key;
    // The very last image must still be followed by its follow-up record, however many images
    // before it were replaced.
    EXPECT_EQ(simulated->requests().last().record, shown);
}

// A key image whose payload is encoded on the writer thread in its turn: it keeps its place
// among the other writes (a command or a clear queued after it follows it), a newer picture
// of the key waiting behind no other write takes its place unencoded, and a picture whose
// encoding gives nothing writes nothing, not even its follow-up.
TEST_F(QueueTest, KeyImagesEncodedInTheirTurnKeepTheirPlace)
{
    openDevice();
    const ImageStruct shown = device->imageFollowUpRecord();
    // The encoder runs on the writer thread while the lists belong to the test, so every access to
    // them takes this lock.
    std::mutex lock;
    QList<QByteArray> encoded;
    QList<std::thread::id> encodingThreads;
    auto later = [&](int key, const QByteArray &tag) {
        ImageStruct image = keyImage(key, 0);
        // The tag is captured by value because the encoder runs after this call has returned; the
        // lock and the lists are captured by reference and have to outlive the queue's work.
        device->submitKeyImageToEncode({image, shown}, [&, tag] {
            std::lock_guard<std::mutex> guard(lock);
            encoded << tag;
            encodingThreads << std::this_thread::get_id();
            return tag == "nothing" ? QByteArray() : tag;
        }, 9000);
    };
    simulated->holdWrites(true);
    later(3, "e0"); // being written
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    later(3, "e1");
    device->submitRecord(packet("command"));
    later(3, "e2");
    later(4, "nothing");
    later(3, "e3"); // over key 4's into e2's place: e2 is never encoded
    device->clearKeyImage(3);
    simulated->holdWrites(false);
    ASSERT_TRUE(processUntil([this] { return !device->isBusy(); }));

    const QList<KXSimulatedRequest> requests = simulated->requests();
    // Seven records for e0, e1, the command and e3 with their follow-ups, plus the clear. Key 4
    // adds none, as its encoder returned nothing.
    ASSERT_EQ(requests.size(), 8);
    const QList<QByteArray> expected = {"e0", shown.payload, "e1", shown.payload, "command", "e3", shown.payload};
    EXPECT_EQ(payloads(requests.mid(0, 7)), expected);
    EXPECT_EQ(requests.at(7).record.payload, DeviceProtocol::clearKey(3)) << "the clear comes last, as it was queued";
    std::lock_guard<std::mutex> guard(lock);
    // e3 is encoded ahead of "nothing", which was submitted before it, because it took over e2's
    // place. e1 is still encoded, since the command stands between it and e2.
    EXPECT_EQ(encoded, (QList<QByteArray>{"e0", "e1", "e3", "nothing"}));
    for (const std::thread::id &thread : encodingThreads)
        EXPECT_NE(thread, std::this_thread::get_id()) << "never encoded on the submitting thread";
}

// Pictures of one key submitted faster than they are written arrive in submission order,
// and the last one always arrives.
TEST_F(QueueTest, AKeysPicturesEncodedInTheirTurnArriveInOrderAndTheLastAlways)
{
    openDevice();
    const ImageStruct shown = device->imageFollowUpRecord();
    constexpr int kImages = 300;
    for (int i = 0; i < kImages; ++i) {
        if (i % 40 == 0)
            simulated->holdWrites(true);
        else if (i % 40 == 20)
            simulated->holdWrites(false);
        const QByteArray tag = QByteArray::number(i);
        // Each encoder carries its own copy of the tag, since the loop variable is gone by the
        // time the writer asks for it.
        device->submitKeyImageToEncode({keyImage(2, 0), shown}, [tag] { return tag; }, 100);
    }
    // This release is needed: the last hold starts at image 280 and its release would fall on 300,
    // which the loop does not reach.
    simulated->holdWrites(false);
    ASSERT_TRUE(processUntil([this] { return !device->isBusy(); }));
    int last = -1;
    for (const KXSimulatedRequest &request : simulated->requests()) {
        if (request.record.command != ImageStructCommand::KeyImage)
            continue;
        const int index = request.record.payload.toInt();
        // Gaps are allowed, as a waiting picture may be replaced by a newer one, but a number must
        // not repeat or go backwards. Starting from -1 lets picture 0 pass.
        EXPECT_GT(index, last) << "in order";
        last = index;
    }
    EXPECT_EQ(last, kImages - 1);
    EXPECT_EQ(simulated->requests().last().record, shown);
}
