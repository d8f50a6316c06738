// The multi-action pane of the container kinds (loops, summary, trigger and knob group tips),
// the delay step pane and the hand-over with the multi-action editor.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "multiaction/kxmultiactiondelaysconfigwidget.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/customselectbutton.h"
#include "inputwidgets/hotkeychecker.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QVBoxLayout>

using InspectorDispatch::Pane;

namespace {

// Builds the widgets for container actions and delay steps, fills them from the shown key and
// stores what the user changes. A fill picks its blocks by action UUID, which kindId composes from
// the built-in prefix and a kind, and d->m_filling keeps values set by code from being stored as
// input. While the multi-action editor is open, each selection passes through
// onMultiActionCurrentItemChanged, which moves the key's selected item, records
// d->m_selectedSubAction and then shows the fitting pane. The delay handlers rely on that index,
// and closing the editor sets it back to -1.
QString kindId(const char *kind) { return InspectorDispatch::kBuiltInPrefix + QLatin1String(kind); }

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(80, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The validator admits digits only, so no sign can be typed and a stored value cannot become
// negative this way. The length is not limited: 250 is stored as 250, while an emptied field or
// 99999999999, too long for an int, is stored as 0 through fieldValue.
QLineEdit *digitField(const QString &placeholder, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setFixedHeight(24);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->setPlaceholderText(placeholder);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), field));
    return field;
}

// The integer of a field's text; 0 when it is empty or no 32-bit integer.
int fieldValue(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// Needs the page column, the icon label and the carousel's interval widgets to exist already,
// since it places or uses them. The loop and step signals are connected at the end, after the
// default values are set, so building the pane stores nothing through them.
void KXPropertyInspectorWidget::createMultiActionPanes()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    QWidget *pane = d->m_panes.value(Pane::MultiAction);
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);

    // The two delays of the selected sub-action; the editor shows and hides it.
    d->m_delaysPanel = new KXMultiActionDelaysConfigWidget(d->m_content);
    d->m_delaysPanel->setObjectName(QStringLiteral("multiActionDelaysPanel"));
    d->m_delaysPanel->hide();
    // The panel sits in the page column and not in the multi-action pane, so it can show next to
    // the pane of a selected sub-action. Hiding the multi-action pane therefore does not hide it;
    // the hand-over methods do that themselves.
    d->m_paneColumn->insertWidget(1, d->m_delaysPanel);
    connect(d->m_delaysPanel, &KXMultiActionDelaysConfigWidget::sigDelaysChanged, this,
            &KXPropertyInspectorWidget::onMultiActionDelaysChanged);

    // Loop block.
    d->m_loopBlock = new QWidget(pane);
    auto *loop = new QVBoxLayout(d->m_loopBlock);
    loop->setContentsMargins(0, 0, 0, 0);
    auto *loopRow = new QHBoxLayout;
    d->m_loopLabel = new QLabel(d->m_loopBlock);
    d->m_loopLabel->setFixedSize(80, 24);
    d->m_loopLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->m_loopLabel->setContentsMargins(5, 5, 5, 5);
    d->m_loopLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QString loopText = LanguageUtilities::text("EnablingLoops", "开启循环") + QStringLiteral(":");
    // The text is cut on the left to fit the 80 pixels of the label, so its end with the colon
    // stays readable; the tooltip keeps the full wording.
    d->m_loopLabel->setText(d->m_loopLabel->fontMetrics().elidedText(loopText, Qt::ElideLeft, d->m_loopLabel->width()));
    d->m_loopLabel->setToolTip(loopText);
    if (edition == QLatin1String("QUEMO")) {
        QFont font = d->m_loopLabel->font();
        font.setPointSize(9);
        d->m_loopLabel->setFont(font);
    }
    d->m_loopSelect = new CustomSelectButton(d->m_loopBlock);
    d->m_loopSelect->setFixedHeight(24);
    d->m_loopSelect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString loopOn = LanguageUtilities::text("LoopOn", QStringLiteral("YES")) + QStringLiteral("  ");
    // The usual caption is the word for on, two spaces and the tip. One edition shows only the
    // first part and another only the tip.
    QString yes = loopOn + LanguageUtilities::text("loopTips", "");
    if (edition == QLatin1String("QUEMO"))
        yes = loopOn;
    else if (edition == QLatin1String("VENTIK-ONE"))
        yes = LanguageUtilities::text("loopTips", "");
    // The order matters: item 0 is off and item 1 is on, the same numbers that are stored as
    // enablingCycle and passed straight to setDefaultItem by fillLoopRows.
    d->m_loopSelect->setItems({LanguageUtilities::text("LoopOff", QStringLiteral("NO")), yes});
    d->m_loopSelect->setDefaultItem(0);
    loopRow->addWidget(d->m_loopLabel);
    loopRow->addWidget(d->m_loopSelect);
    loop->addLayout(loopRow);

    d->m_stepRow = new QWidget(d->m_loopBlock);
    auto *stepRow = new QHBoxLayout(d->m_stepRow);
    stepRow->setContentsMargins(0, 0, 0, 0);
    auto *stepLabel = new QLabel(LanguageUtilities::text("StepBy", "单步："), d->m_stepRow);
    stepLabel->setFixedSize(80, 24);
    stepLabel->setContentsMargins(45, 0, 0, 0);
    d->m_stepCheckBox = new QCheckBox(d->m_stepRow);
    stepRow->addWidget(stepLabel);
    stepRow->addWidget(d->m_stepCheckBox);
    d->m_stepRow->hide();
    loop->addWidget(d->m_stepRow);
    d->m_currentStepLabel = new QLabel(LanguageUtilities::text("CurrentStepBy", "当前执行：%1步").arg(0), d->m_loopBlock);
    d->m_currentStepLabel->setFixedSize(200, 24);
    d->m_currentStepLabel->setContentsMargins(45, 0, 0, 0);
    loop->addWidget(d->m_currentStepLabel);
    // The icon preview follows the shown key: it writes the step a running toggle reports.
    d->m_iconLabel->SetCurrentStepLabel(d->m_currentStepLabel);

    d->m_cycleRows = new QWidget(d->m_loopBlock);
    auto *cycle = new QVBoxLayout(d->m_cycleRows);
    cycle->setContentsMargins(0, 0, 0, 0);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(rowLabel(LanguageUtilities::text("CycleNumber", "循环次数") + QStringLiteral(":"), d->m_cycleRows));
    d->m_cycleNumberEdit = digitField(LanguageUtilities::text("CycleNumber", "循环次数"), d->m_cycleRows);
    countRow->addWidget(d->m_cycleNumberEdit);
    cycle->addLayout(countRow);
    auto *delayRow = new QHBoxLayout;
    delayRow->addWidget(rowLabel(LanguageUtilities::text("CycleDelay", "循环延时") + QStringLiteral(":"), d->m_cycleRows));
    d->m_cycleDelayEdit = digitField(LanguageUtilities::text("CycleDelay", "循环延时"), d->m_cycleRows);
    delayRow->addWidget(d->m_cycleDelayEdit);
    auto *ms = new QLabel(LanguageUtilities::text("MillisecondsUnit", QStringLiteral("ms")), d->m_cycleRows);
    ms->setFixedHeight(24);
    delayRow->addWidget(ms);
    cycle->addLayout(delayRow);
    auto *modeRow = new QHBoxLayout;
    // Both buttons have the same parent, which makes them exclude each other without a button
    // group. Where an edition hides them they still exist, so fillLoopRows can set them without
    // asking for the edition.
    d->m_cycleMode1 = new QRadioButton(LanguageUtilities::text("CycleMode1", "按下循环/再按停止"), d->m_cycleRows);
    d->m_cycleMode2 = new QRadioButton(LanguageUtilities::text("CycleMode2", "按下循环/松开停止"), d->m_cycleRows);
    if (edition == QLatin1String("VENTIK-ONE")) {
        d->m_cycleMode1->hide();
        d->m_cycleMode2->hide();
    } else {
        modeRow->addStretch();
        modeRow->addWidget(d->m_cycleMode1);
        modeRow->addStretch();
        modeRow->addWidget(d->m_cycleMode2);
        modeRow->addStretch();
    }
    cycle->addLayout(modeRow);
    d->m_cycleRows->hide();
    loop->addWidget(d->m_cycleRows);
    column->addWidget(d->m_loopBlock);

    // Summary block.
    d->m_summaryBlock = new QWidget(pane);
    auto *summary = new QHBoxLayout(d->m_summaryBlock);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setAlignment(Qt::AlignLeft);
    summary->addWidget(rowLabel(LanguageUtilities::text("Include_", "内含："), d->m_summaryBlock));
    d->m_actionCountLabel = new QLabel(d->m_summaryBlock);
    d->m_actionCountLabel->setFixedHeight(24);
    summary->addWidget(d->m_actionCountLabel);
    d->m_dirButton = new QPushButton(d->m_summaryBlock);
    d->m_dirButton->setObjectName(QStringLiteral("dirButton"));
    d->m_dirButton->setFixedSize(16, 16);
    d->m_dirButton->setIcon(QIcon(QStringLiteral(":/images/button_arrow_right.png")));
    d->m_dirButton->setIconSize(QSize(12, 12));
    summary->addWidget(d->m_dirButton);
    summary->addStretch();
    column->addWidget(d->m_summaryBlock);
    // The carousel's switch interval, a row of the column below the summary: its field takes
    // the width the caption leaves (beside the pane it was squeezed against the window edge).
    auto *intervalRow = new QHBoxLayout;
    intervalRow->setContentsMargins(0, 0, 0, 0);
    intervalRow->addWidget(d->m_intervalLabel);
    intervalRow->addWidget(d->m_intervalLineEdit, 1);
    // Adding the row to the pane's layout also reparents the label and the field into the pane, so
    // from here on they disappear together with it.
    column->addLayout(intervalRow);
    connect(d->m_dirButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::showDirWidget);

    // The safe-hotkey row of a routine whose hotkey steps press keys without releasing them;
    // the row decides itself whether it shows (while its guard is off it stays hidden).
    d->m_hotKeyChecker = new HotKeyChecker(this, pane);
    column->addWidget(d->m_hotKeyChecker);

    d->m_triggerTip = new QLabel(pane);
    d->m_triggerTip->setWordWrap(true);
    d->m_triggerTip->setFont(QFont(QStringLiteral("Microsoft YaHei"), 12));
    d->m_triggerTip->setContentsMargins(10, 0, 0, 0);
    d->m_triggerTip->hide();
    column->addWidget(d->m_triggerTip);

    // Delay step pane.
    QWidget *delayPane = d->m_panes.value(Pane::DelayStep);
    auto *delay = new QHBoxLayout(delayPane);
    delay->setContentsMargins(0, 0, 0, 0);
    delay->addWidget(rowLabel(LanguageUtilities::text("Delay_", "延迟："), delayPane));
    d->m_delayEdit = new QLineEdit(delayPane);
    d->m_delayEdit->setFixedHeight(24);
    d->m_delayEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    d->m_delayEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), d->m_delayEdit));
    delay->addWidget(d->m_delayEdit, 1);
    auto *delayMs = new QLabel(LanguageUtilities::text("MillisecondsUnit", QStringLiteral("ms")), delayPane);
    delayMs->setFixedHeight(24);
    delay->addWidget(delayMs);

    // Fills set this choice and the step box from code, and a change reported then must not count
    // as the user's; hence the m_filling check in both lambdas.
    connect(d->m_loopSelect, &CustomSelectButton::sigIndexChanged, this, [this](int index) {
        if (!d->m_filling)
            onLoopChosen(index);
    });
    connect(d->m_stepCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (!d->m_filling)
            onStepChecked(checked);
    });
    // textEdited comes only from typing and not from setText, and clicked on the mode buttons does
    // not come from setChecked. These connections therefore need no m_filling check, and the same
    // holds for the delay field.
    connect(d->m_cycleNumberEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { writeSetting(QStringLiteral("cycleNumber"), fieldValue(text)); });
    connect(d->m_cycleDelayEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { writeSetting(QStringLiteral("cycleDelay"), fieldValue(text)); });
    connect(d->m_cycleMode1, &QRadioButton::clicked, this, [this] { writeSetting(QStringLiteral("cycleMode"), 0); });
    connect(d->m_cycleMode2, &QRadioButton::clicked, this, [this] { writeSetting(QStringLiteral("cycleMode"), 1); });
    connect(d->m_delayEdit, &QLineEdit::textEdited, this, &KXPropertyInspectorWidget::onMultiActionsDelayValueChanged);
}

// Hides the step row and the step counter whatever the argument is, so a caller that wants the
// counter has to show it after this call, as the toggle branch of fillMultiActionPane does.
void KXPropertyInspectorWidget::showLoopRows(bool on)
{
    d->m_cycleRows->setVisible(on);
    d->m_stepRow->hide();
    d->m_currentStepLabel->hide();
}

void KXPropertyInspectorWidget::onLoopChosen(int index)
{
    if (!shownActionCanvasLabel())
        return;
    const bool spanish = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("VENTIK-ONE")
        && LanguageUtilities::instance()->getLanguageString() == QLatin1String("es");
    if (index == 1) {
        if (spanish)
            d->m_loopLabel->setText(QStringLiteral("Repetición："));
        // If the box was checked, this runs onStepChecked(false) at once, which stores Step 0 and
        // sends the pixmap before the write below. Looping and stepping exclude each other, so
        // that write sets both entries together.
        d->m_stepCheckBox->setChecked(false);
        showLoopRows(true);
        writeSettings(QJsonObject{{"enablingCycle", 1}, {"Step", 0}});
    } else if (index == 0) {
        if (spanish)
            d->m_loopLabel->setText(QStringLiteral("Bucle"));
        showLoopRows(false);
        writeSetting(QStringLiteral("enablingCycle"), 0);
    } else {
        d->m_cycleRows->hide();
    }
}

void KXPropertyInspectorWidget::onStepChecked(bool checked)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    if (checked) {
        // The previous value is put back instead of false, so a fill that is already running stays
        // guarded. Without the flag, a change reported by the loop choice would enter
        // onLoopChosen(0) in the middle of this step.
        const bool wasFilling = d->m_filling;
        d->m_filling = true;
        d->m_loopSelect->setDefaultItem(0);
        d->m_filling = wasFilling;
        d->m_cycleRows->hide();
        writeSettings(QJsonObject{{"enablingCycle", 0}, {"Step", 1}});
    } else {
        // Unchecking ends stepping only; enablingCycle keeps its value, so looping does not come
        // back by itself.
        writeSetting(QStringLiteral("Step"), 0);
    }
    key->sendThisPixmap();
}

// The loop keys as stored; a negative value is the one repair a fill stores.
void KXPropertyInspectorWidget::fillLoopRows(KXActionCanvasLabel *key)
{
    const QJsonObject settings = key->getSettings(-2);
    QJsonObject repaired;
    // A missing entry reads as 0 and is left missing; only a negative one is replaced. A
    // cycleNumber of -5 is shown and stored as 1, while an absent cycleNumber is shown as 0 and
    // not written.
    const auto read = [&](const char *field, int replacement) {
        int value = settings.value(QLatin1String(field)).toInt(0);
        // The assignment inside the call sets value as well, so the repaired number is both stored
        // and returned to the field.
        if (value < 0)
            repaired.insert(QLatin1String(field), value = replacement);
        return value;
    };
    const int enabling = read("enablingCycle", 0);
    const int mode = read("cycleMode", 0);
    const int count = read("cycleNumber", 1);
    const int delay = read("cycleDelay", 0);
    if (!repaired.isEmpty())
        writeSettings(repaired);
    d->m_filling = true;
    d->m_loopSelect->setDefaultItem(enabling);
    // setVisible follows the two known states; with any other stored number the cycle rows are
    // hidden and the entry stays as it is.
    if (enabling == 0 || enabling == 1)
        showLoopRows(enabling == 1);
    else
        d->m_cycleRows->hide();
    // The toggle branch of fillMultiActionPane hides the caption and the choice, so they have to
    // be shown again when a looping kind follows.
    d->m_loopLabel->show();
    d->m_loopSelect->show();
    if (mode == 0)
        d->m_cycleMode1->setChecked(true);
    else if (mode == 1)
        d->m_cycleMode2->setChecked(true);
    d->m_cycleNumberEdit->setText(QString::number(count));
    d->m_cycleDelayEdit->setText(QString::number(delay));
    d->m_filling = false;
}

void KXPropertyInspectorWidget::fillSummary(KXActionCanvasLabel *key)
{
    d->m_actionCountLabel->setText(LanguageUtilities::text("ActionCount", "%1 个项目").arg(key->getMultiActionData().size()));
    d->m_summaryBlock->show();
}

void KXPropertyInspectorWidget::fillMultiActionPane(KXActionCanvasLabel *key, const QString &actionUUID)
{
    d->m_panes.value(Pane::MultiAction)->show();
    // The blocks are hidden first so that nothing from the previously shown kind remains; each
    // branch then shows just what it needs. The summary comes back for all kinds, including those
    // that match no branch.
    d->m_loopBlock->hide();
    d->m_summaryBlock->hide();
    d->m_triggerTip->hide();
    d->m_hotKeyChecker->show();
    fillSummary(key);
    if (actionUUID == kindId("multiactions.routine") || actionUUID == kindId("multiactions.random")) {
        fillLoopRows(key);
        d->m_loopBlock->show();
    } else if (actionUUID == kindId("multiactions.toggle")) {
        // A toggle never loops; it shows which of its actions runs next.
        d->m_filling = true;
        d->m_loopSelect->setDefaultItem(0);
        d->m_stepCheckBox->setChecked(true);
        d->m_filling = false;
        const QJsonObject settings = key->getSettings(-2);
        // Missing entries read as 0, so a toggle without Step gets enablingCycle 0 and Step 1
        // written once, and the next fill finds them in place and writes nothing. The widgets
        // above were set under m_filling, which is why the store is done separately.
        if (settings.value(QStringLiteral("enablingCycle")).toInt(0) != 0 || settings.value(QStringLiteral("Step")).toInt(0) != 1)
            writeSettings(QJsonObject{{"enablingCycle", 0}, {"Step", 1}});
        // Has to come before the counter is shown, because this call hides it.
        showLoopRows(false);
        d->m_loopLabel->hide();
        d->m_loopSelect->hide();
        const int index = key->getActionData().Settings.value(QStringLiteral("Index")).toInt(0);
        // The stored index is shown as it is, without adding one: 2 appears as 2, and a missing or
        // negative index appears as 0.
        d->m_currentStepLabel->setText(LanguageUtilities::text("CurrentStepBy", "当前执行：%1步").arg(qMax(0, index)));
        d->m_currentStepLabel->show();
        d->m_loopBlock->show();
    } else if (actionUUID == kindId("multiactions.ActionTrigger")) {
        if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("VENTIK-ONE")) {
            d->m_triggerTip->setText(LanguageUtilities::text("config_multiTriggerLabel", "Para configurar, hacer doble clic sobre el icono de la "
                                                                 "rueda donde se ha asignado Triple acción."));
            d->m_triggerTip->show();
        }
    } else if (actionUUID == kindId("system.KnobOperatingGroup")) {
        d->m_knobGroupTip->setText(LanguageUtilities::text("KnobOperationGroupTip", "点击切换下一操作"));
        d->m_knobGroupTip->show();
    }
}

void KXPropertyInspectorWidget::showMultiActionConfigWidget()
{
    ensureBody();
    ensureBuilt(PaneGroup::MultiAction);
    releasePropertyInspectorWebView();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    // With an empty context, the checks in onMultiActionCurrentItemChanged and
    // onHideMultiActionConfigWidget skip propertyInspectorDidDisappear, so no plugin inspector is
    // reported as gone when this pane is left.
    key->setPropertyInspectorContext(QString());
    d->m_titleEdit->setEnabled(true);
    initAllActionsConfigWidgetDisplay();
    d->m_iconLabel->setPixmap(key->pixmap());
    const ActionData action = key->getActionData();
    fillHeader(action.UUID, action.Name);
    d->m_panes.value(Pane::MultiAction)->show();
    fillSummary(key);
    fillLoopRows(key);
    // fillLoopRows runs for each kind that gets here, so negative loop entries are repaired even
    // where the block then stays hidden. Only the random kind shows it through this method.
    d->m_loopBlock->setVisible(action.UUID == kindId("multiactions.random"));
    fillTitleRow(action.States, true);
}

// An absent delay is shown as 1000 and stored at once. A value that is not a number, such as 250
// stored as text, is also shown as 1000 but stays stored as it was until the user edits the field.
void KXPropertyInspectorWidget::fillDelayStepPane(KXActionCanvasLabel *key, int index)
{
    QJsonObject settings = key->getMultiActionItemSettingsData(index);
    int delay = 1000;
    if (settings.contains(QStringLiteral("delay"))) {
        const QJsonValue stored = settings.value(QStringLiteral("delay"));
        delay = stored.isDouble() ? stored.toInt() : 1000;
    } else {
        settings.insert(QStringLiteral("delay"), 1000);
        key->setMultiActionItemSettingsData(settings, index);
    }
    d->m_delayEdit->setText(QString::number(delay));
    d->m_panes.value(Pane::DelayStep)->show();
}

void KXPropertyInspectorWidget::onMultiActionsDelayValueChanged(const QString &text)
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    // The index comes from the key's own selection, the same entry the pane describes, and the
    // item's whole settings are read and written back so that its other entries survive. A missing
    // delay compares as 0, so emptying the field writes nothing in that case.
    const int index = key->model().settings().selectedItem();
    QJsonObject settings = key->getMultiActionItemSettingsData(index);
    const int value = fieldValue(text);
    if (settings.value(QStringLiteral("delay")).toInt(0) == value)
        return;
    settings.insert(QStringLiteral("delay"), value);
    key->setMultiActionItemSettingsData(settings, index);
}

void KXPropertyInspectorWidget::showDirWidget()
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    // A copy, because id refers into it and the slots behind the signals may change the key. A
    // kind that is not listed below sends nothing.
    const ActionData action = key->getActionData();
    const QString &id = action.UUID;
    // The same signals a double click on the key sends: the device view and the main window
    // open the child scene, the ring or the multi-action editor.
    if (id == kindId("profile.openchild")) {
        emit key->doubleClickedFolderAction(action, false);
        emit key->sigShowSelectActionTipsWidget();
    } else if (id == kindId("actionRing")) {
        emit key->doubleClickedActionRingAction(action);
    } else if (id == kindId("multiactions.routine") || id == kindId("multiactions.random")) {
        emit key->doubleClickedMultiAction(key);
    } else if (id == kindId("system.KnobOperatingGroup")) {
        emit key->doubleClickedKnobOperatingGroupAction(key);
    } else if (id == kindId("multiactions.LunBo")) {
        emit key->sigDoubleClickedMultiActionLunBo(key);
    } else if (id == kindId("multiactions.toggle")) {
        emit key->sigDoubleClickedMultiActionToggle(key);
    } else if (id == kindId("multiactions.ActionWheel")) {
        emit key->sigDoubleClickedMultiActionWheel(key);
    } else if (id == kindId("multiactions.ActionTrigger")) {
        emit key->sigDoubleClickedMultiActionTrigger(key);
    }
}

// ---- Hand-over with the multi-action editor

void KXPropertyInspectorWidget::onShowMultiActionConfigWidget()
{
    ensureBody();
    ensureBuilt(PaneGroup::MultiAction);
    d->m_deleteButton->hide();
    d->m_tutorialButton->hide();
    d->m_dirButton->hide();
    // Opens the gate for onMultiActionCurrentItemChanged and onShowMultiActionDelaysConfigWidget,
    // which return at once while this flag is off.
    d->m_editorOpen = true;
}

void KXPropertyInspectorWidget::onHideMultiActionConfigWidget()
{
    ensureBody();
    ensureBuilt(PaneGroup::MultiAction);
    if (d->m_editorOpen) {
        d->m_iconLabel->setClickable(true);
        d->m_titleStyleButton->show();
    }
    d->m_deleteButton->show();
    d->m_dirButton->show();
    // The delays belong to a sub-action of the closed editor: they go with it.
    d->m_delaysPanel->hide();
    d->m_delaysShown = false;
    if (KXActionCanvasLabel *key = shownActionCanvasLabel()) {
        // The disappearance is reported while the sub-action is still the selected item; only then
        // is the selection reset to -1. The signal follows the reset, so directly connected slots
        // find the key itself selected and no sub-action.
        if (key->model().settings().selectedItem() != -1 && !static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext().isEmpty())
            static_cast<PluginEventKey &>(*key).propertyInspectorDidDisappear();
        static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(-1);
        emit key->sigShowActionPropertyInspectorWidget(key);
    }
    d->m_editorOpen = false;
    d->m_selectedSubAction = -1;
}

void KXPropertyInspectorWidget::onShowMultiActionDelaysConfigWidget()
{
    ensureBody();
    ensureBuilt(PaneGroup::MultiAction);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!d->m_editorOpen || !key || d->m_selectedSubAction < 0)
        return;
    const QJsonObject delays = key->getMultiActionItemDelaysData(d->m_selectedSubAction);
    // The defaults 1 and 100 for missing delays have to match those in onMultiActionDelaysChanged;
    // otherwise merely showing the panel could count as a change there.
    d->m_delaysPanel->setMultiActionDelays(delays.value(QStringLiteral("Delay1")).toInt(1),
                                        delays.value(QStringLiteral("Delay2")).toInt(100));
    d->m_delaysPanel->show();
    d->m_delaysShown = true;
}

void KXPropertyInspectorWidget::onHideMultiActionDelaysConfigWidget()
{
    ensureBody();
    ensureBuilt(PaneGroup::MultiAction);
    d->m_delaysPanel->hide();
    d->m_delaysShown = false;
    if (d->m_editorOpen) {
        d->m_iconLabel->setClickable(true);
        d->m_titleStyleButton->show();
    }
}

void KXPropertyInspectorWidget::onMultiActionDelaysChanged(int delay1, int delay2)
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    // The index can outlive the list it points into, so it is checked against the present size:
    // with three sub-actions, 0 to 2 pass and 3 is dropped.
    if (!key || d->m_selectedSubAction < 0 || d->m_selectedSubAction >= key->getMultiActionData().size())
        return;
    const QJsonObject stored = key->getMultiActionItemDelaysData(d->m_selectedSubAction);
    // The last condition catches a half-stored pair. With only Delay1 = 1 stored, a report of 1
    // and 100 equals the defaults but is still written, so both entries exist afterwards; with
    // neither stored, the same report writes nothing.
    if (stored.value(QStringLiteral("Delay1")).toInt(1) == delay1 && stored.value(QStringLiteral("Delay2")).toInt(100) == delay2
        && stored.contains(QStringLiteral("Delay1")) == stored.contains(QStringLiteral("Delay2")))
        return;
    key->setMultiActionItemDelaysData(QJsonObject{{"Delay1", delay1}, {"Delay2", delay2}}, d->m_selectedSubAction);
}

void KXPropertyInspectorWidget::onMultiActionCurrentItemChanged(int index, const QString &actionUUID)
{
    ensureBody();
    if (!d->m_editorOpen)
        return;
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (key) {
        // Must run before the index moves, since the report concerns the sub-action that is being
        // left. Afterwards the key already points to the new one.
        if (key->model().settings().selectedItem() != -1 && !static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext().isEmpty())
            static_cast<PluginEventKey &>(*key).propertyInspectorDidDisappear();
        static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(index);
    }
    // Stored before any pane is shown, because the delay panel's methods read this index to find
    // the sub-action.
    d->m_selectedSubAction = index;
    d->m_multiActionAction = actionUUID;
    const auto clickable = [this](bool on) { d->m_iconLabel->setClickable(on); };
    if (actionUUID == kindId("multiactions.routine") || actionUUID == kindId("multiactions.random")
        || actionUUID == kindId("multiactions.LunBo") || actionUUID == kindId("multiactions.ActionWheel")
        || actionUUID == kindId("multiactions.ActionTrigger") || actionUUID == kindId("system.KnobOperatingGroup")) {
        if (key && (actionUUID == kindId("multiactions.ActionWheel") || actionUUID == kindId("multiactions.ActionTrigger")
                    || actionUUID == kindId("system.KnobOperatingGroup")))
            key->setController(QStringLiteral("Knob"));
        clickable(true);
        d->m_titleStyleButton->show();
        showMultiActionConfigWidget();
        return;
    }
    if (actionUUID == kindId("multiactions.toggle")) {
        // Besides hiding the delays, this makes the icon clickable and shows the title style
        // button, as the editor is open here; so this branch does not set them itself.
        onHideMultiActionDelaysConfigWidget();
        showMultiActionConfigWidget();
        return;
    }
    if (actionUUID == kindId("multiactions.delay")) {
        clickable(false);
        d->m_stateRadios->hide();
        d->m_titleStyleButton->hide();
        showMultiActionItemConfigWidget(index, actionUUID);
        return;
    }
    // An ordinary sub-action is treated by the kind of the container around it. Without a key the
    // string is empty and matches none of the kinds, so the branch that uses key below is reached
    // only with a key.
    const QString own = key ? key->getThisActionUUID() : QString();
    if (own == kindId("system.KnobOperatingGroup") || own == kindId("multiactions.toggle")) {
        showMultiActionItemConfigWidget(index, actionUUID);
        // Called after the item's pane is shown, so its settings for the icon and the title style
        // button are the last to apply.
        onHideMultiActionDelaysConfigWidget();
    } else if (own == kindId("multiactions.LunBo")) {
        clickable(true);
        showMultiActionItemConfigWidget(index, actionUUID);
    } else if (own == kindId("multiactions.ActionWheel") || own == kindId("multiactions.ActionTrigger")) {
        // The container sits on a knob while its sub-action is configured like a keypad key, so
        // the two controllers are set apart, and this happens before the item's pane is filled.
        key->setSrcController(QStringLiteral("Knob"));
        key->setController(QStringLiteral("Keypad"));
        showMultiActionItemConfigWidget(index, actionUUID);
        onHideMultiActionDelaysConfigWidget();
    } else {
        // For the remaining containers, such as a routine, the icon stops being clickable while a
        // sub-action is selected; the container branches above and closing the editor turn it on
        // again.
        clickable(false);
        showMultiActionItemConfigWidget(index, actionUUID);
    }
}
