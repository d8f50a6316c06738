// The knob light pane: the colour of one knob's light ring, of all four knobs of its
// device, or black again. The colour lives with the knob light (settings store and device),
// never in a key's action. A cancelled colour dialog keeps the last valid colour.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "deviceview/kxlightknolabel.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/panerows.h"

#include <QTextEdit>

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

void KXPropertyInspectorWidget::createKnobLightPane()
{
    ActionPaneWidgets &w = d->m_actionPanes;
    QWidget *pane = w.knobLightPane;
    QVBoxLayout *column = PaneRows::column(pane);

    w.lightColorButton = new QPushButton(pane);
    w.lightColorButton->setFixedSize(40, 24);
    paintColorButton(w.lightColorButton, d->m_knobLightColor, true);
    w.lightUseAllButton = new QPushButton(LanguageUtilities::text("UseAll", "应用全部"), pane);
    w.lightUseAllButton->setFixedSize(160, 24);
    w.lightUseAllButton->setStyleSheet(kActionButtonSheet);
    QHBoxLayout *colour = PaneRows::row(column);
    colour->addWidget(PaneRows::caption(pane, LanguageUtilities::withColon(QStringLiteral("RGB"))));
    colour->addWidget(w.lightColorButton);
    colour->addWidget(w.lightUseAllButton);
    colour->addStretch();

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

    connect(w.lightColorButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::onLightColorClicked);
    connect(w.lightUseAllButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::onLightUseAllClicked);
    connect(w.lightResetButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::onLightResetClicked);
}

void KXPropertyInspectorWidget::showLightSettingWidget(KXLightKnoLabel *swatch)
{
    d->m_iconLabel->hide();
    d->m_deleteButton->hide();
    d->m_tutorialButton->hide();
    if (QWidget *folder = d->m_panes.value(InspectorDispatch::Pane::Folder))
        folder->hide();
    d->m_lightKnoLabel = swatch;
    if (!swatch)
        return;
    initAllActionsConfigWidgetDisplay();
    releasePropertyInspectorWebView();
    clearShownKeyContext();
    d->m_iconLabel->setActionCanvasLabel(nullptr);
    d->m_iconLabel->setPixmap(QPixmap());
    // No key is shown: the title row stands empty.
    d->m_filling = true;
    d->m_titleEdit->clear();
    d->m_filling = false;
    d->m_titleEdit->setEnabled(false);
    d->m_actionPanes.knobLightPane->show();
    d->m_actionPanes.lightColorButton->show();
    d->m_knobLightColor = swatch->getbackgroundColor();
    paintColorButton(d->m_actionPanes.lightColorButton, d->m_knobLightColor, false);
}

void KXPropertyInspectorWidget::onLightColorClicked()
{
    const QColor chosen = d->m_dialogs.chooseColor(d->m_knobLightColor, LanguageUtilities::text("SelectColor", "选择颜色"));
    if (!chosen.isValid())
        return;
    d->m_knobLightColor = chosen;
    paintColorButton(d->m_actionPanes.lightColorButton, chosen, false);
    if (d->m_lightKnoLabel)
        d->m_lightKnoLabel->setLightColor(chosen);
}

void KXPropertyInspectorWidget::onLightUseAllClicked()
{
    if (d->m_lightKnoLabel && d->m_knobLightColor.isValid())
        emit d->m_lightKnoLabel->sigSetAllColor(d->m_knobLightColor);
}

void KXPropertyInspectorWidget::onLightResetClicked()
{
    d->m_knobLightColor = QColor(Qt::black);
    d->m_actionPanes.lightColorButton->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
    if (!d->m_lightKnoLabel)
        return;
    if (d->m_actionPanes.lightResetTarget->currentIndex() == 1)
        emit d->m_lightKnoLabel->sigSetAllColor(d->m_knobLightColor);
    else
        d->m_lightKnoLabel->setLightColor(d->m_knobLightColor);
}

KXLightKnoLabel *KXPropertyInspectorWidget::shownKnobLight() const { return d->m_lightKnoLabel; }
