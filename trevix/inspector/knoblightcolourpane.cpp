/*
 * Builds and runs the controls that set the light colour of a knob. The constructor creates the
 * widgets in the place the panel prepared and stores them in the panel's shared struct, and wire
 * connects them. Setting a light and then showing it loads that light's colour into the pane. The
 * three click handlers work on one remembered colour, which goes either to the current light or,
 * through that light's signal, to all knobs.
 */
#include "inspector/knoblightcolourpane.h"

#include "common/languageutilities.h"
#include "deviceview/kxlightknolabel.h"
#include "inspector/actionpanewidgets.h"
#include "inspector/panerows.h"

#include <QComboBox>
#include <QPushButton>

namespace {

const QString kActionButtonSheet = QStringLiteral(
    "QPushButton {    background-color:  rgb(80, 80, 80);    color: white;    border-radius: 5px;}QPushButton:hover {    "
    "background-color:  rgb(55, 55, 55);    border: 2px solid #1c6691;}QPushButton:pressed {    background-color: "
    "#1f77b4;    border: 2px solid #1c6691;}");

const QString kResetBoxSheet = QStringLiteral(
    "QComboBox{background-color:rgb(80, 80, 80);color:white;border:1px solid rgb(105, 105, 105);border-radius:3px;"
    "padding-left:8px;}QComboBox:hover{background-color:rgb(55, 55, 55);border:1px solid #1c6691;}"
    "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:22px;border:none;"
    "background:transparent;}QComboBox::down-arrow{image:url(:/images/arrow_down_icon.png);width:16px;height:16px;}"
    "QComboBox::down-arrow:on{image:url(:/images/arrow_up_icon.png);}QComboBox QAbstractItemView{background-color:"
    "rgb(80, 80, 80);color:white;selection-background-color:#1f77b4;border:1px solid rgb(105, 105, 105);}");

} // namespace

// The place for the pane must already be in widgets.knobLightPane. Both structs are kept by
// reference, so they have to outlive this object; being a child of the panel, it is deleted with
// it at the latest.
KnobLightColourPane::KnobLightColourPane(QObject *panel, ActionPaneWidgets &widgets, ActionPaneDialogs &dialogs)
    : QObject(panel), m_widgets(widgets), m_dialogs(dialogs)
{
    ActionPaneWidgets &w = m_widgets;
    QWidget *pane = w.knobLightPane;
    QVBoxLayout *column = PaneRows::column(pane);

    w.lightColorButton = new QPushButton(pane);
    w.lightColorButton->setFixedSize(40, 24);
    // The remembered colour is still its default, black, until a light is shown.
    PaneRows::paintColorButton(w.lightColorButton, m_colour, true);
    w.lightUseAllButton = new QPushButton(LanguageUtilities::text("UseAll", "应用全部"), pane);
    w.lightUseAllButton->setFixedSize(160, 24);
    w.lightUseAllButton->setStyleSheet(kActionButtonSheet);
    QHBoxLayout *colour = PaneRows::row(column);
    colour->addWidget(PaneRows::caption(pane, LanguageUtilities::withColon(QStringLiteral("RGB"))));
    colour->addWidget(w.lightColorButton);
    colour->addWidget(w.lightUseAllButton);
    colour->addStretch();

    // The order of the two entries matters: the reset handler tells them apart by index, 0 for the
    // current knob and 1 for all.
    w.lightResetTarget = new QComboBox(pane);
    w.lightResetTarget->setFixedSize(120, 24);
    w.lightResetTarget->addItem(LanguageUtilities::text("CurrentKnob", "当前旋钮"));
    w.lightResetTarget->addItem(LanguageUtilities::text("AllKnobs", "全部旋钮"));
    w.lightResetTarget->setCurrentIndex(0);
    w.lightResetTarget->setStyleSheet(kResetBoxSheet);
    w.lightResetButton = new QPushButton(LanguageUtilities::text("Reset", "重置"), pane);
    w.lightResetButton->setFixedSize(80, 24);
    w.lightResetButton->setStyleSheet(kActionButtonSheet);
    QHBoxLayout *reset = PaneRows::row(column);
    reset->addWidget(PaneRows::caption(pane, LanguageUtilities::withColon(LanguageUtilities::text("ResetLight", "重置灯光"))));
    reset->addWidget(w.lightResetTarget);
    reset->addWidget(w.lightResetButton);
    reset->addStretch();
}

// Call it once after construction. A second call would connect the buttons twice, and one click
// would then open the colour dialog twice.
void KnobLightColourPane::wire()
{
    const ActionPaneWidgets &w = m_widgets;
    // The class has no Q_OBJECT, so its handlers can be connected only by member pointer, as here,
    // and not by name.
    connect(w.lightColorButton, &QPushButton::clicked, this, &KnobLightColourPane::onLightColorClicked);
    connect(w.lightUseAllButton, &QPushButton::clicked, this, &KnobLightColourPane::onLightUseAllClicked);
    connect(w.lightResetButton, &QPushButton::clicked, this, &KnobLightColourPane::onLightResetClicked);
}

// Only stores the light; the button keeps its old colour until showLight runs.
void KnobLightColourPane::setLight(KXLightKnoLabel *light) { m_light = light; }

KXLightKnoLabel *KnobLightColourPane::light() const { return m_light; }

// Needs a light set and still alive, because it is read without a check.
void KnobLightColourPane::showLight()
{
    m_widgets.knobLightPane->show();
    m_widgets.lightColorButton->show();
    // Replaces any colour picked for the previous knob, so "use all" starts from what this knob
    // shows.
    m_colour = m_light->getbackgroundColor();
    PaneRows::paintColorButton(m_widgets.lightColorButton, m_colour, false);
}

void KnobLightColourPane::onLightColorClicked()
{
    const QColor chosen = m_dialogs.chooseColor(m_colour, LanguageUtilities::text("SelectColor", "选择颜色"));
    // A cancelled dialog gives an invalid colour; leaving here keeps the remembered colour and the
    // light as they were.
    if (!chosen.isValid())
        return;
    m_colour = chosen;
    PaneRows::paintColorButton(m_widgets.lightColorButton, chosen, false);
    // The light is held by a QPointer that turns null when the knob light is deleted, which can
    // happen while the dialog is open. The choice is then only remembered.
    if (m_light)
        m_light->setLightColor(chosen);
}

// Emits the signal of the light itself, so the colour reaches the other knobs through whoever is
// connected to it. Without a light nothing happens.
void KnobLightColourPane::onLightUseAllClicked()
{
    if (m_light && m_colour.isValid())
        emit m_light->sigSetAllColor(m_colour);
}

void KnobLightColourPane::onLightResetClicked()
{
    // Black also becomes the remembered colour: a click on "use all" after a reset sends black to
    // all knobs.
    m_colour = QColor(Qt::black);
    m_widgets.lightColorButton->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
    if (!m_light)
        return;
    // Index 1 is the second entry added in the constructor. Any other index resets only the
    // current knob.
    if (m_widgets.lightResetTarget->currentIndex() == 1)
        emit m_light->sigSetAllColor(m_colour);
    else
        m_light->setLightColor(m_colour);
}
