// Uninstalling, showing and hiding plug-ins from the list, on real plug-in folders.
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>

#include "store/kxstorecachehandler.h"

#include "actionlisttestsupport.h"

namespace {

// Drives uninstall, show, hide and the right-click menu of the action list against plug-in folders
// written to disk. Each test writes its folders with installPlugin and then calls build, which
// makes the rows from them. The requests name a plug-in by folder and root together. Results are
// checked on several sides at once: rows in the tree, folders on disk, emitted signals and, for
// the menu, the stored NEW marks.
class ActionListManage : public ActionListTest
{
protected:
    static QString root() { return QDir::toNativeSeparators(Utilities::getTrevixPluginsPath()); }
    // Looks at the disk and not at the tree, so a test can tell a removed folder from a removed
    // row.
    static bool exists(const QString &folder) { return QFileInfo::exists(root() + "/" + folder); }
};

} // namespace

TEST_F(ActionListManage, UninstallRemovesOnlyThatPluginsRowsAndFolder)
{
    installPlugin("com.example.a.doVideva", {action("a.one", "A1"), action("a.two", "A2")});
    installPlugin("com.example.b.doVideva", {action("b.one", "B1")});
    installPlugin("com.example.c.doVideva", {action("c.one", "C1")}, {{"Category", "Cee"}});
    build();
    const QString custom = list->customCategoryName();
    ASSERT_TRUE(group(custom));
    // The three rows are a.one, a.two and b.one. C names its own category and so gets a group of
    // its own.
    ASSERT_EQ(group(custom)->childCount(), 3);

    // The same folder name under another root is a different plug-in.
    const QString elsewhere = TestEnvironment::currentHome() + "/elsewhere";
    TestEnvironment::writeFile(elsewhere + "/com.example.a.doVideva/manifest.json", "{}");

    // Both spies are set up before the refused request, so the count of 1 checked further down
    // covers the refused and the accepted request together.
    QSignalSpy uninstalled(list.get(), &KXActionTreeWidget::sigUninstallPlugin);
    QSignalSpy storeUpdate(list.get(), &KXActionTreeWidget::sigUpdateTrevixStoreDownloadedData);
    list->requestUninstallPlugin("com.example.a.doVideva", elsewhere);
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/com.example.a.doVideva/manifest.json"));
    EXPECT_EQ(group(custom)->childCount(), 3);
    EXPECT_EQ(uninstalled.count(), 0);

    // The trailing slash is deliberate: this spelling of the root must match as well as the plain
    // one used for B and C below.
    list->requestUninstallPlugin("com.example.a.doVideva", root() + "/");
    EXPECT_EQ(childIds(group(custom)), QStringList{"b.one"}) << "the shared row stays while B is in it";
    EXPECT_FALSE(exists("com.example.a.doVideva"));
    EXPECT_TRUE(exists("com.example.b.doVideva"));
    ASSERT_EQ(uninstalled.count(), 1);
    EXPECT_EQ(uninstalled.at(0).at(0).toString(), "com.example.a.doVideva");
    EXPECT_TRUE(uninstalled.at(0).at(2).toBool());
    ASSERT_EQ(storeUpdate.count(), 1);
    EXPECT_EQ(storeUpdate.at(0).at(0).toString(), "plugins");

    // B holds the last row of the shared group, so the group row goes too. That is why
    // group(custom) is looked up again here: an item pointer kept from earlier would dangle.
    list->requestUninstallPlugin("com.example.b.doVideva", root());
    EXPECT_FALSE(group(custom)) << "the last plug-in of the shared row takes it along";
    list->requestUninstallPlugin("com.example.c.doVideva", root());
    EXPECT_FALSE(group("Cee"));
    EXPECT_FALSE(exists("com.example.c.doVideva"));
}

TEST_F(ActionListManage, UnsafeNamesAndRootsAreRefusedAndRowlessPluginsAreStillRemoved)
{
    installPlugin("com.example.keep.doVideva", {action("k.one", "K")}, {{"Category", "Keep"}});
    // A plug-in whose only action is not listed has no rows, but runs and is on disk.
    installPlugin("com.example.hidden.doVideva", {action("h.one", "H", {{"VisibleInActionsList", false}})});
    const QString outside = TestEnvironment::currentHome() + "/victim.doVideva";
    TestEnvironment::writeFile(outside + "/manifest.json", "{}");
    build();

    // Two names climb out of the root with "..", one of them by way of a subfolder. One lacks the
    // .doVideva ending and so must not be matched to the installed plug-in it abbreviates. The
    // last uses a backslash as separator.
    for (const QString &name : {QStringLiteral("../victim.doVideva"), QStringLiteral("x/../../victim.doVideva"),
                                QStringLiteral("com.example.keep"), QStringLiteral("..\\victim.doVideva")})
        list->requestUninstallPlugin(name, root());
    // Here the name is well formed and the root does the climbing, so checking the name alone
    // would not stop it.
    list->requestUninstallPlugin("victim.doVideva", root() + "/..");
    EXPECT_TRUE(QFileInfo::exists(outside + "/manifest.json"));
    EXPECT_TRUE(exists("com.example.keep.doVideva"));
    EXPECT_TRUE(group("Keep"));

    // Created only after the refused requests, so the single signal belongs to the hidden plug-in.
    // Having no rows must not make the uninstall return early.
    QSignalSpy uninstalled(list.get(), &KXActionTreeWidget::sigUninstallPlugin);
    list->requestUninstallPlugin("com.example.hidden.doVideva", root());
    EXPECT_FALSE(exists("com.example.hidden.doVideva"));
    EXPECT_EQ(uninstalled.count(), 1);
}

TEST_F(ActionListManage, MenuAndConfirmation)
{
    installPlugin("com.example.m.doVideva", {action("m.one", "M")}, {{"Category", "Menu"}, {"Name", "Manifest name"}});
    installPlugin("com.example.p.doVideva", {action("p.one", "P")}, {{"Category", "Priv"}, {"PrivateAPI", true}});
    build();
    // A group row with no children has no plug-in to act on, so no menu is built. The list is
    // passed as parent and owns the item.
    auto *empty = new QTreeWidgetItem(list.get());
    empty->setData(0, IsGroupRole, true);
    EXPECT_EQ(list->buildRightClickMenu(empty), nullptr);
    EXPECT_EQ(list->buildRightClickMenu(group("Priv")), nullptr);

    // The caller owns the returned menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(list->buildRightClickMenu(group("Menu")));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());

    QStringList asked;
    bool answer = false;
    // The lambda captures by reference, so setting answer to true later changes the reply without
    // installing the callback again.
    list->setUninstallConfirmation([&](const QString &, const QString &message) {
        asked << message;
        return answer;
    });
    QSignalSpy clicked(list.get(), &KXActionTreeWidget::sigClickUninstallPlugin);
    menu->actions().at(1)->trigger();
    ASSERT_EQ(asked.size(), 1);
    // The question names the plug-in by its manifest Name, not by its category "Menu" or its
    // folder.
    EXPECT_TRUE(asked.first().contains("Manifest name"));
    EXPECT_EQ(clicked.count(), 0) << "cancel changes nothing";

    {
        // The inner scope ends the QSettings object before the uninstall, and its destructor
        // writes the mark to the file. Without a stored mark the final check would prove nothing.
        QSettings marks(KXActionTreeWidget::newIndicatorFilePath(), QSettings::NativeFormat);
        marks.setValue("com.example.m.doVideva/m.one", true);
    }
    answer = true;
    menu->actions().at(1)->trigger();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "com.example.m.doVideva");
    // Compared as QDir objects, so a different spelling of the same folder, such as a trailing
    // slash, still matches.
    EXPECT_EQ(QDir(clicked.at(0).at(1).toString()), QDir(root()));
    QSettings marks(KXActionTreeWidget::newIndicatorFilePath(), QSettings::NativeFormat);
    EXPECT_FALSE(marks.contains("com.example.m.doVideva/m.one")) << "the NEW marks are forgotten";
}

TEST_F(ActionListManage, ShowAndHideRefreshDeviceListsAndLoadMissingPlugins)
{
    installPlugin("com.example.s.doVideva", {action("s.one", "S")}, {{"Category", "Shown"}});
    build();
    QSignalSpy installed(list.get(), &KXActionTreeWidget::sigInstallPlugin);
    list->requestHidePlugin("com.example.none.doVideva", root());
    EXPECT_EQ(installed.count(), 1) << "hiding reports even without rows";

    // Written after build, so the device lists checked below show that the hide request picks up
    // the current cache file.
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(),
                               R"({"plugins":[{"fileName":"com.example.s.doVideva","device":["Karvash"]}]})");
    list->requestHidePlugin("com.example.s.doVideva", root());
    EXPECT_EQ(group("Shown")->data(0, DeviceListRole).toStringList(), QStringList{"Karvash"});
    EXPECT_EQ(actionRow("s.one")->data(0, DeviceListRole).toStringList(), QStringList{"Karvash"});

    // A plug-in installed after the list was built is loaded by showing it.
    installPlugin("com.example.late.doVideva", {action("late.one", "L")}, {{"Category", "Late"}});
    list->requestShowInstalledPlugin("com.example.late.doVideva", root());
    ASSERT_TRUE(group("Late"));
    EXPECT_EQ(childIds(group("Late")), QStringList{"late.one"});
    // Counted after the first show request has added the group, so a second load would show up as
    // one more row.
    const int rows = list->topLevelItemCount();
    list->requestShowPlugin("com.example.late.doVideva", root());
    EXPECT_EQ(list->topLevelItemCount(), rows) << "rows are refreshed, not loaded twice";
}
