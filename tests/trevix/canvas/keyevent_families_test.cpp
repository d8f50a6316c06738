// Raw (code, value) reports of each device family against recording keys and the canvas's
// scene, page, mode and title signals.
#include "canvastestsupport.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QComboBox>

namespace {

// Replays raw reports through press() and compares what they cause, in exact order, with the
// entries that recording keys and canvas signals leave in log. The first test walks a table of
// models and builds a fresh fixture for each row. The later tests cover behaviour that needs its
// own set-up, such as a firmware flag, a locked screen or a choice box. The order is the same
// throughout: a view is shown, keys are added to it, then reports are sent. Some tests also read
// lines, the canvas's log text.
struct Report
{
    // Usually a key, button or knob code, but not for every report: in the Lorva row {3, 255} the
    // code itself is the mode, logged as "mode 3".
    int code;
    // In most rows 1 is a press and 0 a release. Other values matter too: 2 checks the unusual
    // case, and a few reports carry a letter here, such as {0, 'S'}.
    int value;
};

struct FamilyCase
{
    const char *what;
    QString model;
    // Empty for most rows. It is filled where the same kind of pad behaves differently by version,
    // as with "02.010".
    QString firmware;
    // A function rather than a list, because keys can only be added once the row's view is shown,
    // long after the table is built.
    std::function<void(CanvasFixture &)> keys;
    QList<Report> reports;
    // The whole log, not a part of it, so a doubled or additional call fails the row just as a
    // missing one does.
    QStringList expected;
};

// Turns a device code into the location addKey expects, so a row can name the same code for its
// key and its reports.
int mapped(const char *model, int code) { return Utilities::mapToSoftwareLocation(QString::fromLatin1(model), code); }

} // namespace

class FamilyTest : public CanvasFixture
{
};

// All rows share one test body: a view that can't be shown ends the table, while a wrong log only
// fails its own row and the next one still runs.
TEST_F(FamilyTest, EachFamilyRunsTheRightEntryPointOncePerReport)
{
    const QList<FamilyCase> cases = {
        // Key pads.
        {"old Velkor: one step per press, none for the release", "Trevix[Velkor]", {},
         [](CanvasFixture &f) { f.addKey("K", mapped("Trevix[Velkor]", 3)); }, {{3, 1}, {3, 0}, {3, 2}},
         {"K once", "K once"}},
        {"old Velkor: a release alone runs nothing", "Trevix[Velkor]", {},
         [](CanvasFixture &f) { f.addKey("K", mapped("Trevix[Velkor]", 3)); }, {{3, 0}}, {}},
        {"Pascol: one step per press, none for the release", "Pascol", {},
         [](CanvasFixture &f) { f.addKey("K", mapped("Pascol", 3)); }, {{3, 1}, {3, 0}}, {"K once"}},
        {"Tazmer: press and release", "Tazmer", {}, [](CanvasFixture &f) { f.addKey("K", mapped("Tazmer", 5)); },
         {{5, 1}, {5, 0}}, {"K down", "K look+", "K look-", "K up"}},
        {"Tazmer: an unusual value runs one step", "Tazmer", {}, [](CanvasFixture &f) { f.addKey("K", mapped("Tazmer", 5)); },
         {{5, 2}}, {"K once"}},
        {"Tazmer: page keys run on release", "Tazmer", {},
         [](CanvasFixture &f) { f.addKey("K", mapped("Tazmer", 6), "com.quenby.trevix.page.next"); },
         {{6, 1}, {6, 0}}, {"K look+", "K look-", "K down"}},
        {"Tazmer: side buttons, no function on release", "Tazmer", {}, [](CanvasFixture &f) { f.addKey("X", 999); },
         {{33, 1}, {33, 0}, {34, 1}, {35, 1}, {36, 1}, {37, 1}, {38, 1}},
         {"scene previous", "scene default", "scene next", "page previous", "page 1", "page next"}},
        {"Fendol: button with an action", "FendolV3", {},
         [](CanvasFixture &f) {
             // Fifteen fillers put B1 at index 15 in the order of adding. Their locations start at
             // 100, away from the codes sent.
             for (int i = 0; i < 15; ++i)
                 f.addKey(QStringLiteral("P%1").arg(i), 100 + i);
             f.addKey("B1", mapped("FendolV3", 16));
         },
         {{16, 1}, {16, 0}}, {"B1 down", "B1 up"}},
        {"Fendol: button without an action switches scenes", "FendolV3", {},
         [](CanvasFixture &f) {
             for (int i = 0; i < 16; ++i)
                 f.addKey(QStringLiteral("P%1").arg(i), 100 + i);
             // The empty action id is the point of this row: the press falls back to the scene
             // change, yet the release still reaches the key as "B2 up".
             f.addKey("B2", mapped("FendolV3", 17), QString());
         },
         {{17, 1}, {17, 0}}, {"scene default", "B2 up"}},
        {"VelkorS direct codes", "Yalder", "V2.0", [](CanvasFixture &f) { f.addKey("K", 4); }, {{4, 1}, {4, 0}},
         {"K once"}},
        {"Ravlin: codes past 15 dropped", "Wolvin", {}, [](CanvasFixture &f) { f.addKey("K", 15); f.addKey("X", 16); },
         {{16, 1}, {15, 1}}, {"K once"}},
        {"Lorva: code 30 is location 16", "Orvo-Lorva", {}, [](CanvasFixture &f) { f.addKey("K", 16); },
         {{30, 1}, {30, 0}}, {"K down", "K look+", "K look-", "K up"}},
        {"Lorva: the knob presses on lift and turns", "Orvo-Lorva", {}, [](CanvasFixture &f) { f.addKey("N", 18); },
         {{35, 1}, {35, 0}, {50, 1}, {51, 1}}, {"N look+", "N look-", "N knob0", "N knob2", "N knob1"}},
        {"Lorva: mode report", "Orvo-Lorva", {}, [](CanvasFixture &f) { f.addKey("K", 1); }, {{3, 255}}, {"mode 3"}},
        {"Gravlo: keys by position, mode buttons", "Gravlo", {},
         [](CanvasFixture &f) { f.addKey("K", 40); f.addKey("L", 41); }, {{2, 1}, {49, 1}, {12, 1}},
         {"L once", "mode 49"}},
        // Knob pads.
        {"Tebbin: buttons switch scenes once per press", "Sorvand", {}, [](CanvasFixture &f) { f.addKey("K", 1); },
         {{37, 1}, {37, 0}, {49, 1}, {49, 0}}, {"scene previous", "scene next"}},
        {"Tebbin: code 52 presses the knob at location 9 once", "Sorvand", {},
         [](CanvasFixture &f) { f.addKey("N", 9); }, {{52, 1}, {52, 0}, {96, 1}}, {"N knob0", "N knob2"}},
        {"Tebbin: keys one step per press", "Sorvand", {}, [](CanvasFixture &f) { f.addKey("K", 3); },
         {{3, 1}, {3, 0}}, {"K once"}},
        {"Tebbin: Orvo buttons run their key", "Orvo-Tebbin", {},
         [](CanvasFixture &f) {
             // Six fillers make B1 the key at index 6. Its location, 200, has no link to code 37,
             // so the button must find its key by place.
             for (int i = 0; i < 6; ++i)
                 f.addKey(QStringLiteral("P%1").arg(i), 100 + i);
             f.addKey("B1", 200);
         },
         {{37, 1}, {37, 0}}, {"B1 once"}},
        {"Tebbin V25: button 2 without key switches on release", "Pilvane", {}, [](CanvasFixture &f) { f.addKey("K", 1); },
         {{48, 1}, {48, 0}}, {"scene default"}},
        {"Tebbin V25: old firmware buttons run one step", "Orvo-Tebbin ", "02.010",
         [](CanvasFixture &f) {
             // One filler more than for code 37 above, because code 48 is the next button and runs
             // the key at index 7.
             for (int i = 0; i < 7; ++i)
                 f.addKey(QStringLiteral("P%1").arg(i), 100 + i);
             f.addKey("B2", 200);
         },
         {{48, 1}, {48, 0}}, {"B2 once"}},
        {"Tebbin V25: keys press and release, knob with effect", "Pilvane", {},
         [](CanvasFixture &f) { f.addKey("K", 2); f.addKey("N", 8); },
         {{2, 1}, {2, 0}, {51, 1}, {51, 0}}, {"K down", "K look+", "K look-", "K up", "N look+", "N knob0", "N look-"}},
        {"Grelp: knob press and lift", "Grelp", {}, [](CanvasFixture &f) { f.addKey("N", 17); },
         {{51, 1}, {51, 0}, {145, 1}}, {"N knob0+lift", "N dialUp", "N knob1"}},
        {"Pirrel: knobs by coordinate", "Orvo-Pirrel", {},
         [](CanvasFixture &f) { f.addKey("N", Utilities::getLocationByCoordinates("Orvo-Pirrel", 0, 2)); },
         {{55, 1}, {160, 1}}, {"N knob0", "N knob2"}},
        // Keyboards and the dial pad.
        {"Varnok: a scene knob acts on lift", "VarnokPro", {},
         [](CanvasFixture &f) { f.addKey("N", 7, "com.quenby.trevix.profile.rotate"); },
         {{37, 1}, {37, 0}}, {"N knob0"}},
        {"Varnok: other knobs press and lift", "VarnokPro", {}, [](CanvasFixture &f) { f.addKey("N", 9); },
         {{48, 1}, {48, 0}, {97, 1}}, {"N knob0+lift", "N dialUp", "N knob1"}},
        {"Hadrix: knobs, keys, link state", "Orvo-Hadrix-Dialpod", {},
         [](CanvasFixture &f) { f.addKey("N", 4); f.addKey("K", 7); },
         {{80, 1}, {4, 1}, {7, 1}, {0, 'S'}, {0, 'X'}}, {"N knob2", "N knob0", "K once", "title 1 2"}},
        {"Tolvane: scene buttons on release, areas on press", "Tolvane", {}, [](CanvasFixture &f) { f.addKey("K", 1); },
         {{177, 1}, {177, 0}, {179, 2}, {77, 0}}, {"scene previous", "scene default"}},
    };
    for (const FamilyCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(show(c.model, c.firmware));
        // Must come after show(), which provides the view the keys are added to.
        c.keys(*this);
        for (const Report &r : c.reports)
            press(r.code, r.value);
        EXPECT_EQ(log, c.expected);
        // GoogleTest calls these two only once per test, so the loop does it by hand to give each
        // row an empty canvas and log. The last SetUp() leaves a live fixture for the TearDown()
        // the framework still runs.
        TearDown();
        SetUp();
    }
}

// Location 22 gets one step per press and nothing on release, while location 3 on the same pad
// gets the full press and release sequence.
TEST_F(FamilyTest, DreskKeysInTheUpperRangeRunOncePerPress)
{
    ASSERT_TRUE(show("Orvo-Dresk"));
    // -1 means not found yet. The codes are searched for through the mapping instead of being
    // written down, so the test follows the mapping if it changes.
    int code22 = -1;
    int codeOther = -1;
    // Knob codes are left out of the search, since a knob's report would not run the key entry
    // points checked here.
    const QSet<int> knobCodes = {50, 51, 52, 53, 54, 55, 80, 81, 96, 97, 112, 113, 128, 129, 144, 145, 160, 161};
    for (int code = 1; code < 200 && (code22 < 0 || codeOther < 0); ++code) {
        if (knobCodes.contains(code))
            continue;
        const int location = Utilities::mapToSoftwareLocation("Orvo-Dresk", code);
        // The first code that maps to each location is kept, and the loop ends as soon as both are
        // known.
        if (location == 22 && code22 < 0)
            code22 = code;
        else if (location == 3 && codeOther < 0)
            codeOther = code;
    }
    ASSERT_GT(code22, 0);
    ASSERT_GT(codeOther, 0);
    addKey("U", 22);
    addKey("K", 3);
    press(code22, 1);
    press(code22, 0);
    press(codeOther, 1);
    press(codeOther, 0);
    EXPECT_EQ(log, (QStringList{"U once", "K down", "K look+", "K look-", "K up"}));
}

TEST_F(FamilyTest, TazmerToggleSwapsTheSceneAndPageRows)
{
    // Set before the view is shown. With it on, code 33 gives "page previous" and 36 "scene
    // previous", the reverse of the Tazmer row in the table.
    Utilities::setTazmerToggleSwitch(true);
    ASSERT_TRUE(show("Tazmer"));
    addKey("X", 999);
    press(33, 1);
    press(36, 1);
    EXPECT_EQ(log, (QStringList{"page previous", "scene previous"}));
}

TEST_F(FamilyTest, ObrechPadsShowThePressAndRunOnRelease)
{
    // The flag has to be in place before show(), because it decides which group this model's
    // reports are handled by.
    Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")] = true;
    ASSERT_TRUE(show("Trevix[Mundrik]"));
    addKey("K", 50);
    // Code 2 runs this key although its location is 51: it is the second key added, and this pad
    // counts keys by position.
    RecordingKey *second = addKey("L", 51);
    press(2, 1);
    press(2, 0);
    press(13, 1); // past the keys: dropped
    EXPECT_EQ(log, (QStringList{"L look+", "L look-", "L once"}));
    EXPECT_EQ(second->updates, 1);
    // The pad reported the older firmware when it connected.
    Utilities::Dev_firmware_Ver.recordDevice(QStringLiteral("Trevix[Mundrik]"), QStringLiteral("SER0001"), false);

    // With the older firmware the same model belongs to the Mundrik group: one step per press,
    // and the key drawn again for the press and for the release.
    log.clear();
    // Sends made so far are remembered, so that only those of the next press and release are
    // counted below.
    const int sends = second->sends;
    press(2, 1);
    press(2, 0);
    EXPECT_EQ(log, QStringList{"L once"});
    // One update from the first half, plus one for the press and one for the release.
    EXPECT_EQ(second->updates, 3);
    EXPECT_EQ(second->sends, sends + 2);
}

TEST_F(FamilyTest, GrelpIgnoresEverythingWhileTheScreenIsLocked)
{
    ASSERT_TRUE(show("Grelp"));
    addKey("N", 17);
    // Neither the knob press nor the turn may leave a trace, in log or in lines.
    screenLocked = true;
    press(51, 1);
    press(145, 1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(lines.isEmpty());
    screenLocked = false;
    // The same code as the one ignored above now works once, so nothing from the locked time was
    // queued.
    press(145, 1);
    EXPECT_EQ(log, QStringList{"N knob1"});
    EXPECT_EQ(lines, QStringList{"Knob 3 CW"});
}

TEST_F(FamilyTest, PirrelProNavigationKnobActsOnPressAndSwallowsTheRelease)
{
    ASSERT_TRUE(show("PirrelPro"));
    // Row 1, column 2 is where this model has the knob that reports code 53.
    const int location = Utilities::getLocationByCoordinates("PirrelPro", 1, 2);
    addKey("N", location, "com.quenby.trevix.page.change");
    press(53, 1);
    press(53, 0);
    EXPECT_EQ(log, QStringList{"N knob0"});
    EXPECT_EQ(lines, QStringList{"Knob 2 pressed"}); // the release left no line
    // The next press is a press again.
    press(53, 1);
    // log was not cleared, so it holds both presses. Had the swallowed release left its mark
    // behind, the second entry would be missing.
    EXPECT_EQ(log, (QStringList{"N knob0", "N knob0"}));
}

TEST_F(FamilyTest, VarnokOperatingSystemReportsSelectTheChoice)
{
    QComboBox box;
    // The order fixes the indexes checked below: Windows is 0, macOS is 1.
    box.addItems({"Windows", "macOS"});
    canvas->setSettingsChoiceBox(&box);
    ASSERT_TRUE(show("VarnokPro"));
    addKey("K", 1);
    // The code is the first letter in ASCII and the value the second: 77 is 'M'.
    press(77, 'A'); // "MA"
    EXPECT_EQ(box.currentIndex(), 1);
    // 87 is 'W', so this spells "WA". It is sent while macOS is selected, so a match on the first
    // letter alone would move the index to 0 and show up.
    press(87, 'A'); // not a report
    EXPECT_EQ(box.currentIndex(), 1);
    press(87, 'I'); // "WI"
    EXPECT_EQ(box.currentIndex(), 0);
    // The letters must not be taken for key codes as well.
    EXPECT_TRUE(log.isEmpty());
}

namespace {
// A Qt message handler is a plain function and can't capture a local list, so the list is passed
// through this pointer. It is null outside a capture.
QStringList *capturedMessages = nullptr;
// While installed it takes the place of the usual handler, so captured messages are not printed.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (capturedMessages)
        capturedMessages->append(text);
}
} // namespace

// A code or position without a key, a side button's report (which stands on no key) and a
// report without a device drop their event without a line in the log.
TEST_F(FamilyTest, ReportsWithoutAKeyAreDroppedWithoutALogLine)
{
    const struct
    {
        const char *what;
        QString model;
        QList<Report> reports;
        QStringList expected;
    } cases[] = {
        {"a position past the keys, a code without a key", "Gravlo", {{12, 1}, {5, 1}, {12, 0}, {1, 1}}, {"K once"}},
        {"a side button", "Tazmer", {{33, 1}, {33, 0}}, {"scene previous"}},
        {"an old Velkor code without a key", "Trevix[Velkor]", {{9, 1}, {9, 0}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(show(c.model));
        // The one key that can run. For Gravlo only code 1 reaches it; 12 and 5 stand on no key.
        addKey("K", 1);
        QStringList messages;
        capturedMessages = &messages;
        // No ASSERT stands between here and the restore, so the test can't return early with the
        // handler still pointing at a list that is gone.
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        for (const Report &report : c.reports)
            press(report.code, report.value);
        // The report without a device: a null controller and a default event.
        canvas->onDeviceKeyEvent(nullptr, DeviceKeyEvent{});
        qInstallMessageHandler(previous);
        capturedMessages = nullptr;
        EXPECT_EQ(log, c.expected);
        // Only the key that ran has its line.
        EXPECT_EQ(lines.filter("trigger").size(), c.expected.filter("K ").size()) << lines.join('\n').toStdString();
        // Key event ids begin with model and serial number, as in "Tazmer:SER0001:5". The filter
        // compares plain text, so the brackets in "Trevix[Velkor]" are no pattern.
        EXPECT_TRUE(messages.filter(c.model + ":SER0001:").isEmpty()) << messages.join('\n').toStdString();
        EXPECT_TRUE(messages.filter("dropped", Qt::CaseInsensitive).isEmpty()) << messages.join('\n').toStdString();
        TearDown();
        SetUp();
    }
}
