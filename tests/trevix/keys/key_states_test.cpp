/*
 * Checks the title and background style a key keeps for each of its states. Getters look in the
 * state first, then in the global style of the device, then in fixed or model defaults, depending
 * on whether a value is missing, invalid or the state does not exist. Setters check their value,
 * write it to the states, store the action and send one titleParametersDidChange event. With a
 * multi-action the selected item takes over the title and the current state. The model name set on
 * the key picks the model defaults.
 */
#include "keytestsupport.h"

#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"

#include "devicemodels/devicedatasheet.h"
#include "keys/keyactionsettings.h"

using namespace KeyTest;

namespace {

class KeyStates : public KeyFixture
{
protected:
    // The model and serial number set here must match the "Orvo-Lorva-SN1" in the settings path of
    // `setGlobalStyle`; otherwise the key would look for its global style elsewhere.
    void SetUp() override
    {
        KeyFixture::SetUp();
        key->setLocation(5);
        key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QStringLiteral("SN1"));
    }

    void useStates(const QJsonArray &states, int current = 0)
    {
        ActionData action = pluginAction();
        action.States = states;
        action.State = current;
        key->setThisActionData(action);
    }

    // Writing the setting is not enough: the global styles are held in a table, which is cleared
    // so that the next getter sees the new value.
    void setGlobalStyle(const QString &field, const QVariant &value)
    {
        Utilities::setSettingsValue(QStringLiteral("Orvo-Lorva-SN1-TitleStyle/") + field, value);
        GlobalTitleStyleTable::clear();
    }

    // The part that holds the key's title style and its rules.
    KeyActionSettings &title() const { return key->model().settings(); }
};

} // namespace

TEST_F(KeyStates, GettersFallBackToTheDeviceGlobalStyle)
{
    setGlobalStyle(QStringLiteral("TitleAlignment"), QStringLiteral("top"));
    setGlobalStyle(QStringLiteral("FontStyle"), QStringLiteral("Bold Italic"));
    setGlobalStyle(QStringLiteral("TitleColor"), QStringLiteral("#123456"));
    useStates(QJsonArray{QJsonObject{}, QJsonObject{{"TitleAlignment", ""}, {"FontStyle", "Regular"},
                                                    {"TitleColor", "nonsense"}, {"ShowTitle", "yes"}}});
    // State 0 has no style keys: the global style.
    EXPECT_EQ(key->getTitleAlignment(0), QStringLiteral("top"));
    EXPECT_TRUE(key->getTitleBoldState(0));
    EXPECT_TRUE(key->getTitleItalicState(0));
    EXPECT_EQ(key->getTitleColor(0).name(), QStringLiteral("#123456"));
    // No test value is set for the size, so 10 is the global style's own. A state past the end
    // gives 8 instead, because it does not use the global style.
    EXPECT_EQ(key->getTitleFontSize(0), 10);
    EXPECT_TRUE(key->getShowTitleState(0));
    // Present but empty or invalid values never fall back.
    EXPECT_EQ(key->getTitleAlignment(1), QStringLiteral("bottom"));
    // "Regular" is a value of its own, so the global "Bold Italic" does not apply. The invalid
    // colour likewise gives white and not "#123456", and "yes" is no boolean and reads as false.
    EXPECT_FALSE(key->getTitleBoldState(1));
    EXPECT_EQ(key->getTitleColor(1).name(), QStringLiteral("#ffffff"));
    EXPECT_FALSE(key->getShowTitleState(1));
    // Past the end.
    EXPECT_TRUE(key->getShowTitleState(5));
    EXPECT_EQ(key->getTitleAlignment(5), QStringLiteral("bottom"));
    EXPECT_EQ(key->getTitleFontFramily(5), Utilities::getSoftwareDefaultFontFamily());
    EXPECT_FALSE(key->getTitleBoldState(5));
    EXPECT_EQ(key->getTitleFontSize(5), 8);
}

TEST_F(KeyStates, FontSizeTableWithModelDefaults)
{
    struct Case
    {
        const char *model;
        QJsonValue size;
        int expected;
    };
    // A number and a text holding a number both count. Text that is no number, or a size of 0,
    // gives the default of the model: 8, 13, 12 or 10 here, and 8 for an empty model name.
    const Case cases[] = {
        {"Orvo-Lorva", QJsonValue(14), 14},        {"Orvo-Lorva", QJsonValue("14"), 14},
        {"Orvo-Lorva", QJsonValue("big"), 8},      {"Orvo-Lorva", QJsonValue(0), 8},
        {"TirsekV25", QJsonValue(0), 13},          {"QARNLorva", QJsonValue(0), 12},
        {"QARNFendol", QJsonValue(0), 10},         {"", QJsonValue(0), 8},
    };
    // Confirms the origin type of this model before the table runs, so a change in the datasheet
    // shows here and not just as a wrong font size.
    ASSERT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("TirsekV25")), DeviceOriginType::OriginPirrel);
    for (const Case &c : cases) {
        key->setFallbackDeviceIdentity(QLatin1String(c.model), QString());
        useStates(QJsonArray{QJsonObject{{"FontSize", c.size}}});
        EXPECT_EQ(key->getTitleFontSize(0), c.expected) << c.model << " " << c.size.toVariant().toString().toStdString();
    }
}

TEST_F(KeyStates, DeleteTitleStyleReturnsToTheGlobalStyle)
{
    setGlobalStyle(QStringLiteral("TitleAlignment"), QStringLiteral("top"));
    useStates(QJsonArray{QJsonObject{{"Title", "Hi"}, {"TitleAlignment", "middle"}, {"FontSize", 20}}});
    // Removes the style and keeps the title: "middle" gives way to the global "top" and 20 to 10,
    // but "Hi" stays. The fields must be really gone, since an empty value would not fall back to
    // the global style.
    key->deleteTitleStyle();
    EXPECT_EQ(key->getTitleAlignment(), QStringLiteral("top"));
    EXPECT_EQ(key->getTitleFontSize(), 10);
    EXPECT_EQ(key->getTitle(), QStringLiteral("Hi"));
    // `useStates` sets no coordinates, so the action is stored under "-1,-1".
    EXPECT_FALSE(storedAction(QStringLiteral("-1,-1")).value(QStringLiteral("States")).toArray().isEmpty());
}

TEST_F(KeyStates, SettersWriteEveryOwnStateAndStoreIt)
{
    key->setActionData(pluginAction());
    useStates(QJsonArray{QJsonObject{}, QJsonObject{}});
    // Takes the current data and changes just the coordinates, so the two empty states survive and
    // the setters below store under "1,1".
    ActionData placed = key->getActionData();
    placed.coordinates = QStringLiteral("1,1");
    key->setThisActionData(placed);

    struct Case
    {
        std::function<void()> set;
        const char *field;
        QJsonValue expected;
    };
    // The cases run in order on one key and build on each other: setting italic gives "Bold
    // Italic" because bold was set just before. For the title's visibility, PartiallyChecked
    // stores true and Checked stores false.
    const Case cases[] = {
        {[&] { key->setTitleColor(QColor(QStringLiteral("#FF0000"))); }, "TitleColor", "#ff0000"},
        {[&] { title().setTitleAlignment(Qt::AlignTop | Qt::AlignHCenter); }, "TitleAlignment", "top"},
        {[&] { title().setTitleAlignment(1); }, "TitleAlignment", "middle"},
        {[&] { title().setShowTitle(Qt::PartiallyChecked); }, "ShowTitle", true},
        {[&] { title().setShowTitle(Qt::Checked); }, "ShowTitle", false},
        {[&] { title().setTitleBold(true); }, "FontStyle", "Bold"},
        {[&] { title().setTitleItalic(true); }, "FontStyle", "Bold Italic"},
        {[&] { title().setTitleUnderline(true); }, "FontUnderline", true},
        {[&] { title().setTitleFontFamily(QStringLiteral("DejaVu Sans")); }, "FontFamily", "DejaVu Sans"},
        {[&] { key->setTitle(QStringLiteral("Go")); }, "Title", "Go"},
    };
    for (const Case &c : cases) {
        // Clearing before each setter lets the check at the end of the loop demand exactly one
        // event per change.
        plugins.clear();
        c.set();
        const QJsonArray states = storedAction(QStringLiteral("1,1")).value(QStringLiteral("States")).toArray();
        // An ASSERT, because with no stored states the loop below would check nothing and still
        // pass.
        ASSERT_EQ(states.size(), 2) << c.field;
        for (const QJsonValue &state : states)
            EXPECT_EQ(state.toObject().value(QLatin1String(c.field)), c.expected) << c.field;
        EXPECT_EQ(plugins.eventNames(), QStringList{QStringLiteral("titleParametersDidChange")}) << c.field;
    }
}

TEST_F(KeyStates, RejectedValuesChangeAndStoreNothing)
{
    key->setActionData(pluginAction());
    const QJsonArray before = key->getStates();
    plugins.clear();
    // Sizes 5 and 43 lie outside the range and 42 is still accepted. Alignment names are
    // case-sensitive, so "Top" is refused although "top" is a valid value.
    EXPECT_FALSE(title().setTitleFontSize(5));
    EXPECT_FALSE(title().setTitleFontSize(43));
    EXPECT_FALSE(title().setTitleAlignment(QStringLiteral("Top")));
    EXPECT_FALSE(title().setTitleFontFamily(QString()));
    EXPECT_EQ(key->getStates(), before);
    EXPECT_TRUE(plugins.events().isEmpty());
    // The scene is still empty, so setActionData itself stores nothing, and the entry found
    // further down comes from the accepted size.
    EXPECT_TRUE(storedActions().isEmpty());

    EXPECT_TRUE(title().setTitleFontSize(42));
    EXPECT_EQ(key->getStates().at(0).toObject().value(QStringLiteral("FontSize")).toInt(), 42);
    EXPECT_FALSE(storedActions().isEmpty());

    ActionData locked = pluginAction();
    // With user titles switched off, setTitle has no effect and the title stays at the action's
    // "A".
    locked.UserTitleEnabled = false;
    key->setThisActionData(locked);
    key->setTitle(QStringLiteral("never"));
    EXPECT_EQ(key->getTitle(), QStringLiteral("A"));
}

TEST_F(KeyStates, SelectedItemRoutesStateAndTitleToTheItem)
{
    ActionData routine = pluginAction(QStringLiteral("com.quenby.trevix.multiactions.routine"));
    routine.Actions = QJsonArray{QJsonObject{{"UUID", "com.example.a"}, {"State", 1},
                                             {"States", QJsonArray{QJsonObject{}, QJsonObject{{"FontStyle", "Italic"}}}}}};
    key->setThisActionData(routine);
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(0);
    EXPECT_EQ(key->getState(), 1);
    // -3 addresses the key itself even while an item is selected. The plain call gives the item's
    // state 1, this one the key's own 0.
    EXPECT_EQ(key->getState(-3), 0);
    // -1 stands for the current state and -2 for the selected item. The item is in state 1, whose
    // style is "Italic"; its state 0 has no style.
    EXPECT_TRUE(key->getTitleItalicState(-1, -2));

    title().setTitleBold(true); // own states, italic taken from the selected item
    EXPECT_EQ(key->getStates(-3).at(0).toObject().value(QStringLiteral("FontStyle")).toString(),
              QStringLiteral("Bold Italic"));

    plugins.clear();
    // The title goes to the item's current state 1, and the key's own title remains "A". Unlike a
    // change to the key's own title, this sends no event.
    key->setTitle(QStringLiteral("item"));
    EXPECT_EQ(key->getTitle(1, 0), QStringLiteral("item"));
    EXPECT_EQ(key->getTitle(0, -3), QStringLiteral("A"));
    EXPECT_TRUE(plugins.events().isEmpty());
    // The state change also lands in the item's data, as the item is still selected.
    key->setState(0);
    EXPECT_EQ(key->getMultiActionItemData(0).value(QStringLiteral("State")).toInt(), 0);
}

TEST_F(KeyStates, StatesToRecordsIgnoreFontSizeAndBackgroundDefaults)
{
    // The entry 3 is no object but still yields a record with defaults, so records and states keep
    // the same indexes. The size 20 is not taken over: the record says "8".
    const auto records = KeyActionSettings::statesRecords(
        QJsonArray{QJsonObject{{"FontSize", 20}, {"ShowTitle", false}}, 3});
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).FontSize, QStringLiteral("8"));
    EXPECT_FALSE(records.at(0).ShowTitle);
    EXPECT_TRUE(records.at(1).ShowTitle);

    useStates(QJsonArray{QJsonObject{{"backgroundColor", "#00ff00"}, {"transparency", 40}}, QJsonObject{}});
    EXPECT_EQ(key->getbackgroundColor(0).name(), QStringLiteral("#00ff00"));
    EXPECT_EQ(key->getbackgroundTransparency(0), 40);
    EXPECT_EQ(key->getbackgroundColor(1).name(), QStringLiteral("#aa00ff"));
    // Just the model changes here. State 1 has no background colour of its own, so its default
    // moves from "#aa00ff" to black with the model.
    key->setFallbackDeviceIdentity(QStringLiteral("Tolvane"), QString());
    EXPECT_EQ(key->getbackgroundColor(1).name(), QStringLiteral("#000000"));
}
