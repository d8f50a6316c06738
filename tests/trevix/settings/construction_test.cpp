// Building the settings window: its tabs and pages, the language list of each edition and what
// it stores, and that building it calls no handler and sends nothing.
#include "settingsfixture.h"

#include "actions/keyboardlayoutsetting.h"
#include "common/languageutilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Items come back in box order, so comparing the result with an expected list checks the order of
// the languages as well as their names.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The positions matter, because the cases below expect indexes into this list: English is 1 and
// Deutsch is 5. An edition that appends one more name gets it at index 8, as the ESCARO rows do
// with Korean.
const QStringList kCommonList{QStringLiteral("中文"),     QStringLiteral("English"),  QStringLiteral("Portugués"),
                              QStringLiteral("Español"),  QStringLiteral("Italiano"), QStringLiteral("Deutsch"),
                              QStringLiteral("Français"), QStringLiteral("日本語")};

} // namespace

// Each edition's list shows the language the interface is in and building the window stores
// nothing: the stored index stays whatever the box shows (a Varnok Pro's Chinese-only list
// among them).
TEST_F(SettingsWindowTest, EachEditionListsItsLanguagesShowsTheInterfacesAndStoresNothing)
{
    struct Case
    {
        const char *edition;
        // Where this differs from the shown index, it also lies past the end of the list, such as
        // 12 for a list of 9. Those rows prove that a stored index the box cannot show is neither
        // used for the selection nor overwritten.
        int stored;
        const char *interface; // the language the interface is in
        const char *model;
        QStringList names; // empty: only the count and index are checked
        // Checked even when the names are given, so it must agree with their number.
        int count;
        int shown;
    };
    // The VarnokPro rows show that the list depends on the interface language too: zh_CN gives one
    // entry, while en and de give the eight common ones. The position of a language also varies by
    // edition, with English at 1 in most rows but at 2 for VONTREL.
    const QList<Case> cases{
        {"IBRECDeck", 3, "en", "Tazmer", {QStringLiteral("Türkçe")}, 1, 0},
        {"ESCARO", 12, "en", "Tazmer", kCommonList + QStringList{QStringLiteral("한국어")}, 9, 1},
        {"ESCARO", 8, "ko", "Tazmer", {}, 9, 8},
        {"Trevix", 9, "en", "Tazmer", kCommonList, 8, 1},
        {"Trevix", 0, "zh_CN", "VarnokPro", {QStringLiteral("中文")}, 1, 0},
        {"Trevix", 1, "en", "VarnokPro", kCommonList, 8, 1},
        {"Trevix", 5, "de", "VarnokPro", kCommonList, 8, 5},
        {"Quenby", 11, "en", "Tazmer", {}, 11, 1},
        {"VONTREL", 20, "en", "Tazmer", {}, 11, 2},
        {"Bexlin", 1, "en", "Tazmer", {QStringLiteral("한국어"), QStringLiteral("English")}, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.interface + " " + c.model);
        useEdition(QString::fromLatin1(c.edition));
        // The languages are set up for the edition before one is chosen, and the choice must
        // succeed, or the expected index would be compared against some other interface language.
        LanguageUtilities::instance()->initLanguage(QString::fromLatin1(c.edition));
        ASSERT_TRUE(LanguageUtilities::instance()->setLanguageString(QString::fromLatin1(c.interface)));
        // The language index and the device are stored before the window is built, since its
        // constructor is what fills and selects the list.
        Utilities::saveLanguage(c.stored);
        Utilities::saveCurrentDevice(QString::fromLatin1(c.model));
        makeWindow();
        QComboBox *box = window->languageComboBox();
        if (!c.names.isEmpty()) {
            EXPECT_EQ(itemsOf(box), c.names);
        }
        EXPECT_EQ(box->count(), c.count);
        EXPECT_EQ(box->currentIndex(), c.shown);
        EXPECT_EQ(window->languageIndex(), c.shown);
        // The cached language is dropped first, so that the check rests on what the settings hold.
        Utilities::forgetCachedLanguage();
        EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TrevixLanguage/language")).toInt(), c.stored);
        // Building the window asked nothing: no language switch, no restart.
        EXPECT_TRUE(boxes.isEmpty());
        // The window goes before the next case changes the edition and language, so none is alive
        // across the switch.
        window.reset();
    }
}

TEST_F(SettingsWindowTest, BuildingTheWindowCallsNoHandlerAndSendsNothing)
{
    // Filled in by open(), it records the requests the device receives, which must still be none
    // once the window is built.
    std::shared_ptr<KXSimulatedDevice> simulated;
    open(QStringLiteral("PirrelPro"), &simulated);
    Utilities::saveCurrentDevice(QStringLiteral("PirrelPro"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("PirrelPro-1"));
    // The key is the device name followed directly by the serial number: PirrelPro and PirrelPro-1
    // give PirrelProPirrelPro-1. Both were saved above, so the window looks up this very entry.
    Utilities::setSettingsValue(QStringLiteral("ScreenOffTime/PirrelProPirrelPro-1"), 300000);
    makeWindow();
    // The spy can only be attached to a finished window, so it catches a restart signal sent from
    // the event loop below, not one emitted inside the constructor.
    QSignalSpy restart(window.get(), &KXSetting::sigRestartApplication);
    // Lets calls queued during construction run, so a deferred handler would be noticed as well.
    QCoreApplication::processEvents();

    EXPECT_TRUE(simulated->requests().isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(restart.count(), 0);
    // The handlers that store were not run: nothing of theirs is in the store.
    for (const char *key : {"varnok/osCombox", "RotationAngle/angle", "AutomaticallyDetect", "TrevixIconMode/LargeIcon",
                            "PirrelPro/lightControlMode", "PirrelPro/enableVibration"})
        EXPECT_FALSE(Utilities::containsSettingsValue(QString::fromLatin1(key))) << key;
    // The screen-off entry shows the device's stored time, which stays as it was.
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("ScreenOffTime/PirrelProPirrelPro-1")).toLongLong(), 300000);
    // The stored 300000 is one of the listed times, at index 1.
    EXPECT_EQ(window->getDefaultScreenOffTimeIndex(), 1);
    EXPECT_EQ(window->osComboBox()->currentText(), QStringLiteral("Mac"));
}

TEST_F(SettingsWindowTest, AnUnlistedScreenOffTimeIsShownAsItIsAndStaysStored)
{
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("S1"));
    // 120000 is not among the listed times, so no ordinary entry can stand for it.
    Utilities::setSettingsValue(QStringLiteral("ScreenOffTime/TazmerS1"), 120000);
    makeWindow();
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("ScreenOffTime/TazmerS1")).toLongLong(), 120000);
    auto *screenOff = window->findChild<QComboBox *>(QStringLiteral("screenOffComboBox"));
    ASSERT_NE(screenOff, nullptr);
    // The box has a separate entry for such a time and carries the value as its item data, so the
    // user sees the real setting instead of a near match.
    EXPECT_EQ(screenOff->currentIndex(), KXSetting::kStoredTimeIndex);
    EXPECT_EQ(screenOff->currentData().toLongLong(), 120000);
    // This getter does not report the extra entry: for an unlisted time it answers with the
    // follow-system index, although the box itself stands elsewhere.
    EXPECT_EQ(window->getDefaultScreenOffTimeIndex(), KXSetting::kFollowSystemIndex);
    // Indexes 0, 5 and 6 map to times, 6 being zero. Indexes outside the list, above or below, all
    // give the same -10087.
    for (const auto &[index, time] : QList<QPair<int, qint64>>{{0, 60000}, {5, 7200000}, {6, 0}, {7, -10087}, {8, -10087}, {-2, -10087}})
        EXPECT_EQ(KXSetting::getScreenOffTime(index), time) << index;
}

TEST_F(SettingsWindowTest, TheWindowIsATopLevelSingletonShowingTheGeneralPageFirst)
{
    EXPECT_EQ(KXSetting::GetInstance(), nullptr);
    QWidget parent;
    // The parent passed in is not kept as the Qt parent, as checked below, so it will not delete
    // the window. The fixture's pointer takes ownership at once instead.
    auto *made = new KXSetting(&parent);
    window.reset(made);
    EXPECT_EQ(KXSetting::GetInstance(), made);
    EXPECT_EQ(made->parentWidget(), nullptr);
    EXPECT_EQ(made->size(), QSize(700, 570));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(made->minimumSize(), made->maximumSize());
    made->show();
    const QList<QToolButton *> buttons = made->tabButtons();
    const QList<QWidget *> pages = made->pages();
    ASSERT_EQ(buttons.size(), 8);
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->isChecked(), i == 0) << i;
        // Buttons and pages share their indexes, but a tab may have a null page, so each entry is
        // tested before use.
        if (pages[i]) {
            EXPECT_EQ(pages[i]->isVisible(), i == 0) << i;
        }
    }
    // Screenshot and key-cap skin tabs stay hidden.
    EXPECT_FALSE(buttons[1]->isVisible());
    EXPECT_FALSE(buttons[6]->isVisible());
    // The skin page and the Style page are placed by their makers.
    EXPECT_NE(made->keycapSkinWidget(), nullptr);
    EXPECT_EQ(made->keycapSkinWidget()->parentWidget(), made);
    window.reset();
    EXPECT_EQ(KXSetting::GetInstance(), nullptr);
}

TEST_F(SettingsWindowTest, EachTabShowsItsPageAloneAndStaysChecked)
{
    makeWindow();
    window->show();
    const QList<QToolButton *> buttons = window->tabButtons();
    const QList<QWidget *> pages = window->pages();
    // All eight tabs are taken, the hidden 1 and 6 included, as click() works on a hidden button.
    // Tab 0 comes late because it is checked from the start, and choosing it first would change
    // nothing.
    for (int chosen : {2, 3, 4, 5, 7, 0, 1, 6}) {
        SCOPED_TRACE(chosen);
        buttons[chosen]->click();
        buttons[chosen]->click(); // the checked one stays checked
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->isChecked(), i == chosen) << i;
            if (pages[i]) {
                EXPECT_EQ(pages[i]->isVisible(), i == chosen) << i;
            }
        }
    }
}

TEST_F(SettingsWindowTest, EditionsHideTheirButtons)
{
    useEdition(QStringLiteral("QUEMO"));
    makeWindow();
    window->show();
    // Looks the button up in the current window on every call, so it stays valid after the window
    // is replaced below.
    auto button = [this](const char *name) { return window->findChild<QPushButton *>(QString::fromLatin1(name)); };
    ASSERT_NE(button("resetDeviceButton"), nullptr);
    EXPECT_FALSE(button("resetDeviceButton")->isVisible());
    EXPECT_FALSE(window->tabButtons()[1]->isVisible());
    window.reset();

    useEdition(QStringLiteral("TROSKEL"));
    makeWindow();
    // As built, the start-at-login tree's second item waits for the first (each refresh,
    // one at every show included, enables it again).
    auto *tree = window->findChild<QTreeWidget *>();
    ASSERT_NE(tree, nullptr);
    // Must be read before show(), since showing the window refreshes the tree and enables the item
    // again.
    EXPECT_FALSE(tree->topLevelItem(0)->child(0)->flags() & Qt::ItemIsEnabled);
    // Children of a window that is not shown are never visible, so the visibility checks mean
    // something only after this.
    window->show();
    ASSERT_NE(button("checkUpdateButton"), nullptr);
    EXPECT_FALSE(button("checkUpdateButton")->isVisible());
    EXPECT_TRUE(button("resetDeviceButton")->isVisible());
}

TEST_F(SettingsWindowTest, TheThemeCardTextJoinsItsWordsByLanguage)
{
    makeWindow();
    auto themeBox = [this] { return window->findChild<QCheckBox *>(QStringLiteral("themeCardsCheckBox"))->text(); };
    EXPECT_EQ(themeBox(), LanguageUtilities::text("Themes", QString()) + QLatin1Char(' ')
                              + LanguageUtilities::text("Card", QString()).toLower());
    window.reset();
    // The text is checked on a newly built window, so the language changes while there is none.
    // Chinese joins the two words without the space English needs.
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("zh_CN"));
    makeWindow();
    EXPECT_EQ(themeBox(), LanguageUtilities::text("Themes", QString()) + LanguageUtilities::text("Card", QString()).toLower());
    // The language object is shared and outlives this window, so English is put back for whatever
    // runs next.
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
}

TEST_F(SettingsWindowTest, TheScreenshotShapesExcludeEachOther)
{
    makeWindow();
    QCheckBox *rounded = window->roundedCornersCheckBox();
    QCheckBox *circle = window->circularScreenshotCheckBox();
    QCheckBox *scaled = window->proportionalScalingCheckBox();
    EXPECT_FALSE(rounded->isChecked() || circle->isChecked() || scaled->isChecked());
    // Checked first so that it is on through every later change: scaling is independent, and only
    // rounded and circular exclude each other.
    scaled->setChecked(true);
    rounded->setChecked(true);
    circle->setChecked(true);
    EXPECT_FALSE(rounded->isChecked());
    rounded->setChecked(true);
    EXPECT_FALSE(circle->isChecked());
    // Clearing one shape does not select the other, so having neither is allowed.
    rounded->setChecked(false);
    EXPECT_FALSE(circle->isChecked());
    EXPECT_TRUE(scaled->isChecked());
}

TEST_F(SettingsWindowTest, TheWindowIsTheKeyboardLayoutChoiceWhileItLives)
{
    EXPECT_EQ(KeyboardLayoutSetting::instance(), nullptr);
    makeWindow();
    KeyboardLayoutSetting *choice = KeyboardLayoutSetting::instance();
    ASSERT_NE(choice, nullptr);
    // Attached after building, so the single signal counted below comes from the change of text
    // alone.
    QSignalSpy told(window.get(), &KXSetting::sigOSComboxIndexChanged);
    EXPECT_EQ(choice->currentText(), QStringLiteral("Mac"));
    choice->setCurrentText(QStringLiteral("Windows"));
    EXPECT_EQ(choice->currentText(), QStringLiteral("Windows"));
    ASSERT_EQ(told.count(), 1);
    // Windows is index 0, and the same index is what gets stored.
    EXPECT_EQ(told.first(), (QVariantList{0, false}));
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("varnok/osCombox")).toInt(), 0);
    window.reset();
    EXPECT_EQ(KeyboardLayoutSetting::instance(), nullptr);
}

TEST_F(SettingsWindowTest, AWindowBuiltInPartsIsTheSameWindowWhenWholeAndGoesCleanlyAtAnyPart)
{
    makeWindow();
    // These pointers dangle once the window is reset. They are kept only to compare which entries
    // are null and must not be dereferenced.
    const QList<QWidget *> wholePages = window->pages();
    window.reset();

    auto *made = new KXSetting(KXSetting::InParts::Yes);
    window.reset(made);
    // Counts the calls needed to finish the window. buildNextPart() returns false from the call
    // that completes it, so if three calls are needed they return true, true, false and parts ends
    // at 3.
    int parts = 0;
    do {
        // Until whole, nothing reads the keyboard layout from a half-built Device page.
        EXPECT_FALSE(made->isBuilt()) << parts;
        EXPECT_EQ(KeyboardLayoutSetting::instance(), nullptr) << parts;
        ++parts;
    } while (made->buildNextPart());
    ASSERT_TRUE(made->isBuilt());
    EXPECT_GT(parts, 1);
    // A further call on a whole window is harmless and again reports nothing left to build.
    EXPECT_FALSE(made->buildNextPart());
    ASSERT_NE(KeyboardLayoutSetting::instance(), nullptr);
    EXPECT_EQ(KeyboardLayoutSetting::instance()->currentText(), made->osComboBox()->currentText());
    EXPECT_EQ(made->parentWidget(), nullptr);
    EXPECT_EQ(made->size(), QSize(700, 570));
    made->show();
    const QList<QToolButton *> buttons = made->tabButtons();
    const QList<QWidget *> pages = made->pages();
    ASSERT_EQ(pages.size(), wholePages.size());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i] != nullptr, wholePages[i] != nullptr) << i;
        EXPECT_EQ(buttons[i]->isChecked(), i == 0) << i;
        if (pages[i]) {
            EXPECT_EQ(pages[i]->isVisible(), i == 0) << i;
        }
    }
    // The Device page's two halves are one page, their controls stored as they change.
    buttons[2]->click();
    EXPECT_TRUE(pages[2]->isVisible());
    QCheckBox *largeIcons = nullptr;
    for (QCheckBox *box : made->findChildren<QCheckBox *>())
        if (box->text() == LanguageUtilities::text("LargeIcons", QStringLiteral("大图标")))
            largeIcons = box;
    ASSERT_NE(largeIcons, nullptr);
    // Both controls have the page itself as direct parent, which shows that the parts filled one
    // page and did not nest a second.
    EXPECT_EQ(largeIcons->parentWidget(), pages[2]);
    EXPECT_EQ(made->osComboBox()->parentWidget(), pages[2]);
    // The starting state is remembered, since click() toggles and the stored value must be its
    // opposite.
    const bool wasLarge = largeIcons->isChecked();
    largeIcons->click();
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TrevixIconMode/LargeIcon")).toBool(), !wasLarge);
    // Picks an index other than the current one, because setting the same index again would emit
    // no change and store nothing.
    made->osComboBox()->setCurrentIndex(made->osComboBox()->currentIndex() == 0 ? 1 : 0);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("varnok/osCombox")).toInt(), made->osComboBox()->currentIndex());
    window.reset();

    // A window that goes before it is whole (the main window closing early) leaves nothing.
    for (int built = 0; built < parts; ++built) {
        SCOPED_TRACE(built);
        window = std::make_unique<KXSetting>(KXSetting::InParts::Yes);
        for (int i = 0; i < built; ++i)
            window->buildNextPart();
        window.reset();
        EXPECT_EQ(KXSetting::GetInstance(), nullptr);
        EXPECT_EQ(KeyboardLayoutSetting::instance(), nullptr);
    }
}
