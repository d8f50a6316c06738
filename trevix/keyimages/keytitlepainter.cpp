#include "keyimages/keytitlepainter.h"

#include "common/utilities.h"
#include "keyimages/keyimagedecorations.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QHash>
#include <QImage>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <functional>
#include <optional>
#include <memory>
#include <vector>
#include <mutex>

QString KeyTitlePainter::availableFamily(const QString &family)
{
    // A stored family that is not installed (a font of another installation, a file that did
    // not load) draws in the default title font, not in whatever the font matcher picks.
    static std::mutex mutex;
    static QHash<QString, bool> known;
    if (family.isEmpty())
        return family;
    bool installed = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = known.constFind(family);
        if (found != known.constEnd()) {
            installed = *found;
        } else {
            installed = QFontDatabase::hasFamily(family);
            known.insert(family, installed);
        }
    }
    return installed ? family : Utilities::getSoftwareDefaultFontFamily();
}

QFont KeyTitlePainter::titleFont(const QFont &base, const KeyTitleStyle &style)
{
    QFont font = base;
    font.setFamily(availableFamily(style.family));
    font.setPointSize(qMax(1, style.pointSize));
    font.setPointSize(font.pointSize() + 2);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setStyle(style.italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(style.underline);
    return font;
}

namespace {

struct TitleLine
{
    QPointF origin; // left end of the baseline
    QString text;
};

// Where each line of a title sits: centred; "top" and "bottom" place the baselines by the
// font's height, anything else centres the block.
// advance gives a line's width in whole pixels (by default the font metrics' own, which
// shape the line once more).
QList<TitleLine> titleLines(const QRect &rect, const QFont &font, const QString &text, const QString &alignment,
                            const std::function<int(int, const QString &)> &advance = {})
{
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    const int n = int(lines.size());
    const int h = metrics.height();
    const int a = metrics.ascent();
    const int height = rect.bottom() - rect.top() + 1;
    const int width = rect.right() - rect.left() + 1;
    QList<TitleLine> placed;
    for (int i = 0; i < n; ++i) {
        int y = 0;
        if (alignment == QLatin1String("top"))
            y = (h > 13 ? h / 2 + h / 7 : h / 2 + 2) + i * h;
        else if (alignment == QLatin1String("bottom"))
            y = (height - h / 4 + h / 6 - 5) + (i - n + 1) * h;
        else
            y = a + (height - n * h) / 2 + i * h;
        const int x = (width - (advance ? advance(i, lines.at(i)) : metrics.horizontalAdvance(lines.at(i)))) / 2;
        placed.append({QPointF(x, y), lines.at(i)});
    }
    return placed;
}

} // namespace

QPainterPath KeyTitlePainter::textPath(const QRect &rect, QFont font, const QString &text, const QString &alignment,
                                       bool doubleSize)
{
    if (doubleSize)
        font.setPointSize(font.pointSize() * 2);
    QPainterPath path;
    for (const TitleLine &line : titleLines(rect, font, text, alignment))
        path.addText(line.origin, font, line.text);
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
// A title layer's cache key as fields (the strings shared, not joined into a new one): a
// title that changes on every call misses the cache every time.
struct TitleKey
{
    QString text;
    QString font;
    QString alignment;
    QRgb colour = 0;
    QRgb around = 0;
    bool doubleSize = false;
    int width = 0, height = 0, dpmX = 0, dpmY = 0;
    bool operator==(const TitleKey &other) const
    {
        return colour == other.colour && around == other.around && doubleSize == other.doubleSize && width == other.width
            && height == other.height && dpmX == other.dpmX && dpmY == other.dpmY && text == other.text
            && font == other.font && alignment == other.alignment;
    }
};

size_t qHash(const TitleKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.alignment, key.colour, key.around, key.doubleSize, key.width,
                      key.height, key.dpmX, key.dpmY);
}

class TitleLayerCache
{
public:
    static constexpr int kCapacity = 256;

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_layers.clear();
    }

    QImage layer(const TitleKey &key, const std::function<QImage()> &make)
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
    QHash<TitleKey, QImage> m_layers;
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

// One glyph of an outlined title, drawn once: its outline stroke and its face (fill and the
// hairline in the title colour) as two small layers, for a glyph of one font at one quarter
// pixel offset and in one pair of colours. A title is all strokes laid down, then all faces:
// within each pass every glyph has the same colour, so the order of the glyphs does not
// change the picture, and it is the picture the whole title path gives. A title that changes
// (a counter, a clock, a plug-in's title) so pays only for glyphs it has not shown before.
struct OutlinedGlyph
{
    QImage stroke;
    QImage face;
};

// A glyph's cache key as plain numbers beside its font's name: a title that changes on every
// call looks up each of its glyphs, so no key string is built per glyph.
struct GlyphKey
{
    QString font;
    size_t fontHash = 0; // qHash(font), worked out once per glyph run
    quint32 index = 0;
    int quarterX = 0;
    int quarterY = 0;
    QRgb colour = 0;
    QRgb around = 0;
    int dpmX = 0;
    int dpmY = 0;
    bool operator==(const GlyphKey &other) const
    {
        return index == other.index && quarterX == other.quarterX && quarterY == other.quarterY && colour == other.colour
            && around == other.around && dpmX == other.dpmX && dpmY == other.dpmY && font == other.font;
    }
};

size_t qHash(const GlyphKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.fontHash, key.index, key.quarterX, key.quarterY, key.colour, key.around, key.dpmX, key.dpmY);
}

class OutlinedGlyphCache
{
public:
    static constexpr int kCapacity = 4096;

    // make is called only for a glyph not kept (a template: no function object is made for
    // each glyph of a title).
    template <typename Make>
    OutlinedGlyph glyph(const GlyphKey &key, const Make &make)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_glyphs.constFind(key);
            if (found != m_glyphs.constEnd())
                return *found;
        }
        const OutlinedGlyph made = make();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_glyphs.size() >= kCapacity)
            m_glyphs.clear();
        m_glyphs.insert(key, made);
        return made;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_glyphs.clear();
    }

private:
    std::mutex m_mutex;
    QHash<GlyphKey, OutlinedGlyph> m_glyphs;
};

OutlinedGlyphCache &outlinedGlyphs()
{
    static OutlinedGlyphCache cache;
    return cache;
}

// The outline of one glyph of one font, before it is placed: reading it from the font runs
// the font's hinting program and is half the cost of a glyph drawn for the first time, while
// the same glyph comes again at other quarter-pixel offsets and in other colours.
class GlyphPathCache
{
public:
    static constexpr int kCapacity = 4096;

    QPainterPath path(const QRawFont &font, const QString &fontKey, quint32 index)
    {
        const std::pair<QString, quint32> key(fontKey, index);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_paths.constFind(key);
            if (found != m_paths.constEnd())
                return *found;
        }
        const QPainterPath made = font.pathForGlyph(index);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_paths.size() >= kCapacity)
            m_paths.clear();
        m_paths.insert(key, made);
        return made;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paths.clear();
    }

private:
    std::mutex m_mutex;
    QHash<std::pair<QString, quint32>, QPainterPath> m_paths;
};

GlyphPathCache &glyphPaths()
{
    static GlyphPathCache cache;
    return cache;
}

QImage glyphLayer(const QRect &area, int dpmX, int dpmY,
                  const std::function<void(QPainter &)> &paint)
{
    QImage made(area.size(), QImage::Format_ARGB32_Premultiplied);
    made.setDotsPerMeterX(dpmX);
    made.setDotsPerMeterY(dpmY);
    made.fill(Qt::transparent);
    made.setOffset(area.topLeft());
    QPainter painter(&made);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(-area.topLeft());
    paint(painter);
    return made;
}

constexpr int kQuarters = 4;

// The name the cached glyphs of a font go by, kept per thread for the fonts of its last
// titles: every title asks it of each of its glyph runs, and its numbers and names are
// otherwise read and joined anew. A kept raw font holds its engine, which is what raw
// fonts compare by, so a remembered engine is never another font's.
QString glyphFontKey(const QRawFont &raw)
{
    thread_local std::vector<std::pair<QRawFont, QString>> known;
    for (const auto &entry : known)
        if (entry.first == raw)
            return entry.second;
    if (known.size() >= 16)
        known.erase(known.begin());
    known.emplace_back(raw, raw.familyName() + QChar(0x1F) + raw.styleName() + QChar(0x1F) + QString::number(raw.pixelSize())
                                + QChar(0x1F) + QString::number(int(raw.weight())) + QString::number(int(raw.style())));
    return known.back().second;
}

// The outlined title as a layer over the rows it covers (null when it covers nothing),
// composed of cached glyphs. Underlined titles carry a line that is no glyph: they are
// drawn as one path.
QImage composedTitleLayer(const QRect &rect, QFont font, const QString &text, const KeyTitleStyle &style,
                          const QColor &around, int dpmX, int dpmY)
{
    if (style.doubleSize)
        font.setPointSize(font.pointSize() * 2);
    struct Placed
    {
        QPoint at;
        OutlinedGlyph glyph;
    };
    QList<Placed> placed;
    QRect area;
    // Each line is shaped once: its layout gives the glyphs and the width that centres it.
    const QStringList texts = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    std::vector<std::unique_ptr<QTextLayout>> layouts(size_t(texts.size()));
    const auto advance = [&](int index, const QString &lineText) {
        if (lineText.isEmpty())
            return 0;
        auto layout = std::make_unique<QTextLayout>(lineText, font);
        // Keeps the shaped glyphs past endLayout: glyphRuns below would otherwise shape the
        // line a second time.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        const QTextLine textLine = layout->createLine();
        layout->endLayout();
        const int width = textLine.isValid() ? qRound(textLine.horizontalAdvance()) : 0;
        layouts[size_t(index)] = std::move(layout);
        return width;
    };
    const QList<TitleLine> lines = titleLines(rect, font, text, style.alignment, advance);
    for (int lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const TitleLine &line = lines.at(lineIndex);
        if (line.text.isEmpty() || !layouts[size_t(lineIndex)])
            continue;
        QTextLayout &layout = *layouts[size_t(lineIndex)];
        const QTextLine textLine = layout.lineAt(0);
        if (!textLine.isValid())
            continue;
        const qreal baseline = textLine.y() + textLine.ascent();
        // The line's own runs: the layout's would merge them by font through a hash, for one
        // line only (in visual order, which a merged run keeps for a line of one font).
        for (const QGlyphRun &run : textLine.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QString fontKey = glyphFontKey(raw);
            const size_t fontHash = qHash(fontKey);
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (int i = 0; i < indexes.size(); ++i) {
                const QPointF exact = line.origin + QPointF(positions.at(i).x(), positions.at(i).y() - baseline);
                const QPoint whole(qFloor(exact.x()), qFloor(exact.y()));
                const int qx = qRound((exact.x() - whole.x()) * kQuarters);
                const int qy = qRound((exact.y() - whole.y()) * kQuarters);
                const GlyphKey key{fontKey, fontHash, indexes.at(i), qx, qy, style.colour.rgba(), around.rgba(), dpmX, dpmY};
                const OutlinedGlyph glyph = outlinedGlyphs().glyph(key, [&] {
                    QPainterPath path = glyphPaths().path(raw, fontKey, indexes.at(i));
                    path.translate(qreal(qx) / kQuarters, qreal(qy) / kQuarters);
                    if (path.isEmpty())
                        return OutlinedGlyph();
                    const QRect box = path.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
                    OutlinedGlyph made;
                    made.stroke = glyphLayer(box, dpmX, dpmY, [&](QPainter &painter) {
                        QPen stroke;
                        stroke.setWidth(2);
                        stroke.setColor(around);
                        painter.strokePath(path, stroke);
                    });
                    made.face = glyphLayer(box, dpmX, dpmY, [&](QPainter &painter) {
                        QPen hairline;
                        hairline.setColor(style.colour);
                        hairline.setWidth(0);
                        painter.setPen(hairline);
                        painter.fillPath(path, QBrush(style.colour, Qt::SolidPattern));
                        painter.setBrush(Qt::NoBrush);
                        painter.drawPath(path);
                    });
                    return made;
                });
                if (glyph.stroke.isNull())
                    continue;
                placed.append({whole, glyph});
                area |= QRect(whole + glyph.stroke.offset(), glyph.stroke.size());
            }
        }
    }
    area &= rect;
    if (area.isEmpty())
        return QImage();
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.setDotsPerMeterX(dpmX);
    layer.setDotsPerMeterY(dpmY);
    layer.fill(Qt::transparent);
    layer.setOffset(area.topLeft());
    for (const Placed &p : placed)
        KeyImageDecorations::drawOver(layer, p.glyph.stroke, p.at + p.glyph.stroke.offset() - area.topLeft());
    for (const Placed &p : placed)
        KeyImageDecorations::drawOver(layer, p.glyph.face, p.at + p.glyph.face.offset() - area.topLeft());
    return layer;
}

} // namespace

namespace {

// The title font of a style with its key, kept per thread: a font made afresh for every title
// looks its engine up again in the font database, and its key is a long string built anew.
// (Fonts share their engine data, so each thread keeps its own.)
struct TitleFont
{
    QFont base;
    QString family;
    int pointSize = 0;
    bool bold = false, italic = false, underline = false;
    QFont font;
    QString key;
};

const TitleFont &cachedTitleFont(const QFont &base, const KeyTitleStyle &style)
{
    thread_local std::vector<TitleFont> fonts;
    for (const TitleFont &known : fonts) {
        if (known.pointSize == style.pointSize && known.bold == style.bold && known.italic == style.italic
            && known.underline == style.underline && known.family == style.family && known.base == base)
            return known;
    }
    if (fonts.size() >= 16)
        fonts.erase(fonts.begin());
    TitleFont made{base, style.family, style.pointSize, style.bold, style.italic, style.underline, {}, {}};
    made.font = KeyTitlePainter::titleFont(base, style);
    made.key = made.font.key();
    fonts.push_back(std::move(made));
    return fonts.back();
}

// The font a painter on a picture of these dots per metre starts with (it follows the
// application font), kept per thread: it is the base of the title font, and a painter is
// not needed for a title blended straight onto the picture.
QFont startingFont(const QImage &picture)
{
    struct Known
    {
        int dpmX = 0, dpmY = 0;
        QFont application;
        QFont font;
        bool set = false;
    };
    thread_local Known known;
    const QFont application;
    if (!known.set || known.dpmX != picture.dotsPerMeterX() || known.dpmY != picture.dotsPerMeterY()
        || !(known.application == application)) {
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        probe.setDotsPerMeterX(picture.dotsPerMeterX());
        probe.setDotsPerMeterY(picture.dotsPerMeterY());
        QPainter painter(&probe);
        known = Known{picture.dotsPerMeterX(), picture.dotsPerMeterY(), application, painter.font(), true};
    }
    return known.font;
}

// The title as it fits the key: a line wider than the key is cut at its end with "…", so
// that its start stays readable rather than both ends falling off the centred line.
QString fittedTitle(const QRect &rect, QFont font, const QString &text, bool doubleSize)
{
    if (doubleSize)
        font.setPointSize(font.pointSize() * 2);
    const QFontMetrics metrics(font);
    const int room = qMax(1, rect.width() - 4);
    QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    bool cut = false;
    for (QString &line : lines) {
        if (metrics.horizontalAdvance(line) > room) {
            line = metrics.elidedText(line, Qt::ElideRight, room);
            cut = true;
        }
    }
    return cut ? lines.join(QLatin1Char('\n')) : text;
}

} // namespace

void KeyTitlePainter::draw(QPaintDevice *device, const QString &text, const KeyTitleStyle &style, bool outline,
                           OutlineKind kind)
{
    if (!device || text.isEmpty())
        return;
    const QRect rect(0, 0, device->width(), device->height());
    // An outlined title on a premultiplied picture (a composed key) is blended straight
    // onto it; anything else is painted.
    QImage *picture = device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    const bool direct = outline && picture && picture->format() == QImage::Format_ARGB32_Premultiplied;
    std::optional<QPainter> painter;
    if (!direct) {
        painter.emplace(device);
        painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    }
    const TitleFont &cached = cachedTitleFont(direct ? startingFont(*picture) : painter->font(), style);
    const QFont font = cached.font;
    if (outline) {
        const QColor around = outlineColour(style.colour, kind);
        const int dpmX = qRound(device->logicalDpiX() / 0.0254);
        const int dpmY = qRound(device->logicalDpiY() / 0.0254);
        const TitleKey key{text, cached.key, style.alignment, style.colour.rgba(), around.rgba(), style.doubleSize,
                           rect.width(), rect.height(), dpmX, dpmY};
        // The layer covers only the title's own rows (its offset places it), which also
        // keeps Qt from handing the blend of a small key to its thread pool.
        const QImage layer = titleLayers().layer(key, [&] {
            const QString shown = fittedTitle(rect, font, text, style.doubleSize);
            if (!font.underline() && !font.strikeOut() && !font.overline())
                return composedTitleLayer(rect, font, shown, style, around, dpmX, dpmY);
            const QPainterPath path = textPath(rect, font, shown, style.alignment, style.doubleSize);
            const QRect area = path.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2).intersected(rect);
            if (area.isEmpty())
                return QImage();
            return glyphLayer(area, dpmX, dpmY,
                              [&](QPainter &layerPainter) { paintOutlined(layerPainter, path, style.colour, around); });
        });
        if (layer.isNull())
            return;
        if (direct)
            KeyImageDecorations::drawOver(*picture, layer, layer.offset());
        else
            painter->drawImage(layer.offset(), layer);
        return;
    }
    QPen pen;
    pen.setColor(style.colour);
    pen.setWidth(3);
    painter->setPen(pen);
    painter->setFont(font);
    int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    if (style.alignment == QLatin1String("bottom"))
        flags = Qt::AlignHCenter | Qt::AlignBottom;
    else if (style.alignment == QLatin1String("top"))
        flags = Qt::AlignHCenter | Qt::AlignTop;
    painter->drawText(rect, flags, fittedTitle(rect, font, text, false));
}

void KeyTitlePainter::forgetCachedTitles()
{
    titleLayers().clear();
    outlinedGlyphs().clear();
    glyphPaths().clear();
}
