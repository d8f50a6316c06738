#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// A pop-up list that opens under a button: a search field above a list of any length. The
// list scrolls (wheel, scroll bar, the arrow, page and Home/End keys) and is no taller than the
// screen leaves beside the button; typing in the field narrows it. A click on an entry, or
// Return on the current one, picks it; Escape or a click outside closes the pop-up without a
// pick. It deletes itself once closed.
class SearchableListPopup : public QWidget
{
    Q_OBJECT

public:
    // Fills the list with the entries that match the keyword (empty: all of them); the list
    // is emptied before each call.
    using Fill = std::function<void(QListWidget *list, const QString &keyword)>;

    SearchableListPopup(const QString &searchPlaceholder, Fill fill, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }

    // Shows the pop-up under the anchor (above it when more of the screen lies there), at
    // least as wide as the anchor and as wide as its longest entry, with the current entry
    // scrolled into view and the keyboard in the search field.
    void showUnder(QWidget *anchor);

signals:
    void sigPicked(QListWidgetItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refill(const QString &keyword);
    void pick(QListWidgetItem *item);
    int longestEntryWidth() const;
    void place();

    Fill m_fill;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QWidget *m_anchor = nullptr;
};
