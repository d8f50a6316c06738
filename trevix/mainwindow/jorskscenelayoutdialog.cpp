/*
 * Lets the user pick one of five card layouts for a new scene and hands the choice back as a
 * number from 0 to 4. That number ties everything together: it is the row in kChoices and in
 * kCards, the button's id in the button group and the result of selectedLayout(). The dialog makes
 * one button for each row, and each button paints itself from its picture or, when that cannot be
 * loaded, from the card rectangles. The exclusive button group holds the current choice; the
 * dialog stores no copy of it.
 */
#include "mainwindow/jorskscenelayoutdialog.h"
#include "common/languageutilities.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

// The texts are UTF-8 literals; nameKey is what the translation is looked up by, and name is the
// text handed along with it.
struct Choice
{
    const char *picture;
    const char *nameKey;
    const char *name;
};
// The position in this table is the layout's number, so reordering it changes what callers
// receive. The digits in the picture names do not follow it: row 1 uses layout-03 and row 2 uses
// layout-02. Row n must describe the same layout as row n of kCards.
const Choice kChoices[] = {
    {":/images/Jorsk/layout-01-six-equal.png", "JorskLayoutSixSmall", "六个小卡片"},
    {":/images/Jorsk/layout-03-ratio-3-1-2.png", "JorskLayoutOneLargeThreeSmall", "一个大卡片和三个小卡片"},
    {":/images/Jorsk/layout-02-ratio-2-2-1-1.png", "JorskLayoutTwoLargeTwoSmall", "两个大卡片和两个小卡片"},
    {":/images/Jorsk/layout-04-three-equal.png", "JorskLayoutThreeLarge", "三个大卡片"},
    {":/images/Jorsk/layout-05-full-width.png", "JorskLayoutFullWidth", "一个整行大卡片"},
};

// The cards of each layout as (column, row, columns, rows) on a grid of 6 x 2.
const QList<QList<QRect>> kCards = {
    {{0, 0, 2, 1}, {2, 0, 2, 1}, {4, 0, 2, 1}, {0, 1, 2, 1}, {2, 1, 2, 1}, {4, 1, 2, 1}},
    {{0, 0, 3, 2}, {3, 0, 1, 2}, {4, 0, 2, 1}, {4, 1, 2, 1}},
    {{0, 0, 2, 2}, {2, 0, 2, 2}, {4, 0, 2, 1}, {4, 1, 2, 1}},
    {{0, 0, 2, 2}, {2, 0, 2, 2}, {4, 0, 2, 2}},
    {{0, 0, 6, 2}},
};

// The choice buttons are picked out by their layoutChoice property and the buttons at the bottom
// by their place in the QDialogButtonBox, so neither set of rules reaches the other.
const char *kStyleSheet =
    "QDialog{background:#2d2d2d;color:rgb(230,230,230);}QGroupBox{background:transparent;border:0;margin-top:18px;"
    "color:rgb(230,230,230);font-size:13px;}QGroupBox::title{subcontrol-origin:margin;left:0;}"
    "QPushButton[layoutChoice=true]{min-height:78px;background:rgb(61,61,61);border:1px solid rgb(122,122,122);"
    "border-radius:9px;color:rgb(230,230,230);font-size:19px;padding:8px;}QPushButton[layoutChoice=true]:hover{"
    "background:rgb(71,71,71);}QPushButton[layoutChoice=true]:checked{border:2px solid rgb(0,120,255);"
    "background:rgb(71,71,71);color:rgb(230,230,230);}QDialogButtonBox QPushButton{min-width:88px;min-height:34px;"
    "border:1px solid rgb(122,122,122);border-radius:8px;background:rgb(61,61,61);color:rgb(230,230,230);"
    "padding:0 14px;}QDialogButtonBox QPushButton:hover{background:rgb(71,71,71);}QDialogButtonBox "
    "QPushButton:pressed{background:rgb(53,53,53);}";

} // namespace

// A picture that cannot be loaded leaves m_picture null, which is how paintEvent knows to draw the
// cards instead.
JorskCardLayoutChoiceButton::JorskCardLayoutChoiceButton(int layout, const QString &picture, QWidget *parent)
    : QPushButton(parent)
    , m_layout(layout)
    , m_picture(picture)
{
    setCheckable(true);
    // Set before the button is first shown, since a style sheet does not look again at a property
    // that changes after the widget has been styled.
    setProperty("layoutChoice", true);
    setCursor(Qt::PointingHandCursor);
}

void JorskCardLayoutChoiceButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event); // the frame of the style sheet
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull()) {
        // Leaves 10 pixels free on each side and keeps the proportions. On a button of 340 x 98
        // the space is 320 x 78, so a picture of 200 x 100 becomes 156 x 78 and is drawn at (91,
        // 9).
        const QPixmap scaled = m_picture.scaled(width() - 20, height() - 20, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap((width() - 1) / 2 - scaled.width() / 2, (height() - 1) / 2 - scaled.height() / 2, scaled);
    } else {
        // No picture: the layout's cards on the 6 x 2 grid of the pad's screen.
        const QRect area = rect().adjusted(10, 10, -10, -10);
        // Fractions are kept so that the six columns fill the area without a leftover strip. With
        // an area 320 wide a column is 53.3, and the card {3, 0, 1, 2} begins at 10 + 160 + 3 =
        // 173 and is 47.3 wide. The 3 pixels taken off on each side leave a gap of 6 between
        // neighbours.
        const qreal cellWidth = area.width() / 6.0;
        const qreal cellHeight = area.height() / 2.0;
        const QColor fill = isChecked() ? QColor(0, 120, 255, 170) : QColor(122, 122, 122);
        // value() gives an empty list for a layout number outside the table, so such a button
        // shows no cards rather than reading past the end.
        for (const QRect &card : kCards.value(m_layout)) {
            const QRectF box(area.left() + card.x() * cellWidth + 3, area.top() + card.y() * cellHeight + 3,
                             card.width() * cellWidth - 6, card.height() * cellHeight - 6);
            QPainterPath path;
            path.addRoundedRect(box, 5, 5);
            painter.fillPath(path, fill);
        }
    }
    if (!isChecked())
        return;
    // The chosen layout carries a check mark in its top right corner.
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(0, 120, 255));
    painter.drawText(QRect(5, 2, width() - 10, height() - 4), Qt::AlignRight | Qt::AlignTop, QStringLiteral("\u2713"));
}

JorskSceneLayoutDialog::JorskSceneLayoutDialog(QWidget *parent)
    : QDialog(parent)
    , m_buttons(new QButtonGroup(this))
{
    setWindowTitle(LanguageUtilities::text("NewScene", QStringLiteral("新建场景")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    // Less the margins of 28 this leaves 704 for the group, or about 346 for each of two columns
    // with the gap of 12 between them.
    setFixedWidth(760);
    setStyleSheet(QLatin1String(kStyleSheet));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(14);

    auto *group = new QGroupBox(LanguageUtilities::text("ChooseCardLayout", QStringLiteral("选择卡片布局")), this);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(0, 18, 0, 0);
    grid->setSpacing(12);
    for (int id = 0; id < 5; ++id) {
        auto *button = new JorskCardLayoutChoiceButton(id, QString::fromUtf8(kChoices[id].picture), group);
        // The button has no text of its own, so this name is what a screen reader has to tell the
        // layouts apart.
        button->setAccessibleName(LanguageUtilities::text(kChoices[id].nameKey, QString::fromUtf8(kChoices[id].name)));
        // The id is given explicitly because a group left to itself assigns negative ids, which
        // would not match the table rows.
        m_buttons->addButton(button, id);
        // Two to a row: id 3 goes to row 1, column 1, and id 4 stands alone at the left of row 2.
        grid->addWidget(button, id / 2, id % 2);
    }
    // An exclusive group starts with nothing checked, and checkedId() would then be -1. Once one
    // button is checked, a click can only move the choice, not clear it.
    m_buttons->button(kDefaultLayout)->setChecked(true);
    layout->addWidget(group);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Cancel)->setText(LanguageUtilities::text("Back", QStringLiteral("返回")));
    box->button(QDialogButtonBox::Ok)->setText(LanguageUtilities::text("CreateScene", QStringLiteral("创建场景")));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

// Gives the checked layout after Back as well, so a caller has to look at the dialog's result
// before using it.
int JorskSceneLayoutDialog::selectedLayout() const
{
    return m_buttons->checkedId();
}
