#include "deviceview/kxdevicebackgrounddisplaywidget.h"

#include <QPainter>
#include <QStyleOption>

KXDeviceBackGroundDisplayWidget::KXDeviceBackGroundDisplayWidget(QWidget *parent, KXDeviceDisplayWidget *view)
    : QWidget(parent), m_view(view)
{
}

void KXDeviceBackGroundDisplayWidget::setBaseImage(const QImage &image)
{
    if (image.isNull() && m_keepBaseImage)
        return;
    m_baseImage = image;
    update();
    m_keepBaseImage = false;
}

void KXDeviceBackGroundDisplayWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!m_baseImage.isNull())
        painter.drawImage(rect(), m_baseImage);
}
