#include "keyimageencoder.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/keyimagesize.h"
#include "devicemodels/devicemodelrecord.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QColorSpace>
#include <QTransform>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <functional>

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// The whole 8 x 8 tiles of a quarter turn where the processor has AVX2 (twice the pixels per
// shuffle of the SSE2 tiles): turned rows [0, w8), columns [0, h8). Source rows are loaded in
// the order the turned row takes them (bottom up for ninety), so each transposed vector is a
// turned row's eight pixels as they lie. Returns the AND of every pixel read.
template <bool ninety>
__attribute__((target("avx2"))) quint32 quarterTurnTilesAvx2(const uchar *from, qsizetype fromLine, uchar *to,
                                                             qsizetype toLine, int w, int h, int w8, int h8)
{
    __m256i all = _mm256_set1_epi32(-1);
    for (int y = 0; y < w8; y += 8) {
        const int column = ninety ? y : w - 8 - y;
        for (int x = 0; x < h8; x += 8) {
            __m256i r[8];
            for (int k = 0; k < 8; ++k) {
                const int row = ninety ? h - 1 - x - k : x + k;
                r[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + row * fromLine + column * 4));
                all = _mm256_and_si256(all, r[k]);
            }
            __m256i u[8];
            for (int k = 0; k < 8; k += 4) {
                const __m256i t0 = _mm256_unpacklo_epi32(r[k], r[k + 1]), t1 = _mm256_unpackhi_epi32(r[k], r[k + 1]);
                const __m256i t2 = _mm256_unpacklo_epi32(r[k + 2], r[k + 3]), t3 = _mm256_unpackhi_epi32(r[k + 2], r[k + 3]);
                u[k] = _mm256_unpacklo_epi64(t0, t2);
                u[k + 1] = _mm256_unpackhi_epi64(t0, t2);
                u[k + 2] = _mm256_unpacklo_epi64(t1, t3);
                u[k + 3] = _mm256_unpackhi_epi64(t1, t3);
            }
            // c[k]: source column column + k over the eight loaded rows.
            const __m256i c[8] = {_mm256_permute2x128_si256(u[0], u[4], 0x20), _mm256_permute2x128_si256(u[1], u[5], 0x20),
                                  _mm256_permute2x128_si256(u[2], u[6], 0x20), _mm256_permute2x128_si256(u[3], u[7], 0x20),
                                  _mm256_permute2x128_si256(u[0], u[4], 0x31), _mm256_permute2x128_si256(u[1], u[5], 0x31),
                                  _mm256_permute2x128_si256(u[2], u[6], 0x31), _mm256_permute2x128_si256(u[3], u[7], 0x31)};
            for (int j = 0; j < 8; ++j)
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + (y + j) * toLine + x * 4), ninety ? c[j] : c[7 - j]);
        }
    }
    alignas(32) quint32 lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes), all);
    quint32 reduced = ~0u;
    for (quint32 lane : lanes)
        reduced &= lane;
    return reduced;
}
#endif

// A quarter turn of a 32-bit picture, the same pixels and metadata as Qt's turn gives it (a
// plain permutation of the pixels), in 4 x 4 tiles: every key of most models is turned before
// it is encoded, and Qt's general turn costs several times more on a key. ninety: dst(x, y) =
// src(y, h - 1 - x); otherwise 270 degrees, dst(x, y) = src(w - 1 - y, x). Tells whether
// every pixel is opaque, so the encoder need not look again.
template <bool ninety>
bool quarterTurn(const QImage &source, QImage &turned)
{
    const int w = source.width(), h = source.height();
    const uchar *from = source.constBits();
    const qsizetype fromLine = source.bytesPerLine();
    uchar *to = turned.bits();
    const qsizetype toLine = turned.bytesPerLine();
    const auto sourceOf = [&](int x, int y) {
        return ninety ? reinterpret_cast<const quint32 *>(from + (h - 1 - x) * fromLine)[y]
                      : reinterpret_cast<const quint32 *>(from + x * fromLine)[w - 1 - y];
    };
    quint32 all = 0xFF000000u;
    int y = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        const int w8 = w / 8 * 8, h8 = h / 8 * 8;
        all &= quarterTurnTilesAvx2<ninety>(from, fromLine, to, toLine, w, h, w8, h8);
        for (; y < w8; ++y) {
            auto *row = reinterpret_cast<quint32 *>(to + y * toLine);
            for (int x = h8; x < h; ++x)
                all &= row[x] = sourceOf(x, y);
        }
    }
#endif
#if defined(__SSE2__)
    __m128i allTiles = _mm_set1_epi32(-1);
    for (; y + 4 <= w; y += 4) {
        quint32 *rows[4];
        for (int j = 0; j < 4; ++j)
            rows[j] = reinterpret_cast<quint32 *>(to + (y + j) * toLine);
        const int column = ninety ? y : w - 4 - y;
        int x = 0;
        for (; x + 4 <= h; x += 4) {
            const uchar *corner = from + (ninety ? h - 4 - x : x) * fromLine + column * 4;
            const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(corner));
            const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(corner + fromLine));
            const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(corner + 2 * fromLine));
            const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(corner + 3 * fromLine));
            allTiles = _mm_and_si128(allTiles, _mm_and_si128(_mm_and_si128(r0, r1), _mm_and_si128(r2, r3)));
            const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
            const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
            // c[k]: source column column + k over the tile's four source rows, top down.
            const __m128i c[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1), _mm_unpacklo_epi64(t2, t3),
                                  _mm_unpackhi_epi64(t2, t3)};
            for (int j = 0; j < 4; ++j) {
                const __m128i line = ninety ? _mm_shuffle_epi32(c[j], _MM_SHUFFLE(0, 1, 2, 3)) : c[3 - j];
                _mm_storeu_si128(reinterpret_cast<__m128i *>(rows[j] + x), line);
            }
        }
        for (; x < h; ++x)
            for (int j = 0; j < 4; ++j)
                all &= rows[j][x] = sourceOf(x, y + j);
    }
    alignas(16) quint32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), allTiles);
    all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; y < w; ++y) {
        auto *row = reinterpret_cast<quint32 *>(to + y * toLine);
        for (int x = 0; x < h; ++x)
            all &= row[x] = sourceOf(x, y);
    }
    return (all & 0xFF000000u) == 0xFF000000u;
}

QImage quarterTurned(const QImage &source, int angle, bool *opaque)
{
    QImage turned(source.height(), source.width(), source.format());
    if (turned.isNull())
        return turned;
    const bool allOpaque = angle == 90 ? quarterTurn<true>(source, turned) : quarterTurn<false>(source, turned);
    if (opaque)
        *opaque = allOpaque;
    turned.setDotsPerMeterX(source.dotsPerMeterX());
    turned.setDotsPerMeterY(source.dotsPerMeterY());
    turned.setDevicePixelRatio(source.devicePixelRatio());
    turned.setColorSpace(source.colorSpace());
    for (const QString &key : source.textKeys())
        turned.setText(key, source.text(key));
    return turned;
}

// opaque, when given, tells whether the quarter turn found every pixel opaque (false when
// it could not tell).
QImage turned(const QImage &image, int angle, bool *opaque = nullptr)
{
    const QImage::Format format = image.format();
    if (opaque)
        *opaque = false;
    if ((angle == 90 || angle == 270) && !image.isNull()
        && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied))
        return quarterTurned(image, angle, opaque);
    QTransform transform;
    transform.rotate(angle);
    return image.transformed(transform, Qt::SmoothTransformation);
}

// Detail reduction for pictures that do not fit at the lowest quality: downscale by the
// factor and scale back, so the payload keeps the pixel size the device expects.
QImage withLessDetail(const QImage &picture, int factor)
{
    const QSize size = picture.size();
    const QSize small(qMax(1, size.width() / factor), qMax(1, size.height() / factor));
    return picture.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The qualities tried are start, start - 2, ... down to the last one above 0 (start alone
// for the encoder's default, -1). Bytes shrink as the quality falls, so the highest quality
// that fits is found by halving the range; a hint from the last encode of the same key is
// tried first with its upper neighbour (or, when it no longer fits, its lower one). On
// success result holds the fitting encoding; on failure, the encoding at the lowest quality.
// The plain walk down from the start quality in steps of 2.
constexpr int kWalkDown = -2;

bool searchQuality(int start, int hint, const std::function<bool(int quality)> &attempt, KeyImageEncoder::Result &result)
{
    const int count = start <= 2 ? 1 : (start - 2) / 2 + 1;
    const auto qualityAt = [start](int index) { return start - 2 * index; };
    int bestIndex = -1;
    QByteArray bestBytes;
    const auto fits = [&](int index) {
        const bool fitted = attempt(qualityAt(index));
        if (fitted && (bestIndex < 0 || index < bestIndex)) {
            bestIndex = index;
            bestBytes = result.bytes;
        }
        return fitted;
    };
    // The first fitting index lies in [low, high]; highFits tells whether high is known to fit.
    int low = 0, high = count - 1;
    bool highFits = false;
    const int hintIndex = hint >= 2 && hint <= start && (start - hint) % 2 == 0 ? (start - hint) / 2 : -1;
    if (hintIndex >= 0) {
        if (fits(hintIndex)) {
            highFits = true;
            if (hintIndex == 0 || !fits(hintIndex - 1)) {
                low = high = hintIndex;
            } else {
                low = 0;
                high = hintIndex - 1;
            }
        } else if (hintIndex + 1 < count && fits(hintIndex + 1)) {
            // A picture a little larger than the last one fits one step down.
            low = high = hintIndex + 1;
            highFits = true;
        } else {
            low = hintIndex + 2;
        }
    } else if (fits(0)) {
        low = high = 0;
        highFits = true;
    } else {
        low = 1;
    }
    if (!highFits) {
        if (low > count - 1 || !fits(count - 1))
            return false; // result holds the encoding at the lowest quality
        high = count - 1;
    }
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (fits(middle))
            high = middle;
        else
            low = middle + 1;
    }
    result.bytes = bestBytes;
    result.fitted = true;
    result.quality = qualityAt(bestIndex);
    return true;
}

} // namespace

KeyImageEncoder::KeyImageEncoder(EncodeFunction encode)
    : m_encode(encode ? std::move(encode) : EncodeFunction([](const QImage &image, const char *format, int quality) {
          return standardEncode(image, format, quality);
      }))
{
}

KeyImageEncoder::Settings KeyImageEncoder::readSettings(const QString &modelKey, const QString &serialNumber)
{
    Settings settings;
    settings.globalAngle = Utilities::getRotationAngle();
    settings.deviceAngle = Utilities::getRotationAngleDevice(modelKey, serialNumber);
    if (modelKey == QLatin1String("Gravlo"))
        settings.direction = Utilities::settingsValue(QStringLiteral("Direction"), 0).toInt();
    settings.newFirmware = DeviceFirmwareFlags::instance().isNewFirmware(modelKey, serialNumber);
    return settings;
}

KeyImageOrientation KeyImageEncoder::orientation(const QString &modelKey, const Settings &settings)
{
    switch (DeviceModelRecords::of(modelKey).imageTurn) {
    case KeyImageTurnRule::GlobalAngle:
        return {settings.globalAngle > 0, settings.globalAngle, true};
    case KeyImageTurnRule::VelkorSQuarterTurns:
        if (modelKey == QLatin1String("Treggo-1") || modelKey == QLatin1String("Treggo_1V3"))
            return {true, 90, false};
        if (modelKey == QLatin1String("Marvek"))
            return {true, 0, false};
        return {true, 270, false};
    case KeyImageTurnRule::Turn90:
        return {true, 90, false};
    case KeyImageTurnRule::Turn180:
        return {true, 180, false};
    case KeyImageTurnRule::VarnokTurn90:
        return {true, 90, false};
    case KeyImageTurnRule::GravloDirection:
        return {true, settings.direction != 0 ? 180 : 0, false};
    case KeyImageTurnRule::DunvelByFirmware:
        return {settings.newFirmware, 270, false};
    case KeyImageTurnRule::None:
        break;
    }
    return {};
}

KeyImagePlan KeyImageEncoder::plan(const QString &modelKey, const QImage &image, qint32 budget, const Settings &settings)
{
    KeyImagePlan plan;
    plan.orientation = orientation(modelKey, settings);
    plan.budget = budget;
    if (DeviceModelRecords::of(modelKey).pngWhenTransparent && image.hasAlphaChannel()) {
        plan.format = "PNG";
        if (budget == 3000) {
            plan.budget = 20000;
            plan.quality = 50;
        } else {
            plan.budget = 29000;
            plan.quality = -1;
        }
    } else if (modelKey == QLatin1String("Tolvane")) {
        plan.format = "PNG";
        plan.quality = -1;
        plan.budget = 1000000;
    } else if (DeviceModelRecords::of(modelKey).isTazmerLine()) {
        plan.format = "JPG";
        plan.quality = 100;
        if (budget == 3000)
            plan.budget = 2040;
    } else {
        plan.format = "JPG";
        plan.quality = 100;
    }
    plan.reduceColours = plan.budget == 20000 && plan.format == "PNG";
    return plan;
}

namespace {

// The prepared picture; opaque tells whether it is a picture of its own whose pixels the
// turn found all opaque (false when nothing found out).
QImage prepared(const QImage &image, const KeyImagePlan &plan, const KeyImageEncoder::Settings &settings, bool &opaque)
{
    QImage picture = image;
    opaque = false;
    if (plan.orientation.rotate)
        picture = turned(picture, plan.orientation.angle, &opaque);
    if (settings.deviceAngle != 0 || plan.orientation.mirror || plan.reduceColours)
        opaque = false;
    KeyImagePlan rest = plan;
    rest.orientation.rotate = false; // turned above
    return KeyImageEncoder::prepare(picture, rest, settings);
}

} // namespace

QImage KeyImageEncoder::prepare(const QImage &image, const KeyImagePlan &plan, const Settings &settings)
{
    QImage picture = image;
    if (plan.orientation.rotate)
        picture = turned(picture, plan.orientation.angle);
    if (settings.deviceAngle != 0) {
        const QSize size = picture.size();
        picture = turned(picture, settings.deviceAngle).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (plan.orientation.mirror)
        picture = picture.mirrored(true, true); // both ways in one pass
    if (plan.reduceColours)
        picture = picture.convertToFormat(QImage::Format_ARGB4444_Premultiplied);
    return picture;
}

QImage KeyImageEncoder::upright(const QImage &received, const KeyImageOrientation &orientation, const Settings &settings)
{
    QImage picture = received;
    if (orientation.mirror)
        picture = picture.mirrored(true, true);
    if (settings.deviceAngle != 0) {
        const QSize size = picture.size();
        picture = turned(picture, (360 - settings.deviceAngle % 360) % 360).scaled(size, Qt::IgnoreAspectRatio,
                                                                                 Qt::SmoothTransformation);
    }
    if (orientation.rotate && orientation.angle % 360 != 0)
        picture = turned(picture, (360 - orientation.angle % 360) % 360);
    return picture;
}

KeyImageEncoder::Result KeyImageEncoder::encode(const QString &modelKey, const QString &serialNumber,
                                                const QImage &image, qint32 budget) const
{
    return encode(modelKey, image, budget, readSettings(modelKey, serialNumber));
}

QImage KeyImageEncoder::fittedToKey(const QString &modelKey, const QImage &image, const Settings &settings)
{
    const QSize key = settings.keySize.isValid() && !settings.keySize.isEmpty()
        ? settings.keySize
        : KeyImageSize::forKey(modelKey, QStringLiteral("Keypad"), QSize(), 0);
    if (key.isEmpty() || (image.width() <= 2 * key.width() && image.height() <= 2 * key.height()))
        return image;
    return image.scaled(key, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

KeyImageEncoder::Result KeyImageEncoder::encode(const QString &modelKey, const QImage &image, qint32 budget,
                                                const Settings &settings) const
{
    return encode(modelKey, image, budget, settings, kWalkDown);
}

KeyImageEncoder::Result KeyImageEncoder::encode(const QString &modelKey, const QImage &image, qint32 budget,
                                                const Settings &settings, int hintQuality) const
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return Result(); // not fitted: nothing to send
    const QImage scaled = fittedToKey(modelKey, image, settings);
    const KeyImagePlan chosen = plan(modelKey, scaled, budget, settings);
    bool opaque = false;
    QImage picture = prepared(scaled, chosen, settings, opaque);
    // Opaque 32-bit pixels are the same pixels as RGB32, which the encoders take without
    // looking at every alpha again (the picture is the turn's own, so nothing is copied).
    if (opaque && (picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_ARGB32))
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    Result result;
    result.format = chosen.format;
    result.budget = chosen.budget;
    const char *format = chosen.format.constData();
    const auto attempt = [&](const QImage &candidate, int quality) {
        ++result.encodes;
        result.bytes = m_encode(candidate, format, quality);
        result.fitted = result.bytes.size() <= chosen.budget;
        return result.fitted;
    };

    if (hintQuality == kWalkDown) {
        for (int quality = chosen.quality;; quality -= 2) {
            if (attempt(picture, quality)) {
                result.quality = quality;
                return result;
            }
            if (quality <= 2)
                break;
        }
    } else if (searchQuality(chosen.quality, hintQuality, [&](int quality) { return attempt(picture, quality); },
                             result)) {
        return result;
    }
    // The default PNG quality is the fast one; before colours are given up, the same pixels
    // are tried at the strongest compression.
    if (chosen.format == "PNG" && chosen.quality < 0 && attempt(picture, 0)) {
        result.quality = 0;
        return result;
    }
    const QImage fewerColours = picture.convertToFormat(QImage::Format_ARGB4444_Premultiplied);
    if (attempt(fewerColours, -1))
        return result;
    qInfo() << "Key image size sent to the device:" << result.bytes.size() << "::" << -1 << "::" << format;

    // Still too large: trade detail for size, never send more than the device accepts.
    const bool png = chosen.format == "PNG";
    for (int factor : {2, 4, 8}) {
        const QImage reduced = withLessDetail(png ? fewerColours : picture, factor);
        const QList<int> qualities = png ? QList<int>{0} : QList<int>{50, 20, 2};
        for (int quality : qualities) {
            if (attempt(png ? reduced.convertToFormat(QImage::Format_ARGB4444_Premultiplied) : reduced, quality)) {
                result.reducedDetail = true;
                return result;
            }
        }
    }
    qWarning() << "Key image for" << modelKey << "does not fit" << chosen.budget << "bytes; nothing is sent";
    result.bytes.clear();
    return result;
}

QByteArray KeyImageEncoder::standardEncode(const QImage &image, const char *format, int quality, bool rotate,
                                           double angle, bool mirrorHorizontally, bool mirrorVertically)
{
    return Utilities::QImageToQByteArray(image, format, quality, rotate, angle, mirrorHorizontally, mirrorVertically);
}

QByteArray KeyImageEncoder::encodeTurned(const QString &modelKey, const QImage &image, int direction, int budget)
{
    const double angle = direction == 1 ? 270.0 : 0.0;
    if (modelKey != QLatin1String("TULKARO"))
        return {};
    for (int quality = 100; quality >= 0; quality -= 4) {
        const QByteArray bytes = standardEncode(image, "JPG", quality, true, angle);
        if (bytes.size() <= budget)
            return bytes;
    }
    return standardEncode(image, "JPG", -1, true, angle);
}

QByteArray tryCompressWithFormat(const QImage &image, const char *format, int quality, int limit)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format, quality) || bytes.size() > limit)
        return {};
    return bytes;
}

void writeByteArrayToFile(QString path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Cannot open the file for writing:" << path;
        return;
    }
    if (file.write(bytes) == -1)
        qWarning() << "Writing failed:" << file.errorString();
    file.close();
}
