/*
 * Edits the title style of the current device, with a live preview, and stores it in that device's
 * settings group. m_current is the style being edited, m_applied the style last loaded or written,
 * and m_default the style that Restore is measured against. A control's slot changes m_current and
 * then calls changeTitleStyle, which redraws the preview and enables Apply and Restore by
 * comparing the three. Nothing is stored until Apply or Restore runs writeGroup, after which
 * sigFontStyleGlobalChanged is sent. Each show of the widget loads the stored style again, so
 * edits that were not applied are dropped.
 */
#include "appearance/fontstyleglobalwidget.h"

#include "appearance/fontfamilyselectbutton.h"
#include "appearance/kxspinbox.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keyimages/keytitlepainter.h"
#include "keys/globaltitlestyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The settings prefix of one device: model "A" and serial "7" give "A-7-TitleStyle/". The closing
// slash belongs to it, because callers append the bare key name.
QString groupOf(const QString &modelKey, const QString &serialNumber)
{
    return QStringLiteral("%1-%2-TitleStyle/").arg(modelKey, serialNumber);
}

} // namespace

// Refreshes the shared table for any device, current or not, without touching the controls or
// sending the signal.
void FontStyleGlobalWidget::insertDeviceFontStyleGlobal(QString modelKey, QString serialNumber)
{
    GlobalTitleStyleTable::insertDeviceFontStyleGlobal(modelKey, serialNumber);
}

// The order matters: the first load ends in changeTitleStyle, which needs the controls, both
// buttons, the preview label and m_base to exist already.
FontStyleGlobalWidget::FontStyleGlobalWidget(QWidget *parent) : QWidget(parent)
{
    // The family is known only at run time. It must be the one RecoveryDefautGlobalFontStyle
    // loads, or Restore would stay enabled right after a restore.
    m_default.fontFamily = Utilities::getSoftwareDefaultFontFamily();
    setStyleSheet(QStringLiteral("FontStyleGlobalWidget { background-color: rgb(61, 61, 61); }"));

    m_title = new QLabel(LanguageUtilities::withColon(LanguageUtilities::text("GlobalFontSettings", "全局字体设置")), this);
    m_title->setAlignment(Qt::AlignTop);
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("titleStylePreview"));
    m_preview->setFixedSize(80, 80);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(QStringLiteral("QLabel { border: 3px solid rgb(71, 71, 71); border-radius: %1px;"
                                            " background-color: rgb(35, 35, 35); }")
                                 .arg(m_preview->width() / 4));
    // The ground for each preview, kept free of text. With the 80 px label its corner radius is 80
    // / 4 + 2 = 22, slightly more than the 20 px of the label's own border.
    m_base = QPixmap(m_preview->size());
    m_base.fill(QColor(0, 0, 255));
    addRoundedCorners(m_base, m_preview->width() / 4 + 2, m_preview->width() / 4 + 2);

    initWidget();

    m_apply = new QPushButton(LanguageUtilities::text("Apply", "应用"), this);
    m_restore = new QPushButton(LanguageUtilities::text("Restore", "恢复"), this);
    // At least 100 px, wider where the language's word needs it.
    for (QPushButton *button : {m_apply, m_restore})
        button->setMinimumWidth(100);
    connect(m_apply, &QPushButton::clicked, this, &FontStyleGlobalWidget::applyGlobalFontStyle);
    connect(m_restore, &QPushButton::clicked, this, &FontStyleGlobalWidget::RecoveryDefautGlobalFontStyle);

    getFontStyleGlobal();

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addStretch();
    top->addWidget(m_title, 0, Qt::AlignTop);
    top->addWidget(m_panel);
    top->addWidget(m_preview);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_restore);
    buttons->addStretch();
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);
    outer->addStretch();
}

// Builds the controls and connects them. It must run before any style is loaded, since
// initControlState writes straight into m_controls.
void FontStyleGlobalWidget::initWidget()
{
    m_panel = new QWidget(this);
    m_panel->setFixedSize(300, 150);
    auto *rows = new QVBoxLayout(m_panel);
    rows->setContentsMargins(15, 15, 15, 15);
    m_controls.build(m_panel, rows, 10);
    // stateChanged here and valueChanged below also fire when code sets the value, which is why
    // initControlState blocks these two controls while it fills them.
    connect(m_controls.noTitle, &QCheckBox::stateChanged, this, &FontStyleGlobalWidget::clickedNoShowTitle);
    // One slot serves all three buttons and tells them apart by sender().
    for (QPushButton *button : {m_controls.bottom, m_controls.centre, m_controls.top})
        connect(button, &QPushButton::clicked, this, &FontStyleGlobalWidget::clickedFontPositionButton);
    connect(m_controls.family, &FontFamilySelectButton::selectFontFamily, this, &FontStyleGlobalWidget::changedFontFamily);
    connect(m_controls.size, &QSpinBox::valueChanged, this, &FontStyleGlobalWidget::changedFontSize);
    connect(m_controls.bold, &QPushButton::clicked, this, &FontStyleGlobalWidget::clickedBoldButton);
    connect(m_controls.italic, &QPushButton::clicked, this, &FontStyleGlobalWidget::clickedItalicButton);
    connect(m_controls.underline, &QPushButton::clicked, this, &FontStyleGlobalWidget::clickedUnderLineButton);
    connect(m_controls.colour, &QPushButton::clicked, this, &FontStyleGlobalWidget::changedFontColor);
}

// Loads the current device's stored style; every missing key has a fallback, so a device without a
// group still gets a complete style.
void FontStyleGlobalWidget::getFontStyleGlobal()
{
    const QString group = groupOf(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    auto value = [&group](const char *key, const QVariant &fallback) {
        return Utilities::settingsValue(group + QLatin1String(key), fallback);
    };
    const int alignment = TitleStyleControls::alignmentFlags(value("TitleAlignment", QString()).toString());
    const bool show = value("ShowTitle", true).toBool();
    // A missing or unreadable colour gives an invalid QColor, which becomes white.
    QColor colour(value("TitleColor", QString()).toString());
    if (!colour.isValid())
        colour = Qt::white;
    const int size = value("FontSize", 10).toInt();
    QString family = value("FontFamily", QString()).toString();
    // An empty stored family counts as missing too.
    if (family.isEmpty())
        family = Utilities::getSoftwareDefaultFontFamily();
    const bool underline = value("FontUnderline", false).toBool();
    // One word holds both flags, so each is searched for separately.
    const QString style = value("FontStyle", QString()).toString();
    // The setting says "show" while the check box says "no title", so the value is turned round:
    // ShowTitle true leaves the box unchecked.
    initControlState(show ? Qt::Unchecked : Qt::Checked, alignment, family, size, style.contains(QLatin1String("Bold")),
                     style.contains(QLatin1String("Italic")), underline, colour);
    // initControlState refreshes neither the preview nor the buttons, so its callers have to do
    // this afterwards.
    changeTitleStyle();
}

// Puts a whole style into the controls and makes it both current and applied, so that Apply has
// nothing to offer afterwards.
void FontStyleGlobalWidget::initControlState(Qt::CheckState state, int alignment, QString family, int size, bool bold,
                                             bool italic, bool underline, QColor colour)
{
    {
        // Without the block, setCheckState would run clickedNoShowTitle and redraw from a
        // half-filled m_current. The braces end the block as soon as the value is set.
        const QSignalBlocker block(m_controls.noTitle);
        m_controls.noTitle->setCheckState(state);
    }
    m_controls.selectPosition(alignment);
    m_controls.family->setText(family);
    {
        const QSignalBlocker block(m_controls.size);
        m_controls.size->setValue(size);
    }
    // The flags go in first because the three calls below read m_current, not the parameters.
    m_current.isBold = bold;
    m_current.isItalic = italic;
    m_current.isUnderLine = underline;
    changedBoldStytle();
    changedItalicStyle();
    changedUnderLineStyle();
    if (colour.isValid()) {
        m_current.fontColor = colour;
        changedColorStyle();
    }
    // Sets the remaining members as well (state, alignment, family and size). The values are
    // positional, so they must follow the member order of FontStyleState.
    m_current = FontStyleState{state, alignment, family, size, bold, italic, underline, colour};
    m_applied = m_current;
}

// The drawing code does not read showState, so the tick affects the two buttons and not the
// preview's text.
void FontStyleGlobalWidget::clickedNoShowTitle(int state)
{
    m_current.showState = Qt::CheckState(state);
    changeTitleStyle();
}

void FontStyleGlobalWidget::clickedFontPositionButton()
{
    // Bottom is the answer for any sender other than the centre or top button, including a direct
    // call, where sender() is null.
    m_current.alignment = TitleStyleControls::kBottom;
    if (sender() == m_controls.centre) {
        m_current.alignment = TitleStyleControls::kMiddle;
        changedCenterStytle();
    } else if (sender() == m_controls.top) {
        m_current.alignment = TitleStyleControls::kTop;
        changedTopCenterStytle();
    } else {
        changedBottomCenterStytle();
    }
    changeTitleStyle();
}

// The family button emits its signal before it sets its own text, so the new family must come from
// the argument; text() would still give the old one here.
void FontStyleGlobalWidget::changedFontFamily(const QString &fontFamily)
{
    m_current.fontFamily = fontFamily;
    changeTitleStyle();
}

void FontStyleGlobalWidget::changedFontSize(int size)
{
    m_current.fontSize = size;
    changeTitleStyle();
}

// The flag in m_current holds the state and the button only displays it, so the flag is flipped
// before the button is redrawn. Italic and underline work the same way.
void FontStyleGlobalWidget::clickedBoldButton()
{
    m_current.isBold = !m_current.isBold;
    changedBoldStytle();
    changeTitleStyle();
}

void FontStyleGlobalWidget::clickedItalicButton()
{
    m_current.isItalic = !m_current.isItalic;
    changedItalicStyle();
    changeTitleStyle();
}

void FontStyleGlobalWidget::clickedUnderLineButton()
{
    m_current.isUnderLine = !m_current.isUnderLine;
    changedUnderLineStyle();
    changeTitleStyle();
}

void FontStyleGlobalWidget::changedFontColor()
{
    const QColor picked = TitleStyleControls::pickColour(m_current.fontColor);
    // An invalid colour means nothing was picked, and the style stays as it was.
    if (picked.isValid()) {
        m_current.fontColor = picked;
        changedColorStyle();
        changeTitleStyle();
    }
    show();
}

// Colours are compared as #rrggbb, the form in which they are stored, so a difference in alpha or
// colour model alone does not count as a change.
bool FontStyleGlobalWidget::same(const FontStyleState &a, const FontStyleState &b)
{
    return a.showState == b.showState && a.alignment == b.alignment && a.fontFamily == b.fontFamily
        && a.fontSize == b.fontSize && a.isBold == b.isBold && a.isItalic == b.isItalic && a.isUnderLine == b.isUnderLine
        && a.fontColor.name(QColor::HexRgb) == b.fontColor.name(QColor::HexRgb);
}

// Not a plain query: it also enables or disables the button and restyles it. isCanClickedDefault
// does the same for Restore.
bool FontStyleGlobalWidget::isCanClickedApply()
{
    const bool enabled = !same(m_current, m_applied);
    setButtonStyle(m_apply, enabled);
    return enabled;
}

bool FontStyleGlobalWidget::isCanClickedDefault()
{
    const bool enabled = !same(m_current, m_default);
    setButtonStyle(m_restore, enabled);
    return enabled;
}

void FontStyleGlobalWidget::setButtonStyle(QPushButton *button, bool enabled)
{
    button->setEnabled(enabled);
    button->setStyleSheet(enabled ? QStringLiteral("QPushButton { color: white; background-color: rgb(50, 50, 50);"
                                                   " border: 1px solid rgb(122, 122, 122); padding: 2px; outline: none; }"
                                                   " QPushButton:hover { background-color: rgb(70, 70, 70); }")
                                  : QStringLiteral("QPushButton { color: rgb(180, 180, 180); background-color: rgb(80, 80, 80);"
                                                   " border: 1px solid rgb(90, 90, 90); padding: 2px; outline: none; }"));
}

// The common last step of every edit and load; m_current must be complete before the call.
void FontStyleGlobalWidget::changeTitleStyle()
{
    isCanClickedApply();
    isCanClickedDefault();
    // The copy shares its pixels with m_base until it is painted on, when Qt separates them, so
    // the text never ends up in m_base.
    QPixmap preview = m_base;
    drawTextToPixmap(preview, true);
    addRoundedCorners(m_base, m_preview->width() / 4 + 2, m_preview->width() / 4 + 2);
    m_preview->setPixmap(preview);
}

void FontStyleGlobalWidget::drawTextToPixmap(QPixmap &pixmap, bool outlined)
{
    Q_UNUSED(outlined)
    if (pixmap.isNull())
        return;
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    // Only the drawing uses the name returned here; m_current keeps the chosen family.
    font.setFamily(KeyTitlePainter::availableFamily(m_current.fontFamily));
    // The preview is drawn two points larger than the setting: size 10 is drawn at 12 pt, while 10
    // is what gets stored.
    font.setPointSize(m_controls.size->value() + 2);
    font.setWeight(m_current.isBold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_current.isItalic);
    font.setUnderline(m_current.isUnderLine);
    const QColor colour = m_current.fontColor;
    QPen pen(colour);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the scale.
    pen.setWidth(0);
    painter.setPen(pen);
    const QPainterPath path = addPathText(pixmap.rect(), font, QStringLiteral("Preview"),
                                          TitleStyleControls::alignmentWord(m_current.alignment));
    // The outline takes the complement of the text colour: white (255, 255, 255) gets black, red
    // (255, 0, 0) gets cyan (0, 255, 255).
    QPen outline(QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()));
    outline.setWidth(2);
    // The stroke lies half inside the letters, so it is drawn first and the fill then covers the
    // inner half. In the opposite order the outline would eat into the glyphs.
    painter.strokePath(path, outline);
    painter.fillPath(path, QBrush(colour, Qt::SolidPattern));
    painter.setPen(pen);
    painter.drawPath(path);
}

QPainterPath FontStyleGlobalWidget::addPathText(QRect rect, QFont font, const QString &text, const QString &alignment)
{
    return KeyTitlePainter::textPath(rect, font, text, alignment, false);
}

// Redraws the pixmap through a rounded clip onto a transparent one of equal size. The radii are
// pixels: 22 on an 80 px side leaves 80 - 44 = 36 px straight.
void FontStyleGlobalWidget::addRoundedCorners(QPixmap &pixmap, double rx, double ry)
{
    if (pixmap.isNull())
        return;
    QPixmap rounded(pixmap.size());
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(rounded.rect(), rx, ry, Qt::AbsoluteSize);
    painter.setClipPath(clip);
    painter.drawPixmap(rounded.rect(), pixmap);
    // The painter must finish before the result is copied out.
    painter.end();
    pixmap = rounded;
}

// Family, size and visibility are read from the controls, the rest from m_current, so both must
// agree when this is called. The key names must match those in getFontStyleGlobal.
void FontStyleGlobalWidget::writeGroup(const QString &modelKey, const QString &serialNumber)
{
    const QString group = groupOf(modelKey, serialNumber);
    Utilities::setSettingsValue(group + QStringLiteral("FontStyle"),
                                TitleStyleControls::styleWord(m_current.isBold, m_current.isItalic));
    Utilities::setSettingsValue(group + QStringLiteral("TitleAlignment"),
                                TitleStyleControls::alignmentWord(m_current.alignment));
    Utilities::setSettingsValue(group + QStringLiteral("FontUnderline"), m_current.isUnderLine);
    Utilities::setSettingsValue(group + QStringLiteral("FontFamily"), m_controls.family->text());
    Utilities::setSettingsValue(group + QStringLiteral("FontSize"), m_controls.size->value());
    // Turned round again, as on loading: only a fully checked box stores false.
    Utilities::setSettingsValue(group + QStringLiteral("ShowTitle"), m_controls.noTitle->checkState() != Qt::Checked);
    Utilities::setSettingsValue(group + QStringLiteral("TitleColor"), m_current.fontColor.name(QColor::HexRgb));
    // The shared table takes the record just written, under its lock, so keys drawing on
    // other threads meet either the old or the new record whole.
    GlobalTitleStyleTable::insertDeviceFontStyleGlobal(modelKey, serialNumber);
}

void FontStyleGlobalWidget::applyGlobalFontStyle()
{
    writeGroup(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    // Makes the written style the new reference, so the refresh below disables Apply. The signal
    // comes last, when settings and table already hold the new style.
    m_applied = m_current;
    changeTitleStyle();
    emit sigFontStyleGlobalChanged();
}

// Takes effect at once, without Apply. The controls are filled before writeGroup because it reads
// from them.
void FontStyleGlobalWidget::RecoveryDefautGlobalFontStyle()
{
    // These values must stay equal to m_default, and they match the fallbacks used for missing
    // size, family and colour keys.
    initControlState(Qt::Unchecked, TitleStyleControls::kBottom, Utilities::getSoftwareDefaultFontFamily(), 10, false,
                     false, false, Qt::white);
    changeTitleStyle();
    writeGroup(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    emit sigFontStyleGlobalChanged();
}

// These helpers change only how the controls look. Those for bold, italic, underline and colour
// read m_current, so it must be updated before they are called.
void FontStyleGlobalWidget::changedBottomCenterStytle() { m_controls.selectPosition(TitleStyleControls::kBottom); }
void FontStyleGlobalWidget::changedCenterStytle() { m_controls.selectPosition(TitleStyleControls::kMiddle); }
void FontStyleGlobalWidget::changedTopCenterStytle() { m_controls.selectPosition(TitleStyleControls::kTop); }
void FontStyleGlobalWidget::changedBoldStytle() { m_controls.setSelected(m_controls.bold, m_current.isBold); }
void FontStyleGlobalWidget::changedItalicStyle() { m_controls.setSelected(m_controls.italic, m_current.isItalic); }
void FontStyleGlobalWidget::changedUnderLineStyle() { m_controls.setSelected(m_controls.underline, m_current.isUnderLine); }
void FontStyleGlobalWidget::changedColorStyle() { m_controls.setColour(m_current.fontColor); }

void FontStyleGlobalWidget::showEvent(QShowEvent *event)
{
    // The current device may have changed while the widget was hidden, so its style is read anew
    // before the widget appears.
    getFontStyleGlobal();
    QWidget::showEvent(event);
}

// A direct QWidget subclass does not paint its style sheet background by itself; drawing PE_Widget
// here makes the colour set in the constructor visible.
void FontStyleGlobalWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
