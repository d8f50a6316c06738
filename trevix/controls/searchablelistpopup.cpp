#include "controls/searchablelistpopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const char kPopupStyle[] =
    "QWidget { background-color: rgb(71, 71, 71); }QLineEdit { color: rgb(255, 255, 255); background-color: rgb(61, 61, "
    "61); border: 1px solid rgb(122, 122, 122); padding: 4px; }QListWidget { color: rgb(255, 255, 255); "
    "background-color: rgb(71, 71, 71); border: none; outline: none; }QListWidget::item { padding: 4px 6px; "
    "}QListWidget::item:selected { background-color: rgb(0, 120, 255); }QScrollBar:vertical { max-width: 10px; "
    "background: #2D2D2D; }QScrollBar::handle:vertical { min-height: 30px; background: rgb(80, 80, 80); border-radius: "
    "3px; }QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: rgb(80, 80, 80); "
    "}QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: #2D2D2D; }";

// Room kept free at the screen's edge, and the least height the list is given.
constexpr int kScreenMargin = 8;
constexpr int kLeastListHeight = 120;

} // namespace

SearchableListPopup::SearchableListPopup(const QString &searchPlaceholder, Fill fill, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_fill(std::move(fill))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QString::fromLatin1(kPopupStyle));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(searchPlaceholder);
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    m_list = new QListWidget(this);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_search);
    layout->addWidget(m_list);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &keyword) {
        refill(keyword.trimmed());
        place();
    });
    connect(m_list, &QListWidget::itemClicked, this, &SearchableListPopup::pick);
    connect(m_list, &QListWidget::itemActivated, this, &SearchableListPopup::pick);
    refill(QString());
}

void SearchableListPopup::refill(const QString &keyword)
{
    m_list->clear();
    if (m_fill)
        m_fill(m_list, keyword);
    if (!m_list->currentItem() && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void SearchableListPopup::pick(QListWidgetItem *item)
{
    if (!item)
        return;
    // Told once the pop-up is gone, so the receiver may open another window.
    hide();
    emit sigPicked(item);
    close();
}

int SearchableListPopup::longestEntryWidth() const
{
    int widest = 0;
    const QFontMetrics metrics(m_list->font());
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        const int icon = item->icon().isNull() ? 0 : m_list->iconSize().width() + 6;
        widest = qMax(widest, metrics.horizontalAdvance(item->text()) + icon);
    }
    // The item padding, the scroll bar and the frame.
    return widest + 12 + 14 + 8;
}

void SearchableListPopup::place()
{
    if (!m_anchor)
        return;
    const QPoint below = m_anchor->mapToGlobal(QPoint(0, m_anchor->height()));
    const QPoint above = m_anchor->mapToGlobal(QPoint(0, 0));
    QScreen *screen = QGuiApplication::screenAt(below);
    if (!screen)
        screen = m_anchor->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int roomBelow = area.bottom() - below.y() - kScreenMargin;
    const int roomAbove = above.y() - area.top() - kScreenMargin;
    const bool opensAbove = roomAbove > roomBelow && roomBelow < kLeastListHeight * 2;
    const int room = qMax(kLeastListHeight, opensAbove ? roomAbove : roomBelow);

    const int rowHeight = m_list->count() > 0 ? qMax(1, m_list->sizeHintForRow(0)) : m_list->fontMetrics().height() + 8;
    const int searchHeight = m_search->sizeHint().height() + layout()->spacing();
    const int margins = layout()->contentsMargins().top() + layout()->contentsMargins().bottom();
    const int wanted = rowHeight * qMax(1, int(m_list->count())) + 2 * m_list->frameWidth();
    const int listHeight = qMin(wanted, room - searchHeight - margins);
    m_list->setFixedHeight(qMax(rowHeight, listHeight));

    const int width = qMin(area.width() - 2 * kScreenMargin, qMax(m_anchor->width(), longestEntryWidth()));
    setFixedWidth(width);
    adjustSize();
    QPoint origin = opensAbove ? QPoint(above.x(), above.y() - height()) : below;
    origin.setX(qBound(area.left(), origin.x(), area.right() - width + 1));
    move(origin);
}

void SearchableListPopup::showUnder(QWidget *anchor)
{
    m_anchor = anchor;
    place();
    show();
    if (QListWidgetItem *current = m_list->currentItem())
        m_list->scrollToItem(current, QAbstractItemView::PositionAtCenter);
    activateWindow();
    m_search->setFocus();
}

bool SearchableListPopup::eventFilter(QObject *watched, QEvent *event)
{
    // The keys that move through a list work from the search field too; Home and End move the
    // field's cursor while it holds text.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QApplication::sendEvent(m_list, key);
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (m_search->text().isEmpty()) {
                QApplication::sendEvent(m_list, key);
                return true;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pick(m_list->currentItem());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchableListPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
