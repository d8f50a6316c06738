/*
 * Edits six macro slots in memory, records key presses and releases into the current one, and
 * sends slots to the keyboard when a key is bound to them. Qt key events enter through event(),
 * become HID codes in keyPressEvent and keyReleaseEvent, and reach the slot by way of
 * appendAction, which works out the wait before the action and its place. The slots are the data,
 * and the table and key chips are rebuilt from them, so a changed slot needs the matching refresh
 * call. Macros from the device enter through applyReceivedMacro, possibly in the middle of a
 * recording. stopRecording has to run before the current slot changes, because it still writes
 * releases into it.
 */
#include "keyboardmacros/macrorecorder.h"

#include "keyboardmacros/actiondelegate.h"

#include "common/languageutilities.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/hidkeymapping.h"
#include "devicecontrol/devicecontroller.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One set of timings for the whole process. The constructor copies it, so setDefaultTimings
// affects recorders created later and leaves open ones as they are.
MacroRecorderTimings &processTimings()
{
    static MacroRecorderTimings timings;
    return timings;
}

const QString kDialogStyle = QStringLiteral(
    "QDialog, QMessageBox { background-color: #1e1e2e; color: #cdd6f4; }"
    "QMessageBox QLabel { color: #cdd6f4; font-size: 13px; }"
    "QMessageBox QPushButton { background-color: #45475a; color: #cdd6f4; border: 1px solid #585b70; border-radius: 4px; "
    "padding: 6px 20px; min-width: 80px; }"
    "QMessageBox QPushButton:hover { background-color: #585b70; }"
    "QLabel { color: #cdd6f4; }"
    "QComboBox, QSpinBox { background-color: #313244; color: #cdd6f4; border: 1px solid #45475a; border-radius: 4px; "
    "padding: 4px 8px; }"
    "QComboBox QAbstractItemView { background-color: #313244; color: #cdd6f4; selection-background-color: #45475a; }"
    "QTableWidget { background-color: #181825; color: #cdd6f4; border: 1px solid #313244; border-radius: 6px; "
    "gridline-color: #313244; }"
    "QTableWidget::item { padding: 2px 4px; }"
    "QTableWidget::item:selected { background-color: #45475a; }"
    "QHeaderView::section { background-color: #313244; color: #a6adc8; padding: 4px 6px; border: none; "
    "border-bottom: 1px solid #45475a; font-weight: bold; font-size: 12px; }"
    "QPushButton { border-radius: 4px; padding: 6px 14px; font-size: 13px; }"
    "QScrollBar:vertical { background: #181825; width: 8px; margin: 0px; }"
    "QScrollBar:horizontal { background: #181825; height: 8px; margin: 0px; }"
    "QScrollBar::handle { background: #45475a; border-radius: 4px; min-height: 20px; min-width: 20px; }"
    "QScrollBar::handle:hover { background: #585b70; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");

// Both colours go into one arg() call, which replaces %1 and %2 in a single pass.
QString recordButtonStyle(const char *background, const char *hover)
{
    return QStringLiteral("QPushButton { background-color: %1; color: #1e1e2e; font-weight: bold; padding: 8px 20px; "
                          "font-size: 13px; border-radius: 14px; }QPushButton:hover { background-color: %2; }")
        .arg(QLatin1String(background), QLatin1String(hover));
}

QFrame *separator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QFrame { color: #313244; }"));
    return line;
}

// The order must match the modifiers and ownKeys arrays in keyPressEvent, which share one index
// with these tables. A right-hand code is its left-hand one plus 4, and keyReleaseEvent relies on
// that distance.
constexpr uint16_t kLeftModifiers[4] = {224, 225, 226, 227};  // control, shift, alt, meta
constexpr uint16_t kRightModifiers[4] = {228, 229, 230, 231};
// slotAction returns a reference, so its answer for a bad slot or index has to be an object that
// outlives the call.
const MacroAction kNoAction{};

} // namespace

// The order matters: the timers exist before setTimings sets their intervals, and the widgets
// exist before connectSignals and refreshBindArea use them.
MacroRecorder::MacroRecorder(int keyIndex, QPointer<DeviceController> device, bool jsonForm, QWidget *parent)
    : QDialog(parent), m_keyIndex(keyIndex), m_device(device), m_mode(jsonForm ? MacroModeJson : MacroModeBinary),
      m_timings(processTimings())
{
    // Macro ids count from 1, so slot 0 carries id 1 and slot 5 id 6. findSlotForMacro subtracts
    // the 1 again and treats an id outside 1 to 6 as telling nothing about the slot.
    for (int slot = 0; slot < 6; ++slot)
        m_slots[slot].macroId = uint8_t(slot + 1);
    setWindowTitle(tr("Macro Recorder"));
    setMinimumSize(520, 600);
    setModal(false);
    setWindowFlags((windowFlags() | Qt::Window) & ~Qt::WindowContextHelpButtonHint);
    setFocusPolicy(Qt::StrongFocus);
    m_clock.start();

    m_tickTimer = new QTimer(this);
    m_deferredRefreshTimer = new QTimer(this);
    m_deferredRefreshTimer->setSingleShot(true);
    m_receiveTimer = new QTimer(this);
    m_receiveTimer->setSingleShot(true);
    m_sendGuardTimer = new QTimer(this);
    m_sendGuardTimer->setSingleShot(true);
    m_readTimer = new QTimer(this);
    m_readTimer->setSingleShot(true);
    setTimings(m_timings);

    setupUI();
    connectSignals();
    if (m_device) {
        // The old setting has to be read before the next line overwrites it.
        m_readReportsBefore = m_device->readsReports();
        m_device->setReadsReports(true);
    }
    refreshBindArea();
    connect(m_readTimer, &QTimer::timeout, this, &MacroRecorder::readFromDevice);
    // The first read waits for readDelayMs and for the event loop, so the constructor returns
    // without talking to the device.
    m_readTimer->start();
}

// closeEvent goes through the same steps, so a dialog that is closed and then destroyed calls
// releaseDevice twice; that method has to stand a second call.
MacroRecorder::~MacroRecorder()
{
    m_tickTimer->stop();
    m_receiveTimer->stop();
    m_deferredRefreshTimer->stop();
    m_sendGuardTimer->stop();
    releaseDevice();
}

void MacroRecorder::setDefaultTimings(const MacroRecorderTimings &timings) { processTimings() = timings; }

// Needs the five timers to exist. rebindPauseMs belongs to no timer: bindMacroToKey reads it from
// m_timings when it pauses between two sends.
void MacroRecorder::setTimings(const MacroRecorderTimings &timings)
{
    m_timings = timings;
    m_tickTimer->setInterval(timings.tickMs);
    m_deferredRefreshTimer->setInterval(timings.deferredRefreshMs);
    m_receiveTimer->setInterval(timings.receiveTimeoutMs);
    m_sendGuardTimer->setInterval(timings.sendGuardMs);
    m_readTimer->setInterval(timings.readDelayMs);
}

// The start mark was taken from the previous clock and means nothing on the new one, so it is
// taken afresh. An empty function goes back to m_clock.
void MacroRecorder::setClock(std::function<qint64()> nowMs)
{
    m_now = std::move(nowMs);
    restartClock();
}

// Takes the place of QThread::msleep in bindMacroToKey, so the pause there can pass without
// blocking the thread.
void MacroRecorder::setSleeper(std::function<void(int)> sleep) { m_sleep = std::move(sleep); }

// Milliseconds since the last restartClock. Restarting moves m_clockStart and leaves the clock
// itself running, which lets a supplied clock and m_clock work the same way.
qint64 MacroRecorder::elapsedMs() const { return (m_now ? m_now() : m_clock.elapsed()) - m_clockStart; }

void MacroRecorder::restartClock() { m_clockStart = m_now ? m_now() : m_clock.elapsed(); }

// The bind area depends on the key too: its button reads "Rebind" when the current slot already
// holds this key, so it is refreshed along with the title.
void MacroRecorder::setKeyIndex(int keyIndex)
{
    if (keyIndex == m_keyIndex)
        return;
    m_keyIndex = keyIndex;
    m_titleLabel->setText(tr("Key %1").arg(m_keyIndex));
    refreshBindArea();
}

// A keyboard whose view draws no keys to open the editor from: the key to bind is chosen in
// the editor, beside "Bind".
void MacroRecorder::offerKeyChoice(int first, int last)
{
    // A second call changes nothing. The test for an empty range also protects std::clamp below,
    // which requires first <= last.
    if (m_keyChoice || first > last)
        return;
    auto *label = new QLabel(tr("Key:"));
    m_keyChoice = new QSpinBox;
    m_keyChoice->setRange(first, last);
    m_keyChoice->setValue(std::clamp(m_keyIndex, first, last));
    // Index 0 of the row is the stretch added in setupUI, so 1 and 2 place the label and the box
    // between it and the Bind button.
    m_bindButtonRow->insertWidget(1, label);
    m_bindButtonRow->insertWidget(2, m_keyChoice);
    connect(m_keyChoice, &QSpinBox::valueChanged, this, &MacroRecorder::setKeyIndex);
    // The box got its value before the signal was connected, so a clamped key has to be passed on
    // by hand. With key 0 and a range of 1 to 8 the box shows 1, and this call makes 1 the key to
    // bind.
    setKeyIndex(m_keyChoice->value());
}

// ---- Layout ----

void MacroRecorder::setupUI()
{
    setStyleSheet(kDialogStyle);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(20, 12, 20, 12);
    main->setSpacing(6);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    m_titleLabel = new QLabel(tr("Key %1").arg(m_keyIndex));
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 18px; font-weight: bold; color: #cdd6f4; }"));
    header->addWidget(m_titleLabel);
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(4);
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    for (int slot = 0; slot < 6; ++slot) {
        auto *tab = new QPushButton(QStringLiteral("M%1").arg(slot + 1));
        tab->setCheckable(true);
        tab->setFixedHeight(28);
        tab->setProperty("slotIndex", slot);
        tab->setStyleSheet(QStringLiteral(
            "QPushButton { border: 1px solid #45475a; border-radius: 12px; padding: 4px 14px; background-color: #313244; "
            "color: #6c7086; font-weight: bold; font-size: 12px; }QPushButton:hover { background-color: #45475a; "
            "color: #a6adc8; }QPushButton:checked { background-color: #89b4fa; color: #1e1e2e; border-color: #89b4fa; }"));
        // The slot number doubles as the button id, which onMacroTabClicked reads back through
        // checkedId().
        m_tabGroup->addButton(tab, slot);
        m_tabs.append(tab);
        tabRow->addWidget(tab);
    }
    m_tabs.first()->setChecked(true);
    tabRow->addStretch();
    header->addLayout(tabRow);
    main->addLayout(header);
    main->addWidget(separator());

    auto *recording = new QVBoxLayout;
    recording->setContentsMargins(0, 0, 0, 0);
    recording->setSpacing(6);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(6);
    auto *intervalLabel = new QLabel(tr("Interval:"));
    intervalLabel->setStyleSheet(QStringLiteral("QLabel { color: #a6adc8; font-size: 12px; }"));
    controls->addWidget(intervalLabel);
    m_intervalCombo = new QComboBox;
    // The item data is what onIntervalModeChanged stores as the mode, since the texts change with
    // the language: 0 measures the time between keys, 1 uses the fixed value of the spin box.
    m_intervalCombo->addItem(tr("Actual"), 0);
    m_intervalCombo->addItem(tr("Default"), 1);
    controls->addWidget(m_intervalCombo);
    m_intervalSpin = new QSpinBox;
    // The limit of 60000 applies to the fixed interval alone. A time typed into the table may be
    // as large as a uint32_t holds.
    m_intervalSpin->setRange(0, 60000);
    m_intervalSpin->setSuffix(QStringLiteral(" ms"));
    m_intervalSpin->setValue(m_defaultInterval);
    // The combo box starts on its first entry, measured time, where the fixed value has no use.
    // onIntervalModeChanged enables the box.
    m_intervalSpin->setEnabled(false);
    controls->addWidget(m_intervalSpin);
    controls->addSpacing(8);
    m_recordButton = new QPushButton(tr("Start Recording"));
    setRecordButtonStyle(0);
    controls->addWidget(m_recordButton);
    m_clearButton = new QPushButton(tr("Clear"));
    m_clearButton->setStyleSheet(QStringLiteral("QPushButton { background-color: #45475a; color: #cdd6f4; padding: 8px 12px; "
                                                "border-radius: 12px; }QPushButton:hover { background-color: #585b70; }"));
    controls->addWidget(m_clearButton);
    controls->addStretch();
    recording->addLayout(controls);

    m_table = new QTableWidget(0, 5);
    m_table->setHorizontalHeaderLabels({tr("#"), tr("Key"), tr("State"), tr("Time(ms)"), tr("Action")});
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(0, QHeaderView::Fixed);
    columns->setSectionResizeMode(1, QHeaderView::Fixed);
    columns->setSectionResizeMode(2, QHeaderView::Stretch);
    columns->setSectionResizeMode(3, QHeaderView::Fixed);
    columns->setSectionResizeMode(4, QHeaderView::Fixed);
    m_table->setColumnWidth(0, 36);
    m_table->setColumnWidth(1, 72);
    m_table->setColumnWidth(3, 72);
    m_table->setColumnWidth(4, 80);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // These triggers cover the whole table, but refreshActionTable takes the editable flag from
    // the cells outside the time column, so only times open an editor.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(28);
    m_table->setAlternatingRowColors(true);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #1e1e2e; }"));
    m_delegate = new ActionDelegate(m_table, this);
    m_table->setItemDelegateForColumn(4, m_delegate);
    recording->addWidget(m_table, 1);
    main->addLayout(recording, 1);
    main->addWidget(separator());

    // The bind controls share one parent widget so that startRecordingState can disable them
    // together and stopRecording can enable them again.
    m_bindPanel = new QWidget;
    auto *bind = new QVBoxLayout(m_bindPanel);
    bind->setContentsMargins(0, 0, 0, 0);
    bind->setSpacing(6);
    auto *bindRow = new QHBoxLayout;
    bindRow->setSpacing(6);
    m_slotLabel = new QLabel(QStringLiteral("M1 →"));
    m_slotLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 13px; font-weight: bold; color: #cdd6f4; }"));
    bindRow->addWidget(m_slotLabel);
    // Holds the chips of the bound keys. refreshBindArea empties and refills this layout, so
    // nothing lasting should be put into it.
    m_bindKeyBox = new QWidget;
    m_bindKeyLayout = new QHBoxLayout(m_bindKeyBox);
    m_bindKeyLayout->setContentsMargins(0, 0, 0, 0);
    m_bindKeyLayout->setSpacing(6);
    bindRow->addWidget(m_bindKeyBox, 1);
    bind->addLayout(bindRow);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_bindButtonRow = buttons;
    // This stretch pushes the buttons to the right, and offerKeyChoice counts on it being the
    // first item of the row.
    buttons->addStretch();
    m_bindButton = new QPushButton(tr("Bind"));
    m_bindButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #a6e3a1; color: #1e1e2e; font-weight: bold; padding: 8px 20px; border-radius: 14px; }"
        "QPushButton:hover { background-color: #94e2d5; }QPushButton:disabled { background-color: #45475a; color: #6c7086; }"));
    buttons->addWidget(m_bindButton);
    m_clearAllButton = new QPushButton(tr("Clear All"));
    m_clearAllButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #45475a; color: #f38ba8; font-weight: bold; padding: 8px 14px; border-radius: 12px; "
        "font-size: 12px; }QPushButton:hover { background-color: #585b70; color: #eba0ac; }QPushButton:disabled { "
        "background-color: #313244; color: #6c7086; }"));
    buttons->addWidget(m_clearAllButton);
    bind->addLayout(buttons);
    main->addWidget(m_bindPanel);
}

// Runs after setupUI, because it uses the widgets and the delegate made there. Without a device
// the editor still records and edits; just the reply signal stays unconnected.
void MacroRecorder::connectSignals()
{
    connect(m_intervalCombo, &QComboBox::currentIndexChanged, this, &MacroRecorder::onIntervalModeChanged);
    connect(m_intervalSpin, &QSpinBox::valueChanged, this, &MacroRecorder::onDefaultIntervalChanged);
    connect(m_recordButton, &QPushButton::clicked, this, &MacroRecorder::toggleRecording);
    connect(m_clearButton, &QPushButton::clicked, this, &MacroRecorder::clearActions);
    connect(m_tickTimer, &QTimer::timeout, this, &MacroRecorder::onRecordingTimerTick);
    connect(m_tabGroup, &QButtonGroup::idClicked, this, &MacroRecorder::onMacroTabClicked);
    // cellChanged also fires when code changes an item. refreshActionTable and onActionEdited
    // therefore block the table's signals while they write to it.
    connect(m_table, &QTableWidget::cellChanged, this, &MacroRecorder::onActionEdited);
    // The delete callback brings no row, so removeSelectedAction goes by the table's current row.
    // The insert callbacks pass on the row of the button.
    m_delegate->setCallbacks(
        this, [this] { removeSelectedAction(); }, [this](int row) { insertAbove(row); },
        [this](int row) { insertBelow(row); });
    connect(m_bindButton, &QPushButton::clicked, this, &MacroRecorder::bindMacroToKey);
    connect(m_clearAllButton, &QPushButton::clicked, this, &MacroRecorder::clearAllMacros);
    if (m_device)
        connect(m_device.data(), &DeviceController::sigMacroReply, this, &MacroRecorder::onMacroReply);
    connect(m_receiveTimer, &QTimer::timeout, this, &MacroRecorder::onReceiveTimeout);
    connect(m_sendGuardTimer, &QTimer::timeout, this, [this] { m_sending = false; });
    connect(m_deferredRefreshTimer, &QTimer::timeout, this, &MacroRecorder::onDeferredRefresh);
}

// ---- The slot table ----

int MacroRecorder::slotActionCount(int slot) const { return validSlot(slot) ? m_slots[slot].actionCount : 0; }

// The reference points into the slot, so a later insertion or removal there can put another action
// behind it. A bad slot or index gives an empty action instead of failing.
const MacroAction &MacroRecorder::slotAction(int slot, int index) const
{
    if (!validSlot(slot) || index < 0 || index >= m_slots[slot].actionCount)
        return kNoAction;
    return m_slots[slot].actions[index];
}

int MacroRecorder::slotBindKeyCount(int slot) const { return validSlot(slot) ? m_slots[slot].bindKeyCount : 0; }

// Returns -1 where there is no such binding, which a stored key cannot equal because keys are kept
// as unsigned bytes.
int MacroRecorder::slotBindKeyAt(int slot, int index) const
{
    if (!validSlot(slot) || index < 0 || index >= m_slots[slot].bindKeyCount)
        return -1;
    return m_slots[slot].bindKeys[index];
}

// Narrows the key to a byte just as bindSlotToKey does when storing it, so a lookup compares like
// with like.
bool MacroRecorder::slotHasBindKey(int slot, int key) const
{
    if (!validSlot(slot))
        return false;
    for (int i = 0; i < m_slots[slot].bindKeyCount; ++i) {
        if (m_slots[slot].bindKeys[i] == uint8_t(key))
            return true;
    }
    return false;
}

QString MacroRecorder::slotName(int slot) const { return validSlot(slot) ? QStringLiteral("M%1").arg(slot + 1) : QString(); }

// A full slot drops the action without a sign to the caller.
void MacroRecorder::appendSlotAction(int slot, uint16_t keyCode, uint8_t isKeyDown, uint32_t interval)
{
    if (!validSlot(slot) || m_slots[slot].actionCount >= kMacroMaxActions)
        return;
    MacroAction &action = m_slots[slot].actions[m_slots[slot].actionCount++];
    action = MacroAction{keyCode, isKeyDown, 0, interval};
}

// An index equal to the count appends; anything beyond it is ignored, as is an insertion into a
// full slot. The action must not be a reference into the same slot's list, because the shift
// overwrites entries before the copy is made.
void MacroRecorder::insertSlotAction(int slot, int index, const MacroAction &action)
{
    if (!validSlot(slot))
        return;
    MacroRecord &record = m_slots[slot];
    if (record.actionCount >= kMacroMaxActions || index < 0 || index > record.actionCount)
        return;
    // Runs from the end down so that no entry is overwritten before it has moved. With 3 actions
    // and index 1, entry 2 goes to 3 and entry 1 to 2, which frees 1. The check against the
    // maximum guarantees the extra place.
    for (int i = record.actionCount; i > index; --i)
        record.actions[i] = record.actions[i - 1];
    record.actions[index] = action;
    record.actions[index].reserved = 0;
    ++record.actionCount;
}

void MacroRecorder::removeSlotAction(int slot, int index)
{
    if (!validSlot(slot))
        return;
    MacroRecord &record = m_slots[slot];
    if (index < 0 || index >= record.actionCount)
        return;
    // Closes the gap from the front: with 4 actions and index 1, entry 2 goes to 1 and entry 3 to
    // 2. The last place is then blanked, so entries past the count hold no old data in a record
    // that is sent.
    for (int i = index; i + 1 < record.actionCount; ++i)
        record.actions[i] = record.actions[i + 1];
    record.actions[--record.actionCount] = MacroAction();
}

// Leaves the bound keys and the macro id alone. Blanking stops at the current count, so the count
// has to be reset after the loop.
void MacroRecorder::clearSlotActions(int slot)
{
    if (!validSlot(slot))
        return;
    for (int i = 0; i < m_slots[slot].actionCount; ++i)
        m_slots[slot].actions[i] = MacroAction();
    m_slots[slot].actionCount = 0;
}

void MacroRecorder::setSlotActionInterval(int slot, int index, uint32_t interval)
{
    if (validSlot(slot) && index >= 0 && index < m_slots[slot].actionCount)
        m_slots[slot].actions[index].timeInterval = interval;
}

// Keeps a slot's keys free of duplicates and within the maximum. A refused key goes unreported,
// which is why bindMacroToKey checks for a full slot beforehand and tells the user.
void MacroRecorder::bindSlotToKey(int slot, int key)
{
    if (!validSlot(slot) || m_slots[slot].bindKeyCount >= kMacroMaxBindKeys || slotHasBindKey(slot, key))
        return;
    m_slots[slot].bindKeys[m_slots[slot].bindKeyCount++] = uint8_t(key);
}

void MacroRecorder::removeSlotBindKey(int slot, int key)
{
    if (!validSlot(slot))
        return;
    MacroRecord &record = m_slots[slot];
    for (int i = 0; i < record.bindKeyCount; ++i) {
        if (record.bindKeys[i] != uint8_t(key))
            continue;
        // The remaining keys keep their order and the freed last place becomes 0. Stopping after
        // the first match is enough because bindSlotToKey adds no key twice.
        for (int j = i; j + 1 < record.bindKeyCount; ++j)
            record.bindKeys[j] = record.bindKeys[j + 1];
        record.bindKeys[--record.bindKeyCount] = 0;
        return;
    }
}

// Goes further than its name: the recorded actions are erased along with the bindings. The macro
// id stays, so the slot can still be sent as an empty macro.
void MacroRecorder::unbindSlot(int slot)
{
    if (!validSlot(slot))
        return;
    clearSlotActions(slot);
    m_slots[slot].bindKeyCount = 0;
    std::fill(std::begin(m_slots[slot].bindKeys), std::end(m_slots[slot].bindKeys), uint8_t(0));
}

// Copies a received macro into a slot, cutting its actions off at the maximum. The views are left
// to the caller.
void MacroRecorder::applySlotMacroData(int slot, const MacroRecord *record)
{
    if (!record || !validSlot(slot))
        return;
    MacroRecord &target = m_slots[slot];
    // Has to come before the count is changed, since it blanks as many entries as the old count
    // says. Replacing 10 actions by 4 would otherwise leave 6 old ones behind the new end.
    clearSlotActions(slot);
    const int count = qMin<int>(record->actionCount, kMacroMaxActions);
    for (int i = 0; i < count; ++i) {
        target.actions[i] = record->actions[i];
        target.actions[i].reserved = 0;
    }
    target.actionCount = uint16_t(count);
    // Bindings already in the slot win over the received ones, so a reply does not undo what was
    // bound here. Just a slot without keys takes them from the record.
    if (target.bindKeyCount == 0 && record->bindKeyCount > 0) {
        target.bindKeyCount = qMin<uint8_t>(record->bindKeyCount, kMacroMaxBindKeys);
        std::copy(std::begin(record->bindKeys), std::end(record->bindKeys), std::begin(target.bindKeys));
    }
    // The slot's position decides the id, whatever the record carried; a macro placed by its bound
    // key or into an empty slot is renumbered here.
    target.macroId = uint8_t(slot + 1);
}

// Fresh records replace bindings as well as actions, so the ids have to be assigned again. The
// current slot stays selected and the views are not refreshed here.
void MacroRecorder::clearAllSlotData()
{
    for (int slot = 0; slot < 6; ++slot) {
        m_slots[slot] = MacroRecord();
        m_slots[slot].macroId = uint8_t(slot + 1);
    }
}

void MacroRecorder::collectMacroData(MacroRecord *record) const
{
    if (!record)
        return;
    *record = m_slots[m_currentSlot];
    if (record->macroId == 0)
        record->macroId = uint8_t(m_currentSlot + 1);
}

// Tries the clues from strongest to weakest: a valid id, the first bound key, the first slot with
// neither actions nor keys, and at last the current slot. A record with id 0 and first key 12 goes
// to index 2 if M3 is the first slot holding key 12.
int MacroRecorder::findSlotForMacro(const MacroRecord *record) const
{
    if (!record)
        return 0;
    if (record->macroId >= 1 && record->macroId <= 6)
        return record->macroId - 1;
    if (record->bindKeyCount > 0) {
        for (int slot = 0; slot < 6; ++slot) {
            if (slotHasBindKey(slot, record->bindKeys[0]))
                return slot;
        }
    }
    for (int slot = 0; slot < 6; ++slot) {
        if (m_slots[slot].actionCount == 0 && m_slots[slot].bindKeyCount == 0)
            return slot;
    }
    return m_currentSlot;
}

void MacroRecorder::applyReceivedMacro(const MacroRecord *record)
{
    if (!record)
        return;
    const int slot = findSlotForMacro(record);
    applySlotMacroData(slot, record);
    if (slot == m_currentSlot) {
        if (m_recording) {
            // While recording, the rebuild waits for the timer that recorded keys use too. The
            // flag lets stopRecording make up for it if recording ends first.
            m_refreshPending = true;
            m_deferredRefreshTimer->start();
        } else {
            refreshActionTable();
        }
    }
    refreshMacroTabs();
    refreshBindArea();
}

// ---- Recording ----

void MacroRecorder::setRecordButtonStyle(int state)
{
    // State 1 is recording, 2 is inserting, and any other value gives the idle look.
    if (state == 1)
        m_recordButton->setStyleSheet(recordButtonStyle("#f38ba8", "#eba0ac"));
    else if (state == 2)
        m_recordButton->setStyleSheet(recordButtonStyle("#fab387", "#f9e2af"));
    else
        m_recordButton->setStyleSheet(recordButtonStyle("#a6e3a1", "#94e2d5"));
}

// These are the controls that could draw focus away from the dialog during a recording. The filter
// sits on them for that time alone, so they take focus normally afterwards.
void MacroRecorder::setWatchedFilters(bool on)
{
    for (QObject *watched : {static_cast<QObject *>(m_intervalCombo), static_cast<QObject *>(m_intervalSpin),
                             static_cast<QObject *>(m_table)}) {
        if (on)
            watched->installEventFilter(this);
        else
            watched->removeEventFilter(this);
    }
}

// m_recording is set for an insertion too, and m_inserting merely adds where the actions go.
// Actions already in the slot stay, so a plain recording continues at their end.
void MacroRecorder::startRecordingState(bool inserting)
{
    m_recording = true;
    m_inserting = inserting;
    m_seconds = 0;
    // In measured mode the first action added to a slot that already has some gets the time from
    // this moment.
    restartClock();
    m_tickTimer->start();
    m_recordButton->setText(inserting ? tr("Stop Insert %1").arg(QStringLiteral("00:00"))
                                      : tr("Stop %1").arg(QStringLiteral("00:00")));
    setRecordButtonStyle(inserting ? 2 : 1);
    m_bindPanel->setEnabled(false);
    setWatchedFilters(true);
    // Key events go to the widget with focus, which after a click may be the record button or the
    // table, so the dialog takes it back.
    setFocus(Qt::OtherFocusReason);
}

void MacroRecorder::toggleRecording()
{
    if (m_recording || m_inserting) {
        stopRecording();
        return;
    }
    startRecordingState(false);
}

// Side 0 puts the first new action at the row itself and pushes the old one down: from row 2 the
// new actions land on 2, 3, 4 and so on.
void MacroRecorder::insertAbove(int row)
{
    if (m_recording || m_inserting)
        return;
    m_insertPosition = row;
    m_insertSide = 0;
    startRecordingState(true);
}

// Side 1 shifts the target by one: from row 2 the new actions land on 3, 4, 5 and row 2 stays
// where it is.
void MacroRecorder::insertBelow(int row)
{
    if (m_recording || m_inserting)
        return;
    m_insertPosition = row;
    m_insertSide = 1;
    startRecordingState(true);
}

void MacroRecorder::onRecordingTimerTick()
{
    ++m_seconds;
    // Two digits is a minimum width: 75 ticks show as 01:15 and 6000 as 100:00. The display counts
    // timer ticks and has no part in the recorded intervals, which come from the clock.
    const QString clock = QStringLiteral("%1:%2").arg(m_seconds / 60, 2, 10, QLatin1Char('0')).arg(m_seconds % 60, 2, 10, QLatin1Char('0'));
    m_recordButton->setText(m_inserting ? tr("Stop Insert %1").arg(clock) : tr("Stop %1").arg(clock));
}

void MacroRecorder::stopRecording()
{
    // clearActions, switchToSlot and closeEvent call this without asking whether a recording runs.
    if (!m_recording && !m_inserting)
        return;
    // Keys still held would leave the keyboard pressing them when the macro ends.
    releaseAllPressedKeys();
    // The releases just recorded have started this timer again, so it is stopped after them and
    // the table rebuilt at once. The releases themselves come before m_inserting and
    // m_insertPosition are reset, or those of an insertion would land at the end of the macro.
    m_deferredRefreshTimer->stop();
    if (m_refreshPending) {
        m_refreshPending = false;
        refreshActionTable();
    }
    // Both flags must be down before refreshBindArea below, which enables the Bind button
    // according to them.
    m_recording = false;
    m_inserting = false;
    m_insertPosition = -1;
    m_tickTimer->stop();
    m_pressedKeys.clear();
    setWatchedFilters(false);
    m_recordButton->setText(tr("Start Recording"));
    setRecordButtonStyle(0);
    m_bindPanel->setEnabled(true);
    refreshBindArea();
}

// The one way from a key event into the slot. The interval is the wait before this action, and a
// full slot ignores further keys.
void MacroRecorder::appendAction(uint16_t keyCode, uint8_t isKeyDown)
{
    MacroRecord &record = m_slots[m_currentSlot];
    if (record.actionCount >= kMacroMaxActions)
        return;
    uint32_t interval = 0;
    if (m_intervalMode == 1) {
        interval = uint32_t(qMax(0, m_defaultInterval));
    } else {
        // The first action of an empty slot has nothing to wait for and gets 0. Later ones get the
        // time since the previous action, held within what the field can store, so a clock that
        // steps back gives 0 and not a huge number.
        interval = record.actionCount == 0 ? 0 : uint32_t(qBound<qint64>(0, elapsedMs(), UINT32_MAX));
        restartClock();
    }
    const MacroAction action{keyCode, isKeyDown, 0, interval};
    bool placed = false;
    if (m_inserting && m_insertPosition >= 0) {
        const int target = m_insertPosition + m_insertSide;
        // A macro received from the device can shorten the slot during an insertion. If position 5
        // lies beyond a list of 3, the action is appended below and not lost.
        if (target <= record.actionCount) {
            insertSlotAction(m_currentSlot, target, action);
            placed = true;
        }
        ++m_insertPosition;
    }
    if (!placed)
        appendSlotAction(m_currentSlot, keyCode, isKeyDown, interval);
    m_refreshPending = true;
    // Starting a running timer begins its wait again, so a quick run of keys costs one table
    // rebuild after the last of them.
    m_deferredRefreshTimer->start();
}

// Adds a release for each held key, in the order of pressing. A real release that arrives later
// finds its key gone from the list and records nothing.
void MacroRecorder::releaseAllPressedKeys()
{
    const QList<uint16_t> held = m_pressedKeys;
    m_pressedKeys.clear();
    for (uint16_t code : held)
        appendAction(code, 0);
}

QString MacroRecorder::modifierToString(uint8_t) { return QString(); }

void MacroRecorder::onDeferredRefresh()
{
    m_refreshPending = false;
    refreshActionTable();
    scrollAfterRefresh();
}

// The insert position has already moved past the action just placed. After insertAbove(2) the
// action is on row 2 and the position is 3, so 1 is taken off; after insertBelow(2) both are 3.
void MacroRecorder::scrollAfterRefresh()
{
    const int row = m_insertSide == 1 ? m_insertPosition : m_insertPosition - 1;
    if (m_inserting && m_insertPosition >= 0 && row >= 0 && row < m_table->rowCount())
        m_table->scrollToItem(m_table->item(row, 0));
    else
        m_table->scrollToBottom();
}

bool MacroRecorder::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        const bool handled = QDialog::event(event);
        // At least 520 x 600, and as wide and high as the texts of the language need (a
        // minimum of our own keeps the layout's from growing the window).
        if (layout())
            setMinimumSize(QSize(520, 600).expandedTo(layout()->minimumSize()));
        return handled;
    }
    if (m_recording) {
        // With another window active, the releases of held keys go there. Recording them now keeps
        // the macro from holding those keys down.
        if (event->type() == QEvent::WindowDeactivate)
            releaseAllPressedKeys();
        // Keys are handed straight to the two handlers because QWidget::event would use Tab to
        // move the focus. Auto-repeats are swallowed here, so holding a key records one press.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat()) {
                if (event->type() == QEvent::KeyPress)
                    keyPressEvent(key);
                else
                    keyReleaseEvent(key);
            }
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // Every key is the macro's while recording, none a shortcut.
            event->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

// Sends focus back to the dialog when one of the watched controls receives it, since keys typed
// there would miss the recording.
bool MacroRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (m_recording && event->type() == QEvent::FocusIn) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MacroRecorder::keyPressEvent(QKeyEvent *event)
{
    if (!m_recording || event->isAutoRepeat()) {
        QDialog::keyPressEvent(event);
        return;
    }
    const uint16_t code = keyEventToHidCode(event);
    // A key without a HID code cannot be put into a macro and is left to the dialog's normal
    // handling.
    if (code == 0) {
        QDialog::keyPressEvent(event);
        return;
    }
    static const Qt::KeyboardModifier modifiers[4] = {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier,
                                                      Qt::MetaModifier};
    static const int ownKeys[4] = {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta};
    for (int i = 0; i < 4; ++i) {
        // Adds modifiers that are down but whose press was not seen, such as one held since before
        // the recording began. With Ctrl held that way, pressing C records 224 down ahead of C.
        // The pressed key itself is left out, or right Ctrl would bring in a left one as well.
        if (!(event->modifiers() & modifiers[i]) || event->key() == ownKeys[i])
            continue;
        if (!m_pressedKeys.contains(kLeftModifiers[i]) && !m_pressedKeys.contains(kRightModifiers[i])) {
            // The modifier flags do not tell left from right, so the left key stands for both,
            // unless either side is already listed as pressed.
            m_pressedKeys.append(kLeftModifiers[i]);
            appendAction(kLeftModifiers[i], 1);
        }
    }
    event->accept();
    // A key already listed gets no second press until its release has been recorded, which keeps
    // presses and releases in pairs.
    if (m_pressedKeys.contains(code))
        return;
    m_pressedKeys.append(code);
    appendAction(code, 1);
}

void MacroRecorder::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_recording || event->isAutoRepeat()) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    const uint16_t code = keyEventToHidCode(event);
    if (code == 0) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    // Just keys whose press was recorded get a release. A key that was already down when recording
    // began therefore leaves no stray release behind.
    if (m_pressedKeys.removeOne(code)) {
        appendAction(code, 0);
    } else if (code >= 228 && code <= 231 && m_pressedKeys.removeOne(uint16_t(code - 4))) {
        // keyPressEvent may have recorded the left modifier for one that was really the right.
        // When right Ctrl (228) is released and 224 is the one listed, 228 - 4 = 224 is released,
        // matching the recorded press.
        appendAction(uint16_t(code - 4), 0);
    }
    event->accept();
}

// ---- Editing ----

void MacroRecorder::clearActions()
{
    // Stopping comes first because it adds releases for held keys; done after the clearing, they
    // would remain in the emptied slot.
    stopRecording();
    clearSlotActions(m_currentSlot);
    refreshActionTable();
}

void MacroRecorder::removeSelectedAction()
{
    if (m_recording || m_inserting)
        return;
    const int row = m_table->currentRow();
    if (row < 0 || row >= slotActionCount(m_currentSlot))
        return;
    // The intervals of the other actions stay as they are, so the removed action's wait drops out
    // of the macro's length.
    removeSlotAction(m_currentSlot, row);
    refreshActionTable();
}

// Takes over a typed time. A whole number from 0 to the largest uint32_t is stored; other text,
// such as -5 or abc, is replaced by the value the slot still holds.
void MacroRecorder::onActionEdited(int row, int column)
{
    if (column != 3 || row < 0 || row >= slotActionCount(m_currentSlot))
        return;
    QTableWidgetItem *item = m_table->item(row, column);
    if (!item)
        return;
    bool ok = false;
    const qlonglong value = item->text().toLongLong(&ok, 10);
    if (ok && value >= 0 && value <= qlonglong(UINT32_MAX)) {
        setSlotActionInterval(m_currentSlot, row, uint32_t(value));
        return;
    }
    // Putting the old text back counts as a cell change too and would call this method again.
    const QSignalBlocker block(m_table);
    item->setText(QString::number(slotAction(m_currentSlot, row).timeInterval));
}

void MacroRecorder::onIntervalModeChanged(int index)
{
    m_intervalMode = m_intervalCombo->itemData(index).toInt();
    m_intervalSpin->setEnabled(m_intervalMode == 1);
    // Operating the combo box can leave the focus there, and the keys that follow belong to the
    // macro.
    if (m_recording)
        setFocus(Qt::OtherFocusReason);
}

void MacroRecorder::onDefaultIntervalChanged(int value)
{
    m_defaultInterval = value;
    if (m_recording)
        setFocus(Qt::OtherFocusReason);
}

// ---- Views ----

void MacroRecorder::refreshActionTable()
{
    // Filling the cells would otherwise emit cellChanged and send each time through onActionEdited
    // as if the user had typed it.
    const QSignalBlocker block(m_table);
    m_table->setUpdatesEnabled(false);
    const int count = slotActionCount(m_currentSlot);
    m_table->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const MacroAction &action = m_slots[m_currentSlot].actions[row];
        const QString texts[4] = {QString::number(row + 1), macroKeyCodeToName(action.keyCode),
                                  action.isKeyDown ? tr("Press ↓") : tr("Release ↑"),
                                  QString::number(action.timeInterval)};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment(Qt::AlignCenter);
            if (column != 3)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The table owns its items and deletes the one it replaces, so pointers to items do
            // not survive a refresh.
            m_table->setItem(row, column, item);
        }
        // An empty item for the column where the delegate draws its buttons. Without the editable
        // flag, a double-click there opens no text editor.
        auto *buttons = new QTableWidgetItem;
        buttons->setFlags(buttons->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, 4, buttons);
    }
    m_table->setUpdatesEnabled(true);
}

void MacroRecorder::appendActionRow()
{
    refreshActionTable();
    scrollAfterRefresh();
}

void MacroRecorder::refreshMacroTabs()
{
    for (int slot = 0; slot < m_tabs.size(); ++slot) {
        const QSignalBlocker block(m_tabs.at(slot));
        // The exclusive group refuses to uncheck its checked tab. Going from M1 to M3, the call on
        // M1 has no effect, and checking M3 is what releases it.
        m_tabs.at(slot)->setChecked(slot == m_currentSlot);
    }
}

void MacroRecorder::refreshBindArea()
{
    m_slotLabel->setText(tr("%1 →").arg(slotName(m_currentSlot)));
    // Takes out chips, label and stretch alike until the layout is empty.
    while (QLayoutItem *item = m_bindKeyLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // A chip's own button may be what called this: it goes once its click is done.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that does not delete the widget it held,
        // which is why the two are disposed of separately.
        delete item;
    }
    const int count = slotBindKeyCount(m_currentSlot);
    if (count == 0) {
        auto *unbound = new QLabel(tr("Unbound"));
        unbound->setStyleSheet(QStringLiteral(
            "QLabel { color: #6c7086; font-size: 14px; font-weight: bold; background: transparent; border: none; }"));
        m_bindKeyLayout->addWidget(unbound);
    }
    for (int i = 0; i < count; ++i) {
        const int key = slotBindKeyAt(m_currentSlot, i);
        // The click handler keeps this copy, so the chip removes its key from the slot it was made
        // for, whichever slot is current when it is clicked.
        const int slot = m_currentSlot;
        auto *chip = new QWidget;
        chip->setStyleSheet(QStringLiteral(
            "QWidget { background-color: #313244; border: 1px solid #45475a; border-radius: 4px; }"));
        auto *chipLayout = new QHBoxLayout(chip);
        chipLayout->setContentsMargins(6, 2, 2, 2);
        chipLayout->setSpacing(2);
        auto *label = new QLabel(tr("Key %1").arg(key));
        label->setStyleSheet(QStringLiteral("QLabel { color: #a6e3a1; font-size: 12px; font-weight: bold; "
                                            "background: transparent; border: none; }"));
        chipLayout->addWidget(label);
        auto *remove = new QPushButton(QStringLiteral("×"));
        remove->setFixedSize(18, 18);
        remove->setToolTip(tr("Unbind Key %1").arg(key));
        remove->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: transparent; color: #f38ba8; border: none; font-size: 14px; "
            "font-weight: bold; padding: 0px; }QPushButton:hover { color: #eba0ac; }"));
        connect(remove, &QPushButton::clicked, this, [this, slot, key] { unbindKeyFromSlot(slot, key); });
        chipLayout->addWidget(remove);
        m_bindKeyLayout->addWidget(chip);
    }
    m_bindKeyLayout->addStretch();
    m_bindButton->setEnabled(!m_recording && !m_inserting);
    m_bindButton->setText(slotHasBindKey(m_currentSlot, m_keyIndex) ? tr("Rebind") : tr("Bind"));
}

// ---- Slots and binding ----

void MacroRecorder::onMacroTabClicked()
{
    // The id is -1 when no tab is checked, and a click on the current tab gives the same id again;
    // neither leads to a switch.
    const int id = m_tabGroup->checkedId();
    if (id >= 0 && id != m_currentSlot)
        switchToSlot(id);
}

void MacroRecorder::switchToSlot(int slot)
{
    if (!validSlot(slot) || slot == m_currentSlot)
        return;
    // Must run while m_currentSlot is still the old slot, so that the releases of held keys go to
    // the macro being recorded and not to the one being opened.
    stopRecording();
    m_currentSlot = slot;
    m_titleLabel->setText(tr("Key %1").arg(m_keyIndex));
    refreshMacroTabs();
    refreshActionTable();
    refreshBindArea();
}

// Looks for another slot that holds the key. Returns -2 if there is none, -1 if the user keeps the
// old binding, or otherwise the index of the slot that gave the key up. The removal is local; the
// caller has to send that slot to the keyboard.
int MacroRecorder::checkBindConflict(int slot)
{
    for (int other = 0; other < 6; ++other) {
        if (other == slot || !slotHasBindKey(other, m_keyIndex))
            continue;
        const QMessageBox::StandardButton answer = CustomMessageBox::showWarning(
            LanguageUtilities::instance(), this, tr("Bind Conflict"),
            tr("Key %1 is already bound to %2.").arg(m_keyIndex).arg(slotName(other)) + QLatin1Char('\n') + tr("Overwrite?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return -1;
        removeSlotBindKey(other, m_keyIndex);
        refreshBindArea();
        return other;
    }
    return -2;
}

// Checks what can fail before anything changes, so a refusal leaves the slots as they were. A key
// the slot already holds needs no conflict check, and its macro is simply sent again.
void MacroRecorder::bindMacroToKey()
{
    if (m_recording || m_inserting)
        return;
    if (!deviceOpen()) {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, tr("Error"), tr("Device not connected"));
        return;
    }
    if (slotActionCount(m_currentSlot) == 0) {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, tr("Cannot Bind"),
                                      tr("No actions recorded. Please record actions before binding."));
        return;
    }
    const bool rebind = slotHasBindKey(m_currentSlot, m_keyIndex);
    // A full slot cannot take the key: ask nothing of the other slots then.
    if (!rebind && slotBindKeyCount(m_currentSlot) >= kMacroMaxBindKeys) {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, tr("Cannot Bind"),
                                      tr("%1 is already bound to %2 keys.").arg(slotName(m_currentSlot)).arg(kMacroMaxBindKeys));
        return;
    }
    resetReceiveState();
    if (rebind) {
        sendMacroRecord(m_slots[m_currentSlot]);
        refreshBindArea();
        emit sigMacroSent(m_keyIndex);
        return;
    }
    const int gaveUp = checkBindConflict(m_currentSlot);
    if (gaveUp == -1)
        return;
    // Moving key 5 from M1 to M2 sends M1 without the key, waits, and then sends M2 with it.
    // Without a supplied sleeper the wait blocks the user interface.
    if (gaveUp >= 0) {
        sendMacroRecord(m_slots[gaveUp]);
        if (m_sleep)
            m_sleep(m_timings.rebindPauseMs);
        else
            QThread::msleep(ulong(qMax(0, m_timings.rebindPauseMs)));
    }
    // The key joins the slot before the send, because the record that goes out carries the
    // bindings along with the actions.
    bindSlotToKey(m_currentSlot, m_keyIndex);
    sendMacroRecord(m_slots[m_currentSlot]);
    refreshBindArea();
    emit sigMacroSent(m_keyIndex);
}

// Ends a running recording first, so that held keys still get their releases in the slot, and then
// stops the timers and lets go of the device. Closing is not refused, and the actions are not sent
// from here.
void MacroRecorder::closeEvent(QCloseEvent *event)
{
    stopRecording();
    m_tickTimer->stop();
    m_receiveTimer->stop();
    m_deferredRefreshTimer->stop();
    m_sendGuardTimer->stop();
    releaseDevice();
    resetReceiveState();
    event->accept();
}
