// The hotkey panes (hotkey, knob hotkey, hotkey switch), the capture of combinations through
// the global keyboard hook and the choices of the hotkey menus.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "actions/builtinactiontypes.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/hotkeyselectbutton.h"
#include "inputwidgets/listenhotkeyinputbutton.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

using InspectorDispatch::Pane;

namespace {

const QString kHotkey = QStringLiteral("com.quenby.trevix.system.hotkey");
const QString kSuperHotkey = QStringLiteral("com.quenby.trevix.system.super.hotkey");
const QString kHotkeySwitch = QStringLiteral("com.quenby.trevix.system.hotkeySwitch");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");

QString waitingText() { return LanguageUtilities::text("WatchingForKeyInput", "正在观察按键输入..."); }
QString notAssignedText() { return LanguageUtilities::text("GetHotkeyToolTips", "点击通过键盘输入进行分配"); }

// The modifier keys as the hook reports them, each toggling one flag of a record.
const char *modifierField(unsigned int code)
{
    switch (code) {
    case 54: return "RKeyCmd";
    case 55: return "KeyCmd";
    case 56: return "KeyShift";
    case 58: return "KeyOption";
    case 59: return "KeyCtrl";
    case 60: return "RKeyShift";
    case 61: return "RKeyOption";
    case 62: return "RKeyCtrl";
    default: return nullptr;
    }
}

struct FlagName
{
    const char *field;
    const char *label;
};
constexpr FlagName kDisplayOrder[] = {
    {"KeyCmd", "L-Command"},   {"RKeyCmd", "R-Command"},   {"KeyCtrl", "L-Control"}, {"RKeyCtrl", "R-Control"},
    {"KeyOption", "L-Option"}, {"RKeyOption", "R-Option"}, {"KeyShift", "L-Shift"},  {"RKeyShift", "R-Shift"},
};

// The flag a menu combination name sets ("" for a key's own name).
QString flagOfMenuName(const QString &name)
{
    static const QHash<QString, QString> flags{
        {"L-Shift", "KeyShift"},   {"R-Shift", "RKeyShift"},   {"L-Alt", "KeyOption"},  {"L-Option", "KeyOption"},
        {"R-Alt", "RKeyOption"},   {"R-Option", "RKeyOption"}, {"L-Ctrl", "KeyCtrl"},   {"L-Control", "KeyCtrl"},
        {"R-Ctrl", "RKeyCtrl"},    {"R-Control", "RKeyCtrl"},  {"L-Win", "KeyCmd"},     {"L-Command", "KeyCmd"},
        {"R-Win", "RKeyCmd"},      {"R-Command", "RKeyCmd"},
    };
    return flags.value(name);
}

// The three entries a writer stores: blanks, each overwritten by the stored entry of its index.
QJsonArray workingEntries(const QJsonObject &settings)
{
    QJsonObject blank = KeyActionSettings::defaultHotkeyEntry();
    blank.insert(QStringLiteral("Caps"), false);
    QJsonArray entries{blank, blank, blank};
    const QJsonArray stored = settings.value(QStringLiteral("Hotkeys")).toArray();
    for (int i = 0; i < stored.size() && i < 3; ++i)
        entries.replace(i, stored.at(i));
    return entries;
}

// Actions whose stored hotkeys follow the other platform's layout read the "_Mac" twins of
// the key and modifier fields (when showing and when sending): a written entry fills both.
QJsonObject withPlatformTwins(QJsonObject record, const QString &actionUUID)
{
    if (!BuiltinActionTypes::isCrossPlatformHotkey(actionUUID))
        return record;
    for (const FlagName &flag : kDisplayOrder) {
        const QString field = QLatin1String(flag.field);
        record.insert(field + QStringLiteral("_Mac"), record.value(field).toBool());
    }
    record.insert(QStringLiteral("VKeyCode_Mac"), record.value(QStringLiteral("VKeyCode")).toInt(-1));
    return record;
}

QString displayList(const QStringList &names) { return names.isEmpty() ? notAssignedText() : names.join(QLatin1Char(' ')); }

} // namespace

// ---- Construction

QWidget *KXPropertyInspectorWidget::createHotkeyRow(int row, QWidget *parent, bool withRemark)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    KXPropertyInspectorWidgetPrivate::HotkeyRowWidgets &parts = d->m_hotkeyRows[row];
    parts.label = new QLabel(line);
    parts.label->setFixedSize(80, 24);
    parts.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(parts.label);
    if (row == PressRow) {
        d->m_hotkeyKnobGroupTip = new QLabel(LanguageUtilities::text("KnobOperationGroupKeyTip", "切换下一设置功能"), line);
        d->m_hotkeyKnobGroupTip->setFixedHeight(24);
        d->m_hotkeyKnobGroupTip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        d->m_hotkeyKnobGroupTip->hide();
        layout->addWidget(d->m_hotkeyKnobGroupTip);
    }
    parts.capture = new ListenHotKeyInputButton(line);
    parts.capture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    parts.capture->setFixedHeight(24);
    layout->addWidget(parts.capture, 1);
    parts.menu = new HotkeySelectButton(line);
    parts.menu->setObjectName(QStringLiteral("hotkeySelectButton"));
    layout->addWidget(parts.menu);
    if (withRemark) {
        parts.remark = new QLineEdit(line);
        parts.remark->setFixedSize(120, 24);
        parts.remark->setPlaceholderText(LanguageUtilities::text("InputRemarks", "输入备注"));
        layout->addWidget(parts.remark);
        static const char *const remarkKeys[] = {"CCWRemarks", "CWRemarks", "Remarks"};
        const QString remarkKey = QString::fromLatin1(remarkKeys[row]);
        connect(parts.remark, &QLineEdit::textChanged, this, [this, remarkKey](const QString &text) {
            if (!d->m_filling && shownActionCanvasLabel())
                writeSetting(remarkKey, text);
        });
    }
    connect(parts.capture, &QPushButton::clicked, this, [this, row] { startCapture(row); });
    connect(parts.capture, &ListenHotKeyInputButton::listenHotKeyFocusOut, this, [this, row] { endCapture(row); });
    connect(parts.menu, &HotkeySelectButton::selectHotKey, this, &KXPropertyInspectorWidget::getHotKey);
    connect(parts.menu, &HotkeySelectButton::selectHotKeyList, this, &KXPropertyInspectorWidget::getHotKeyList);
    return line;
}

void KXPropertyInspectorWidget::createHotkeyPanes()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const bool japanese = Utilities::getLanguageString(edition) == QLatin1String("ja");
    const bool quemo = edition == QLatin1String("QUEMO");

    QWidget *pane = d->m_panes.value(Pane::Hotkey);
    auto *column = new QVBoxLayout(pane);
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(createHotkeyRow(CounterClockwiseRow, pane, true));
    column->addWidget(createHotkeyRow(ClockwiseRow, pane, true));
    column->addWidget(createHotkeyRow(PressRow, pane, true));
    if (japanese && edition == QLatin1String("VOSKAR")) {
        const QString rotate = LanguageUtilities::text("Rotate", "旋转");
        d->m_hotkeyRows[CounterClockwiseRow].label->setText(QStringLiteral("左") + rotate);
        d->m_hotkeyRows[ClockwiseRow].label->setText(QStringLiteral("右") + rotate);
    } else if (japanese && quemo) {
        d->m_hotkeyRows[CounterClockwiseRow].label->setText(LanguageUtilities::text("LeftRotate", "左旋转"));
        d->m_hotkeyRows[ClockwiseRow].label->setText(LanguageUtilities::text("RightRotate", "右旋转"));
    } else {
        d->m_hotkeyRows[CounterClockwiseRow].label->setText(LanguageUtilities::text("CCW", "CCW："));
        d->m_hotkeyRows[ClockwiseRow].label->setText(LanguageUtilities::text("CW", "CW："));
    }
    if (quemo)
        for (int row : {CounterClockwiseRow, ClockwiseRow, PressRow})
            d->m_hotkeyRows[row].remark->hide();

    // Trigger mode and execution count.
    d->m_hotkeyTriggerBlock = new QWidget(pane);
    auto *trigger = new QVBoxLayout(d->m_hotkeyTriggerBlock);
    trigger->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QHBoxLayout;
    modes->addStretch(3);
    d->m_hotkeyTriggerGroup = new QButtonGroup(d->m_hotkeyTriggerBlock);
    d->m_hotkeyTriggerGroup->setExclusive(true);
    const QString modeTexts[] = {LanguageUtilities::text("OneClick", "按一下"), LanguageUtilities::text("LongPress", "长按"), LanguageUtilities::text("Press", "按下"), LanguageUtilities::text("PutUp", "抬起")};
    for (int mode = 0; mode < 4; ++mode) {
        auto *button = new QRadioButton(modeTexts[mode], d->m_hotkeyTriggerBlock);
        button->setMinimumSize(100, 24);
        d->m_hotkeyTriggerGroup->addButton(button, mode);
        modes->addWidget(button);
        if (mode >= 2)
            button->hide();
    }
    hotkeyTriggerButton(0)->setChecked(true);
    modes->addStretch(2);
    trigger->addLayout(modes);
    auto *times = new QHBoxLayout;
    times->addStretch();
    d->m_executionTimesLabel = new QLabel(LanguageUtilities::withColon(LanguageUtilities::text("executionTimes", "执行次数")), d->m_hotkeyTriggerBlock);
    d->m_executionTimesLabel->setFixedSize(80, 24);
    d->m_executionTimesLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->m_executionTimesSpinBox = new QSpinBox(d->m_hotkeyTriggerBlock);
    d->m_executionTimesSpinBox->setFixedSize(100, 24);
    d->m_executionTimesSpinBox->setMinimum(1);
    d->m_executionTimesSpinBox->setMaximum(99);
    d->m_executionTimesSpinBox->setStyleSheet(QStringLiteral("QSpinBox {border: 1px solid rgb(93,93,93);padding: 1px;}"));
    times->addWidget(d->m_executionTimesLabel);
    times->addWidget(d->m_executionTimesSpinBox);
    times->addStretch();
    trigger->addLayout(times);
    d->m_executionTimesLabel->hide();
    d->m_executionTimesSpinBox->hide();
    d->m_hotkeyTriggerBlock->hide();
    column->addWidget(d->m_hotkeyTriggerBlock);
    connect(d->m_hotkeyTriggerGroup, &QButtonGroup::idClicked, this, [this](int mode) {
        if (!d->m_filling && shownActionCanvasLabel())
            writeSetting(QStringLiteral("hotkeyRadioButtonIndex"), mode);
    });
    connect(d->m_executionTimesSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int count) {
        if (!d->m_filling && shownActionCanvasLabel())
            writeSetting(QStringLiteral("executionTimes"), count);
    });

    // X11 needs no accessibility grant; the row only says why nothing can be captured when
    // the hook is missing (no X11 session, or no XInput 2).
    d->m_accessibilityRow = new QWidget(pane);
    auto *tipRow = new QHBoxLayout(d->m_accessibilityRow);
    tipRow->setContentsMargins(0, 0, 0, 0);
    auto *spacer = new QLabel(d->m_accessibilityRow);
    spacer->setFixedSize(80, 24);
    tipRow->addWidget(spacer);
    d->m_accessibilityTip = new QLabel(KXCoreConfiguration::getSoftwareName()
                                        + LanguageUtilities::text("HotkeyCaptureNeedsX11", "需要 X11 会话才能通过键盘录入热键。"),
                                    d->m_accessibilityRow);
    d->m_accessibilityTip->setWordWrap(true);
    tipRow->addWidget(d->m_accessibilityTip, 1);
    column->addWidget(d->m_accessibilityRow);

    QWidget *switchPane = d->m_panes.value(Pane::HotkeySwitch);
    auto *switchColumn = new QVBoxLayout(switchPane);
    switchColumn->setContentsMargins(0, 0, 0, 0);
    switchColumn->addWidget(createHotkeyRow(SwitchRow1, switchPane, false));
    switchColumn->addWidget(createHotkeyRow(SwitchRow2, switchPane, false));
    d->m_hotkeyRows[SwitchRow1].label->setText(LanguageUtilities::text("Hotkey_", "热键：") + QStringLiteral("1"));
    d->m_hotkeyRows[SwitchRow2].label->setText(LanguageUtilities::text("Hotkey_", "热键：") + QStringLiteral("2"));

    if (Hook *hook = Hook::instance()) {
        connect(hook, &Hook::sendKeyDownValue, this, &KXPropertyInspectorWidget::getKeyDownValue);
        connect(hook, &Hook::sendFlagsValue, this, [this](int value) { getKeyDownValue(unsigned(value)); });
        connect(hook, &Hook::sendKeyUpValue, this, &KXPropertyInspectorWidget::getKeyUpValue);
    }
}

QRadioButton *KXPropertyInspectorWidget::hotkeyTriggerButton(int mode) const
{
    ensureBody();
    ensureBuilt(PaneGroup::Hotkeys);
    return qobject_cast<QRadioButton *>(d->m_hotkeyTriggerGroup->button(mode));
}

// ---- Fills

void KXPropertyInspectorWidget::fillHotkeyPane(KXActionCanvasLabel *key, const QString &actionUUID, bool subAction)
{
    d->m_filling = true;
    const bool knob = key->getController() == QLatin1String("Knob");
    const bool quemo = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QUEMO");
    KXPropertyInspectorWidgetPrivate::HotkeyRowWidgets &press = d->m_hotkeyRows[PressRow];
    d->m_panes.value(Pane::Hotkey)->show();
    d->m_accessibilityRow->setVisible(!Hook::instance());
    d->m_hotkeyKnobGroupTip->hide();
    d->m_hotkeyTriggerBlock->hide();
    press.capture->show();
    press.menu->show();
    const QJsonObject settings = key->getSettings(-2);
    if (!knob) {
        for (int row : {CounterClockwiseRow, ClockwiseRow})
            d->m_hotkeyRows[row].label->parentWidget()->hide();
        for (int row : {CounterClockwiseRow, ClockwiseRow, PressRow})
            d->m_hotkeyRows[row].remark->hide();
        press.label->setText(LanguageUtilities::text("Hotkey_", "热键："));
        int mode = settings.value(QStringLiteral("hotkeyRadioButtonIndex")).toInt(-1);
        QJsonObject normalised;
        if (mode < 0 || (subAction && mode == 1))
            normalised.insert(QStringLiteral("hotkeyRadioButtonIndex"), mode = 0);
        int count = settings.value(QStringLiteral("executionTimes")).toInt(0);
        if (subAction && count < 1)
            normalised.insert(QStringLiteral("executionTimes"), count = 1);
        if (subAction || actionUUID == kHotkey) {
            if (!normalised.isEmpty())
                writeSettings(normalised);
        }
        if (actionUUID == kHotkey) {
            d->m_hotkeyTriggerBlock->show();
            hotkeyTriggerButton(1)->setVisible(!subAction);
            hotkeyTriggerButton(2)->setVisible(subAction);
            hotkeyTriggerButton(3)->setVisible(subAction);
        }
        const bool showCount = subAction && !(d->m_editorOpen && (mode == 2 || mode == 3));
        d->m_executionTimesLabel->setVisible(showCount);
        d->m_executionTimesSpinBox->setVisible(showCount);
        if (subAction)
            d->m_executionTimesSpinBox->setValue(count);
        // A mode no button stands for checks none.
        d->m_hotkeyTriggerGroup->setExclusive(false);
        for (QAbstractButton *button : d->m_hotkeyTriggerGroup->buttons())
            button->setChecked(false);
        d->m_hotkeyTriggerGroup->setExclusive(true);
        if (QAbstractButton *button = d->m_hotkeyTriggerGroup->button(mode))
            button->setChecked(true);
        press.capture->setDisplayText(displayList(key->getHotkeyActionDisplayString(0)));
        press.menu->setShowFunctionKeys(actionUUID != kSuperHotkey);
    } else {
        for (int row : {CounterClockwiseRow, ClockwiseRow})
            d->m_hotkeyRows[row].label->parentWidget()->show();
        static const char *const remarkKeys[] = {"CCWRemarks", "CWRemarks", "Remarks"};
        for (int row : {CounterClockwiseRow, ClockwiseRow, PressRow}) {
            d->m_hotkeyRows[row].remark->setVisible(!quemo);
            d->m_hotkeyRows[row].remark->setText(settings.value(QLatin1String(remarkKeys[row])).toString());
            d->m_hotkeyRows[row].capture->setDisplayText(displayList(key->getHotkeyActionDisplayString(row)));
        }
        press.label->setText(LanguageUtilities::text("Press_", "按下："));
        if (subAction && key->getThisActionUUID() == kKnobGroup) {
            d->m_hotkeyKnobGroupTip->show();
            press.capture->hide();
            press.menu->hide();
            press.remark->hide();
        }
    }
    d->m_filling = false;
}

void KXPropertyInspectorWidget::fillHotkeySwitchPane(KXActionCanvasLabel *key, bool subAction)
{
    d->m_panes.value(Pane::HotkeySwitch)->show();
    if (!subAction) {
        d->m_stateRadios->show();
        const int index = key->getSettings(-2).value(QStringLiteral("Index")).toInt();
        (index == 1 ? d->m_stateRadio1 : d->m_stateRadio0)->setChecked(true);
    }
    d->m_hotkeyRows[SwitchRow1].capture->setDisplayText(displayList(key->getHotkeyActionDisplayString(0)));
    d->m_hotkeyRows[SwitchRow2].capture->setDisplayText(displayList(key->getHotkeyActionDisplayString(1)));
}

// ---- Capture

QString KXPropertyInspectorWidget::editedActionUUID(KXActionCanvasLabel *key) const
{
    if (!key)
        return QString();
    return key->getActionUUID();
}

int KXPropertyInspectorWidget::hotkeyEntryIndex(int row) const
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    const bool knob = key && key->getController() == QLatin1String("Knob");
    switch (row) {
    case ClockwiseRow: return knob ? 1 : 0;
    case PressRow: return knob ? 2 : 0;
    case SwitchRow2: return knob ? 0 : 1;
    default: return 0;
    }
}

void KXPropertyInspectorWidget::startCapture(int row)
{
    d->m_activeCaptureRow = row;
    ListenHotKeyInputButton *button = d->m_hotkeyRows[row].capture;
    button->setFocus(Qt::OtherFocusReason);
    button->setDisplayText(waitingText());
    enableHook();
    if (KXActionCanvasLabel *key = shownActionCanvasLabel()) {
        static const int clearedEntry[] = {0, 1, 2, 0, 1};
        key->resetHotkeyActionSettings(clearedEntry[row]);
    }
}

void KXPropertyInspectorWidget::endCapture(int row)
{
    ListenHotKeyInputButton *button = d->m_hotkeyRows[row].capture;
    if (button->toolTip() == waitingText())
        button->setDisplayText(notAssignedText());
    if (d->m_activeCaptureRow == row) {
        d->m_activeCaptureRow = -1;
        disableHook();
    }
}

void KXPropertyInspectorWidget::enableHook()
{
    ensureBody();
    if (Hook *hook = Hook::instance())
        hook->enableKeyboardHook();
}

void KXPropertyInspectorWidget::disableHook()
{
    ensureBody();
    if (Hook *hook = Hook::instance())
        hook->disableHook();
}

void KXPropertyInspectorWidget::listenForKeyInput()
{
    ensureBody();
    for (int row = 0; row < HotkeyRowCount; ++row)
        if (sender() == d->m_hotkeyRows[row].capture) {
            startCapture(row);
            return;
        }
    d->m_activeCaptureRow = -1;
    enableHook();
    if (KXActionCanvasLabel *key = shownActionCanvasLabel())
        key->resetHotkeyActionSettings(0);
}

void KXPropertyInspectorWidget::listenForHotKeyFocusOut()
{
    ensureBody();
    d->m_activeCaptureRow = -1;
    for (const KXPropertyInspectorWidgetPrivate::HotkeyRowWidgets &row : d->m_hotkeyRows)
        if (sender() == row.capture && row.capture->toolTip() == waitingText())
            row.capture->setDisplayText(notAssignedText());
    disableHook();
}

void KXPropertyInspectorWidget::getKeyDownValue(unsigned int value)
{
    ensureBody();
    if (value == 179 || d->m_activeCaptureRow < 0)
        return;
    ListenHotKeyInputButton *button = d->m_hotkeyRows[d->m_activeCaptureRow].capture;
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    if (!key) {
        button->setDisplayText(waitingText());
        if (Hook *hook = Hook::instance())
            hook->disableMouseHook();
        return;
    }
    if (editedActionUUID(key) == kSuperHotkey && table->isFunctionsKey(int(value)))
        return;
    const int entry = hotkeyEntryIndex(d->m_activeCaptureRow);
    QJsonArray entries = workingEntries(key->getSettings(-2));
    QJsonObject record = entries.at(entry).toObject();
    bool full = false;
    for (const FlagName &flag : kDisplayOrder)
        record.insert(QLatin1String(flag.field), key->getHotkeyActionModifierKey(QLatin1String(flag.field), entry));
    if (const char *field = modifierField(value)) {
        record.insert(QLatin1String(field), !record.value(QLatin1String(field)).toBool());
    } else {
        QJsonArray codes = record.value(QStringLiteral("VKeyCodes")).toArray();
        const int first = record.value(QStringLiteral("VKeyCode")).toInt(-1);
        if (codes.isEmpty() && first != -1)
            codes.append(first);
        if (!codes.contains(int(value)) && codes.size() < 6)
            codes.append(int(value));
        record.insert(QStringLiteral("VKeyCodes"), codes);
        record.insert(QStringLiteral("VKeyCode"), codes.isEmpty() ? -1 : codes.first().toInt());
        full = codes.size() == 6;
    }
    entries.replace(entry, withPlatformTwins(record, editedActionUUID(key)));
    writeSettings(QJsonObject{{"Coalesce", true}, {"Hotkeys", entries}});

    QStringList names;
    for (const FlagName &flag : kDisplayOrder)
        if (record.value(QLatin1String(flag.field)).toBool())
            names << QString::fromLatin1(flag.label);
    const int code = key->getHotkeyActionCode(QStringLiteral("VKeyCode"), entry);
    if (code != -1)
        names << table->getKey_Show(code);
    const bool empty = record.value(QStringLiteral("VKeyCodes")).toArray().isEmpty();
    button->setDisplayText(empty && names.isEmpty() ? waitingText() : names.join(QLatin1Char(' ')));
    if (Hook *hook = Hook::instance()) {
        hook->disableMouseHook();
        if (full)
            hook->disableHook();
    }
}

void KXPropertyInspectorWidget::getKeyUpValue(unsigned int value)
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_activeCaptureRow < 0 || !key || editedActionUUID(key) != kSuperHotkey)
        return;
    const QJsonArray entries = key->getSettings(-2).value(QStringLiteral("Hotkeys")).toArray();
    if (!entries.isEmpty() && entries.at(0).toObject().value(QStringLiteral("VKeyCodes")).toArray().contains(int(value)))
        disableHook();
}

// ---- Menu choices

QPair<int, int> KXPropertyInspectorWidget::menuTarget(QObject *menuButton) const
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    const bool knob = key && key->getController() == QLatin1String("Knob");
    if (knob) {
        for (int row : {CounterClockwiseRow, ClockwiseRow, PressRow})
            if (menuButton == d->m_hotkeyRows[row].menu)
                return {row, row};
        return {0, -1};
    }
    if (menuButton == d->m_hotkeyRows[SwitchRow1].menu)
        return {0, SwitchRow1};
    if (menuButton == d->m_hotkeyRows[SwitchRow2].menu)
        return {1, SwitchRow2};
    return {0, PressRow};
}

void KXPropertyInspectorWidget::writeHotkeyEntry(KXActionCanvasLabel *key, int entry, const QJsonObject &record)
{
    QJsonArray entries = workingEntries(key->getSettings(-2));
    entries.replace(entry, withPlatformTwins(record, editedActionUUID(key)));
    writeSettings(QJsonObject{{"Coalesce", true}, {"Hotkeys", entries}});
}

void KXPropertyInspectorWidget::finishMenuChoice(KXActionCanvasLabel *key, const QString &title)
{
    key->setTitle(title);
    // The title row shows the title the choice gave, not the one before it (an edit there
    // would start from the old text).
    if (d->m_titleEdit->isEnabled()) {
        const QSignalBlocker blocker(d->m_titleEdit);
        d->m_titleEdit->setPlainText(title);
    }
    if (inSubActionMode())
        emit sigMultiActionItemTitleChanged(title, d->m_selectedSubAction);
    else
        key->updateThisPixmap();
    key->sendThisPixmap();
}

void KXPropertyInspectorWidget::getHotKey(const QString &name)
{
    ensureBody();
    ensureBuilt(PaneGroup::Hotkeys);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (name.isEmpty() || !key)
        return;
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    const int code = table->getValue(name);
    if (editedActionUUID(key) == kSuperHotkey && table->isFunctionsKey(code))
        return;
    const auto [entry, row] = menuTarget(sender());
    if (row >= 0)
        d->m_hotkeyRows[row].capture->setDisplayText(name);
    if (key->getHotkeyActionCode(QStringLiteral("VKeyCode"), entry) == code)
        return;
    QJsonObject record = workingEntries(key->getSettings(-2)).at(entry).toObject();
    record.insert(QStringLiteral("VKeyCode"), code);
    record.insert(QStringLiteral("VKeyCodes"), QJsonArray{code});
    writeHotkeyEntry(key, entry, record);
    finishMenuChoice(key, name);
}

void KXPropertyInspectorWidget::getHotKeyList(const QList<QString> &names)
{
    ensureBody();
    ensureBuilt(PaneGroup::Hotkeys);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    const QString text = QStringList(names).join(QLatin1Char('+'));
    if (text.isEmpty() || !key)
        return;
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    const int code = table->getValue(names.last());
    if (editedActionUUID(key) == kSuperHotkey && table->isFunctionsKey(code))
        return;
    const auto [entry, row] = menuTarget(sender());
    if (row >= 0)
        d->m_hotkeyRows[row].capture->setDisplayText(text);
    QJsonObject record = KeyActionSettings::defaultHotkeyEntry(code);
    if (names.size() >= 2)
        for (const QString &name : names)
            if (const QString flag = flagOfMenuName(name); !flag.isEmpty())
                record.insert(flag, true);
    // The stored entry equals the choice only when its key and every modifier flag agree:
    // Shift+A over a stored A is a new combination.
    bool same = key->getHotkeyActionCode(QStringLiteral("VKeyCode"), entry) == code;
    for (const FlagName &flag : kDisplayOrder)
        same = same && key->getHotkeyActionModifierKey(QLatin1String(flag.field), entry)
                           == record.value(QLatin1String(flag.field)).toBool();
    if (same)
        return;
    writeHotkeyEntry(key, entry, record);
    finishMenuChoice(key, text);
}

void KXPropertyInspectorWidget::onHideHotkeySwitchActionDelaysConfigWidget()
{
    ensureBody();
    if (!d->m_editorOpen)
        return;
    d->m_iconLabel->setClickable(false);
    d->m_stateRadios->hide();
    d->m_titleStyleButton->show();
}
