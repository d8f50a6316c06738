/*
 * Shows the scenes of a device in a list with a bar of commands, and keeps each row's
 * ProfileInformation in itemProfileTable, keyed by the row's item pointer. Since the keys are raw
 * pointers, the list and the table have to change together, with no lookup in between. Removal
 * takes two steps: a confirmed request goes out as sigRemoveProfile, and the row leaves only when
 * KXProfileManager reports the deletion to onProfileDeleted. A changed application binding is
 * written to the row, the table and the store before it is announced, and is then taken away from
 * other scenes that hold it.
 */
#include "sceneeditor/kxprofileeditor.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/boxowner.h"
#include "kxlibrary/custommessagebox.h"
#include "sceneeditor/kxprofilelistwidget.h"
#include "sceneeditor/sceneexchangenotices.h"
#include "scenes/kxprofilemanager.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A QPointer turns null when its editor is destroyed, so getInstance returns null then and not a
// dangling pointer. The editor constructed last takes the place of an earlier one.
QPointer<KXProfileEditor> &lastEditor()
{
    static QPointer<KXProfileEditor> editor;
    return editor;
}

// Each icon needs two image files: add_icon uses add_icon_6f6f6f.png normally and
// add_icon_888888.png under the mouse.
QString iconStyle(const char *selector, const QString &image)
{
    return QStringLiteral("%1 { border: none; background-image: url(:/images/%2_6f6f6f.png); background-position:center; "
                          "background-repeat:no-repeat; }%1:hover { background-image: url(:/images/%2_888888.png); }%1:focus "
                          "{ outline: none; }")
        .arg(QString::fromLatin1(selector), image);
}

// The drop-down arrow is removed because the box shows only its icon. The list gets a width of its
// own, as the boxes are just 24 pixels wide and entries would not fit.
const char kComboExtras[] =
    "QComboBox::drop-down { border: 0px; }QComboBox QAbstractItemView { min-width: 200px; width: 200px; border: 1px "
    "solid rgb(80, 80, 80); background-color: rgb(45, 45, 45); selection-background-color: rgb(0, 140, 214); color: "
    "rgb(230, 230, 230); selection-color: white; }QComboBox QAbstractItemView::item { height: 30px; }";

// Builds a combo box that acts as a menu button. The flag of an entry tells whether its text is
// also its tooltip, which helps where a long text is cut off in the list.
QComboBox *commandCombo(QWidget *parent, const QString &image, const QString &tooltip,
                        const QList<QPair<QString, bool>> &entries)
{
    auto *combo = new QComboBox(parent);
    combo->setStyleSheet(iconStyle("QComboBox", image) + QString::fromLatin1(kComboExtras));
    // With a plain QListView the ::item rules of kComboExtras, such as the row height, take
    // effect; the popup some styles use by default ignores them.
    combo->setView(new QListView(combo));
    combo->setToolTip(tooltip);
    for (const auto &entry : entries) {
        combo->addItem(QIcon(), entry.first);
        if (entry.second)
            combo->setItemData(combo->count() - 1, entry.first, Qt::ToolTipRole);
    }
    // Adding the first entry makes it current, so the index is reset to leave only the icon
    // showing.
    combo->setCurrentIndex(-1);
    return combo;
}

// A scene is identified by its folder, not by its name, since several scenes may share a name.
// Separators are unified because the same path may be written with / or \.
bool sameFolder(const ProfileInformation &a, const ProfileInformation &b)
{
    return a.folderName == b.folderName && QDir::toNativeSeparators(a.folderPath) == QDir::toNativeSeparators(b.folderPath);
}

} // namespace

KXProfileEditor::KXProfileEditor(QWidget *parent) : QWidget(parent)
{
    lastEditor() = this;
    m_list = new KXProfileListWidget(this);
    connectListSignals(true);
    // Copy, paste and share stay connected for good; the connections that clearProfileCache has to
    // suspend are made in connectListSignals.
    connect(m_list, &KXProfileListWidget::sigCopyProfile, this, &KXProfileEditor::onCopyProfile);
    connect(m_list, &KXProfileListWidget::sigPasteProfile, this, &KXProfileEditor::onPasteProfile);
    connect(m_list, &KXProfileListWidget::sigShareProfile, this, &KXProfileEditor::onShareProfile);

    m_buttonBar = new QWidget(this);
    m_buttonBar->setFixedHeight(32);
    m_buttonBar->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(45, 45, 45); border-width: 1px 0px 0px 0px; "
                                              "border-style: solid; border-color: black; }"));
    m_createButton = new QPushButton(m_buttonBar);
    m_createButton->setMinimumHeight(24);
    m_createButton->setToolTip(LanguageUtilities::text("CreateScene", "创建场景"));
    m_createButton->setStyleSheet(iconStyle("QPushButton", QStringLiteral("add_icon")));
    connect(m_createButton, &QPushButton::clicked, this, &KXProfileEditor::sigCreateProfile);
    m_removeButton = new QPushButton(m_buttonBar);
    m_removeButton->setMinimumHeight(24);
    m_removeButton->setToolTip(LanguageUtilities::text("RemoveSelectedScene", "删除选中的场景"));
    m_removeButton->setStyleSheet(iconStyle("QPushButton", QStringLiteral("remove_icon")));
    m_removeButton->setEnabled(false);
    connect(m_removeButton, &QPushButton::clicked, this, &KXProfileEditor::onRemoveProfile);
    m_backupComboBox = commandCombo(m_buttonBar, QStringLiteral("backup_icon"), LanguageUtilities::text("SceneBackupMenu", "场景备份"),
                                    {{LanguageUtilities::text("SceneBackupCreate", "创建备份"), false},
                                     {LanguageUtilities::text("SceneBackupRestoreAction", "从备份中恢复"), false}});
    m_backupComboBox->setFixedSize(24, 24);
    m_renameButton = new QPushButton(m_buttonBar);
    m_renameButton->setMinimumHeight(24);
    m_renameButton->setToolTip(LanguageUtilities::text("RenameSelectedScene", "重命名选中的场景"));
    m_renameButton->setStyleSheet(iconStyle("QPushButton", QStringLiteral("edit_icon")));
    m_renameButton->setEnabled(false);
    connect(m_renameButton, &QPushButton::clicked, this, &KXProfileEditor::onRenameProfile);
    m_importComboBox = commandCombo(m_buttonBar, QStringLiteral("import_icon"), LanguageUtilities::text("ImportScene", "导入场景"),
                                    {{LanguageUtilities::text("Import_A_Folder", "导入一个文件夹"), true},
                                     {LanguageUtilities::text("ImportOneOrMoreFiles", "导入一个或者多个文件"), true}});
    m_importComboBox->setMinimumHeight(24);
    m_importComboBox->setFixedWidth(24);
    QList<QPair<QString, bool>> exports{{LanguageUtilities::text("ExportAllScenarios", "导出全部场景"), true},
                                        {LanguageUtilities::text("ExportSelectedScene", "导出选中的场景"), true}};
    // The share command has to stay the third entry: onShareProfile selects it by index 2.
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("Quenby"))
        exports.append({LanguageUtilities::text("ShareSelectedScene", "分享选中的场景"), true});
    m_exportComboBox = commandCombo(m_buttonBar, QStringLiteral("export_icon"), LanguageUtilities::text("ExportSelectedScene", "导出选中的场景"),
                                    exports);
    m_exportComboBox->setMinimumHeight(24);
    m_exportComboBox->setFixedWidth(24);
    m_exportComboBox->setEnabled(false);
    // Each command reads its combo box's entry, then the box shows only its icon again.
    const auto runThenReset = [this](QComboBox *combo, std::function<void()> command) {
        // activated is emitted for a choice by the user, not for setCurrentIndex, so neither the
        // reset to -1 nor onShareProfile's own selection runs the command again. The lambda copies
        // combo and command, because the parameters are gone by the time it runs.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [combo, command] {
            command();
            combo->setCurrentIndex(-1);
        });
    };
    runThenReset(m_backupComboBox, [this] { onBackupProfile(); });
    runThenReset(m_importComboBox, [this] { onImportProfileComboBox(QString()); });
    runThenReset(m_exportComboBox, [this] { onExportProfileComboBox(); });

    auto *bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(3, 3, 3, 3);
    bar->addWidget(m_createButton);
    bar->addWidget(m_removeButton);
    bar->addStretch();
    bar->addWidget(m_backupComboBox);
    bar->addWidget(m_renameButton);
    bar->addWidget(m_importComboBox);
    bar->addWidget(m_exportComboBox);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_buttonBar, 0);
    setStyleSheet(QStringLiteral("QWidget { background-color: rgb(45, 45, 45); }"));

    m_exchangeNotices = new SceneExchangeNotices([this](bool information, const QString &text) { tell(information, text); }, this);
    // Rows are removed in answer to this signal from the store, not at the moment the user asks
    // for it.
    connect(KXProfileManager::instance(), &KXProfileManager::sigProfileDeleted, this, &KXProfileEditor::onProfileDeleted);
}

KXProfileEditor::~KXProfileEditor() = default;

KXProfileEditor *KXProfileEditor::getInstance()
{
    return lastEditor();
}

// Both branches must list the same signals. Calls have to alternate between on and off: connecting
// twice would run each slot twice per signal.
void KXProfileEditor::connectListSignals(bool on)
{
    if (on) {
        connect(m_list, &KXProfileListWidget::sigProfileItemPositionChanged, this,
                &KXProfileEditor::sigProfileItemPositionChanged);
        connect(m_list, &QListWidget::currentItemChanged, this, &KXProfileEditor::onSelectedProfileItemChanged);
        connect(m_list, &KXProfileListWidget::sigProfileNameChanged, this, &KXProfileEditor::onProfileNameChanged);
        connect(m_list, &KXProfileListWidget::sigRemoveProfile, this, &KXProfileEditor::onRemoveProfile);
        connect(m_list, &KXProfileListWidget::sigExportProfile, this, &KXProfileEditor::onExportProfile);
    } else {
        disconnect(m_list, &KXProfileListWidget::sigProfileItemPositionChanged, this,
                   &KXProfileEditor::sigProfileItemPositionChanged);
        disconnect(m_list, &QListWidget::currentItemChanged, this, &KXProfileEditor::onSelectedProfileItemChanged);
        disconnect(m_list, &KXProfileListWidget::sigProfileNameChanged, this, &KXProfileEditor::onProfileNameChanged);
        disconnect(m_list, &KXProfileListWidget::sigRemoveProfile, this, &KXProfileEditor::onRemoveProfile);
        disconnect(m_list, &KXProfileListWidget::sigExportProfile, this, &KXProfileEditor::onExportProfile);
    }
}

// The signals are off while the list deletes its items, because the table still holds their
// pointers and a current-item change would look rows up halfway through. The final call by hand
// does what the muted signal would have done: it disables the buttons and emits sigDeselectItem.
void KXProfileEditor::clearProfileCache()
{
    connectListSignals(false);
    m_list->clear();
    itemProfileTable.clear();
    connectListSignals(true);
    onSelectedProfileItemChanged(nullptr, nullptr);
}

// Rebuilds the list in the saved display order. Scenes unknown to that order go to its end, and
// names without a scene drop out: a saved order of C, A, X and scenes A, B, C give C, A, B.
void KXProfileEditor::initProfileListWidget(const QString &device, const QString &serial, const QString &)
{
    clearProfileCache();
    const QList<ProfileInformation> summaries = KXProfileManager::instance()->getManifestProfileNameList().value(device);
    QList<QString> names;
    for (const ProfileInformation &summary : summaries)
        names.append(summary.folderName);
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    QList<QString> order = Utilities::getDisplayProfileList(edition, device, names);
    for (const QString &name : std::as_const(names)) {
        if (!order.contains(name))
            order.append(name);
    }
    QList<QString> kept;
    QList<ProfileInformation> shown;
    for (const QString &name : std::as_const(order)) {
        for (const ProfileInformation &summary : summaries) {
            if (summary.folderName != name)
                continue;
            if (!kept.contains(name))
                kept.append(name);
            // kept takes in the scenes of every serial number, while shown takes only those of
            // this device. Saving the shown ones alone would lose the places of scenes that belong
            // to another device of the same model.
            if (summary.DeviceSerialNumber == serial)
                shown.append(summary);
            break;
        }
    }
    Utilities::updateDisplayProfileList(edition, device, kept);
    addProfile(shown);
}

// The returned item is owned by the list and is the key under which the other methods find the
// scene's data.
QListWidgetItem *KXProfileEditor::addProfile(const ProfileInformation &profile)
{
    QListWidgetItem *item = m_list->addCustomItem(QStringLiteral(":/images/menu_icon_24.png"), profile.Name,
                                                  profile.AppIdentifiers, profile.NameTag);
    itemProfileTable.insert(item, profile);
    return item;
}

void KXProfileEditor::addProfile(const QList<ProfileInformation> &profileInformationList)
{
    for (const ProfileInformation &profile : profileInformationList)
        addProfile(profile);
}

// Adding takes effect at once, whereas a removal first asks the user and then waits for the store.
// addProfile enters the scene in the table before the row becomes current, so
// onSelectedProfileItemChanged finds its identifiers.
void KXProfileEditor::updateProfileListWidget(const ProfileInformation &profile, bool isRemove)
{
    if (isRemove) {
        removeProfile(profile);
        return;
    }
    // The new scene alone is selected: the list selects several, and a plain current row
    // would be added to the selection.
    m_list->setCurrentItem(addProfile(profile), QItemSelectionModel::ClearAndSelect);
}

QListWidgetItem *KXProfileEditor::getSelectedProfileItem() const
{
    return m_list->currentItem();
}

// Remove, rename and export act on a selected scene, so they are enabled only while there is a
// current row. sigDeselectItem and sigSelectItemList exclude each other: one call emits exactly
// one of them.
void KXProfileEditor::onSelectedProfileItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    const bool selected = current != nullptr;
    m_removeButton->setEnabled(selected);
    m_renameButton->setEnabled(selected);
    m_exportComboBox->setEnabled(selected);
    if (!selected) {
        emit sigDeselectItem();
        return;
    }
    emit sigSelectItemList(itemProfileTable.value(current).AppIdentifiers);
}

// One name is asked about in a sentence, several are listed one per line. Only Yes counts as
// consent, so closing the box keeps the scenes.
bool KXProfileEditor::confirmRemoval(const QStringList &names)
{
    const QString question = names.size() == 1
        ? LanguageUtilities::text("RemoveSceneToolTips", "确定要删除场景“%1”吗？").arg(names.first())
        : LanguageUtilities::text("RemoveScenesToolTips", "确定要删除以下场景吗？\n%1").arg(names.join(QLatin1Char('\n')));
    QMessageBox box(QMessageBox::Question, LanguageUtilities::text("Scene", "场景"), question, QMessageBox::Yes | QMessageBox::No);
    // A scene goes only by a click on Yes: Return right after "−" answers nothing.
    CustomMessageBox::leaveWithoutDefaultButton(box);
    BoxOwner::standAbove(&box, BoxOwner::windowFor(this));
    return runMessage(box) == QMessageBox::Yes;
}

void KXProfileEditor::onRemoveProfile()
{
    QStringList names;
    QList<QListWidgetItem *> chosen;
    for (QListWidgetItem *item : m_list->selectedItems()) {
        // Scenes with a fixed name tag, and a scene named Keyboard in row 0, are passed over
        // without a message. If nothing else was selected, the user is not asked.
        if (KXProfileListWidget::fixedSceneNameTags().contains(item->data(KXProfileListWidget::NameTagRole).toString()))
            continue;
        if (item->data(KXProfileListWidget::NameRole).toString() == QLatin1String("Keyboard") && m_list->row(item) == 0)
            continue;
        names.append(item->data(KXProfileListWidget::NameRole).toString());
        chosen.append(item);
    }
    if (chosen.isEmpty() || !confirmRemoval(names))
        return;
    // The rows go when the store reports each scene deleted (onProfileDeleted); a scene whose
    // folder could not be deleted keeps its row.
    QList<ProfileInformation> summaries;
    // The summaries are copied before the first signal goes out, because a deletion reported
    // during the loop frees the item and erases its table entry.
    for (QListWidgetItem *item : std::as_const(chosen))
        summaries.append(itemProfileTable.value(item));
    // The flag tells the receiver that no scene will be left. It counts down from the size taken
    // before the loop, so rows that vanish meanwhile do not disturb it: removing 2 of 3 scenes
    // sends false, false, and removing all 3 sends false, false, true.
    qsizetype left = itemProfileTable.size();
    for (const ProfileInformation &summary : std::as_const(summaries))
        emit sigRemoveProfile(summary, --left == 0);
}

// Asks about one scene, found by its folder. If the folder is not in the list, no question is
// asked and nothing is sent.
void KXProfileEditor::removeProfile(const ProfileInformation &profile)
{
    for (auto it = itemProfileTable.begin(); it != itemProfileTable.end(); ++it) {
        if (!sameFolder(it.value(), profile))
            continue;
        QListWidgetItem *item = it.key();
        if (confirmRemoval({item->data(KXProfileListWidget::NameRole).toString()})) {
            // A copy is sent because onProfileDeleted may erase this entry while the signal is
            // being handled, which would leave a reference into the table dangling. For the same
            // reason the iterator is not touched after the signal, and the loop ends.
            const ProfileInformation stored = it.value();
            emit sigRemoveProfile(stored, itemProfileTable.size() == 1); // the row follows the store
        }
        break;
    }
    KXProfileManager::instance()->currentDeviceProfileCount() = int(itemProfileTable.size());
}

// The second step of a removal, and the only place where a single row is taken out. A scene that
// is not in the list is ignored.
void KXProfileEditor::onProfileDeleted(const ProfileInformation &profile)
{
    for (auto it = itemProfileTable.begin(); it != itemProfileTable.end(); ++it) {
        if (!sameFolder(it.value(), profile))
            continue;
        QListWidgetItem *item = it.key();
        // The entry is erased before the item is deleted, so signals sent during the deletion find
        // no key that points to a freed item.
        itemProfileTable.erase(it);
        // Must be read before the deletion, after which the list may already have made a
        // neighbouring row current.
        const bool wasCurrent = m_list->currentItem() == item;
        delete item;
        // Leaves no scene current, so a neighbour that moved up is not silently taken for the
        // user's choice and the command buttons are disabled.
        if (wasCurrent)
            m_list->setCurrentItem(nullptr);
        KXProfileManager::instance()->currentDeviceProfileCount() = int(itemProfileTable.size());
        return;
    }
}

// Handles a name edited in the list. The table is updated before the signal goes out, so receivers
// that ask the editor see the new name. sigRenameProfile is emitted even if the name is the same,
// but the search for a namesake runs only after a real change and stops at the first one, so at
// most one notice appears.
void KXProfileEditor::onProfileNameChanged(QListWidgetItem *item, const QString &newProfileName)
{
    ProfileInformation summary = itemProfileTable.value(item);
    const bool renamed = summary.Name != newProfileName;
    summary.Name = newProfileName;
    if (item)
        itemProfileTable.insert(item, summary);
    emit sigRenameProfile(summary);
    // Scenes may share a name; the user is told, since the lists and exports then show two alike.
    for (auto it = itemProfileTable.cbegin(); renamed && it != itemProfileTable.cend(); ++it) {
        if (it.key() != item && it.value().Name == newProfileName) {
            tell(true, LanguageUtilities::text("SceneNameAlsoUsed", "此设备的另一个场景也叫“%1”。全部导出时，其文件名会加上编号。")
                           .arg(newProfileName));
            break;
        }
    }
}

// Takes over a new name for a known scene by changing the table first and then the row's text. It
// emits no sigRenameProfile itself, so the name is not reported back as if the user had typed it
// here.
void KXProfileEditor::renameProfile(const ProfileInformation &profile)
{
    for (auto it = itemProfileTable.begin(); it != itemProfileTable.end(); ++it) {
        if (it.value().folderName == profile.folderName && it.value().folderPath == profile.folderPath) {
            it.value().Name = profile.Name;
            it.key()->setData(KXProfileListWidget::NameRole, profile.Name);
            return;
        }
    }
}

void KXProfileEditor::onCopyProfile()
{
    if (QListWidgetItem *current = m_list->currentItem())
        KXProfileManager::instance()->copyProfileToClipboard(itemProfileTable.value(current));
}

// The copy goes to the device and serial number in use now, which need not be those the scene was
// copied from.
void KXProfileEditor::onPasteProfile()
{
    KXProfileManager::instance()->pasteProfileFromClipboard(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
}

void KXProfileEditor::onRenameProfile()
{
    m_list->onTriggeredRenameProfile();
}

// Works on the current row, so a change that arrives with no scene selected, or for a slot outside
// 0 to 2, is dropped.
void KXProfileEditor::onAppIdentifierChanged(const QString &appIdentifier, int slot)
{
    QListWidgetItem *current = m_list->currentItem();
    if (!current || slot < 0 || slot > 2)
        return;
    const QString none = LanguageUtilities::text("None", "无");
    // "None" in a picker means no application: stored as the empty identifier, never as text.
    const QString identifier = appIdentifier == none ? QString() : appIdentifier;
    ProfileInformation summary = itemProfileTable.value(current);
    // An unchanged value ends here without a write to the store, which matters when a scene is
    // merely shown and its identifier reported again. A missing slot reads as empty, so choosing
    // "None" for it counts as unchanged too.
    if (summary.AppIdentifiers.value(slot) == identifier)
        return;
    // The list may hold fewer than three entries, and operator[] needs an existing index: with one
    // entry "a" and slot 2 it becomes "a", "", "b" for the new value "b".
    while (summary.AppIdentifiers.size() < 3)
        summary.AppIdentifiers.append(QString());
    summary.AppIdentifier = identifier;
    summary.AppIdentifiers[slot] = identifier;
    m_list->setAppIdentifier(current, KXProfileListWidget::shownIdentifiers(summary.AppIdentifiers));
    itemProfileTable.insert(current, summary);
    KXProfileManager *store = KXProfileManager::instance();
    store->saveProfileAppIdentifier(summary);
    emit sigProfileAppIdentifierChanged(summary);
    // Empty slots are not bindings. Without this return, clearing a slot here would treat the
    // empty slots of the other scenes as conflicts.
    if (identifier.isEmpty())
        return;
    // No other scene of the list keeps the same binding ("*" included): each match is taken
    // away with its own message.
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *other = m_list->item(row);
        if (other == current)
            continue;
        ProfileInformation o = itemProfileTable.value(other);
        for (int j = 0; j < 3 && j < o.AppIdentifiers.size(); ++j) {
            if (o.AppIdentifiers.at(j) != identifier)
                continue;
            o.AppIdentifier.clear();
            o.AppIdentifiers[j].clear();
            m_list->setAppIdentifier(other, KXProfileListWidget::shownIdentifiers(o.AppIdentifiers));
            itemProfileTable.insert(other, o);
            store->saveProfileAppIdentifier(o);
            emit sigProfileAppIdentifierChanged(o);
            // The row is given counting from 1, as the user sees it: row 0 is reported as scene 1.
            emit sigConflictReminder(LanguageUtilities::text("DefaultSceneClashToolTips",
                                          "检测到第%1个场景“%2”关联的应用程序与此场景冲突，已取消前者与应用程序的关联。")
                                         .arg(row + 1)
                                         .arg(o.Name));
        }
    }
}

// Runs the combo box's share command from elsewhere. Setting the index emits no activated signal,
// so the command is called directly and the index reset by hand. The count test makes sure that
// index 2 exists.
void KXProfileEditor::onShareProfile()
{
    if (KXCoreConfiguration::getSoftwareUUID() != QLatin1String("Quenby") || !m_list->currentItem()
        || m_exportComboBox->count() <= 2)
        return;
    m_exportComboBox->setCurrentIndex(2);
    onExportProfileComboBox();
    m_exportComboBox->setCurrentIndex(-1);
}

// The scene is made current first, because onShareProfile requires a current row. A scene that is
// not in the list is not shared.
void KXProfileEditor::shareProfile(const ProfileInformation &profile)
{
    for (auto it = itemProfileTable.begin(); it != itemProfileTable.end(); ++it) {
        if (sameFolder(it.value(), profile)) {
            m_list->setCurrentItem(it.key());
            onShareProfile();
            return;
        }
    }
}
