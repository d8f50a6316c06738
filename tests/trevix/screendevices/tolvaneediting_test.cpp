// Editing the Tolvane strip: the item limit, reordering keys, moving and deleting cards,
// dropping a theme (also one whose pictures cannot be copied), copy and paste.
#include "tolvanestrip_fixture.h"

#include "keyboardmacros/macrorecorder.h"
#include "keys/keyclipboard.h"
#include "kxlibrary/kxsimulatedmacrokeyboard.h"

#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QMimeData>
#include <QTest>

TEST_F(TolvaneStripTest, TheStripHoldsThirtySixItems)
{
    QJsonArray items;
    // 35 items are one short of the limit, so another may still be added and no warning appears.
    for (int i = 0; i < 35; ++i)
        items.append(keyRecord(108));
    TolvaneShowWidget *widget = makeStrip(items);
    EXPECT_TRUE(widget->canAddAction());
    EXPECT_TRUE(warnings.isEmpty());
    items.append(keyRecord(108));
    widget = makeStrip(items);
    EXPECT_FALSE(widget->canAddAction());
    // The first strip left no warning, so the one counted here comes from the strip with 36 items.
    // It is given as the limit is reached, not when a further item is tried.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("36 items"))) << warnings.first().toStdString();
}

TEST_F(TolvaneStripTest, MovingAndDeletingCardsShiftsTheCardsBetween)
{
    TolvaneShowWidget *widget = makeStrip({cardRecord(1), cardRecord(2), cardRecord(3), cardRecord(4)});
    // A copy of the list in its first order. The checks below go by these positions, whichever
    // page a card has moved to.
    const QList<KXActionCanvasLabel *> cards = widget->getListLable();
    // The card of page 1 goes to page 4, and the cards of pages 2, 3 and 4 each move one page left
    // to fill the gap.
    ASSERT_TRUE(widget->moveCardToPage(cards.at(0), 4));
    QList<int> pages;
    for (KXActionCanvasLabel *card : cards)
        pages.append(TolvaneShowWidget::getCardPageIndex(card));
    EXPECT_EQ(pages, (QList<int>{4, 1, 2, 3}));
    widget->updateDisplay();
    // To an empty page: nobody else moves.
    EXPECT_TRUE(widget->moveCardToPage(cards.at(1), 9));
    EXPECT_EQ(TolvaneShowWidget::getCardPageIndex(cards.at(2)), 2);
    // A move to the page the card is already on changes nothing and is reported as false.
    EXPECT_FALSE(widget->moveCardToPage(cards.at(2), 2));

    widget->updateDisplay();
    // Deleting the card of page 2 moves those above it one page left.
    widget->deleteActionItem(cards.at(2));
    // Before the deletion the remaining cards were on pages 3, 4 and 9; now they are on 2, 3 and
    // 8. The card on page 9 moves too, although the pages before it are empty.
    EXPECT_EQ(TolvaneShowWidget::getCardPageIndex(cards.at(3)), 2);
    EXPECT_EQ(TolvaneShowWidget::getCardPageIndex(cards.at(0)), 3);
    EXPECT_EQ(TolvaneShowWidget::getCardPageIndex(cards.at(1)), 8);
    EXPECT_EQ(widget->getListLable().size(), 3);
}

TEST_F(TolvaneStripTest, AThemeWhosePicturesCannotBeCopiedLeavesTheSceneAsItWas)
{
    writeScene({});
    openKeyboard();
    QDir().mkpath(sceneFolder + "/Images");
    SceneTest::writeFile(sceneFolder + "/Images/old.png", "old");
    const QString theme = SceneTest::profilesRoot() + "/theme";
    QDir().mkpath(theme + "/Images");
    SceneTest::writeFile(theme + "/Images/new.png", "new");

    strip = std::make_unique<TolvaneShowWidget>(view->currentController());
    tame(strip.get());
    load(strip.get());
    strip->show();
    // Read after loading and showing, so that anything the strip writes while opening is not
    // mistaken for a change made by the failed drop.
    const QByteArray manifestBefore = SceneTest::readFile(sceneFolder + "/manifest.json");
    const auto folders = [this] {
        // The wildcard also finds folders whose names merely begin with Images, so a working or
        // backup copy left behind by a drop would show up in the list.
        return QDir(sceneFolder).entryList({"Images*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    };

    QMimeData mime;
    mime.setObjectName("kxTheme");
    // The drag is recognised by its object name, and the theme's folder and data travel as dynamic
    // properties, so no MIME format is set.
    mime.setProperty("kxThemePath", theme);
    mime.setProperty("kxThemeData", QJsonObject{{"isTheme", true}, {"Name", "Theme"}});
    const auto drop = [&] {
        // The drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.get(), &event);
    };

    // Stands in for a copy that breaks off: it leaves one file at the target and then reports
    // failure. That file must not turn up in the scene's Images folder.
    strip->setFolderCopy([](const QString &, const QString &to) {
        QDir().mkpath(to);
        SceneTest::writeFile(to + "/half.png", "half");
        return false;
    });
    drop();
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(QFile::exists(sceneFolder + "/Images/old.png"));
    EXPECT_FALSE(QFile::exists(sceneFolder + "/Images/half.png"));
    EXPECT_EQ(SceneTest::readFile(sceneFolder + "/manifest.json"), manifestBefore);
    EXPECT_EQ(folders(), QStringList{"Images"});

    // An empty function brings the ordinary copying back, and the same drop is then expected to
    // succeed.
    strip->setFolderCopy({});
    drop();
    runPending();
    // Still the single warning of the failed drop; the successful one adds none.
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(QFile::exists(sceneFolder + "/Images/new.png"));
    // The theme's pictures replace the scene's folder and are not merged into it, so the old
    // picture is gone.
    EXPECT_FALSE(QFile::exists(sceneFolder + "/Images/old.png"));
    EXPECT_EQ(folders(), QStringList{"Images"});
    const QJsonObject manifest = SceneTest::readJson(sceneFolder + "/manifest.json");
    EXPECT_TRUE(manifest.value("isTheme").toBool());
    // The scene takes over the theme flag but not the theme's name.
    EXPECT_NE(manifest.value("Name").toString(), QStringLiteral("Theme"));
    EXPECT_TRUE(strip->themeMode());
}

TEST_F(TolvaneStripTest, CopiedItemsArePastedAtTheEndWithFreshIds)
{
    TolvaneShowWidget *widget = makeStrip({keyRecord(231), keyRecord(108)});
    const QList<KXActionCanvasLabel *> items = widget->getListLable();
    // Ctrl+V with nothing copied: nothing.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // The list is static and may hold entries from elsewhere. qDeleteAll() frees the objects but
    // leaves their pointers in the list, so clear() has to follow.
    qDeleteAll(TolvaneShowWidget::sharedMimeDataList());
    TolvaneShowWidget::sharedMimeDataList().clear();
    QApplication::sendEvent(widget, &paste);
    EXPECT_EQ(widget->getListLable().size(), 2);

    // Marks the first item as chosen and the second as not, so Ctrl+C puts exactly one entry in
    // the shared list.
    items.at(0)->changeToClickStyles();
    static_cast<DeviceViewSceneKey &>(*items.at(1)).changeToReleaseStyles();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(widget, &copy);
    ASSERT_EQ(TolvaneShowWidget::sharedMimeDataList().size(), 1);
    QApplication::sendEvent(widget, &paste);
    ASSERT_EQ(widget->getListLable().size(), 3);
    KXActionCanvasLabel *pasted = widget->getListLable().last();
    EXPECT_EQ(pasted->getActionData().UUID, items.at(0)->getActionData().UUID);
    // The paste keeps the action's UUID but needs an ActionID of its own, or the two items could
    // not be told apart.
    EXPECT_NE(pasted->getActionData().ActionID, items.at(0)->getActionData().ActionID);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*pasted).getTouchbarWidth(), 231);
    EXPECT_EQ(storedActions().value("touchbar").toObject().value("Actions").toArray().size(), 3);
    // The shared list keeps its entry for the next paste.
    EXPECT_EQ(TolvaneShowWidget::sharedMimeDataList().size(), 1);

    // Copying again replaces the earlier entry: one paste adds one item, and it has the width 108
    // of the second item and not 231.
    widget->copyItem(items.at(1));
    widget->pasteAction();
    EXPECT_EQ(widget->getListLable().size(), 4);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*widget->getListLable().last()).getTouchbarWidth(), 108);
    qDeleteAll(TolvaneShowWidget::sharedMimeDataList());
    TolvaneShowWidget::sharedMimeDataList().clear();
}

// The Tolvane's view draws none of its keyboard's keys: the strip's menus (the background's
// and an item's) open the editor of the keyboard's on-board macros, where the key to bind is
// chosen; what is recorded and bound there reaches the keyboard.
TEST_F(TolvaneStripTest, TheStripsMenusOpenTheMacroEditorForAKeyChosenThere)
{
    MacroRecorderTimings timings;
    timings.readDelayMs = 0;
    timings.deferredRefreshMs = 0;
    timings.sendGuardMs = 0;
    // Set before any editor exists, because the editor is created from the strip's menu, where the
    // test cannot hand it timings of its own.
    MacroRecorder::setDefaultTimings(timings);
    const auto restoreTimings = qScopeGuard([] { MacroRecorder::setDefaultTimings(MacroRecorderTimings()); });
    TolvaneShowWidget *widget = makeStrip({keyRecord(108)});
    const std::shared_ptr<KXSimulatedMacroKeyboard> macros = simulated->enableMacroKeyboard(MacroModeBinary);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));

    // A right press where the user gives it; the menu that opens chooses "Macro Recorder".
    const auto chooseFromMenu = [](QWidget *target, QPoint at) {
        bool offered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the action is triggered, so that an event loop started by the action
            // cannot run this handler a second time.
            poll.stop();
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("Macro Recorder")) {
                    offered = true;
                    action->trigger();
                }
            }
            menu->close();
        });
        poll.start(10);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        return offered;
    };
    const auto openEditors = [] {
        QList<MacroRecorder *> found;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *editor = qobject_cast<MacroRecorder *>(top); editor && editor->isVisible())
                found << editor;
        return found;
    };

    QWidget *area = widget->stripArea();
    // The point is 5 pixels from the right end, clear of the single item at 108 wide, so the press
    // reaches the background.
    ASSERT_TRUE(chooseFromMenu(area, QPoint(area->width() - 5, area->height() / 2))) << "the strip's menu offers the editor";
    const QList<MacroRecorder *> editors = openEditors();
    ASSERT_EQ(editors.size(), 1);
    MacroRecorder *editor = editors.first();
    ASSERT_NE(editor->keyChoice(), nullptr) << "the key is chosen in the editor";
    KXActionCanvasLabel *item = widget->getListLable().first();
    ASSERT_TRUE(chooseFromMenu(item, QPoint(5, 5))) << "an item's menu offers it too";
    // The lists hold pointers, so equality means the same editor object and no other visible one.
    EXPECT_EQ(openEditors(), editors) << "the open editor comes back, no second one";

    editor->keyChoice()->setValue(42);
    EXPECT_EQ(editor->keyIndex(), 42);
    editor->recordButton()->click();
    ASSERT_TRUE(editor->isRecording());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0);
    QApplication::sendEvent(editor, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0);
    QApplication::sendEvent(editor, &up);
    // The second click on the same button ends the recording, which has to happen before the macro
    // is bound.
    editor->recordButton()->click();
    editor->bindButton()->click();
    // One press and one release make two recorded actions. The macro reaches the simulated
    // keyboard after the click returns, hence the wait.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return macros->macro(0).actionCount == 2; }, 10000));
    EXPECT_EQ(macros->macro(0).bindKeyCount, 1);
    EXPECT_EQ(macros->macro(0).bindKeys[0], 42);
    editor->close();
}
