#include "keyimages/keypngwriter.h"

#include <QSysInfo>

#include <csetjmp>

#include <png.h>

namespace {

constexpr int kFastLevel = 1;

void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *bytes = static_cast<QByteArray *>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void flushNothing(png_structp) {}

int levelFor(int quality)
{
    if (quality < 0)
        return kFastLevel;
    return (100 - qMin(quality, 100)) * 9 / 91;
}

} // namespace

bool KeyPngWriter::isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    const QImage pixels = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        QRgb all = 0xFF000000u;
        for (int x = 0; x < pixels.width(); ++x)
            all &= line[x];
        if ((all & 0xFF000000u) != 0xFF000000u)
            return false;
    }
    return true;
}

QByteArray KeyPngWriter::encode(const QImage &source, int quality)
{
    if (source.isNull())
        return QByteArray();
    const bool opaque = isOpaque(source);
    // 32-bit pixels in memory order; premultiplied ones are undone as Qt's writer does.
    const QImage image = opaque ? (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                                           || source.format() == QImage::Format_ARGB32_Premultiplied
                                       ? source
                                       : source.convertToFormat(QImage::Format_RGB32))
                                : (source.format() == QImage::Format_ARGB32 ? source
                                                                             : source.convertToFormat(QImage::Format_ARGB32));
    QByteArray bytes;
    bytes.reserve(image.width() * image.height() * (opaque ? 3 : 4) / 2 + 256);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png)
        return QByteArray();
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return QByteArray();
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_compression_level(png, levelFor(quality));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, quality < 0 ? PNG_FILTER_SUB : PNG_ALL_FILTERS);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    const int dpmX = image.dotsPerMeterX(), dpmY = image.dotsPerMeterY();
    if (dpmX > 0 && dpmY > 0)
        png_set_pHYs(png, info, png_uint_32(dpmX), png_uint_32(dpmY), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // QRgb words lie in memory as B, G, R, A on little-endian machines and A, R, G, B otherwise.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
