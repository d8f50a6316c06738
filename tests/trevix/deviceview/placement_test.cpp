// Double-click placement from the action list onto the page a device view shows: the
// first free key that takes the action, a new page after the current one when it is full.
#include "pagesfixture.h"

#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "mainwindow/actionplacementsurface.h"

using namespace PagesTest;

TEST_F(PagesFixture, AFullPageGetsANewPageAfterItForADoubleClickedAction)
{
    buildTree();
    ASSERT_EQ(view->pageBar()->currentPage(), 1);
    // Every key of the first page holds an action.
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef())
        if (key && !key->haveAction())
            key->AddAction(ActionData(action(kPluginAction, QString())));

    KXSearchWidget panel(nullptr, true);
    KXActionTreeWidget list(nullptr, &panel);
    KXDeviceDisplayWidget *shown = view.get();
    QList<KXActionCanvasLabel *> marked;
    ActionPlacementSurface surface([shown] { return shown; }, [&marked](KXActionCanvasLabel *key) { marked << key; });
    list.setPlacementSurface(&surface);
    ActionData hotkey(QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"Name", "Hotkey"},
                                  {"States", QJsonArray{QJsonObject{}}}});
    list.AddAction(hotkey);

    // The new page lies between the first and the old second page, and it is shown.
    const QJsonArray pages = store->getProfilePages(mainName, mainFolder).value("Pages").toArray();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages.at(0).toString(), mainName);
    EXPECT_EQ(pages.at(2).toString(), pageName);
    const QString added = pages.at(1).toString();
    EXPECT_EQ(view->pageBar()->currentPage(), 2);
    EXPECT_EQ(view->pageBar()->getCurrentProfileName(), added);

    // The action is on the new page's first key, in the new page's manifest.
    KXActionCanvasLabel *placed = nullptr;
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef())
        if (key && key->getThisActionUUID() == QLatin1String("com.quenby.trevix.system.hotkey"))
            placed = key;
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getCurrentProfileName(), added);
    // The key that received it is marked with the placement overlay, once.
    EXPECT_EQ(marked, QList<KXActionCanvasLabel *>{placed});
    const QJsonObject stored =
        SceneTest::readJson(mainFolder + "/profiles/" + added + "/manifest.json").value("Actions").toObject();
    EXPECT_EQ(stored.value(placed->getActionData().coordinates).toObject().value("UUID").toString(),
              QStringLiteral("com.quenby.trevix.system.hotkey"));
}
