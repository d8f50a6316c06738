// Rows painted into an image: offsets, check boxes, the NEW badge and dot, the tutorial button.
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "actionlist/imagebtnbox.h"
#include "actionlist/kxactiontreewidgetitemdelegate.h"
#include "actionlisttestsupport.h"

namespace {

constexpr int kWidth = 260;

class Painting : public ActionListTest
{
protected:
    void SetUp() override
    {
        ActionListTest::SetUp();
        installPlugin("com.example.p.doVideva",
                      {action("p.one", "One", {{"Icon", "missing.png"}}), action("p.two", "Two")},
                      {{"Category", "Painted"}, {"SupportTutorial", true}, {"Tutorial", "https://example.invalid/t"}});
        build();
        list->resize(kWidth, 600);
        list->setCurrentController("Keypad");
        plugin = group("Painted");
        ASSERT_NE(plugin, nullptr);
    }

    QImage paint(QTreeWidgetItem *item, int height)
    {
        QImage image(kWidth, height, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = QRect(0, 0, kWidth, height);
        option.state &= ~QStyle::State_MouseOver;
        list->itemDelegate()->paint(&painter, option, list->indexFromItem(item));
        return image;
    }

    static bool near(QRgb pixel, QColor expected, int tolerance = 14)
    {
        const QColor c(pixel);
        return qAbs(c.red() - expected.red()) <= tolerance && qAbs(c.green() - expected.green()) <= tolerance
               && qAbs(c.blue() - expected.blue()) <= tolerance;
    }

    QTreeWidgetItem *plugin = nullptr;
};

const QColor kGroupFill(45, 45, 45);
const QColor kActionFill(35, 35, 35);
const QColor kBlue(0, 120, 255);
const QColor kBadgeRed(220, 50, 50);
const QColor kCustomIcon(70, 70, 80);

TEST_F(Painting, AnActionRowShowsItsIconAndNewDotAndMovesRightInEditMode)
{
    QTreeWidgetItem *one = actionRow("p.one");
    const int cy = (0 + 39) / 2;
    QImage image = paint(one, 40);
    EXPECT_TRUE(near(image.pixel(5, cy), kActionFill));
    EXPECT_TRUE(near(image.pixel(42 - 6, cy + 6), kCustomIcon)) << "a missing icon shows the custom-plug-in icon";
    EXPECT_TRUE(near(image.pixel(kWidth - 1 - 12, cy), kBlue)) << "the NEW dot";

    panel->manageButton()->setChecked(true);
    image = paint(one, 40);
    EXPECT_EQ(panel->manageButton()->indent, 25);
    EXPECT_TRUE(near(image.pixel(42 - 6, cy + 6), kActionFill)) << "the icon moved 25 pixels right";
    EXPECT_TRUE(near(image.pixel(67 - 6, cy + 6), kCustomIcon));
    EXPECT_TRUE(near(image.pixel(26 - 5, cy - 5), kBlue)) << "the check box of a shown action";
    EXPECT_TRUE(near(image.pixel(kWidth - 1 - 12, cy), kActionFill)) << "no dot in edit mode";

    // A click recorded inside the box hides the action and unticks the box.
    list->recordClick("One", QPoint(26, cy));
    image = paint(one, 40);
    EXPECT_EQ(list->cachedActionState.value("com.example.p.doVideva").value("p.one"), 1);
    EXPECT_TRUE(list->recordedClickText().isEmpty());
    EXPECT_TRUE(near(image.pixel(26, cy), kActionFill)) << "the unticked box is dark inside";
    panel->manageButton()->setChecked(false);
    EXPECT_EQ(panel->manageButton()->indent, 25);
    paint(one, 40);
    EXPECT_EQ(panel->manageButton()->indent, 0);
}

TEST_F(Painting, AGroupRowShowsTheNewBadgeAndMakesRoomForTheTutorialButton)
{
    const int cy = (0 + 49) / 2;
    QImage image = paint(plugin, 50);
    EXPECT_TRUE(near(image.pixel(kWidth / 2, 5), kGroupFill));
    const QRect badge(kWidth - 1 - 46, cy - 9, 36, 18);
    EXPECT_TRUE(near(image.pixel(badge.right() - 4, cy), kBadgeRed)) << "the NEW badge";
    const QRect tutorial = list->actionTutorialButtonRect(QRect(0, 0, kWidth, 50), true);
    EXPECT_EQ(tutorial, QRect(kWidth - 1 - 68, cy - 10, 20, 20));
    EXPECT_TRUE(near(image.pixel(tutorial.left() + 3, tutorial.center().y()), QColor(120, 120, 120)));

    list->setPluginListEditMode(true);
    panel->manageButton()->setChecked(true);
    image = paint(plugin, 50);
    EXPECT_TRUE(near(image.pixel(badge.right() - 4, cy), kGroupFill)) << "no badge in edit mode";
    const QRect moved = list->actionTutorialButtonRect(QRect(0, 0, kWidth, 50), false);
    EXPECT_TRUE(near(image.pixel(moved.left() + 3, moved.center().y()), QColor(120, 120, 120)));
    EXPECT_TRUE(near(image.pixel(14 - 5, cy - 5), kBlue)) << "the plug-in's check box";

    // Clicking it hides every shown action of the plug-in.
    list->recordClick("Painted", QPoint(14, cy));
    paint(plugin, 50);
    EXPECT_EQ(list->cachedActionState.value("com.example.p.doVideva"),
              (QMap<QString, int>{{"p.one", 1}, {"p.two", 1}}));
    list->recordClick("Painted", QPoint(14, cy));
    paint(plugin, 50);
    EXPECT_EQ(list->cachedActionState.value("com.example.p.doVideva"),
              (QMap<QString, int>{{"p.one", 0}, {"p.two", 0}}));
}

// The plug-in's check box follows its actions: ticked, partly ticked, unticked.
TEST_F(Painting, TheGroupBoxShowsWhetherAllSomeOrNoneOfItsActionsAreShown)
{
    const int cy = (0 + 49) / 2;
    panel->manageButton()->setChecked(true);
    const struct
    {
        int one;
        int two;
        bool blue;  // the blue box: ticked or partly
        bool white; // the white mark's middle row: the bar of the partly ticked box
    } rows[] = {
        {0, 0, true, false},
        {1, 0, true, true},
        {0, 1, true, true},
        {1, 1, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.one << ", " << row.two);
        list->cachedActionState["com.example.p.doVideva"] = {{"p.one", row.one}, {"p.two", row.two}};
        const QImage image = paint(plugin, 50);
        EXPECT_EQ(near(image.pixel(14 - 5, cy - 5), kBlue), row.blue);
        // The partly ticked box is white across its middle, where the tick leaves blue.
        bool whiteBar = true;
        for (int x = 14 - 3; x <= 14 + 3; ++x)
            whiteBar = whiteBar && near(image.pixel(x, cy), Qt::white, 40);
        EXPECT_EQ(whiteBar, row.white);
    }
    // A click on the partly ticked box hides every action of the plug-in.
    list->cachedActionState["com.example.p.doVideva"] = {{"p.one", 1}, {"p.two", 0}};
    list->recordClick("Painted", QPoint(14, cy));
    paint(plugin, 50);
    EXPECT_EQ(list->cachedActionState.value("com.example.p.doVideva"), (QMap<QString, int>{{"p.one", 1}, {"p.two", 1}}));
}

TEST_F(Painting, TutorialRectanglesFollowTheRowAndTheBadge)
{
    EXPECT_EQ(list->actionTutorialButtonRect(QRect(0, 100, 320, 50)), QRect(271, 114, 20, 20));
    EXPECT_EQ(list->actionTutorialButtonRect(QRect(0, 100, 320, 50), true), QRect(251, 114, 20, 20));
    EXPECT_TRUE(list->treeItemSupportsTutorial(plugin));
    EXPECT_FALSE(list->treeItemSupportsTutorial(actionRow("p.one")));
    EXPECT_FALSE(list->treeItemSupportsTutorial(nullptr));
}

// Icons are decoded and scaled once, yet a plug-in update that replaces an icon file shows
// the new picture at the next paint.
TEST_F(Painting, ARowPaintsTheSameIconEveryTimeAndTheNewOneAfterTheFileChanged)
{
    QTreeWidgetItem *row = actionRow("p.two");
    ASSERT_NE(row, nullptr);
    const QString iconPath = row->data(0, IconPathRole).toString();
    ASSERT_TRUE(iconPath.endsWith(QStringLiteral("com.example.p.doVideva/a.png")));
    const auto writeIcon = [&iconPath](QColor colour, const QDateTime &modified) {
        QImage picture(48, 48, QImage::Format_ARGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(iconPath, "PNG"));
        QFile file(iconPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QDateTime first = QDateTime::currentDateTime().addSecs(-60);
    writeIcon(QColor(200, 20, 20), first);
    const QPoint inIcon(42 - 9 + 10, (0 + 39) / 2);

    const QImage painted = paint(row, 40);
    EXPECT_TRUE(near(painted.pixel(inIcon), QColor(200, 20, 20)));
    EXPECT_EQ(paint(row, 40), painted) << "a second paint draws the same row";

    writeIcon(QColor(20, 20, 200), first.addSecs(5));
    EXPECT_TRUE(near(paint(row, 40).pixel(inIcon), QColor(20, 20, 200))) << "the replaced icon";
}

} // namespace

// Right to left (Arabic) the rows are mirrored: the icon and the text on the right, the
// tutorial button and the NEW badge on the left where no letter of the name reaches, the check
// box on the right and taking its clicks there.
TEST_F(Painting, RightToLeftRowsAreMirroredAndTheButtonsStayClearOfTheName)
{
    list->setLayoutDirection(Qt::RightToLeft);
    const int cy = (0 + 49) / 2;
    // What the name draws: the row painted with it, less the row painted without it.
    const QString name = plugin->data(0, ActionListRoles::DisplayTextRole).toString();
    const QImage named = paint(plugin, 50);
    plugin->setData(0, ActionListRoles::DisplayTextRole, QString());
    const QImage unnamed = paint(plugin, 50);
    plugin->setData(0, ActionListRoles::DisplayTextRole, name);
    const QRect tutorial = list->actionTutorialButtonRect(QRect(0, 0, kWidth, 50), true);
    EXPECT_EQ(tutorial, QRect(kWidth - (kWidth - 1 - 68) - 20, cy - 10, 20, 20));
    EXPECT_TRUE(near(named.pixel(tutorial.right() - 3, tutorial.center().y()), QColor(120, 120, 120)));
    const QRect badge(10, cy - 9, 36, 18);
    EXPECT_TRUE(near(named.pixel(badge.left() + 4, cy), kBadgeRed)) << "the NEW badge";
    int leftmost = kWidth;
    int rightmost = -1;
    for (int y = 0; y < named.height(); ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (named.pixel(x, y) != unnamed.pixel(x, y)) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    ASSERT_GE(rightmost, 0) << "the name is drawn";
    EXPECT_GT(leftmost, tutorial.right()) << "the name reaches the tutorial button";
    EXPECT_LE(rightmost, kWidth - 66) << "the name ends beside the icon";

    // The action row's icon on the right, its check box too, which takes the click there.
    QTreeWidgetItem *one = actionRow("p.one");
    const int rowCentre = (0 + 39) / 2;
    QImage image = paint(one, 40);
    EXPECT_TRUE(near(image.pixel(kWidth - 1 - (42 - 6), rowCentre + 6), kCustomIcon));
    panel->manageButton()->setChecked(true);
    image = paint(one, 40);
    EXPECT_TRUE(near(image.pixel(kWidth - 1 - (26 - 5), rowCentre - 5), kBlue)) << "the check box of a shown action";
    list->recordClick("One", QPoint(kWidth - 1 - 26, rowCentre));
    paint(one, 40);
    EXPECT_EQ(list->cachedActionState.value("com.example.p.doVideva").value("p.one"), 1);
    panel->manageButton()->setChecked(false);
    paint(one, 40);
}
