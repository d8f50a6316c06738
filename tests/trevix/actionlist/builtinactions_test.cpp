// One built-in folder turned into rows: the entry test, skipped ids, texts and the overrides.
#include "actionlist/builtinactioncatalogue.h"
#include "actionlisttestsupport.h"

namespace {

// The list is built once in SetUp, and the cases then call loadPrivatePluginActions themselves,
// with a table and a parent row made here. The entries under test thus come from the case and not
// from a folder's manifest.
class BuiltinActions : public ActionListTest
{
protected:
    void SetUp() override
    {
        ActionListTest::SetUp();
        build();
        root = TestEnvironment::currentHome() + "/builtins";
    }

    // Makes the one-entry map, keyed by folder name, that loadPrivatePluginActions searches. With
    // privateApi false the entry is turned down even when its action is complete.
    QHash<QString, QJsonObject> table(const QString &folder, const QJsonArray &actions, bool privateApi = true)
    {
        return {{folder, QJsonObject{{"PrivateAPI", privateApi}, {"Actions", actions}}}};
    }

    // Starts with no children, so childCount() later tells exactly what a load added. The list
    // takes ownership in addTopLevelItem, so a case must not delete the row.
    QTreeWidgetItem *freshGroup(const QString &name)
    {
        auto *row = new QTreeWidgetItem(0);
        row->setData(0, IsGroupRole, true);
        row->setData(0, DisplayTextRole, name);
        list->addTopLevelItem(row);
        return row;
    }

    QString root;
};

TEST_F(BuiltinActions, TheEntryTestDecidesTheResultAndSkippedIdsMakeNoRow)
{
    const QString folder = "com.quenby.trevix.quicktool.doVideva";
    QTreeWidgetItem *row = freshGroup("Tools");
    // The first three calls break one condition at a time: PrivateAPI is false, the parent row is
    // null, and the table's key is "other.doVideva" while another folder is asked for.
    EXPECT_FALSE(list->loadPrivatePluginActions(row, table(folder, {action("com.quenby.trevix.quicktool.calculator", "C")}, false),
                                                root, folder));
    EXPECT_FALSE(list->loadPrivatePluginActions(nullptr, table(folder, {}), root, folder));
    EXPECT_FALSE(list->loadPrivatePluginActions(row, table("other.doVideva", {}), root, folder));
    // An accepted entry without a usable action also gives false: x has an empty name, y has no
    // states and z is hidden from the list.
    EXPECT_FALSE(list->loadPrivatePluginActions(
        row, table(folder, {action("x", ""), action("y", "Y", {{"States", QJsonArray{}}}),
                            action("z", "Z", {{"VisibleInActionsList", false}})}),
        root, folder));
    // The mail id is one the catalogue skips. The result is still true while childCount() stays 0,
    // so true does not promise that a row was added.
    EXPECT_TRUE(list->loadPrivatePluginActions(row, table(folder, {action("com.quenby.trevix.quicktool.mail", "Mail")}),
                                               root, folder));
    EXPECT_EQ(row->childCount(), 0);
    EXPECT_TRUE(list->loadPrivatePluginActions(row, table(folder, {action("com.example.unnamed", "U")}), root, folder));
    ASSERT_EQ(row->childCount(), 1);
    EXPECT_FALSE(row->child(0)->data(0, DeviceListRole).isValid()) << "an id no rule names gets no list";
}

TEST_F(BuiltinActions, TranslatedTextsWinAndTheMicrophoneListDependsOnItsGroup)
{
    const QString folder = "com.quenby.trevix.quickcontrol.doVideva";
    const QString mic = "com.quenby.trevix.quickcontrol.microphone";
    // The file gives the microphone a name but no tooltip. The name must therefore replace "Mic"
    // from the manifest, while the tooltip falls back to "Manifest tip".
    TestEnvironment::writeFile(root + "/" + folder + "/en.json",
                               QJsonDocument(QJsonObject{{mic, QJsonObject{{"Name", "Microphone (en)"}}}}).toJson());
    const auto builtins = table(folder, {action(mic, "Mic", {{"Tooltip", "Manifest tip"}}),
                                         action("com.quenby.trevix.system.volume", "Volume")});
    QTreeWidgetItem *toolbox = freshGroup("Toolbox");
    QTreeWidgetItem *other = freshGroup("Elsewhere");
    // The same table goes under two parents that differ in their text, so a difference in the
    // microphone's device list can come only from the group.
    ASSERT_TRUE(list->loadPrivatePluginActions(toolbox, builtins, root, folder));
    ASSERT_TRUE(list->loadPrivatePluginActions(other, builtins, root, folder));
    EXPECT_EQ(toolbox->child(0)->data(0, DisplayTextRole).toString(), "Microphone (en)");
    EXPECT_EQ(toolbox->child(0)->data(0, Qt::ToolTipRole).toString(), "Manifest tip");
    EXPECT_EQ(toolbox->child(0)->data(0, DeviceListRole).toStringList(), BuiltinActionCatalogue::microphoneToolboxModels());
    EXPECT_EQ(other->child(0)->data(0, DeviceListRole).toStringList(),
              BuiltinActionCatalogue::deviceList(mic, list->modelLists(), "Quenby"));
    // Child 1 is the volume action, second in the table. Its list is modelListD under a parent
    // that is not the toolbox.
    EXPECT_EQ(other->child(1)->data(0, DeviceListRole).toStringList(), list->modelLists().modelListD);
    EXPECT_EQ(toolbox->child(0)->data(0, IconPathRole).toString(), root + "/" + folder + "/a.png");
}

} // namespace
