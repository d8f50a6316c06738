// The Lorva key-style panel on a simulated Orvo-Lorva: slots from skin.plist, the slot
// select packet, the board mode kept from the last run, and the reload of a slot's pictures
// (sets, pages, positions, refusals, a device unplugged in the middle, a view that goes in the
// middle).
#include "devicecontrol/devicecontroller.h"
#include "devicecontrol/devicetransferhandle.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/lorvaskintransfers.h"
#include "keycapskins/kxskintransferwidget.h"
#include "keycapskins/skinpictures.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "devicecontrollertestsupport.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The explicit length of 8 keeps the zero byte in the middle. Built from the plain literal, the
// array would end at that zero and hold just CRT, which the board mode packet starts with as well.
const QByteArray kLorvaHeaderHead("CRT\0\xFFLOG", 8);

// Returns void because ASSERT_TRUE leaves the function with a bare return. A failed save is
// recorded as a test failure, but the caller carries on. The image is tiny because the tests look
// at the PNG signature and not at the pixels.
void writePicture(const QString &path)
{
    // QImage::save does not create folders, so the first picture of a set would fail without this.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
}

// A downloaded style set: previews 0.png and 0_0.png, then pictures 1..styleCount-2, and
// keyboardCount pictures in "keyboard".
QString writeStyleSet(const QString &name, int styleCount, int keyboardCount)
{
    const QString root = Utilities::getAppDataLocation() + QStringLiteral("/keycap/") + name;
    // The two names differ so that a test can tell which language entry was read.
    TestEnvironment::writeFile(root + QStringLiteral("/manifest.json"),
                               R"({"lang": {"zh_name": "Blue", "en_name": "Blue EN"}})");
    const QString skin = root + QStringLiteral("/Keycap Skin/");
    if (styleCount > 0)
        writePicture(skin + QStringLiteral("0.png"));
    if (styleCount > 1)
        writePicture(skin + QStringLiteral("0_0.png"));
    // With styleCount 68 this writes 1.png to 66.png, which makes 68 files with the two previews.
    // With 0 or 1 the upper bound is negative and nothing is written.
    for (int i = 1; i <= styleCount - 2; ++i)
        writePicture(skin + QStringLiteral("%1.png").arg(i));
    for (int i = 1; i <= keyboardCount; ++i)
        writePicture(skin + QStringLiteral("keyboard/k%1.png").arg(i));
    return root;
}

// The four bytes at offsets 12 to 15 of a picture header packet, in this order. The slot counts
// from 1, while the combo box and the Lorva/diyStyle_N keys count from 0.
struct LorvaHeader
{
    quint8 set, slot, page, position;
};

// Fixture that replaces whatever would stop an unattended run: questions are answered by a
// callback, message boxes are accepted by a timer, and the panel's pauses go through a sleeper the
// tests can swap. Tests read the outcome from the simulated device's request log and from the
// collected texts.
class KeyStylePanelTest : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        // The callback reads answer when a question is asked, so a test can switch from No to Yes
        // between two reloads. It captures the fixture, which is why TearDown has to clear it.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            questions.append(request.text);
            asked.append(request);
            return answer;
        });
        // Each panel starts with a sleeper that returns at once, so a transfer of 88 pictures
        // costs no waiting time. Tests that must stop a transfer at a certain point replace it
        // after openLorva.
        DeviceViewServices::instance().createKeyStylePanel = [](KXDeviceDisplayWidget *view) -> LorvaKeyStylePanel * {
            auto *panel = new KXSKinTransferWidget(view, view);
            panel->setSleeper([](int) {});
            return panel;
        };
        // The view's error boxes are closed as they appear; their texts are kept.
        closer.setInterval(5);
        // A modal box runs its own event loop, in which this timer still fires, so the box is
        // accepted and the blocked call returns. The text is stored first because the tests wait
        // for errors to fill.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->isVisible()) {
                    errors.append(box->text());
                    box->accept();
                }
            }
        });
        closer.start();
    }
    void TearDown() override
    {
        // Background work goes first: pool threads and skin transfers can still be using the panel
        // and the fixture's members, so both must have ended before the answerer is cleared and
        // the base class tears down.
        QThreadPool::globalInstance()->waitForDone();
        LorvaSkinTransfers::stopAndWait();
        closer.stop();
        CustomMessageBox::setAnswerer({});
        SimulatedViewTest<>::TearDown();
    }

    // Looks the panel up through the view on each call, so it must not be used once view has been
    // reset. Tests that go on after that hold a QPointer or the stored settings instead.
    KXSKinTransferWidget *panel() { return dynamic_cast<KXSKinTransferWidget *>(view->keyStylePanel()); }

    // The mode is written before the view opens because the panel takes it over during set-up. The
    // tests use 0xAA for normal keys, 0xBB for the number pad and 0xCC for the calculator. The
    // closing ASSERT leaves this helper but does not stop the calling test.
    void openLorva(int storedMode = 0xAA)
    {
        Utilities::setSettingsValue(QStringLiteral("Lorva/actionLocation"), storedMode);
        openView(QStringLiteral("Orvo-Lorva"));
        Utilities::saveCurrentDevice(QStringLiteral("Orvo-Lorva"));
        ASSERT_NE(panel(), nullptr);
    }

    // Picks the picture headers out of the device log in the order they arrived, counting from the
    // last clearRequests. The casts matter because char may be signed: a set byte of 0xFF would
    // otherwise come out as -1.
    QList<LorvaHeader> headers() const
    {
        QList<LorvaHeader> found;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            const QByteArray &p = request.record.payload;
            if (p.startsWith(kLorvaHeaderHead) && p.size() == 1024)
                found.append({quint8(p[12]), quint8(p[13]), quint8(p[14]), quint8(p[15])});
        }
        return found;
    }
    // A slot selection is M_V followed by one byte, the combo box index plus one: index 2 gives
    // byte 3.
    QList<QByteArray> slotSelects() const
    {
        QList<QByteArray> found;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.payload.startsWith("M_V"))
                found.append(request.record.payload);
        }
        return found;
    }
    // Keeps the event loop running while it waits, which the panel needs in order to finish, and
    // gives up with false after 20 seconds. The end of the reload does not mean that the device
    // has taken the last packet, so tests that count packets usually settle or wait afterwards.
    bool reloadEnded()
    {
        return TestEnvironment::processEventsUntil([this] { return !panel()->isTransferring(); }, 20000);
    }

    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QStringList questions;
    // Keeps the whole request, so that a test can check its kind and parent widget as well as the
    // text.
    QList<CustomMessageBox::Request> asked;
    QStringList errors;
    QTimer closer;
};

} // namespace

TEST(KeyStylePictures, NaturalOrderAndPlacement)
{
    // Runs of digits compare as numbers: 2 comes before 10, although a plain text comparison would
    // put 10 first. In the third check 10 against 9 already decides, before the letters b and c
    // count.
    EXPECT_TRUE(myCompareFileNames(QFileInfo("2.png"), QFileInfo("10.png")));
    EXPECT_TRUE(myCompareFileNames(QFileInfo("0.png"), QFileInfo("0_0.png")));
    EXPECT_FALSE(myCompareFileNames(QFileInfo("a10b"), QFileInfo("a9c")));

    KeyStylePlacer placer;
    // With eighteen set a page holds 18 pictures, otherwise 15, and positions start at 1. Index 17
    // is therefore the last place of page 0 and index 18 the first of page 1; for the smaller page
    // the same step lies between 14 and 15.
    const struct
    {
        int a;
        bool eighteen;
        quint8 set;
        int page, position;
    } cases[] = {
        {17, true, 0x11, 0, 18}, {18, true, 0x11, 1, 1}, {14, false, 0xFF, 0, 15}, {15, false, 0xFF, 1, 1},
    };
    for (const auto &c : cases) {
        const auto placed = placer.place(QStringLiteral("/s/p.png"), c.a, c.eighteen, c.set);
        EXPECT_EQ(placed.page, c.page) << c.a;
        EXPECT_EQ(placed.position, c.position) << c.a;
    }
    // The keyboard set without wide keys: 0..10 on page 0, 11 and 12 at 12 and 13 of page 1,
    // 13 at 1 and 21 at 9.
    placer.reset();
    // Eleven pictures go on each page here. Page 1 is filled in the order 12, 13, 1 to 9, so a
    // position cannot be worked out as index modulo page size plus one.
    QList<std::pair<int, int>> plain;
    for (int a = 0; a < 22; ++a) {
        const auto placed = placer.place(QStringLiteral("/s/k.png"), a, true, 0x1F);
        plain.append({placed.page, placed.position});
    }
    EXPECT_EQ(plain.at(10), std::make_pair(0, 11));
    EXPECT_EQ(plain.at(11), std::make_pair(1, 12));
    EXPECT_EQ(plain.at(12), std::make_pair(1, 13));
    EXPECT_EQ(plain.at(13), std::make_pair(1, 1));
    EXPECT_EQ(plain.at(21), std::make_pair(1, 9));
    // A "_4" picture right after a "_2" one moves it and every later one a place on.
    placer.reset();
    // The placer remembers earlier names, so pictures must be passed in index order and reset
    // called between sets. Index 2 would normally get position 3; the _4 name after _2 moves it to
    // 4, and index 3 then gets 5 instead of 4.
    placer.place(QStringLiteral("/s/k_1.png"), 0, true, 0x1F);
    placer.place(QStringLiteral("/s/k_2.png"), 1, true, 0x1F);
    EXPECT_EQ(placer.place(QStringLiteral("/s/k_4.png"), 2, true, 0x1F).position, 4);
    EXPECT_EQ(placer.place(QStringLiteral("/s/k_5.png"), 3, true, 0x1F).position, 5);
    EXPECT_EQ(placer.wideKeyCount(), 1);
}

TEST_F(KeyStylePanelTest, FirstStartListsBuiltInSlotsAndCreatesTheSettingsFile)
{
    openLorva();
    QComboBox *box = panel()->slotComboBox();
    ASSERT_EQ(box->count(), 5);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Style_1"));
    EXPECT_EQ(box->itemText(4), QStringLiteral("Style_5"));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(QFileInfo::exists(panel()->settingsFilePath()));
    // In the normal key mode a choice changes nothing on the device.
    simulated->clearRequests();
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the test
    // emits it by hand to stand for a click in the list.
    emit box->activated(2);
    settle();
    EXPECT_TRUE(slotSelects().isEmpty());
}

TEST_F(KeyStylePanelTest, InstalledSetsNameTheirSlotsAndAnEmptyNameKeepsTheSlotName)
{
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    const QString unnamed = Utilities::getAppDataLocation() + QStringLiteral("/keycap/plain");
    TestEnvironment::writeFile(unnamed + QStringLiteral("/manifest.json"), R"({"lang": {"zh_name": "", "en_name": ""}})");
    {
        // The inner block ends the QSettings object, whose destructor writes the file, before
        // openLorva has the panel read it. Three cases are set up: a set with empty names, a
        // complete set, and a folder that does not exist.
        QSettings skin(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat);
        skin.setValue(QStringLiteral("Lorva/diyStyle_1"), QStringLiteral("plain"));
        skin.setValue(QStringLiteral("Lorva/diyStyle_3"), QStringLiteral("blue"));
        skin.setValue(QStringLiteral("Lorva/diyStyle_4"), QStringLiteral("gone"));
    }
    openLorva();
    QComboBox *box = panel()->slotComboBox();
    ASSERT_EQ(box->count(), 5);
    EXPECT_EQ(box->itemText(1), QStringLiteral("Style_2"));
    EXPECT_EQ(box->itemText(3), QStringLiteral("Blue EN")); // the English UI reads "en_name"
    // An empty name affects the label alone: the slot still knows its folder. The missing folder
    // further down loses both, so its slot falls back to the default label and an empty folder.
    EXPECT_EQ(panel()->slotFolders().value(1), QStringLiteral("plain"));
    EXPECT_EQ(box->itemText(4), QStringLiteral("Style_5"));
    EXPECT_EQ(panel()->slotFolders().value(3), QStringLiteral("blue"));
    EXPECT_EQ(panel()->slotFolders().value(4), QString());
}

TEST_F(KeyStylePanelTest, BoardModeOfTheLastRunIsShownAtSetUpAndSentAfterConnecting)
{
    openLorva(0xBB);
    EXPECT_EQ(view->lorvaDisplayMode(), 0xBB);
    // isVisibleTo asks whether the widget would show if the view did, so the check does not depend
    // on the view being on screen.
    EXPECT_TRUE(panel()->isVisibleTo(view.get()));
    auto *preview = view->findChild<QLabel *>(QStringLiteral("keycapPreviewLabel"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisibleTo(view.get()));
    EXPECT_EQ(preview->property("picturePath").toString(), QStringLiteral(":/images/Lorva_caclu-ca/caclu1.png"));

    simulated->clearRequests();
    view->instructModeAfterConnected(-1);
    panel()->slotComboBox()->setCurrentIndex(2);
    emit panel()->slotComboBox()->activated(2);
    settle();
    bool modeSent = false;
    // The length of 11 keeps the zero bytes in the comparison. The last byte is written as \x31
    // because a plain 1 after \0 would be read as part of the octal escape. The packet may stand
    // anywhere among the others, hence the |= over the whole log.
    for (const KXSimulatedRequest &request : simulated->requests())
        modeSent |= request.record.payload == QByteArray("CRT\0\0MOD\0\0\x31", 11);
    EXPECT_TRUE(modeSent);
    ASSERT_EQ(slotSelects().size(), 1);
    // Index 2 travels as byte 3, while the settings file keeps the index itself. Setting the index
    // and emitting activated must together give a single packet.
    EXPECT_EQ(slotSelects().first(), QByteArray("M_V\x03", 4));
    EXPECT_EQ(QSettings(panel()->settingsFilePath(), QSettings::IniFormat).value("ttcomboBox").toInt(), 2);
}

TEST_F(KeyStylePanelTest, ReloadInNumberPadModeSendsFiftyEightPicturesAndReturnsToTheSlot)
{
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    {
        QSettings skin(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat);
        skin.setValue(QStringLiteral("Lorva/diyStyle_4"), QStringLiteral("blue"));
        // Makes the panel start on index 4, the slot holding the set, so the headers below carry
        // slot number 5.
        skin.setValue(QStringLiteral("ttcomboBox"), 4);
    }
    openLorva(0xBB);
    simulated->clearRequests();
    panel()->onTransButttonCallback();
    ASSERT_TRUE(reloadEnded());
    // The job has its two slot selections queued before it goes on; the device takes them in turn.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return slotSelects().size() >= 2; }, 5000));
    settle();
    ASSERT_EQ(questions.size(), 1);

    const QList<LorvaHeader> sent = headers();
    // 58 is 36 pictures of set 0x11 plus 22 from the keyboard folder. Of the 68 style files, two
    // are previews and the other 30 belong to set 0xFF, which is not sent in this mode.
    ASSERT_EQ(sent.size(), 58);
    for (int a = 0; a < 36; ++a) {
        EXPECT_EQ(sent.at(a).set, 0x11);
        EXPECT_EQ(sent.at(a).slot, 5);
        EXPECT_EQ(sent.at(a).page, a >= 18 ? 1 : 0);
        // Index 17 gives page 0, position 18; index 18 gives page 1, position 1; index 35 ends the
        // set at page 1, position 18.
        EXPECT_EQ(sent.at(a).position, a % 18 + 1);
    }
    for (int a = 36; a < 58; ++a)
        EXPECT_EQ(sent.at(a).set, 0x1F);
    // The device leaves the slot before the first picture and shows it again after the last;
    // each header is followed at once by its PNG with the slot number as key index.
    const QList<KXSimulatedRequest> requests = simulated->requests();
    // Request indexes, with -1 for not found. The first header is stored once, while lastPicture
    // moves on with each pair, so together they enclose the whole block of pictures.
    int firstHeader = -1, lastPicture = -1;
    for (int i = 0; i < requests.size(); ++i) {
        const QByteArray &payload = requests.at(i).record.payload;
        if (payload.startsWith(kLorvaHeaderHead)) {
            if (firstHeader < 0)
                firstHeader = i;
            ASSERT_LT(i + 1, requests.size());
            EXPECT_TRUE(requests.at(i + 1).record.payload.startsWith("\x89PNG")) << "request " << i + 1;
            EXPECT_EQ(requests.at(i + 1).record.keyIndex, 5);
            lastPicture = i + 1;
        }
    }
    // Must be above 0, since at least the selection that leaves the slot has to come before the
    // first header.
    ASSERT_GT(firstHeader, 0);
    // Keeps the last selection before the pictures and the first one after them. A selection
    // between the two limits is a failure, because the device would change slots while pictures
    // are being written. Later selections are passed over here and covered by the check on the
    // last one.
    int selectBefore = -1, selectAfter = -1;
    for (int i = 0; i < requests.size(); ++i) {
        if (!requests.at(i).record.payload.startsWith("M_V"))
            continue;
        if (i < firstHeader)
            selectBefore = i;
        else if (i > lastPicture && selectAfter < 0)
            selectAfter = i;
        else if (i <= lastPicture)
            ADD_FAILURE() << "a slot selection among the pictures at request " << i;
    }
    ASSERT_GE(selectBefore, 0);
    ASSERT_GE(selectAfter, 0);
    EXPECT_EQ(requests.at(selectBefore).record.payload, QByteArray("M_V\x01", 4));
    EXPECT_EQ(requests.at(selectAfter).record.payload, QByteArray("M_V\x05", 4));
    ASSERT_FALSE(slotSelects().isEmpty());
    EXPECT_TRUE(slotSelects().contains(QByteArray("M_V\x01", 4)));
    EXPECT_EQ(slotSelects().last(), QByteArray("M_V\x05", 4));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(';').toStdString();
    EXPECT_FALSE(panel()->progressDialog()->isVisible());
}

// A quit in the middle of a reload, while the pad stands on the slot the reload moved it to:
// the user's slot stays the stored one (the reload's own moves store nothing), so the next
// start shows it.
TEST_F(KeyStylePanelTest, AQuitDuringAReloadKeepsTheUsersSlot)
{
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    const QString skinFile = Utilities::getAppDataLocation() + QStringLiteral("/skin.plist");
    {
        QSettings skin(skinFile, QSettings::IniFormat);
        skin.setValue(QStringLiteral("Lorva/diyStyle_4"), QStringLiteral("blue"));
        skin.setValue(QStringLiteral("ttcomboBox"), 4);
    }
    openLorva(0xBB);
    std::atomic<int> pictures{0};
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // The && style short circuit counts pauses of 100 ms alone, one per picture, so the work stops
    // at the tenth. The flags are atomic because the sleeper runs on the worker's thread while the
    // test thread keeps processing events.
    panel()->setSleeper([&](int ms) {
        if (ms != 100 || ++pictures != 10)
            return;
        held = true;
        while (!release)
            QThread::msleep(1);
    });
    simulated->clearRequests();
    panel()->onTransButttonCallback();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return held.load(); }, 20000));
    EXPECT_EQ(slotSelects().value(0), QByteArray("M_V\x01", 4)) << "the reload moved the pad to another slot";
    // The program quits: the view and its panel go; the reload ends at its next picture.
    release = true;
    view.reset();
    EXPECT_EQ(QSettings(skinFile, QSettings::IniFormat).value(QStringLiteral("ttcomboBox")).toInt(), 4);

    // The next start shows the user's slot, and a choice there is the user's again.
    KXSimulatedDeviceHub::instance().detachAll();
    // openLorva writes the board mode but not the slot, so index 4 below can come only from what
    // the first run left in the file.
    openLorva(0xBB);
    EXPECT_EQ(panel()->slotComboBox()->currentIndex(), 4);
    EXPECT_EQ(panel()->slotComboBox()->currentText(), QStringLiteral("Blue EN"));
}

// The built-in styles are not installed: the user's Reload of a slot that still holds one says
// why and sends nothing, in either board mode; a slot holding an installed set is asked about,
// the question belonging to the view's window, and reloaded.
TEST_F(KeyStylePanelTest, ReloadOfABuiltInStyleSaysItIsNotShippedAndSendsNothing)
{
    // The refusal is recognised by an English phrase, so the language is fixed before the view is
    // built.
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    // The temporary QSettings is destroyed at the end of this statement, which writes the file in
    // time for openLorva.
    QSettings(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat)
        .setValue(QStringLiteral("Lorva/diyStyle_2"), QStringLiteral("blue"));
    openLorva(0xCC);
    view->show();
    const struct
    {
        int slot;
        bool builtIn;
    } cases[] = {{0, true}, {4, true}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        panel()->slotComboBox()->setCurrentIndex(c.slot);
        // Lets packets caused by the slot change arrive before the log is cleared, so they are not
        // counted against the reload.
        settle();
        asked.clear();
        errors.clear();
        simulated->clearRequests();
        QTest::mouseClick(static_cast<QWidget *>(panel()->transferButton()), Qt::LeftButton);
        ASSERT_EQ(asked.size(), 1);
        // A request without a parent compares as null and fails the check instead of crashing the
        // test.
        EXPECT_EQ(asked.first().parent ? asked.first().parent->window() : nullptr, view->window());
        if (c.builtIn) {
            EXPECT_EQ(asked.first().kind, CustomMessageBox::Kind::Information);
            EXPECT_TRUE(asked.first().text.contains(QStringLiteral("maker's artwork"))) << asked.first().text.toStdString();
            // Checked without waiting: the refusal has to be complete when the click returns, with
            // no transfer started. The settle after it gives a wrongly queued packet time to show
            // up.
            EXPECT_FALSE(panel()->isTransferring());
            settle();
            EXPECT_TRUE(headers().isEmpty());
            EXPECT_TRUE(slotSelects().isEmpty()) << "the pad keeps the slot it shows";
        } else {
            EXPECT_EQ(asked.first().kind, CustomMessageBox::Kind::Question);
            ASSERT_TRUE(reloadEnded());
            settle();
            EXPECT_EQ(headers().size(), 30);
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(';').toStdString();
    }
}

TEST_F(KeyStylePanelTest, CalculatorModeSendsTheThirtyCalculatorPictures)
{
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    QSettings(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat)
        .setValue(QStringLiteral("Lorva/diyStyle_0"), QStringLiteral("blue"));
    openLorva(0xCC);
    simulated->clearRequests();
    panel()->onTransButttonCallback();
    ASSERT_TRUE(reloadEnded());
    const QList<LorvaHeader> sent = headers();
    ASSERT_EQ(sent.size(), 30);
    // This set has 15 pictures a page, so index 14 closes page 0 and index 15 opens page 1. The 30
    // pictures fill two pages.
    EXPECT_EQ(sent.at(14).position, 15);
    EXPECT_EQ(sent.at(15).page, 1);
    EXPECT_EQ(sent.at(15).position, 1);
    EXPECT_EQ(sent.at(0).set, 0xFF);
}

TEST_F(KeyStylePanelTest, ShortFoldersAreRefusedBeforeAnythingIsSent)
{
    const struct
    {
        int style, keyboard;
    } cases[] = {{0, 0}, {37, 22}, {68, 21}};
    for (const auto &c : cases) {
        // Files left from the previous case would be counted as well and could make a short set
        // look complete.
        QDir(Utilities::getAppDataLocation() + QStringLiteral("/keycap")).removeRecursively();
        writeStyleSet(QStringLiteral("short"), c.style, c.keyboard);
        // The view opens in the first round alone. Later rounds change the files underneath the
        // open panel, so a reload has to look at the folder again.
        if (!view) {
            QSettings(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat)
                .setValue(QStringLiteral("Lorva/diyStyle_0"), QStringLiteral("short"));
            openLorva(0xBB);
        }
        // Set in each round so that the case does not depend on what the panel made of the folder
        // at set-up.
        panel()->slotFolders()[0] = QStringLiteral("short");
        simulated->clearRequests();
        errors.clear();
        panel()->onTransButttonCallback();
        ASSERT_TRUE(reloadEnded());
        // The text arrives through the fixture's timer, which may be after the reload has ended.
        // Clearing errors above keeps an earlier round's message from satisfying this wait.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !errors.isEmpty(); }, 5000)) << c.style;
        EXPECT_TRUE(headers().isEmpty()) << c.style << "/" << c.keyboard;
    }
    // The too-many-pictures check of the downloaded set goes the same way.
    EXPECT_FALSE(panel()->lorvaSpaceTransferBtnCallback(QStringLiteral("short"), 2));
    EXPECT_TRUE(headers().isEmpty());
}

TEST_F(KeyStylePanelTest, AnsweringNoSendsNothingAndOneReloadRunsAtATime)
{
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    QSettings(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"), QSettings::IniFormat)
        .setValue(QStringLiteral("Lorva/diyStyle_0"), QStringLiteral("blue"));
    openLorva(0xCC);
    answer = QMessageBox::No;
    simulated->clearRequests();
    panel()->onTransButttonCallback();
    EXPECT_FALSE(panel()->isTransferring());
    settle();
    EXPECT_TRUE(headers().isEmpty());

    answer = QMessageBox::Yes;
    std::atomic<int> pauses{0};
    std::atomic<bool> release{false};
    // Holds the first reload in its first pause until release is set, so it is certain to be
    // running when the second call comes.
    panel()->setSleeper([&](int) {
        ++pauses;
        while (!release)
            QThread::msleep(1);
    });
    panel()->onTransButttonCallback();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pauses > 0; }, 5000));
    // The answer is Yes by now, so the refusal has to come from the running transfer. Had both
    // run, 60 headers would be counted instead of 30.
    panel()->onTransButttonCallback(); // refused: the first still runs
    release = true;
    ASSERT_TRUE(reloadEnded());
    settle();
    EXPECT_EQ(headers().size(), 30);
}

TEST_F(KeyStylePanelTest, InstallingASetWritesAllThreeSetsAndAnUnplugEndsTheTransfer)
{
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    openLorva(0xBB);
    simulated->clearRequests();
    // Called directly, the transfer runs on the test thread and returns its result when it is
    // through. It ignores the board mode: 36, 22 and 30 pictures make 88, with the sets changing
    // at indexes 36 and 58. Index 2 appears as slot 3 in the headers.
    EXPECT_TRUE(panel()->lorvaSpaceTransferBtnCallback(QStringLiteral("blue"), 2));
    settle();
    QList<LorvaHeader> sent = headers();
    ASSERT_EQ(sent.size(), 88);
    EXPECT_EQ(sent.at(0).set, 0x11);
    EXPECT_EQ(sent.at(36).set, 0x1F);
    EXPECT_EQ(sent.at(58).set, 0xFF);
    EXPECT_EQ(sent.at(87).slot, 3);

    // Unplugged after the fifth picture: the rest is not sent, the user is told, no crash.
    simulated->clearRequests();
    errors.clear();
    std::atomic<int> pictures{0};
    // Taken before the work starts, so the sleeper can watch for the loss of the device through
    // the handle without touching the view from another thread.
    const DeviceTransferHandle handle = view->currentController()->transferHandle();
    panel()->setSleeper([&](int ms) {
        if (ms != 100 || ++pictures != 5)
            return;
        // Unplugs on the GUI thread and blocks the worker until that is done. Qt would deadlock if
        // the caller were the GUI thread itself, which is why this second transfer runs in the
        // thread pool. The wait below is bounded, so a loss that is not reported ends in a failed
        // check and not in a hang.
        QMetaObject::invokeMethod(qApp, [this] { simulated->unplug(); }, Qt::BlockingQueuedConnection);
        // The device layer reports the loss on the GUI thread; wait until it did.
        for (int i = 0; i < 5000 && handle.isOpen(); ++i)
            QThread::msleep(1);
    });
    bool finished = false;
    bool result = true;
    QThreadPool::globalInstance()->start([&] {
        result = panel()->lorvaSpaceTransferBtnCallback(QStringLiteral("blue"), 2);
        finished = true;
    });
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished; }, 20000));
    EXPECT_FALSE(result);
    EXPECT_LE(headers().size(), 5); // what was queued before the unplug may be lost with it
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !errors.isEmpty(); }, 5000));
}

// The view goes while a pack is sent (its pad stays, held by a second interface's registry):
// the transfer keeps the panel it uses until it ends, then the panel goes and the pad takes
// key presses again.
TEST_F(KeyStylePanelTest, AViewThatGoesDuringAPackTransferLeavesThePanelToTheTransfer)
{
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    openLorva(0xBB);
    // The shared pointer keeps the controller alive after the view is gone. The device is looked
    // up now as well, since both are needed for the key press at the end.
    const QSharedPointer<DeviceController> controller = view->currentControllerShared();
    KXDevice *device = ControllerTest::deviceOf(controller.data());
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    panel()->setSleeper([&](int) {
        started = true;
        while (!release)
            QThread::msleep(2);
    });
    // A QPointer turns null when its object is destroyed, so the test can see the panel and the
    // dialog go without touching them. The test deletes neither; it expects the transfer's
    // clean-up to do so.
    QPointer<KXSKinTransferWidget> kept = panel();
    QPointer<QDialog> confirmation = new QDialog;
    simulated->clearRequests();
    view->startLorvaSkinTransfer(QStringLiteral("blue"), 2, QStringLiteral("Blue"), confirmation);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return started.load(); }, 10000));
    view.reset();
    EXPECT_FALSE(kept.isNull()) << "the running transfer still uses the panel";

    release = true;
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return kept.isNull() && confirmation.isNull(); }, 20000));
    // The last pictures may still be on their way through the device's write queue.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return headers().size() >= 88; }, 20000));
    EXPECT_EQ(headers().size(), 88);
    // The key press is emitted at the device and must come out of the controller, which shows that
    // the path blocked for the transfer is open again.
    QSignalSpy keys(controller.data(), &DeviceController::keyEvent);
    emit device->sigHandleKeyEvents(3, 1);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return keys.count() > 0; }, 5000));
}

// The view closed at each step of a pack transfer (its device leaves, the program quits),
// round after round: nothing crashes, the panel goes once its transfer has ended, and the pad
// takes key presses again. A quitting program stops the transfer at its next picture.
TEST_F(KeyStylePanelTest, AViewClosedAtAnyStepOfAPackTransferLeavesThePadTakingKeyPressesAgain)
{
    writeStyleSet(QStringLiteral("blue"), 68, 22);
    // The points at which the view can go, relative to the work: not yet begun, held in a pause,
    // finished but not yet reported to the GUI thread, or stopped by the program's end.
    enum class Close { BeforeTheWorkRuns, WhileHeld, AfterTheWorkBeforeTheGuiHearsIt, ByQuitting };
    const struct
    {
        const char *step;
        Close close;
        int heldAtPicture; // the picture whose pause holds the work (0: none)
        bool heldBetweenSets;
    } steps[] = {
        {"before the work runs", Close::BeforeTheWorkRuns, 0, false},
        {"at the first picture", Close::WhileHeld, 1, false},
        {"between the sets", Close::WhileHeld, 0, true},
        {"at the last picture", Close::WhileHeld, 88, false},
        {"after the work, before the GUI hears its end", Close::AfterTheWorkBeforeTheGuiHearsIt, 1, false},
        {"by quitting at the tenth picture", Close::ByQuitting, 10, false},
    };
    // Thread timing differs from run to run, so the steps are repeated. The quitting step comes
    // last in a round, so the next round also shows that transfers can start again after
    // stopAndWait.
    for (int round = 0; round < 3; ++round) {
        for (const auto &step : steps) {
            SCOPED_TRACE(std::string(step.step) + ", round " + std::to_string(round + 1));
            view.reset();
            KXSimulatedDeviceHub::instance().detachAll();
            openLorva(0xBB);
            const QSharedPointer<DeviceController> controller = view->currentControllerShared();
            KXDevice *device = ControllerTest::deviceOf(controller.data());
            std::atomic<int> pictures{0};
            std::atomic<bool> held{false};
            std::atomic<bool> release{false};
            panel()->setSleeper([&](int ms) {
                // Pauses of 100 ms follow a picture and the 1000 ms one lies between sets. The
                // counter is at least 1 when compared, so heldAtPicture 0 does not match a
                // picture.
                const bool hold = (ms == 100 && ++pictures == step.heldAtPicture) || (ms == 1000 && step.heldBetweenSets);
                if (!hold)
                    return;
                held = true;
                while (!release)
                    QThread::msleep(1);
            });
            QPointer<KXSKinTransferWidget> kept = panel();
            QPointer<QDialog> confirmation = new QDialog;
            bool confirmed = false;
            QTimer confirmer;
            // Accepts the confirmation if it appears, so that a wrong one is noted in confirmed
            // and does not leave the test stuck. The pointer is checked first because the dialog
            // may already be deleted.
            QObject::connect(&confirmer, &QTimer::timeout, [&] {
                if (confirmation && confirmation->isVisible()) {
                    confirmed = true;
                    confirmation->accept();
                }
            });
            confirmer.start(5);
            simulated->clearRequests();
            view->startLorvaSkinTransfer(QStringLiteral("blue"), 2, QStringLiteral("Blue"), confirmation);

            switch (step.close) {
            case Close::BeforeTheWorkRuns:
                view.reset();
                break;
            case Close::WhileHeld:
                ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return held.load(); }, 20000));
                view.reset();
                break;
            case Close::AfterTheWorkBeforeTheGuiHearsIt:
                // The GUI hands the work its snapshot, then hears nothing until the work is done.
                ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return held.load(); }, 20000));
                release = true;
                // Sleeps without processing events, so the worker's notice of its end stays queued
                // on this thread. The extra 20 ms let the worker get past its last steps before
                // the view goes.
                for (int i = 0; i < 20000 && kept->isTransferring(); ++i)
                    QThread::msleep(1);
                QThread::msleep(20);
                view.reset();
                break;
            case Close::ByQuitting:
                ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return held.load(); }, 20000));
                // Must come before stopAndWait, which blocks until the work has ended; a worker
                // still held in the sleeper would keep it waiting forever.
                release = true;
                LorvaSkinTransfers::stopAndWait();
                EXPECT_FALSE(confirmed) << "nothing to confirm in a program that ends";
                // The view is still there in this step, so the panel has to be usable again once
                // the transfer has stopped.
                EXPECT_TRUE(view->keyStylePanel()->slotComboBox()->isEnabled());
                settle();
                EXPECT_LT(headers().size(), 88) << "the transfer stopped at its next picture";
                view.reset();
                break;
            }
            // Frees the work in the steps where the view went while it was held; after the other
            // steps this changes nothing.
            release = true;
            // This wait also protects the test itself: the sleeper refers to local variables of
            // this round, so the transfer must be over before they go out of scope.
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return kept.isNull() && confirmation.isNull(); }, 20000))
                << "the panel goes once its transfer has ended";
            EXPECT_FALSE(confirmed) << "no view is left to confirm in";
            QSignalSpy keys(controller.data(), &DeviceController::keyEvent);
            emit device->sigHandleKeyEvents(3, 1);
            EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return keys.count() > 0; }, 5000));
        }
    }
}
