// What a device's keys will show, as the device knows it, and the writes of only the keys
// that change (a page change's submission): what reaches the simulated device.
#include "simulateddevicefixture.h"

namespace {

using ShownKeysTest = SimulatedDeviceTest;

ImageStruct keyImage(int key, const QByteArray &payload)
{
    ImageStruct record;
    record.command = ImageStructCommand::KeyImage;
    record.keyIndex = key;
    record.payload = payload;
    return record;
}

QList<int> writtenKeys(const QList<KXSimulatedRequest> &requests)
{
    QList<int> keys;
    for (const KXSimulatedRequest &request : requests) {
        if (request.record.command == ImageStructCommand::KeyImage)
            keys << request.record.keyIndex;
    }
    return keys;
}

} // namespace

TEST_F(ShownKeysTest, OnlyChangedKeysAreWrittenAndBlankKeysOnlyOnce)
{
    openDevice();
    EXPECT_FALSE(device->knowsShownKeys()); // nothing cleared since it opened
    device->sendClearAllCommand();
    device->submitRecordList({keyImage(1, "a"), device->imageFollowUpRecord()});
    device->submitRecord(keyImage(2, "b"));
    ASSERT_TRUE(device->knowsShownKeys());
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    simulated->clearRequests();

    // Key 1 keeps its image, key 2 gets another, key 3 one for the first time, key 4 stays
    // blank and key 5 too.
    EXPECT_EQ(device->submitChangedKeyImages({keyImage(1, "a"), keyImage(2, "B"), keyImage(3, "c")}, {4, 5}), 2);
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    EXPECT_EQ(writtenKeys(simulated->requests()), (QList<int>{2, 3}));
    EXPECT_EQ(simulated->requests().size(), 2); // one batch of two images, no clears

    simulated->clearRequests();
    EXPECT_EQ(device->submitChangedKeyImages({keyImage(2, "B")}, {1, 3}), 2); // keys 1 and 3 go blank
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    EXPECT_TRUE(writtenKeys(simulated->requests()).isEmpty());
    EXPECT_EQ(simulated->requests().size(), 2); // the two clears
    EXPECT_EQ(device->submitChangedKeyImages({keyImage(2, "B")}, {1, 3}), 0);
}

TEST_F(ShownKeysTest, WritesOfUnknownEffectAndDroppedRecordsForgetWhatTheKeysShow)
{
    struct Case
    {
        const char *what;
        std::function<void(KXDevice &, KXSimulatedDevice &)> act;
        bool known;
    };
    const QList<Case> cases{
        {"brightness", [](KXDevice &d, KXSimulatedDevice &) { d.setBrightness(40, false); }, true},
        {"show written", [](KXDevice &d, KXSimulatedDevice &) { d.sendRefreshCommand(); }, true},
        {"one key cleared", [](KXDevice &d, KXSimulatedDevice &) { d.clearKeyImage(3); }, true},
        {"raw bytes", [](KXDevice &d, KXSimulatedDevice &) { d.sendByteCommand("xyz", false); }, false},
        {"mode change", [](KXDevice &d, KXSimulatedDevice &) { d.addModeChangedCommand(0x32); }, false},
        {"screen off", [](KXDevice &d, KXSimulatedDevice &) { d.sendScreenOffCommand(); }, false},
        {"full-screen picture", [](KXDevice &d, KXSimulatedDevice &) { d.submitRecord(keyImage(kFullScreenKeyIndex, "f")); }, false},
        {"ahead of the queue", [](KXDevice &d, KXSimulatedDevice &) { d.submitRecordDirect(keyImage(1, "x")); }, false},
        {"records dropped",
         [](KXDevice &d, KXSimulatedDevice &s) {
             s.holdWrites(true);
             d.submitRecord(keyImage(1, "x"));
             d.submitRecord(keyImage(2, "y"));
             d.clearPendingWrites();
             s.holdWrites(false);
         },
         false},
        {"closed and opened again",
         [](KXDevice &d, KXSimulatedDevice &s) {
             d.closeHidDevice();
             const KXSimulatedDeviceModel &m = s.model();
             d.openHidDevice(m.vendorId, m.productId, m.serialNumber, m.usagePage, m.usage, 0, 1);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openDevice();
        device->sendClearAllCommand();
        device->submitRecord(keyImage(1, "a"));
        ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
        c.act(*device, *simulated);
        EXPECT_EQ(device->knowsShownKeys(), c.known);
        ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
        simulated->clearRequests();
        // Unknown: the same image is written again.
        EXPECT_EQ(device->submitChangedKeyImages({keyImage(1, "a")}, {}), c.known ? 0 : 1);
        device.reset();
    }
}

// A key image queued to be encoded on the writer thread: until the key is written again by a
// submission of changed keys, its payload is not known, so that key is never skipped; a clear
// after it leaves the key blank again.
TEST_F(ShownKeysTest, AKeyImageStillToBeEncodedIsNeverTakenAsShown)
{
    openDevice();
    device->sendClearAllCommand();
    device->submitRecord(keyImage(1, "a"));
    device->submitKeyImageToEncode({keyImage(2, QByteArray())}, [] { return QByteArray("b"); }, 100);
    device->submitKeyImageToEncode({keyImage(3, QByteArray())}, [] { return QByteArray("c"); }, 100);
    device->clearKeyImage(3);
    EXPECT_TRUE(device->knowsShownKeys()) << "a key image, still to encode, leaves the other keys known";
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    simulated->clearRequests();

    EXPECT_EQ(device->submitChangedKeyImages({keyImage(1, "a"), keyImage(2, "b")}, {3}), 1);
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    EXPECT_EQ(writtenKeys(simulated->requests()), (QList<int>{2})) << "key 2 again, key 1 and the cleared key 3 not";
    EXPECT_EQ(device->submitChangedKeyImages({keyImage(1, "a"), keyImage(2, "b")}, {3}), 0) << "now known";
}
