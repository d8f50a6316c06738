// The full refresh of a device's keys, per model group, byte for byte on the device.
#include "deviceviewfixture.h"
#include "deviceview/deviceviewparts.h"

#include "common/utilities.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "devicemodels/devicedatasheet.h"

#include <QHostAddress>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The strip widget's side of the delayed re-show and a Pirrel Pro light swatch.
class StripStandIn : public QWidget, public DeviceViewStrip
{
    Q_OBJECT
public:
    // Counts the re-shows; the strip test polls it because the call comes only after
    // refreshDisplay() has returned.
    int shown = 0;
    void showTouchBarWidget() override { ++shown; }
};

class SwatchStandIn : public QObject, public DeviceLightSwatch
{
    Q_OBJECT
public:
    // Keeps every colour in call order, so a test sees how many changes arrived as well as what
    // they were.
    QList<QColor> colours;
    void sendDeviceLightChange(const QColor &colour) override { colours.append(colour); }
};

} // namespace

TEST(DeviceViewModelGroups, ListsMatchExactlyAndFamiliesJoinThem)
{
    // Pins the size of each list, so an entry added or dropped by accident shows up even when no
    // case below names it. A deliberate change to a list has to change its count here too.
    EXPECT_EQ(DeviceViewModelGroups::alwaysRefreshListedCount(), 147);
    EXPECT_EQ(DeviceViewModelGroups::sixKeyListedCount(), 17);
    EXPECT_EQ(DeviceViewModelGroups::modeDrivenListedCount(), 16);
    struct Case { const char *model; bool modeDriven; bool sixKeys; bool alwaysRefresh; bool sleepWake; };
    // Names are compared exactly, with case and trailing blanks: "Orvo-Tebbin " with one blank is
    // a six-key model, with two blanks it belongs to no group, and neither does the lower-case
    // spelling.
    const QList<Case> cases{
        {"Orvo-Tebbin ", false, true, true, false},
        {"Orvo-Tebbin  ", false, false, false, false},
        {"orvo-tebbin", false, false, false, false},
        {"DunvelV3", true, false, true, true},
        {"dunvelv3", false, false, false, false},
        {"KROV–Glendro", true, false, true, true},
        {"Obrech", true, false, true, true},       // family of its own (13)
        {"VarnokPro", false, true, true, true},    // keyboards (9)
        {"QARNPirrelPro", false, false, true, false},
        {"Trevix[Velkor]", false, false, false, false},
        {"Hennox PRO", false, true, true, true},  // a Varnok keyboard
    };
    for (const Case &c : cases) {
        // One name contains an en dash, which takes three bytes in UTF-8. Read as Latin-1 it would
        // become three characters, and the exact comparison would fail.
        const QString model = QString::fromUtf8(c.model);
        EXPECT_EQ(DeviceViewModelGroups::isModeDriven(model), c.modeDriven) << c.model;
        EXPECT_EQ(DeviceViewModelGroups::isSixKeyModel(model), c.sixKeys) << c.model;
        EXPECT_EQ(DeviceViewModelGroups::isAlwaysRefresh(model), c.alwaysRefresh) << c.model;
        EXPECT_EQ(DeviceViewModelGroups::isSleepWakeModel(model), c.sleepWake) << c.model;
    }
}

TEST_F(DeviceViewTest, ARefreshClearsTwiceThenWritesEveryKeyWithAnImage)
{
    openView(QStringLiteral("Tazmer"));
    // Keys 1 to 3 are plain keys that must be written. The three appended after them must all be
    // skipped, each for a different reason: key 9 has false as its second argument, key 10 has 0
    // as its third, and key 11 has no image bytes.
    QList<std::shared_ptr<FakeKey>> list = imageKeys(3);
    list.append(std::make_shared<FakeKey>(9, false, 1, QByteArray("NOACTION")));
    list.append(std::make_shared<FakeKey>(10, true, 0, QByteArray("HIDDEN")));
    list.append(std::make_shared<FakeKey>(11, true, 1, QByteArray()));
    setKeys(list);
    QSignalSpy log(view.get(), &KXDeviceDisplayWidget::sigPrintLog);
    view->refreshDisplay();
    settle();
    const QByteArray clear = crt("CLE", QByteArray(1, char(0xFF)));
    // The whole stream is compared, so an extra packet fails the test as surely as a missing one.
    // STP comes once, after the last key.
    EXPECT_EQ(received(), (QList<QByteArray>{clear, clear, "key:1", "key:2", "key:3", crt("STP")}));
    EXPECT_EQ(log.count(), 3);
    EXPECT_EQ(log.at(0).at(0).toString(), QStringLiteral("beginIN"));
    EXPECT_EQ(log.at(2).at(0).toString(), QStringLiteral("beginOut"));
    // Animated backgrounds start for the keys that are written and for those without image bytes.
    EXPECT_EQ(list.at(0)->motionStarts, 1);
    // Index 5 is key 11, which has no image bytes but still starts its animation; index 4 is key
    // 10, which must not.
    EXPECT_EQ(list.at(5)->motionStarts, 1);
    EXPECT_EQ(list.at(4)->motionStarts, 0);

    // The pause between the two clears is a gap in the device's queue.
    const QList<KXSimulatedRequest> requests = simulated->requests();
    // Requests 0 and 1 are the two clears, as the list above has shown, so their arrival times
    // measure the pause as the device sees it.
    EXPECT_GE(requests.at(1).receivedAtMs - requests.at(0).receivedAtMs, KXDeviceDisplayWidget::kRefreshClearPauseMs);
}

// Outside the always-refresh list the closing STP depends on whether a key was written. With no
// key written the device gets the two clears and nothing more; with one key written STP follows
// it.
TEST_F(DeviceViewTest, TheRefreshCommandFollowsOnlyWhatWasSentOutsideTheAlwaysList)
{
    openView(QStringLiteral("Trevix[Velkor]"));
    // The test means something only for a model outside the list; if this one were ever added to
    // it, the test stops here instead of failing confusingly further down.
    ASSERT_FALSE(DeviceViewModelGroups::isAlwaysRefresh(QStringLiteral("Trevix[Velkor]")));
    const QByteArray clear = crt("CLE", QByteArray(1, char(0xFF)));
    // Neither key can be written: the first has no image bytes, the second has bytes but false as
    // its second argument.
    setKeys({std::make_shared<FakeKey>(1, true, 1, QByteArray()), std::make_shared<FakeKey>(2, false, 1, QByteArray("x"))});
    view->refreshDisplay();
    settle();
    EXPECT_EQ(received(), (QList<QByteArray>{clear, clear}));

    // Drops the first refresh's packets, so the next comparison covers the second refresh alone.
    simulated->clearRequests();
    setKeys(imageKeys(1));
    view->refreshDisplay();
    settle();
    EXPECT_EQ(received(), (QList<QByteArray>{clear, clear, "key:1", crt("STP")}));
}

TEST_F(DeviceViewTest, SixKeyModelsWriteOnlyTheFirstSixKeys)
{
    openView(QStringLiteral("Orvo-Tebbin"));
    setKeys(imageKeys(10));
    QList<DeviceViewKey *> withGap = view->deviceViewKeys();
    // The slots become 1, 2, empty, 3, 4, 5, 6 and so on. The limit counts slots and not written
    // images, so key 6 is now the seventh and stays out, although only five images are sent.
    withGap.insert(2, nullptr); // an empty slot counts as one of the six
    view->setDeviceViewKeys(withGap);
    view->refreshDisplay();
    settle();
    const QByteArray clear = crt("CLE", QByteArray(1, char(0xFF)));
    EXPECT_EQ(received(), (QList<QByteArray>{clear, clear, "key:1", "key:2", "key:3", "key:4", "key:5", crt("STP")}));
    // After the refresh the view must still accept another of its controllers as the current one.
    // The view is handed a raw pointer, so the shared pointer has to stay alive across the call.
    QSharedPointer<DeviceController> other = view->createController();
    EXPECT_TRUE(view->setCurrentController(other.data()));
}

TEST_F(DeviceViewTest, ModeDrivenDevicesAreSwitchedToKeyImagesFirst)
{
    openView(QStringLiteral("DunvelV3"));
    setKeys(imageKeys(2));
    QRadioButton keyImages;
    int toggles = 0;
    // Counts switches to "on" only. This counter is the one handler the test connects, so the
    // refresh that a real handler would start is called by hand further down.
    QObject::connect(&keyImages, &QRadioButton::toggled, [&](bool on) { toggles += on ? 1 : 0; });
    view->setKeyImageModeButton(&keyImages);

    // Not selected: the refresh selects it (its handler switches and refreshes) and sends nothing.
    view->setModeCommandFlag(false);
    view->refreshDisplay();
    settle();
    EXPECT_TRUE(received().isEmpty());
    EXPECT_TRUE(keyImages.isChecked());
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(view->modeCommandFlag());
    // Until the mode command has gone out the view reports that it can't send data; the next
    // refresh changes that.
    EXPECT_FALSE(view->canSendData());

    // Selected: the mode command goes first, once.
    view->refreshDisplay();
    settle();
    const QByteArray clear = crt("CLE", QByteArray(1, char(0xFF)));
    const QByteArray mode = crt("MOD", QByteArray(1, char(0x32)));
    // The request log was not cleared after the first refresh, so this also confirms that the
    // first one added nothing.
    EXPECT_EQ(received(), (QList<QByteArray>{mode, clear, clear, "key:1", "key:2", crt("STP")}));
    EXPECT_EQ(view->deviceMode(), KXDeviceDisplayWidget::kDeviceModeKeyImages);
    EXPECT_TRUE(view->canSendData());
    simulated->clearRequests();
    view->refreshDisplay();
    settle();
    // The device is already in key image mode, so a further refresh starts with the clear and does
    // not repeat the mode command.
    EXPECT_EQ(received().first(), clear);
}

TEST_F(DeviceViewTest, VarnokKeyboardsClearOnceAndNotAtAllInWebMode)
{
    openView(QStringLiteral("VarnokPro"));
    // Eight keys on a six-key model: keys 7 and 8 must not appear in either list below.
    setKeys(imageKeys(8));
    const QByteArray clear = crt("CLE", QByteArray(1, char(0xFF)));
    view->refreshDisplay();
    settle();
    // This model gets a single clear with its own STP before the keys, where the other models
    // tested here get two clears and no STP between clear and keys.
    EXPECT_EQ(received(), (QList<QByteArray>{clear, crt("STP"), "key:1", "key:2", "key:3", "key:4", "key:5", "key:6",
                                             crt("STP")}));
    simulated->clearRequests();
    // In web mode the clear and the STP belonging to it are both left out, while the six keys and
    // the closing STP are still sent.
    view->setKeyboardWebMode(true);
    view->refreshDisplay();
    settle();
    EXPECT_EQ(received(), (QList<QByteArray>{"key:1", "key:2", "key:3", "key:4", "key:5", "key:6", crt("STP")}));
}

TEST_F(DeviceViewTest, PirrelProResetsItsKnobLightsAndShowsItsStripAgain)
{
    // The knob lights and the strip are tied to this origin type, so a changed datasheet entry is
    // reported here first.
    ASSERT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("QARNPirrelPro")), OriginPirrelPro);
    openView(QStringLiteral("QARNPirrelPro"));
    // The touch bar mode is stored per model and serial number, so both must match the opened
    // device for the strip to be shown again.
    Utilities::setTouchBarMode(QStringLiteral("QARNPirrelPro"), QStringLiteral("SER0001"), true);
    StripStandIn strip;
    SwatchStandIn first, second;
    view->setTouchBarWidget(&strip);
    view->setLightKnobLabels({&first, &second});
    view->refreshDisplay();
    EXPECT_EQ(first.colours.size(), 1);
    // An invalid QColor is the reset. value(0) of an empty list is invalid too, so it is the size
    // check above that proves a reset arrived.
    EXPECT_FALSE(first.colours.value(0).isValid());
    EXPECT_EQ(second.colours.size(), 1);
    // Still zero straight after the call: the re-show is delayed and needs the event loop to run.
    EXPECT_EQ(strip.shown, 0);
    EXPECT_TRUE(processUntil([&] { return strip.shown == 1; }));

    // A closed device: nothing is written, the strip still comes back.
    view->closeDevice();
    settle();
    // Forgets the packets of the first refresh and of the closing, so the emptiness check below
    // speaks for the second refresh only.
    simulated->clearRequests();
    view->refreshDisplay();
    EXPECT_TRUE(processUntil([&] { return strip.shown == 2; }));
    EXPECT_TRUE(simulated->requests().isEmpty());
    // The count stays at one: with the device closed, the knob lights are not reset again.
    EXPECT_EQ(first.colours.size(), 1);
}

TEST_F(DeviceViewTest, ANetworkClientHearsOfEveryRefresh)
{
    openView(QStringLiteral("Tazmer"));
    // With the device closed, the socket is the only place where the refresh can show an effect.
    view->closeDevice();
    settle();
    simulated->clearRequests();
    QTcpServer server;
    // No port is given, so the system picks a free one and parallel test runs don't collide; the
    // client asks the server for the number.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // Both ends of the connection live in this thread, so the connection completes only while
    // events are processed.
    ASSERT_TRUE(processUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket *served = server.nextPendingConnection();
    view->setTcpClient(served);
    setKeys(imageKeys(2));
    view->refreshDisplay();
    ASSERT_TRUE(processUntil([&] { return client.bytesAvailable() > 0; }));
    // One JSON object ended by a newline. Two keys with images are set, yet the client hears only
    // of the clearing.
    EXPECT_EQ(client.readAll(), QByteArray("{\"event\":\"clearAllDisplay\"}\n"));
    EXPECT_TRUE(simulated->requests().isEmpty());
}

TEST_F(DeviceViewTest, UnpluggingDuringARefreshLeavesTheViewUsable)
{
    openView(QStringLiteral("Tazmer"));
    QSignalSpy closed(view.get(), &KXDeviceDisplayWidget::sigClosedHidDeviceConnection);
    setKeys(imageKeys(12));
    // Holding the writes stops the device inside a packet, which makes "unplugged in the middle of
    // a refresh" repeatable and not a matter of timing.
    simulated->holdWrites(true);
    view->refreshDisplay();
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    simulated->unplug(QStringLiteral("gone mid-stream"));
    // Released only after the unplug, so the held write comes back to a device that is already
    // gone.
    simulated->holdWrites(false);
    ASSERT_TRUE(processUntil([&] { return closed.count() == 1; }));
    EXPECT_FALSE(device()->isHidDeviceOpen());
    // A refresh after the loss must return without adding a request and without touching the lost
    // connection.
    const qint64 before = simulated->requestCount();
    view->refreshDisplay();
    EXPECT_EQ(simulated->requestCount(), before);

    // Plugged in again: the next refresh draws every key.
    KXSimulatedDeviceHub::instance().detachAll();
    // Attaching creates a new simulated device, so the fixture's pointer has to be replaced before
    // it is used again.
    simulated = KXSimulatedDeviceHub::instance().attach(modelFor(QStringLiteral("Tazmer")));
    const KXSimulatedDeviceModel model = simulated->model();
    view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    settle();
    simulated->clearRequests();
    view->refreshDisplay();
    settle();
    // Twelve keys, two clears and the closing STP make 15 packets, so nothing left over from the
    // broken refresh is mixed in.
    EXPECT_EQ(received().count(), 12 + 3);
}

#include "deviceviewrefresh_test.moc"
