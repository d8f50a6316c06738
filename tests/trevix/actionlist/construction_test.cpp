// The list built from the real built-in folders and from plug-ins and themes on disk.
#include <QFileInfo>
#include <QSignalSpy>

#include "store/kxstorecachehandler.h"

#include "actionlisttestsupport.h"
#include "devicemodels/utilities_devicemodels.h"

namespace {

TEST_F(ActionListTest, TheBuiltInCategoriesComeFirstInTheirOrderWithTheirActions)
{
    build();
    // Stops the case here if rows are missing, since the rows up to index 10 are dereferenced
    // below. More rows may follow the eleven, so this is a lower bound.
    ASSERT_GE(list->topLevelItemCount(), 11);
    EXPECT_EQ(topTexts().mid(0, 11),
              (QStringList{"Trevix", "Toolbox", "Audio Player", "System monitor", "Touchbar", "Multi Action",
                           "OBS Studio", "Network", "Action Ring", "Plain Text", "LED"}));
    QTreeWidgetItem *core = list->topLevelItem(0);
    EXPECT_EQ(childIds(core), (QStringList{"com.quenby.trevix.profile.openchild", "com.quenby.trevix.profile.rotate",
                                           "com.quenby.trevix.page.previous", "com.quenby.trevix.page.next",
                                           "com.quenby.trevix.page.goto", "com.quenby.trevix.page.indicator",
                                           "com.quenby.trevix.page.change", "com.quenby.trevix.device.brightness",
                                           "com.quenby.trevix.device.devsleep"}));
    // The row stays although it has no children. The indexes used below depend on this: Network is
    // 7 whether or not OBS Studio at 6 has actions.
    EXPECT_EQ(list->topLevelItem(6)->childCount(), 0) << "the Quenby edition ships no OBS Studio actions";
    EXPECT_EQ(list->topLevelItem(3)->childCount(), 12);
    // Toolbox, for example, is row 1 and has a tutorial object that says true. The other seven
    // rows must hold no value at all in that role, not an object that says false.
    for (int row : {0, 1, 2, 5})
        EXPECT_TRUE(list->topLevelItem(row)->data(0, TutorialRole).toJsonObject().value("SupportTutorial").toBool());
    for (int row : {3, 4, 6, 7, 8, 9, 10})
        EXPECT_FALSE(list->topLevelItem(row)->data(0, TutorialRole).isValid());
    EXPECT_EQ(list->topLevelItem(7)->data(0, DeviceListRole).toStringList(), QStringList{"Trevix[Fesko]"});
    EXPECT_FALSE(list->topLevelItem(5)->data(0, DeviceListRole).toStringList().contains("Trevix[Kelmot]"));
    EXPECT_EQ(list->topLevelItem(9)->data(0, IconPathRole), list->topLevelItem(10)->data(0, IconPathRole));

    QTreeWidgetItem *website = actionRow("com.quenby.trevix.system.website");
    ASSERT_NE(website, nullptr);
    EXPECT_EQ(website->data(0, DisplayTextRole).toString(), "Website");
    EXPECT_TRUE(QFileInfo::exists(website->data(0, IconPathRole).toString()));
    // The row keeps the name of its folder, here the action's id with ".doVideva" added, beside
    // the text and icon path meant for display.
    EXPECT_EQ(website->data(0, PluginFolderRole).toString(), "com.quenby.trevix.system.website.doVideva");
    EXPECT_EQ(list->GetNameFromUUID("com.quenby.trevix.system.website"), QStringList{"Website"});
    EXPECT_TRUE(list->GetNameFromUUID("com.example.none").isEmpty());

    const int rows = list->topLevelItemCount();
    // Building has already loaded the built-in folders, so this second call must leave the number
    // of top-level rows as it was.
    list->loadPrivatePlugins();
    EXPECT_EQ(list->topLevelItemCount(), rows) << "the built-in categories are added once";
}

TEST_F(ActionListTest, EditionsChangeTheCoreCategoryAndTheObsStudioRow)
{
    // The edition is set before build(), since the new list reads it while its rows are made. Here
    // the second argument becomes the first row's text; for QARNDovrin below, "Whatever" is
    // ignored and "Trevix" appears.
    useEdition("GRAVOS_DECK", "Gravos");
    build();
    EXPECT_EQ(topTexts().first(), "Gravos");
    EXPECT_FALSE(childIds(list->topLevelItem(0)).contains("com.quenby.trevix.device.brightness"));
    // Eleven actions here, against none in the same row under the Quenby edition.
    EXPECT_EQ(list->topLevelItem(6)->childCount(), 11);

    useEdition("QARNDovrin", "Whatever");
    build();
    EXPECT_EQ(topTexts().first(), "Trevix");

    // The check is static and outlives the list, so it applies to each later build until the empty
    // function below takes it out. While it says yes for "OBS Studio", the row is offered on
    // modelListAll; without it Trevix[Mundrik] drops out.
    KXActionTreeWidget::setPluginEnabledCheck([](const QString &title, const QString &, const QString &) { return title == "OBS Studio"; });
    build();
    EXPECT_EQ(list->topLevelItem(6)->data(0, DeviceListRole).toStringList(), list->modelLists().modelListAll);
    KXActionTreeWidget::setPluginEnabledCheck({});
    build();
    EXPECT_FALSE(list->topLevelItem(6)->data(0, DeviceListRole).toStringList().contains("Trevix[Mundrik]"));
}

TEST_F(ActionListTest, TheObsCheckReadsTheStoreCacheForTheCurrentDevice)
{
    // The cached entry names Tazmer in its device list, so the row gets the wider list for that
    // device. After the switch to Jorsk the same cache no longer matches and Trevix[Mundrik] is
    // gone; the list has to be rebuilt to see the change.
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(), R"({"plugins":[{"title":"OBS Studio","device":["Tazmer"]}]})");
    build();
    EXPECT_TRUE(list->topLevelItem(6)->data(0, DeviceListRole).toStringList().contains("Trevix[Mundrik]"));
    Utilities::saveCurrentDevice("Jorsk");
    build();
    EXPECT_FALSE(list->topLevelItem(6)->data(0, DeviceListRole).toStringList().contains("Trevix[Mundrik]"));
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(), R"({"plugins":"not a list"})");
    build();
    EXPECT_FALSE(list->topLevelItem(6)->data(0, DeviceListRole).toStringList().contains("Trevix[Mundrik]"));
}

TEST_F(ActionListTest, InstalledPluginsWithoutCategoryShareTheCustomRow)
{
    // Of these seven actions three get a row. a.two drops out because its OS list names just
    // windows, the last three because they are hidden, nameless or without states. a.linux stays
    // because linux stands beside windows, and a.mac stays too.
    installPlugin("com.example.a.doVideva", {action("a.one", "One"), action("a.two", "Two", {{"OS", QJsonArray{"windows"}}}),
                                             action("a.mac", "Mac", {{"OS", QJsonArray{"mac"}}}),
                                             action("a.linux", "Linux", {{"OS", QJsonArray{"linux", "windows"}}}),
                                             action("a.hidden", "Hidden", {{"VisibleInActionsList", false}}),
                                             action("a.nameless", ""), action("a.stateless", "S", {{"States", QJsonArray{}}})});
    // A second accepted folder suffix. Having no category either, its action lands behind those of
    // com.example.a in the same row.
    installPlugin("com.example.b.polvekPlugin", {action("b.one", "B one")});
    installPlugin("com.example.c.doVideva", {action("c.one", "C one")},
                  {{"Category", "Streaming"}, {"CategoryIcon", "cat.png"}});
    const QString quiet = installPlugin("com.example.quiet.doVideva", {action("q.hidden", "Q", {{"VisibleInActionsList", false}})},
                                        {{"CodePath", "run"}});
    TestEnvironment::writeFile(quiet + "/run", "#!/bin/sh\n");
    // Takes the execute bits away, so that finding one after build() proves that loading the
    // plug-in set it. The plug-in's one action is hidden, which ties this to loading and not to
    // having a row.
    QFile::setPermissions(quiet + "/run", QFile::ReadOwner | QFile::WriteOwner);
    installPlugin("com.example.wrong.zip", {action("w.one", "W")});
    build();

    QTreeWidgetItem *custom = group("Custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(childIds(custom), (QStringList{"a.one", "a.mac", "a.linux", "b.one"}));
    // A shared row carries the folder of the plug-in that came first; b.one does not change it.
    EXPECT_EQ(custom->data(0, PluginFolderRole).toString(), "com.example.a.doVideva");
    EXPECT_EQ(custom->data(0, IconPathRole).toString(), ":/images/CategoryIcon/customplugin.png");
    EXPECT_EQ(custom->data(0, DeviceListRole).toStringList(), list->modelLists().modelListAll);
    QTreeWidgetItem *streaming = group("Streaming");
    ASSERT_NE(streaming, nullptr);
    EXPECT_EQ(childIds(streaming), QStringList{"c.one"});
    EXPECT_TRUE(streaming->data(0, IconPathRole).toString().endsWith("com.example.c.doVideva/cat.png"));
    EXPECT_EQ(actionRow("c.one")->data(0, PluginRootRole).toString(), Utilities::getTrevixPluginsPath());
    // The case chooses no controller after build(), and the row is still marked as filtered out.
    EXPECT_TRUE(actionRow("c.one")->data(0, FilteredOutRole).toBool());
    EXPECT_EQ(actionRow("q.hidden"), nullptr);
    EXPECT_EQ(actionRow("w.one"), nullptr);
    EXPECT_TRUE(QFile::permissions(quiet + "/run") & QFile::ExeOther) << "a row-less plug-in's program still runs";
}

TEST_F(ActionListTest, ThemeRowsFindTheirPictureInsideTheImagesFolder)
{
    installTheme("one.skavelTheme", {{"Name", "One"}, {"ThemeBackgroundIcon", "bg.png"}});
    // A leading slash does not make the name absolute: "/bg.png" and "bg.png" both end at
    // Images/bg.png inside the theme's own folder.
    installTheme("two.skavelTheme", {{"Name", "Two"}, {"ThemeBackgroundIcon", "/bg.png"}});
    installTheme("three.skavelTheme", {{"Name", "Three"}, {"ThemeBackgroundIcon", "../../secret.png"}});
    build();
    for (const QString &name : {QString("One"), QString("Two")}) {
        QTreeWidgetItem *row = group(name);
        ASSERT_NE(row, nullptr);
        // The theme folders are the lower-case names, so "Two" gives
        // two.skavelTheme/Images/bg.png.
        EXPECT_EQ(row->data(0, IconPathRole).toString(),
                  KXPluginManager::themePluginsPath() + "/" + name.toLower() + ".skavelTheme/Images/bg.png");
        EXPECT_EQ(row->data(0, ThemeDeviceRole).toString(), "Tolvane");
        EXPECT_EQ(row->data(0, DeviceListRole).toStringList(), QStringList{"Tolvane"});
        EXPECT_FALSE(row->data(0, IsGroupRole).toBool());
    }
    // The row itself must still be there; what is refused is the path, which would leave the
    // Images folder.
    ASSERT_NE(group("Three"), nullptr);
    EXPECT_TRUE(group("Three")->data(0, IconPathRole).toString().isEmpty()) << "a climbing picture name is refused";
}

TEST_F(ActionListTest, LoadingOnePluginLaterAddsItsRowsAndReportsIt)
{
    // The list is built before the plug-in is put on disk, and the spy is attached after that, so
    // the signal counted can only come from the later loadPlugin call.
    build();
    QSignalSpy installed(list.get(), &KXActionTreeWidget::sigInstallPlugin);
    const QString folder = installPlugin("com.example.late.doVideva", {action("late.one", "Late")},
                                         {{"Category", "Later"}});
    list->loadPlugin("com.example.late.doVideva", Utilities::getTrevixPluginsPath(), true);
    ASSERT_EQ(installed.size(), 1);
    ASSERT_NE(group("Later"), nullptr);
    // A new category goes to the end, so the existing rows keep their indexes.
    EXPECT_EQ(list->topLevelItem(list->topLevelItemCount() - 1), group("Later"));
    // Neither a folder that is not there nor a name with an unaccepted suffix may report an
    // install, so the count stays at 1.
    list->loadPlugin("com.example.missing.doVideva", Utilities::getTrevixPluginsPath());
    list->loadPlugin("com.example.late.zip", Utilities::getTrevixPluginsPath());
    EXPECT_EQ(installed.size(), 1);
    Q_UNUSED(folder);
}

} // namespace
