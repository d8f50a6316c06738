/*
 * Lets the user bind a scene to applications through three picker buttons and mark it as the
 * default scene with a check box. initAppIdentifier fills the pickers with candidate programs, and
 * showScene loads a scene's identifiers into them. A pick in a popup passes through
 * handleItemSelection to setSelectedItem, which changes only the button, and then goes out as
 * sigOptionsChanged; the configurator passes it on as sigAppIdentifierChanged with the slot
 * number. Slot 0 and the check box mirror each other through the identifier "*", so a change of
 * one updates the other without echoing back. The order of a picker's entries matters, because
 * sorting finds its groups by position.
 */
#include "sceneeditor/kxprofileconfigurator.h"

#include "common/interfacelanguage.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "controls/searchablelistpopup.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The fallbacks hold Chinese text, so they are decoded as UTF-8; reading them as Latin-1 would
// garble the characters outside ASCII.
QString uiText(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

// %1 is the side on which the arrow is drawn, filled in by the constructor through arg(), so other
// percent-number sequences must stay out of this text.
const char kPickerStyle[] =
    "QPushButton { background-color: rgb(61, 61, 61); background-image: url(:/images/arrow_down_icon.png); "
    "background-position: %1; background-origin: content; background-repeat: no-repeat; border: 1px solid rgb(122, "
    "122, 122); padding-right: 4px; padding-left: 2px; text-align: left; font-size: 12px; color: rgb(255, 255, 255); "
    "}QPushButton:hover { background-color: rgb(71, 71, 71); }";

// A .desktop entry is a text file that often lacks the execute permission, so its suffix counts
// instead. The path must exist in either case.
bool isExistingApplicationPath(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && (info.isExecutable() || path.endsWith(QLatin1String(".desktop")));
}

// Cuts at the first dot: firefox.desktop gives firefox and python3.11 gives python3. It serves as
// a sort key only; captions come from Utilities::getApplicationFileName.
QString baseName(const QString &path)
{
    return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
}

} // namespace

QStringList AppIdentifierSelectButton::appsitems;

AppIdentifierSelectButton::AppIdentifierSelectButton(QWidget *parent) : QPushButton(parent)
{
    setStyleSheet(QString::fromLatin1(kPickerStyle).arg(InterfaceLanguage::trailingSide()));
}

AppIdentifierSelectButton::~AppIdentifierSelectButton()
{
    // The popup is given no parent in showMenu, so the button has to free it. Its destroyed
    // handler still runs at this point and clears both pointers.
    delete m_popup;
}

bool AppIdentifierSelectButton::isApplication(const QString &path)
{
    return isExistingApplicationPath(path);
}

// m_baseItems keeps the entries as they were given, while m_menuItems is the working copy that
// setSelectedItem and SortMenuItemList rearrange.
void AppIdentifierSelectButton::setItem(const QStringList &items)
{
    m_menuItems = items;
    m_baseItems = items;
}

void AppIdentifierSelectButton::addItem(const QString &item)
{
    m_menuItems.append(item);
    m_baseItems.append(item);
}

QString AppIdentifierSelectButton::otherOptionText() const
{
    return uiText("Other...", "其他...");
}

bool AppIdentifierSelectButton::isOtherOptionText(const QString &value) const
{
    return value == otherOptionText();
}

// An existing path is shown by its application name. Other text, such as "None" or the path of a
// program that has since been removed, appears as it is stored.
QString AppIdentifierSelectButton::displayTextForItem(const QString &item) const
{
    if (item == QLatin1String("*"))
        return uiText("DefaultScene", "默认场景");
    if (QFileInfo::exists(item))
        return Utilities::getApplicationFileName(item);
    return item;
}

// Looks in the caption and in the stored identifier, so part of a folder name finds a program too:
// "opt" finds /opt/tool/run even if the caption lacks it.
bool AppIdentifierSelectButton::itemMatchesKeyword(const QString &item, const QString &keyword) const
{
    return keyword.isEmpty() || displayTextForItem(item).contains(keyword, Qt::CaseInsensitive)
        || item.contains(keyword, Qt::CaseInsensitive);
}

// Shows a choice without emitting sigOptionsChanged; the callers decide what to announce. An empty
// value changes nothing, so a picker is cleared by passing the "None" text. The menu is rebuilt
// from m_baseItems, so an earlier choice gives up its place: with None, A, B, Other, choosing B
// gives None, B, A, B, Other, and choosing A next gives None, A, A, B, Other.
void AppIdentifierSelectButton::setSelectedItem(const QString &item)
{
    if (item.isEmpty())
        return;
    const bool first = !m_menuItems.isEmpty() && m_menuItems.first() == item;
    m_menuItems = m_baseItems;
    // The first entry already has its place and is not inserted again. qMin keeps the index valid
    // for an empty base list, where the value goes to index 0.
    if (!first)
        m_menuItems.insert(qMin(1, int(m_menuItems.size())), item);
    m_selectedItem = item;
    if (first) {
        setText(item);
        setToolTip(QString());
    } else if (item == QLatin1String("*")) {
        setText(uiText("DefaultScene", "默认场景"));
        setToolTip(QString());
    } else {
        setText(Utilities::getApplicationFileName(item));
        setToolTip(item);
    }
}

// Where there is a range to sort between the leading entries and the second group, only that range
// is reordered. With None, X, A, B, C, Other, where X is chosen and appsitems holds only C, start
// is 2 and end is 6 - 1 - 1 = 4, so A and B are sorted. With None chosen nothing is inserted: the
// size is 5, start is 1, end is 3, and the same two are sorted.
void AppIdentifierSelectButton::SortMenuItemList()
{
    const int start = !m_menuItems.isEmpty() && m_selectedItem == m_menuItems.first() ? 1 : 2;
    int end = int(m_menuItems.size()) - int(appsitems.size()) - 1;
    // Two existing applications are ordered by file name without folder or suffix, so
    // /usr/bin/atom comes before /opt/zed; otherwise the whole text is compared.
    const auto less = [](const QString &a, const QString &b) {
        if (isExistingApplicationPath(a) && isExistingApplicationPath(b))
            return baseName(a).compare(baseName(b), Qt::CaseInsensitive) < 0;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    if (end < 0 || end <= start)
        std::sort(m_menuItems.begin(), m_menuItems.end(), less);
    else
        std::sort(m_menuItems.begin() + start, m_menuItems.begin() + end, less);
}

// Each row carries its stored entry in UserRole, and in UserRole + 1 whether it is the "Other..."
// row; the pick handler in showMenu reads both, so the caption is free to differ from the
// identifier.
void AppIdentifierSelectButton::fillList(QListWidget *list, const QString &keyword) const
{
    // The chosen value is listed second as well as in its group: shown once, in its first place.
    QSet<QString> listed;
    const auto add = [&](const QString &shown, const QString &entry, bool other, const QPixmap &icon) {
        // Passing the list as parent appends the item and hands its ownership to the list.
        auto *item = new QListWidgetItem(QIcon(icon), shown, list);
        item->setData(Qt::UserRole, entry);
        item->setData(Qt::UserRole + 1, other);
    };
    for (const QString &entry : std::as_const(m_menuItems)) {
        if (isOtherOptionText(entry) || !itemMatchesKeyword(entry, keyword) || listed.contains(entry))
            continue;
        listed.insert(entry);
        const QPixmap icon = entry == QLatin1String("*") ? QPixmap(QStringLiteral(":/images/app.png"))
                                                         : Utilities::getApplicationIcon(entry);
        add(displayTextForItem(entry), entry, false, icon);
    }
    // Added after the loop and past the keyword filter, so this row stays last and can be reached
    // even when no application matches.
    add(otherOptionText(), otherOptionText(), true, Utilities::getApplicationIcon(otherOptionText()));
}

void AppIdentifierSelectButton::showMenu()
{
    // Sorting comes before the popup is built, because fillList lists m_menuItems in the order it
    // finds them.
    SortMenuItemList();
    if (m_menuItems.isEmpty())
        return;
    // The old popup must go before the new pointers are set: its destroyed handler clears m_popup
    // and m_popupList, and would wipe the new values if it ran later.
    delete m_popup;
    auto *popup = new SearchableListPopup(uiText("Search", "搜索"),
                                          [this](QListWidget *list, const QString &keyword) { fillList(list, keyword); });
    m_popup = popup;
    m_popupList = popup->list();
    connect(popup, &QObject::destroyed, this, [this] {
        m_popup = nullptr;
        m_popupList = nullptr;
    });
    connect(popup, &SearchableListPopup::sigPicked, this, [this](QListWidgetItem *item) {
        handleItemSelection(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toBool());
    });
    popup->showUnder(this);
}

void AppIdentifierSelectButton::handleItemSelection(const QString &item, bool isOther)
{
    if (isOther) {
        // After the click is handled and the popup is gone.
        QMetaObject::invokeMethod(this, &AppIdentifierSelectButton::chooseOther, Qt::QueuedConnection);
        return;
    }
    if (item.isEmpty())
        return;
    setSelectedItem(item);
    emit sigOptionsChanged(item);
}

void AppIdentifierSelectButton::chooseOther()
{
    // Applications are .desktop entries or executables.
    const QString path = QFileDialog::getOpenFileName(this, uiText("SelectApp", "选择应用"), Utilities::getOpenFilePath(),
                                                      uiText("All", "全部") + QStringLiteral(" (*.desktop);;")
                                                          + uiText("All", "全部") + QStringLiteral(" (*)"));
    // A cancelled dialog gives an empty path, and the (*) filter lets the user pick a file of
    // whatever kind, so the choice is checked before the button or the remembered folder changes.
    if (path.isEmpty() || !isExistingApplicationPath(path))
        return;
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
    setSelectedItem(path);
    emit sigOptionsChanged(path);
}

// The base handler is not called, so a mouse click opens the menu without emitting clicked(); a
// choice is reported by sigOptionsChanged.
void AppIdentifierSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showMenu();
}

// ---- KXProfileConfigurator

KXProfileConfigurator::KXProfileConfigurator(QWidget *parent) : QWidget(parent)
{
    m_selectSceneLabel = new QLabel(uiText("SelectScene", "选择场景"), this);
    m_selectSceneLabel->setAlignment(Qt::AlignCenter);
    // Holds all controls except the select-scene hint, so showScene and showSelectProfileTips can
    // swap the two by showing one and hiding the other.
    m_configuratorWidget = new QWidget(this);
    const QString product = KXCoreConfiguration::getSoftwareName();
    m_principleTipsLabel = new QLabel(uiText("WorkingPrincipleTips", "当%1应用程序窗口关闭且以下应用程序处于前台时，%2将自动切换到此场景。")
                                          .arg(product, product),
                                      m_configuratorWidget);
    Utilities::QLabelDisplaysTextAdaptively(m_principleTipsLabel);
    auto *body = new QVBoxLayout(m_configuratorWidget);
    body->setAlignment(Qt::AlignTop);
    body->addWidget(m_principleTipsLabel);
    // Captions count from 1 while the signals carry the slot from 0: "App 1" is slot 0.
    for (int slot = 0; slot < 3; ++slot) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(LanguageUtilities::withColon(uiText("App", "应用") + QStringLiteral(" %1").arg(slot + 1)), m_configuratorWidget);
        m_pickers[slot] = new AppIdentifierSelectButton(m_configuratorWidget);
        m_pickers[slot]->setFixedHeight(24);
        row->addWidget(label);
        row->addWidget(m_pickers[slot], 1);
        body->addLayout(row);
    }
    auto *conflictRow = new QHBoxLayout;
    m_conflictIconLabel = new QLabel(m_configuratorWidget);
    m_conflictIconLabel->setFixedSize(32, 32);
    m_conflictIconLabel->setScaledContents(true);
    m_conflictIconLabel->setPixmap(QPixmap(QStringLiteral(":/images/warning.png")));
    m_conflictTipsLabel = new QLabel(m_configuratorWidget);
    m_conflictTipsLabel->setMinimumHeight(32);
    Utilities::QLabelDisplaysTextAdaptively(m_conflictTipsLabel);
    conflictRow->addWidget(m_conflictIconLabel);
    conflictRow->addWidget(m_conflictTipsLabel, 1);
    body->addLayout(conflictRow);
    m_defaultSceneCheckBox = new QCheckBox(uiText("SetDefaultScene", "将此场景设为默认场景"), m_configuratorWidget);
    body->addWidget(m_defaultSceneCheckBox);
    m_defaultSceneTipsLabel = new QLabel(uiText("SetDefaultSceneTips", "如果您的待定应用程序没有设置场景，则将显示此场景。"),
                                         m_configuratorWidget);
    Utilities::QLabelDisplaysTextAdaptively(m_defaultSceneTipsLabel);
    body->addWidget(m_defaultSceneTipsLabel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_selectSceneLabel);
    layout->addWidget(m_configuratorWidget);
    setStyleSheet(QStringLiteral("QWidget { background-color: rgb(45, 45, 45); }QLabel { color: rgb(150, 150, 150); "
                                 "}QCheckBox { color: rgb(230, 230, 230); }"));

    // Slot 0 goes through onSelectAppIdentifier, which also brings the check box into line. Slots
    // 1 and 2 have no tie to the box and report directly.
    connect(m_pickers[0], &AppIdentifierSelectButton::sigOptionsChanged, this, &KXProfileConfigurator::onSelectAppIdentifier);
    connect(m_pickers[1], &AppIdentifierSelectButton::sigOptionsChanged, this,
            [this](const QString &value) { emit sigAppIdentifierChanged(value, 1); });
    connect(m_pickers[2], &AppIdentifierSelectButton::sigOptionsChanged, this,
            [this](const QString &value) { emit sigAppIdentifierChanged(value, 2); });
    connect(m_defaultSceneCheckBox, &QCheckBox::stateChanged, this, &KXProfileConfigurator::onDefaultProfileCheckBoxStateChanged);
    m_conflictIconLabel->hide();
    m_conflictTipsLabel->hide();
}

KXProfileConfigurator::~KXProfileConfigurator() = default;

AppIdentifierSelectButton *KXProfileConfigurator::picker(int slot) const
{
    return slot >= 0 && slot < 3 ? m_pickers[slot] : nullptr;
}

// Fills the pickers in the order SortMenuItemList counts on: None, first group, second group,
// Other. Entries are appended to what a picker already holds, so the pickers are expected to be
// empty beforehand.
void KXProfileConfigurator::initAppIdentifier(const QStringList &first, const QStringList &second)
{
    // The program itself is never offered: its bundle holds the folder it runs from, and
    // where there is no bundle the list names its executable file (also through a link).
    const QString own = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    const QString ownProgram = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // For a bundle the folder test applies: /Applications/X.app is contained in
    // /Applications/X.app/Contents/MacOS. The canonical path resolves links, so a link to the
    // running executable is recognised as well.
    const auto admissible = [&own, &ownProgram](const QString &path) {
        return isExistingApplicationPath(path) && !own.contains(QDir::toNativeSeparators(path))
            && QFileInfo(path).canonicalFilePath() != ownProgram;
    };
    // Both lists are read from the running programs, so they mostly name the same ones; a
    // program several of whose windows run is in a list more than once. Each is offered once.
    QSet<QString> offered;
    for (AppIdentifierSelectButton *picker : m_pickers)
        picker->addItem(uiText("None", "无"));
    for (const QString &path : first) {
        if (!admissible(path) || offered.contains(path))
            continue;
        offered.insert(path);
        for (AppIdentifierSelectButton *picker : m_pickers)
            picker->addItem(path);
    }
    for (const QString &path : second) {
        if (!admissible(path) || offered.contains(path))
            continue;
        offered.insert(path);
        for (AppIdentifierSelectButton *picker : m_pickers)
            picker->addItem(path);
        // Only programs that the first list did not offer are counted. With A, B in the first list
        // and B, C in the second, C alone is added here, so the length of appsitems matches the
        // group at the end of the menu.
        AppIdentifierSelectButton::appsitems.append(path);
    }
    for (AppIdentifierSelectButton *picker : m_pickers)
        picker->addItem(picker->otherOptionText());
}

// The check box is disconnected while it is set from code. Otherwise, picking /usr/bin/foo while
// the box is checked would uncheck it, and onDefaultProfileCheckBoxStateChanged would put the
// picker back to "None" and announce an empty identifier before the real one.
void KXProfileConfigurator::onSelectAppIdentifier(const QString &appIdentifier)
{
    disconnect(m_defaultSceneCheckBox, &QCheckBox::stateChanged, this,
               &KXProfileConfigurator::onDefaultProfileCheckBoxStateChanged);
    if (appIdentifier == QLatin1String("*") && !m_defaultSceneCheckBox->isChecked())
        m_defaultSceneCheckBox->setChecked(true);
    else if (appIdentifier != QLatin1String("*") && m_defaultSceneCheckBox->isChecked())
        m_defaultSceneCheckBox->setChecked(false);
    connect(m_defaultSceneCheckBox, &QCheckBox::stateChanged, this, &KXProfileConfigurator::onDefaultProfileCheckBoxStateChanged);
    emit sigAppIdentifierChanged(appIdentifier, 0);
}

// Unchecking gives the picker the "None" text but sends an empty identifier: setSelectedItem
// ignores an empty value, while receivers get the form that means no application.
void KXProfileConfigurator::onDefaultProfileCheckBoxStateChanged(int newState)
{
    if (newState == Qt::Checked) {
        m_pickers[0]->setSelectedItem(QStringLiteral("*"));
        emit sigAppIdentifierChanged(QStringLiteral("*"), 0);
    } else if (newState == Qt::Unchecked) {
        m_pickers[0]->setSelectedItem(uiText("None", "无"));
        emit sigAppIdentifierChanged(QString(), 0);
    }
}

// With allSlots false only slot 0 is loaded, and the other two pickers keep what they showed. A
// list shorter than three is fine: value() gives an empty string for a missing slot, which is
// shown as "None".
void KXProfileConfigurator::showScene(const QStringList &identifiers, bool allSlots)
{
    m_selectSceneLabel->hide();
    m_conflictIconLabel->hide();
    m_conflictTipsLabel->hide();
    const QString none = uiText("None", "无");
    for (int slot = 0; slot < (allSlots ? 3 : 1); ++slot) {
        const QString value = identifiers.value(slot);
        m_pickers[slot]->setSelectedItem(value.isEmpty() ? none : value);
    }
    // Brings the check box into line with slot 0. It also emits sigAppIdentifierChanged although
    // the user picked nothing, so receivers have to cope with an unchanged value.
    onSelectAppIdentifier(identifiers.value(0));
    m_configuratorWidget->show();
    const bool wimbo = DeviceModelRecords::of(Utilities::getCurrentDevice()).showsThemesOnly();
    m_defaultSceneCheckBox->setVisible(!wimbo);
    m_defaultSceneTipsLabel->setVisible(!wimbo);
}

void KXProfileConfigurator::showProfileConfiguratorList(const QStringList &identifiers)
{
    showScene(identifiers, true);
}

void KXProfileConfigurator::showProfileConfigurator(const QString &identifier)
{
    showScene({identifier}, false);
}

void KXProfileConfigurator::showSelectProfileTips()
{
    m_selectSceneLabel->show();
    m_configuratorWidget->hide();
}

// The message stays until showScene hides it for the next scene; a further conflict before that
// replaces the text.
void KXProfileConfigurator::onConflictDetected(const QString &conflict)
{
    m_conflictTipsLabel->setText(conflict);
    m_conflictTipsLabel->show();
    m_conflictIconLabel->show();
}
