// The key's context menu: its entries by what the key holds, what was copied and where the
// key sits; a chosen entry calls the key; a key destroyed while its menu runs is not touched.
#include "editingtestsupport.h"
#include "rightclick.h"

#include "common/languageutilities.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

using namespace KeyTest;

namespace {

// Stand-ins named as the containers the menu recognises.
class KXMultiActionTriggerQLabel : public QWidget
{
    Q_OBJECT
};
class KXDeviceBackGroundDisplayWidget : public QWidget
{
    Q_OBJECT
};

// The menu as text: "+" a command, "-" a grey entry, "|" a separator.
QStringList entriesOf(QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("|");
        else if (auto *widget = qobject_cast<QWidgetAction *>(action))
            entries << QStringLiteral("-") + qobject_cast<QLabel *>(widget->defaultWidget())->text();
        else
            entries << QStringLiteral("+") + action->text();
    }
    return entries;
}

class KeyMenu : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // A copy another test left on the system clipboard would make Paste available.
        QApplication::clipboard()->clear();
        KXActionCanvasLabel::interactionHooks().setMenuRunner([this](QMenu *menu) {
            shown = entriesOf(menu);
            if (onShown)
                onShown(menu);
        });
    }
    void TearDown() override
    {
        KXActionCanvasLabel::interactionHooks().setMenuRunner({});
        EditingFixture::TearDown();
    }
    QStringList shown;
    std::function<void(QMenu *)> onShown;
};

} // namespace

TEST_F(KeyMenu, EntriesByKeyAndPlace)
{
    const QString copy = LanguageUtilities::text("Copy", QStringLiteral("拷贝        Ctrl+C"));
    const QString paste = LanguageUtilities::text("Paste", QStringLiteral("粘贴        Ctrl+V"));
    const QString del = LanguageUtilities::text("Delete", QStringLiteral("删除"));
    const QStringList background{"|", "-" + LanguageUtilities::text("BackgroundSelect", "背景选择"),
                                 "+" + LanguageUtilities::text("VideoBackgroundLibrary", "视频背景库"),
                                 "+" + LanguageUtilities::text("CapImage", "选择本地文件"),
                                 "+" + LanguageUtilities::text("CapShotScreen", "自由截图"),
                                 "+" + LanguageUtilities::text("ReCordVedio", "自由录制"),
                                 "+" + LanguageUtilities::text("ResetBackground", "重置背景")};
    struct Case
    {
        const char *model;
        bool holds;
        const char *parent; // "", "trigger", "background"
        QStringList expected;
    };
    const QStringList emptyTop{"-" + copy, "-" + paste};
    const QStringList heldTop{"+" + copy, "-" + paste, "|", "+" + del};
    const Case cases[] = {
        {"Orvo-Lorva", false, "", emptyTop},
        {"Orvo-Lorva", true, "", heldTop},
        {"Tazmer", true, "trigger", heldTop},
        {"Tazmer", false, "", emptyTop + background},
        {"Grelp", false, "background",
         emptyTop + background
             + QStringList{"|", "-" + LanguageUtilities::text("keyMotionEffectsLib", "按键动效库"),
                           "-" + LanguageUtilities::text("resetMotionEffects", "重置动效")}},
        {"ElbrinE", true, "background",
         heldTop + background // ElbrinE is of a family with a background screen
             + QStringList{"|", "+" + LanguageUtilities::text("SelectMotionEffects", "选择本地动效"),
                           "+" + LanguageUtilities::text("MotionEffectsLib", "动效库"),
                           "+" + LanguageUtilities::text("resetMotionEffects", "重置动效")}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> parent;
        if (QLatin1String(c.parent) == QLatin1String("trigger"))
            parent = std::make_unique<KXMultiActionTriggerQLabel>();
        else if (QLatin1String(c.parent) == QLatin1String("background"))
            parent = std::make_unique<KXDeviceBackGroundDisplayWidget>();
        auto target = keyAt(c.model, 2);
        if (parent)
            target->setParent(parent.get());
        if (c.holds)
            target->setActionData(pluginAction());
        shown.clear();
        rightClick(target.get());
        EXPECT_EQ(shown, c.expected) << c.model << " " << c.parent;
        target->setParent(nullptr);
    }
}

TEST_F(KeyMenu, AChosenEntryCallsTheKeyAndADestroyedKeyIsLeftAlone)
{
    auto target = keyAt("Orvo-Lorva", 2);
    target->setActionData(pluginAction());
    Utilities::setShowQueryDeleteActionDialogFlag(false);
    onShown = [](QMenu *menu) { menu->actions().last()->trigger(); };
    rightClick(target.get());
    EXPECT_FALSE(target->haveAction()) << "Delete ran";

    // The entry's slot destroys the key: the menu closes without touching it (the
    // sanitiser builds catch a use after free here).
    KXActionCanvasLabel *doomed = keyAt("Orvo-Lorva", 3).release();
    doomed->setActionData(pluginAction());
    onShown = [doomed](QMenu *menu) {
        delete doomed;
        for (QAction *action : menu->actions())
            action->trigger(); // the connections ended with the key
    };
    rightClick(doomed);
    SUCCEED();
}

#include "key_menu_test.moc"
