// The controller tabs: what each choice emits, and the tabs a device model gets.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "actionlist/kxcontrollerbutton.h"
#include "actionlist/kxcontrollerselectioninterface.h"
#include "actionlist/imagebtnbox.h"
#include "actionlist/kxsearchwidget.h"

#include <QLineEdit>

namespace {

// Returns the first argument of each recorded signal in the order of emission. Comparing the whole
// history finds an extra signal as well as a missing one.
QStringList emitted(const QSignalSpy &spy)
{
    QStringList names;
    for (const auto &arguments : spy)
        names << arguments.at(0).toString();
    return names;
}

TEST(ControllerTabs, EachClickEmitsItsControllerOnceAndHighlightsTheClickedTab)
{
    KXControllerSelectionInterface tabs;
    QSignalSpy spy(&tabs, &KXControllerSelectionInterface::sigControllerChanged);
    EXPECT_EQ(tabs.currentButton(), nullptr);
    EXPECT_TRUE(tabs.keypadButton()->styleSheet().isEmpty());

    // Holds one click and the state after it. The steps run on the same tabs and the expected
    // names add up, so a step cannot be moved or removed without changing those after it.
    struct Step
    {
        KXControllerButton *tab;
        QStringList expected; // everything emitted so far
        QString current;
    };
    // Theme and Card both emit "Card", yet the current controller reads "Keypad" afterwards. That
    // is why Card right after Theme emits again: a click is silent only when its controller is
    // already current, and "Card" never becomes current.
    const QList<Step> steps{
        {tabs.keypadButton(), {"Keypad"}, "Keypad"},
        {tabs.keypadButton(), {"Keypad"}, "Keypad"}, // already current
        {tabs.tapbarButton(), {"Keypad"}, "Keypad"}, // Tapbar stands for Keypad
        {tabs.secondaryScreenButton(), {"Keypad", "SecondaryScreen"}, "SecondaryScreen"},
        {tabs.informationButton(), {"Keypad", "SecondaryScreen", "Information"}, "Information"},
        {tabs.themeButton(), {"Keypad", "SecondaryScreen", "Information", "Card"}, "Keypad"},
        {tabs.cardButton(), {"Keypad", "SecondaryScreen", "Information", "Card", "Card"}, "Keypad"},
        {tabs.knobButton(), {"Keypad", "SecondaryScreen", "Information", "Card", "Card", "Knob"}, "Knob"},
    };
    for (const Step &step : steps) {
        step.tab->click();
        EXPECT_EQ(emitted(spy), step.expected);
        EXPECT_EQ(tabs.getCurrentController(), step.current);
    }
    // Knob was clicked last, so it alone of the two has the active style; the Card tab clicked
    // before it must have gone back to the inactive one.
    EXPECT_TRUE(tabs.knobButton()->isOnClickStyles());
    EXPECT_EQ(tabs.knobButton()->styleSheet(), KXControllerButton::activeStyleSheet());
    EXPECT_FALSE(tabs.cardButton()->isOnClickStyles());
    EXPECT_EQ(tabs.cardButton()->styleSheet(), KXControllerButton::inactiveStyleSheet(QString()));
}

TEST(ControllerTabs, SelectingKeypadWithTheKeypadTabHiddenSelectsTheTapbarTab)
{
    KXControllerSelectionInterface tabs;
    // The tab is hidden before the selection, because the selection decides which tab to
    // highlight. The emitted name is still "Keypad", with the Tapbar tab standing in.
    tabs.setKeypadControllerHidden(true);
    QSignalSpy spy(&tabs, &KXControllerSelectionInterface::sigControllerChanged);
    tabs.setCurrentController("Keypad");
    EXPECT_EQ(emitted(spy), QStringList{"Keypad"});
    EXPECT_TRUE(tabs.tapbarButton()->isOnClickStyles());
    // Keypad is already current through this tab, so the click adds nothing and the count stays at
    // 1.
    tabs.tapbarButton()->click();
    EXPECT_EQ(spy.size(), 1);
    // Selecting the current controller again re-emits it, so the list filters afresh.
    tabs.setCurrentController("Keypad");
    EXPECT_EQ(emitted(spy), (QStringList{"Keypad", "Keypad"}));

    // "Card" and "Tapbar" have tabs but cannot be chosen by name. Four names through two methods
    // must leave the count at 2.
    for (const QString &unknown : {QString("Card"), QString("Theme"), QString("Tapbar"), QString()}) {
        tabs.setCurrentController(unknown);
        tabs.onclickController(unknown);
    }
    EXPECT_EQ(spy.size(), 2);
    // The two methods differ: the first emits because Knob is new, the second emits although Knob
    // is already current. Hence "Knob" appears twice.
    tabs.onclickController("Knob");
    tabs.setCurrentController("Knob");
    EXPECT_EQ(emitted(spy), (QStringList{"Keypad", "Keypad", "Knob", "Knob"}));
}

TEST(ControllerTabs, ButtonLabelsShowOnlyWhatTheyHold)
{
    KXControllerButton button;
    button.setDisplayText("Knob");
    EXPECT_EQ(button.displayText(), "Knob");
    // A path that cannot be loaded must leave a null icon, not a blank one that takes up room.
    button.setDisplayIcon("/no/such/icon.png");
    EXPECT_TRUE(button.displayIcon().isNull());
    button.setDisplayIcon(":/images/checkin.png");
    EXPECT_FALSE(button.displayIcon().isNull());
}

// One row of the table below. Rows are filled by position, so the six flags must stay in this
// order: a field put between them would shift the columns.
struct DeviceTabs
{
    QString model;
    bool keypad, information, secondary, knob, tapbar, card;
    QString emittedController;
};

TEST(SearchPanelTabs, ADeviceChangeShowsTheTabsItsModelUsesWithKeypadSelected)
{
    // Trevix[Wimbo] has no Keypad tab and starts on SecondaryScreen. Jorsk has none either but
    // still emits "Keypad", because its Tapbar tab stands for it. The Orvo-Tebbin name gets the
    // same tabs with and without its trailing blank.
    const QList<DeviceTabs> table{
        {"Tazmer", true, false, false, false, false, false, "Keypad"},
        {"Trevix[VelkorS]", true, true, false, false, false, false, "Keypad"},
        {"Orvo-Tebbin", true, false, false, true, false, false, "Keypad"},
        {"Orvo-Tebbin ", true, false, false, true, false, false, "Keypad"},
        {"Orvo-Lorva", true, false, false, true, false, false, "Keypad"},
        {"Trevix[Wimbo]", false, false, true, false, false, false, "SecondaryScreen"},
        {"Jorsk", false, false, false, false, true, true, "Keypad"},
    };
    for (const DeviceTabs &row : table) {
        // A new panel for each model, so tabs left from the row before cannot make a check pass.
        KXSearchWidget panel(nullptr, true);
        KXControllerSelectionInterface *tabs = panel.controllerInterface();
        QSignalSpy spy(&panel, &KXSearchWidget::sigControllerChanged);
        panel.onCurrentDeviceChanged(row.model);
        SCOPED_TRACE(row.model.toStdString());
        EXPECT_EQ(!tabs->isKeypadControllerHidden(), row.keypad);
        EXPECT_EQ(!tabs->isInformationControllerHidden(), row.information);
        EXPECT_EQ(!tabs->isSecondaryScreenControllerHidden(), row.secondary);
        EXPECT_EQ(!tabs->isKnobControllerHidden(), row.knob);
        EXPECT_EQ(!tabs->isTapbarControllerHidden(), row.tapbar);
        EXPECT_EQ(!tabs->isCardControllerHidden(), row.card);
        EXPECT_TRUE(tabs->isThemeControllerHidden());
        EXPECT_EQ(emitted(spy), QStringList{row.emittedController});

        // The tabs alone (before the window's first show): the same tabs, none chosen.
        KXSearchWidget early(nullptr, true);
        QSignalSpy earlySpy(&early, &KXSearchWidget::sigControllerChanged);
        // Returns the controller that a device change would emit, but emits nothing itself; the
        // spy must end at 0.
        EXPECT_EQ(early.showTabsOf(row.model), row.emittedController);
        KXControllerSelectionInterface *earlyTabs = early.controllerInterface();
        EXPECT_EQ(!earlyTabs->isKeypadControllerHidden(), row.keypad);
        EXPECT_EQ(!earlyTabs->isInformationControllerHidden(), row.information);
        EXPECT_EQ(!earlyTabs->isSecondaryScreenControllerHidden(), row.secondary);
        EXPECT_EQ(!earlyTabs->isKnobControllerHidden(), row.knob);
        EXPECT_EQ(!earlyTabs->isTapbarControllerHidden(), row.tapbar);
        EXPECT_EQ(!earlyTabs->isCardControllerHidden(), row.card);
        EXPECT_EQ(earlySpy.size(), 0);
    }
}

TEST(SearchPanelTabs, AnUnknownModelKeepsTheTabsAndTheSearchFieldReportsItsText)
{
    KXSearchWidget panel(nullptr, false);
    // The panel is not shown, so isVisible() would be false for any button. isHidden() tells
    // whether this one was hidden on purpose.
    EXPECT_TRUE(panel.manageButton()->isHidden());
    // This model shows the Information tab, which a plain default may not. If the unknown model
    // below reset the tabs, the tab would be hidden again and the check would fail.
    panel.onCurrentDeviceChanged("Trevix[VelkorS]");
    QSignalSpy tabsSpy(&panel, &KXSearchWidget::sigControllerChanged);
    panel.onCurrentDeviceChanged("NoSuchModel");
    EXPECT_FALSE(panel.controllerInterface()->isInformationControllerHidden());
    EXPECT_EQ(tabsSpy.size(), 0);

    QSignalSpy search(&panel, &KXSearchWidget::sigSearchContentChanged);
    QSignalSpy cancel(&panel, &KXSearchWidget::sigCancelSearch);
    // The text gives one search signal. Emptying the field gives a cancel instead of a search for
    // nothing, and clearSearchInput() on the already empty field gives the second cancel.
    panel.searchBox()->setText("Hot");
    panel.searchBox()->clear();
    panel.clearSearchInput();
    EXPECT_EQ(search.size(), 1);
    EXPECT_EQ(search.at(0).at(0).toString(), "Hot");
    EXPECT_EQ(cancel.size(), 2);
}

} // namespace
