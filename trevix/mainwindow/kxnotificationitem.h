#pragma once

#include <QColor>
#include <QLabel>

// One entry of the notification centre: a blue dot while unread, an icon, the title above
// the message, and the status picture.
class KXNotificationItem : public QLabel
{
public:
    explicit KXNotificationItem(QWidget *parent = nullptr);

    void updateNotificationItemState(bool unread);
    void updateDisplay(const QString &title, const QString &message, const QPixmap &status);
    bool isUnread() const { return m_unread; }
    QLabel *titleLabel() const { return m_titleLabel; }

    QString getTitleFamily() const { return m_titleFamily; }
    void setTitleFamily(const QString &family) { m_titleFamily = family; }
    int getTitleSize() const { return m_titleSize; }
    void setTitleSize(int size) { m_titleSize = size; }
    QColor getTitleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color) { m_titleColor = color; }
    QString getMessageFamily() const { return m_messageFamily; }
    void setMessageFamily(const QString &family) { m_messageFamily = family; }
    int getMessageSize() const { return m_messageSize; }
    void setMessageSize(int size) { m_messageSize = size; }
    QColor getMessageColor() const { return m_messageColor; }
    void setMessageColor(const QColor &color) { m_messageColor = color; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_readState = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QLabel *m_status = nullptr;
    bool m_unread = false;
    QString m_titleFamily;
    int m_titleSize = 10;
    QColor m_titleColor{255, 255, 255};
    QString m_messageFamily;
    int m_messageSize = 8;
    QColor m_messageColor{230, 230, 230};
};
