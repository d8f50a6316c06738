#include "inputwidgets/hotkeyselectbutton.h"

#include "inputwidgets/dropdownbutton.h"
#include "inputwidgets/uitext.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const char kHeaderProperty[] = "hotkeyMenuHeader";

QList<QString> range(const QString &prefix, int first, int last)
{
    QList<QString> names;
    for (int i = first; i <= last; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

} // namespace

HotkeySelectButton::HotkeySelectButton(QWidget *parent)
    : QPushButton(parent)
    , m_arrowIcon(QStringLiteral(":/images/arrow_down_icon.png"))
    , m_placeholderIcon(QStringLiteral(":/images/default_icon.png"))
{
    m_menu = new QMenu(this);
    m_menu->setMinimumSize(160, height());
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
        " QMenu::item { color: white; background-color: rgb(71, 71, 71); padding: 3px; }"
        " QMenu::item:selected { background-color: rgb(0, 120, 255); }"
        " QLabel { color: rgb(150, 150, 150); background-color: rgb(71, 71, 71); }"
        " QWidget#hotkeyCombinationPanel, QWidget#hotkeyCombinationPanel QCheckBox { background-color: #474747; }"
        " QWidget#hotkeyCombinationPanel QCheckBox { color: white; }"));
    setToolTip(uiText(QStringLiteral("SelectHotkey"), QStringLiteral("选择热键")));
    setIcon(m_arrowIcon);
}

HotkeySelectButton::~HotkeySelectButton()
{
    m_menu->clear();
    qDeleteAll(m_submenus);
    delete m_menu;
}

QList<QString> HotkeySelectButton::combinationNames()
{
    return {QStringLiteral("L-Command"), QStringLiteral("L-Shift"), QStringLiteral("L-Control"),
            QStringLiteral("L-Option"), QStringLiteral("R-Command"), QStringLiteral("R-Shift"),
            QStringLiteral("R-Control"), QStringLiteral("R-Option")};
}

void HotkeySelectButton::addHeader(const QString &text)
{
    auto *header = new QWidgetAction(m_menu);
    auto *label = new QLabel(text);
    label->setContentsMargins(6, 2, 6, 2);
    header->setDefaultWidget(label);
    header->setEnabled(false);
    header->setProperty(kHeaderProperty, true);
    m_menu->addAction(header);
}

QMenu *HotkeySelectButton::addKeySubmenu(const QString &title, int minimumWidth, const QList<QString> &entries)
{
    auto *submenu = new QMenu(title, m_menu);
    submenu->setMinimumSize(minimumWidth, 10);
    for (int i = 0; i < entries.size(); ++i) {
        QAction *entry = submenu->addAction(entries.at(i));
        if (i == 0)
            entry->setIcon(m_placeholderIcon);
    }
    m_submenus.append(submenu);
    m_menu->addMenu(submenu);
    return submenu;
}

void HotkeySelectButton::resetMenu()
{
    m_menu->clear();
    qDeleteAll(m_submenus);
    m_submenus.clear();
    for (auto it = m_modifiers.begin(); it != m_modifiers.end(); ++it)
        it.value() = false;

    addHeader(uiText(QStringLiteral("SelectHotkeyManually"), QStringLiteral("手动选择热键")));
    m_menu->addSeparator();
    QList<QString> lettersAndDigits = range(QString(), 0, 9);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        lettersAndDigits.append(QString(QLatin1Char(letter)));
    addKeySubmenu(uiText(QStringLiteral("LettersAndNumbers"), QStringLiteral("字母和数字")), 60, lettersAndDigits);
    m_menu->addSeparator();
    for (const QString &arrow : {QStringLiteral("←"), QStringLiteral("→"), QStringLiteral("↑"), QStringLiteral("↓")})
        m_menu->addAction(arrow);
    m_menu->addSeparator();
    for (const char *name : {"Tap", "Space", "Esc", "Return", "Backspace", "Home", "End", "PgUp", "PgDown", "Help", "Del"})
        m_menu->addAction(QString::fromLatin1(name));
    m_menu->addSeparator();
    QList<QString> numPad = range(QStringLiteral("NumPad "), 0, 9);
    for (const char *name : {"NumPad +", "NumPad -", "NumPad *", "NumPad /", "NumPad .", "NumPad Clear", "NumPad Enter"})
        numPad.append(QString::fromLatin1(name));
    addKeySubmenu(QStringLiteral("NumPad"), 140, numPad);
    addKeySubmenu(uiText(QStringLiteral("FKey"), QStringLiteral("F键")), 70, range(QStringLiteral("F"), 1, 20));
    m_menu->addSeparator();
    QList<QString> other;
    for (QChar c : QStringLiteral("`-=[]\\;',./"))
        other.append(QString(c));
    addKeySubmenu(uiText(QStringLiteral("Other"), QStringLiteral("其它")), 60, other);
    m_menu->addSeparator();
    addHeader(uiText(QStringLiteral("ModifierKeys_HotkeysOnly"), QStringLiteral("修饰键-仅热键")));
    for (const char *name : {"Shift", "Control", "Option", "Command"})
        m_menu->addAction(QString::fromLatin1(name));
    m_menu->addSeparator();
    for (const char *name : {"R-Shift", "R-Control", "R-Option", "R-Command"})
        m_menu->addAction(QString::fromLatin1(name));
    if (m_showFunctionKeys) {
        m_menu->addSeparator();
        m_menu->addAction(QStringLiteral("Fn"));
    }

    auto *combinations = new QMenu(uiText(QStringLiteral("ModifierKeys_Combinations"), QStringLiteral("修饰键-组合键")),
                                   m_menu);
    combinations->setMinimumSize(90, 10);
    auto *panelEntry = new QWidgetAction(combinations);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("hotkeyCombinationPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 4, 6, 4);
    for (const QString &name : combinationNames()) {
        auto *box = new QCheckBox(name, panel);
        connect(box, &QCheckBox::stateChanged, this, &HotkeySelectButton::updeteModifierKey);
        column->addWidget(box);
    }
    panelEntry->setDefaultWidget(panel);
    panelEntry->setProperty(kHeaderProperty, true);
    combinations->addAction(panelEntry);
    m_submenus.append(combinations);
    m_menu->addMenu(combinations);
}

void HotkeySelectButton::updeteModifierKey(int state)
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    m_modifiers.insert(box->text(), state != 0);
}

QList<QAction *> HotkeySelectButton::keyEntries() const
{
    QList<QAction *> entries;
    std::function<void(const QMenu *)> walk = [&](const QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->menu())
                walk(action->menu());
            else if (!action->isSeparator() && !action->property(kHeaderProperty).toBool())
                entries.append(action);
        }
    };
    walk(m_menu);
    return entries;
}

QList<QString> HotkeySelectButton::keyEntryTexts() const
{
    QList<QString> texts;
    for (const QAction *entry : keyEntries())
        texts.append(entry->text());
    return texts;
}

void HotkeySelectButton::showMenu()
{
    resetMenu();
    m_menu->adjustSize();
    pickMenuEntry(DropDownButton::runMenu(m_menu, mapToGlobal(QPoint(width(), 0))));
}

void HotkeySelectButton::pickMenuEntry(QAction *entry)
{
    if (!entry || !keyEntries().contains(entry))
        return;
    QList<QString> names;
    for (auto it = m_modifiers.cbegin(); it != m_modifiers.cend(); ++it) {
        if (it.value())
            names.append(it.key());
    }
    names.append(entry->text());
    emit selectHotKeyList(names);
}

void HotkeySelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showMenu();
    QPushButton::mouseReleaseEvent(event);
}
