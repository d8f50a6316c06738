#include "screendevices/jorsk/jorskbottomactionlabel.h"
#include "devicecontrol/devicecontroller.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

JorskBottomActionLabel::JorskBottomActionLabel(DeviceController *controller, QWidget *parent)
    : KXActionCanvasLabel(controller, parent)
{
    // Its own painting leaves the background to Qt as before.
    setAttribute(Qt::WA_NoSystemBackground, false);
}

QImage JorskBottomActionLabel::getThisImage(bool forDevice)
{
    return KXActionCanvasLabel::getThisImage(forDevice);
}

QString JorskBottomActionLabel::rowTitle() const
{
    if (!getShowTitleState(-1, -2) || (getTarget() != 0 && getTarget() != 1))
        return QString();
    QString title = userTitleEnabled() ? getTitle(-1, -2) : QString();
    if (title.isEmpty())
        title = getTmpDisplayString();
    return title;
}

void JorskBottomActionLabel::drawRow(QPainter &painter, const QRect &area, QImage icon, const QString &title,
                                     double fontFactor) const
{
    // Very wide icons show their centred square.
    if (!icon.isNull() && icon.width() > icon.height() * 3 / 2)
        icon = icon.copy((icon.width() - icon.height()) / 2, 0, icon.height(), icon.height());
    const int w = area.width(), h = area.height();
    const int margin = std::max(1, int(std::round(h * 0.08)));
    const int side = std::max(1, h - 2 * margin);
    const int iconX = title.isEmpty() ? (w - side) / 2 : margin;
    const QRect iconBox(area.x() + iconX, area.y() + margin, side, side);
    if (!icon.isNull()) {
        const QSize scaled = icon.size().scaled(iconBox.size(), Qt::KeepAspectRatio);
        const int x = iconBox.x() + iconBox.width() / 2 - scaled.width() / 2;
        const int y = iconBox.y() + iconBox.height() / 2 - scaled.height() / 2;
        painter.drawImage(QRect(x, y, scaled.width(), scaled.height()), icon);
    }
    if (title.isEmpty())
        return;
    const int titleLeft = iconX + side + margin;
    const int titleWidth = std::max(0, w - margin - titleLeft);
    QFont font(getTitleFontFramily(-1, -2));
    font.setPointSizeF(std::max(1.0, getTitleFontSize(-1, -2) * fontFactor));
    font.setWeight(getTitleBoldState(-1, -2) ? QFont::Bold : QFont::Normal);
    font.setItalic(getTitleItalicState(-1, -2));
    font.setUnderline(getTitleUnderlineState(-1, -2));
    painter.setFont(font);
    painter.setPen(getTitleColor(-1, -2));
    painter.drawText(QRect(area.x() + titleLeft, area.y(), titleWidth, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     title);
}

QImage JorskBottomActionLabel::deviceRowImage()
{
    const QImage icon = getThisImage(true);
    if (icon.isNull())
        return QImage();
    const PluginEventKey &key = *this;
    const int w = key.getTouchbarWidth() >= 1 ? key.getTouchbarWidth() : std::max(1, int(std::round(width() * 3.0)));
    const int h = key.getTouchbarHeight() >= 1 ? key.getTouchbarHeight() : std::max(1, int(std::round(height() * 3.0)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    drawRow(painter, image.rect(), icon, rowTitle(), double(h) / std::max(1, height()));
    return image;
}

void JorskBottomActionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QPixmap current = pixmap();
    drawRow(painter, contentsRect(), current.toImage(), rowTitle(), 1.0);
    if (property("jorskV2Selected").toBool()) {
        const qreal radius = property("jorskV2CornerRadius").toDouble();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(52, 148, 255, 235), 1));
        painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), radius, radius);
    }
}
