// Presses on the action list before and in edit mode: only a press on a check box that is
// shown hides or shows actions, in the list and in ActionState.db.
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "actionlist/imagebtnbox.h"
#include "actionlisttestsupport.h"

namespace {

const QString kPlugin = QStringLiteral("com.example.e.doVideva");

// Where a press lands: the group row or one of its two actions, at x in the row.
enum class Row { Group, One, Two };
struct Press
{
    Row row;
    int x;
};

// Outside edit mode x 14 is a group's expand arrow; in edit mode it is the group's check box
// and x 26 an action's check box.
constexpr int kGroupBox = 14;
constexpr int kActionBox = 26;

class EditModePress : public ActionListTest
{
protected:
    void SetUp() override
    {
        ActionListTest::SetUp();
        installPlugin(kPlugin, {action("e.one", "One"), action("e.two", "Two")}, {{"Category", "Edited"}});
        build();
        list->resize(260, 600);
        list->show();
        panel->show();
        list->setCurrentController("Keypad");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }

    QTreeWidgetItem *rowOf(Row row) const
    {
        switch (row) {
        case Row::Group:
            return group("Edited");
        case Row::One:
            return actionRow("e.one");
        case Row::Two:
            return actionRow("e.two");
        }
        return nullptr;
    }

    // A left click as the user makes it, then the paint that follows it.
    void press(const Press &at)
    {
        QTreeWidgetItem *item = rowOf(at.row);
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->isHidden());
        ASSERT_TRUE(!item->parent() || item->parent()->isExpanded()) << "the row is on the screen";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(at.x, list->visualItemRect(item).center().y()));
        list->viewport()->repaint();
    }

    void clickEditToggle()
    {
        QTest::mouseClick(panel->manageButton(), Qt::LeftButton);
        list->viewport()->repaint();
    }

    // The actions ActionState.db holds hidden, read as the next start reads them.
    static std::string storedHidden()
    {
        KXActionStateDatabaseManager::releaseInstance();
        const ActionStateMap stored = KXActionStateDatabaseManager::instance()->loadActionStates(
            KXCoreConfiguration::getSoftwareUUID(), Utilities::getCurrentDevice(), {});
        QStringList hidden;
        const QMap<QString, int> states = stored.value(kPlugin);
        for (auto it = states.cbegin(); it != states.cend(); ++it) {
            if (it.value() != 0)
                hidden << it.key();
        }
        return hidden.join(QLatin1Char(' ')).toStdString();
    }
};

} // namespace

TEST_F(EditModePress, OnlyAPressOnAShownCheckBoxHidesOrShowsActions)
{
    struct Case
    {
        const char *what;
        QList<Press> beforeEdit;
        QList<Press> inEdit;
        const char *hidden; // the actions stored hidden, in id order
    };
    const Case cases[] = {
        {"the expand arrow, then edit mode", {{Row::Group, kGroupBox}}, {}, ""},
        {"the arrow and an action where its box will be", {{Row::Group, kGroupBox}, {Row::One, kActionBox}}, {}, ""},
        {"the group's box in edit mode", {}, {{Row::Group, kGroupBox}}, "e.one e.two"},
        {"the arrow, then one action's box in edit mode", {{Row::Group, kGroupBox}}, {{Row::One, kActionBox}}, "e.one"},
        {"the group's box twice in edit mode", {}, {{Row::Group, kGroupBox}, {Row::Group, kGroupBox}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a list of its own over empty folders, as at a first start.
        TearDown();
        TestEnvironment::beginIsolatedTest(QString::fromUtf8(c.what));
        SetUp();
        ASSERT_FALSE(panel->manageButton()->isChecked());
        for (const Press &at : c.beforeEdit)
            press(at);
        clickEditToggle();
        ASSERT_TRUE(panel->manageButton()->isChecked());
        for (const Press &at : c.inEdit)
            press(at);
        clickEditToggle();
        ASSERT_FALSE(panel->manageButton()->isChecked());

        EXPECT_EQ(rowOf(Row::Group)->isHidden(), std::string(c.hidden) == "e.one e.two")
            << "the group stays in the list while one of its actions is shown";
        EXPECT_EQ(storedHidden(), c.hidden);
    }
}

// A press in edit mode that ticks nothing stays recorded; a row the wheel brings under that
// point afterwards was not pressed.
TEST_F(EditModePress, ARowScrolledUnderAnEarlierPressKeepsItsState)
{
    list->resize(260, 200);
    clickEditToggle();
    QTreeWidgetItem *toolbox = group("Toolbox");
    ASSERT_NE(toolbox, nullptr);
    const QPoint onArrow(30, list->visualItemRect(toolbox).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onArrow);
    list->viewport()->repaint();
    ASSERT_TRUE(toolbox->isExpanded()) << "a press right of the check column opens the group";

    const int before = list->verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(onArrow), list->viewport()->mapToGlobal(QPointF(onArrow)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list->viewport(), &wheel);
    ASSERT_GT(list->verticalScrollBar()->value(), before);
    QTreeWidgetItem *under = list->itemAt(onArrow);
    ASSERT_NE(under, nullptr);
    ASSERT_EQ(under->parent(), toolbox) << "an action row, whose check box holds the point, is now there";
    list->viewport()->repaint();

    const QString id = under->data(0, ActionEntryRole).toJsonObject().value("UUID").toString();
    const QString plugin = under->data(0, PluginFolderRole).toString();
    EXPECT_EQ(list->cachedActionState.value(plugin).value(id), 0) << id.toStdString();
}
