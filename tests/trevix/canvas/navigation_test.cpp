// The canvas's hardware navigation helpers: page changes on the view of a device, the
// VelkorS firmware generation its reports decode by, the keyboard-layout signal test, and touches on a plug-in's
// full-screen picture.
#include "canvastestsupport.h"
#include "devicecontrollertestsupport.h"
#include "plugincommandstestsupport.h"

#include "recordingplugineventsender.h"
#include "common/utilities.h"
#include "devicemodels/drivers/keypaddriver.h"
#include "devicemodels/utilities_devicemodels.h"
#include "fakelayoutsetting.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "sceneeditor/kxpages.h"

class NavigationTest : public CanvasFixture
{
};

TEST_F(NavigationTest, PageRequestsOfADeviceReachOnlyItsView)
{
    ASSERT_TRUE(show(QStringLiteral("Tazmer")));
    KXPages *pages = view->pageBar();
    ASSERT_TRUE(pages);
    pages->createButtonAndMenus(3, false);
    ASSERT_EQ(pages->currentPage(), 1);

    canvas->gotoNextPage(controller());
    EXPECT_EQ(pages->currentPage(), 2);
    canvas->gotoPage(controller(), 3);
    EXPECT_EQ(pages->currentPage(), 3);
    canvas->gotoPreviousPage(controller());
    EXPECT_EQ(pages->currentPage(), 2);

    // A device no view shows changes nothing.
    KXDevice stranger;
    DeviceController *strangerController = ControllerTest::controllerOf(&stranger);
    canvas->gotoNextPage(strangerController);
    canvas->gotoPage(strangerController, 1);
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(canvas->viewOfController(strangerController), nullptr);
    EXPECT_EQ(canvas->viewOfController(controller()), view);
}

TEST_F(NavigationTest, APageKeyOfTheViewTurnsThePageOnceAndIsAnnouncedOnce)
{
    ASSERT_TRUE(show(QStringLiteral("Tazmer")));
    KXPages *pages = view->pageBar();
    ASSERT_TRUE(pages);
    pages->createButtonAndMenus(3, false);
    KXActionCanvasLabel *key = canvas->getAllActionCanvasLabel().value(0);
    ASSERT_TRUE(key);
    log.clear();

    // The view and the canvas both hear the key; only the view turns its page.
    emit key->sigNextPage();
    EXPECT_EQ(pages->currentPage(), 2);
    emit key->sigGotoPage(3);
    EXPECT_EQ(pages->currentPage(), 3);
    emit key->sigPreviousPage();
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(log, (QStringList{"page next", "page 3", "page previous"}));
}

class FirmwareGenerationTest : public CanvasFixture, public ::testing::WithParamInterface<std::pair<const char *, bool>>
{
};

// The VelkorS pad's firmware text picks its key layout: the second generation reports the
// key's location as its code, one step per press; later ones decode as the 15-key pads, with
// a press and a release.
TEST_P(FirmwareGenerationTest, OnlyVersionsBeginningWithV2AreTheSecondGeneration)
{
    const QString model = QStringLiteral("Trevix[VelkorS]");
    ASSERT_TRUE(show(model, QString::fromLatin1(GetParam().first)));
    ASSERT_TRUE(processUntil([&] { return !device()->getFirmwareVersion().isEmpty(); }));
    const bool secondGeneration = GetParam().second;
    EXPECT_EQ(KeyPadDriver::hasV2Firmware(controller()->firmwareVersion()), secondGeneration)
        << device()->getFirmwareVersion().toStdString();
    const int code = 4;
    addKey("K", secondGeneration ? code : Utilities::mapToSoftwareLocation(model, code));
    press(code, 1);
    press(code, 0);
    EXPECT_EQ(log, secondGeneration ? QStringList{"K once"} : (QStringList{"K down", "K look+", "K look-", "K up"}));
}

INSTANTIATE_TEST_SUITE_P(Versions, FirmwareGenerationTest,
                         ::testing::Values(std::make_pair("V2.1.0", true), std::make_pair("V3.0.2", false),
                                           std::make_pair("v2.1", false), std::make_pair("1.V2.0", false)));

TEST(NavigationHelpers, NoDeviceIsNoSecondGenerationAndLayoutSignalsEndInWOrM)
{
    EXPECT_FALSE(KeyPadDriver::hasV2Firmware(QString()));
    struct Signal
    {
        int code;
        bool layout;
    };
    for (const Signal &s : {Signal{'W', true}, Signal{'M', true}, Signal{0x1257, true}, Signal{0x4D00, false},
                            Signal{'w', false}, Signal{0, false}})
        EXPECT_EQ(KXActionCanvasWidget::IshandleVarnokProSignal(s.code, 123), s.layout) << s.code;
}

// A layout signal from a Varnok Pro keyboard switches the shown view's layout key and the
// settings window, keeps the signal's three bytes and takes the stored key-cap skin.
TEST_F(NavigationTest, LayoutSignalsSwitchTheShownKeyboardsLayout)
{
    FakeLayoutSetting setting;
    ASSERT_TRUE(show(QStringLiteral("VarnokProWUS")));
    ASSERT_EQ(canvas->getCurrentDisplayWidget(), view);
    KXActionCanvasLabel *layoutKey = view->getActionCanvasLabelListRef().value(0);
    ASSERT_TRUE(layoutKey);
    ActionData layout;
    layout.UUID = QStringLiteral("com.quenby.trevix.device.varnokproWinqMac");
    layout.ActionID = QStringLiteral("layout-1");
    layout.States = QJsonArray{QJsonObject{}, QJsonObject{}};
    layoutKey->setActionData(layout);
    Utilities::saveSkinCap(3);

    canvas->handleVarnokProSignal(0x1200 | 'M', 0xAB0201);
    EXPECT_EQ(setting.text, QStringLiteral("Mac"));
    EXPECT_EQ(layoutKey->getState(), 1);
    EXPECT_FALSE(view->isWindowsLayout());
    EXPECT_EQ(view->layoutSignalBytes(), (std::array<int, 3>{0x01, 0x02, 0xAB}));
    EXPECT_EQ(view->skinCapIndex(), 3);

    // Not a layout signal: nothing changes.
    Utilities::saveSkinCap(4);
    canvas->handleVarnokProSignal('w', 0x050505);
    EXPECT_EQ(setting.text, QStringLiteral("Mac"));
    EXPECT_EQ(view->skinCapIndex(), 3);
    EXPECT_EQ(view->layoutSignalBytes(), (std::array<int, 3>{0x01, 0x02, 0xAB}));

    canvas->handleVarnokProSignal('W', 0x7F000000 | 0x030201);
    EXPECT_EQ(setting.text, QStringLiteral("Windows"));
    EXPECT_EQ(layoutKey->getState(), 0);
    EXPECT_TRUE(view->isWindowsLayout());
    EXPECT_EQ(view->layoutSignalBytes(), (std::array<int, 3>{0x01, 0x02, 0x03})); // bits above 23 are dropped
    EXPECT_EQ(view->skinCapIndex(), 4);
}

TEST_F(NavigationTest, LayoutSignalsWithNoShownViewChangeNothing)
{
    FakeLayoutSetting setting;
    setting.text = QStringLiteral("Linux");
    canvas->handleVarnokProSignal('M', 0);
    EXPECT_EQ(setting.text, QStringLiteral("Linux"));
}

// A touch on the full-screen picture goes to the plug-in key that showed it, and nowhere
// while no picture is shown.
TEST_F(PluginCommandCanvasTest, TouchesOnTheFullScreenPictureReachItsOwner)
{
    auto first = showDevice("SER-A");
    KXActionCanvasLabel *keyA = keyOf("SER-A", 0);
    KXActionCanvasLabel *keyB = keyOf("SER-A", 1);
    ASSERT_TRUE(keyA && keyB);
    const QString contextA = place(keyA);
    place(keyB);
    canvas->setFullScreenImageWriter([](KXActionCanvasLabel *, const QString &) {});
    RecordingPluginEventSender events;

    canvas->AcKeyDown(QPoint(10, 20), true);
    EXPECT_TRUE(events.eventsNamed("deviceCoordinates").isEmpty());

    canvas->onShowAcTop(contextA, ffmpegDataUri("png"));
    ASSERT_TRUE(canvas->isFullScreenImageShown(kModel, "SER-A"));
    canvas->AcKeyDown(QPoint(10, 20), true);
    canvas->AcKeyUp(QPoint(11, 21), false);
    const auto sent = events.eventsNamed("deviceCoordinates");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).context, contextA);
    EXPECT_EQ(sent.at(1).context, contextA);
    EXPECT_EQ(sent.at(0).serialNumber, "SER-A");
    EXPECT_TRUE(sent.at(0).fields.value("left").toBool());
    EXPECT_FALSE(sent.at(1).fields.value("left").toBool());
}

// A new action on a key of a device whose plug-in shows a full-screen picture ends that mode
// for its own device: the plug-ins' images are taken there again, while the picture (the key
// images held back) and the touches for its owner stay until the plug-in ends the picture.
TEST_F(PluginCommandCanvasTest, ANewActionOnAKeyEndsTheFullScreenModeOfItsDeviceOnly)
{
    const QString model = "DunvelV3";
    Utilities::saveCurrentDevice(model);
    showDevice("SER-A", model);
    showDevice("SER-B", model);
    KXActionCanvasLabel *owner = keyOf("SER-A", 0);
    KXActionCanvasLabel *other = keyOf("SER-A", 1);
    KXActionCanvasLabel *ownerB = keyOf("SER-B", 0);
    ASSERT_TRUE(owner && other && ownerB);
    const QString contextA = place(owner);
    const QString contextB = place(ownerB);
    canvas->setFullScreenImageWriter([](KXActionCanvasLabel *, const QString &) {});
    RecordingPluginEventSender events;
    const QString png = ffmpegDataUri("png");
    canvas->onShowAcTop(contextA, png);
    canvas->onShowAcTop(contextB, png);
    ASSERT_TRUE(canvas->isFullScreenImageShown(model, "SER-A"));
    ASSERT_TRUE(canvas->isFullScreenImageShown(model, "SER-B"));

    place(other); // the user puts an action on another key of the first device
    EXPECT_FALSE(canvas->isFullScreenImageShown(model, "SER-A"));
    EXPECT_TRUE(canvas->isFullScreenImageShown(model, "SER-B"));
    EXPECT_EQ(canvas->fullScreenImageOwner(model, "SER-A"), contextA);
    EXPECT_EQ(owner->model().output().sendImageState(), KXActionCanvasLabel::DoNotSendImage) << "the picture stays";
    canvas->onSetImage(contextA, png);
    EXPECT_FALSE(owner->model().image().temporaryDisplay().imageData.isEmpty());
    canvas->onSetImage(contextB, png);
    EXPECT_TRUE(ownerB->model().image().temporaryDisplay().imageData.isEmpty());

    events.clear();
    canvas->AcKeyDown(QPoint(5, 6), false);
    QStringList touched;
    for (const auto &event : events.eventsNamed("deviceCoordinates"))
        touched << event.context;
    EXPECT_EQ(touched, (QStringList{contextA, contextB}));

    canvas->onExitAcTop(contextA);
    events.clear();
    canvas->AcKeyDown(QPoint(5, 6), false);
    touched.clear();
    for (const auto &event : events.eventsNamed("deviceCoordinates"))
        touched << event.context;
    EXPECT_EQ(touched, QStringList{contextB});
}
