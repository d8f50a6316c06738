/*
 * Shows a device's scenes as a list that can be reordered by dragging, renamed in place and worked
 * on through a right-click menu. A row keeps its icon path, name, tag and up to three application
 * identifiers in item roles, which the delegate reads to paint it. A left press records the
 * starting row, and the viewport's event filter later takes the drop, moves the item itself and
 * emits the old and new row. A rename runs from the delegate's line edit into the name role and
 * out through editorTextChanged as a signal. On keyboard devices certain rows lose their drag and
 * edit flags when added, and the drag, drop and menu code goes by those flags.
 */
#include "sceneeditor/kxprofilelistwidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"

#include <QDropEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QPointer>
#include <QWidgetAction>

namespace {

// The QPointer turns null when the list it points to is destroyed, so GetInstance gives null and
// not a dangling pointer. With several lists alive, the one built last is returned.
QPointer<KXProfileListWidget> &lastList()
{
    static QPointer<KXProfileListWidget> list;
    return list;
}

const char kMenuStyle[] =
    "QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::spearator { height: 2px; } QMenu::item { color: "
    "rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 6px; }QMenu::item:selected { "
    "background-color: rgb(0, 120, 255); }QMenu::item QLabel { color: rgb(120, 120, 120); background-color: rgb(71, "
    "71, 71); padding: 6px 6px 6px 3px; }";
const char kListStyle[] =
    "QListWidget { color: rgb(230, 230, 230); background-color: rgb(45, 45, 45); border: none; padding: 0px; "
    "}QListWidget::itme { color: rgb(230, 230, 230); border: none; }QScrollBar:vertical { max-width: 10; min-height: "
    "30; color: rgb(230, 230, 230); background: rgb(41, 41, 41); }QScrollBar::handle:vertical { background: rgb(80, "
    "80, 80); border-radius: 3px; }QScrollBar::add-line:vertical { background: rgb(80, 80, 80); "
    "}QScrollBar::add-page:vertical { background: rgb(41, 41, 41); }QScrollBar::sub-line:vertical { background: "
    "rgb(80, 80, 80); }QScrollBar::sub-page:vertical { background: rgb(41, 41, 41); }";

// Application icons are looked up once per identifier: painting asks for them on every repaint.
QPixmap applicationIcon(const QString &identifier)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(identifier);
    if (it != cache.end())
        return it.value();
    // An asterisk stands for the default picture and is not passed on to the icon lookup.
    QPixmap icon = identifier == QLatin1String("*") ? QPixmap(QStringLiteral(":/images/default.png"))
                                                    : Utilities::getApplicationIcon(identifier);
    // A failed lookup is left unscaled but still cached below, so an identifier without an icon is
    // looked up only once too. Entries stay for the life of the process, so an icon that changes
    // later is not picked up.
    if (!icon.isNull())
        icon = icon.scaled(28, 28, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cache.insert(identifier, icon);
    return icon;
}

} // namespace

KXProfileListWidget::KXProfileListWidget(QWidget *parent) : QListWidget(parent)
{
    // The menu has no parent, so the list does not free it as a child; the destructor has to.
    m_itemMenu = new QMenu;
    m_itemMenu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setIconSize(QSize(40, 40));
    QPalette colours = palette();
    // All three groups are set so that the colours do not change when the window loses focus or
    // the list is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, QColor(38, 38, 38));
        colours.setColor(group, QPalette::Text, QColor(230, 230, 230));
        colours.setColor(group, QPalette::AlternateBase, QColor(38, 38, 38));
    }
    setPalette(colours);
    setAlternatingRowColors(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QString::fromLatin1(kListStyle));
    installEventFilter(this);
    // Drag moves and drops are delivered to the viewport, so this filter is the one eventFilter
    // acts on. Events of the list itself just pass through.
    viewport()->installEventFilter(this);
    setItemDelegate(new KXProfileListWidgetItemDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    lastList() = this;
}

KXProfileListWidget::~KXProfileListWidget()
{
    m_itemMenu->clear();
    m_itemMenu->deleteLater();
}

KXProfileListWidget *KXProfileListWidget::GetInstance()
{
    return lastList();
}

const QStringList &KXProfileListWidget::fixedSceneNameTags()
{
    static const QStringList tags{QStringLiteral("TimeTheme"), QStringLiteral("Typing Effect"), QStringLiteral("Mini Game"),
                                  QStringLiteral("Onboard Macros"), QStringLiteral("TolvaneKeyboard")};
    return tags;
}

// Goes by the device currently selected in the program, not by one stored in the list, so the
// answer can change while the list is alive.
bool KXProfileListWidget::isKeyboardDevice()
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(Utilities::getCurrentDevice());
    return family == OriginVarnok || family == OriginTolvane;
}

// Blanks and the translated word for "None" are dropped first and the cut to three comes after, so
// they use up no slot: "", "a", "None", "b", "c", "d" gives "a", "b", "c".
QStringList KXProfileListWidget::shownIdentifiers(const QStringList &identifiers)
{
    const QString none = LanguageUtilities::text("None", "无");
    QStringList shown;
    for (const QString &identifier : identifiers) {
        if (!identifier.isEmpty() && identifier != none)
            shown.append(identifier);
    }
    return shown.mid(0, 3);
}

// Appends a row and returns its item, which the list owns from addItem on. The flags are settled
// before the item is added.
QListWidgetItem *KXProfileListWidget::addCustomItem(const QString &iconPath, const QString &name,
                                                    const QStringList &identifiers, const QString &nameTag)
{
    auto *item = new QListWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setSizeHint(QSize(width(), kItemHeight));
    item->setData(IconRole, iconPath);
    item->setData(NameRole, name);
    item->setData(NameTagRole, nameTag);
    const QStringList shown = shownIdentifiers(identifiers);
    // The identifiers occupy three consecutive roles starting at FirstAppRole. setAppIdentifier
    // and paint count the same way, so the roles after it must stay free.
    for (int k = 0; k < shown.size(); ++k)
        item->setData(FirstAppRole + k, shown.at(k));
    // Fixed keyboard scenes can be neither dragged nor renamed. Taking the flags away here is what
    // marks them: isForbiddenDropByItem and mousePressEvent test the drag flag, and the menu's
    // rename entry tests the edit flag.
    if (isKeyboardDevice() && (fixedSceneNameTags().contains(nameTag) || name == QLatin1String("Keyboard")))
        item->setFlags(item->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsEditable));
    addItem(item);
    return item;
}

// Unlike addCustomItem this sets no tag, takes a single identifier and leaves the row draggable
// and editable on any device.
QListWidgetItem *KXProfileListWidget::insertCustomItem(int row, const QString &iconPath, const QString &name,
                                                       const QString &identifier)
{
    auto *item = new QListWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setSizeHint(QSize(width(), kItemHeight));
    item->setData(IconRole, iconPath);
    item->setData(NameRole, name);
    item->setData(FirstAppRole, identifier);
    insertItem(row, item);
    return item;
}

void KXProfileListWidget::setAppIdentifier(QListWidgetItem *item, const QStringList &identifiers)
{
    if (!item)
        return;
    // All three slots are emptied first. Otherwise going from "a", "b", "c" to just "d" would
    // leave the icons of "b" and "c" in the row.
    for (int k = 0; k < 3; ++k)
        item->setData(FirstAppRole + k, QVariant());
    for (int k = 0; k < qMin(3, int(identifiers.size())); ++k)
        item->setData(FirstAppRole + k, identifiers.at(k));
    viewport()->update();
}

void KXProfileListWidget::editorTextChanged(QListWidgetItem *item, const QString &newText)
{
    if (item)
        emit sigProfileNameChanged(item, newText);
}

// The caller sizes the list: only entries it already has are overwritten, and those beyond the
// last row keep their old text.
void KXProfileListWidget::traverseItems(QStringList &names) const
{
    for (int i = 0; i < count() && i < names.size(); ++i)
        names[i] = item(i)->data(NameRole).toString();
}

void KXProfileListWidget::onTriggeredRenameProfile()
{
    if (QListWidgetItem *current = currentItem())
        editItem(current);
}

// Returns the gap a drop would fall into, counted from 0 above the first row to count() below the
// last. Over row 2 that is 3 when the indicator is below the row and 2 otherwise.
int KXProfileListWidget::getInsertRow(const QPoint &viewportPoint) const
{
    QListWidgetItem *under = itemAt(viewportPoint);
    if (!under)
        return count();
    return row(under) + (dropIndicatorPosition() == QAbstractItemView::BelowItem ? 1 : 0);
}

// A fixed row blocks the gap above it and the one below it, so nothing can be dropped directly
// beside it. A fixed row 0 rules out gaps 0 and 1.
bool KXProfileListWidget::isForbiddenDropByItem(int insertRow) const
{
    for (int i = 0; i < count(); ++i) {
        if (!(item(i)->flags() & Qt::ItemIsDragEnabled) && (insertRow == i || insertRow == i + 1))
            return true;
    }
    return false;
}

// Gives the row the dragged item should have once it has been taken out of the list, or -1 when
// the drop changes nothing. s is the row it comes from. The half of the target row under the
// pointer decides whether it lands before or after that row.
int KXProfileListWidget::dropRowFor(int s, const QPoint &point) const
{
    QListWidgetItem *target = itemAt(point);
    if (!target)
        return count();
    const int r = row(target);
    if (r == s)
        return -1;
    // The halves are measured with kItemHeight, the height both add functions give their rows. A
    // row of another height would put the middle in the wrong place.
    const int h = kItemHeight;
    const int t = visualItemRect(target).top();
    const int y = point.y();
    // Moving down: taking out row s shifts the target up by one. With s = 1 and r = 3, the lower
    // half gives 3, just under the target, and the upper half gives 2, just above it. With r = 2
    // the upper half would give 1, the item's own place, hence -1.
    if (r > s) {
        const int a = y - t;
        if (a > h / 2)
            return r;
        return r - 1 == s ? -1 : r - 1;
    }
    // Moving up: rows above s keep their numbers, so no correction is needed. b is the distance
    // from the row's bottom edge, so a large b means the upper half.
    const int b = t + h - y;
    if (r == 0)
        return b > h / 2 ? 0 : 1;
    // The target is directly above the dragged row, so its lower half is where the item already
    // sits.
    if (s == r + 1)
        return b > h / 2 ? r : -1;
    // With s = 5 and r = 2, the lower half gives 3, just under the target.
    if (b < h / 2)
        return r + 1;
    if (b < h)
        return r;
    return r - 1;
}

void KXProfileListWidget::handleItemDragAndDrop(QDropEvent *event)
{
    if (count() < 2) {
        setCurrentItem(nullptr);
        return;
    }
    // A null point, (0, 0), is the mark mousePressEvent leaves when a fixed row was pressed. A
    // press on empty space is caught by the second test. In both cases dragRow may still hold the
    // row of an earlier drag and must not be used.
    if (pressPos.isNull() || !itemAt(pressPos))
        return;
    const int s = dragRow;
    const QPoint point = event->position().toPoint();
    if (itemAt(point) && itemAt(point) == itemAt(pressPos))
        return;
    const int newRow = dropRowFor(s, point);
    if (newRow < 0)
        return;
    // The item must be taken out first, because dropRowFor reckons with the shortened list. qMin
    // covers a drop below the last row, where it returns the old count, now one too many. The same
    // item object goes back in, so tables keyed by its pointer, such as the editor's
    // itemProfileTable, still find it.
    QListWidgetItem *moved = takeItem(s);
    insertItem(qMin(newRow, count()), moved);
    emit sigProfileItemPositionChanged(s, newRow);
    setCurrentItem(nullptr);
}

bool KXProfileListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport()) {
        if (event->type() == QEvent::DragMove) {
            auto *move = static_cast<QDragMoveEvent *>(event);
            // Ignoring the move shows the user that this gap is closed, and returning true keeps
            // the view from accepting it after all.
            if (isForbiddenDropByItem(getInsertRow(move->position().toPoint()))) {
                move->ignore();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // The drop is handled here in full. Returning true keeps QListWidget from doing its
            // own move as well, which would shift the row a second time.
            handleItemDragAndDrop(drop);
            drop->accept();
            return true;
        }
    }
    return QListWidget::eventFilter(watched, event);
}

void KXProfileListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressPos = event->position().toPoint();
        if (QListWidgetItem *under = itemAt(pressPos)) {
            // Only a draggable row updates dragRow. For a fixed one the press point is reset to
            // (0, 0), which makes handleItemDragAndDrop give up.
            if (under->flags() & Qt::ItemIsDragEnabled)
                dragRow = row(under);
            else
                pressPos = QPoint(0, 0);
        }
    }
    QListWidget::mousePressEvent(event);
}

void KXProfileListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // Two coordinate systems are in use: menuPos is relative to the viewport and finds the
        // row, while the global cursor position places the menu.
        menuPos = event->position().toPoint();
        showItemMenu(QCursor::pos());
    }
    QListWidget::mouseReleaseEvent(event);
}

// Sees only the moves eventFilter has let through, and turns down those over row 0 or over no row
// before the base class can accept them.
void KXProfileListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    QListWidgetItem *under = itemAt(event->position().toPoint());
    if (!under || row(under) == 0) {
        event->ignore();
        return;
    }
    QListWidget::dragMoveEvent(event);
}

void KXProfileListWidget::showItemMenu(const QPoint &globalPoint)
{
    QListWidgetItem *entry = itemAt(menuPos);
    if (!entry)
        return;
    // The clicked row becomes the only selected one, so the menu's commands act on it and not on
    // an earlier selection.
    setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
    // The menu is rebuilt each time it opens, since its entries depend on the row, the device and
    // the clipboard. clear() also deletes the actions from last time.
    m_itemMenu->clear();
    QAction *rename = m_itemMenu->addAction(LanguageUtilities::text("Rename", "重命名"), this, &KXProfileListWidget::onTriggeredRenameProfile);
    rename->setEnabled(entry->flags() & Qt::ItemIsEditable);
    // Not the same list as fixedSceneNameTags: this one decides who loses copy, paste and delete,
    // the other who loses dragging and renaming. "Editable Macro" is only here and
    // "TolvaneKeyboard" only there, so one cannot replace the other.
    static const QStringList keyboardTags{QStringLiteral("TimeTheme"), QStringLiteral("Typing Effect"),
                                          QStringLiteral("Mini Game"), QStringLiteral("Onboard Macros"),
                                          QStringLiteral("Editable Macro"), QStringLiteral("Keyboard")};
    const bool builtIn = isKeyboardDevice()
        && (keyboardTags.contains(entry->data(NameTagRole).toString())
            || entry->data(NameRole).toString() == QLatin1String("Keyboard"));
    if (!builtIn) {
        m_itemMenu->addAction(LanguageUtilities::text("CopyT", "复制"), this, &KXProfileListWidget::onTriggeredCopyProfile);
        const QString pasteText = LanguageUtilities::text("PasteT", "粘贴");
        if (KXProfileManager::instance()->canPasteProfileFromClipboard(Utilities::getCurrentDevice(),
                                                                       Utilities::getCurrentSerialNumber())) {
            m_itemMenu->addAction(pasteText, this, &KXProfileListWidget::onTriggeredPasteProfile);
        } else {
            // Paste is shown greyed out when the clipboard holds nothing that fits the current
            // device. A label is used so that the QLabel rule in kMenuStyle gives it the grey
            // colour.
            auto *grey = new QWidgetAction(m_itemMenu);
            grey->setDefaultWidget(new QLabel(pasteText));
            grey->setEnabled(false);
            m_itemMenu->addAction(grey);
        }
        m_itemMenu->addAction(LanguageUtilities::text("Delete", "删除"), this, &KXProfileListWidget::onTriggeredDeleteProfile);
    }
    m_itemMenu->addSeparator();
    m_itemMenu->addAction(LanguageUtilities::text("Export", "导出"), this, &KXProfileListWidget::onTriggeredExportProfile);
    QAction *share = m_itemMenu->addAction(LanguageUtilities::text("ShareSelectedScene", "分享选中的场景"), this,
                                           &KXProfileListWidget::sigShareProfile);
    share->setEnabled(KXCoreConfiguration::getSoftwareUUID() == QLatin1String("Quenby"));
    // Blocks until the menu closes; the chosen command runs from within this call.
    m_itemMenu->exec(globalPoint);
}

// ---- Delegate

KXProfileListWidgetItemDelegate::KXProfileListWidgetItemDelegate(KXProfileListWidget *list)
    : QStyledItemDelegate(list), m_list(list)
{
}

void KXProfileListWidgetItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // Paired with restore() at the end. The painter is shared with the other rows, so pen and
    // hints must not leak into them; keep early returns out of this function.
    painter->save();
    painter->setPen(QColor(230, 230, 230));
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect rect = option.rect;
    const int x1 = rect.left();
    const int x2 = rect.right();
    const int midY = (rect.top() + rect.bottom()) / 2;
    // Places are reckoned from the row's left edge and mirrored in a right-to-left list.
    const auto place = [&option, &rect](const QRect &fromLeft) { return QStyle::visualRect(option.direction, rect, fromLeft); };
    // The base class's paint is not called, so the selection colour has to be drawn here, before
    // the icon and text that lie on it.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(rect, QColor(0, 120, 255));
    const QPixmap icon(index.data(KXProfileListWidget::IconRole).toString());
    if (!icon.isNull())
        painter->drawPixmap(place(QRect(x1 + 7, midY - 13, 28, 28)), icon);
    // AlignAbsolute keeps Qt from swapping left and right by itself, since the side has already
    // been chosen for the list's direction.
    const Qt::Alignment leading =
        Qt::AlignAbsolute | (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    // The 108 pixels kept free on the right are three application slots of 36. In a row from 0 to
    // 299 the name runs from 40 to 191.
    painter->drawText(place(QRect(QPoint(x1 + 40, rect.top()), QPoint(x2 - 108, rect.bottom()))),
                      leading | Qt::AlignVCenter | Qt::TextWordWrap,
                      index.data(KXProfileListWidget::NameRole).toString());
    for (int k = 0; k < 3; ++k) {
        const QString identifier = index.data(KXProfileListWidget::FirstAppRole + k).toString();
        // An empty slot is skipped but keeps its space; the icons after it do not move up.
        if (identifier.isEmpty())
            continue;
        const QPixmap app = applicationIcon(identifier);
        if (app.isNull())
            continue;
        // Slots are counted from the right edge. In a row from 0 to 299 their centres are 281, 245
        // and 209, so the first identifier is the outermost icon.
        const int centre = ((x2 - 36 * (k + 1)) + (x2 - 36 * k)) / 2;
        painter->drawPixmap(place(QRect(centre - 13, midY - 13, 28, 28)), app);
    }
    painter->restore();
}

QWidget *KXProfileListWidgetItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                       const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setStyleSheet(QStringLiteral("QLineEdit { color:rgb(230, 230, 230); background-color: rgb(45, 45, 45); "
                                       "border: 1px solid rgb(230, 230, 230); }"));
    return edit;
}

void KXProfileListWidgetItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    const QString name = index.data(KXProfileListWidget::NameRole).toString();
    // Equal text is not set again, because setText would move the cursor to the end and drop the
    // selection while the user is typing.
    if (edit && edit->text() != name)
        edit->setText(name);
}

void KXProfileListWidgetItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                   const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    // Leaving the editor empty keeps the old name, and no signal is sent.
    if (!edit || edit->text().isEmpty())
        return;
    // The name is stored before the signal goes out, so receivers that read the item see the new
    // one. The signal is also sent when the text was not changed.
    model->setData(index, edit->text(), KXProfileListWidget::NameRole);
    m_list->editorTextChanged(m_list->item(index.row()), edit->text());
}

void KXProfileListWidgetItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                           const QModelIndex &) const
{
    // The line edit starts one pixel before the painted name, as wide as its border, and ends 41
    // pixels short of the right edge, so while open it covers the inner application icons.
    editor->setGeometry(option.rect.adjusted(39, 0, -41, 0));
}
