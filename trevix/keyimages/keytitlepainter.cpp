#include "keyimages/keytitlepainter.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

QFont KeyTitlePainter::titleFont(const QFont &base, const KeyTitleStyle &style)
{
    QFont font = base;
    font.setFamily(style.family);
    font.setPointSize(qMax(1, style.pointSize));
    font.setPointSize(font.pointSize() + 2);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setStyle(style.italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(style.underline);
    return font;
}

QPainterPath KeyTitlePainter::textPath(const QRect &rect, QFont font, const QString &text, const QString &alignment,
                                       bool doubleSize)
{
    if (doubleSize)
        font.setPointSize(font.pointSize() * 2);
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    const int n = int(lines.size());
    const int h = metrics.height();
    const int a = metrics.ascent();
    const int height = rect.bottom() - rect.top() + 1;
    const int width = rect.right() - rect.left() + 1;
    QPainterPath path;
    for (int i = 0; i < n; ++i) {
        int y = 0;
        if (alignment == QLatin1String("top"))
            y = (h > 13 ? h / 2 + h / 7 : h / 2 + 2) + i * h;
        else if (alignment == QLatin1String("bottom"))
            y = (height - h / 4 + h / 6 - 5) + (i - n + 1) * h;
        else
            y = a + (height - n * h) / 2 + i * h;
        const int x = (width - metrics.horizontalAdvance(lines.at(i))) / 2;
        path.addText(QPointF(x, y), font, lines.at(i));
    }
    return path;
}

QColor KeyTitlePainter::outlineColour(const QColor &title, OutlineKind kind)
{
    if (kind == OutlineKind::Inverse)
        return QColor(255 - title.red(), 255 - title.green(), 255 - title.blue());
    const bool dark = title == QColor(Qt::black) || (title.red() < 50 && title.green() < 50 && title.blue() < 50);
    return dark ? QColor(100, 100, 100) : QColor(Qt::black);
}

void KeyTitlePainter::draw(QPaintDevice *device, const QString &text, const KeyTitleStyle &style, bool outline,
                           OutlineKind kind)
{
    if (!device || text.isEmpty())
        return;
    QPainter painter(device);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QFont font = titleFont(painter.font(), style);
    QPen pen;
    pen.setColor(style.colour);
    const QRect rect(0, 0, device->width(), device->height());
    if (outline) {
        pen.setWidth(0);
        painter.setPen(pen);
        const QPainterPath path = textPath(rect, font, text, style.alignment, style.doubleSize);
        QPen stroke;
        stroke.setWidth(2);
        stroke.setColor(outlineColour(style.colour, kind));
        painter.strokePath(path, stroke);
        painter.fillPath(path, QBrush(style.colour, Qt::SolidPattern));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        return;
    }
    pen.setWidth(3);
    painter.setPen(pen);
    painter.setFont(font);
    int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    if (style.alignment == QLatin1String("bottom"))
        flags = Qt::AlignHCenter | Qt::AlignBottom;
    else if (style.alignment == QLatin1String("top"))
        flags = Qt::AlignHCenter | Qt::AlignTop;
    painter.drawText(rect, flags, text);
}
