#include "keyimages/keyjpegwriter.h"

#include "devicemodels/keyimageencoder.h"
#include "keyimages/keypngwriter.h"

#include <QSysInfo>
#include <QVarLengthArray>

#include <cstdio>
#include <csetjmp>

#include <jpeglib.h>

namespace {

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// The encoder writes straight into the byte array it returns: no buffer of its own grown
// and copied, and no copy at the end.
struct ByteArrayDestination
{
    jpeg_destination_mgr base;
    QByteArray *bytes;
};

constexpr qsizetype kFirstBuffer = 16384; // a key image at full quality fits

void startDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<ByteArrayDestination *>(info->dest);
    destination->bytes->resize(kFirstBuffer);
    destination->base.next_output_byte = reinterpret_cast<JOCTET *>(destination->bytes->data());
    destination->base.free_in_buffer = size_t(destination->bytes->size());
}

boolean growDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<ByteArrayDestination *>(info->dest);
    const qsizetype used = destination->bytes->size();
    destination->bytes->resize(used * 2);
    destination->base.next_output_byte = reinterpret_cast<JOCTET *>(destination->bytes->data()) + used;
    destination->base.free_in_buffer = size_t(destination->bytes->size() - used);
    return TRUE;
}

void finishDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<ByteArrayDestination *>(info->dest);
    destination->bytes->resize(destination->bytes->size() - qsizetype(destination->base.free_in_buffer));
}

// One compressor per thread, kept between encodes: creating it, setting its defaults and
// building the quantisation tables cost about as much as a flat key's compression, and keys
// are encoded one after another at the same quality and colour layout.
struct Compressor
{
    jpeg_compress_struct info;
    ErrorManager errors;
    bool ready = false;
    int quality = 0;
    int components = 0;
    J_COLOR_SPACE space = JCS_UNKNOWN;

    ~Compressor()
    {
        if (ready)
            jpeg_destroy_compress(&info);
    }
};

Compressor &compressor()
{
    thread_local Compressor kept;
    return kept;
}

} // namespace

QByteArray KeyJpegWriter::encode(const QImage &source, int quality)
{
    if (source.isNull())
        return QByteArray();
    // 32-bit pixels go in as they lie in memory (B, G, R, X on little-endian machines): the
    // encoder skips the X byte, so straight ARGB and opaque premultiplied pixels (a composed
    // key) need no copy; translucent premultiplied ones are undone first, as Qt's writer does.
    const QImage::Format format = source.format();
    const bool grey = format == QImage::Format_Grayscale8;
    const bool rgb888 = format == QImage::Format_RGB888;
    const bool asTheyLie = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || (format == QImage::Format_ARGB32_Premultiplied && KeyPngWriter::isOpaque(source));
    const QImage image = grey || rgb888 || asTheyLie ? source : source.convertToFormat(QImage::Format_RGB32);
    // All rows handed over at once (the encoder takes them a band of blocks at a time); set up
    // before the error jump point, so a failure frees them.
    QVarLengthArray<JSAMPROW, 256> rows(image.height());
    const uchar *bits = image.constBits();
    const qsizetype line = image.bytesPerLine();
    for (int y = 0; y < image.height(); ++y)
        rows[y] = const_cast<JSAMPROW>(bits + y * line);
    QByteArray bytes;
    ByteArrayDestination destination{{nullptr, 0, startDestination, growDestination, finishDestination}, &bytes};
    Compressor &kept = compressor();
    jpeg_compress_struct &info = kept.info;
    if (setjmp(kept.errors.jump)) {
        // A failed compressor starts afresh on the next encode.
        jpeg_destroy_compress(&info);
        kept.ready = false;
        return QByteArray();
    }
    if (!kept.ready) {
        info.err = jpeg_std_error(&kept.errors.base);
        kept.errors.base.error_exit = onError;
        kept.errors.base.emit_message = onMessage;
        jpeg_create_compress(&info);
        kept.ready = true;
        kept.components = 0;
    }
    const int components = grey ? 1 : rgb888 ? 3 : 4;
    const J_COLOR_SPACE space = grey ? JCS_GRAYSCALE : rgb888 ? JCS_RGB
                                                             : (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB);
    const int boundedQuality = quality < 0 ? 75 : qBound(0, quality, 100);
    info.dest = &destination.base;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    // The defaults and tables hold between images: set them again only when the colour layout
    // or the quality changes.
    if (kept.components != components || kept.space != space || kept.quality != boundedQuality) {
        info.input_components = components;
        info.in_color_space = space;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, boundedQuality, TRUE);
        kept.components = components;
        kept.space = space;
        kept.quality = boundedQuality;
    }
    const int dpmX = image.dotsPerMeterX(), dpmY = image.dotsPerMeterY();
    if (dpmX > 0 && dpmY > 0) {
        info.density_unit = 1; // dots per inch
        info.X_density = UINT16(qRound(dpmX * 0.0254));
        info.Y_density = UINT16(qRound(dpmY * 0.0254));
    } else {
        info.density_unit = 0; // the defaults: an aspect ratio of 1:1
        info.X_density = 1;
        info.Y_density = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows.data() + info.next_scanline, info.image_height - info.next_scanline);
    jpeg_finish_compress(&info);
    return bytes;
}

QByteArray KeyJpegWriter::encodeForKey(const QImage &image, const char *format, int quality)
{
    const QByteArray name = QByteArray(format).toUpper();
    if (name == "JPG" || name == "JPEG")
        return encode(image, quality);
    if (name == "PNG")
        return KeyPngWriter::encode(image, quality);
    return KeyImageEncoder::standardEncode(image, format, quality);
}
