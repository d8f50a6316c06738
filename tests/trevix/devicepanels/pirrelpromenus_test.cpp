// The Pirrel Pro background and light-strip menus on a simulated Pirrel Pro: always hidden,
// the four-segment packet carries the strip's whole state, and a cancelled dialog changes
// nothing.
#include "devicecontrol/devicecontroller.h"
#include "devicepanels/pirrelprobackgroundmenu.h"
#include "devicepanels/pirrelprolightstripmenu.h"
#include "common/utilities.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "simulatedviewtest.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

using Rgb = DeviceProtocol::Rgb;

// Opens the simulated pad before each test and leaves the building of the menus to the test,
// because some tests have to store colours first.
class PirrelProMenusTest : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        openView(QStringLiteral("PirrelPro"));
        // Valid only after openView(), which creates the connection this controller stands for.
        // The log is cleared last so that opening the pad leaves no packets in it.
        device = view->currentController();
        simulated->clearRequests();
    }

    // Reading also empties the log, so each call returns the strip packets since the previous one.
    QList<QByteArray> sent()
    {
        settle();
        QList<QByteArray> out;
        // The strip's packets only: the view writes packets of its own on its own schedule.
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (DeviceProtocol::hasTag(request.record.payload, "SETLB"))
                out << request.record.payload;
        }
        simulated->clearRequests();
        return out;
    }

    QWidget page;
    DeviceController *device = nullptr;
};

TEST_F(PirrelProMenusTest, BothMenusStayHiddenWhateverIsAsked)
{
    PirrelProLightStripMenu strip(device, &page);
    PirrelProBackgroundMenu background(&page);
    // isHidden() reports a widget's own hidden state, not that of its parent. Showing the page and
    // then both menus gives them every chance to appear.
    page.show();
    strip.setVisible(true);
    strip.show();
    background.setVisible(true);
    EXPECT_TRUE(strip.isHidden());
    EXPECT_TRUE(background.isHidden());
    EXPECT_TRUE(background.checkPtrImplVaild());
    EXPECT_EQ(background.dropDown()->actions().size(), 5);
    // Four single segments and a last entry, index 4, for all of them together.
    EXPECT_EQ(strip.segmentBox()->count(), 5);
}

TEST_F(PirrelProMenusTest, EverySegmentPacketCarriesTheOthersAndAllAppliesFourTimes)
{
    PirrelProLightStripMenu strip(device, &page);
    QSignalSpy changes(&strip, &PirrelProLightStripMenu::colorChanged);
    QColor answer(10, 20, 30);
    // Captured by reference, so a new value in answer is what the next click on the colour button
    // receives.
    strip.setColourDialog([&answer](const QString &) { return answer; });
    strip.segmentBox()->setCurrentIndex(0);
    strip.colourButton()->click();
    answer = QColor(40, 50, 60);
    strip.segmentBox()->setCurrentIndex(2);
    strip.colourButton()->click();
    const QList<QByteArray> two = sent();
    ASSERT_EQ(two.size(), 2);
    // The second packet still carries segment 0 from the first click. Segments 1 and 3 have no
    // stored colour and go out as black.
    EXPECT_EQ(two.at(1), DeviceProtocol::lightStripSegments({{10, 20, 30}, {0, 0, 0}, {40, 50, 60}, {0, 0, 0}}));
    // Stored for the menu's own device, where the packet reads them back.
    EXPECT_EQ(Utilities::getLightColor(QStringLiteral("PirrelPro"), device->serialNumber(), 2), "#28323c");

    answer = QColor(1, 2, 3);
    strip.segmentBox()->setCurrentIndex(4);
    strip.colourButton()->click();
    const QList<QByteArray> all = sent();
    // "All" stores and sends the segments one after the other, so there are four packets, and only
    // the last is certain to show the new colour everywhere.
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all.at(3), DeviceProtocol::lightStripSegments({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}));
    // One signal for each of the two single segments and four for "all".
    EXPECT_EQ(changes.size(), 6);

    // Restoring takes the same path with black: four packets, and "#000000" is stored instead of
    // the entry being removed.
    strip.restoreButton()->click();
    const QList<QByteArray> restored = sent();
    ASSERT_EQ(restored.size(), 4);
    EXPECT_EQ(restored.at(3), DeviceProtocol::lightStripSegments({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(Utilities::getLightColor(QStringLiteral("PirrelPro"), device->serialNumber(), 1), "#000000");
}

TEST_F(PirrelProMenusTest, ACancelledDialogStoresAndSendsNothing)
{
    // Stored before the menu is built, so the button has a colour to show that did not come from a
    // dialog.
    Utilities::setLightColor(QStringLiteral("PirrelPro"), device->serialNumber(), QStringLiteral("#ff0000"), 1);
    PirrelProLightStripMenu strip(device, &page);
    QSignalSpy changes(&strip, &PirrelProLightStripMenu::colorChanged);
    strip.setColourDialog([](const QString &) { return QColor(); });
    // Selecting a segment loads its stored colour into the button and sends nothing by itself.
    strip.segmentBox()->setCurrentIndex(1);
    EXPECT_EQ(strip.colourButton()->styleSheet(), "background-color: rgb(255, 0, 0);");
    strip.colourButton()->click();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(Utilities::getLightColor(QStringLiteral("PirrelPro"), device->serialNumber(), 1), "#ff0000");
    // "all" shows black whatever is stored; an invalid colour to the packet sends nothing.
    strip.segmentBox()->setCurrentIndex(4);
    EXPECT_EQ(strip.colourButton()->styleSheet(), "background-color: rgb(0, 0, 0);");
    // Skips the dialog to show that the sending method itself also refuses an invalid colour.
    strip.sendDeviceLightChange(0, QColor());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(PirrelProMenusTest, ABackgroundToolNeedsAPirrelProSelectedAndAKey)
{
    PirrelProBackgroundMenu background(&page);
    int asked = 0;
    // Counts how often the menu asks for a key and answers with none, so the second trigger also
    // covers a tool used without a key.
    background.setKeySource([&asked]() -> KXActionCanvasLabel * {
        ++asked;
        return nullptr;
    });
    background.dropDown()->actions().at(4)->trigger();
    EXPECT_EQ(asked, 0); // the selected device is none
    QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("TrevixCurrentDevice/Device"), QStringLiteral("PirrelPro"));
    // This object lives until the end of the test, so its destructor would write too late; the
    // menu has to find the selected device now.
    settings.sync();
    background.dropDown()->actions().at(4)->trigger();
    EXPECT_EQ(asked, 1);
}

TEST_F(PirrelProMenusTest, AnotherDeviceReloadsItsOwnStoredSegmentsIntoThePacket)
{
    PirrelProLightStripMenu strip(device, &page);
    // Gives the first pad a colour that must not turn up in the second pad's packet.
    strip.sendDeviceLightChange(0, QColor(9, 9, 9));
    sent();
    // A second Pirrel Pro with colours of its own.
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("PirrelPro")).value();
    // The serial number separates the two pads, both when opening the device and in the stored
    // colours, since the model is the same.
    model.serialNumber = QStringLiteral("SECOND");
    auto other = KXSimulatedDeviceHub::instance().attach(model);
    KXDeviceDisplayWidget secondView(QStringLiteral("PirrelPro"), model.serialNumber);
    secondView.initWidget(QStringLiteral("PirrelPro"), 3);
    secondView.openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    ASSERT_TRUE(secondView.isDeviceOpen());
    // Opening starts work of its own on the controller. The log is cleared only once that is done,
    // so less of it mixes with the strip's packet.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !secondView.currentController()->isBusy(); }, 10000));
    other->clearRequests();
    // Stored before the second menu exists, so segment 3 can reach the packet only by being read
    // from the settings.
    Utilities::setLightColor(QStringLiteral("PirrelPro"), QStringLiteral("SECOND"), QStringLiteral("#010203"), 3);
    DeviceController *secondDevice = secondView.currentController();
    PirrelProLightStripMenu secondStrip(secondDevice, &page);
    secondStrip.sendDeviceLightChange(1, QColor(4, 5, 6));
    // The freshly opened pad is still sent packets of its own; wait for the strip's one.
    const auto stripPackets = [&] {
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : other->requests()) {
            if (DeviceProtocol::hasTag(request.record.payload, "SETLB"))
                out << request.record.payload;
        }
        return out;
    };
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !stripPackets().isEmpty(); }, 10000));
    // Segment 0 is black and not (9, 9, 9), segment 1 is the colour just sent, and segment 3 is
    // the stored "#010203".
    EXPECT_EQ(stripPackets(), QList<QByteArray>{DeviceProtocol::lightStripSegments({{0, 0, 0}, {4, 5, 6}, {0, 0, 0}, {1, 2, 3}})});
}
