/*
 * Drives a key through presses, taps, inspector changes and title changes, and checks which events
 * reach the recording `plugins` object and with what fields. Action data set on the key supplies
 * the uuid, context, state and settings of an event, while the location and device identity set in
 * the fixture shape positional fields. The tests read the latest recorded event or the list of
 * names, so they clear the recorder or count from an empty one before relying on order. Several
 * calls go through a `DeviceViewSceneKey` reference.
 */
#include "keytestsupport.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "devicemodels/utilities_devicemodels.h"

using namespace KeyTest;

namespace {

class KeyPluginEvents : public KeyFixture
{
protected:
    // The base set-up has to run first, because the lines after it already use `key`. Resetting
    // the action data last leaves the key with its device identity, location and serial number but
    // no action, so a test chooses its own.
    void SetUp() override
    {
        KeyFixture::SetUp();
        key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QString());
        key->setLocation(5);
        key->setThisSerialNumber(QStringLiteral("SN7"));
        static_cast<DeviceViewSceneKey &>(*key).resetActionData();
    }
};

} // namespace

TEST_F(KeyPluginEvents, ContextIsMadeOnceAndStoredWithItsHyphens)
{
    // An empty ActionID forces the key to make an id itself. Real coordinates are needed as well,
    // since the test looks the stored action up under "1,1" afterwards.
    ActionData action = pluginAction();
    action.ActionID.clear();
    action.coordinates = QStringLiteral("1,1");
    key->setThisActionData(action);
    const QString context = key->getContext();
    ASSERT_FALSE(context.isEmpty());
    EXPECT_FALSE(context.contains(QLatin1Char('-')));
    // A second call must give the same text; a fresh id on each call would break the link between
    // a plugin and its key.
    EXPECT_EQ(key->getContext(), context);
    // The scene keeps the id with hyphens and the context is the same id without them. Comparing
    // the two after removing the hyphens shows they are one id and not two separately made ones.
    const QString stored = storedAction(QStringLiteral("1,1")).value(QStringLiteral("ActionID")).toString();
    EXPECT_TRUE(stored.contains(QLatin1Char('-')));
    EXPECT_EQ(QString(stored).remove(QLatin1Char('-')), context);

    static_cast<DeviceViewSceneKey &>(*key).resetActionData();
    // After a reset the context is null, and asking for it does not create a new id: the ActionID
    // checked next is still empty.
    EXPECT_TRUE(key->getContext().isNull());
    EXPECT_TRUE(key->model().settings().action().ActionID.isEmpty()) << "no id left to make a context of";
}

TEST_F(KeyPluginEvents, EventsSpeakForTheSelectedItem)
{
    ActionData routine = pluginAction(QStringLiteral("com.quenby.trevix.multiactions.routine"));
    // The item's values differ from those of the routine so that the source of each field shows.
    // "it-em" becomes the context "item", by the same hyphen rule as for a key's own id.
    routine.Actions = QJsonArray{QJsonObject{{"UUID", "com.example.item"}, {"ActionID", "it-em"}, {"State", 1},
                                             {"Settings", QJsonObject{{"v", 3}}}, {"Width", 120}}};
    key->setThisActionData(routine);
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(0);
    static_cast<DeviceViewSceneKey &>(*key).keyDown();
    const auto event = plugins.events().last();
    EXPECT_EQ(event.uuid, QStringLiteral("com.example.item"));
    EXPECT_EQ(event.context, QStringLiteral("item"));
    EXPECT_EQ(event.fields.value(QStringLiteral("state")).toInt(), 1);
    EXPECT_EQ(event.fields.value(QStringLiteral("settings")).toObject().value(QStringLiteral("v")).toInt(), 3);
    EXPECT_EQ(event.fields.value(QStringLiteral("column")).toInt(), 1);
    EXPECT_TRUE(event.fields.value(QStringLiteral("isInMultiAction")).toBool());
    EXPECT_EQ(event.fields.value(QStringLiteral("width")).toInt(), 120);
    EXPECT_EQ(event.serialNumber, QStringLiteral("SN7"));

    // Index 4 is past the single item. The event is then sent with an empty uuid and does not fall
    // back to the routine's uuid.
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(4);
    static_cast<DeviceViewSceneKey &>(*key).keyUp();
    EXPECT_TRUE(plugins.events().last().uuid.isEmpty());
}

TEST_F(KeyPluginEvents, InspectorContextReportsTheOldInspectorFirst)
{
    key->setThisActionData(pluginAction());
    // The first context has no predecessor, so nothing is reported. Setting "pi-1" again and then
    // clearing it each report the inspector that was there before, which makes two disappear
    // events; an equal value is not skipped.
    key->setPropertyInspectorContext(QStringLiteral("pi-1"));
    EXPECT_TRUE(plugins.events().isEmpty());
    key->setPropertyInspectorContext(QStringLiteral("pi-1"));
    key->setPropertyInspectorContext(QString());
    EXPECT_EQ(plugins.eventNames(), (QStringList{"propertyInspectorDidDisappear", "propertyInspectorDidDisappear"}));
    EXPECT_TRUE(static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext().isEmpty());
    // With the inspector context cleared, the message still becomes an event, but its inspectorId
    // is empty.
    key->sendToPropertyInspector(QStringLiteral("{}"));
    EXPECT_TRUE(plugins.events().last().fields.value(QStringLiteral("inspectorId")).toString().isEmpty());
}

TEST_F(KeyPluginEvents, ScreenTouchPointsOnGrelpKeys)
{
    struct Case
    {
        int softwarePosition;
        int x;
        int y;
    };
    key->setFallbackDeviceIdentity(QStringLiteral("Grelp"), QString());
    for (const Case &c : {Case{1, 103, 77}, Case{7, 266, 240}}) {
        // Looks for the location that maps to the wanted software position, so the test does not
        // depend on the layout of the mapping. The bound of 64 ends the search if no location
        // matches.
        int location = 1;
        while (Utilities::mapToSoftwareLocation(QStringLiteral("Grelp"), location) != c.softwarePosition && location < 64)
            ++location;
        key->setLocation(location);
        plugins.clear();
        static_cast<DeviceViewSceneKey &>(*key).keyDownCord();
        static_cast<DeviceViewSceneKey &>(*key).keyUpCord();
        // This must be an ASSERT: the next line takes the first event, which needs a list that is
        // not empty.
        ASSERT_EQ(plugins.eventNames(), (QStringList{"keyDownCord", "keyUpCord"})) << c.softwarePosition;
        const QJsonObject fields = plugins.events().first().fields;
        EXPECT_EQ(fields.value(QStringLiteral("x")).toInt(), c.x);
        EXPECT_EQ(fields.value(QStringLiteral("y")).toInt(), c.y);
        EXPECT_EQ(fields.value(QStringLiteral("screenWidth")).toInt(), 854);
        EXPECT_EQ(fields.value(QStringLiteral("screenHeight")).toInt(), 480);
    }
    // The same call on the other model sends no event at all, so the cord events depend on the
    // device identity.
    key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QString());
    plugins.clear();
    static_cast<DeviceViewSceneKey &>(*key).keyDownCord();
    EXPECT_TRUE(plugins.events().isEmpty());
}

TEST_F(KeyPluginEvents, TouchTapAndTitleParameters)
{
    key->setThisActionData(pluginAction());
    static_cast<DeviceViewSceneKey &>(*key).TouchTap(40, 12, 2, true);
    const QJsonObject tap = plugins.events().last().fields;
    EXPECT_EQ(tap.value(QStringLiteral("tapPos")).toArray(), (QJsonArray{40, 12}));
    EXPECT_EQ(tap.value(QStringLiteral("row")).toInt(), 2);
    EXPECT_EQ(tap.value(QStringLiteral("column")).toInt(), 1);
    EXPECT_TRUE(tap.value(QStringLiteral("hold")).toBool());
    // The action carries no resources here, and the field reads as an empty object.
    EXPECT_TRUE(tap.value(QStringLiteral("resources")).toObject().isEmpty());

    key->setTitleColor(QColor(QStringLiteral("#ABCDEF")));
    const QJsonObject title = plugins.events().last().fields;
    // The colour is sent in the lower-case form of QColor::name(), so "#ABCDEF" arrives as
    // "#abcdef".
    EXPECT_EQ(title.value(QStringLiteral("titleColor")).toString(), QStringLiteral("#abcdef"));
    EXPECT_EQ(title.value(QStringLiteral("title")).toString(), QStringLiteral("A"));
    EXPECT_EQ(title.value(QStringLiteral("fontSize")).toInt(), 10); // the global style
}
