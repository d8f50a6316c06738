#include "keys/keyactionsettings.h"

#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A multi-action key with its own settings and two items; the second names a sub-scene and
// a touch-strip width of its own.
class RecordWithItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        record.change([](ActionData &action) {
            action.UUID = QStringLiteral("com.quenby.trevix.multiactions.routine");
            action.ActionID = QStringLiteral("own-id");
            action.Width = 120;
            action.Height = 60;
            action.Settings = QJsonObject{{"own", true}, {"Index", 1}};
            action.States = QJsonArray{QJsonObject{{"Image", "a"}}, QJsonObject{{"Image", "b"}}};
            action.Actions = QJsonArray{
                QJsonObject{{"UUID", "first"}, {"ActionID", "id-0"}, {"Settings", QJsonObject{{"item", 0}}}},
                QJsonObject{{"UUID", "second"},
                            {"Width", 200},
                            {"Settings", QJsonObject{{"item", 1}, {"ProfileUUID", "sub"}}},
                            {"MultiActionDelays", QJsonObject{{"delay", 5}}}}};
        });
    }

    KeyActionSettings record;
};

} // namespace

TEST_F(RecordWithItems, AccessorsAddressTheSelectedItemOrTheKeysOwn)
{
    struct Case
    {
        int selected;
        int asked;
        QString settingsKey; // a key the addressed settings hold
        QString uuid;
        int width;
    };
    const Case cases[] = {
        {-1, -1, QStringLiteral("own"), QStringLiteral("com.quenby.trevix.multiactions.routine"), 120},
        {0, -1, QStringLiteral("item"), QStringLiteral("first"), 120}, // no width of its own: the key's
        {1, -2, QStringLiteral("ProfileUUID"), QStringLiteral("second"), 200},
        {-1, 1, QStringLiteral("ProfileUUID"), QStringLiteral("com.quenby.trevix.multiactions.routine"), 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " asked " << c.asked);
        record.selectItem(c.selected);
        EXPECT_EQ(record.addressesOwn(c.asked), c.selected == -1 && c.asked < 0);
        EXPECT_TRUE(record.addressedSettings(c.asked).contains(c.settingsKey));
        EXPECT_EQ(record.addressedUuid(), c.uuid);
        EXPECT_EQ(record.addressedWidth(), c.width);
    }
    // The states of the addressed item; kOwnStates always the key's own.
    record.putItem(1, record.itemWith(1, QStringLiteral("State"), 1));
    record.selectItem(1);
    EXPECT_EQ(record.addressedState(), 1);
    EXPECT_EQ(record.addressedState(KeyActionSettings::kOwnStates), 0);
    EXPECT_EQ(record.addressedStates(KeyActionSettings::kOwnStates).size(), 2);
    EXPECT_TRUE(record.addressedStates(0).isEmpty());
    record.selectItem(5);
    EXPECT_TRUE(record.addressedSettings().isEmpty());
    EXPECT_TRUE(record.addressedUuid().isEmpty());
    EXPECT_EQ(record.addressedHeight(), 60);
    EXPECT_EQ(record.itemDelays(1).value(QStringLiteral("delay")).toInt(), 5);
    EXPECT_TRUE(record.item(-1).isEmpty());
    EXPECT_TRUE(record.item(2).isEmpty());
}

TEST_F(RecordWithItems, WorkWithAnItemSelectedRestoresTheSelectionBefore)
{
    record.selectItem(0);
    QString seen;
    record.withItemSelected(1, [&] {
        seen = record.addressedUuid();
        record.withItemSelected(-1, [&] { seen += QLatin1Char('/') + record.addressedUuid(); });
        EXPECT_EQ(record.selectedItem(), 1);
    });
    EXPECT_EQ(seen, QStringLiteral("second/com.quenby.trevix.multiactions.routine"));
    EXPECT_EQ(record.selectedItem(), 0);
    record.selectOwnSettings();
    EXPECT_TRUE(record.addressesOwn());
}

TEST_F(RecordWithItems, ItemWritesReplaceAppendOrRefuse)
{
    EXPECT_FALSE(record.putItem(-1, QJsonObject{{"UUID", "nowhere"}}));
    EXPECT_EQ(record.itemCount(), 2);

    EXPECT_TRUE(record.putItem(0, record.itemWith(0, QStringLiteral("State"), 1)));
    EXPECT_EQ(record.item(0).value(QStringLiteral("State")).toInt(), 1);
    EXPECT_EQ(record.item(0).value(QStringLiteral("UUID")).toString(), QStringLiteral("first"));

    EXPECT_TRUE(record.putItem(7, QJsonObject{{"UUID", "third"}}));
    EXPECT_EQ(record.itemCount(), 3);
    EXPECT_EQ(record.snapshot().Actions.at(2).toObject().value(QStringLiteral("UUID")).toString(), QStringLiteral("third"));
}

TEST_F(RecordWithItems, NewItemSettingsKeepTheItemsSceneUnlessTheyNameOne)
{
    EXPECT_EQ(record.keepingItemScene(QJsonObject{{"x", 1}}, 1).value(QStringLiteral("ProfileUUID")).toString(),
              QStringLiteral("sub"));
    EXPECT_EQ(record.keepingItemScene(QJsonObject{{"ProfileUUID", "other"}}, 1).value(QStringLiteral("ProfileUUID")).toString(),
              QStringLiteral("other"));
    EXPECT_FALSE(record.keepingItemScene(QJsonObject{{"x", 1}}, 0).contains(QStringLiteral("ProfileUUID")));
}

TEST_F(RecordWithItems, OwnSettingsStatesAndPages)
{
    // A touch-strip size in the settings becomes the key's; zero or none keeps the old one.
    record.setOwnSettings(QJsonObject{{"touchbarWidth", 300}, {"touchbarHeight", 0}});
    EXPECT_EQ(record.action().Width, 300);
    EXPECT_EQ(record.action().Height, 60);
    EXPECT_EQ(record.pageIndex(), 1);
    EXPECT_EQ(record.shownItemIndex(), 0);
    record.setOwnSettings(QJsonObject{{"PageIndex", 4}, {"Index", 1}});
    EXPECT_EQ(record.pageIndex(), 4);
    EXPECT_EQ(record.shownItemIndex(), 1);

    EXPECT_FALSE(record.setStateField(2, QStringLiteral("Image"), QStringLiteral("c")));
    EXPECT_TRUE(record.setStateField(1, QStringLiteral("Image"), QStringLiteral("c")));
    EXPECT_EQ(record.stateAt(1).value(QStringLiteral("Image")).toString(), QStringLiteral("c"));
    record.changeEveryState([](QJsonObject &state) { state.insert(QStringLiteral("Title"), QStringLiteral("T")); });
    EXPECT_EQ(record.stateAt(0).value(QStringLiteral("Title")).toString(), QStringLiteral("T"));
    EXPECT_EQ(record.stateAt(1).value(QStringLiteral("Image")).toString(), QStringLiteral("c"));

    struct Case
    {
        int state;
        int states;
        bool outOfRange;
    };
    for (const Case &c : {Case{0, 0, false}, Case{1, 2, false}, Case{2, 2, true}, Case{0, 2, false}}) {
        record.change([&](ActionData &action) {
            action.State = c.state;
            action.States = QJsonArray();
            for (int i = 0; i < c.states; ++i)
                action.States.append(QJsonObject{{"n", i}});
        });
        EXPECT_EQ(record.stateOutOfRange(), c.outOfRange) << c.state << " of " << c.states;
        EXPECT_EQ(record.currentState().isEmpty(), c.state >= c.states);
    }

    EXPECT_TRUE(record.pageGotoChecked());
    record.setPageGotoChecked(false);
    EXPECT_FALSE(record.pageGotoChecked());
}

TEST(KeyActionSettingsThreads, SnapshotsSeeWholeChanges)
{
    // A reader on another thread sees either the old or the new record, never half of a change.
    KeyActionSettings record;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            const ActionData copy = record.snapshot();
            if (copy.Width != copy.Height)
                ++torn;
        }
    });
    for (int i = 1; i <= 2000; ++i)
        record.change([i](ActionData &action) {
            action.Width = i;
            action.Settings = QJsonObject{{"i", i}};
            action.Height = i;
        });
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}
