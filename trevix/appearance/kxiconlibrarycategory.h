#pragma once

#include <QPushButton>

class QLabel;

// The clickable header above one icon pack's grid: an arrow that shows whether the pack is
// open, the pack's picture and its name with the icon count. The library decides what a
// click does; the header only shows it (onChlicked).
class KXIconLibraryCategory : public QPushButton
{
    Q_OBJECT

public:
    explicit KXIconLibraryCategory(QWidget *parent = nullptr);

    void setIcon(const QPixmap &pixmap);
    void setCategory(const QString &text);
    QString getCategory() const;
    void onChlicked(bool expanded);
    void updateArrowStyle();
    bool isActionsShow() const { return m_expanded; }
    QString arrowPicture() const { return m_arrowPicture; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_arrow = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_name = nullptr;
    bool m_expanded = false;
    bool m_hovered = false;
    QString m_arrowPicture;
};
