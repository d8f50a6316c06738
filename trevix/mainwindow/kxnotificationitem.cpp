#include "mainwindow/kxnotificationitem.h"

#include "mainwindow/kxnotificationbutton.h"
#include "mainwindow/styledlabeltext.h"

#include <QBoxLayout>
#include <QPainter>

KXNotificationItem::KXNotificationItem(QWidget *parent) : QLabel(parent)
{
    m_titleFamily = QFont().family();
    m_messageFamily = m_titleFamily;

    m_readState = new QLabel(this);
    m_readState->setObjectName(QStringLiteral("isReadLabel"));
    m_readState->setFixedSize(8, 8);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("tipsIconLabel"));
    m_icon->setFixedSize(36, 36);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setScaledContents(true);
    m_icon->setPixmap(QPixmap(QStringLiteral(":/images/default.png")));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setMinimumWidth(280);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setMinimumWidth(280);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("tipsInfoIconLabel"));
    m_status->setMaximumSize(24, 24);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setScaledContents(true);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_messageLabel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 10, 2);
    row->setSpacing(5);
    row->addWidget(m_readState);
    row->addWidget(m_icon);
    row->addSpacing(5);
    row->addLayout(texts, 1);
    row->addSpacing(5);
    row->addWidget(m_status);

    setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: 1px solid; }"
        "QLabel#isReadLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; border-radius: 4px; }"
        "QLabel#tipsIconLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; }"
        "QLabel#titleLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; }"
        "QLabel#messageLabel { background-color: rgb(60, 60, 60); color: rgb(230, 230, 230); border: none; }"
        "QLabel#tipsInfoIconLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; }"));
}

void KXNotificationItem::updateNotificationItemState(bool unread)
{
    m_unread = unread;
    // Centred on the 8 x 8 label.
    const QPixmap dot = KXNotificationButton::unreadDot(
        m_readState->size(), unread, [](const QSize &area) { return QPoint(area.width() / 2 - 3, area.height() / 2 - 3); });
    m_readState->setPixmap(dot);
}

void KXNotificationItem::updateDisplay(const QString &title, const QString &message, const QPixmap &status)
{
    showStyledLabelText(m_titleLabel, title, m_titleFamily, m_titleSize, 700, m_titleColor, true);
    showStyledLabelText(m_messageLabel, message, m_messageFamily, m_messageSize, 400, m_messageColor, true);
    m_status->setPixmap(status);
}

void KXNotificationItem::enterEvent(QEnterEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void KXNotificationItem::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}
