// The saved order of the top-level rows and the NEW marks of installed plug-ins.
#include <QMetaObject>
#include <QSettings>
#include <QTimer>

#include "actionlisttestsupport.h"

namespace {

// Checks two things the list keeps between runs: the order of its top-level rows, held by
// KXActionStateDatabaseManager, and the NEW marks, held in a QSettings file. A restart is imitated
// by calling build again, after flushing and releasing the database instance where the order is
// concerned. Changes are first held in memory and written when a timer fires, so the tests look at
// both the pending and the stored state. The last test of the class checks that older visibility
// data keyed by action name is turned into data keyed by action id.
class OrderAndNew : public ActionListTest
{
protected:
    static QVariant storedMark(const QString &plugin, const QString &id)
    {
        QSettings file(KXActionTreeWidget::newIndicatorFilePath(), QSettings::NativeFormat);
        // A missing key gives an invalid QVariant, whose toBool is false just like that of a seen
        // mark. Comparing with QVariant(true) tells a stored mark from a missing one.
        return file.value(plugin + "/" + id);
    }
};

TEST_F(OrderAndNew, TheSavedOrderIsAppliedOnceWithNewRowsBelowAndRepeatedKeysInTurn)
{
    // Both themes yield the key "Display:Same". Only the second has an Author, which is how the
    // rows are told apart after sorting.
    installTheme("a.skavelTheme", {{"Name", "Same"}});
    installTheme("b.skavelTheme", {{"Name", "Same"}, {"Author", "second"}});
    installPlugin("com.example.x.doVideva", {action("x.one", "X")}, {{"Category", "Xtra"}});
    build();
    const QStringList built = list->currentPluginOrder();
    EXPECT_EQ(built.count("Display:Same"), 2);
    EXPECT_EQ(built.first(), "Plugin:com.quenby.trevix.profile.openchild.doVideva");
    EXPECT_EQ(list->pluginOrderKey(list->topLevelItem(6)), "Icon::/images/CategoryIcon/obsstudio.png") << "no actions";
    EXPECT_TRUE(built.contains("Category:Xtra"));
    EXPECT_TRUE(built.contains("Plugin:com.quenby.trevix.system.website.doVideva"));

    // Three equal keys meet two such rows, and "Gone:row" matches none. The keys without a row
    // must be skipped and leave no gap.
    KXActionStateDatabaseManager::instance()->cachePluginOrder(
        "Quenby", {"Display:Same", "Category:Xtra", "Gone:row", "Display:Same", "Display:Same"});
    // Flushed before the instance is released, so that the next instance finds the order in
    // storage and not in memory.
    ASSERT_TRUE(KXActionStateDatabaseManager::instance()->flush());
    KXActionStateDatabaseManager::releaseInstance();
    build();
    const QStringList restored = list->currentPluginOrder();
    // Traced: the first key takes the first theme, then comes Xtra, "Gone:row" is skipped, the
    // next key takes the second theme and the last finds no row left.
    EXPECT_EQ(restored.mid(0, 3), (QStringList{"Display:Same", "Category:Xtra", "Display:Same"}));
    EXPECT_EQ(list->topLevelItem(0)->data(0, ActionEntryRole).toJsonObject().value("Author").toString(), QString())
        << "the first saved key takes the first such row";
    EXPECT_EQ(list->topLevelItem(2)->data(0, ActionEntryRole).toJsonObject().value("Author").toString(), "second");
    // The three restored rows were the last three built, so the remainder is the built order
    // without its last three entries.
    EXPECT_EQ(restored.mid(3), built.mid(0, built.size() - 3)) << "the rest keep their build order";

    list->setPluginListEditMode(true);
    EXPECT_TRUE(list->topLevelItem(0)->flags() & Qt::ItemIsDragEnabled);
    // Rows can be dragged but take no drops themselves, so one top-level row cannot be nested in
    // another.
    EXPECT_FALSE(list->topLevelItem(0)->flags() & Qt::ItemIsDropEnabled);
    // Stands in for a drag: Xtra moves from position 1 to 0. The taken item belongs to the caller
    // until it is inserted again.
    list->insertTopLevelItem(0, list->takeTopLevelItem(1));
    list->setPluginListEditMode(false);
    EXPECT_FALSE(list->topLevelItem(0)->flags() & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(KXActionStateDatabaseManager::instance()->flushTimer()->isActive()) << "leaving edit mode saves";
    // The new order can be read back at once, although the flush timer is still running.
    EXPECT_EQ(KXActionStateDatabaseManager::instance()->loadPluginOrder("Quenby").first(), "Category:Xtra");
}

TEST_F(OrderAndNew, InstalledActionsAreNewUntilHoveredOutsideEditMode)
{
    const QString plugin = "com.example.n.doVideva";
    installPlugin(plugin, {action("n.one", "One"), action("n.two", "Two")}, {{"Category", "News"}});
    build();
    QTreeWidgetItem *news = group("News");
    ASSERT_NE(news, nullptr);
    QTreeWidgetItem *one = actionRow("n.one");
    EXPECT_TRUE(one->data(0, NewMarkRole).toBool());
    EXPECT_TRUE(news->data(0, HasNewChildRole).toBool());
    EXPECT_EQ(storedMark(plugin, "n.one"), QVariant(true));
    EXPECT_FALSE(actionRow("com.quenby.trevix.system.website")->data(0, NewMarkRole).isValid())
        << "built-in actions carry no mark";

    list->setPluginListEditMode(true);
    // Called directly in place of a mouse hover. In edit mode it must neither clear the mark nor
    // queue a save.
    list->handleNewIndicatorItemEntered(one);
    EXPECT_TRUE(one->data(0, NewMarkRole).toBool()) << "hovering in edit mode changes nothing";
    list->setPluginListEditMode(false);

    list->handleNewIndicatorItemEntered(one);
    EXPECT_FALSE(one->data(0, NewMarkRole).toBool());
    EXPECT_TRUE(news->data(0, HasNewChildRole).toBool()) << "Two is still new";
    EXPECT_EQ(list->newIndicatorSaveTimer()->interval(), 150);
    EXPECT_TRUE(list->newIndicatorSaveTimer()->isActive());
    EXPECT_EQ(storedMark(plugin, "n.one"), QVariant(true)) << "written when the timer fires";
    // Fires the timer's signal by name, so the test need not wait 150 ms.
    QMetaObject::invokeMethod(list->newIndicatorSaveTimer(), "timeout");
    EXPECT_EQ(storedMark(plugin, "n.one").toBool(), false);
    EXPECT_TRUE(list->pendingNewIndicatorStates().isEmpty());

    // Two was the last new action, so the group's own mark goes out with it.
    list->handleNewIndicatorItemEntered(actionRow("n.two"));
    EXPECT_FALSE(news->data(0, HasNewChildRole).toBool());
    list.reset(); // closing within 150 ms still writes the seen mark
    EXPECT_EQ(storedMark(plugin, "n.two").toBool(), false);

    build();
    EXPECT_FALSE(actionRow("n.one")->data(0, NewMarkRole).toBool()) << "seen marks survive a restart";

    // A new installation makes every action of the plug-in new again.
    QTreeWidgetItem *again = group("News");
    // Blanks the marks on the rows, so the true value checked below can only come from
    // initializeNewIndicatorStates.
    for (int i = 0; i < again->childCount(); ++i)
        again->child(i)->setData(0, NewMarkRole, QVariant());
    // Queues a seen mark that has not been written yet. If it survived the new installation, the
    // next save would turn n.one back to seen.
    list->queueNewIndicatorStateSave(plugin, "n.one");
    list->initializeNewIndicatorStates(again, plugin);
    EXPECT_TRUE(actionRow("n.one")->data(0, NewMarkRole).toBool());
    EXPECT_TRUE(list->pendingNewIndicatorStates().value(plugin).isEmpty()) << "pending seen marks are forgotten";
    EXPECT_EQ(storedMark(plugin, "n.two"), QVariant(true));
}

TEST_F(OrderAndNew, LegacyVisibilityByNameMapsOntoActionIds)
{
    installPlugin("com.example.l.doVideva", {action("l.one", "Show Time"), action("l.two", "Other")},
                  {{"Category", "Legacy"}});
    build();
    const ActionStateMap all = list->traverseAllItemsNonRecursive();
    EXPECT_EQ(all.value("com.example.l.doVideva"), (QMap<QString, int>{{"l.one", 0}, {"l.two", 0}}));
    EXPECT_TRUE(all.contains("com.quenby.trevix.system.website.doVideva"));
    // "Show Time" is found by name and becomes l.one, its value 5 coming out as 1. "l.two" is
    // already an id and stays. "Gone" matches no action and is dropped, as is a whole plug-in
    // without rows.
    const ActionStateMap normalized = list->normalizeLegacyActionState(
        {{"com.example.l.doVideva", {{"Show Time", 5}, {"l.two", 1}, {"Gone", 1}}}, {"com.example.none.doVideva", {{"x", 1}}}});
    EXPECT_EQ(normalized.value("com.example.l.doVideva"), (QMap<QString, int>{{"l.one", 1}, {"l.two", 1}}));
    EXPECT_FALSE(normalized.contains("com.example.none.doVideva"));
}

} // namespace

// The marks of plug-ins seen for the first time are on disk once the list is built, all of
// them, and a later build keeps a mark the user has cleared.
TEST_F(OrderAndNew, FirstMarksOfEveryNewPlugInAreOnDiskWhenTheListIsBuilt)
{
    const QStringList plugins{"com.example.p1.doVideva", "com.example.p2.doVideva", "com.example.p3.doVideva"};
    // The index is shifted by one to match the folder names: i = 0 gives p1.one in "Cat 1" for
    // com.example.p1.
    for (int i = 0; i < plugins.size(); ++i)
        installPlugin(plugins.at(i), {action(QStringLiteral("p%1.one").arg(i + 1), "One")},
                      {{"Category", QStringLiteral("Cat %1").arg(i + 1)}});
    build();
    // Read as plain bytes because QSettings objects on the same file share values within a
    // process, so another one could show marks that are not on disk yet.
    QFile file(KXActionTreeWidget::newIndicatorFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    for (int i = 0; i < plugins.size(); ++i) {
        // The key "folder/id" is stored as an INI section named after the folder, with the action
        // id as the key inside it.
        EXPECT_TRUE(onDisk.contains(QStringLiteral("[%1]").arg(plugins.at(i)).toUtf8())) << qPrintable(plugins.at(i));
        EXPECT_TRUE(onDisk.contains(QStringLiteral("p%1.one=true").arg(i + 1).toUtf8())) << onDisk.constData();
    }

    // Only p2 is cleared. After the next build p3 must still be new, so a build neither resets
    // seen marks nor drops unseen ones.
    list->handleNewIndicatorItemEntered(actionRow("p2.one"));
    QMetaObject::invokeMethod(list->newIndicatorSaveTimer(), "timeout");
    build();
    EXPECT_FALSE(actionRow("p2.one")->data(0, NewMarkRole).toBool());
    EXPECT_TRUE(actionRow("p3.one")->data(0, NewMarkRole).toBool());
    EXPECT_EQ(storedMark(plugins.at(1), "p2.one"), QVariant(false));
}
