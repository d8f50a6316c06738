#pragma once

#include <QPixmap>
#include <QPushButton>

#include <functional>

// The bell of the top bar, with a blue dot while unread notifications exist.
class KXNotificationButton : public QPushButton
{
public:
    explicit KXNotificationButton(QWidget *parent = nullptr);

    void updateNotificationButtonState(bool unread);
    bool hasUnreadDot() const { return m_unread; }

    // The bell drawn at 96 x 96: light grey, or white under the pointer.
    static QPixmap bellPicture(bool hovered);
    // A transparent picture with the blue unread disc (6 x 6) at topLeft(size) when unread.
    static QPixmap unreadDot(const QSize &size, bool unread, const std::function<QPoint(const QSize &)> &topLeft);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hovered = false;
    bool m_unread = false;
    QPixmap m_overlay;
};
