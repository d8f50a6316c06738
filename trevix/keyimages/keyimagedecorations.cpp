/*
 * Decorates key pictures: fits them, rounds their corners, adds borders, level bars and
 * backgrounds, and lays layers over one another. Some methods change the picture they are given,
 * others return a new one. The rounding methods share a locked cache of corner masks. drawOver()
 * works on raw premultiplied pixels, with AVX2, SSE2 and scalar paths that round alike, so the
 * result does not depend on the processor.
 */
#include "keyimages/keyimagedecorations.h"

#include "keyimages/keyimagefilecache.h"

#include <QFont>
#include <QList>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// Without a background the shared file cache does the fitting. With one, the picture is centred on
// a copy of it: 100 x 50 fitted to 72 x 72 becomes 72 x 36 at (0, 18). The result has the
// background's own size, while the centring goes by size, so the two should agree.
void KeyImageDecorations::fitProportionally(QImage &image, const QSize &size, const QImage &background)
{
    if (image.isNull())
        return;
    if (background.isNull()) {
        image = KeyImageFileCache::instance().fitted(image, size);
        return;
    }
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return;
    QImage canvas;
    if (background.isNull()) {
        canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(image.hasAlphaChannel() ? Qt::transparent : Qt::black);
    } else {
        canvas = background.copy();
    }
    QPainter painter(&canvas);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    painter.end();
    image = canvas;
}

// Stretches without regard to proportions. A null picture, a size with a negative side or a
// picture already of that size is left as it is.
void KeyImageDecorations::forceSize(QImage &image, const QSize &size)
{
    if (!image.isNull() && size.isValid() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// The rounded rectangle's coverage per size and radii: keys of one view share a few sizes, and
// rasterising the rounded outline again for every picture costs more than applying it.
QImage roundedMask(const QSize &size, double xRadius, double yRadius)
{
    struct Key
    {
        QSize size;
        double x, y;
        bool operator==(const Key &o) const { return size == o.size && x == o.x && y == o.y; }
    };
    // The lock guards the list and stays held while a mask is drawn, so a second thread wanting
    // the same mask waits and then finds it.
    static QMutex lock;
    static QList<std::pair<Key, QImage>> masks;
    const Key key{size, xRadius, yRadius};
    QMutexLocker locker(&lock);
    for (const auto &entry : std::as_const(masks)) {
        if (entry.first == key)
            return entry.second;
    }
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(mask.rect()), xRadius, yRadius, Qt::AbsoluteSize);
    painter.fillPath(outline, Qt::white);
    painter.end();
    // At 32 masks the one added first goes, however often it is used. A caller still holding it is
    // not affected, since QImage shares its pixels by reference count.
    if (masks.size() >= 32)
        masks.removeFirst();
    masks.append({key, mask});
    return mask;
}

template<typename Picture>
QImage rounded(const Picture &source, double xRadius, double yRadius)
{
    QImage canvas(source.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Chosen at compile time, as drawImage() does not take a pixmap nor drawPixmap() an image; a
    // plain if would not compile.
    if constexpr (std::is_same_v<Picture, QImage>)
        painter.drawImage(canvas.rect(), source, source.rect());
    else
        painter.drawPixmap(canvas.rect(), source, source.rect());
    // From here on, drawing multiplies what is on the canvas by the mask's alpha, so the picture
    // has to be drawn first. Pixels under a clear corner vanish and those under an edge of alpha
    // 128 keep about half.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, roundedMask(canvas.size(), xRadius, yRadius));
    painter.end();
    return canvas;
}

} // namespace

void KeyImageDecorations::addRoundedCorners(QImage &image, double xRadius, double yRadius)
{
    if (image.isNull())
        return;
    // The result is no longer premultiplied, so drawOver() refuses it until it is converted.
    image = rounded(image, xRadius, yRadius).convertToFormat(QImage::Format_ARGB32);
}

QPixmap KeyImageDecorations::roundedPixmap(const QImage &image, double xRadius, double yRadius)
{
    if (image.isNull())
        return QPixmap();
    // The conversion may share pixels with the caller's picture when the format already matches;
    // the non-const scanLine() below detaches the canvas before anything is written.
    QImage canvas = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage mask = roundedMask(canvas.size(), xRadius, yRadius);
    // The mask is opaque outside its four corners, so only the corners are masked, unless
    // they meet (masking a pixel twice would take its alpha twice). Each pixel is taken by the
    // mask's alpha as the painter's "destination in" takes it, without setting up a painter
    // for every picture.
    const int cornerWidth = int(std::ceil(xRadius)) + 1;
    // The extra pixel takes in the smoothed edge: a radius of 8.5 gives 10 rows.
    const int cornerHeight = int(std::ceil(yRadius)) + 1;
    const auto takeAlpha = [&](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto *out = reinterpret_cast<quint32 *>(canvas.scanLine(y));
            const auto *by = reinterpret_cast<const quint32 *>(mask.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                const quint32 alpha = qAlpha(by[x]);
                if (alpha == 255)
                    continue;
                // Each channel times alpha / 255, rounded as Qt's BYTE_MUL rounds.
                quint64 t = ((quint64(out[x]) | (quint64(out[x]) << 24)) & 0x00ff00ff00ff00ffULL) * alpha;
                // The four channels lie in separate 16-bit lanes in the order blue, red, green,
                // alpha, so one multiplication serves them all. For channel 200 and alpha 128:
                // 25600 + 100 + 128 = 25828, and 25828 >> 8 = 100.
                t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
                t &= 0x00ff00ff00ff00ffULL;
                // Blue and red are already in place in the low half; the shift by 24 brings green
                // and alpha down between them.
                out[x] = quint32(t) | quint32(t >> 24);
            }
        }
    };
    // With radius 8 a corner is 9 pixels wide, so a picture 17 pixels wide is masked whole, in one
    // pass.
    if (2 * cornerWidth > canvas.width() || 2 * cornerHeight > canvas.height()) {
        takeAlpha(canvas.rect());
    } else {
        const int right = canvas.width() - cornerWidth;
        const int bottom = canvas.height() - cornerHeight;
        for (const QPoint &corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            takeAlpha(QRect(corner, QSize(cornerWidth, cornerHeight)));
    }
    return QPixmap::fromImage(std::move(canvas));
}

void KeyImageDecorations::addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius)
{
    if (pixmap.isNull())
        return;
    pixmap = QPixmap::fromImage(rounded(pixmap, xRadius, yRadius));
}

// Style 0 or a width of 0 or less gives the picture back unchanged. Otherwise the border is
// painted over the outer pixels of a copy, so the size stays the same.
QImage KeyImageDecorations::addBorder(QImage image, int width, const QColor &color, int style)
{
    if (image.isNull() || width <= 0 || style == 0)
        return image;
    QImage copy = image.copy();
    QPainter painter(&copy);
    painter.setRenderHint(QPainter::Antialiasing);
    const int k = qMax(1, width / 3);
    const int h = width / 2;
    const int left = h, top = h, right = copy.width() - 1 - h, bottom = copy.height() - 1 - h;
    const QRect inner(QPoint(left, top), QPoint(right, bottom));

    if (style == 3) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(color, Qt::SolidPattern));
        QPainterPath path;
        path.addRoundedRect(QRectF(left + 1, top + 1, inner.width() - 2, inner.height() - 2), 5, 5, Qt::AbsoluteSize);
        const double length = path.length();
        if (length > 0) {
            // Spreads an even number of dots, at least two, over the outline. For width 4 and
            // length 300, d is 6 and n is 25, made 24; the step is 12.5 and the radius 2, so the
            // last dot at 287.5 leaves the same gap before the first.
            const double d = qMax(1.5 * width, 1.0);
            int n = int(length / (2 * d));
            n = n < 3 ? 2 : n - (n & 1);
            const double step = qMax(length / n - d, 1.0) + d;
            const double r = d / 3;
            for (double t = 0; t < length; t += step) {
                // pointAtPercent() takes a fraction from 0 to 1, hence the division by the length.
                const QPointF point = path.pointAtPercent(t / length);
                painter.drawEllipse(point, r, r);
            }
        }
        painter.end();
        return copy;
    }

    const Qt::PenStyle line = style == 2 ? Qt::DashLine : style == 6 ? Qt::DotLine : Qt::SolidLine;
    QPen pen(QBrush(color, Qt::SolidPattern), width, line, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Draws the two halves of a bevel with the same pen in two colours. The second pair of lines
    // goes over the first where they meet, at the bottom left and top right.
    const auto edges = [&](const QColor &topLeft, const QColor &bottomRight) {
        pen.setColor(topLeft);
        painter.setPen(pen);
        painter.drawLine(left, top, right, top);
        painter.drawLine(left, top, left, bottom);
        pen.setColor(bottomRight);
        painter.setPen(pen);
        painter.drawLine(left, bottom, right, bottom);
        painter.drawLine(right, top, right, bottom);
    };
    switch (style) {
    case 4: {
        QPen thin(QBrush(color, Qt::SolidPattern), k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(thin);
        const QRect outer = copy.rect().adjusted(k / 3, k / 3, -(k / 3), -(k / 3));
        painter.drawRect(outer);
        painter.drawRect(outer.adjusted(2 * k, 2 * k, -2 * k, -2 * k));
        break;
    }
    case 5:
    case 8:
        // Light above and dark below looks raised; the next case swaps the two and looks sunken.
        // Black stays black under both lighter() and darker(), so a black border shows no bevel.
        edges(color.lighter(150), color.darker(150));
        break;
    case 7:
    case 9:
        edges(color.darker(150), color.lighter(150));
        break;
    // Also takes the dashed and dotted styles 2 and 6, which differ only in the pen, and style
    // numbers with no case of their own.
    default:
        painter.drawRect(inner);
        break;
    }
    painter.end();
    return copy;
}

// Paints straight into the picture at fixed places reaching to about x 165 and y 88, so a smaller
// picture shows only part of it.
void KeyImageDecorations::drawLevelBar(QImage &image, int level)
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    painter.setBrush(QBrush(QColor(132, 132, 132), Qt::SolidPattern));
    painter.drawRoundedRect(QRect(75, 83, 90, 5), 3, 3, Qt::AbsoluteSize);
    // Set after the track, which is therefore outlined by the painter's default black pen; the
    // text and the filled part use white.
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    painter.setFont(font);
    // A negative level stands for an unknown one: the track stays empty under the text "!%".
    if (level < 0) {
        painter.drawText(QPoint(100, 70), QStringLiteral("!%"));
        return;
    }
    painter.drawText(QPoint(100, 75), QString::number(level) + QLatin1Char('%'));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    // Level 50 fills 44 pixels and level 100 fills 88, just short of the track's 90.
    painter.drawRoundedRect(QRect(75, 84, level * 88 / 100, 3), 2, 2, Qt::AbsoluteSize);
}

QImage KeyImageDecorations::stateBackground(const QSize &size, const QColor &colour, const QImage &picture,
                                            int transparency)
{
    QImage canvas(size, QImage::Format_RGB888);
    canvas.fill(colour);
    QImage drawn = picture;
    // Only the width decides. For a size of 72 x 72, a 50 x 50 picture is stretched to fill it,
    // while a 100 x 100 one is drawn at (-14, -14) and loses its edges.
    if (!drawn.isNull() && drawn.width() < size.width())
        drawn = drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!drawn.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(QPoint((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
    }
    // Values above 100 count as 100, and 0 or less returns the opaque canvas. A transparency of 30
    // paints at opacity 0.7.
    const int t = qMin(transparency, 100);
    if (t <= 0)
        return canvas;
    // The RGB888 canvas has no alpha channel, so the fading needs a second picture. Neither result
    // has the format drawOver() takes.
    QImage faded(canvas.size(), QImage::Format_ARGB32);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity((100 - t) / 100.0);
    painter.drawImage(0, 0, canvas);
    painter.end();
    return faded;
}

namespace {

// Each 8-bit channel of x times a / 255, rounded as Qt's raster blends round it.
inline quint32 byteMul(quint32 x, quint32 a)
{
    // Blue and red go through one multiplication, 16 bits apart. The largest sum, 65025 + 254 +
    // 128 = 65407, stays below 65536, so nothing carries into the other channel.
    quint32 t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    // Alpha and green are moved down for the multiplication; their results end up in the high
    // bytes, where they belong, so no shift back is needed.
    quint32 u = ((x >> 8) & 0xFF00FFu) * a;
    u = (u + ((u >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return u | t;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight premultiplied pixels s laid over d, each lane computing as the SSE2 ones do.
__attribute__((target("avx2"))) inline __m256i blendAvx2(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(0x80);
    // Widens the bytes to 16 bits to leave room for the products. Unpacking and the packing at the
    // end both work within 128-bit halves, so the pixels come back in their order.
    __m256i channels[2] = {_mm256_unpacklo_epi8(d, zero), _mm256_unpackhi_epi8(d, zero)};
    const __m256i sources[2] = {_mm256_unpacklo_epi8(s, zero), _mm256_unpackhi_epi8(s, zero)};
    for (int k = 0; k < 2; ++k) {
        // The two shuffles copy a pixel's alpha, its fourth word, over all four of its words, so
        // each channel is multiplied by 255 minus alpha.
        const __m256i inverse = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sources[k], 0xFF), 0xFF));
        const __m256i t = _mm256_mullo_epi16(channels[k], inverse);
        channels[k] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), half), 8);
    }
    // The bytes cannot overflow as long as the source is premultiplied, with no channel above its
    // alpha: source 128 at alpha 128 over 255 gives 128 + 127 = 255.
    return _mm256_add_epi8(s, _mm256_packus_epi16(channels[0], channels[1]));
}

// Eight pixels at a time where the processor has AVX2; a row's last pixels (fewer than eight)
// are loaded and stored under a mask, so a glyph a few pixels wide takes no scalar steps. The
// whole area in one call: a title lays some twenty small glyph layers.
// room: whether eight whole pixels lie in the target's rows from each row's last step on
// (the area ends well inside them); the pixels past the area are then written back as they
// were in one whole store, which is quicker than a masked store.
__attribute__((target("avx2"))) void blendAreaAvx2(uchar *outBits, qsizetype outLine, const uchar *inBits,
                                                   qsizetype inLine, int width, int height, bool room)
{
    const int rest = width % 8;
    // Sets the lanes whose number is below rest: width 19 leaves 3, so lanes 0 to 2 are set for
    // the step at x 16. Lanes are all ones or all zeros, which suits both the masked loads and the
    // bytewise blend.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (int y = 0; y < height; ++y) {
        auto *out = reinterpret_cast<int *>(outBits + y * outLine);
        const auto *in = reinterpret_cast<const int *>(inBits + y * inLine);
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + x));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(out + x));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), blendAvx2(s, d));
        }
        if (!rest)
            continue;
        // Reads the selected pixels only, so the load does not run past the end of the layer's
        // row.
        const __m256i s = _mm256_maskload_epi32(in + x, mask);
        if (room) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(out + x));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), _mm256_blendv_epi8(d, blendAvx2(s, d), mask));
        } else {
            _mm256_maskstore_epi32(out + x, mask, blendAvx2(s, _mm256_maskload_epi32(out + x, mask)));
        }
    }
}
#endif

} // namespace

// Lays the layer over the target with its top left corner at the given point. False means a format
// did not fit and the target is untouched, so the caller has to draw another way; a layer wholly
// outside the target counts as done.
bool KeyImageDecorations::drawOver(QImage &target, const QImage &layer, const QPoint &at)
{
    if (target.format() != QImage::Format_ARGB32_Premultiplied || layer.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    // Clips to the target. A layer at x -3 gives an area starting at 0, and area.left() - at.x() =
    // 3 then skips the layer's first three columns.
    const QRect area = QRect(at, layer.size()) & target.rect();
    if (area.isEmpty())
        return true;
    const int width = area.width();
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
    // bits() detaches a shared target once, before the loops, so other copies of the picture keep
    // their pixels; constBits() leaves the layer shared.
    uchar *const bits = target.bits();
    const qsizetype line = target.bytesPerLine();
    const uchar *const layerBits = layer.constBits();
    const qsizetype layerLine = layer.bytesPerLine();
#if defined(__x86_64__) && defined(__GNUC__)
    if (avx2) {
        // True when a whole step of eight after the last full one still fits the row: left 10 and
        // width 19 need 10 + 16 + 8 = 34 pixels. Otherwise the masked store keeps the write inside
        // the row.
        const bool room = area.left() + (width / 8) * 8 + 8 <= target.width();
        blendAreaAvx2(bits + area.top() * line + area.left() * 4, line,
                      layerBits + (area.top() - at.y()) * layerLine + (area.left() - at.x()) * 4, layerLine, width,
                      area.height(), room);
        return true;
    }
#endif
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *out = reinterpret_cast<quint32 *>(bits + y * line) + area.left();
        const auto *in = reinterpret_cast<const quint32 *>(layerBits + (y - at.y()) * layerLine) + (area.left() - at.x());
        // Without branches: an opaque pixel gives byteMul(d, 0) = 0 and a clear one
        // byteMul(d, 255) = d, as Qt's copy and skip give. Four pixels at a time in 16-bit
        // lanes where SSE2 is there, each channel as the scalar byteMul computes it.
        int x = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        const __m128i half = _mm_set1_epi16(0x80);
        const auto times = [&](__m128i d, __m128i s) {
            const __m128i inverse = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
            const __m128i t = _mm_mullo_epi16(d, inverse);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
        };
        for (; x + 4 <= width; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(out + x));
            const __m128i low = times(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
            const __m128i high = times(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_add_epi8(s, _mm_packus_epi16(low, high)));
        }
#endif
        // Takes the up to three pixels left after the SSE2 steps, or the whole row without SSE2.
        for (; x < width; ++x) {
            const quint32 s = in[x];
            // The inverted pixel's top byte is 255 minus its alpha: alpha 0x80 gives 0x7F, the
            // target's share. The plain addition relies on premultiplied pixels here too.
            out[x] = s + byteMul(out[x], (~s) >> 24);
        }
    }
    return true;
}
