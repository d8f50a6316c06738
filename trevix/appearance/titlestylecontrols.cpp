#include "appearance/titlestylecontrols.h"

#include "appearance/fontfamilyselectbutton.h"
#include "appearance/kxspinbox.h"
#include "common/languageutilities.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *groupButton(QWidget *parent, const char *tipKey, const char *tip, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(36, 26);
    button->setToolTip(LanguageUtilities::text(tipKey, tip));
    if (icon)
        button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget *group(QWidget *parent, const QList<QPushButton *> &buttons)
{
    auto *box = new QWidget(parent);
    box->setFixedSize(108, 26);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("background-color: rgb(85, 85, 85);"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QPushButton *button : buttons) {
        button->setParent(box);
        row->addWidget(button);
    }
    return box;
}

TitleStyleControls::ColourPicker &colourPicker()
{
    static TitleStyleControls::ColourPicker picker;
    return picker;
}

} // namespace

QColor TitleStyleControls::pickColour(const QColor &initial)
{
    const QString title = LanguageUtilities::text("SelectColor", "选择颜色");
    if (colourPicker())
        return colourPicker()(initial, title);
    return QColorDialog::getColor(initial, nullptr, title);
}

void TitleStyleControls::setColourPicker(ColourPicker picker) { colourPicker() = std::move(picker); }

QString TitleStyleControls::selectedButtonSheet()
{
    return QStringLiteral("QPushButton { background-color: rgb(0, 120, 255); border: none; }"
                          " QPushButton:pressed { background-color: rgb(40, 40, 40); }");
}

QString TitleStyleControls::normalButtonSheet()
{
    return QStringLiteral("QPushButton { background-color: rgb(85, 85, 85); border: none; }"
                          " QPushButton:hover { background-color: rgb(100, 100, 100); }"
                          " QPushButton:pressed { background-color: rgb(40, 40, 40); }");
}

QString TitleStyleControls::alignmentWord(int alignment)
{
    if (alignment == kTop)
        return QStringLiteral("top");
    if (alignment == kBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("middle");
}

int TitleStyleControls::alignmentFlags(const QString &word)
{
    if (word == QLatin1String("middle"))
        return kMiddle;
    if (word == QLatin1String("top"))
        return kTop;
    return kBottom;
}

QString TitleStyleControls::styleWord(bool bold, bool italic)
{
    if (bold && italic)
        return QStringLiteral("Bold Italic");
    if (bold)
        return QStringLiteral("Bold");
    if (italic)
        return QStringLiteral("Italic");
    return QString();
}

void TitleStyleControls::build(QWidget *parent, QVBoxLayout *rows, int initialSize, QWidget *extraFirstRow)
{
    noTitle = new QCheckBox(LanguageUtilities::text("DoNotShowTitle", "不显示标题"), parent);
    noTitle->setToolTip(LanguageUtilities::text("DoNotShowTitleToolTips", "是否显示标题"));
    noTitle->setFixedHeight(26);
    noTitle->setFocusPolicy(Qt::NoFocus);
    noTitle->setStyleSheet(QStringLiteral("QCheckBox { color: white; outline: none; }"
                                          " QCheckBox::indicator { width: 18px; height: 18px; }"));
    bottom = groupButton(parent, "Bottom", "底部居中", ":/images/bottom.png");
    centre = groupButton(parent, "Center", "居中", ":/images/center.png");
    top = groupButton(parent, "Top", "顶部居中", ":/images/top.png");
    auto *first = new QHBoxLayout;
    first->addWidget(noTitle);
    first->addStretch();
    first->addWidget(group(parent, {bottom, centre, top}));
    if (extraFirstRow)
        first->addWidget(extraFirstRow);
    rows->addLayout(first);

    family = new FontFamilySelectButton(parent);
    family->setFixedHeight(26);
    rows->addWidget(family);

    size = new KXSpinBox(parent);
    size->enableDeselect(true);
    size->setFixedSize(45, 26);
    size->setRange(6, 42);
    size->setSingleStep(1);
    size->setValue(initialSize);
    size->setToolTip(LanguageUtilities::text("FontSize", "字体大小"));
    size->setStyleSheet(QStringLiteral(
        "QSpinBox { color: white; background-color: rgb(85, 85, 85); border: none; }"
        " QSpinBox::up-button, QSpinBox::down-button { background-color: rgb(85, 85, 85); border-width: 2px; }"
        " QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: rgb(100, 100, 100); }"
        " QSpinBox::up-button:pressed, QSpinBox::down-button:pressed { background-color: rgb(90, 90, 90); }"
        " QSpinBox::up-arrow { image: url(:/images/arrow_up_icon.png); }"
        " QSpinBox::down-arrow { image: url(:/images/arrow_down_icon.png); }"));
    pointLabel = new QLabel(LanguageUtilities::text("FontPointsUnit", QStringLiteral("pt")), parent);
    pointLabel->setStyleSheet(QStringLiteral("color: white;"));
    bold = groupButton(parent, "Bold", "加粗", ":/images/bold.png");
    italic = groupButton(parent, "Italic", "斜体", ":/images/italic.png");
    underline = groupButton(parent, "UnderLine", "下划线", ":/images/underline.png");
    colour = new QPushButton(parent);
    colour->setFixedSize(36, 26);
    colour->setToolTip(LanguageUtilities::text("Color", "颜色"));
    colour->setFocusPolicy(Qt::NoFocus);
    colour->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(255, 255, 255); border: none; }"));
    auto *third = new QHBoxLayout;
    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(0);
    sizeRow->addWidget(size);
    sizeRow->addSpacing(5);
    sizeRow->addWidget(pointLabel);
    third->addLayout(sizeRow);
    third->addStretch();
    third->addWidget(group(parent, {bold, italic, underline}));
    third->addWidget(colour);
    rows->addLayout(third);

    selectPosition(kBottom);
    for (QPushButton *button : {bold, italic, underline})
        setSelected(button, false);
}

void TitleStyleControls::selectPosition(int alignment) const
{
    if (alignment != kTop && alignment != kMiddle && alignment != kBottom)
        return;
    setSelected(top, alignment == kTop);
    setSelected(centre, alignment == kMiddle);
    setSelected(bottom, alignment == kBottom);
}

void TitleStyleControls::setSelected(QPushButton *button, bool selected) const
{
    button->setStyleSheet(selected ? selectedButtonSheet() : normalButtonSheet());
}

void TitleStyleControls::setColour(const QColor &value) const
{
    colour->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                              .arg(value.red())
                              .arg(value.green())
                              .arg(value.blue()));
}
