/*
 * Exercises a key that holds lists inside its action: the items of a multi-action with their
 * pictures and events, the entries of a hotkey action, and the display data pushed onto the key.
 * The fixture gives the key a two-item routine, and tests that need something else replace the
 * whole action first. Changes go in through the key's setters and are checked where they should
 * arrive: in the stored action, in the key's model or in the events recorded by the plug-in
 * sender. The last test reads the same model from four threads while the main thread keeps writing
 * to it.
 */
#include "keytestsupport.h"

#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "keys/keyactionsettings.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QBuffer>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

using namespace KeyTest;

namespace {

class KeyItems : public KeyFixture
{
protected:
    // The two items differ on purpose: the first carries delays, settings and states, so a partial
    // write can be seen to leave the rest alone, while the second has just an id and a type.
    void SetUp() override
    {
        KeyFixture::SetUp();
        ActionData routine = pluginAction(QStringLiteral("com.quenby.trevix.multiactions.routine"));
        // storedItems() looks the action up under these coordinates, so the two must stay equal.
        routine.coordinates = QStringLiteral("0,1");
        routine.Actions = QJsonArray{
            QJsonObject{{"ActionID", "aa-bb"}, {"UUID", "com.example.a"}, {"MultiActionDelays", QJsonObject{{"Delay1", 5}}},
                        {"Settings", QJsonObject{{"x", 1}}}, {"States", QJsonArray{QJsonObject{{"Title", "T"}}}}},
            QJsonObject{{"ActionID", "cc-dd"}, {"UUID", "com.example.b"}}};
        key->setThisActionData(routine);
    }

    // Reads the stored action rather than the key's own copy, so a setter that skips the store
    // fails the checks built on this.
    QJsonArray storedItems() const { return storedAction(QStringLiteral("0,1")).value(QStringLiteral("Actions")).toArray(); }

    // Lays the given fields over a default entry, so a test names just what differs; hotkey({}) is
    // an entry in which no key has been chosen.
    static QJsonObject hotkey(const QJsonObject &fields)
    {
        QJsonObject entry = KeyActionSettings::defaultHotkeyEntry();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            entry.insert(it.key(), it.value());
        return entry;
    }

    // Looks the expected number up in the same table the product code uses, narrowed to the
    // element type of the hotkeyValues() lists. fromUtf8 is needed because the modifier signs are
    // not ASCII.
    static quint16 glyph(const char *text) { return quint16(HotkeyKeyValueHandler::instance()->getValue_Show(QString::fromUtf8(text))); }
};

} // namespace

TEST_F(KeyItems, ItemsAreReadReplacedAppendedAndStored)
{
    EXPECT_TRUE(static_cast<const PluginEventKey &>(*key).isInMultiAction());
    // With two items the valid indexes are 0 and 1; one step outside on either side gives an empty
    // object.
    EXPECT_TRUE(key->getMultiActionItemData(-1).isEmpty());
    EXPECT_TRUE(key->getMultiActionItemData(2).isEmpty());

    // Writing the settings of item 0 replaces that one field: x goes from 1 to 2, while UUID and
    // Delay1 stay as SetUp left them.
    key->setMultiActionItemSettingsData(QJsonObject{{"x", 2}}, 0);
    const QJsonObject first = storedItems().at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("Settings")).toObject().value(QStringLiteral("x")).toInt(), 2);
    EXPECT_EQ(first.value(QStringLiteral("UUID")).toString(), QStringLiteral("com.example.a"));
    EXPECT_EQ(first.value(QStringLiteral("MultiActionDelays")).toObject().value(QStringLiteral("Delay1")).toInt(), 5);

    // Index 2 equals the item count, so the write appends a third item. That item holds nothing
    // but the delays, as the keys() check below shows.
    key->setMultiActionItemDelaysData(QJsonObject{{"Delay2", 7}}, 2);
    ASSERT_EQ(storedItems().size(), 3);
    EXPECT_EQ(key->getMultiActionItemDelaysData(2).value(QStringLiteral("Delay2")).toInt(), 7);
    EXPECT_EQ(key->getMultiActionItemData(2).keys(), QStringList{QStringLiteral("MultiActionDelays")});

    ActionData plain = pluginAction();
    key->setThisActionData(plain);
    EXPECT_FALSE(static_cast<const PluginEventKey &>(*key).isInMultiAction());
}

TEST_F(KeyItems, ItemImagesFollowTheItemList)
{
    // Pictures are filed under the id without its dashes, so "aa-bb" is found as "aabb", and a
    // caller may pass either form.
    key->setMultiActionTmpDisplayImageData(QStringLiteral("aa-bb"), QByteArray("one"));
    EXPECT_EQ(key->model().image().itemImage(QStringLiteral("aabb")), QByteArray("one"));
    key->setMultiActionTmpDisplayImageData(QStringLiteral("ccdd"), QByteArray("two"));
    // Nothing is left of this id once the dashes are gone, and no picture may be filed under the
    // empty id.
    key->setMultiActionTmpDisplayImageData(QStringLiteral("---"), QByteArray("none"));
    EXPECT_TRUE(key->model().image().itemImage(QString()).isEmpty());

    // The new list keeps just the former item 1 (cc-dd). The picture of aabb must go with its
    // item, while that of ccdd survives although the item has moved from index 1 to 0.
    key->setMultiActionData(QJsonArray{key->getMultiActionItemData(1)});
    EXPECT_TRUE(key->model().image().itemImage(QStringLiteral("aabb")).isEmpty());
    EXPECT_EQ(key->model().image().itemImage(QStringLiteral("ccdd")), QByteArray("two"));
    EXPECT_EQ(storedItems().size(), 1);
    // Pushing empty bytes removes the picture of an item that is still in the list.
    key->setMultiActionTmpDisplayImageData(QStringLiteral("cc-dd"), QByteArray());
    EXPECT_TRUE(key->model().image().itemImage(QStringLiteral("ccdd")).isEmpty());
    key->setMultiActionTmpDisplayImageData(QStringLiteral("ccdd"), QByteArray("x"));
    key->setMultiActionData(QJsonArray());
    EXPECT_TRUE(key->model().image().itemImage(QStringLiteral("ccdd")).isEmpty());
}

TEST_F(KeyItems, ItemEventsSpeakForTheChosenItems)
{
    // An empty list of type ids selects all items, giving two events here; a filled list, as in
    // the second call, restricts the events to items of those types.
    static_cast<PluginEventKey &>(*key).willAppearMultiActionItems(QStringList());
    ASSERT_EQ(plugins.events().size(), 2);
    EXPECT_EQ(plugins.events().at(0).context, QStringLiteral("aabb"));
    EXPECT_TRUE(plugins.events().at(0).fields.value(QStringLiteral("isInMultiAction")).toBool());
    plugins.clear();
    static_cast<PluginEventKey &>(*key).willAppearMultiActionItems(QStringList{QStringLiteral("com.example.b")});
    ASSERT_EQ(plugins.events().size(), 1);
    EXPECT_EQ(plugins.events().at(0).uuid, QStringLiteral("com.example.b"));

    ActionData plain = pluginAction();
    // The same items under an action that is not a multi-action: the type id of the action
    // decides, so even a matching filter yields no event.
    plain.Actions = key->getMultiActionData();
    key->setThisActionData(plain);
    plugins.clear();
    static_cast<PluginEventKey &>(*key).willAppearMultiActionItems(QStringList{QStringLiteral("com.example.b")});
    EXPECT_TRUE(plugins.events().isEmpty());

    key->setThisActionData(pluginAction(QStringLiteral("com.quenby.trevix.multiactions.routine")));
    // An item with unusable title values and no ActionID. The size "huge" falls back to 8, the
    // colour "bad" to #ffffff and the absent alignment to bottom, while "Bold Italic" is split
    // into two flags. Without an ActionID the event's context is empty.
    key->setMultiActionData(QJsonArray{QJsonObject{
        {"UUID", "com.example.a"}, {"State", 0},
        {"States", QJsonArray{QJsonObject{{"FontSize", "huge"}, {"FontStyle", "Bold Italic"}, {"TitleColor", "bad"}}}}}});
    plugins.clear();
    static_cast<PluginEventKey &>(*key).titleParametersDidChangeMultiActionItems(QStringList());
    const auto title = plugins.events().at(0).fields;
    EXPECT_EQ(title.value(QStringLiteral("fontSize")).toInt(), 8);
    EXPECT_TRUE(title.value(QStringLiteral("bold")).toBool());
    EXPECT_TRUE(title.value(QStringLiteral("italic")).toBool());
    EXPECT_EQ(title.value(QStringLiteral("titleAlignment")).toString(), QStringLiteral("bottom"));
    EXPECT_EQ(title.value(QStringLiteral("titleColor")).toString(), QStringLiteral("#ffffff"));
    EXPECT_TRUE(plugins.events().at(0).context.isEmpty());
}

TEST_F(KeyItems, HotkeyValuesInKeyOrderAndDisplayOrder)
{
    ActionData action = pluginAction(QStringLiteral("com.quenby.trevix.system.hotkey"));
    action.Settings = QJsonObject{
        {"Coalesce", true},
        {"Hotkeys", QJsonArray{hotkey({{"KeyCmd", true}, {"KeyShift", true}, {"KeyOption", true}, {"VKeyCode", 0}}),
                               hotkey({{"VKeyCodes", QJsonArray{1, -1, 2, 3, 4, 5, 6, 7}}}), hotkey({})}}};
    key->setThisActionData(action);
    // The values list Command, Shift, Option and then the key, whereas the display strings below
    // put Option before Shift. The key code 0 is a real key and must not be dropped as if it were
    // unset; -1 is the value for no key.
    EXPECT_EQ(key->model().settings().hotkeyValues(0), (QList<quint16>{glyph("⌘"), glyph("⇧"), glyph("⌥"), 0}));
    EXPECT_EQ(key->getHotkeyActionDisplayString(0).mid(0, 3),
              (QStringList{"L-Command", "L-Option", "L-Shift"}));
    // The -1 is skipped and the list ends after five keys: 1, -1, 2, 3, 4, 5, 6, 7 becomes 1, 2,
    // 3, 4, 5.
    EXPECT_EQ(key->model().settings().hotkeyValues(1), (QList<quint16>{1, 2, 3, 4, 5}));
    // Entry 2 exists but has no key chosen, and index 3 below lies past the three entries; both
    // give an empty list.
    EXPECT_TRUE(key->model().settings().hotkeyValues(2).isEmpty());
    EXPECT_TRUE(key->getHotkeyActionDisplayString(2).isEmpty());
    EXPECT_TRUE(key->model().settings().hotkeyValues(3).isEmpty());
    EXPECT_EQ(key->model().settings().hotkeyModifiers(), 65536);

    // The older layout: one hotkey in the settings themselves.
    action.Settings = QJsonObject{{"KeyCmd", true}, {"VKeyCode", 0}};
    key->setThisActionData(action);
    EXPECT_EQ(key->model().settings().hotkeyValues(0), (QList<quint16>{glyph("⌘"), 0}));
}

TEST_F(KeyItems, CrossPlatformIdsReadTheMacFields)
{
    // The plain and the _Mac fields disagree in both modifier and key (Ctrl with 4 against Command
    // with 9), so the result shows which set was read for each part.
    const QJsonObject settings{
        {"Coalesce", true},
        {"Hotkeys", QJsonArray{hotkey({{"KeyCtrl", true}, {"KeyCmd_Mac", true}, {"VKeyCode", 4}, {"VKeyCode_Mac", 9}})}}};
    // keyForm is what the key's own model returns, itemForm what the static function returns for a
    // type id and settings passed in. They differ for the quick hotkey: the key takes the modifier
    // from the _Mac field but the plain key code (Command, 4), and the static form takes both from
    // the plain fields (Ctrl, 4).
    struct Case
    {
        const char *uuid;
        QList<quint16> keyForm;
        QList<quint16> itemForm;
    };
    const quint16 cmd = glyph("⌘"), ctrl = glyph("⌃");
    const Case cases[] = {
        {"com.quenby.trevix.hotkeyWin", {cmd, 9}, {cmd, 9}},
        {"com.quenby.trevix.super.hotkeyX", {cmd, 9}, {cmd, 9}},
        {"com.belmora.trevix.knob.quick.hotkey", {cmd, 4}, {ctrl, 4}},
        {"com.quenby.trevix.system.hotkey", {ctrl, 4}, {ctrl, 4}},
    };
    for (const Case &c : cases) {
        ActionData action = pluginAction(QLatin1String(c.uuid));
        action.Settings = settings;
        key->setThisActionData(action);
        EXPECT_EQ(key->model().settings().hotkeyValues(0), c.keyForm) << c.uuid;
        EXPECT_EQ(KeyActionSettings::hotkeyValues(QLatin1String(c.uuid), settings, 0), c.itemForm) << c.uuid;
    }
}

TEST_F(KeyItems, ResetKeepsOtherEntriesOnlyOnKnobsAndSwitches)
{
    const QJsonArray stored{hotkey({{"VKeyCode", 1}}), hotkey({{"VKeyCode", 2}}), hotkey({{"VKeyCode", 3}}),
                            hotkey({{"VKeyCode", 4}})};
    ActionData action = pluginAction(QStringLiteral("com.quenby.trevix.system.hotkey"));
    action.coordinates = QStringLiteral("0,1");
    action.Settings = QJsonObject{{"Coalesce", true}, {"Hotkeys", stored}};
    key->setThisActionData(action);
    key->setController(QStringLiteral("Knob"));
    // On a knob the list is brought to three entries and just the chosen one is cleared: key codes
    // 1, 2, 3, 4 become 1, -1, 3.
    key->resetHotkeyActionSettings(1);
    QJsonArray hotkeys = storedAction(QStringLiteral("0,1")).value(QStringLiteral("Settings")).toObject().value(QStringLiteral("Hotkeys")).toArray();
    ASSERT_EQ(hotkeys.size(), 3);
    EXPECT_EQ(hotkeys.at(0).toObject().value(QStringLiteral("VKeyCode")).toInt(), 1);
    EXPECT_EQ(hotkeys.at(1).toObject().value(QStringLiteral("VKeyCode")).toInt(), -1);
    EXPECT_EQ(hotkeys.at(2).toObject().value(QStringLiteral("VKeyCode")).toInt(), 3);

    // The reset above changed the settings, so the four entries are put back before the other
    // controller is tried. On a keypad the same call clears the neighbours too.
    key->setThisActionData(action);
    key->setController(QStringLiteral("Keypad"));
    key->resetHotkeyActionSettings(1);
    hotkeys = key->getThisSettings().value(QStringLiteral("Hotkeys")).toArray();
    for (const QJsonValue &entry : hotkeys)
        EXPECT_EQ(entry.toObject().value(QStringLiteral("VKeyCode")).toInt(), -1);
}

TEST_F(KeyItems, SvgPushedToTolvaneKeysBecomesPng)
{
    const QByteArray svg = "  \n<SVG xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                           "<rect width=\"4\" height=\"4\" fill=\"red\"/></SVG>";
    // The blanks and the newline before the tag are still there, so recognising an SVG must not
    // depend on its first byte.
    const QByteArray valid = QByteArray(svg).replace("SVG", "svg");
    // An XML prolog alone does not make an SVG: this document has to pass through byte for byte.
    const QByteArray prolog = "<?xml version=\"1.0\"?><note/>";
    // The device identity decides on the conversion: the same bytes turn into a PNG here and stay
    // SVG under the other identity set below.
    key->setFallbackDeviceIdentity(QStringLiteral("Tolvane"), QString());
    key->setTmpDisplayImageData(valid);
    EXPECT_TRUE(key->model().image().temporaryDisplay().imageData.startsWith("\x89PNG"));
    key->setTmpDisplayImageData(prolog);
    EXPECT_EQ(key->model().image().temporaryDisplay().imageData, prolog);
    key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QString());
    key->setTmpDisplayImageData(valid);
    EXPECT_EQ(key->model().image().temporaryDisplay().imageData, valid);
    key->setTmpDisplayImageData(QByteArray());
    EXPECT_TRUE(key->model().image().temporaryDisplay().imageData.isEmpty());
}

TEST_F(KeyItems, ReplacingTheActionClearsPushedDisplayData)
{
    static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString(QStringLiteral("B"));
    key->setTmpDisplayImageData(QByteArray("img"));
    key->setTarget(2);
    QImage background(2, 2, QImage::Format_ARGB32);
    background.fill(Qt::red);
    key->setTmpBackgroundImage(background);
    // Replacing the action clears the pushed text and picture and sets the target from 2 back to
    // 0, but the temporary background stays, as it does not belong to the action.
    ASSERT_TRUE(static_cast<DeviceViewSceneKey &>(*key).AddActionFromJson(QString(), QString(), QString(), QString(), 4, false));
    EXPECT_TRUE(key->getTmpDisplayString().isEmpty());
    EXPECT_TRUE(key->model().image().temporaryDisplay().imageData.isEmpty());
    EXPECT_EQ(key->getTarget(), 0);
    EXPECT_FALSE(key->model().image().temporaryDisplay().background.isEmpty());
}

// Readers on other threads take the read lock while the GUI thread pushes images; run under
// the ThreadSanitizer build (scripts/test-tsan.sh) this shows any unguarded access.
TEST_F(KeyItems, TemporaryDataLockUnderThreads)
{
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    // std::thread, so that the ThreadSanitizer build sees the joins.
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        // The threads capture the locals and the fixture by reference, so they must be joined
        // before the test body ends; destroying a thread that is still joinable would also
        // terminate the process.
        readers.emplace_back([&] {
            while (!stop.load()) {
                const QByteArray data = key->model().image().temporaryDisplay().imageData;
                const QByteArray item = key->model().image().itemImage(QStringLiteral("aabb"));
                const ActionData snapshot = key->model().settings().snapshot();
                // Empty is valid until the first push. After that a reader must see a complete
                // value such as "frame17", never a mixture of two writes.
                if (!data.isEmpty()) {
                    EXPECT_TRUE(data.startsWith("frame"));
                }
                Q_UNUSED(item);
                Q_UNUSED(snapshot);
                reads.fetch_add(1);
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        key->setTmpDisplayImageData(QByteArray("frame") + QByteArray::number(i));
        key->setMultiActionTmpDisplayImageData(QStringLiteral("aa-bb"), QByteArray::number(i));
        if (i % 50 == 0)
            key->setThisSettings(QJsonObject{{"Index", i % 2}});
        if (i % 100 == 0)
            key->setMultiActionData(key->getMultiActionData()); // drops the pictures of gone items
    }
    // The writes may be over before the readers have done much, so events are processed until they
    // have made more than 100 passes.
    SceneTest::processEventsUntil([&] { return reads.load() > 100; });
    // Has to come before the joins, because the reader loops end on nothing but this flag.
    stop = true;
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_GT(reads.load(), 0);
}
