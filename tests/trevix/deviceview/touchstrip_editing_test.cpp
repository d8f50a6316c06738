// Editing the strip as a user does: actions dropped from the action list, items copied and
// pasted with the keys and the menus, dragged into a new order, deleted from the menu; every
// change checked in the scene file on disk.
#include "touchstriptestsupport.h"

#include "keys/actionplacementrules.h"
#include "pluginmanager/kxpluginmanager.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using namespace StripTest;

namespace {

// The object name tells acceptsDraggedAction() that this is an action-list drag, while the action
// and its plug-in folder travel as dynamic properties. The caller keeps ownership: the drag events
// receive a raw pointer, so the payload must outlive them.
std::unique_ptr<QMimeData> actionListPayload(const QJsonObject &action, const QString &pluginFolder = QString())
{
    auto mime = std::make_unique<QMimeData>();
    mime->setObjectName(QStringLiteral("kxAction"));
    mime->setProperty("kxActionData", action);
    mime->setProperty("kxPluginName", pluginFolder);
    return mime;
}

// A minimal entry with one empty state. It has no ActionID, so the id found on a dropped item was
// not part of the payload. An empty Controllers array counts as no restriction.
QJsonObject listAction(const QString &uuid, const QJsonArray &controllers = {})
{
    return QJsonObject{{"UUID", uuid},
                       {"Name", "Listed"},
                       {"Controllers", controllers},
                       {"States", QJsonArray{QJsonObject{}}}};
}

} // namespace

// Runs the strip against a plug-in manager of its own and counts placement warnings through a
// handler. The helpers act through Qt events, as a user would, and the result is read twice: from
// the labels on screen and from the stored scene.
class TouchStripEditing : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        // A manager of its own that reads the source tree's built-in plug-ins.
        KXPluginManager::release();
        // The old manager is released and a new one allowed before instance() is called, so the
        // path set here does not land in a manager left by an earlier test.
        KXPluginManager::allowNewInstance();
        KXPluginManager::instance()->setPrivatePluginsPath(TestEnvironment::sourceDir()
                                                           + QStringLiteral("/trevix/resources/plugins/"));
        ActionPlacementRules::setRuleNotMetMessageHandler([this] { ++warnings; });
        // currentDeviceProfileCount() returns a reference, so the assignment below changes the
        // manager itself and the old value has to be put back in TearDown(). Two scenes are enough
        // for scene rotation to be accepted.
        savedSceneCount = KXProfileManager::instance()->currentDeviceProfileCount();
        KXProfileManager::instance()->currentDeviceProfileCount() = 2;
    }

    // Pending events and deletions are dealt with first, before anything they might use is taken
    // down. The message handler is cleared because its lambda holds this fixture. The copied
    // payloads sit in a list shared beyond one strip; qDeleteAll() leaves its pointers behind, so
    // the list is cleared as well. The plug-in manager goes after the base class teardown.
    void TearDown() override
    {
        QApplication::processEvents();
        flushDeletions();
        KXProfileManager::instance()->currentDeviceProfileCount() = savedSceneCount;
        ActionPlacementRules::setRuleNotMetMessageHandler({});
        qDeleteAll(KXActionTouchBarWidget::mimeDataList());
        KXActionTouchBarWidget::mimeDataList().clear();
        StripFixture::TearDown();
        KXPluginManager::release();
        KXPluginManager::allowNewInstance(); // the next test gets a manager of its own
    }

    // processEvents() alone does not destroy objects passed to deleteLater() while no event loop
    // is running, so their DeferredDelete events are sent explicitly; nullptr means for every
    // receiver.
    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Enter, then drop, as the window system sends them; whether the strip took the drop.
    bool dropOnStrip(const QMimeData *mime, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QDragEnterEvent enter(QPoint(300, 10), Qt::CopyAction, mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(strip.get(), &enter);
        // A refused enter ends the drag, so no drop event follows it.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(300, 10), Qt::CopyAction, mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(strip.get(), &drop);
        return drop.isAccepted();
    }

    // Reads the order from the saved scene through storedStrip(), so comparing it with shownIds()
    // reveals an edit that changed the labels without being saved.
    QStringList storedIds() const
    {
        QStringList ids;
        for (const QJsonValue &item : storedStrip().value("Actions").toArray())
            ids.append(item.toObject().value("ActionID").toString());
        return ids;
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (KXActionCanvasLabel *item : strip->getListLable())
            ids.append(item->getActionID());
        return ids;
    }

    // Null when no popup is open or the popup is not a QMenu; the tests also use that result to
    // prove that a menu stayed closed.
    static QMenu *openPopup() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    // Picks an entry by index without moving the mouse. A failed ASSERT returns from this helper
    // and not from the calling test. The action is fetched before the menu is hidden, and
    // processEvents() lets queued work run before the caller checks the result.
    static void choose(QMenu *menu, int entry)
    {
        ASSERT_NE(menu, nullptr);
        ASSERT_LT(entry, menu->actions().size());
        QAction *action = menu->actions().at(entry);
        menu->hide();
        action->trigger();
        QApplication::processEvents();
    }

    int warnings = 0;
    int savedSceneCount = 0;
};

TEST_F(TouchStripEditing, DropAcceptanceFollowsControllersAndBuiltInPlugins)
{
    struct Case
    {
        const char *name;
        QJsonObject action;
        QString pluginFolder;
        int sceneCount;
        bool accepted;
        int warnings;
    };
    const QString hotkey = QStringLiteral("com.quenby.trevix.system.hotkey");
    // A non-empty Controllers list must name Keypad, and a plug-in offering folders is refused
    // silently. Scene rotation with a single scene and page actions with a single page are refused
    // with one warning. An unknown folder is no obstacle by itself, but does not lift the page
    // rule either.
    const QList<Case> cases{
        {"no controllers", listAction(hotkey), "", 2, true, 0},
        {"keypad among controllers", listAction(hotkey, {"Knob", "Keypad"}), "", 2, true, 0},
        {"knob only", listAction(hotkey, {"Knob"}), "", 2, false, 0},
        {"built-in plug-in without folders", listAction(hotkey, {"Keypad"}), "com.quenby.trevix.system.hotkey.doVideva", 2,
         true, 0},
        {"a plug-in offering folders", listAction(hotkey), "com.quenby.trevix.profile.openchild.doVideva", 2, false, 0},
        {"scene rotation, two scenes", listAction("com.quenby.trevix.profile.rotate"),
         "com.quenby.trevix.profile.rotate.doVideva", 2, true, 0},
        {"scene rotation, one scene", listAction("com.quenby.trevix.profile.rotate"),
         "com.quenby.trevix.profile.rotate.doVideva", 1, false, 1},
        {"unknown plug-in folder", listAction(hotkey), "no.such.plugin", 2, true, 0},
        // The strip's scene has one page: the page actions are refused, and say why.
        {"next page, one page", listAction("com.quenby.trevix.page.next"), "", 2, false, 1},
        {"previous page, one page", listAction("com.quenby.trevix.page.previous"), "no.such.plugin", 2, false, 1},
        {"page change, one page", listAction("com.quenby.trevix.page.change"), "", 2, false, 1},
    };
    for (const Case &c : cases) {
        warnings = 0;
        KXProfileManager::instance()->currentDeviceProfileCount() = c.sceneCount;
        const auto mime = actionListPayload(c.action, c.pluginFolder);
        EXPECT_EQ(strip->acceptsDraggedAction(mime.get(), nullptr), c.accepted) << c.name;
        EXPECT_EQ(warnings, c.warnings) << c.name;
    }

    // Dropped as the window system sends it: refused at the enter, with one warning.
    warnings = 0;
    // The whole gesture must give exactly one message: dropOnStrip() stops after the refused
    // enter, so the rule is not evaluated again at a drop.
    const auto nextPage = actionListPayload(listAction("com.quenby.trevix.page.next"));
    EXPECT_FALSE(dropOnStrip(nextPage.get()));
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(strip->getListLable().isEmpty());

    const auto mime = actionListPayload(listAction(hotkey));
    // The same payload was accepted in the first case; here the source widget alone makes the
    // difference, and below the object name alone.
    EXPECT_FALSE(strip->acceptsDraggedAction(mime.get(), strip.get())) << "a drag out of this strip";
    mime->setObjectName(QStringLiteral("kxCopyAction"));
    EXPECT_FALSE(strip->acceptsDraggedAction(mime.get(), nullptr)) << "not an action-list drag";
}

TEST_F(TouchStripEditing, ADroppedActionBecomesTheSelectedLastItemInTheSceneFile)
{
    loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(0, 66, "b")});
    strip->show();
    QSignalSpy current(strip.get(), &KXActionTouchBarWidget::sigTouchbarCurrentItemChanged);
    // Selects the first item so that a later check can show the drop clearing that selection.
    QTest::mouseClick(strip->getListLable()[0], Qt::LeftButton);

    const auto knobOnly = actionListPayload(listAction("com.quenby.trevix.system.hotkey", {"Knob"}));
    EXPECT_FALSE(dropOnStrip(knobOnly.get()));
    EXPECT_EQ(storedIds().size(), 2);

    const auto mime = actionListPayload(listAction("com.quenby.trevix.system.hotkey"));
    ASSERT_TRUE(dropOnStrip(mime.get()));
    QList<KXActionCanvasLabel *> items = strip->getListLable();
    ASSERT_EQ(items.size(), 3);
    KXActionCanvasLabel *added = items[2];
    EXPECT_EQ(added->getActionUUID(), "com.quenby.trevix.system.hotkey");
    EXPECT_FALSE(added->getActionID().isEmpty());
    EXPECT_EQ(added->size(), QSize(71, 33));
    // With two default items the second stands at 76, so the new one starts at 76 + 71 + 5 = 152.
    EXPECT_EQ(added->x(), items[1]->x() + 71 + 5) << "laid out at the end of the row";
    EXPECT_TRUE(added->isOnClickStyles());
    EXPECT_FALSE(items[0]->isOnClickStyles()) << "a drop without Ctrl selects only the new item";
    EXPECT_EQ(current.last().at(0).value<KXActionCanvasLabel *>(), added);
    EXPECT_EQ(storedIds(), (QStringList{"a", "b", added->getActionID()}));
    const QJsonObject stored = storedStrip().value("Actions").toArray().at(2).toObject();
    EXPECT_EQ(stored.value("UUID").toString(), "com.quenby.trevix.system.hotkey");

    ASSERT_TRUE(dropOnStrip(mime.get(), Qt::ControlModifier));
    items = strip->getListLable();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[2]->isOnClickStyles()) << "Ctrl keeps the other selections";
    EXPECT_TRUE(items[3]->isOnClickStyles());
    EXPECT_NE(items[3]->getActionID(), items[2]->getActionID());
    EXPECT_EQ(storedIds().size(), 4);
}

TEST_F(TouchStripEditing, CtrlCAndCtrlVAppendFreshCopiesWithTheirOwnPictures)
{
    const QString pictures = sceneFolder + QStringLiteral("/Images");
    QDir().mkpath(pictures);
    QFile picture(pictures + QStringLiteral("/own.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("picture bytes");
    picture.close();
    // A stored width of 180 is shown as 90 and a height of 66 as 33, while width 0 gives the
    // default 71. The pasted copy is told from a default item by that width.
    QJsonObject withPictures = itemObject(180, 66, "b");
    withPictures.insert("States", QJsonArray{QJsonObject{{"Image", "own.png"}}, QJsonObject{{"Image", "gone.png"}}});
    loadItems(QJsonArray{itemObject(0, 66, "a"), withPictures, itemObject(0, 66, "c")});
    strip->show();
    QList<KXActionCanvasLabel *> items = strip->getListLable();
    QTest::mouseClick(items[0], Qt::LeftButton);
    QTest::mouseClick(items[1], Qt::LeftButton, Qt::ControlModifier);

    QTest::keyClick(strip.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(KXActionTouchBarWidget::mimeDataList().size(), 2);
    QTest::keyClick(strip.get(), Qt::Key_V, Qt::ControlModifier);

    items = strip->getListLable();
    ASSERT_EQ(items.size(), 5);
    // Copies go to the end of the row in the order of their originals, not beside the selected
    // items, so c stays third.
    const QStringList ids = shownIds();
    EXPECT_EQ(ids.mid(0, 3), (QStringList{"a", "b", "c"}));
    EXPECT_NE(ids[3], "a");
    EXPECT_NE(ids[4], "b");
    EXPECT_NE(ids[3], ids[4]);
    EXPECT_EQ(items[3]->getActionUUID(), items[0]->getActionUUID());
    EXPECT_EQ(items[4]->size(), QSize(90, 33)) << "the copied size";
    EXPECT_EQ(storedIds(), ids);

    const QJsonArray pastedStates =
        storedStrip().value("Actions").toArray().at(4).toObject().value("States").toArray();
    ASSERT_EQ(pastedStates.size(), 2);
    const QString copiedName = pastedStates[0].toObject().value("Image").toString();
    EXPECT_FALSE(copiedName.isEmpty());
    EXPECT_NE(copiedName, "own.png") << "the copy has its own file";
    EXPECT_EQ(TestEnvironment::readFile(pictures + "/" + copiedName), QByteArray("picture bytes"));
    EXPECT_EQ(pastedStates[1].toObject().value("Image").toString(), "gone.png") << "no file: the name stays";

    // The copied list stays: pasting again appends new copies.
    QTest::keyClick(strip.get(), Qt::Key_V, Qt::ControlModifier);
    // Five items plus two copies. The set below merges equal ids, so a repeated id would leave
    // fewer than 7.
    EXPECT_EQ(strip->getListLable().size(), 7);
    const QStringList all = shownIds();
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 7) << "every paste a fresh id";
}

TEST_F(TouchStripEditing, DraggingAnItemPastItsNeighboursCentreSwapsThemOnceAndSavesTheOrder)
{
    loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(0, 66, "b"), itemObject(0, 66, "c")});
    strip->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
    KXActionCanvasLabel *dragged = strip->getListLable()[0];
    // Items are 71 wide with a gap of 5, so they start at 0, 76 and 152.
    ASSERT_EQ(dragged->width(), 71);
    const QPoint grip(10, 10);
    const QPoint start = dragged->mapToGlobal(grip);
    QTest::mousePress(dragged, Qt::LeftButton, Qt::NoModifier, grip);
    // dx counts from the press position, not from the previous move. The label moves under the
    // mouse, so the global point is converted anew each time: with the label at 40, moveBy(41)
    // sends local x 10 + 41 - 40 = 11.
    auto moveBy = [&](int dx) { QTest::mouseMove(dragged, dragged->mapFromGlobal(start + QPoint(dx, 0))); };

    // Each move compares where the item stood with its neighbours, then follows the mouse.
    moveBy(40);
    EXPECT_EQ(dragged->x(), 40) << "the item follows the mouse";
    moveBy(41); // at 40 its centre (75) has not reached b (76)
    moveBy(60); // at 41 its centre stands on b's edge, not past it
    EXPECT_EQ(shownIds(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(storedIds(), (QStringList{"a", "b", "c"}));
    // The check at 60 puts the centre at 60 + 35 = 95, beyond b's left edge at 76. The dragged
    // label then stands at 70, under the mouse. The next move checks a centre of 105, still before
    // c at 152.
    moveBy(70); // at 60 it is past: swapped
    EXPECT_EQ(shownIds(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(storedIds(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(strip->getListLable()[0]->x(), 0) << "the neighbour takes the freed place";
    EXPECT_EQ(dragged->x(), 70);
    moveBy(90); // short of c: no second swap
    EXPECT_EQ(shownIds(), (QStringList{"b", "a", "c"}));

    QTest::mouseRelease(dragged, Qt::LeftButton, Qt::NoModifier, dragged->mapFromGlobal(start + QPoint(90, 0)));
    EXPECT_EQ(dragged->x(), 76) << "released into its slot";

    // Back leftwards: swapped once its centre is inside b's right half.
    const QPoint back = dragged->mapToGlobal(grip);
    QTest::mousePress(dragged, Qt::LeftButton, Qt::NoModifier, grip);
    // The label starts at 76. The move by 10 puts it at 66 and the one by 45 at 31, but their
    // checks see the positions before, with the centre at 111 and 101. The move by 50 then finds
    // it at 31 + 35 = 66, inside b's right half, which runs from about 35 to 71, and swaps.
    QTest::mouseMove(dragged, dragged->mapFromGlobal(back - QPoint(10, 0)));
    QTest::mouseMove(dragged, dragged->mapFromGlobal(back - QPoint(45, 0)));
    EXPECT_EQ(storedIds(), (QStringList{"b", "a", "c"}));
    QTest::mouseMove(dragged, dragged->mapFromGlobal(back - QPoint(50, 0)));
    EXPECT_EQ(storedIds(), (QStringList{"a", "b", "c"}));
    QTest::mouseRelease(dragged, Qt::LeftButton, Qt::NoModifier, dragged->mapFromGlobal(back - QPoint(50, 0)));
}

TEST_F(TouchStripEditing, TheItemMenuCopiesPastesAndDeletesAndTheStripMenuPastes)
{
    loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(0, 66, "b")});
    strip->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
    QList<KXActionCanvasLabel *> items = strip->getListLable();
    QSignalSpy settings(strip.get(), &KXActionTouchBarWidget::sigTouchbarSettingShow);

    // The menu does not block: the press returns with the popup still open, which openPopup()
    // relies on.
    QTest::mousePress(items[1], Qt::RightButton);
    QMenu *menu = openPopup();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction *entry : menu->actions())
        texts.append(entry->text());
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts[0].startsWith("Control Bar "));
    choose(menu, 0);
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.first().at(0).value<KXActionCanvasLabel *>(), items[1]);

    QTest::mousePress(items[1], Qt::RightButton);
    choose(openPopup(), 1); // Copy
    // The clipboard keeps the original id; the pasted item gets a different one, as the check
    // further down shows.
    EXPECT_EQ(strip->getClipboardRecord().ActionID, "b");

    // The strip's free area: its menu has Paste only.
    QTest::mousePress(strip.get(), Qt::RightButton, Qt::NoModifier, QPoint(strip->width() - 5, 5));
    menu = openPopup();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    choose(menu, 0);
    ASSERT_EQ(strip->getListLable().size(), 3);
    const QString pasted = strip->getListLable()[2]->getActionID();
    EXPECT_NE(pasted, "b");
    EXPECT_EQ(storedIds(), (QStringList{"a", "b", pasted}));

    items = strip->getListLable();
    QTest::mousePress(items[0], Qt::RightButton);
    choose(openPopup(), 3); // Delete
    flushDeletions();
    EXPECT_EQ(shownIds(), (QStringList{"b", pasted}));
    EXPECT_EQ(storedIds(), (QStringList{"b", pasted}));
}

TEST_F(TouchStripEditing, NoMenuDuringAGatheringNorForAnItemWithoutAction)
{
    // Without a UUID the item has no action, though it still takes a place in the strip.
    QJsonObject empty = itemObject(0, 66, "e");
    empty.remove("UUID");
    loadItems(QJsonArray{itemObject(0, 66, "a"), empty});
    strip->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
    QTest::mousePress(strip->getListLable()[1], Qt::RightButton);
    EXPECT_EQ(openPopup(), nullptr);

    // The first item does have an action, and the free area offered a Paste menu in the previous
    // test, so the open gathering is what suppresses both menus here.
    strip->openTouchbarGathering(strip->getListLable()[0]);
    ASSERT_TRUE(strip->isGatheringOpen());
    QTest::mousePress(strip->getGatheredLabel(), Qt::RightButton);
    EXPECT_EQ(openPopup(), nullptr);
    QTest::mousePress(strip.get(), Qt::RightButton, Qt::NoModifier, QPoint(strip->width() - 5, 5));
    EXPECT_EQ(openPopup(), nullptr);
}
