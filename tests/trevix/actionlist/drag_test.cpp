// Dragging actions out of the list onto keys, double-click placement and reordering rows.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>

#include "actionlisttestsupport.h"
#include "devicecontrollertestsupport.h"
#include "droptestsupport.h"
#include "scenetestsupport.h"

#include "actionlist/imagebtnbox.h"
#include "keys/actionplacementrules.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "scenes/kxprofilemanager.h"
#include "devicemodels/utilities_devicemodels.h"

namespace {

// The page the canvas shows: a few real keys of a simulated device bound to a real scene; a
// new page replaces them with fresh empty keys.
class FakeSurface : public KXActionTreeWidget::PlacementSurface
{
public:
    // Makes one key per entry in controllers. The device gets its id before makePage(), because
    // the keys are created with that device's controller.
    FakeSurface(const QString &sceneName, const QString &sceneFolder, const QStringList &controllers)
        : m_sceneName(sceneName), m_sceneFolder(sceneFolder), m_controllers(controllers)
    {
        device.setCurrentDeviceUUID(QStringLiteral("Orvo-Lorva"));
        makePage();
    }
    // Hands out plain pointers while the keys stay owned by pages. pages.back() is valid because
    // the constructor has already made one page.
    QList<KXActionCanvasLabel *> currentPageKeys() const override
    {
        QList<KXActionCanvasLabel *> keys;
        for (const auto &key : pages.back())
            keys << key.get();
        return keys;
    }
    // Counts the call before it can refuse, so a case can tell a refused page from one that was
    // not asked for. Earlier pages are kept, and with them the keys a case still points to.
    bool addPageAfterCurrent() override
    {
        ++addPageCalls;
        if (!allowNewPage)
            return false;
        makePage();
        return true;
    }
    // Records the keys in the order of the calls, so a case can check which key showed the overlay
    // and how often.
    void showPlacedOverlay(KXActionCanvasLabel *key) override { overlays << key; }

    void makePage()
    {
        std::vector<std::unique_ptr<KXActionCanvasLabel>> keys;
        for (int i = 0; i < m_controllers.size(); ++i) {
            auto key = std::make_unique<KXActionCanvasLabel>(ControllerTest::controllerOf(&device));
            // Locations start at 1: with three controllers the keys get 1, 2 and 3, while the
            // cases address them as 0, 1 and 2.
            key->setLocation(i + 1);
            key->setController(m_controllers.at(i));
            key->setCurrentProfileName(m_sceneName);
            key->setCurrentProfilePath(m_sceneFolder);
            key->setCurrentMainProfileName(m_sceneName);
            key->setCurrentMainProfilePath(m_sceneFolder);
            // Called through the base class, so the name is looked up there and not in
            // KXActionCanvasLabel.
            static_cast<DeviceViewSceneKey &>(*key).resetActionData();
            keys.push_back(std::move(key));
        }
        // Moved because the keys are held by unique_ptr. The keys stay at their address when pages
        // grows, so pointers handed out before remain good.
        pages.push_back(std::move(keys));
    }

    // Declared before pages, so it is destroyed after them: the keys were made with this device's
    // controller and must go first.
    KXDevice device;
    std::vector<std::vector<std::unique_ptr<KXActionCanvasLabel>>> pages;
    QList<KXActionCanvasLabel *> overlays;
    bool allowNewPage = true;
    int addPageCalls = 0;

private:
    QString m_sceneName, m_sceneFolder;
    QStringList m_controllers;
};

// Adds a real scene on disk and a profile store of its own to the action list fixture, so a case
// can follow an action from the list to a key and on to the saved manifest.
class ActionListDrag : public ActionListTest
{
protected:
    void SetUp() override
    {
        ActionListTest::SetUp();
        // Drops a store that an earlier case may have left, so instance() below does not go on
        // with its loaded scenes.
        KXProfileManager::release();
        store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        sceneName = SceneTest::sceneName(1);
        sceneFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(sceneName, SceneTest::basicManifest()));
        // A failed assertion here ends SetUp, and GoogleTest then skips the case instead of
        // running it without a scene.
        ASSERT_FALSE(store->loadProfile(sceneName).manifest.isEmpty());
        // Counts the refusals and shows no message. The handler captures this fixture, so TearDown
        // has to remove it before the fixture is gone.
        ActionPlacementRules::setRuleNotMetMessageHandler([this] { ++ruleMessages; });
    }
    void TearDown() override
    {
        ActionPlacementRules::setRuleNotMetMessageHandler({});
        ActionListTest::TearDown();
        KXProfileManager::release();
    }

    // The list gets a fixed size and is shown, because the cases turn rows into mouse positions
    // through visualItemRect(). Choosing the controller is needed as well: new rows start filtered
    // out.
    KXActionTreeWidget *shownList()
    {
        build();
        list->resize(260, 700);
        list->show();
        list->setCurrentController(QStringLiteral("Keypad"));
        return list.get();
    }

    // Qt reports a move with no causing button and the held ones in buttons; press and release
    // name the left button. sendEvent() returns after the event is handled, so a case can check
    // the effect on its next line.
    static void mouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    static bool dropOnto(QWidget *key, const QMimeData *mime) { return KeyTest::dragAndDrop(key, mime, QPoint(1, 1)); }

    // Reads the file anew on each call instead of asking the store, so it sees what was really
    // written.
    QJsonObject manifestActions() const
    {
        return SceneTest::readJson(sceneFolder + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject();
    }

    KXProfileManager *store = nullptr;
    QString sceneName, sceneFolder;
    int ruleMessages = 0;
};

} // namespace

TEST_F(ActionListDrag, MouseDragCarriesThePayloadOntoARealKey)
{
    // The value 7 is followed all the way: from the plug-in's manifest through the drag payload
    // and the key into the scene's manifest.
    installPlugin("com.example.drag.doVideva",
                  {action("com.example.drag.one", "One", {{"Settings", QJsonObject{{"kept", 7}}}})},
                  {{"Category", "Dragged"}});
    shownList();
    QTreeWidgetItem *group = this->group("Dragged");
    ASSERT_TRUE(group);
    // A child of a closed group has no rectangle, so there would be no point to press on.
    group->setExpanded(true);
    QTreeWidgetItem *row = actionRow("com.example.drag.one");
    ASSERT_TRUE(row && !row->isHidden());

    FakeSurface page(sceneName, sceneFolder, {"Keypad"});
    QVariantMap seen;
    bool dropped = false;
    // Runs in place of the drag's own event loop, which would wait for a real mouse. The
    // properties are copied into seen because the drag owns its mime data, which may be gone once
    // the runner returns.
    list->setDragRunner([&](QDrag *drag, Qt::DropActions allowed) {
        EXPECT_EQ(allowed, Qt::DropActions(Qt::MoveAction));
        const QMimeData *mime = drag->mimeData();
        // The payload travels as object name and dynamic properties, not as MIME formats, so it
        // can be read only inside this process.
        EXPECT_TRUE(mime->formats().isEmpty());
        seen.insert("name", mime->objectName());
        for (const char *property : {"kxActionData", "kxPluginData", "kxPluginDirPath", "kxPluginName", "kxThemeData"})
            seen.insert(property, mime->property(property));
        dropped = dropOnto(page.pages.back().front().get(), mime);
        return dropped ? Qt::MoveAction : Qt::IgnoreAction;
    });
    QSignalSpy result(list.get(), &KXActionTreeWidget::sigPluginDragResult);

    const QPoint start = list->visualItemRect(row).center();
    mouse(list->viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The distance is the sum of both axes, here 2. The next move covers exactly
    // startDragDistance() and must start the drag, so the limit itself counts.
    mouse(list->viewport(), QEvent::MouseMove, start + QPoint(1, 1), Qt::LeftButton);
    EXPECT_TRUE(seen.isEmpty()) << "below the start-drag distance nothing starts";
    mouse(list->viewport(), QEvent::MouseMove, start + QPoint(QApplication::startDragDistance(), 0), Qt::LeftButton);

    EXPECT_EQ(seen.value("name").toString(), "kxAction");
    EXPECT_EQ(seen.value("kxActionData").toJsonObject().value("UUID").toString(), "com.example.drag.one");
    EXPECT_EQ(seen.value("kxPluginData").toJsonObject().value("Category").toString(), "Dragged");
    EXPECT_EQ(seen.value("kxPluginName").toString(), "com.example.drag.doVideva");
    // Compared as directories, so a trailing slash or another way of writing the path makes no
    // difference.
    EXPECT_EQ(QDir(seen.value("kxPluginDirPath").toString()), QDir(Utilities::getTrevixPluginsPath()));
    EXPECT_FALSE(seen.value("kxThemeData").isValid());
    ASSERT_TRUE(dropped);
    ASSERT_EQ(result.count(), 1);
    EXPECT_TRUE(result.at(0).at(0).toBool());

    // What the key stored is in the scene's manifest on disk, as a restart reads it.
    KXActionCanvasLabel *key = page.pages.back().front().get();
    // The entry is looked up by the key's own coordinates, which is how the manifest tells the
    // keys apart.
    const QJsonObject stored = manifestActions().value(key->getActionData().coordinates).toObject();
    EXPECT_EQ(stored.value("UUID").toString(), "com.example.drag.one");
    EXPECT_EQ(stored.value("Settings").toObject().value("kept").toInt(), 7) << "a plug-in action keeps its settings";

    // Nobody takes the second drag: the result says so.
    list->setDragRunner([](QDrag *, Qt::DropActions) { return Qt::IgnoreAction; });
    // Ends the first press before a new one begins, as the first drag sent no release to the list.
    mouse(list->viewport(), QEvent::MouseButtonRelease, start, Qt::NoButton);
    mouse(list->viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(list->viewport(), QEvent::MouseMove, start + QPoint(0, 30), Qt::LeftButton);
    ASSERT_EQ(result.count(), 2);
    EXPECT_FALSE(result.at(1).at(0).toBool());
}

TEST_F(ActionListDrag, ThemeRowsAndGroupRowsDragDifferently)
{
    // The row belongs to no list: the payload is made from the row's roles alone. The caller owns
    // the result, hence the unique_ptr.
    QTreeWidgetItem theme;
    theme.setData(0, ActionEntryRole, QJsonObject{{"Name", "Dusk"}});
    theme.setData(0, PluginRootRole, "/themes/dusk.skavelTheme");
    theme.setData(0, PluginFolderRole, "dusk.skavelTheme");
    theme.setData(0, ThemeDeviceRole, "Tolvane");
    std::unique_ptr<QMimeData> mime(KXActionTreeWidget::createActionDragPayload(&theme));
    EXPECT_EQ(mime->objectName(), "kxTheme");
    EXPECT_EQ(mime->property("kxThemeData").toJsonObject().value("Name").toString(), "Dusk");
    EXPECT_EQ(mime->property("kxThemePath").toString(), "/themes/dusk.skavelTheme");
    EXPECT_EQ(mime->property("kxThemeName").toString(), "dusk.skavelTheme");
    // A theme's entry is stored under both the theme and the action property, while the plug-in
    // data stays empty. A receiver cannot tell a theme by kxActionData and needs the object name.
    EXPECT_EQ(mime->property("kxActionData").toJsonObject().value("Name").toString(), "Dusk");
    EXPECT_TRUE(mime->property("kxPluginData").toJsonObject().isEmpty());

    // A group row starts no drag; a short click toggles it, one inside the check column while
    // the edit toggle is on does not.
    installPlugin("com.example.g.doVideva", {action("g.one", "One")}, {{"Category", "Grp"}});
    shownList();
    int drags = 0;
    list->setDragRunner([&](QDrag *, Qt::DropActions) { ++drags; return Qt::IgnoreAction; });
    QTreeWidgetItem *group = this->group("Grp");
    ASSERT_TRUE(group);
    const bool before = group->isExpanded();
    const QRect rect = list->visualItemRect(group);
    const QPoint inside = rect.center();
    mouse(list->viewport(), QEvent::MouseButtonPress, inside, Qt::LeftButton);
    mouse(list->viewport(), QEvent::MouseButtonRelease, inside, Qt::NoButton);
    EXPECT_NE(group->isExpanded(), before);
    // For a group row this role holds the open state as a boolean; for an action or theme row it
    // holds the JSON entry. Code that reads the role must know the kind of row first.
    EXPECT_EQ(group->data(0, ActionEntryRole).toBool(), group->isExpanded());

    // The release comes back to the point of the press, so its position alone would look like a
    // click. The move of 40 pixels in between is what must prevent the toggle.
    mouse(list->viewport(), QEvent::MouseButtonPress, inside, Qt::LeftButton);
    mouse(list->viewport(), QEvent::MouseMove, inside + QPoint(0, 40), Qt::LeftButton);
    mouse(list->viewport(), QEvent::MouseButtonRelease, inside, Qt::NoButton);
    EXPECT_NE(group->isExpanded(), before) << "a press that moved away does not toggle";
    EXPECT_EQ(drags, 0);

    // Checking this button turns the edit toggle on. Ten pixels from the left edge then lies in
    // the check column, where a click must leave the group as it is.
    panel->manageButton()->setChecked(true);
    const QPoint checkColumn(rect.left() + 10, rect.center().y());
    const bool now = group->isExpanded();
    mouse(list->viewport(), QEvent::MouseButtonPress, checkColumn, Qt::LeftButton);
    mouse(list->viewport(), QEvent::MouseButtonRelease, checkColumn, Qt::NoButton);
    EXPECT_EQ(group->isExpanded(), now);
}

// A drop onto a key takes the button's release with it: the list never sees one. A group row
// dragged next onto another key starts no drag, so nothing lands there, neither the action
// dragged before.
TEST_F(ActionListDrag, AGroupRowDraggedAfterAnActionDropsNothing)
{
    installPlugin("com.example.first.doVideva", {action("com.example.first.one", "One")}, {{"Category", "First"}});
    installPlugin("com.example.second.doVideva", {action("com.example.second.one", "Two")}, {{"Category", "Second"}});
    shownList();
    group("First")->setExpanded(true);
    FakeSurface page(sceneName, sceneFolder, {"Keypad", "Keypad"});
    int drags = 0;
    list->setDragRunner([&](QDrag *drag, Qt::DropActions) {
        // The first drag goes to key 0 and the second to key 1. std::min keeps the index at 1 if
        // more drags should start, so a wrong drag shows up as a failed check and not as an access
        // past the end.
        KXActionCanvasLabel *key = page.pages.back().at(std::min(drags++, 1)).get();
        return dropOnto(key, drag->mimeData()) ? Qt::MoveAction : Qt::IgnoreAction;
    });
    // Sends a press and a move but no release, which leaves the list in the state it has after a
    // drop that took the release.
    const auto dragFrom = [this](QTreeWidgetItem *row) {
        const QPoint start = list->visualItemRect(row).center();
        mouse(list->viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(list->viewport(), QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 1, 0), Qt::LeftButton);
    };

    dragFrom(actionRow("com.example.first.one"));
    ASSERT_EQ(page.pages.back().at(0)->getActionData().UUID, "com.example.first.one");

    // The press must replace what was remembered from the first row. Otherwise this move would
    // drag that action again and put it on key 1.
    dragFrom(group("Second"));
    mouse(list->viewport(), QEvent::MouseButtonRelease, list->visualItemRect(group("Second")).center(), Qt::NoButton);
    EXPECT_EQ(drags, 1) << "a group row starts no drag";
    EXPECT_FALSE(page.pages.back().at(1)->haveAction()) << page.pages.back().at(1)->getActionData().UUID.toStdString();
    EXPECT_FALSE(manifestActions().contains(page.pages.back().at(1)->getActionData().coordinates));
}

TEST_F(ActionListDrag, DoubleClickPlacesOnTheFirstFreeKeyThatTakesTheAction)
{
    installPlugin("com.example.dc.doVideva", {action("com.example.dc.one", "One")}, {{"Category", "Dbl"}});
    shownList();
    QTreeWidgetItem *group = this->group("Dbl");
    group->setExpanded(true);
    QTreeWidgetItem *row = actionRow("com.example.dc.one");
    ASSERT_TRUE(row);
    const QPoint at = list->visualItemRect(row).center();

    // The knob is first on purpose: a search that took the first empty key without asking whether
    // it accepts the action would stop there.
    FakeSurface page(sceneName, sceneFolder, {"Knob", "Keypad", "Keypad"});
    list->setPlacementSurface(&page);
    mouse(list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    // Refers to an element of pages, so it must not be used once a page is added and the vector
    // may have moved. The lines after that call pages.back() again.
    const auto &keys = page.pages.back();
    EXPECT_FALSE(keys.at(0)->haveAction()) << "a knob does not take an action without controllers";
    EXPECT_EQ(keys.at(1)->getThisActionUUID(), "com.example.dc.one");
    EXPECT_FALSE(keys.at(1)->getActionData().ActionID.isEmpty());
    EXPECT_EQ(page.overlays, QList<KXActionCanvasLabel *>{keys.at(1).get()});
    EXPECT_FALSE(manifestActions().value(keys.at(1)->getActionData().coordinates).toObject().isEmpty());

    // The last free key, then a new page after the current one.
    mouse(list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    EXPECT_TRUE(page.pages.back().at(2)->haveAction());
    EXPECT_EQ(page.addPageCalls, 0);
    // Keys 1 and 2 are taken and the knob does not count, so this click asks for a page. The
    // action lands on index 1 there, as the new page begins with a knob too.
    mouse(list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    ASSERT_EQ(page.pages.size(), 2u);
    EXPECT_EQ(page.addPageCalls, 1);
    EXPECT_EQ(page.pages.back().at(1)->getThisActionUUID(), "com.example.dc.one");

    // A refused new page places nothing and says nothing.
    page.allowNewPage = false;
    // Fills the knob as well, so no key on the page is empty and the next click can only ask for
    // another page.
    for (auto &key : page.pages.back())
        key->setActionData(ActionData(QJsonObject{{"UUID", "taken"}}));
    mouse(list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    EXPECT_EQ(page.pages.size(), 2u);
    EXPECT_EQ(ruleMessages, 0);

    // In a multi-action editor, in edit mode or on the Tolvane nothing is placed.
    FakeSurface empty(sceneName, sceneFolder, {"Keypad"});
    list->setPlacementSurface(&empty);
    Utilities::saveCurrentDevice(QStringLiteral("Tolvane"));
    mouse(list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    // Back to a device that allows placement, so that the next click tests the edit mode by
    // itself.
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    list->setPluginListEditMode(true);
    mouse(list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    list->setPluginListEditMode(false);
    EXPECT_FALSE(empty.pages.back().front()->haveAction());
}

TEST_F(ActionListDrag, PageActionsByDoubleClickNeedTwoPages)
{
    FakeSurface page(sceneName, sceneFolder, {"Keypad", "Keypad"});
    shownList();
    list->setPlacementSurface(&page);
    ActionData next(QJsonObject{{"UUID", "com.quenby.trevix.page.next"}, {"States", QJsonArray{QJsonObject{}}}});
    // The scene has one page, so the rule refuses the action before a key is looked for.
    // AddAction() is called directly, without a row or a mouse event.
    list->AddAction(next);
    EXPECT_EQ(ruleMessages, 1);
    EXPECT_EQ(page.addPageCalls, 0) << "a refused page action adds no page";
    EXPECT_FALSE(page.pages.back().front()->haveAction());

    const QString second = SceneTest::sceneName(2);
    SceneTest::makeSubScene(sceneName, second, SceneTest::basicManifest());
    // Gives the loaded scene a list of two pages, the least that page.next needs. The same action
    // then goes through and the message count stays at 1.
    ASSERT_TRUE(store->modifyLoadedProfile(sceneName, sceneFolder, "test", [&](QJsonObject &root) {
        root.insert("Pages", QJsonObject{{"Current", sceneName}, {"Pages", QJsonArray{sceneName, second}}});
        return true;
    }));
    list->AddAction(next);
    EXPECT_EQ(ruleMessages, 1);
    EXPECT_EQ(page.pages.back().front()->getThisActionUUID(), "com.quenby.trevix.page.next");
}

TEST_F(ActionListDrag, ReorderArithmetic)
{
    shownList();
    // Replaces the real rows with six plain ones, so the expected order depends only on the moves
    // made here.
    list->clear();
    for (int i = 0; i < 6; ++i) {
        auto *row = new QTreeWidgetItem(list.get());
        row->setData(0, IsGroupRole, true);
        row->setData(0, DisplayTextRole, QStringLiteral("r%1").arg(i));
        row->setText(0, QStringLiteral("r%1").arg(i));
    }
    list->setPluginListEditMode(true);
    const QRect fourth = list->visualItemRect(list->topLevelItem(4));
    ASSERT_TRUE(fourth.isValid());
    const QPoint lowerHalfOfFourth(fourth.center().x(), fourth.bottom() - 1);
    // Row 2 is moved. The lower half of row 4 means the gap after it, which is 5; taking row 2 out
    // from above shifts that gap up by one, giving 4. The upper half means gap 4 and so gives 3.
    EXPECT_EQ(list->reorderTargetIndex(2, lowerHalfOfFourth), 4);
    EXPECT_EQ(list->reorderTargetIndex(2, QPoint(fourth.center().x(), fourth.top() + 1)), 3);
    EXPECT_EQ(list->reorderTargetIndex(2, QPoint(10, 690)), 5) << "below the last row";
    // Upwards there is no shift: the gap before row 0 lies above row 5, so the target is 0 as it
    // stands.
    EXPECT_EQ(list->reorderTargetIndex(5, QPoint(10, list->visualItemRect(list->topLevelItem(0)).top())), 0);

    ASSERT_TRUE(list->reorderPluginRow(2, lowerHalfOfFourth));
    EXPECT_EQ(topTexts(), (QStringList{"r0", "r1", "r3", "r4", "r2", "r5"}));
    EXPECT_EQ(list->currentItem()->text(0), "r2");
    // Comes before the read, so that the order saved by the move is in the database when it is
    // loaded back under the edition's name.
    KXActionStateDatabaseManager::instance()->flush();
    EXPECT_EQ(KXActionStateDatabaseManager::instance()->loadPluginOrder("Quenby"), list->currentPluginOrder());

    // Read again after the move, since index 4 now holds r2. The upper half of its own row gives
    // target 4, its present place, so nothing moves and the result is false.
    const QRect own = list->visualItemRect(list->topLevelItem(4));
    EXPECT_FALSE(list->reorderPluginRow(4, QPoint(own.center().x(), own.top() + 1))) << "onto itself";
    EXPECT_EQ(topTexts(), (QStringList{"r0", "r1", "r3", "r4", "r2", "r5"}));
}
