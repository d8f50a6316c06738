// Rebuilding one plug-in's rows after its manifest changed.
#include <QSignalSpy>

#include "actionlisttestsupport.h"

namespace {

// Checks that a changed manifest replaces the rows of its own plug-in and no others. The tests
// write a new manifest with installPlugin, have the manager load it through reloadManifest, and
// then ask the list to update, in that order. An update for a plug-in with no rows yet has to load
// it instead.
class ActionListRebuild : public ActionListTest
{
protected:
    static QString root() { return QDir::toNativeSeparators(Utilities::getTrevixPluginsPath()); }
    void reloadManifest(const QString &folder) { manager->loadPlugin(root() + "/" + folder); }
};

} // namespace

TEST_F(ActionListRebuild, NewManifestReplacesOnlyThatPluginsRows)
{
    installPlugin("com.example.r.doVideva", {action("r.one", "One"), action("r.two", "Two")});
    installPlugin("com.example.o.doVideva", {action("o.one", "Other")});
    // Installed in this order: folders made in the same instant are told apart by these times.
    TestEnvironment::setModificationTime(root() + "/com.example.r.doVideva", 1700000000);
    // The later time puts o.one behind the two rows of r in the shared group.
    TestEnvironment::setModificationTime(root() + "/com.example.o.doVideva", 1700000100);
    build();
    list->setCurrentController("Keypad");
    const QString custom = list->customCategoryName();
    ASSERT_EQ(childIds(group(custom)), (QStringList{"r.one", "r.two", "o.one"}));

    installPlugin("com.example.r.doVideva", {action("r.two", "Two"), action("r.three", "Three")});
    reloadManifest("com.example.r.doVideva");
    // The manifest now lacks r.one and adds r.three. The rebuilt rows go to the end of the shared
    // group, so o.one, which was last, comes first afterwards.
    list->updatePluginShow("com.example.r.doVideva", root());
    EXPECT_EQ(childIds(group(custom)), (QStringList{"o.one", "r.two", "r.three"}));

    // A manifest with nothing to show leaves the rows; another root is not touched.
    installPlugin("com.example.r.doVideva", {action("r.hidden", "H", {{"VisibleInActionsList", false}})});
    reloadManifest("com.example.r.doVideva");
    list->updatePluginShow("com.example.r.doVideva", root());
    // Same folder name but a different root, so this call must find no plug-in to rebuild.
    list->updatePluginShow("com.example.r.doVideva", TestEnvironment::currentHome());
    EXPECT_EQ(childIds(group(custom)), (QStringList{"o.one", "r.two", "r.three"}));
}

TEST_F(ActionListRebuild, AnUpdateOfAPluginHiddenByTheTabRebuildsInsteadOfLoadingTwice)
{
    installPlugin("com.example.k.doVideva", {action("k.one", "Knob only", {{"Controllers", QJsonArray{"Knob"}}})},
                  {{"Category", "Knobs"}});
    build();
    // The plug-in supports only "Knob", so this tab hides it. Its group row stays in the tree,
    // which is why group still finds it and topLevelItemCount includes it.
    list->setCurrentController("Keypad");
    ASSERT_TRUE(group("Knobs"));
    const int rows = list->topLevelItemCount();

    installPlugin("com.example.k.doVideva", {action("k.one", "Knob only", {{"Controllers", QJsonArray{"Knob"}}}),
                                             action("k.two", "Second", {{"Controllers", QJsonArray{"Knob"}}})},
                  {{"Category", "Knobs"}});
    reloadManifest("com.example.k.doVideva");
    QSignalSpy installed(list.get(), &KXActionTreeWidget::sigInstallPlugin);
    // A hidden row must count as present. Were the plug-in taken for missing, it would be loaded
    // again and the row count would grow by one.
    list->requestUpdatePlugin("com.example.k.doVideva", root());
    EXPECT_EQ(list->topLevelItemCount(), rows) << "no second entry";
    EXPECT_EQ(childIds(group("Knobs")), (QStringList{"k.one", "k.two"}));
    EXPECT_EQ(installed.count(), 1);

    // A plug-in that has no rows yet is loaded.
    installPlugin("com.example.n.doVideva", {action("n.one", "N")}, {{"Category", "Fresh"}});
    // No reloadManifest comes before this call: the update request itself has to bring in a
    // plug-in that was installed after build.
    list->requestUpdatePlugin("com.example.n.doVideva", root());
    EXPECT_TRUE(group("Fresh"));
}
