/*
 * Edits one title style in a popup and sends the complete style out after a user change. The slots
 * lead to changeTitleStyle, which gathers all values into a single signal. The hidden-title state,
 * family and size are read back from the controls, while alignment, the font flags and the colour
 * are kept in members, so a slot for one of those must set its member before it emits.
 * initControlState runs the other way, from given values to members and controls.
 */
#include "appearance/fontstylewidget.h"

#include "appearance/fontfamilyselectbutton.h"
#include "appearance/kxspinbox.h"
#include "common/languageutilities.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FontStyleWidget::FontStyleWidget(QWidget *parent) : QWidget(parent)
{
    initWidget();
}

FontStyleWidget::~FontStyleWidget() = default;

void FontStyleWidget::initWidget()
{
    // Qt::Popup makes this a window of its own that closes on a click outside it, even when it has
    // a parent.
    setWindowFlags(windowFlags() | Qt::Popup);
    setFixedSize(300, 150);
    // A plain QWidget subclass paints a style sheet background only with this attribute; without
    // it the colour set below would not show.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("FontStyleWidget { background-color: rgb(61, 61, 61); }"));
    m_restoreDefault = new QPushButton(this);
    m_restoreDefault->setFixedSize(40, 26);
    m_restoreDefault->setToolTip(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("RestoreDefault"), QStringLiteral("恢复默认")));
    m_restoreDefault->setIcon(QIcon(QStringLiteral(":/images/DovrinReset1.png")));
    m_restoreDefault->setFocusPolicy(Qt::NoFocus);
    m_restoreDefault->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(85, 85, 85); border: none;"
                                                   " border-radius: 4px; }"
                                                   " QPushButton:hover { background-color: rgb(100, 100, 100); }"
                                                   " QPushButton:pressed { background-color: rgb(40, 40, 40); }"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(15, 15, 15, 15);
    // The restore button has to exist by now because build takes it, and the connects below need
    // the control pointers in m_controls.
    m_controls.build(this, rows, 16, m_restoreDefault);
    connect(m_restoreDefault, &QPushButton::clicked, this, &FontStyleWidget::sendRestoreDefaultTitleStyle);
    connect(m_controls.noTitle, &QCheckBox::stateChanged, this, &FontStyleWidget::clickedNoShowTitle);
    for (QPushButton *button : {m_controls.bottom, m_controls.centre, m_controls.top})
        connect(button, &QPushButton::clicked, this, &FontStyleWidget::clickedFontPositionButton);
    connect(m_controls.family, &FontFamilySelectButton::selectFontFamily, this, &FontStyleWidget::changedFontFamily);
    connect(m_controls.size, &QSpinBox::valueChanged, this, &FontStyleWidget::changedFontSize);
    connect(m_controls.bold, &QPushButton::clicked, this, &FontStyleWidget::clickedBoldButton);
    connect(m_controls.italic, &QPushButton::clicked, this, &FontStyleWidget::clickedItalicButton);
    connect(m_controls.underline, &QPushButton::clicked, this, &FontStyleWidget::clickedUnderLineButton);
    connect(m_controls.colour, &QPushButton::clicked, this, &FontStyleWidget::changedFontColor);
}

void FontStyleWidget::initControlState(Qt::CheckState state, int alignment, QString family, int size, bool bold,
                                       bool italic, bool underline, QColor colour)
{
    {
        // stateChanged also fires when code changes the box, unlike clicked on the buttons.
        // Unblocked, a changed check state would be emitted at once together with the alignment,
        // bold flag and colour of the previous fill.
        const QSignalBlocker block(m_controls.noTitle);
        m_controls.noTitle->setCheckState(state);
    }
    m_controls.selectPosition(alignment);
    m_alignment = alignment;
    m_controls.family->setText(family);
    {
        // valueChanged fires from code as well, and the flags and colour below still hold their
        // previous values here.
        const QSignalBlocker block(m_controls.size);
        m_controls.size->setValue(size);
    }
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    changedBoldStytle();
    changedItalicStyle();
    changedUnderLineStyle();
    // An invalid colour is skipped, so m_colour keeps its last valid value, which is white at
    // first.
    if (colour.isValid()) {
        m_colour = colour;
        changedColorStyle();
    }
}

void FontStyleWidget::changeTitleStyle()
{
    emit sendChangeTitleStyle(m_controls.noTitle->checkState(), m_alignment, m_controls.family->text(),
                              m_controls.size->value(), m_bold, m_italic, m_underline, m_colour);
}

// The argument can be ignored because changeTitleStyle reads the check state from the box itself.
void FontStyleWidget::clickedNoShowTitle(int) { changeTitleStyle(); }

// Bottom is the fallback for any sender other than the centre and top buttons, so a new position
// button needs its own branch here.
void FontStyleWidget::clickedFontPositionButton()
{
    m_alignment = TitleStyleControls::kBottom;
    if (sender() == m_controls.centre) {
        m_alignment = TitleStyleControls::kMiddle;
        changedCenterStytle();
    } else if (sender() == m_controls.top) {
        m_alignment = TitleStyleControls::kTop;
        changedTopCenterStytle();
    } else {
        changedBottomCenterStytle();
    }
    changeTitleStyle();
}

void FontStyleWidget::changedFontFamily(const QString &fontFamily)
{
    // The picker shows the new name only after its signal returns; the style goes out a
    // moment later, with the name already shown.
    m_controls.family->setText(fontFamily);
    // The style is gathered when the timer fires, not now. With the popup as context object, the
    // call is dropped if the popup is destroyed first.
    QTimer::singleShot(1, this, &FontStyleWidget::changeTitleStyle);
}

void FontStyleWidget::changedFontSize(int) { changeTitleStyle(); }

void FontStyleWidget::clickedBoldButton()
{
    m_bold = !m_bold;
    changedBoldStytle();
    changeTitleStyle();
}

void FontStyleWidget::clickedItalicButton()
{
    m_italic = !m_italic;
    changedItalicStyle();
    changeTitleStyle();
}

void FontStyleWidget::clickedUnderLineButton()
{
    m_underline = !m_underline;
    changedUnderLineStyle();
    changeTitleStyle();
}

// A cancelled choice gives an invalid colour, which changes and emits nothing. show() runs in both
// cases, so the popup is visible again afterwards.
void FontStyleWidget::changedFontColor()
{
    const QColor picked = TitleStyleControls::pickColour(m_colour);
    if (picked.isValid()) {
        m_colour = picked;
        changedColorStyle();
        changeTitleStyle();
    }
    show();
}

void FontStyleWidget::changedBottomCenterStytle() { m_controls.selectPosition(TitleStyleControls::kBottom); }
void FontStyleWidget::changedCenterStytle() { m_controls.selectPosition(TitleStyleControls::kMiddle); }
void FontStyleWidget::changedTopCenterStytle() { m_controls.selectPosition(TitleStyleControls::kTop); }
// The flag is only read here and nothing is emitted, which lets both the click slots and
// initControlState use these helpers.
void FontStyleWidget::changedBoldStytle() { m_controls.setSelected(m_controls.bold, m_bold); }
void FontStyleWidget::changedItalicStyle() { m_controls.setSelected(m_controls.italic, m_italic); }
void FontStyleWidget::changedUnderLineStyle() { m_controls.setSelected(m_controls.underline, m_underline); }
void FontStyleWidget::changedColorStyle() { m_controls.setColour(m_colour); }
