// The view's small widgets and helpers: light swatches on simulated devices, knob backdrop,
// function button, page arrow tips, the Lorva dialogs, strip taps, layout walks, tooltips.
#include "layoutfixture.h"

#include "deviceview/immediatetooltipbutton.h"
#include "deviceview/kxfunctionbutton.h"
#include "deviceview/kxknobbackground.h"
#include "deviceview/kxlightknolabel.h"
#include "deviceview/lorvadialogs.h"
#include "deviceview/pirreltaprouting.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "actions/actionclock.h"
#include "common/languageutilities.h"
#include "recordingplugineventsender.h"
#include "pluginmanager/kxpluginmanager.h"
#include "testenvironment.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Two Pirrel Pro devices, each with its opened view.
class LightSwatchTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The views go first, so that none is still open on a device when the hub detaches it.
        views.clear();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    // Attaches a simulated PirrelPro with this serial number and opens a view on it. Each call
    // appends one entry to both lists, so device and view share an index. The returned pointer
    // stays owned by the fixture and is valid until TearDown.
    KXDeviceDisplayWidget *openView(const QString &serial)
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("PirrelPro")).value();
        model.modelKey = QStringLiteral("PirrelPro");
        model.serialNumber = serial;
        // The device has to be attached before openDevice below looks for it by the same ids and
        // serial number.
        simulated.append(KXSimulatedDeviceHub::instance().attach(model));
        views.push_back(std::make_unique<KXDeviceDisplayWidget>(model.modelKey, serial));
        KXDeviceDisplayWidget *view = views.back().get();
        view->openDevice(model.vendorId, model.productId, serial, model.usagePage, model.usage, 0);
        EXPECT_TRUE(view->isDeviceOpen());
        return view;
    }

    // The light packets a device received, in order.
    QList<QByteArray> lightPackets(int device)
    {
        // While the controller is busy, packets may still be on their way and the list would be
        // incomplete.
        TestEnvironment::processEventsUntil([this, device] { return !views[device]->currentController()->isBusy(); }, 10000);
        QList<QByteArray> packets;
        // The command name takes bytes 5 to 9, after the three letters CRT and two zero bytes.
        // Requests with another command are left out.
        for (const KXSimulatedRequest &request : simulated[device]->requests())
            if (request.record.payload.mid(5, 5) == "SETLB")
                packets.append(request.record.payload);
        return packets;
    }

    // Builds the expected light packet: a header of 10 bytes, then red, green and blue for each
    // position. Position 1 fills bytes 13 to 15. Positions not named stay black. The 64 bytes have
    // room for positions 0 to 17, and the range is not checked here.
    static QByteArray packet(const QList<QPair<int, QColor>> &colours)
    {
        QByteArray bytes(64, '\0');
        // The length is given because the text contains zero bytes, at which a plain C string
        // would end.
        bytes.replace(0, 10, QByteArray("CRT\0\0SETLB", 10));
        for (const auto &[position, colour] : colours) {
            bytes[10 + 3 * position] = char(colour.red());
            bytes[11 + 3 * position] = char(colour.green());
            bytes[12 + 3 * position] = char(colour.blue());
        }
        return bytes;
    }

    // views[i] is the view opened on simulated[i]. lightPackets depends on this pairing.
    std::vector<std::unique_ptr<KXDeviceDisplayWidget>> views;
    QList<std::shared_ptr<KXSimulatedDevice>> simulated;
};

} // namespace

TEST_F(LightSwatchTest, EachDeviceGetsOnlyItsOwnColoursByteForByte)
{
    KXDeviceDisplayWidget *a = openView(QStringLiteral("SERA"));
    KXDeviceDisplayWidget *b = openView(QStringLiteral("SERB"));
    // Opening a view may send requests of its own. Both devices are left to finish and then
    // cleared, so that only the swatches' packets are counted.
    for (int device = 0; device < 2; ++device) {
        TestEnvironment::processEventsUntil([this, device] { return !views[device]->currentController()->isBusy(); }, 10000);
        simulated[device]->clearRequests();
    }
    auto swatches = [](KXDeviceDisplayWidget *view) {
        auto *swatch0 = new KXLightKnoLabel(view->currentController(), view);
        auto *swatch1 = new KXLightKnoLabel(view->currentController(), view);
        // Model and serial number are set before the location, because setting the location looks
        // up and sends the colour stored for that device and position.
        swatch0->setDeviceUUID(view->getCurrentDeviceUUID());
        swatch0->setSerialNumber(view->getCurrentDeviceSerialNumber());
        swatch1->setDeviceUUID(view->getCurrentDeviceUUID());
        swatch1->setSerialNumber(view->getCurrentDeviceSerialNumber());
        EXPECT_TRUE(swatch0->setLoaction(0));
        EXPECT_TRUE(swatch1->setLoaction(1));
        return std::pair{swatch0, swatch1};
    };
    auto [a0, a1] = swatches(a);
    auto [b0, b1] = swatches(b);
    Q_UNUSED(b1);
    // The calls alternate between the devices on purpose: a packet shared by both would carry the
    // colour of b0 into the one sent for a1.
    a0->setLightColor(QColor(10, 20, 30));
    b0->setLightColor(QColor(200, 100, 50));
    a1->setLightColor(QColor(40, 50, 60));

    const QList<QByteArray> first = lightPackets(0);
    ASSERT_FALSE(first.isEmpty());
    // The last packet holds both colours, so a packet carries the device's whole state and not
    // just the latest change.
    EXPECT_EQ(first.last(), packet({{0, QColor(10, 20, 30)}, {1, QColor(40, 50, 60)}}));
    const QList<QByteArray> second = lightPackets(1);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second.last(), packet({{0, QColor(200, 100, 50)}}));
    // C8 64 32 is the colour 200, 100, 50 of the other device. It must be missing from every
    // packet, not only from the last.
    for (const QByteArray &bytes : first)
        EXPECT_FALSE(bytes.contains(QByteArray("\xC8\x64\x32", 3)));

    // Stored per device and position; a new swatch there shows and sends it.
    EXPECT_EQ(Utilities::getLightColor(QStringLiteral("PirrelPro"), QStringLiteral("SERA"), 1), QStringLiteral("#28323c"));
    EXPECT_EQ(a1->getbackgroundColor(), QColor(40, 50, 60));
}

TEST_F(LightSwatchTest, InvalidColoursAndPositionsBeyondThePacketChangeNothing)
{
    KXDeviceDisplayWidget *a = openView(QStringLiteral("SERA"));
    TestEnvironment::processEventsUntil([a] { return !a->currentController()->isBusy(); }, 10000);
    simulated[0]->clearRequests();
    KXLightKnoLabel swatch(a->currentController());
    swatch.setDeviceUUID(QStringLiteral("PirrelPro"));
    swatch.setSerialNumber(QStringLiteral("SERA"));
    // Position 18 would start at byte 10 + 3 * 18 = 64, just past the end of the packet. 17 is the
    // last one that fits.
    EXPECT_FALSE(swatch.setLoaction(18));
    EXPECT_FALSE(swatch.setLoaction(-1));
    EXPECT_TRUE(swatch.setLoaction(17));
    // One packet in all, so the two refused positions sent nothing.
    EXPECT_EQ(lightPackets(0).size(), 1); // the stored colour (black) of position 17
    EXPECT_EQ(lightPackets(0).last(), packet({}));
    // A default QColor is invalid. It must neither send a packet nor replace the stored colour.
    swatch.setLightColor(QColor());
    EXPECT_EQ(lightPackets(0).size(), 1);
    EXPECT_EQ(Utilities::getLightColor(QStringLiteral("PirrelPro"), QStringLiteral("SERA"), 17), QStringLiteral("#000000"));
    swatch.setLightColor(QColor(1, 2, 3));
    // Position 17 fills bytes 61 to 63, the last three of the packet.
    EXPECT_EQ(lightPackets(0).last(), packet({{17, QColor(1, 2, 3)}}));
}

TEST(LightSwatch, OneSwatchCanColourAllLightsOfItsView)
{
    // No device is opened here. The colours are checked only through what is stored for SER0001,
    // the fixture's serial number.
    auto view = assembledView(QStringLiteral("PirrelPro"));
    const QList<KXLightKnoLabel *> swatches = view->getLightKnobLabels();
    ASSERT_EQ(swatches.size(), 4);
    // The signal is emitted by hand on one swatch. The view has to be connected to it and colour
    // all four, including the sender.
    emit swatches[2]->sigSetAllColor(QColor(0, 128, 255));
    for (int position = 0; position < 4; ++position) {
        EXPECT_EQ(swatches[position]->location(), position);
        EXPECT_EQ(Utilities::getLightColor(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), position),
                  QStringLiteral("#0080ff"));
    }
    // The right swatch adds 1 and any other 100, so a final 1 means exactly one signal with the
    // right argument.
    int asked = 0;
    QObject::connect(swatches[1], &KXLightKnoLabel::sigShowLightSettingWidget,
                     [&asked, &swatches](KXLightKnoLabel *swatch) { asked += swatch == swatches[1] ? 1 : 100; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the press at once, so the count can be read without running the event
    // loop.
    QApplication::sendEvent(swatches[1], &press);
    EXPECT_EQ(asked, 1);
}

// The swatch keeps referring to a controller that is deleted under it. A later colour change must
// notice this and do nothing.
TEST(LightSwatch, ASwatchOutlivingItsDeviceKeepsQuiet)
{
    auto device = std::make_unique<DeviceController>(QSharedPointer<KXDevice>(new KXDevice));
    KXLightKnoLabel swatch(device.get());
    swatch.setDeviceUUID(QStringLiteral("PirrelPro"));
    swatch.setSerialNumber(QStringLiteral("SERGONE"));
    // Setting the location creates the light packet for this controller, which the next line needs
    // to find.
    swatch.setLoaction(0);
    EXPECT_FALSE(KXLightKnoLabel::lightPacketOf(device.get()).isEmpty());
    device.reset();
    // A new device starts from a clean packet.
    device = std::make_unique<DeviceController>(QSharedPointer<KXDevice>(new KXDevice));
    // Packets are looked up by controller pointer, and the new controller may get the address of
    // the deleted one. A packet left behind would then show up here.
    EXPECT_TRUE(KXLightKnoLabel::lightPacketOf(device.get()).isEmpty());
    // A live controller exists again, but it is not the one this swatch was made for, so the
    // stored colour stays black.
    swatch.setLightColor(QColor(1, 1, 1));
    EXPECT_EQ(Utilities::getLightColor(QStringLiteral("PirrelPro"), QStringLiteral("SERGONE"), 0), QStringLiteral("#000000"));
}

TEST(LightSwatch, WithoutADeviceNothingIsSentOrStored)
{
    KXLightKnoLabel swatch(nullptr);
    swatch.setDeviceUUID(QStringLiteral("PirrelPro"));
    swatch.setSerialNumber(QStringLiteral("SERX"));
    swatch.setLoaction(2);
    swatch.setLightColor(QColor(9, 9, 9));
    EXPECT_EQ(Utilities::getLightColor(QStringLiteral("PirrelPro"), QStringLiteral("SERX"), 2), QStringLiteral("#000000"));
    // Null is a valid argument and gives an empty packet.
    EXPECT_TRUE(KXLightKnoLabel::lightPacketOf(nullptr).isEmpty());
    // The swatch itself still shows the new colour. Only sending and storing depend on a device.
    EXPECT_TRUE(swatch.styleSheet().contains(QStringLiteral("rgb(9, 9, 9)")));
}

TEST(KnobBackground, PaintsARingAndAnInnerDiscOfItsColour)
{
    KXKnobBackground knob(QColor(45, 45, 45));
    knob.setFixedSize(64, 64);
    EXPECT_EQ(knob.styleSheet(), QStringLiteral("QWidget { border: none; background-color: #2d2d2d; }"));
    // A QRect made from two points includes both corners, so the disc spans 51 x 51 pixels. The
    // second corner is 64 - 7 = 57.
    EXPECT_EQ(KXKnobBackground::innerDiscRect(QSize(64, 64)), QRect(QPoint(7, 7), QPoint(57, 57)));
    const QImage image = knob.grab().toImage();
    EXPECT_EQ(image.pixelColor(32, 32), QColor(45, 45, 45));
}

TEST(FunctionButton, DrawsItsPictureScaledIntoItself)
{
    const QString path = QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("picture.png"));
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    KXFunctionButton button(path);
    button.setFixedSize(40, 40);
    // A 10 x 10 picture drawn unscaled at the top left would not reach the point (20, 20), so red
    // there shows the scaling.
    EXPECT_EQ(button.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
    // A path that cannot be loaded must still give a button that paints, just without the picture.
    KXFunctionButton missing(QStringLiteral("/no/such/picture.png"));
    missing.setFixedSize(40, 40);
    EXPECT_NE(missing.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
}

TEST(ImmediateToolTip, SidesSwapTheirTextsWithTheToggleSetting)
{
    // The texts as written: no text table loaded (another test of this program may have
    // loaded them).
    LanguageUtilities::instance()->initLanguage(QString(), TestEnvironment::currentHome() + QStringLiteral("/no-tables"));
    QWidget window;
    ImmediateToolTipButton left(true, &window);
    ImmediateToolTipButton right(false, &window);
    EXPECT_EQ(left.tipText(), QStringLiteral("切换场景"));
    EXPECT_EQ(right.tipText(), QStringLiteral("切换页码"));
    // The same two buttons are asked again after the change, so the text has to follow the setting
    // and not be fixed on construction.
    Utilities::setTazmerToggleSwitch(true);
    EXPECT_EQ(left.tipText(), QStringLiteral("切换页码"));
    EXPECT_EQ(right.tipText(), QStringLiteral("切换场景"));
}

TEST(ImmediateToolTip, ATipNearTheRightEdgeIsPulledInside)
{
    QWidget window;
    window.resize(800, 400);
    auto *area = new QWidget(&window);
    // Area and holder both start at (0, 0) of the window, so the buttons' geometry can be compared
    // directly with tip positions in window coordinates. The area ends at x = 740, before the
    // window does.
    area->setGeometry(0, 0, 740, 400);
    auto *holder = new QWidget(area);
    holder->setGeometry(0, 0, 740, 400);
    auto *right = new ImmediateToolTipButton(false, holder);
    right->setGeometry(696, 133, 16, 32);
    auto *left = new ImmediateToolTipButton(true, holder);
    left->setGeometry(27, 133, 16, 32);
    const int width = right->tipLabel()->width();
    // The tip ends 2 pixels before the area's right edge at 740. Its top is 30 + 2 pixels above
    // the button: 133 - 32 = 101.
    EXPECT_EQ(right->tipPosition(), QPoint(740 - width - 2, 133 - 30 - 2));
    const int leftWidth = left->tipLabel()->width();
    // The left tip ends where the button begins, at x = 27. A tip wider than that would start
    // below zero and is put at 2 instead.
    EXPECT_EQ(left->tipPosition().x(), 27 - leftWidth < 0 ? 2 : 27 - leftWidth);

    // Hovering shows the tip there at once; leaving hides it.
    window.show();
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(right->mapToGlobal(QPoint(4, 4))));
    QApplication::sendEvent(right, &enter);
    EXPECT_TRUE(right->tipLabel()->isVisible());
    EXPECT_EQ(right->tipLabel()->pos(), right->tipPosition());
    // The tip belongs to the window and not to the holder, so the holder's bounds do not clip it.
    EXPECT_EQ(right->tipLabel()->parentWidget(), &window);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(right, &leave);
    EXPECT_FALSE(right->tipLabel()->isVisible());
}

TEST(LorvaDialogs, DoNotAskAgainIsStoredPerModelAndCanBeTakenBack)
{
    const QString file = QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("skins.ini"));
    // The current device decides whether and under which group the answer is stored: this model
    // writes to the group Wistro.
    Utilities::saveCurrentDevice(QStringLiteral("WistroLorvaV25"));
    LorvaCustomMessageBox box(file);
    EXPECT_EQ(box.size(), QSize(205, 120));
    box.dontAskAgainBox()->setChecked(true);
    // A new QSettings reads the file, which shows that ticking the box stores the answer at once,
    // without closing the dialog.
    EXPECT_TRUE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Wistro/checkbox")).toBool());
    box.dontAskAgainBox()->setChecked(false);
    // The default is true here, so a missing entry would fail. Unticking has to store false and
    // not just remove the key.
    EXPECT_FALSE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Wistro/checkbox"), true).toBool());

    Utilities::saveCurrentDevice(QStringLiteral("VelkorV3"));
    LorvaCustomMessageBox other(file);
    other.dontAskAgainBox()->setChecked(true);
    // Ticking the box for VelkorV3 added no entry: the file still holds only the earlier one.
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).allKeys(), QStringList{QStringLiteral("Wistro/checkbox")});

    OkDialog ok;
    EXPECT_EQ(ok.size(), QSize(205, 120));
    // U+200B is the zero width space, so the title bar looks empty although the title is not an
    // empty string.
    EXPECT_EQ(ok.windowTitle(), QString(QChar(0x200B)));
}

TEST(PirrelTaps, SegmentsAndPointsInsideThem)
{
    struct Case
    {
        QPoint point;
        int segment;
        QPoint local;
    };
    // Four segments of 200 pixels. x = 200 is the first pixel of segment 1, and 420 gives segment
    // 2 with 20 left over. Points outside are moved to the nearest edge: 850 counts as 799, -5 as
    // 0, and a y of 140 becomes 129.
    const QList<Case> cases{{{199, 10}, 0, {199, 10}}, {{200, 10}, 1, {0, 10}},  {{850, 10}, 3, {199, 10}},
                            {{-5, 10}, 0, {0, 10}},    {{420, 140}, 2, {20, 129}}, {{799, -3}, 3, {199, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.point.x());
        EXPECT_EQ(PirrelTapRouting::segmentOf(c.point.x()), c.segment);
        EXPECT_EQ(PirrelTapRouting::pointInSegment(c.point), c.local);
    }
}

namespace {

// A Pirrel Pro view whose knobs all hold one action.
std::unique_ptr<KXDeviceDisplayWidget> pirrelProWithKnobAction(const QString &actionUUID)
{
    auto view = assembledView(QStringLiteral("PirrelPro"));
    ActionData action;
    action.UUID = actionUUID;
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef())
        if (key->getController() == QLatin1String("Knob"))
            key->setThisActionData(action);
    return view;
}

} // namespace

TEST(PirrelTaps, KnobsOfPrivatePluginsArePressedByTheFirstKnobOfTheArea)
{
    KXPluginManager::allowNewInstance();
    const QString folder = QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("com.quenby.knobs.doVideva"));
    // PrivateAPI together with the knobs' action in the list is what turns taps into knob presses
    // here. Without it they arrive as touchTap events, as the next test shows.
    KXPluginManager::instance()->registerManifest(
        folder, QJsonObject{{QStringLiteral("PrivateAPI"), true},
                            {QStringLiteral("Actions"), QJsonArray{QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.quenby.knobs.turn")}}}}});
    auto view = pirrelProWithKnobAction(QStringLiteral("com.quenby.knobs.turn"));
    RecordingPluginEventSender events;
    // A tap is a whole press: its dialUp follows on the action clock.
    ActionClock::setManual(true);
    // The x values fall into segments 0, 1, 3 and 0, the last two after being moved inside the
    // strip.
    for (int x : {199, 200, 850, -5})
        view->sendPirrelProTouchTapEvent(QPoint(x, 140), false);
    EXPECT_TRUE(events.eventsNamed(QStringLiteral("touchTap")).isEmpty());
    const auto presses = events.eventsNamed(QStringLiteral("dialDown"));
    ASSERT_EQ(presses.size(), 4);
    // The clock is in manual mode, so the delayed dialUp events come with this step and do not
    // depend on real time.
    ActionClock::advance(50);
    ActionClock::setManual(false);
    EXPECT_EQ(events.eventsNamed(QStringLiteral("dialUp")).size(), 4);
    // Each press comes from the knob of the tapped area.
    const QList<int> areas{0, 1, 3, 0};
    for (int i = 0; i < 4; ++i) {
        // The area number serves as the column, and the knobs are looked up in row 2.
        const int location = Utilities::getLocationByCoordinates(QStringLiteral("PirrelPro"), areas[i], 2);
        KXActionCanvasLabel *knob = nullptr;
        // Stops at the first knob with this location, since the found pointer blocks later
        // matches.
        for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef())
            if (!knob && key->getController() == QLatin1String("Knob") && key->getLocation() == location)
                knob = key;
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(presses[i].fields.value(QStringLiteral("column")).toInt(), static_cast<const PluginEventKey &>(*knob).getColumn());
    }
}

TEST(PirrelTaps, OtherKnobsGetTheTapInsideTheirArea)
{
    auto view = pirrelProWithKnobAction(QStringLiteral("com.example.thirdparty.dial"));
    RecordingPluginEventSender events;
    // 850 lies beyond the strip and counts as 799, which is 199 inside the last area. The second
    // argument comes back as the hold field.
    view->sendPirrelProTouchTapEvent(QPoint(850, 140), true);
    view->sendPirrelProTouchTapEvent(QPoint(200, -4), false);
    const auto taps = events.eventsNamed(QStringLiteral("touchTap"));
    ASSERT_EQ(taps.size(), 2);
    EXPECT_EQ(taps[0].fields.value(QStringLiteral("tapPos")).toArray(), (QJsonArray{199, 129}));
    EXPECT_TRUE(taps[0].fields.value(QStringLiteral("hold")).toBool());
    // x = 200 begins the second area, so it becomes 0 there, and y = -4 is raised to 0.
    EXPECT_EQ(taps[1].fields.value(QStringLiteral("tapPos")).toArray(), (QJsonArray{0, 0}));
    EXPECT_TRUE(events.eventsNamed(QStringLiteral("dialDown")).isEmpty());

    // With touch clicks turned off a tap sends nothing, so the count stays at the two earlier
    // ones.
    Utilities::setTouchClick(false);
    view->sendPirrelProTouchTapEvent(QPoint(10, 10), false);
    EXPECT_EQ(events.eventsNamed(QStringLiteral("touchTap")).size(), 2);
}

TEST(KeyReplacementPopup, EscapeOrAPressOutsideClosesItAndSendsTheReplacement)
{
    auto view = assembledView(QStringLiteral("VelkorV3"));
    view->setGeometry(0, 0, 900, 600);
    view->show();
    QWidget popup;
    int sent = 0;
    view->setKeyReplacementPopup(&popup, [&sent] { ++sent; });
    popup.setGeometry(100, 100, 200, 100);
    popup.show();
    // Sends the press straight to the view even for points over the popup, so the view has to
    // decide by the global position whether it was outside.
    auto pressAt = [&](const QPoint &global) {
        QMouseEvent press(QEvent::MouseButtonPress, view->mapFromGlobal(QPointF(global)), QPointF(global),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &press);
    };
    pressAt(popup.mapToGlobal(QPoint(50, 50)));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(sent, 0);
    // The popup is 200 wide, so x = 250 lies outside it.
    pressAt(popup.mapToGlobal(QPoint(250, 50)));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(sent, 1);

    // Shown again without a new setKeyReplacementPopup call: popup and callback stay registered
    // after the first closing.
    popup.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape goes to a key, not to the view, as it would with the focus on a key. The view still
    // has to close the popup.
    QApplication::sendEvent(keyAt(*view, 0), &escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(sent, 2);
}

TEST(ViewHelpers, TazmerPageArrowsHideAndShow)
{
    auto view = assembledView(QStringLiteral("Tazmer"));
    const QList<ImmediateToolTipButton *> arrows = view->findChildren<ImmediateToolTipButton *>();
    ASSERT_EQ(arrows.size(), 2);
    view->setSwitchLeftRightWidgetHidden(true);
    // isHidden tells the arrow's own state. isVisible would be false in both cases, because the
    // view is never shown.
    for (ImmediateToolTipButton *arrow : arrows)
        EXPECT_TRUE(arrow->isHidden());
    view->setSwitchLeftRightWidgetHidden(false);
    for (ImmediateToolTipButton *arrow : arrows)
        EXPECT_FALSE(arrow->isHidden());
    assembledView(QStringLiteral("VelkorV3"))->setSwitchLeftRightWidgetHidden(true); // none: nothing
}

// The walk goes into nested layouts but stops at a child widget, whose own layout it leaves alone.
TEST(LayoutWalks, NestedLayoutsAreWalkedButChildWidgetsKeepTheirOwnState)
{
    QWidget root;
    auto *outer = new QVBoxLayout(&root);
    auto *nested = new QHBoxLayout;
    auto *inNested = new QLabel(QStringLiteral("a"));
    nested->addWidget(inNested);
    outer->addLayout(nested);
    // The stretch is a layout item with neither a widget nor a layout, which the walk has to step
    // over.
    outer->addStretch();
    auto *panel = new QWidget;
    auto *panelLayout = new QVBoxLayout(panel);
    auto *inPanel = new QLabel(QStringLiteral("b"));
    panelLayout->addWidget(inPanel);
    outer->addWidget(panel);
    root.show();
    // Hidden on its own before the walk, so the test can tell whether showing the panel also
    // touches what is inside it.
    inPanel->hide();

    KXDeviceDisplayWidget::hideAllWidgetsForWidget(&root);
    EXPECT_TRUE(inNested->isHidden());
    EXPECT_TRUE(panel->isHidden());
    KXDeviceDisplayWidget::showAllWidgetsForLayout(outer);
    EXPECT_FALSE(inNested->isHidden());
    EXPECT_FALSE(panel->isHidden());
    // Showing a parent does not undo an explicit hide of its child, and the walk did not enter the
    // panel's layout.
    EXPECT_TRUE(inPanel->isHidden());
    // Null is accepted and does nothing.
    KXDeviceDisplayWidget::showAllWidgetsForLayout(nullptr);
    KXDeviceDisplayWidget::hideAllWidgetsForWidget(inNested); // no layout: nothing
    EXPECT_FALSE(inNested->isHidden());
}

TEST(ViewHelpers, TooltipsComeFromTranslationFilesAndPicturesAreRounded)
{
    // The second entry has no Tooltip, so the lookups below cover a found text, an entry without
    // one and a missing file. The last two both give an empty string.
    const QString file = TestEnvironment::writeFile(QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("en.json")),
                                                    R"({"com.example.a": {"Tooltip": "Does A"}, "com.example.b": {}})");
    EXPECT_EQ(KXDeviceDisplayWidget::findTooltip(file, QStringLiteral("com.example.a")), QStringLiteral("Does A"));
    EXPECT_TRUE(KXDeviceDisplayWidget::findTooltip(file, QStringLiteral("com.example.b")).isEmpty());
    EXPECT_TRUE(KXDeviceDisplayWidget::findTooltip(QStringLiteral("/no/such.json"), QStringLiteral("com.example.a")).isEmpty());

    QPixmap square(40, 40);
    square.fill(Qt::red);
    const QImage rounded = KXDeviceDisplayWidget::toRounded(square, 10).toImage();
    EXPECT_EQ(rounded.size(), QSize(40, 40));
    // With a radius of 10 the corner pixel lies outside the curve and becomes fully transparent,
    // while size and centre stay unchanged.
    EXPECT_EQ(rounded.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(rounded.pixelColor(20, 20), QColor(Qt::red));
}
