/*
 * Keeps three things in step: the stored function index of an F key, the checked radio button and
 * m_functions, the table sent to the device. onFKeyClicked loads the key's stored choice into the
 * list and opens the popup, onFunctionClicked stores a new choice, and sorvandSendData clears the
 * list, takes the stored choice into the table and sends it. The F-key click sets m_currentKey and
 * m_currentButton, which tell the two later steps which key they work on.
 */
#include "devicepanels/kxreplacewidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

struct FunctionText
{
    const char *key;
    const char *fallback;
};

// A row's position is the function index used for the radio buttons, the stored settings and the
// table sent. Moving a row would give stored choices another meaning, and "None" must stay at
// kNoFunction, 12.
const FunctionText kFunctionTexts[KXReplaceWidget::kFunctionCount] = {
    {"BrightReduce", "亮度-"},   {"BrightPlus", "亮度+"},     {"OpenOperCenter", "打开操作中心"},
    {"OpenDock", "打开程序坞"},  {"Search", "搜索"},          {"BackLight", "开/关背光"},
    {"PreviousTrack", "上一曲目"}, {"PlayOrPause", "播放/暂停"}, {"NextTrack", "下一曲目"},
    {"Mute", "静音"},            {"VolumeReduce", "音量-"},   {"VolumePlus", "音量+"},
    {"None", "无"},
};

const char kChecked[] = ":/images/sorvand_checkd.png";
const char kUnchecked[] = ":/images/sorvand_uncheckd.png";

// key counts from 0 while the pictures count from 1: key 0 with "white" gives F1_white.png.
QString fKeyImage(int key, const char *colour)
{
    return QStringLiteral(":/images/fkey/F%1_%2.png").arg(key + 1).arg(QLatin1String(colour));
}

} // namespace

// A stored 12 is a real choice ("None") and is returned as it is; 13 lies outside the table and
// gives -1, like a key never set.
int KXReplaceWidget::storedChoice(int key)
{
    const int index = Utilities::settingsValue(storageKey(key), -1).toInt();
    return index >= 0 && index < kFunctionCount ? index : -1;
}

KXReplaceWidget::KXReplaceWidget(DeviceController *device, QWidget *) : QWidget(nullptr), m_device(device)
{
    setFixedSize(556, 426);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral(
        "QWidget { background-color: #545454; border: none; } QWidget QRadioButton { color: white; font-size: 15px; "
        "padding-left: 25px; }QWidget QRadioButton::indicator { width: 0px; height: 0px; }QWidget "
        "QRadioButton:checked { color: #01EAD0; }QWidget QRadioButton:unchecked { color: white; }"));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    m_title = new QLabel(LanguageUtilities::text("NotYetChosen", QStringLiteral("当前未定")), this);
    m_title->setObjectName(QStringLiteral("popupTitleLabel"));
    m_title->setFixedSize(556, 53);
    m_title->setAlignment(Qt::AlignLeft);
    m_title->setStyleSheet(
        QStringLiteral("padding-left: 18px;padding-top: 14px;color: white; font-size: 18px; font-weight: bold;"));
    auto *bottom = new QLabel(this);
    bottom->setFixedSize(556, 20);
    auto *right = new QLabel(QString(), this);
    right->setFixedSize(327, 347);
    right->setAlignment(Qt::AlignCenter);

    m_scroll = new QScrollArea(this);
    m_scroll->setFixedSize(226, 347);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar {    width: 2px;    background: white;}QScrollBar::handle {    background: #888888;    "
        "border-radius: 4px;    min-height: 20px;}QScrollBar::add-line, QScrollBar::sub-line {    height: 0px;    "
        "background: none;}QScrollBar::add-page, QScrollBar::sub-page {    background: none;}"));
    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < kFunctionCount; ++i) {
        m_names << LanguageUtilities::text(kFunctionTexts[i].key,
                                           QString::fromUtf8(kFunctionTexts[i].fallback));
    }
    // The table starts from what is stored, so the first send does not erase the keys not
    // opened in this run.
    for (int key = 0; key < kKeyCount; ++key)
        m_functions << (storedChoice(key) < 0 ? kNoFunction : storedChoice(key));

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // The buttons must be added in table order, because their position in m_group->buttons() is
    // used as the function index.
    for (const QString &name : std::as_const(m_names)) {
        auto *button = new QRadioButton(name, this);
        button->setIcon(QIcon(QString::fromLatin1(kUnchecked)));
        button->setIconSize(QSize(13, 13));
        button->setFixedHeight(29);
        m_group->addButton(button);
        // Adding the button to the list makes content its parent, so its y() is later measured
        // within the scrolled area.
        list->addWidget(button);
        // Connected to clicked, not toggled: setChecked() alone therefore stores nothing, while a
        // press or click() does.
        connect(button, &QRadioButton::clicked, this, &KXReplaceWidget::onFunctionClicked);
    }
    content->setMinimumHeight(226);
    m_scroll->setWidget(content);

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setStyleSheet(QStringLiteral("QFrame { background-color: #cccccc; max-height: 1px; }"));

    main->addStretch();
    main->addWidget(m_title);
    main->addWidget(separator);
    main->addItem(new QSpacerItem(0, 9, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_scroll);
    row->addWidget(right);
    main->addLayout(row);
    main->addWidget(bottom);
}

// Builds the bar of F keys, which belongs to parent. The buttons share one slot, and the buttonId
// property tells it which key was pressed, counted from 0.
QLabel *KXReplaceWidget::genFButton(QWidget *parent)
{
    auto *bar = new QLabel(parent);
    bar->setFixedSize(492, 41);
    bar->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(bar);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int key = 0; key < kKeyCount; ++key) {
        auto *button = new QPushButton(bar);
        button->setFixedSize(41, 41);
        button->setIcon(QIcon(fKeyImage(key, "white")));
        button->setIconSize(QSize(41, 41));
        button->setProperty("buttonId", key);
        button->setStyleSheet(QStringLiteral(
            "QPushButton {   border-style: outset;   border-radius: 6px;   padding: 6px;}QPushButton:hover {   "
            "background-color: #148CD2;}QPushButton:pressed {   background-color: #005CA3;}"));
        const int stored = storedChoice(key);
        // A key without a stored choice shows the name of "None".
        button->setToolTip(m_names.value(stored < 0 ? kNoFunction : stored));
        connect(button, &QPushButton::clicked, this, &KXReplaceWidget::onFKeyClicked);
        layout->addWidget(button);
    }
    return bar;
}

void KXReplaceWidget::onFKeyClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // Both members must be set before function->click() below, since onFunctionClicked stores
    // under m_currentKey and sets the tooltip of m_currentButton.
    m_currentKey = button->property("buttonId").toInt();
    m_currentButton = button;
    const int stored = storedChoice(m_currentKey);
    if (stored >= 0) {
        QAbstractButton *function = m_group->buttons().at(stored);
        function->setChecked(true);
        function->setIcon(QIcon(QString::fromLatin1(kChecked)));
        // click() runs onFunctionClicked, which writes the same index back and refreshes the
        // title, the tooltip and the icons of the list.
        function->click();
    }
    // The popup is a window, so it is placed in screen coordinates, 10 pixels below the F key.
    move(button->mapToGlobal(QPoint(0, 0)) + QPoint(0, button->height() + 10));
    show();
    button->setIcon(QIcon(fKeyImage(m_currentKey, "blue")));
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_title->setText(checked->text());
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // Scrolls the checked row to the middle, within the bar's range. A row 29 high at y 290 in
        // a viewport of 347 gives 290 - 159 = 131, and a maximum of 30 limits that to 30; a row at
        // y 29 gives -130 and ends at 0. This comes after show(), as the layout of a hidden window
        // may not have run yet.
        const int target = checked->y() - (m_scroll->viewport()->height() - checked->height()) / 2;
        const int value = qMin(target, bar->maximum());
        bar->setValue(value > 0 ? value : 0);
    }
}

// Stores the choice for the current F key at once, but leaves m_functions alone; sorvandSendData
// takes it over from the settings.
void KXReplaceWidget::onFunctionClicked()
{
    auto *clicked = qobject_cast<QAbstractButton *>(sender());
    if (QAbstractButton *checked = m_group->checkedButton()) {
        if (m_currentButton)
            m_currentButton->setToolTip(checked->text());
        Utilities::setSettingsValue(storageKey(m_currentKey), m_group->buttons().indexOf(checked));
        m_title->setText(checked->text());
    }
    // The style sheet gives the radio indicator no size, so the icon is the visible check mark and
    // is redrawn on the whole group.
    for (QAbstractButton *button : m_group->buttons())
        button->setIcon(QIcon(QString::fromLatin1(button == clicked && button->isChecked() ? kChecked : kUnchecked)));
}

// A source that is set decides alone, even when it returns null. Otherwise the construction device
// is used, which reads as null once it has been destroyed.
DeviceController *KXReplaceWidget::device() const
{
    return m_deviceSource ? m_deviceSource() : m_device.data();
}

// Clears the popup for the next F key, then sends. Without the uncheck, a key with no stored
// choice would open showing the previous key's function.
void KXReplaceWidget::sorvandSendData()
{
    if (QAbstractButton *checked = m_group->checkedButton()) {
        // An exclusive group keeps one button checked: lift that for the uncheck.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        checked->setStyleSheet(QStringLiteral("color: white"));
        checked->setIcon(QIcon(QString::fromLatin1(kUnchecked)));
        m_title->clear();
        m_scroll->verticalScrollBar()->setValue(0);
    }
    if (m_currentButton)
        m_currentButton->setIcon(QIcon(fKeyImage(m_currentKey, "white")));
    const int stored = storedChoice(m_currentKey);
    // Only the current key's entry can be out of date here. With "Mute" stored for F1,
    // m_functions[0] becomes 9; with nothing stored it becomes 12.
    m_functions[m_currentKey] = stored < 0 ? kNoFunction : stored;
    // Without a device nothing is sent, but the table keeps the change and carries it in the next
    // send.
    if (DeviceController *target = device())
        target->setFunctionKeys(m_functions);
}
