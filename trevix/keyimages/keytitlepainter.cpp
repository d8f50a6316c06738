#include "keyimages/keytitlepainter.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QHash>
#include <QImage>

#include <functional>
#include <mutex>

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

namespace {

// Outlined titles drawn once into a transparent layer, then only laid over the key: the
// path outline is by far the dearest step of a key image, and keys are drawn again and
// again with the same title. Bounded; the layer is the same picture the direct drawing
// makes, since painting over is associative.
class TitleLayerCache
{
public:
    static constexpr int kCapacity = 256;

    QImage layer(const QString &key, const std::function<QImage()> &make)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_layers.constFind(key);
            if (found != m_layers.constEnd())
                return *found;
        }
        const QImage made = make();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_layers.size() >= kCapacity)
            m_layers.clear();
        m_layers.insert(key, made);
        return made;
    }

private:
    std::mutex m_mutex;
    QHash<QString, QImage> m_layers;
};

TitleLayerCache &titleLayers()
{
    static TitleLayerCache cache;
    return cache;
}

void paintOutlined(QPainter &painter, const QPainterPath &path, const QColor &colour, const QColor &outline)
{
    QPen pen;
    pen.setColor(colour);
    pen.setWidth(0);
    painter.setPen(pen);
    QPen stroke;
    stroke.setWidth(2);
    stroke.setColor(outline);
    painter.strokePath(path, stroke);
    painter.fillPath(path, QBrush(colour, Qt::SolidPattern));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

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
        const QColor around = outlineColour(style.colour, kind);
        const int dpmX = qRound(device->logicalDpiX() / 0.0254);
        const int dpmY = qRound(device->logicalDpiY() / 0.0254);
        const QString key = QStringList{text, font.key(), style.alignment, style.colour.name(QColor::HexArgb),
                                        around.name(QColor::HexArgb), QString::number(style.doubleSize),
                                        QString::number(rect.width()), QString::number(rect.height()),
                                        QString::number(dpmX), QString::number(dpmY)}
                                .join(QChar(0x1F));
        // The layer covers only the title's own rows (its offset places it), which also
        // keeps Qt from handing the blend of a small key to its thread pool.
        const QImage layer = titleLayers().layer(key, [&] {
            const QPainterPath path = textPath(rect, font, text, style.alignment, style.doubleSize);
            const QRect area = path.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2).intersected(rect);
            if (area.isEmpty())
                return QImage();
            QImage made(area.size(), QImage::Format_ARGB32_Premultiplied);
            made.setDotsPerMeterX(dpmX);
            made.setDotsPerMeterY(dpmY);
            made.fill(Qt::transparent);
            made.setOffset(area.topLeft());
            QPainter layerPainter(&made);
            layerPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                        | QPainter::SmoothPixmapTransform);
            layerPainter.translate(-area.topLeft());
            paintOutlined(layerPainter, path, style.colour, around);
            return made;
        });
        if (!layer.isNull())
            painter.drawImage(layer.offset(), layer);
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
