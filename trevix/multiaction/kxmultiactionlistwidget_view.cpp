// The user side of the sub-action list: rows and their delay fields, the empty tip, mouse,
// keys, context menus, clipboard, and drag and drop.
#include "multiaction/kxmultiactionlistwidget.h"

#include "multiaction/delaylineedit.h"
#include "multiaction/kxmultiactionlistwidgetitemdelegate.h"

#include "actions/pluginactionlookup.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/actionplacementrules.h"
#include "keys/kxactioncanvaslabel.h"
#include "model/utilities_actions.h"
#include "scenes/kxprofilemanager.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QWidgetAction>

namespace {

// The one key kind whose rows show their wait fields. It also decides whether a paste or a reorder
// refreshes the delays through UpDateDelay.
const QString kRoutine = QStringLiteral("com.quenby.trevix.multiactions.routine");
// The MIME format Qt's item views put on a drag of their own rows. Its presence tells a row being
// reordered from an action or file coming from outside.
const char *const kRowFormat = "application/x-qabstractitemmodeldatalist";
// In pixels. The two 16 px buttons share the 28 px height of the field, so the lower one starts 12
// px below the upper and covers its last 4 px.
constexpr int kFieldWidth = 80;
constexpr int kFieldHeight = 28;
constexpr int kButtonWidth = 24;
constexpr int kButtonHeight = 16;

// The fallback is decoded as UTF-8, since the fallbacks passed in this file hold Chinese text; the
// key is plain Latin-1.
QString text(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

// The pictures of the +500 and -500 buttons, scaled once.
const QIcon &stepIcon(bool up)
{
    // Built on the first call and not at program load, because a QPixmap needs the running
    // application object. Index 0 is the down picture and 1 the up picture, matching the lookup
    // below.
    static const QIcon icons[] = {
        QIcon(QPixmap(QStringLiteral(":/images/MultiDown2.png")).scaled(20, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
        QIcon(QPixmap(QStringLiteral(":/images/MultiUp2.png")).scaled(20, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
    };
    return icons[up ? 1 : 0];
}

// The parent owns the button. It gets no position here; that is left to addInlineEditor and
// placeRowWidgets.
QPushButton *stepButton(bool up, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setIcon(stepIcon(up));
    button->setIconSize(QSize(20, 12));
    return button;
}

// An empty or non-numeric text gives 0 with ok false, which lets the step buttons tell "no number
// yet" from a typed 0.
int integerOf(const QString &text, bool *ok)
{
    return text.toInt(ok);
}

} // namespace

KXMultiActionListWidget::KXMultiActionListWidget(QWidget *parent) : QListWidget(parent)
{
    // Created without a parent, so the destructor has to delete it. One menu serves every right
    // click and is refilled each time.
    m_menu = new QMenu;
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
        "QMenu::item { color: white; background-color: rgb(71, 71, 71); padding: 6px; }"
        "QMenu::item:selected { background-color: rgb(0, 120, 255); }"
        "QLabel { color: rgb(120, 120, 120); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 3px; }"));

    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setIconSize(QSize(40, 40));
    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Base, QColor(38, 38, 38));
    colours.setColor(QPalette::All, QPalette::AlternateBase, QColor(38, 38, 38));
    colours.setColor(QPalette::All, QPalette::Text, QColor(230, 230, 230));
    setPalette(colours);
    setAlternatingRowColors(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // Several rows can be selected at once, so copy and delete work on selectedItems() and not
    // just on the current row.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setStyleSheet(QStringLiteral(
        "QListWidget { color: rgb(230, 230, 230); background-color: rgb(41, 41, 41); border: none; padding: 0px; }"
        "QScrollBar:vertical { max-width: 10px; background: rgb(41, 41, 41); }"
        "QScrollBar::handle:vertical { min-height: 30px; background: rgb(80, 80, 80); border-radius: 3px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: rgb(80, 80, 80); }"
        "DelayLineEdit { background-color: rgb(60, 60, 60); color: white; border: 1px solid gray; padding: 2px; }"));

    // Both filters are needed: the viewport is offered a drag first, and eventFilter passes
    // outside drags on to the list. The viewport filter runs before Qt's own one because the
    // filter installed last is called first.
    installEventFilter(this);
    viewport()->installEventFilter(this);
    setItemDelegate(new KXMultiActionListWidgetItemDelegate(this));
    connect(this, &QListWidget::currentItemChanged, this, &KXMultiActionListWidget::onCurrentItemChanged);
    connect(this, &QListWidget::itemPressed, this, &KXMultiActionListWidget::onItemPressed);

    m_emptyTip = new QLabel(text("MultiActionListTip", "从右侧拖一个操作并将其放在此处。"), this);
    m_emptyTip->setAlignment(Qt::AlignCenter);
    m_emptyTip->setStyleSheet(QStringLiteral("color:#969696;font-size:14px;"));
    // The label lies over the empty list, so mouse presses have to pass through it to reach the
    // viewport.
    m_emptyTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    // These are the model's signals, not the list's, so the tip still follows the row count while
    // a QSignalBlocker silences the list.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &KXMultiActionListWidget::updateEmptyTip);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &KXMultiActionListWidget::updateEmptyTip);
    connect(model(), &QAbstractItemModel::modelReset, this, &KXMultiActionListWidget::updateEmptyTip);
    updateEmptyTip();
}

KXMultiActionListWidget::~KXMultiActionListWidget()
{
    m_menu->clear();
    delete m_menu;
}

// ---- Rows

QListWidgetItem *KXMultiActionListWidget::addCustomItemWidget(const QJsonObject &record, const QString &icon,
                                                              const QString &title, const QString &subtitle)
{
    return insertCustomItemWidget(count(), record, icon, title, subtitle);
}

// Makes only the visible row and its delay widgets. The record is not stored, so a caller adding a
// new sub-action must also write it to the key, at the same row, to keep row i on element i.
QListWidgetItem *KXMultiActionListWidget::insertCustomItemWidget(int row, const QJsonObject &, const QString &icon,
                                                                 const QString &title, const QString &subtitle)
{
    auto *made = new QListWidgetItem;
    made->setData(Qt::SizeHintRole, QSize(width(), kRowHeight));
    // The look goes into user roles: +1 picture, +2 title, +3 subtitle, +4 a fixed menu picture.
    // The display and decoration roles stay unset.
    made->setData(Qt::UserRole + 1, icon);
    made->setData(Qt::UserRole + 2, title);
    made->setData(Qt::UserRole + 3, subtitle);
    made->setData(Qt::UserRole + 4, QStringLiteral(":/images/menu_icon_24.png"));
    insertItem(row, made);
    // Has to come after insertItem: an item outside the list has row -1, and addInlineEditor would
    // return without making a field.
    addInlineEditor(made);
    return made;
}

// Gives a row its wait field and the +500 and -500 buttons. The three widget lists run in
// parallel, so index i in each belongs to row i; whatever inserts into or removes from one must do
// the same to the others.
void KXMultiActionListWidget::addInlineEditor(QListWidgetItem *rowItem)
{
    const int row = this->row(rowItem);
    if (row < 0 || m_loading)
        return;
    // The field's look comes from the list's style sheet (one sheet, not one per field).
    auto *field = new DelayLineEdit(viewport());
    field->setFixedSize(kFieldWidth, kFieldHeight);
    QPushButton *up = stepButton(true, viewport());
    QPushButton *down = stepButton(false, viewport());
    // There can be fewer fields than rows, and an insert past the end of a QList is not allowed.
    // For example, row 3 with two fields present inserts at 2.
    const int at = qMin(row, int(m_delayFields.size()));
    m_delayFields.insert(at, field);
    m_upButtons.insert(at, up);
    m_downButtons.insert(at, down);

    // Centres the field in the row: (40 - 28) / 2 leaves 6 px above it. Only the vertical place is
    // right here; placeRowWidgets moves the widgets to the right end.
    const int top = visualItemRect(rowItem).top() + (kRowHeight - kFieldHeight) / 2;
    field->move(0, top);
    up->move(0, top);
    down->move(0, top + 12);

    // Captures the field and looks its row up on each change, because rows added or removed later
    // shift the index. Text that is not a number, an emptied field included, is written as 0.
    connect(field, &QLineEdit::textChanged, this, [this, field](const QString &value) {
        WriteDelayJson(m_delayFields.indexOf(field), value.toInt());
    });
    // Steps up by 500: 1200 becomes 1700, and a field without a valid number starts at 500.
    connect(up, &QPushButton::clicked, this, [this, field] {
        bool ok = false;
        const int value = integerOf(field->text(), &ok);
        const int next = ok ? value + 500 : 500;
        // Without the blocker setText would fire textChanged and the delay would be written twice
        // for one click, each write storing the key's scene.
        const QSignalBlocker blocker(field);
        field->setText(QString::number(next));
        WriteDelayJson(m_delayFields.indexOf(field), next);
    });
    // Steps down by 500 but not below zero: 700 becomes 200, while 500, 300 and an unreadable text
    // all become 0.
    connect(down, &QPushButton::clicked, this, [this, field] {
        bool ok = false;
        const int value = integerOf(field->text(), &ok);
        const int next = (!ok || value <= 500) ? 0 : value - 500;
        const QSignalBlocker blocker(field);
        field->setText(QString::number(next));
        WriteDelayJson(m_delayFields.indexOf(field), next);
    });

    // Rows of other key kinds get the widgets too, only hidden, so that the parallel lists keep
    // one entry for each row added here. With no key set they are hidden as well.
    const bool routine = key() && key()->getThisActionUUID() == kRoutine;
    field->setVisible(routine);
    up->setVisible(routine);
    down->setVisible(routine);
}

// Drops the widgets of every row at once. The items themselves stay in the list.
void KXMultiActionListWidget::clearRowWidgets()
{
    for (QList<QWidget *> widgets : {QList<QWidget *>(m_delayFields.begin(), m_delayFields.end()),
                                     QList<QWidget *>(m_upButtons.begin(), m_upButtons.end()),
                                     QList<QWidget *>(m_downButtons.begin(), m_downButtons.end())}) {
        for (QWidget *widget : widgets) {
            // deleteLater waits for the event loop, which allows a call from within one of the
            // widget's own signals. Until then the widget still exists, so it is hidden right
            // away.
            widget->hide();
            widget->deleteLater();
        }
    }
    // The pointers go before the widgets are destroyed, so nothing can reach a dying field through
    // the lists. A late signal from such a field finds index -1.
    m_delayFields.clear();
    m_upButtons.clear();
    m_downButtons.clear();
}

// Takes entry `row` out of all three lists together, which moves the later entries up by one. A
// row without widgets is ignored.
void KXMultiActionListWidget::removeRowWidgets(int row)
{
    if (row < 0 || row >= m_delayFields.size())
        return;
    for (QWidget *widget : {static_cast<QWidget *>(m_delayFields.takeAt(row)), static_cast<QWidget *>(m_upButtons.takeAt(row)),
                            static_cast<QWidget *>(m_downButtons.takeAt(row))}) {
        widget->hide();
        widget->deleteLater();
    }
    placeRowWidgets();
}

// Lines the widgets up with their rows, measured from the right edge. In a viewport 400 px wide
// the field starts at 250 and the buttons at 336, leaving 40 px free at the right. For a row whose
// top is 80, the field and upper button sit at 86 and the lower button at 98.
void KXMultiActionListWidget::placeRowWidgets()
{
    const int width = viewport()->width();
    // Bounded by both counts, since fields and rows can differ in number while rows are being
    // added or rebuilt.
    for (int i = 0; i < m_delayFields.size() && i < count(); ++i) {
        const QRect rowRect = visualItemRect(item(i));
        const int fieldY = rowRect.top() + (kRowHeight - kFieldHeight) / 2;
        m_delayFields.at(i)->move(width - kFieldWidth - 70, fieldY);
        m_upButtons.at(i)->move(width - kButtonWidth - 40, fieldY);
        m_downButtons.at(i)->move(width - kButtonWidth - 40, fieldY + kFieldHeight - kButtonHeight);
    }
}

void KXMultiActionListWidget::updateEmptyTip()
{
    m_emptyTip->setVisible(count() == 0);
}

void KXMultiActionListWidget::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    placeRowWidgets();
    // The tip is a child of the list and not of the viewport, so the viewport's geometry, given in
    // the list's coordinates, fits as it is.
    m_emptyTip->setGeometry(viewport()->geometry());
}

// ---- Current row

void KXMultiActionListWidget::onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    // Tells only that no row is current any more, as row -1 with the key's own UUID. A change to
    // another row is not told here; a press reports it through onItemPressed, and other paths emit
    // the signal themselves.
    if (!current && key())
        emit sigMultiActionCurrentItemChanged(-1, parentUuid());
}

void KXMultiActionListWidget::onItemPressed(QListWidgetItem *pressedItem)
{
    if (!key())
        return;
    const int row = this->row(pressedItem);
    emit sigMultiActionCurrentItemChanged(row, getItemActionUUID(row));
}

void KXMultiActionListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Kept for the drop: handleItemDragAndDrop finds the dragged row from this position, so it
        // must be recorded before the base class can start a drag.
        m_pressPosition = event->position().toPoint();
        const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        // A plain press on empty space leaves the rows and goes back to the key. Clearing the
        // current item reports this through onCurrentItemChanged; with no current item that signal
        // would not fire, so it is emitted directly. With Shift or Ctrl held the selection is left
        // alone.
        if (!itemAt(m_pressPosition) && !held) {
            if (currentItem())
                setCurrentItem(nullptr);
            else if (key())
                emit sigMultiActionCurrentItemChanged(-1, parentUuid());
        }
    }
    QListWidget::mousePressEvent(event);
}

void KXMultiActionListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The row under the pointer decides which menu appears. The default runner blocks until
        // the menu closes, so the base class sees the release only afterwards.
        if (itemAt(event->position().toPoint()))
            showItemRightClickMenu(QCursor::pos());
        else
            showMenu(QCursor::pos());
    }
    QListWidget::mouseReleaseEvent(event);
}

void KXMultiActionListWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        onTriggeredDeleteItemAction();
        return;
    }
    // Compared for equality, so Ctrl together with Shift goes to the base class. Returning after a
    // copy matters: QAbstractItemView has its own Ctrl+C handling, which would put the item's text
    // on the clipboard over the copied records.
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_V) {
            onTriggeredPasteItemAction();
            return;
        }
        if (event->key() == Qt::Key_C) {
            onTriggeredCopyItemAction();
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

// ---- Menus

void KXMultiActionListWidget::fillMenu(bool onRow)
{
    // Refilled at each opening, because whether Paste is available depends on the clipboard at
    // that moment. clear() also deletes the previous entries, which the menu owns.
    m_menu->clear();
    const auto entry = [this](const QString &label, bool enabled, void (KXMultiActionListWidget::*slot)()) {
        if (enabled) {
            QAction *action = m_menu->addAction(label);
            connect(action, &QAction::triggered, this, slot);
            return;
        }
        // An unavailable entry is a label inside a disabled widget action, so it takes its grey
        // from the QLabel rule of the menu's style sheet. The action owns the label, and the menu
        // owns the action.
        auto *grey = new QWidgetAction(m_menu);
        grey->setDefaultWidget(new QLabel(label));
        grey->setEnabled(false);
        m_menu->addAction(grey);
    };
    entry(text("Copy", "拷贝        Ctrl+C"), onRow, &KXMultiActionListWidget::onTriggeredCopyItemAction);
    // Paste depends on the clipboard alone and is offered on empty space too, where the records
    // are appended if no row is current.
    entry(text("Paste", "粘贴        Ctrl+V"), havePasteData(), &KXMultiActionListWidget::onTriggeredPasteItemAction);
    m_menu->addSeparator();
    entry(text("Delete", "删除"), onRow, &KXMultiActionListWidget::onTriggeredDeleteItemAction);
}

void KXMultiActionListWidget::runMenu(const QPoint &pos)
{
    if (m_menuRunner)
        m_menuRunner(m_menu, pos);
    else
        m_menu->exec(pos);
}

void KXMultiActionListWidget::showMenu(const QPoint &pos)
{
    fillMenu(false);
    runMenu(pos);
}

void KXMultiActionListWidget::showItemRightClickMenu(const QPoint &pos)
{
    fillMenu(true);
    runMenu(pos);
}

// ---- Clipboard

void KXMultiActionListWidget::onTriggeredCopyItemAction()
{
    KXActionCanvasLabel *k = key();
    if (!k || !currentItem())
        return;
    const QJsonArray records = k->getMultiActionData();
    QJsonArray copied;
    for (QListWidgetItem *selected : selectedItems()) {
        const int row = this->row(selected);
        if (row < 0 || row >= records.size())
            continue;
        QJsonObject record = records.at(row).toObject();
        // pasteAccepts compares the record's Controller with that of the target key, so a record
        // without one would be refused everywhere. Only the copy is completed; the key's array is
        // not touched.
        if (record.value(QStringLiteral("Controller")).toString().isEmpty())
            record.insert(QStringLiteral("Controller"), k->getController());
        copied.append(record);
    }
    // Leaves the present clipboard content alone when no selected row had a record.
    if (copied.isEmpty())
        return;
    // The records travel as a property and the object name marks the payload. No MIME format is
    // written, so other programs find nothing in it to paste. The clipboard takes ownership of the
    // object.
    auto *payload = new QMimeData;
    payload->setObjectName(QStringLiteral("kxCopyActions"));
    payload->setProperty("kxActionDatas", copied);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(payload);
}

// A record fits when its Controller equals the key's and its plug-in declares the action usable in
// multi-actions, either also or exclusively. The declaration is looked up by UUID each time; the
// flags are not read from the copied record.
bool KXMultiActionListWidget::pasteAccepts(const QJsonObject &record) const
{
    KXActionCanvasLabel *k = key();
    if (!k || record.value(QStringLiteral("Controller")).toString() != k->getController())
        return false;
    const ActionData declared(
        PluginActionLookup::instance()->findActionDataFromPluginByUUID(record.value(QStringLiteral("UUID")).toString()));
    return declared.SupportedInMultiActions || declared.OnlySupportedInMultiActions;
}

bool KXMultiActionListWidget::havePasteData() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || data->objectName() != QLatin1String("kxCopyActions"))
        return false;
    const QJsonArray records = data->property("kxActionDatas").toJsonArray();
    // One acceptable record is enough, because the paste skips the others one by one. Without a
    // key pasteAccepts refuses everything, so the answer is false.
    for (const QJsonValue &record : records)
        if (pasteAccepts(record.toObject()))
            return true;
    return false;
}

void KXMultiActionListWidget::onTriggeredPasteItemAction()
{
    KXActionCanvasLabel *k = key();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!k || !data || data->objectName() != QLatin1String("kxCopyActions"))
        return;
    const QJsonArray records = data->property("kxActionDatas").toJsonArray();
    PluginActionLookup *lookup = PluginActionLookup::instance();
    for (int i = 0; i < records.size(); ++i) {
        QJsonObject record = records.at(i).toObject();
        if (!pasteAccepts(record))
            continue;
        // Each pasted record gets an ActionID of its own, otherwise it would share the one of its
        // source and of every earlier paste.
        record.insert(QStringLiteral("ActionID"), KXProfileManager::instance()->getTheUniqueActionID());
        const QString uuid = record.value(QStringLiteral("UUID")).toString();
        const QString folder = lookup->findPluginPathByUUID(uuid);
        const QJsonObject entry = lookup->findActionDataFromPluginByUUID(uuid);
        const QJsonArray entryStates = entry.value(QStringLiteral("States")).toArray();
        // Picture and name come from the plug-in's declaration. A state index outside its States
        // gives an empty object, and both then fall back to the action's own Icon and Name.
        const int entryState = entry.value(QStringLiteral("State")).toInt(0);
        const QJsonObject shownState =
            entryState >= 0 && entryState < entryStates.size() ? entryStates.at(entryState).toObject() : QJsonObject();
        QString image = shownState.value(QStringLiteral("MultiActionImage")).toString();
        if (image.isEmpty())
            image = entry.value(QStringLiteral("Icon")).toString();
        QString name = shownState.value(QStringLiteral("Name")).toString();
        if (name.isEmpty())
            name = entry.value(QStringLiteral("Name")).toString();
        // The subtitle, unlike the name, comes from the copied record: the Title of the state it
        // is in. State 2 with only two states gives an empty subtitle.
        const QJsonArray ownStates = record.value(QStringLiteral("States")).toArray();
        const int ownState = record.value(QStringLiteral("State")).toInt(0);
        const QString subtitle = ownState >= 0 && ownState < ownStates.size()
                                     ? ownStates.at(ownState).toObject().value(QStringLiteral("Title")).toString()
                                     : QString();
        const QString icon = folder + QLatin1Char('/') + image;
        const QString title = LanguageUtilities::withColon(Utilities::getActionCategory(uuid, folder, KXCoreConfiguration::getCategory(),
                                                                                  KXCoreConfiguration::getSoftwareUUID()),
                                                    name);
        // Read again for every record, since each insert moves the current row. With rows A B C
        // and B current, pasting X and Y inserts X at 1, makes 2 current, then inserts Y at 2: A X
        // Y B C, with B still current.
        const int current = currentRow();
        if (current >= 0) {
            insertCustomItemWidget(current, record, icon, title, subtitle);
            insertMultiActionItemData(current, record);
            {
                // Moving along with the pushed-down row is not a change the user made, so it is
                // kept silent.
                const QSignalBlocker blocker(this);
                setCurrentRow(current + 1, QItemSelectionModel::ClearAndSelect);
            }
            // The pasted sub-action reaches its plug-in like any other added one.
            announceAppearance(current, true);
        } else {
            addCustomItemWidget(record, icon, title, subtitle);
            addMultiActionItemData(record);
            const int row = count() - 1;
            // Only the last record that will be accepted may become current. If X were made
            // current before Y is handled, Y would take the branch above and land in front of X.
            // Refused records at the end do not count: with X, Y and a refused Z, Y becomes
            // current.
            bool lastOne = true;
            for (int j = i + 1; j < records.size(); ++j)
                lastOne = lastOne && !pasteAccepts(records.at(j).toObject());
            if (lastOne)
                makeCurrent(row);
            announceAppearance(row, false);
            emit sigMultiActionCurrentItemChanged(row, uuid);
        }
    }
    if (parentUuid() == kRoutine)
        UpDateDelay();
}

void KXMultiActionListWidget::onTriggeredDeleteItemAction()
{
    if (!key())
        return;
    // The selection is copied first, because removing rows changes it. The row is then asked for
    // again per item: with rows 1 and 3 selected, the second one is at 2 once the first is gone.
    const QList<QListWidgetItem *> selected = selectedItems();
    bool removed = false;
    for (QListWidgetItem *doomed : selected) {
        const int row = this->row(doomed);
        if (row >= 0) {
            removeSubAction(row);
            removed = true;
        }
    }
    // The row that took the deleted one's place is told as a click on it would; an emptied
    // list has already told -1 when its current row went.
    const int current = currentRow();
    if (removed && current >= 0)
        emit sigMultiActionCurrentItemChanged(current, getItemActionUUID(current));
}

// ---- Drag and drop

int KXMultiActionListWidget::dropPlacement(int s, int d, int y, int rows)
{
    // Also catches s == -1, which the caller passes when the press was not on a row.
    if (rows < 2 || s < 0 || s >= rows)
        return -1;
    int placed;
    if (d < 0) {
        placed = rows - 1;
    } else if (d == s) {
        return -1;
    } else if (s < d) {
        // Dragging down, the rows in between move up by one. In A B C D E, B dropped on D gives 3
        // in the lower half (A C D B E) and 2 in the upper half (A C B D E).
        placed = y > 20 ? d : d - 1;
    } else if (d == 0) {
        placed = y < 20 ? 0 : 1;
    } else if (s == d + 1) {
        // The dragged row already sits directly below the target, so its lower half changes
        // nothing.
        if (y >= 20)
            return -1;
        placed = d;
    } else if (y > 20) {
        // Dragging up leaves the target's index as it is: row 4 dropped on row 2 lands at 3 from
        // the lower half and at 2 from the upper.
        placed = d + 1;
    } else if (y >= 1) {
        placed = d;
    } else {
        placed = d - 1;
    }
    // Catches the remaining drops that end where they began, such as row 1 on the upper half of
    // row 2, or the last row below the list.
    return placed == s ? -1 : placed;
}

void KXMultiActionListWidget::handleItemDragAndDrop(QDropEvent *event)
{
    KXActionCanvasLabel *k = key();
    if (!k)
        return;
    // The dragged row is the one under the recorded press position, not the current or selected
    // one. Only that row moves, even when several are selected.
    QListWidgetItem *pressed = itemAt(m_pressPosition);
    const QPoint point = event->position().toPoint();
    QListWidgetItem *under = itemAt(point);
    const int s = pressed ? row(pressed) : -1;
    const int d = under ? row(under) : -1;
    const int y = under ? point.y() - visualItemRect(under).top() : 0;
    const int placed = dropPlacement(s, d, y, count());
    if (placed < 0) {
        UpDateDelay();
        return;
    }
    {
        // takeItem can change the current row, and the list would announce that in the middle of
        // the move. The rows therefore change silently, and the outcome is told once the key's
        // array has followed.
        const QSignalBlocker blocker(this);
        QListWidgetItem *moved = takeItem(s);
        insertItem(placed, moved);
    }
    // The target passed on is the gap counted with the dragged element still in place. Moving row
    // 3 to 1 passes 1; moving row 1 to 3 passes 4, one more than the final row.
    swapMultiActionItemData(s, placed < s ? placed : placed + 1);
    if (parentUuid() == kRoutine)
        UpDateDelay();
    else
        placeRowWidgets();
    // After a reorder no row stays selected or current, and the key itself is reported as the
    // current one.
    clearSelection();
    setCurrentItem(nullptr);
    if (!currentItem())
        emit sigMultiActionCurrentItemChanged(-1, parentUuid());
}

void KXMultiActionListWidget::dragEnterFromOutside(QDragEnterEvent *event)
{
    // Every entering drag starts from a clean state, so that a drop cannot act on the file or the
    // decision of an earlier drag.
    m_fileDrag = FileDrag();
    m_outsideDragAccepted = false;
    const QMimeData *data = event->mimeData();
    // The object name marks a drag from the action list, and the action's own flag settles it. The
    // result is kept in m_outsideDragAccepted, because later move events do not examine the data
    // again.
    if (data->objectName() == QLatin1String("kxAction")) {
        const ActionData action(data->property("kxActionData").toJsonObject());
        m_outsideDragAccepted = action.SupportedInMultiActions;
        if (action.SupportedInMultiActions)
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    QString text = data->text();
    // The prefix check comes first, so only file URLs reach the resolver. It fills the details
    // into m_fileDrag, where the drop picks them up.
    if (!text.isEmpty() && text.startsWith(QLatin1String("file:///"))
        && constructDragExternalFileInformation(text, m_fileDrag.valid, m_fileDrag.isCmd, m_fileDrag.info)) {
        m_fileDrag.accepted = true;
        m_outsideDragAccepted = true;
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

// Returns true when the drop was dealt with, which includes a refused action; false hands the
// event on to the base class.
bool KXMultiActionListWidget::dropFromOutside(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->objectName() == QLatin1String("kxAction")) {
        const ActionData action(data->property("kxActionData").toJsonObject());
        PluginData plugin(data->property("kxPluginData").toJsonObject());
        // The folder path and name travel as separate properties beside the plug-in's JSON and are
        // filled in afterwards.
        plugin.FolderPath = data->property("kxPluginDirPath").toString();
        plugin.FolderName = data->property("kxPluginName").toString();
        if (!action.SupportedInMultiActions) {
            event->ignore();
        } else if (!ActionPlacementRules::multiActionStepRuleHolds(action)) {
            // A step that could never do anything is refused, and the user is told why.
            event->ignore();
            ActionPlacementRules::showRuleNotMetMessage(action);
        } else {
            // The list gets the drop in its own coordinates; rows are found in the viewport's.
            addMultiActionItem(plugin, action, viewport()->mapFrom(this, event->position().toPoint()));
            event->acceptProposedAction();
        }
        return true;
    }
    // A file drop relies on what was resolved on entering; the data of the drop event is not
    // parsed again.
    if (!m_fileDrag.accepted)
        return false;
    PluginData plugin;
    ActionData action;
    constructDropExternalActionData(plugin, action, m_fileDrag.isCmd, m_fileDrag.info);
    addWholeMultiActionItem(plugin, action, event->position().toPoint());
    m_fileDrag = FileDrag();
    event->acceptProposedAction();
    return true;
}

// Sorts drag events between the two watched objects: the viewport deals with rows of this list,
// the list itself with everything from outside. True stops the event here, false lets it go on to
// its normal handler.
bool KXMultiActionListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport()) {
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // A row of this list is moved by handleItemDragAndDrop and not by Qt's own item move,
            // because the key's array has to change along with the rows.
            if (drop->mimeData()->hasFormat(QLatin1String(kRowFormat)) && drop->source() == this) {
                handleItemDragAndDrop(drop);
                drop->accept();
                return true;
            }
        } else if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (!drag->mimeData()->hasFormat(QLatin1String(kRowFormat))) {
                // Outside drags go to the list itself.
                drag->ignore();
                return true;
            }
        }
        return QListWidget::eventFilter(watched, event);
    }
    if (watched == this) {
        switch (event->type()) {
        case QEvent::DragEnter:
            dragEnterFromOutside(static_cast<QDragEnterEvent *>(event));
            return true;
        case QEvent::DragMove: {
            auto *move = static_cast<QDragMoveEvent *>(event);
            // The decision taken on entering stands while the drag moves.
            if (m_outsideDragAccepted)
                move->acceptProposedAction();
            else
                move->ignore();
            return true;
        }
        case QEvent::Drop:
            if (dropFromOutside(static_cast<QDropEvent *>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QListWidget::eventFilter(watched, event);
}
