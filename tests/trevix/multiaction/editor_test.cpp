// The editor frame, the delays panel and the trigger slots against real keys and their scene.
#include "multiactiontestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"

#include "appearance/kxspinbox.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactiondelaysconfigwidget.h"
#include "multiaction/kxmultiactiontriggerqlabel.h"
#include "multiaction/kxmultiactiontriggerwidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace MultiActionTest;

namespace {

const QString kRoutine = QStringLiteral("com.quenby.trevix.multiactions.routine");
const QString kTrigger = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
const QString kWheel = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");

QJsonObject emptyEntry()
{
    return QJsonObject();
}

} // namespace

class MultiActionEditor : public EditorTest
{
};

TEST_F(MultiActionEditor, TheKindChoosesTitleListOrSlotsAndTheMoveButtons)
{
    KXMultiActionConfigWidget editor;
    editor.resize(900, 700);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    KXActionCanvasLabel *routine = multiActionKey(kRoutine, QJsonArray{item(kCounter, "A")}, QStringLiteral("Trevix-Pexley"), {}, 1);
    KXActionCanvasLabel *trigger =
        multiActionKey(kTrigger, QJsonArray{emptyEntry(), emptyEntry(), emptyEntry()}, QStringLiteral("PirrelPro"), {}, 2);
    KXActionCanvasLabel *wheel = multiActionKey(kWheel, QJsonArray{item(kCounter, "W")}, QStringLiteral("PirrelPro"), {}, 3);

    editor.setTextIndex(KXMultiActionConfigWidget::Multiaction);
    editor.setMultiActionPointer(routine);
    EXPECT_TRUE(editor.listWidget()->isVisible());
    EXPECT_FALSE(editor.triggerWidget()->isVisible());
    EXPECT_TRUE(editor.moveUpButton()->isVisible());
    EXPECT_EQ(editor.listWidget()->count(), 1);
    EXPECT_EQ(editor.doneButton()->text(), QStringLiteral("Multi Action"));

    // A random action shares the sequence's editor; its header names it, and the next
    // sequence's header is the sequence's again.
    KXActionCanvasLabel *random =
        multiActionKey(QStringLiteral("com.quenby.trevix.multiactions.random"), QJsonArray{item(kCounter, "R")},
                       QStringLiteral("Trevix-Pexley"), {}, 4);
    editor.setTextIndex(KXMultiActionConfigWidget::Multiaction);
    editor.setMultiActionPointer(random);
    EXPECT_EQ(editor.doneButton()->text(), QStringLiteral("Random Action"));
    EXPECT_TRUE(editor.listWidget()->isVisible());
    editor.setTextIndex(KXMultiActionConfigWidget::Multiaction);
    editor.setMultiActionPointer(routine);
    EXPECT_EQ(editor.doneButton()->text(), QStringLiteral("Multi Action"));

    editor.setTextIndex(KXMultiActionConfigWidget::MultiactionActionTrigger);
    editor.setMultiActionPointer(trigger);
    EXPECT_FALSE(editor.listWidget()->isVisible());
    EXPECT_TRUE(editor.triggerWidget()->isVisible());
    EXPECT_FALSE(editor.moveUpButton()->isVisible());
    EXPECT_FALSE(editor.moveDownButton()->isVisible());
    EXPECT_EQ(editor.doneButton()->text(), QStringLiteral("Action Trigger"));

    editor.setTextIndex(KXMultiActionConfigWidget::MultiactionActionWheel);
    editor.setMultiActionPointer(wheel);
    EXPECT_TRUE(editor.listWidget()->isVisible());
    EXPECT_TRUE(editor.moveDownButton()->isVisible());
    EXPECT_EQ(editor.doneButton()->text(), QStringLiteral("Action Wheel"));

    // An index out of the table keeps the title and chooses the list.
    editor.setTextIndex(6);
    EXPECT_EQ(editor.doneButton()->text(), QStringLiteral("Action Wheel"));
    EXPECT_FALSE(editor.isTriggerMode());
    editor.setTextIndex(-1);
    EXPECT_FALSE(editor.isTriggerMode());

    // The move buttons stand right of the list at 200 and 300.
    editor.resize(1000, 760);
    editor.repaint();
    const int x = editor.listWidget()->x() + editor.listWidget()->width();
    EXPECT_EQ(editor.moveUpButton()->pos(), QPoint(x, 200));
    EXPECT_EQ(editor.moveDownButton()->pos(), QPoint(x, 300));

    QSignalSpy done(&editor, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted);
    QTest::mouseClick(editor.doneButton(), Qt::LeftButton);
    EXPECT_EQ(done.size(), 1);
}

TEST_F(MultiActionEditor, SelectingASubActionShowsTheDelaysAndClearingHidesThem)
{
    KXMultiActionConfigWidget editor;
    editor.resize(900, 700);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    KXActionCanvasLabel *routine =
        multiActionKey(kRoutine, QJsonArray{item(kCounter, "A"), item(kCounter, "B")}, QStringLiteral("Trevix-Pexley"));
    editor.setTextIndex(KXMultiActionConfigWidget::Multiaction);
    editor.setMultiActionPointer(routine);
    QSignalSpy shown(&editor, &KXMultiActionConfigWidget::sigShowMultiActionDelaysConfigWidget);
    QSignalSpy hidden(&editor, &KXMultiActionConfigWidget::sigHideMultiActionDelaysConfigWidget);
    QSignalSpy current(&editor, &KXMultiActionConfigWidget::sigMultiActionCurrentItemChanged);
    KXMultiActionListWidget *list = editor.listWidget();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    EXPECT_EQ(current.last().at(1).toString(), kCounter);
    EXPECT_EQ(shown.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, list->viewport()->height() - 5));
    EXPECT_EQ(current.last().at(0).toInt(), -1);
    EXPECT_EQ(current.last().at(1).toString(), kRoutine);
    EXPECT_EQ(hidden.size(), 1);

    // A title given in the inspector lands on the sub-action's row.
    editor.setMultiActionTitle(QStringLiteral("Second"), 1);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole + 3).toString(), QStringLiteral("Second"));

    // The move buttons move the selected step.
    list->setCurrentRow(0);
    editor.moveDownButton()->click();
    EXPECT_EQ(ids(storedItems(routine)), (QStringList{"B", "A"}));
}

TEST_F(MultiActionEditor, AHiddenEditorMakesItsWidgetsOnItsFirstUseWiredAsEver)
{
    using Editor = KXMultiActionConfigWidget;
    const struct
    {
        const char *what;
        std::function<void(Editor &, KXActionCanvasLabel *)> use;
    } firstUses[] = {
        {"shown", [](Editor &e, KXActionCanvasLabel *) { e.show(); }},
        {"kind chosen", [](Editor &e, KXActionCanvasLabel *) { e.setTextIndex(Editor::MultiactionActionWheel); }},
        {"key given", [](Editor &e, KXActionCanvasLabel *key) { e.setMultiActionPointer(key); }},
        {"list asked for", [](Editor &e, KXActionCanvasLabel *) { e.listWidget(); }},
        {"done button asked for", [](Editor &e, KXActionCanvasLabel *) { e.doneButton(); }},
    };
    int slot = 0;
    for (const auto &row : firstUses) {
        SCOPED_TRACE(row.what);
        KXActionCanvasLabel *routine = multiActionKey(kRoutine, QJsonArray{item(kCounter, "A"), item(kCounter, "B")},
                                                      QStringLiteral("Trevix-Pexley"), {}, ++slot);
        QWidget parent;
        auto *editor = new KXMultiActionConfigWidget(&parent);
        editor->hide();
        parent.resize(900, 700);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // Hidden, cleared, given a title: nothing to make yet.
        editor->setMultiActionPointer(nullptr);
        editor->setMultiActionTitle(QStringLiteral("T"), 0);
        emit editor->sigDeleteMultiActionItemData();
        ASSERT_FALSE(editor->isBuilt());
        EXPECT_TRUE(editor->findChildren<QWidget *>().isEmpty());

        row.use(*editor, routine);
        ASSERT_TRUE(editor->isBuilt());
        editor->resize(900, 700);
        // Made once, with the editor's look and its inner wiring.
        const qsizetype made = editor->findChildren<QWidget *>().size();
        editor->show();
        editor->setTextIndex(KXMultiActionConfigWidget::Multiaction);
        editor->listWidget();
        EXPECT_EQ(editor->findChildren<QWidget *>().size(), made);
        editor->setMultiActionPointer(routine);
        EXPECT_EQ(editor->styleSheet(), QStringLiteral("QWidget { background-color: rgb(45, 45, 45); }"));
        EXPECT_EQ(editor->doneButton()->text(), QStringLiteral("Multi Action"));
        EXPECT_EQ(editor->listWidget()->count(), 2);
        QSignalSpy done(editor, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted);
        QSignalSpy current(editor, &KXMultiActionConfigWidget::sigMultiActionCurrentItemChanged);
        QSignalSpy delays(editor, &KXMultiActionConfigWidget::sigShowMultiActionDelaysConfigWidget);
        KXMultiActionListWidget *list = editor->listWidget();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
        ASSERT_FALSE(current.isEmpty());
        EXPECT_EQ(current.last().at(0).toInt(), 1);
        EXPECT_EQ(delays.size(), 1);
        editor->doneButton()->click();
        EXPECT_EQ(done.size(), 1);
        // The inspector's delete request reaches the list.
        emit editor->sigDeleteMultiActionItemData();
        EXPECT_EQ(editor->listWidget()->count(), 1);
        editor->setMultiActionPointer(nullptr);
    }
}

TEST_F(MultiActionEditor, TheDelaysPanelHoldsItsRangeAndReportsOnce)
{
    KXMultiActionDelaysConfigWidget panel;
    QSignalSpy reported(&panel, &KXMultiActionDelaysConfigWidget::sigDelaysChanged);
    EXPECT_EQ(panel.firstSpinBox()->value(), 1);
    EXPECT_EQ(panel.secondSpinBox()->value(), 100);
    EXPECT_EQ(panel.firstSpinBox()->suffix(), QStringLiteral(" ms"));

    panel.setMultiActionDelays(250, 100);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last(), (QList<QVariant>{250, 100}));
    reported.clear();

    // Both out of range: shown as 1 and 5000 and reported once with the whole new pair.
    panel.setMultiActionDelays(0, 9000);
    EXPECT_EQ(panel.firstSpinBox()->value(), 1);
    EXPECT_EQ(panel.secondSpinBox()->value(), 5000);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last(), (QList<QVariant>{1, 5000}));
    reported.clear();

    panel.setMultiActionDelays(1, 5000);
    EXPECT_TRUE(reported.isEmpty());

    // An arrow step reports at once; typed digits only when editing finishes.
    panel.firstSpinBox()->stepUp();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last(), (QList<QVariant>{2, 5000}));
    reported.clear();
    panel.show();
    panel.firstSpinBox()->setFocus();
    panel.firstSpinBox()->selectAll();
    QTest::keyClicks(panel.firstSpinBox(), QStringLiteral("42"));
    EXPECT_TRUE(reported.isEmpty());
    QTest::keyClick(panel.firstSpinBox(), Qt::Key_Return);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last(), (QList<QVariant>{42, 5000}));
    EXPECT_EQ(panel.firstSpinBox()->value(), 42);

    // A direct call without a sender reports nothing.
    reported.clear();
    panel.onDelaysChanged(0);
    EXPECT_TRUE(reported.isEmpty());
}

class TriggerSlots : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // A slot that holds an action asks before it takes another: the user agrees.
        KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer([] { return KeyInteractionHooks::ReplaceAnswer{true, false}; });
        KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer([] { return KeyInteractionHooks::ReplaceAnswer{true, false}; });
    }
    void TearDown() override
    {
        KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer({});
        KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer({});
        EditorTest::TearDown();
    }

    KXActionCanvasLabel *triggerKey(const QJsonArray &entries, int location = 1)
    {
        return multiActionKey(kTrigger, entries, QStringLiteral("PirrelPro"), {}, location);
    }

    // Drops an action-list drag on the slot's key, as a user does.
    static void dropOnSlot(KXMultiActionTriggerQLabel *slot, const QMimeData *mime)
    {
        KXActionCanvasLabel *inner = slot->innerKey();
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(inner, &enter);
        QDropEvent drop(QPointF(40, 40), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(inner, &drop);
    }
};

TEST_F(TriggerSlots, ADropWritesOnlyItsSlotAndDeletesLeaveAnEmptyObject)
{
    KXActionCanvasLabel *press = multiActionKey(kTrigger, QJsonArray(), QStringLiteral("PirrelPro"), {}, 9);
    Q_UNUSED(press)
    const QJsonObject existing = item(kCounter, "keep-me");
    KXActionCanvasLabel *key = triggerKey(QJsonArray{existing, emptyEntry(), emptyEntry()});
    key->setController(QStringLiteral("Knob"));
    KXMultiActionTriggerWidget editor;
    editor.resize(600, 400);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.setMultiActionPointer(key);

    // Placed in one centred row.
    EXPECT_EQ(editor.slotAt(1)->pos(), QPoint(150, 180));
    EXPECT_EQ(editor.slotAt(0)->pos(), QPoint(260, 180));
    EXPECT_EQ(editor.slotAt(2)->pos(), QPoint(370, 180));
    EXPECT_TRUE(editor.slotAt(0)->haveAction());
    EXPECT_FALSE(editor.slotAt(1)->haveAction());

    QSignalSpy current(&editor, &KXMultiActionTriggerWidget::sigMultiActionCurrentItemChanged);
    QJsonObject counter{{"UUID", kCounter}, {"Name", "Counter"}, {"Icon", "images/counter"},
                        {"States", QJsonArray{QJsonObject{{"Image", "images/counter"}}}}};
    auto drag = actionListDrag(counter, Utilities::getTrevixPluginsPath(), kPluginFolderName);
    dropOnSlot(editor.slotAt(1), drag.get());
    QJsonArray stored = storedItems(key);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.at(1).toObject().value("UUID").toString(), kCounter);
    // The untouched slots keep their record and id; the empty one stays an empty object.
    EXPECT_EQ(stored.at(0).toObject().value("ActionID").toString(), QStringLiteral("keep-me"));
    EXPECT_EQ(stored.at(2).toObject(), QJsonObject());
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    EXPECT_EQ(current.last().at(1).toString(), kCounter);
    // The slot key left no entry of its own in the scene.
    const QJsonObject actions =
        SceneTest::readJson(sceneFolder + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject();
    for (auto it = actions.begin(); it != actions.end(); ++it)
        EXPECT_NE(it.value().toObject().value("UUID").toString(), kCounter) << it.key().toStdString();

    // The same action dropped twice gets a new id each time.
    const QString firstId = stored.at(1).toObject().value("ActionID").toString();
    dropOnSlot(editor.slotAt(1), drag.get());
    const QString secondId = storedItems(key).at(1).toObject().value("ActionID").toString();
    EXPECT_NE(firstId, secondId);

    // Deleting the press slot empties entry 0 only and announces entry 0's sub-action.
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(1);
    plugins.clear();
    KXMultiActionTriggerQLabel *middle = editor.slotAt(0);
    QTest::keyClick(middle, Qt::Key_Delete);
    stored = storedItems(key);
    EXPECT_EQ(stored.at(0).toObject(), QJsonObject());
    EXPECT_EQ(stored.at(1).toObject().value("ActionID").toString(), secondId);
    const auto gone = plugins.eventsNamed(QStringLiteral("willDisappear"));
    ASSERT_FALSE(gone.isEmpty());
    EXPECT_EQ(gone.last().context, QStringLiteral("keepme"));
    EXPECT_EQ(current.last().at(0).toInt(), 0);
    EXPECT_FALSE(middle->haveAction());
}

TEST_F(TriggerSlots, ShortArraysArePaddedAndSlotKeysRegisteredOncePerKey)
{
    KXActionCanvasLabel *shortKey = triggerKey(QJsonArray{QJsonValue(5)}, 1);
    KXActionCanvasLabel *other = triggerKey(QJsonArray{emptyEntry(), emptyEntry(), emptyEntry()}, 2);
    KXMultiActionTriggerWidget editor;
    editor.setMultiActionPointer(shortKey);
    EXPECT_EQ(storedItems(shortKey).size(), 3);
    EXPECT_FALSE(editor.slotAt(0)->haveAction()); // a non-object entry reads as empty
    editor.setMultiActionPointer(shortKey);
    editor.setMultiActionPointer(shortKey);
    EXPECT_EQ(shortKey->model().image().triggerItemKeyCount(), 3);
    editor.setMultiActionPointer(other);
    EXPECT_EQ(shortKey->model().image().triggerItemKeyCount(), 0);
    EXPECT_EQ(other->model().image().triggerItemKeyCount(), 3);
    editor.setMultiActionPointer(nullptr);
    EXPECT_EQ(other->model().image().triggerItemKeyCount(), 0);
}

TEST_F(TriggerSlots, TheBackgroundSelectsTheTriggerAndDoubleClicksOpenNothing)
{
    KXActionCanvasLabel *key = triggerKey(QJsonArray{item(kCounter, "p"), emptyEntry(), emptyEntry()});
    KXMultiActionTriggerWidget editor;
    editor.resize(600, 400);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.setMultiActionPointer(key);
    QSignalSpy current(&editor, &KXMultiActionTriggerWidget::sigMultiActionCurrentItemChanged);
    QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current.last().at(0).toInt(), -1);
    EXPECT_EQ(current.last().at(1).toString(), kTrigger);

    QSignalSpy opened(editor.slotAt(0)->innerKey(), &KXActionCanvasLabel::sigDoubleClickedMultiActionTrigger);
    QTest::mouseClick(editor.slotAt(0)->innerKey(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(current.last().at(0).toInt(), 0);
    EXPECT_EQ(current.last().at(1).toString(), kCounter);
    QTest::mouseDClick(editor.slotAt(0)->innerKey(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_TRUE(opened.isEmpty());
}
