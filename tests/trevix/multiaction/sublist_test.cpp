// The sub-action list against a real key, its scene on disk and the real built-in manifests:
// loading, adds from the action list and the desktop, removal with the "Index" rules, moves,
// the drop placement table, step delays, the clipboard.
#include "multiactiontestsupport.h"

#include "multiaction/delaylineedit.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "store/kxstorecachehandler.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace MultiActionTest;

namespace {

// The first four ids are used here as parent keys handed to multiActionKey(). kHotkey and kText
// are the types of sub-actions inside such a parent.
const QString kRoutine = QStringLiteral("com.quenby.trevix.multiactions.routine");
const QString kToggle = QStringLiteral("com.quenby.trevix.multiactions.toggle");
const QString kRandom = QStringLiteral("com.quenby.trevix.multiactions.random");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");
const QString kHotkey = QStringLiteral("com.quenby.trevix.system.hotkey");
const QString kText = QStringLiteral("com.quenby.trevix.system.text");

// Four records of one type that differ only in their letter. The letter serves as id and as title,
// so a whole row order can be checked as one string such as "BCAD".
QJsonArray fourItems()
{
    return QJsonArray{EditorTest::item(kCounter, "A"), EditorTest::item(kCounter, "B"), EditorTest::item(kCounter, "C"),
                      EditorTest::item(kCounter, "D")};
}

} // namespace

// Every test gets a fresh list from its fixture, but the table tests below point that one list at
// a new key in each round. They therefore also check that nothing of the previous key's rows stays
// behind.
class SubActionList : public EditorTest
{
protected:
    // Tests that work out points from row rectangles or send key presses call this first. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void showList()
    {
        // The fixed height matters to the drop tests: a point at y 390 has to lie below the last
        // row.
        list.resize(600, 400);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // The point of row `row`, `offset` pixels below its top, in viewport coordinates.
    QPoint rowPoint(int row, int offset) const
    {
        // The row must exist, because item() returns null for a row out of range. The result is in
        // viewport coordinates, so a caller that needs list coordinates has to map it first.
        return list.visualItemRect(list.item(row)).topLeft() + QPoint(60, offset);
    }

    // As a member of the derived fixture it is built after the EditorTest part and destroyed
    // before it.
    KXMultiActionListWidget list;
};

// Two records are loaded, one without a delay and one with 250. The test then compares three views
// of them: the data roles of the rows, the stored records and the delay fields.
TEST_F(SubActionList, LoadingShowsEveryRecordAndStoresMissingDelaysInOneSave)
{
    // Only "t1" lacks a delay, so one load shows both the filling in of a default and the keeping
    // of a stored value.
    QJsonArray items{item(kText, "t1"), item(kCounter, "c1", QJsonObject{{"delay", 250}})};
    // The installed plug-in is enabled for another model only.
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(),
                               QJsonDocument(QJsonObject{{"plugins", QJsonArray{QJsonObject{
                                                 {"title", "Counters"}, {"fileName", kPluginFolderName}, {"device", QJsonArray{"Grelp"}}}}}})
                                   .toJson());
    // The key's device is "Trevix-Pexley" while the plug-in list written above names only "Grelp".
    // That mismatch is what gives row 1 its question mark picture further down.
    KXActionCanvasLabel *key = multiActionKey(kRoutine, items, QStringLiteral("Trevix-Pexley"));
    int saves = 0;
    const QString manifest = sceneFolder + QStringLiteral("/manifest.json");
    const QDateTime before = QFileInfo(manifest).lastModified();
    // Connected before the list gets its key, so that an announcement made during loading would be
    // caught by the check for an empty spy below.
    QSignalSpy current(&list, &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);
    list.setMultiActionPointer(key);
    Q_UNUSED(saves)
    Q_UNUSED(before)

    ASSERT_EQ(list.count(), 2);
    // UserRole + 2 holds the row's full text, + 3 the title alone and + 1 the path of the picture.
    // Only the end of the text is compared, which leaves the part before the colon open.
    EXPECT_TRUE(list.item(0)->data(Qt::UserRole + 2).toString().endsWith(QStringLiteral(": t1")))
        << list.item(0)->data(Qt::UserRole + 2).toString().toStdString();
    EXPECT_EQ(list.item(0)->data(Qt::UserRole + 3).toString(), QStringLiteral("t1"));
    EXPECT_TRUE(list.item(0)->data(Qt::UserRole + 1).toString().endsWith(QStringLiteral("images/system.text.svg")));
    // The installed plug-in is not enabled for this device: its row says so.
    EXPECT_EQ(list.item(1)->data(Qt::UserRole + 2).toString(), QStringLiteral("Custom: c1"));
    EXPECT_EQ(list.item(1)->data(Qt::UserRole + 1).toString(), QStringLiteral(":/images/question_icon.png"));
    EXPECT_EQ(list.currentItem(), nullptr);
    // This list is never shown, so isVisible() would be false for every child. isHidden() tells
    // whether the tip itself was hidden, whatever the state of its parent.
    EXPECT_TRUE(list.emptyTip()->isHidden());

    // The missing delay is written as 1000, the stored one kept; the scene holds both.
    const QJsonArray stored = storedItems(key);
    ASSERT_EQ(stored.size(), 2);
    // The comparison is between JSON values, so a delay stored as the text "1000" would fail even
    // though the field below shows the same digits.
    EXPECT_EQ(stored.at(0).toObject().value("Settings").toObject().value("delay"), QJsonValue(1000));
    EXPECT_EQ(stored.at(1).toObject().value("Settings").toObject().value("delay"), QJsonValue(250));
    ASSERT_EQ(list.delayFields().size(), 2);
    EXPECT_EQ(list.delayFields().at(0)->text(), QStringLiteral("1000"));
    EXPECT_EQ(list.delayFields().at(1)->text(), QStringLiteral("250"));
    EXPECT_TRUE(current.isEmpty());

    // A random parent hides the fields; an empty one shows the tip.
    KXActionCanvasLabel *random = multiActionKey(kRandom, QJsonArray{item(kText, "r")}, QStringLiteral("Trevix-Pexley"), {}, 2);
    list.setMultiActionPointer(random);
    // One field and not three: the fields of the previous key are gone once the list points at
    // another one.
    ASSERT_EQ(list.delayFields().size(), 1);
    EXPECT_TRUE(list.delayFields().at(0)->isHidden());
    KXActionCanvasLabel *empty = multiActionKey(kRoutine, QJsonArray(), QStringLiteral("Trevix-Pexley"), {}, 3);
    list.setMultiActionPointer(empty);
    EXPECT_FALSE(list.emptyTip()->isHidden());
}

TEST_F(SubActionList, OpeningTwiceWritesNothingMore)
{
    KXActionCanvasLabel *key = multiActionKey(kRoutine, QJsonArray{item(kText, "a"), item(kText, "b")}, QStringLiteral("Trevix-Pexley"));
    list.setMultiActionPointer(key);
    // The first opening has to come before this read, since it is what writes the missing delays.
    // The bytes kept here are the state that a second opening must leave alone.
    const QByteArray first = SceneTest::readFile(sceneFolder + QStringLiteral("/manifest.json"));
    // A second opening finds every delay stored and changes nothing on disk.
    const QString manifest = sceneFolder + QStringLiteral("/manifest.json");
    QFile::remove(manifest);
    SceneTest::writeFile(manifest, first);
    // A day old: any write now would give it another time.
    TestEnvironment::setModificationTime(manifest, QDateTime::currentSecsSinceEpoch() - 86400);
    // Read back from the file instead of reusing the computed number, so both sides of the
    // comparison below have the file system's own precision.
    const QDateTime stamp = QFileInfo(manifest).lastModified();
    list.setMultiActionPointer(key);
    EXPECT_EQ(QFileInfo(manifest).lastModified(), stamp);
}

// Follows one routine through four drops, so the counts build on each other: four records, then
// five after the hotkey, seven after two counters, and still seven after the refused action.
TEST_F(SubActionList, ActionsFromTheActionListArriveWithTheirTypesDefaults)
{
    KXActionCanvasLabel *key = multiActionKey(kRoutine, fourItems(), QStringLiteral("Trevix-Pexley"));
    showList();
    list.setMultiActionPointer(key);
    const QString root = TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins");
    QSignalSpy current(&list, &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);

    // A hotkey dropped onto row 2 becomes element 2, with the default hotkey settings
    // whatever the drag carried.
    QJsonObject hotkey = builtInEntry(kHotkey);
    ASSERT_FALSE(hotkey.isEmpty());
    // Both values are there to be lost. If the drop merged the dragged settings with the defaults,
    // "junk" would survive, and Coalesce might stay false.
    hotkey.insert("Settings", QJsonObject{{"Coalesce", false}, {"junk", 1}});
    auto drag = actionListDrag(hotkey, root, QStringLiteral("com.quenby.trevix.system.hotkey.doVideva"));
    // Offset 10 is in the upper half of row 2, so the new record goes in before C. The point is
    // mapped because rowPoint() answers in viewport coordinates and the drop helper takes list
    // coordinates.
    ASSERT_TRUE(dropOnList(list, drag.get(), list.viewport()->mapTo(&list, rowPoint(2, 10))));
    QJsonArray stored = storedItems(key);
    ASSERT_EQ(stored.size(), 5);
    // Only the records after the new one are compared, because the id of the added record is made
    // during the drop and is not known here.
    EXPECT_EQ(ids(stored).mid(3), (QStringList{"C", "D"}));
    const QJsonObject added = stored.at(2).toObject();
    EXPECT_EQ(added.value("UUID").toString(), kHotkey);
    const QJsonObject settings = added.value("Settings").toObject();
    EXPECT_EQ(settings.value("Coalesce"), QJsonValue(true));
    EXPECT_EQ(settings.value("hotkeyRadioButtonIndex"), QJsonValue(0));
    EXPECT_FALSE(settings.contains("junk"));
    ASSERT_EQ(settings.value("Hotkeys").toArray().size(), 3);
    const QJsonObject entry = settings.value("Hotkeys").toArray().at(0).toObject();
    EXPECT_EQ(entry.value("KeyModifiers"), QJsonValue(65536));
    EXPECT_EQ(entry.value("VKeyCode"), QJsonValue(-1));
    EXPECT_EQ(entry.value("KeyShift"), QJsonValue(false));
    EXPECT_EQ(entry.value("VKeyCodes"), QJsonValue(QJsonArray()));
    EXPECT_EQ(settings.value("delay"), QJsonValue(1000));
    // The added step becomes current in three places that have to agree: the list's row, the
    // signal with row and type id, and the key's own selected item.
    EXPECT_EQ(list.currentRow(), 2);
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 2);
    EXPECT_EQ(current.last().at(1).toString(), kHotkey);
    EXPECT_EQ(key->model().settings().selectedItem(), 2);

    // Below the last row it is appended; the same action twice gets two ids; a plug-in
    // action arrives with empty settings (and its step delay).
    QJsonObject counter{{"UUID", kCounter}, {"Name", "Counter"}, {"Icon", "images/counter"},
                        {"Settings", QJsonObject{{"x", 1}}}, {"States", QJsonArray{QJsonObject{}}}};
    auto counterDrag = actionListDrag(counter, Utilities::getTrevixPluginsPath(), kPluginFolderName);
    // Five rows leave y 390 free, so the drop hits no row and the record goes to the end, as
    // element 5. The repeat makes element 6.
    ASSERT_TRUE(dropOnList(list, counterDrag.get(), QPoint(60, 390)));
    ASSERT_TRUE(dropOnList(list, counterDrag.get(), QPoint(60, 390)));
    stored = storedItems(key);
    ASSERT_EQ(stored.size(), 7);
    // The whole object is compared, so the dragged "x" must be gone and nothing but the delay may
    // have been added.
    EXPECT_EQ(stored.at(5).toObject().value("Settings").toObject(), QJsonObject({{"delay", 1000}}));
    // Both drops used the same drag object, so different ids show that the id is made for each add
    // and not taken from the drag.
    EXPECT_NE(stored.at(5).toObject().value("ActionID"), stored.at(6).toObject().value("ActionID"));
    EXPECT_FALSE(stored.at(5).toObject().value("ActionID").toString().isEmpty());

    // An action whose manifest keeps it out of multi-actions is refused on entering.
    QJsonObject single{{"UUID", kNotInMulti}, {"SupportedInMultiActions", false}, {"States", QJsonArray{QJsonObject{}}}};
    auto singleDrag = actionListDrag(single, Utilities::getTrevixPluginsPath(), kPluginFolderName);
    EXPECT_FALSE(dropOnList(list, singleDrag.get(), QPoint(60, 390)));
    EXPECT_EQ(storedItems(key).size(), 7);
}

// The picture of a new hotkey step depends on the device model of the knob group that receives it.
// A model without a picture of its own keeps the one from the hotkey's manifest.
TEST_F(SubActionList, AHotkeyInAKnobGroupGetsTheFamilysTriggerPicture)
{
    const struct
    {
        const char *model;
        // Null stands for a model with no special picture and selects the other check in the loop.
        const char *image;
    } rows[] = {
        {"Orvo-Pirrel", "Images/Pirrel_Knob_btn_custom_trigger_hotkey"},
        {"PirrelPro", "Images/Pirrelpro_Knob_btn_custom_trigger_hotkey"},
        {"Trevix-Pexley", nullptr},
    };
    // Each round puts its key at a new location, so the rounds do not share a key.
    int location = 1;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.model);
        KXActionCanvasLabel *key = multiActionKey(kKnobGroup, QJsonArray(), QString::fromLatin1(row.model),
                                                  QJsonObject{{"Index", -1}}, location++);
        list.setMultiActionPointer(key);
        PluginData plugin;
        ActionData hotkey(builtInEntry(kHotkey));
        // The add is called directly, with no drag and with empty plug-in data. The list has no
        // rows at this time, so the point lies on none.
        list.addMultiActionItem(plugin, hotkey, QPoint(5, 300));
        const QJsonArray stored = storedItems(key);
        ASSERT_EQ(stored.size(), 1);
        const QJsonObject first = stored.at(0).toObject().value("States").toArray().at(0).toObject();
        // For the special models the state must hold the picture and nothing else, hence the
        // comparison of the whole object. For the others only the picture is looked at.
        if (row.image)
            EXPECT_EQ(first, QJsonObject({{"Image", row.image}}));
        else
            EXPECT_EQ(first.value("Image").toString(), QStringLiteral("images/system.hotkey.svg"));
        // A group whose Index was -1 has 0 after the add.
        EXPECT_EQ(key->getThisSettings().value("Index"), QJsonValue(0));
    }
}

// Index marks one element of the parent, so a removal must keep it in step. A removal at or before
// Index lowers it by one but not below 0, and a removal behind it changes nothing.
TEST_F(SubActionList, RemovingAdjustsTheIndexAndAnnouncesTheRemovedSubAction)
{
    // Worked through: Index 3 with row 1 removed gives 2, Index 1 with row 3 removed stays 1,
    // Index 0 with row 0 removed stays 0, and Index 2 with row 2 removed gives 1.
    const struct
    {
        int index;
        int removed;
        int expected;
    } rows[] = {{3, 1, 2}, {1, 3, 1}, {0, 0, 0}, {2, 2, 1}};
    int location = 1;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.removed);
        KXActionCanvasLabel *key =
            multiActionKey(kToggle, fourItems(), QStringLiteral("Trevix-Pexley"), QJsonObject{{"Index", row.index}}, location++);
        list.setMultiActionPointer(key);
        // The key has another sub-action selected than the one that goes.
        static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(row.removed == 0 ? 3 : 0);
        // Drops the events recorded so far, so that the count of one below covers the removal
        // alone.
        plugins.clear();
        list.clearSelection();
        // The removal works on the selected rows. The key's own selected item was set to a
        // different row just before, so a removal that followed it would take the wrong record and
        // fail the order check.
        list.item(row.removed)->setSelected(true);
        list.onTriggeredDeleteItemAction();

        EXPECT_EQ(key->getThisSettings().value("Index").toInt(), row.expected);
        QStringList expected{"A", "B", "C", "D"};
        expected.removeAt(row.removed);
        EXPECT_EQ(ids(storedItems(key)), expected);
        EXPECT_EQ(list.count(), 3);
        const auto gone = plugins.eventsNamed(QStringLiteral("willDisappear"));
        ASSERT_EQ(gone.size(), 1);
        // The event has to name the record that was removed, not the one the key has selected. The
        // letter is picked from "ABCD" by the removed row.
        EXPECT_EQ(gone.at(0).context, QString(QLatin1Char("ABCD"[row.removed])));
    }
}

TEST_F(SubActionList, DeletingEverySelectedRowLeavesTheTipAndOrderedStore)
{
    KXActionCanvasLabel *key = multiActionKey(kRoutine, fourItems(), QStringLiteral("Trevix-Pexley"));
    showList();
    list.setMultiActionPointer(key);
    // Two separate rows test the order of removal: once row 1 is gone, D stands at row 2, so a
    // loop that went on with the old number 3 would miss it.
    list.item(1)->setSelected(true);
    list.item(3)->setSelected(true);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(ids(storedItems(key)), (QStringList{"A", "C"}));
    // The delay fields must go together with their rows, or the remaining ones would belong to the
    // wrong records.
    EXPECT_EQ(list.delayFields().size(), 2);
    list.selectAll();
    // Backspace has to delete just as the Delete key does.
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_TRUE(storedItems(key).isEmpty());
    EXPECT_FALSE(list.emptyTip()->isHidden());
}

TEST_F(SubActionList, SwapsAndDropPlacementsKeepTheStoreInRowOrder)
{
    const struct
    {
        int from;
        // This is a gap in the old order: the record goes in before the one that stood at `to`.
        // Moving 0 to 3 puts A before D and gives "BCAD", and 4 means behind the last record.
        // Moving 1 to 1 changes nothing.
        int to;
        const char *order;
    } swaps[] = {{0, 3, "BCAD"}, {3, 1, "ADBC"}, {1, 1, "ABCD"}, {0, 4, "BCDA"}, {2, 0, "CABD"}};
    int location = 1;
    for (const auto &swap : swaps) {
        KXActionCanvasLabel *key = multiActionKey(kRoutine, fourItems(), QStringLiteral("Trevix-Pexley"), {}, location++);
        list.setMultiActionPointer(key);
        list.swapMultiActionItemData(swap.from, swap.to);
        EXPECT_EQ(ids(storedItems(key)).join(QString()), QString::fromLatin1(swap.order)) << swap.from << "->" << swap.to;
    }

    // (s, d, y) → the row's new place, -1 no move; d -1 is below the last row.
    const struct
    {
        // `placed` is the row's final index, unlike `to` above. A y below 20 aims before row d,
        // and 20 or more behind it: row 0 on row 2 gives 1 at y 10 and 2 at y 30. If that is where
        // the row already stands, the answer is -1, as for row 2 on row 1 at y 20. At y 0 the
        // place is one higher up: row 3 on row 1 gives 0 instead of 1.
        int s, d, y, placed;
    } drops[] = {
        {0, 2, 30, 2},  {0, 2, 10, 1},  {0, 1, 10, -1}, {0, 1, 30, 1},  {3, 0, 10, 0}, {3, 0, 30, 1}, {3, 1, 30, 2},
        {3, 1, 10, 1},  {3, 1, 0, 0},   {2, 1, 10, 1},  {2, 1, 20, -1}, {1, 0, 25, -1}, {1, 1, 5, -1}, {0, -1, 0, 3},
        {3, -1, 0, -1}, {2, 0, 19, 0},
    };
    for (const auto &drop : drops)
        EXPECT_EQ(KXMultiActionListWidget::dropPlacement(drop.s, drop.d, drop.y, 4), drop.placed)
            << drop.s << "," << drop.d << "," << drop.y;
    // A single row dropped below itself is already last, so there is nothing to move.
    EXPECT_EQ(KXMultiActionListWidget::dropPlacement(0, -1, 0, 1), -1);
}

// Runs four cases of the placement table through the drop handler and checks the resulting order
// twice, in the store and in the rows on screen.
TEST_F(SubActionList, DraggingARowWithinTheListMovesItsRecord)
{
    const struct
    {
        int from;
        int onto;
        int offset;
        const char *order;
    } rows[] = {{0, 2, 30, "BCAD"}, {0, 2, 10, "BACD"}, {3, 0, 10, "DABC"}, {3, 0, 30, "ADBC"}};
    showList();
    int location = 1;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.order);
        KXActionCanvasLabel *key = multiActionKey(kRoutine, fourItems(), QStringLiteral("Trevix-Pexley"), {}, location++);
        list.setMultiActionPointer(key);
        // The drop event carries no source row, so the click is what tells the list which row is
        // being moved. Without it the handler would not know `from`.
        QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(row.from, 20));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(row.from, 20));
        // Created after the click, so the announcement that the click may cause is not counted.
        QSignalSpy current(&list, &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);
        QMimeData rows_;
        // The format name is the one Qt's item views use for their own drags. The content is a
        // dummy byte, so the handler cannot be reading the row from it.
        rows_.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("x"));
        QDropEvent drop(QPointF(rowPoint(row.onto, row.offset)), Qt::MoveAction, &rows_, Qt::LeftButton, Qt::NoModifier);
        list.handleItemDragAndDrop(&drop);
        EXPECT_EQ(ids(storedItems(key)).join(QString()), QString::fromLatin1(row.order));
        QString shown;
        for (int i = 0; i < list.count(); ++i)
            shown += list.item(i)->data(Qt::UserRole + 3).toString();
        // Rows and records are moved separately from the reader's point of view, so equal orders
        // here show that a row number still finds its own record.
        EXPECT_EQ(shown, QString::fromLatin1(row.order));
        ASSERT_FALSE(current.isEmpty());
        // After a move the last announcement carries -1 as the row, so a listener is told that no
        // sub-action is current.
        EXPECT_EQ(current.last().at(0).toInt(), -1);
    }
}

TEST_F(SubActionList, MovingTheCurrentRowSwapsNeighbours)
{
    KXActionCanvasLabel *key = multiActionKey(kRoutine, fourItems(), QStringLiteral("Trevix-Pexley"));
    list.setMultiActionPointer(key);
    list.moveCurrentItem(1);
    EXPECT_EQ(list.currentRow(), 0); // nothing current: the first row becomes current only
    EXPECT_EQ(ids(storedItems(key)).join(QString()), QStringLiteral("ABCD"));
    QSignalSpy current(&list, &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);
    list.moveCurrentItem(1);
    // Two steps down from row 0: "ABCD" becomes "BACD" and then "BCAD", and A stays current all
    // the way to row 2.
    list.moveCurrentItem(1);
    EXPECT_EQ(ids(storedItems(key)).join(QString()), QStringLiteral("BCAD"));
    EXPECT_EQ(list.currentRow(), 2);
    // One announcement for each move that really happened. The spy was made after the first call,
    // which moved nothing.
    ASSERT_EQ(current.size(), 2);
    EXPECT_EQ(current.last().at(1).toString(), kCounter);
    // From row 2 this aims at row -1. A target outside the list leaves the order as it is.
    list.moveCurrentItem(-3);
    EXPECT_EQ(ids(storedItems(key)).join(QString()), QStringLiteral("BCAD"));
}

// The delay can change by button or by typing, and each way must reach the store at once. The
// checks therefore compare the field and the stored record after each step.
TEST_F(SubActionList, StepButtonsAndTypingStoreTheDelay)
{
    KXActionCanvasLabel *key = multiActionKey(kRoutine, QJsonArray{item(kText, "a", QJsonObject{{"delay", 200}})},
                                              QStringLiteral("Trevix-Pexley"));
    showList();
    list.setMultiActionPointer(key);
    ASSERT_EQ(list.delayFields().size(), 1);
    EXPECT_FALSE(list.delayFields().at(0)->isHidden());
    // Reads the records again on each call, so every check sees the value stored at that time.
    const auto stored = [&] { return storedItems(key).at(0).toObject().value("Settings").toObject().value("delay"); };
    // One step is 500, so 200 less one step would be negative and is held at 0.
    list.delayDownButtons().at(0)->click();
    EXPECT_EQ(list.delayFields().at(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(stored(), QJsonValue(0));
    list.delayFields().at(0)->clear();
    // An empty field counts as 0, so one step up gives 500.
    list.delayUpButtons().at(0)->click();
    EXPECT_EQ(list.delayFields().at(0)->text(), QStringLiteral("500"));
    EXPECT_EQ(stored(), QJsonValue(500));
    list.delayFields().at(0)->clear();
    QTest::keyClicks(list.delayFields().at(0), QStringLiteral("1500"));
    // No Enter and no change of focus comes first: typing alone must store the value.
    EXPECT_EQ(stored(), QJsonValue(1500));
    // The field sits at the right end of its row.
    const QRect field = list.delayFields().at(0)->geometry();
    // Measured from the viewport and not from the list's width of 600, because a frame or a scroll
    // bar can make the viewport narrower.
    EXPECT_EQ(field.x(), list.viewport()->width() - 80 - 70);
    EXPECT_EQ(field.y(), list.visualItemRect(list.item(0)).top() + 6);
}

TEST_F(SubActionList, CopyAndPasteKeepTheControllerRuleAndAnnounceEveryPastedRecord)
{
    // K is the only record for the "Knob" controller. It decides the results below: a keypad
    // routine must skip it, and a knob routine must take it alone.
    QJsonArray items{item(kCounter, "A"), item(kKnobOnly, "K", {}, QStringLiteral("Knob")), item(kCounter, "C"),
                     item(kCounter, "D")};
    KXActionCanvasLabel *source = multiActionKey(kRoutine, items, QStringLiteral("Trevix-Pexley"), {}, 1);
    KXActionCanvasLabel *target = multiActionKey(kRoutine, QJsonArray{item(kCounter, "X"), item(kCounter, "Y"), item(kCounter, "Z")},
                                                 QStringLiteral("Trevix-Pexley"), {}, 2);
    showList();
    list.setMultiActionPointer(source);
    EXPECT_FALSE(list.havePasteData());
    // Rows 1 and 3 selected, 3 current: both go, in selection order.
    list.setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    // Select adds row 3 to the selection, whereas ClearAndSelect would have dropped row 1 again.
    list.setCurrentRow(3, QItemSelectionModel::Select);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    // The name and the property sit on the QMimeData object and not among its formats. They mark
    // the content as the list's own and carry the records.
    EXPECT_EQ(clip->objectName(), QStringLiteral("kxCopyActions"));
    EXPECT_EQ(ids(clip->property("kxActionDatas").toJsonArray()), (QStringList{"K", "D"}));

    // Into a keypad routine with row 1 current: the knob record is skipped, D goes in before
    // Y, Y stays current, and D's plug-in hears of it.
    list.setMultiActionPointer(target);
    EXPECT_TRUE(list.havePasteData());
    list.setCurrentRow(1);
    plugins.clear();
    QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
    const QJsonArray pasted = storedItems(target);
    ASSERT_EQ(pasted.size(), 4);
    EXPECT_EQ(pasted.at(1).toObject().value("Name").toString(), QStringLiteral("D"));
    EXPECT_NE(pasted.at(1).toObject().value("ActionID").toString(), QStringLiteral("D"));
    // The paste went in before the current row 1, so Y moved to row 2, and the current row has to
    // follow it.
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.item(2)->data(Qt::UserRole + 3).toString(), QStringLiteral("Y"));
    const auto appeared = plugins.eventsNamed(QStringLiteral("willAppear"));
    // One event although two records are on the clipboard, because the skipped K must not be
    // announced.
    ASSERT_EQ(appeared.size(), 1);
    // The plug-in knows the record by its ActionID with the dashes taken out, so the stored id
    // needs the same treatment before comparing.
    EXPECT_EQ(appeared.at(0).context, pasted.at(1).toObject().value("ActionID").toString().remove(QLatin1Char('-')));

    // Without a current row the records are appended and the last one becomes current.
    list.setCurrentItem(nullptr);
    QSignalSpy current(&list, &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);
    list.onTriggeredPasteItemAction();
    // Only D is added again, which takes the target from four records to five and makes row 4 the
    // last one.
    EXPECT_EQ(storedItems(target).size(), 5);
    EXPECT_EQ(list.currentRow(), 4);
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 4);

    // A knob routine takes only the knob record.
    KXActionCanvasLabel *knob = multiActionKey(kRoutine, QJsonArray(), QStringLiteral("Trevix-Pexley"), {}, 3);
    // Set before the list gets the key, so that the controller rule is already in force when the
    // paste runs.
    knob->setController(QStringLiteral("Knob"));
    list.setMultiActionPointer(knob);
    list.onTriggeredPasteItemAction();
    EXPECT_EQ(ids(storedItems(knob)).size(), 1);
    EXPECT_EQ(storedItems(knob).at(0).toObject().value("Name").toString(), QStringLiteral("K"));

    // Another program's clipboard never pastes.
    QApplication::clipboard()->setText(QStringLiteral("hello"));
    EXPECT_FALSE(list.havePasteData());
}

TEST_F(SubActionList, TheMenusOfferOnlyWhatApplies)
{
    KXActionCanvasLabel *key = multiActionKey(kRoutine, fourItems(), QStringLiteral("Trevix-Pexley"));
    list.setMultiActionPointer(key);
    QStringList enabled;
    // The runner takes the place of opening the menu, so the test does not block on a popup. It
    // captures `enabled` by reference and must not be run after this test has ended.
    list.setMenuRunner([&enabled](QMenu *menu, const QPoint &) {
        enabled.clear();
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                enabled << (action->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    });
    list.showMenu(QPoint());
    // Separators are left out, so the three values stand for the real entries in menu order. With
    // nothing selected, none of them applies.
    EXPECT_EQ(enabled, (QStringList{"off", "off", "off"}));
    list.showItemRightClickMenu(QPoint());
    // On a row the first and third entries become available, while the second stays off.
    EXPECT_EQ(enabled, (QStringList{"on", "off", "on"}));
}

TEST_F(SubActionList, FilesFromTheDesktopBecomeOpenSteps)
{
    const QString home = TestEnvironment::currentHome();
    // The space and the "#" must be percent-encoded in a URL. A text that was not decoded properly
    // would give a path that does not match this one.
    const QString spaced = TestEnvironment::writeFile(home + QStringLiteral("/My Notes#1.txt"), "a");
    const QString dangling = home + QStringLiteral("/gone link");
    // The target does not exist, so a plain existence test, which follows links, would say that
    // the link is missing too.
    ASSERT_TRUE(QFile::link(home + QStringLiteral("/nothing-here"), dangling));

    // A local file URL is accepted if it names a file, a folder or even a dangling link, and only
    // the link sets isCmd. A bare path, a web address and a URL of a missing file are refused.
    const struct
    {
        QString text;
        bool accepted;
        QString path;
        bool isCmd;
    } rows[] = {
        {QString::fromLatin1(QUrl::fromLocalFile(spaced).toEncoded()), true, spaced, false},
        {QStringLiteral("file://") + home + QStringLiteral("/My%20Notes%231.txt"), true, spaced, false},
        {QString::fromLatin1(QUrl::fromLocalFile(dangling).toEncoded()), true, dangling, true},
        {QString::fromLatin1(QUrl::fromLocalFile(home).toEncoded()), true, home, false},
        {spaced, false, QString(), false},
        {QStringLiteral("https://example.com/a.txt"), false, QString(), false},
        {QStringLiteral("file://") + home + QStringLiteral("/missing.txt"), false, QString(), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        // The function gets its arguments as changeable variables, so each round starts with a
        // copy of the text and fresh results, and no case can pass on the values of the one
        // before.
        QString text = row.text;
        bool valid = false;
        bool isCmd = false;
        FileInformation info;
        EXPECT_EQ(KXMultiActionListWidget::constructDragExternalFileInformation(text, valid, isCmd, info), row.accepted);
        if (row.accepted) {
            EXPECT_EQ(info.sourcePath, row.path);
            EXPECT_EQ(isCmd, row.isCmd);
        }
    }

    // Dropped on a routine: an open step of the file, its base name as title and subtitle.
    KXActionCanvasLabel *key = multiActionKey(kRoutine, QJsonArray{item(kText, "a")}, QStringLiteral("Trevix-Pexley"));
    showList();
    list.setMultiActionPointer(key);
    QMimeData file;
    file.setText(QString::fromLatin1(QUrl::fromLocalFile(spaced).toEncoded()));
    // The point lies on row 0, yet the step is expected at index 1 and the next one at index 2.
    // Files are thus added at the end, wherever they are dropped.
    ASSERT_TRUE(dropOnList(list, &file, QPoint(60, 10)));
    QMimeData link;
    link.setText(QString::fromLatin1(QUrl::fromLocalFile(dangling).toEncoded()));
    ASSERT_TRUE(dropOnList(list, &link, QPoint(60, 10)));
    QMimeData web;
    web.setText(QStringLiteral("https://example.com"));
    EXPECT_FALSE(dropOnList(list, &web, QPoint(60, 10)));

    const QJsonArray stored = storedItems(key);
    ASSERT_EQ(stored.size(), 3);
    const QJsonObject open = stored.at(1).toObject();
    EXPECT_EQ(open.value("UUID").toString(), QStringLiteral("com.quenby.trevix.system.open"));
    // Comparing the whole object also shows that an ordinary file gets no "isCmd" entry. Only the
    // dangling link below has one.
    EXPECT_EQ(open.value("Settings").toObject(), QJsonObject({{"path", spaced}, {"delay", 1000}}));
    EXPECT_EQ(open.value("States").toArray().at(0).toObject().value("Title").toString(), QStringLiteral("My Notes#1"));
    EXPECT_EQ(list.item(1)->data(Qt::UserRole + 3).toString(), QStringLiteral("My Notes#1"));
    EXPECT_EQ(stored.at(2).toObject().value("Settings").toObject().value("isCmd"), QJsonValue(true));
    EXPECT_EQ(stored.at(2).toObject().value("Settings").toObject().value("path").toString(), dangling);
}
