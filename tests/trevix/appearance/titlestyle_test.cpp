// The global title style editor and the per-key popup: what they read from and write to the
// settings store, when Apply and Restore are enabled, the preview and the key title layout
// they share, what the popup emits, and the table the keys read from other threads.
#include "appearance/fontfamilyselectbutton.h"
#include "appearance/fontstyleglobalwidget.h"
#include "appearance/fontstylewidget.h"
#include "appearance/kxspinbox.h"
#include "common/utilities.h"
#include "keyimages/keytitlepainter.h"
#include "keys/globaltitlestyle.h"
#include "testenvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

const QString kModel = QStringLiteral("Tazmer");
const QString kSerial = QStringLiteral("SER9");
// Repeats the model and serial by hand, so the three constants have to change together. The
// trailing slash lets a key name be appended directly.
const QString kGroup = QStringLiteral("Tazmer-SER9-TitleStyle/");

// The title style table and both hooks are static and outlive a test, so they are reset before
// each one and again after it.
class TitleStyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GlobalTitleStyleTable::clear();
        TitleStyleControls::setColourPicker({});
        FontFamilySelectButton::setMenuRunner({});
    }
    void TearDown() override
    {
        TitleStyleControls::setColourPicker({});
        FontFamilySelectButton::setMenuRunner({});
        GlobalTitleStyleTable::clear();
    }
    // Stores the current model and, under that model, its serial. The editor takes its settings
    // group from the two, so this is called before the editor is built.
    static void selectDevice(const QString &model, const QString &serial)
    {
        Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), model);
        Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/%1/SerialNumber").arg(model), serial);
    }
};

} // namespace

TEST_F(TitleStyleTest, LoadingInterpretsStoredValuesAndApplyStaysOffUntilAChange)
{
    selectDevice(kModel, kSerial);
    struct Case
    {
        const char *key;
        QVariant stored;
        int alignment;
        // The size the spin box displays, which is held to its range; currentSize below is the
        // value in the style itself and is not.
        int shownSize;
        int currentSize;
        QString colour;
    };
    // Each row stores a single key, so the other columns show the defaults: alignment 68, size 10,
    // white. A size of 100 is shown as 42 but stays 100 in the style; "abc" reads as 0 and is
    // shown as 6. An unknown colour falls back to white.
    const std::vector<Case> cases = {
        {"TitleAlignment", "Middle", 68, 10, 10, "#ffffff"}, // case-sensitive: bottom
        {"TitleAlignment", "middle", 132, 10, 10, "#ffffff"},
        {"TitleAlignment", "top", 36, 10, 10, "#ffffff"},
        {"FontSize", 100, 68, 42, 100, "#ffffff"},
        {"FontSize", "abc", 68, 6, 0, "#ffffff"},
        {"TitleColor", "no colour", 68, 10, 10, "#ffffff"},
        {"TitleColor", "#12ab34", 68, 10, 10, "#12ab34"},
    };
    for (const Case &c : cases) {
        // Clears what the previous row stored, so one key at a time is present. The group is
        // listed without its slash, but the slash is needed again to remove a key.
        for (const QString &key : Utilities::settingsKeysIn(kGroup.chopped(1)))
            Utilities::removeSettingsValue(kGroup + key);
        Utilities::setSettingsValue(kGroup + QLatin1String(c.key), c.stored);
        // Built after the value is stored, because the checks are about what a new editor loads.
        FontStyleGlobalWidget editor;
        SCOPED_TRACE(c.key);
        EXPECT_EQ(editor.currentFontStyle().alignment, c.alignment);
        EXPECT_EQ(editor.controls().size->value(), c.shownSize);
        EXPECT_EQ(editor.currentFontStyle().fontSize, c.currentSize);
        EXPECT_EQ(editor.currentFontStyle().fontColor.name(), c.colour);
        EXPECT_EQ(editor.currentFontStyle().fontFamily, Utilities::getSoftwareDefaultFontFamily());
        EXPECT_FALSE(editor.applyButton()->isEnabled());
    }

    // The stored 100 shows as 42; Apply stays off until a change, then writes 42.
    Utilities::setSettingsValue(kGroup + "FontSize", 100);
    FontStyleGlobalWidget editor;
    // The table takes the stored 100 as it is, without the limit of the spin box.
    GlobalTitleStyleTable::insertDeviceFontStyleGlobal(kModel, kSerial);
    EXPECT_EQ(GlobalTitleStyleTable::styleFor(kModel, kSerial).FontSize, 100);
    // The second click brings bold back to its loaded value, so Apply has to go by the values and
    // not by whether something was clicked.
    editor.controls().bold->click();
    editor.controls().bold->click();
    EXPECT_FALSE(editor.applyButton()->isEnabled()) << "bold twice is no change";
    // A real change, and not one of the size. Apply still writes the whole style, so the 42 on
    // display replaces the stored 100.
    editor.controls().underline->click();
    ASSERT_TRUE(editor.applyButton()->isEnabled());
    editor.applyButton()->click();
    EXPECT_EQ(Utilities::settingsValue(kGroup + "FontSize").toInt(), 42);
    EXPECT_EQ(GlobalTitleStyleTable::styleFor(kModel, kSerial).FontSize, 42);
    EXPECT_FALSE(editor.applyButton()->isEnabled());
}

TEST_F(TitleStyleTest, ApplyWritesAllSevenKeysAndTheTableAndAnnouncesOnce)
{
    selectDevice(kModel, kSerial);
    FontStyleGlobalWidget editor;
    editor.show(); // as in the settings window: a shown editor keeps its edits
    // Connected before the edits, so a signal sent by an edit rather than by Apply would be
    // counted as well.
    QSignalSpy changed(&editor, &FontStyleGlobalWidget::sigFontStyleGlobalChanged);
    EXPECT_FALSE(editor.restoreButton()->isEnabled()) << "the defaults are shown";
    // The picker receives the current colour and returns the new one. It runs only when the colour
    // button is clicked, and so does the check inside it.
    TitleStyleControls::setColourPicker([](const QColor &initial, const QString &) {
        EXPECT_EQ(initial, QColor(Qt::white));
        return QColor(QStringLiteral("#FF8000"));
    });
    editor.controls().top->click();
    editor.controls().bold->click();
    editor.controls().italic->click();
    editor.controls().colour->click();
    editor.controls().size->setValue(20);
    // The box means the opposite of the stored key: checked here becomes ShowTitle false below.
    editor.controls().noTitle->setCheckState(Qt::Checked);
    EXPECT_TRUE(editor.applyButton()->isEnabled());
    EXPECT_TRUE(editor.restoreButton()->isEnabled());
    editor.applyButton()->click();
    // Six controls were changed, but the one signal comes from Apply.
    EXPECT_EQ(changed.count(), 1);
    // Bold and italic share one text value, while underline has a key of its own.
    EXPECT_EQ(Utilities::settingsValue(kGroup + "FontStyle").toString(), "Bold Italic");
    EXPECT_EQ(Utilities::settingsValue(kGroup + "TitleAlignment").toString(), "top");
    EXPECT_FALSE(Utilities::settingsValue(kGroup + "FontUnderline").toBool());
    EXPECT_EQ(Utilities::settingsValue(kGroup + "FontFamily").toString(), Utilities::getSoftwareDefaultFontFamily());
    EXPECT_EQ(Utilities::settingsValue(kGroup + "FontSize").toInt(), 20);
    EXPECT_FALSE(Utilities::settingsValue(kGroup + "ShowTitle").toBool());
    // Given as #FF8000 and stored in lower case, the form QColor::name() returns.
    EXPECT_EQ(Utilities::settingsValue(kGroup + "TitleColor").toString(), "#ff8000");
    // Apply updates the table as well as the settings; nothing in this test loads the table from
    // the store.
    const FontStyleGlobalData entry = GlobalTitleStyleTable::styleFor(kModel, kSerial);
    EXPECT_EQ(entry.TitleColor, "#ff8000");
    EXPECT_EQ(entry.FontSize, 20);
    EXPECT_EQ(entry.TitleAlignment, "top");
    EXPECT_FALSE(entry.ShowTitle);
    EXPECT_FALSE(editor.applyButton()->isEnabled());

    // A cancelled colour dialog changes nothing.
    TitleStyleControls::setColourPicker([](const QColor &, const QString &) { return QColor(); });
    // Kept from before the click, to show that the preview pixels stay the same when the picker
    // returns an invalid colour.
    const QImage before = editor.previewLabel()->pixmap().toImage();
    editor.controls().colour->click();
    EXPECT_EQ(editor.currentFontStyle().fontColor, QColor("#ff8000"));
    EXPECT_FALSE(editor.applyButton()->isEnabled());
    EXPECT_EQ(editor.previewLabel()->pixmap().toImage(), before);

    // Restore: the defaults written, both buttons off, one more announcement.
    editor.restoreButton()->click();
    // The count goes on from Apply: one signal from there and one from Restore.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(editor.applyButton()->isEnabled());
    EXPECT_FALSE(editor.restoreButton()->isEnabled());
    // Restore writes to the settings and the table by itself; no click on Apply follows it.
    EXPECT_TRUE(Utilities::settingsValue(kGroup + "ShowTitle").toBool());
    EXPECT_EQ(Utilities::settingsValue(kGroup + "TitleAlignment").toString(), "bottom");
    EXPECT_EQ(Utilities::settingsValue(kGroup + "FontStyle").toString(), "");
    EXPECT_EQ(GlobalTitleStyleTable::styleFor(kModel, kSerial).FontSize, 10);
}

TEST_F(TitleStyleTest, WithoutADeviceTheGroupIsUnknownDeviceWithAnEmptySerial)
{
    // No device is selected in this test, so the editor has to fall back to a model name of its
    // own.
    FontStyleGlobalWidget editor;
    editor.controls().size->setValue(12);
    editor.applyButton()->click();
    // The group is model, dash, serial, then -TitleStyle. With an empty serial the two dashes
    // meet.
    EXPECT_EQ(Utilities::settingsValue("UnknownDevice--TitleStyle/FontSize").toInt(), 12);
    EXPECT_TRUE(GlobalTitleStyleTable::contains("UnknownDevice", ""));
    EXPECT_EQ(GlobalTitleStyleTable::styleFor("UnknownDevice", "").FontSize, 12);
}

TEST_F(TitleStyleTest, TheTitleLayoutPlacesBaselinesByTheFontHeight)
{
    // A font carried by the program, so the test does not depend on what the machine has
    // installed. The call returns -1 if it cannot load the font.
    const int id = QFontDatabase::addApplicationFont(":/fonts/Quicksand/Quicksand-Regular.ttf");
    ASSERT_GE(id, 0);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    // A size in pixels keeps the metrics independent of the screen's resolution.
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    const int a = metrics.ascent();
    ASSERT_GT(h, 13);
    FontStyleGlobalWidget editor;
    const QRect rect(0, 0, 80, 80);
    struct Case
    {
        QString alignment;
        QString text;
        // The y position of each line that has glyphs, from top to bottom. An empty line takes up
        // height but adds no entry.
        QList<int> baselines;
    };
    // With a height h of 25 and an ascent a of 20, integer division gives 12 + 3 = 15 for "top"
    // and 40 for its second line. "bottom" gives 80 - 6 + 4 - 5 = 73, with the line above at 48.
    // "middle" gives 20 + 27 = 47; three lines start at 20 + 2 = 22 and the third is at 72.
    // "Middle" is centred here, although the editor loads a stored "Middle" as bottom.
    const std::vector<Case> cases = {
        {"top", "H", {h / 2 + h / 7}},
        {"top", "H\nH", {h / 2 + h / 7, h / 2 + h / 7 + h}},
        {"bottom", "H", {80 - h / 4 + h / 6 - 5}},
        {"bottom", "H\nH", {80 - h / 4 + h / 6 - 5 - h, 80 - h / 4 + h / 6 - 5}},
        {"middle", "H", {a + (80 - h) / 2}},
        {"Middle", "H\n\nH", {a + (80 - 3 * h) / 2, a + (80 - 3 * h) / 2 + 2 * h}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alignment.toStdString() + " " + c.text.toStdString());
        const QPainterPath path = editor.addPathText(rect, font, c.text, c.alignment);
        // The bottom of an "H" sits on its baseline; each line is centred.
        QList<int> found;
        // Each closed outline comes back as a polygon of its own. Outlines that end at the same
        // height count as one line.
        for (const QPolygonF &glyph : path.toSubpathPolygons()) {
            const int bottom = qRound(glyph.boundingRect().bottom());
            if (!found.contains(bottom))
                found.append(bottom);
        }
        // Sorted because the order of the outlines in the path is not part of what is tested.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.baselines);
        // 40 is the middle of the 80 wide rectangle. The slack is needed because a glyph's outline
        // need not sit exactly in the middle of its advance width.
        EXPECT_NEAR(path.boundingRect().center().x(), 40, 1.5);
    }
    // A rectangle elsewhere lays out as if it started at the origin.
    EXPECT_EQ(editor.addPathText(QRect(30, 30, 80, 80), font, "H", "top"), editor.addPathText(rect, font, "H", "top"));
}

TEST_F(TitleStyleTest, ThePreviewDrawsTheStyleOnTheRoundedBlueTile)
{
    FontStyleGlobalWidget editor;
    editor.show();
    // Red differs from both the blue tile and the default white, so the title's pixels can be told
    // apart below.
    TitleStyleControls::setColourPicker([](const QColor &, const QString &) { return QColor(255, 0, 0); });
    editor.controls().colour->click();
    editor.controls().top->click();
    // Converted to a format with an alpha channel, so the transparent corner can be read whatever
    // format the pixmap had.
    const QImage preview = editor.previewLabel()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(preview.size(), QSize(80, 80));
    EXPECT_EQ(qAlpha(preview.pixel(0, 0)), 0) << "rounded corner";
    EXPECT_EQ(preview.pixelColor(40, 70), QColor(0, 0, 255)) << "nothing drawn at the bottom";
    int red = 0;
    int redBelow = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const QColor colour = preview.pixelColor(x, y);
            // Counts nearly pure red only. A half covered edge pixel, about (128, 0, 128) over the
            // blue, is left out, and so is white.
            if (colour.red() > 200 && colour.green() < 60 && colour.blue() < 60)
                (y < 40 ? red : redBelow)++;
        }
    }
    EXPECT_GT(red, 20) << "the red text at the top";
    EXPECT_EQ(redBelow, 0);
}

TEST_F(TitleStyleTest, ThePopupEmitsOneWholeStylePerChangeAndNothingWhenFilled)
{
    FontStyleWidget popup;
    EXPECT_EQ(popup.controls().size->value(), 16);
    QSignalSpy styles(&popup, &FontStyleWidget::sendChangeTitleStyle);
    QSignalSpy restores(&popup, &FontStyleWidget::sendRestoreDefaultTitleStyle);
    // Filling the controls must not look like an edit, so no style is emitted. The size of 50 is
    // held to 42.
    popup.initControlState(Qt::Checked, 36, "Some Family", 50, true, false, true, QColor("#102030"));
    EXPECT_EQ(styles.count(), 0);
    EXPECT_EQ(popup.controls().size->value(), 42);
    // Filled again with a size inside the range, so that the step below goes from 12 to 13.
    popup.initControlState(Qt::Checked, 36, "Some Family", 12, true, false, true, QColor());
    EXPECT_EQ(popup.titleColour(), QColor("#102030")) << "an invalid colour keeps the previous one";

    popup.controls().size->stepBy(1);
    ASSERT_EQ(styles.count(), 1);
    // Takes the signal out of the spy, so the count starts from zero again for the three clicks
    // below. The arguments come in the order of initControlState, with italic at 5 and the colour
    // at 7.
    QList<QVariant> style = styles.takeFirst();
    EXPECT_EQ(style.at(0).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(style.at(1).toInt(), 36);
    EXPECT_EQ(style.at(2).toString(), "Some Family");
    EXPECT_EQ(style.at(3).toInt(), 13);
    EXPECT_TRUE(style.at(4).toBool());
    EXPECT_FALSE(style.at(5).toBool());
    EXPECT_TRUE(style.at(6).toBool());
    EXPECT_EQ(style.at(7).value<QColor>(), QColor("#102030"));

    popup.controls().centre->click();
    popup.controls().italic->click();
    popup.controls().noTitle->setCheckState(Qt::Unchecked);
    // Three edits give three signals, each with the whole style; every line below looks at the one
    // argument its edit changed.
    ASSERT_EQ(styles.count(), 3);
    EXPECT_EQ(styles.at(0).at(1).toInt(), 132);
    EXPECT_TRUE(styles.at(1).at(5).toBool());
    EXPECT_EQ(styles.at(2).at(0).value<Qt::CheckState>(), Qt::Unchecked);
    styles.clear();

    // A family pick: one style, a moment later, with the new family; the same family: none.
    FontFamilySelectButton::setMenuRunner([](QMenu *menu, const QPoint &) { return menu->actions().value(0); });
    const QString first = popup.controls().family->familyList().value(0);
    ASSERT_FALSE(first.isEmpty());
    // The button must show something other than the first family, or picking the first would be no
    // change.
    popup.controls().family->setText(first + "x");
    QTest::mouseRelease(popup.controls().family, Qt::LeftButton);
    // The release returns before the style is sent; the signal needs the event loop, which wait()
    // runs.
    EXPECT_EQ(styles.count(), 0) << "deferred";
    ASSERT_TRUE(styles.wait(1000));
    EXPECT_EQ(styles.count(), 1);
    EXPECT_EQ(styles.at(0).at(2).toString(), first);
    // The menu runner picks the first family again, and the button already shows it, so this is no
    // change.
    QTest::mouseRelease(popup.controls().family, Qt::LeftButton);
    // A style the release deferred would be due no later than a timer of the same moment
    // started now: once that has fired, none is coming.
    bool drained = false;
    QTimer::singleShot(1, [&drained] { drained = true; });
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&drained] { return drained; }, 5000));
    EXPECT_EQ(styles.count(), 1);

    // Colour: cancelled emits nothing; a colour emits it.
    TitleStyleControls::setColourPicker([](const QColor &, const QString &) { return QColor(); });
    popup.controls().colour->click();
    EXPECT_EQ(styles.count(), 1);
    TitleStyleControls::setColourPicker([](const QColor &, const QString &) { return QColor(Qt::green); });
    popup.controls().colour->click();
    // The family pick is still entry 0 in the spy, so the green style is entry 1.
    ASSERT_EQ(styles.count(), 2);
    EXPECT_EQ(styles.at(1).at(7).value<QColor>(), QColor(Qt::green));

    popup.restoreDefaultButton()->click();
    EXPECT_EQ(restores.count(), 1);
    // Restore has a signal of its own and sends no style along with it.
    EXPECT_EQ(styles.count(), 2);
}

TEST_F(TitleStyleTest, KeysOnOtherThreadsReadWholeRecordsWhileTheEditorApplies)
{
    selectDevice(kModel, kSerial);
    FontStyleGlobalWidget editor;
    editor.show();
    // Filled before the readers start, so that their first reads already find a record with the
    // default size and colour.
    GlobalTitleStyleTable::insertDeviceFontStyleGlobal(kModel, kSerial);
    // Shared between the readers and this thread without a lock, so all three have to be atomic.
    std::atomic_bool stop{false};
    std::atomic_int torn{0};
    std::atomic_int reads{0};
    std::vector<std::thread> readers;
    // From here until the join there must be no ASSERT: its return would destroy threads that are
    // still joinable, and that ends the program.
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const FontStyleGlobalData entry = GlobalTitleStyleTable::styleFor(kModel, kSerial);
                // The editor switches between two records, 10 with white and 30 with blue. A
                // reader that sees 30 with white has caught half of an update.
                const bool a = entry.FontSize == 10 && entry.TitleColor == "#ffffff";
                const bool b = entry.FontSize == 30 && entry.TitleColor == "#0000ff";
                if (!a && !b)
                    ++torn;
                ++reads;
            }
        });
    }
    // Swaps white and blue on each click, which keeps the colour in step with the size: round 0
    // applies 30 and blue, round 1 applies 10 and white.
    TitleStyleControls::setColourPicker([](const QColor &initial, const QString &) {
        return initial == QColor(Qt::white) ? QColor(Qt::blue) : QColor(Qt::white);
    });
    for (int round = 0; round < 200; ++round) {
        // Size and colour change in one Apply.
        QSignalBlocker block(editor.controls().size);
        editor.controls().size->setValue(round % 2 ? 10 : 30);
        block.unblock();
        // The spin box was blocked while its value was set, so the editor has not heard of it and
        // is told directly.
        editor.changedFontSize(editor.controls().size->value());
        editor.controls().colour->click();
        editor.applyButton()->click();
    }
    // The 200 rounds may be over before the readers have done much, so the test waits until there
    // are enough reads to mean something.
    while (reads.load() < 1000)
        std::this_thread::yield();
    // Set before the joins, because the readers loop until they see it.
    stop = true;
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
}

TEST_F(TitleStyleTest, AStoredFamilyThatIsNotInstalledDrawsInTheDefaultFont)
{
    // The font has to be registered first, or its family would count as not installed.
    const int id = QFontDatabase::addApplicationFont(":/fonts/Comfortaa/Comfortaa-Regular.ttf");
    ASSERT_GE(id, 0);
    EXPECT_EQ(KeyTitlePainter::availableFamily("Comfortaa"), "Comfortaa");
    EXPECT_EQ(KeyTitlePainter::availableFamily("No Such Family 4711"), Utilities::getSoftwareDefaultFontFamily());
    KeyTitleStyle style;
    style.family = "No Such Family 4711";
    // The font is built from a style that names the missing family, so the fallback has to happen
    // inside titleFont and not only in availableFamily.
    EXPECT_EQ(KeyTitlePainter::titleFont(QFont(), style).family(), Utilities::getSoftwareDefaultFontFamily());
}
