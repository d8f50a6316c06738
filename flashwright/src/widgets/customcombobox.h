#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

class QListView;

// The drop-down list of Flashwright's window: a flat box with its own arrow picture and
// popup rows of a fixed height.
class CustomComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 26;

    class CustomItemDelegate : public QStyledItemDelegate
    {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    };

    explicit CustomComboBox(QWidget *parent = nullptr);

    // Sets the popup list height (the height member and the list view's fixed height).
    void setPopupListHeight(int height);
    int popupListHeight() const { return itemHeight; }
    bool isPopupOpen() const { return popupOpen; }
    QListView *popupView() const { return listView; }
    // The arrow picture the box paints now.
    QString arrowPicture() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool popupOpen = false;
    int itemHeight = RowHeight;
    QListView *listView = nullptr;
};
