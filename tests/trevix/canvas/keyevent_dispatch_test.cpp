// The bookkeeping every family shares: the log line, releases swallowed after a page or
// scene change, and reports that arrive through the device view from the device itself.
#include "canvastestsupport.h"

#include "actions/desktopactions.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/kxactioncanvaslabel.h"

class DispatchTest : public CanvasFixture
{
};

TEST_F(DispatchTest, TheLogLineNamesLocationTypeIdValueAndDirection)
{
    ASSERT_TRUE(show("Tazmer"));
    const int location = Utilities::mapToSoftwareLocation("Tazmer", 5);
    addKey("K", location, "com.example.echo.key");
    press(5, 1);
    press(5, 0);
    press(5, 2);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("[KEY %1 trigger], UUID = 'com.example.echo.key', keyEvent = '1--Down'").arg(location),
                         QStringLiteral("[KEY %1 trigger], UUID = 'com.example.echo.key', keyEvent = '0--UP'").arg(location),
                         QStringLiteral("[KEY %1 trigger], UUID = 'com.example.echo.key', keyEvent = '2--UP'").arg(location)}));
    // Direct-code pads name the raw code.
    TearDown();
    SetUp();
    ASSERT_TRUE(show("Wolvin"));
    addKey("K", 7, QString());
    press(7, 1);
    EXPECT_EQ(lines, QStringList{"[KEY 7 trigger], UUID = '', keyEvent = '1--Down'"});
}

TEST_F(DispatchTest, AReleaseAfterAPageChangeIsSwallowed)
{
    ASSERT_TRUE(show("Tazmer"));
    RecordingKey *key = addKey("K", Utilities::mapToSoftwareLocation("Tazmer", 5));
    makePageRoutine(key);
    press(5, 1);
    EXPECT_TRUE(canvas->isRememberedKeyPress(KXActionCanvasWidget::physicalKeyEventId(controller(), 5)));
    const int sendsAfterPress = key->sends;
    const int linesAfterPress = int(lines.size());
    press(5, 0); // whatever key holds the position now: no key-up, no image, no line
    EXPECT_EQ(log, (QStringList{"K look+", "K down"}));
    EXPECT_EQ(key->sends, sendsAfterPress);
    EXPECT_EQ(lines.size(), linesAfterPress);
    EXPECT_FALSE(canvas->isRememberedKeyPress(KXActionCanvasWidget::physicalKeyEventId(controller(), 5)));

    // The next press and release of the same key work normally; a plain routine is not remembered.
    key->action.Actions = QJsonArray{QJsonObject{{"UUID", "com.quenby.trevix.system.text"}}};
    press(5, 1);
    press(5, 0);
    EXPECT_EQ(log, (QStringList{"K look+", "K down", "K look+", "K down", "K look-", "K up"}));
}

TEST_F(DispatchTest, APressThatNeverGotItsReleaseIsForgottenAtTheNextPress)
{
    ASSERT_TRUE(show("Tazmer"));
    RecordingKey *key = addKey("K", Utilities::mapToSoftwareLocation("Tazmer", 5));
    makePageRoutine(key);
    press(5, 1);
    key->action.UUID = QStringLiteral("com.example.action");
    key->action.Actions = QJsonArray();
    press(5, 1); // clears the memory, then is handled: a plug-in's keyDown before the press look
    press(5, 0);
    EXPECT_EQ(log, (QStringList{"K look+", "K down", "K down", "K look+", "K look-", "K up"}));
    // A cycling routine (cycle mode 1) is not remembered.
    log.clear();
    makePageRoutine(key);
    key->action.Settings.insert("cycleMode", 1);
    press(5, 1);
    press(5, 0);
    EXPECT_EQ(log, (QStringList{"K look+", "K down", "K look-", "K up"}));
}

TEST_F(DispatchTest, SwallowedReleasesBelongToOneDeviceAndOneCode)
{
    ASSERT_TRUE(show("Tazmer"));
    RecordingKey *key = addKey("K", Utilities::mapToSoftwareLocation("Tazmer", 5));
    addKey("L", Utilities::mapToSoftwareLocation("Tazmer", 6));
    makePageRoutine(key);
    press(5, 1);
    press(6, 1);
    press(6, 0); // another code: not swallowed
    EXPECT_EQ(log, (QStringList{"K look+", "K down", "L down", "L look+", "L look-", "L up"}));
    EXPECT_EQ(KXActionCanvasWidget::physicalKeyEventId(controller(), 5), QStringLiteral("Tazmer:SER0001:5"));
    EXPECT_TRUE(KXActionCanvasWidget::physicalKeyEventId(nullptr, 5).isEmpty());
}

// A real key with a built-in text action on the simulated device: each physical press,
// reported by the device, types the text exactly once.
TEST_F(DispatchTest, AReportFromTheDeviceRunsTheKeysBuiltInActionOncePerPress)
{
    RecordingDesktopActions desktop;
    DesktopActions::setInstance(&desktop);
    ASSERT_TRUE(show("Tazmer"));
    const int location = Utilities::mapToSoftwareLocation("Tazmer", 5);
    KXActionCanvasLabel *key = nullptr;
    for (KXActionCanvasLabel *label : canvas->getAllActionCanvasLabel()) {
        if (label->getLocation() == location)
            key = label;
    }
    ASSERT_TRUE(key);
    ActionData text;
    text.UUID = QStringLiteral("com.quenby.trevix.system.text");
    text.Settings = QJsonObject{{"pastedText", "hello"}, {"isSendingEnter", false}, {"useCopyAndPaste", false}};
    key->setActionData(text);

    for (int i = 0; i < 2; ++i) {
        simulated->injectKeyEvent(5, 1);
        simulated->injectKeyEvent(5, 0);
    }
    ASSERT_TRUE(processUntil([&] { return lines.filter("keyEvent = '0--UP'").size() == 2; }));
    EXPECT_EQ(desktop.calls.filter("hello").size(), 2) << desktop.calls.join('\n').toStdString();
    DesktopActions::setInstance(nullptr);
}
