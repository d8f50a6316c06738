#include "widgettab1.h"

#include <QComboBox>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <algorithm>


namespace {
constexpr int kBodyX = 15;
constexpr int kBodyWidth = 178;
constexpr int kLowestBase = 107;
} // namespace

WidgetTab1::WidgetTab1(QWidget *parent)
    : QWidget(parent)
{
    connect(this, &WidgetTab1::sigSetPicJD, this, &WidgetTab1::onSetPicJD, Qt::QueuedConnection);
}

void WidgetTab1::onSetPicJD(double percent)
{
    const double clamped = std::clamp(percent, 0.0, 100.0);
    if (clamped == progressValue)
        return;
    progressValue = clamped;
    update();
}

WidgetTab1::Picture WidgetTab1::picture() const
{
    int base = kLowestBase;
    if (deviceSelector && deviceSelector->isVisibleTo(this)) {
        const int y = deviceSelector->mapTo(this, QPoint(0, deviceSelector->height())).y();
        base = std::max(y, kLowestBase);
    }
    const int top = base + 8;
    const int bottom = base + 132;
    const int h = bottom - top + 1;
    const int level = bottom + 1 - static_cast<int>(progressValue * h / 100);
    // Right to left (Arabic) the page is mirrored: the picture stands below the selector on
    // the right, its button on its left edge.
    const auto placed = [this](const QRect &rect) {
        return layoutDirection() == Qt::RightToLeft ? QRect(width() - rect.x() - rect.width(), rect.y(), rect.width(), rect.height())
                                                    : rect;
    };
    Picture result;
    result.body = placed(QRect(kBodyX, top, kBodyWidth, h));
    result.fill = placed(QRect(kBodyX, level, kBodyWidth, h));
    result.screen = placed(QRect(QPoint(27, top + 12), QPoint(171, top + 111)));
    result.button = placed(QRect(QPoint(177, top + 57), QPoint(186, top + 66)));
    return result;
}

void WidgetTab1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPen pen(Qt::NoPen);
    pen.setWidth(3);
    painter.setPen(pen);

    const Picture geometry = picture();
    QPainterPath body;
    body.addRoundedRect(QRectF(geometry.body), 10, 10, Qt::AbsoluteSize);
    painter.fillPath(body, QColor(154, 154, 154));

    QPainterPath fillArea;
    fillArea.addRect(QRectF(geometry.fill));
    painter.fillPath(body.intersected(fillArea), QColor(45, 99, 167));

    painter.setBrush(Qt::white);
    painter.drawRect(geometry.screen);
    painter.drawEllipse(geometry.button);

}

bool WidgetTab1::isInHiddenSpot(const QPoint &position)
{
    return position.x() >= 709 && position.x() <= 759 && position.y() >= 305 && position.y() <= 320;
}

void WidgetTab1::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        const QPoint local = event->position().toPoint();
        qDebug() << "Middle mouse button pressed!";
        qDebug() << "Local Position:" << local;
        // The spot is mirrored with the page.
        const QPoint spot = layoutDirection() == Qt::RightToLeft ? QPoint(width() - 1 - local.x(), local.y()) : local;
        if (isInHiddenSpot(spot)) {
            qDebug() << "open local File Model!";
            emit sigLocalImageModeRequested();
        }
        qDebug() << "Global Position:" << event->globalPosition().toPoint();
    }
    QWidget::mousePressEvent(event);
}
