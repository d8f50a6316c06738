#include "mainwindow/kxnotificationwidget.h"

KXNotificationWidget::KXNotificationWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(420, 240);
    hide();
}

void KXNotificationWidget::showNotificationWidget()
{
    ++m_shown;
    raise();
    show();
}

void KXNotificationWidget::updateLocation(const QSize &windowSize)
{
    // Right-aligned under the top bar.
    move(qMax(0, windowSize.width() - width() - 270), 50);
}
