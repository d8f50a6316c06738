#include "screendevices/backgroundwidget.h"

#include <QPainter>
#include <QStyleOption>

BackgroundWidget::BackgroundWidget(QWidget *parent) : QWidget(parent) {}

BackgroundWidget::~BackgroundWidget() = default;

void BackgroundWidget::setSourcePixmap(const QPixmap &pixmap)
{
    m_sourcePixmap = pixmap;
    updateScaledBackground();
}

void BackgroundWidget::updateScaledBackground()
{
    if (m_sourcePixmap.isNull() || rect().isEmpty())
        m_scaledPixmap = QPixmap();
    else
        m_scaledPixmap = m_sourcePixmap.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void BackgroundWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!m_scaledPixmap.isNull())
        painter.drawPixmap(QRect(0, 0, width(), height()), m_scaledPixmap);
    QWidget::paintEvent(event);
}

void BackgroundWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateScaledBackground();
}
