#include "deviceview/kxfunctionbutton.h"

#include <QPainter>
#include <QPixmap>

KXFunctionButton::KXFunctionButton(const QString &imagePath, QWidget *parent) : QLabel(parent), m_imagePath(imagePath)
{
}

void KXFunctionButton::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QPixmap picture(m_imagePath);
        if (!picture.isNull()) {
            const QPixmap scaled = picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawPixmap(QRect(0, 0, width(), height()), scaled, scaled.rect());
        }
    }
    QLabel::paintEvent(event);
}
