#include "keyimages/keypngwriter.h"

#include <QSysInfo>
#include <QtEndian>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <libdeflate.h>

namespace {

constexpr int kFastLevel = 1;

int levelFor(int quality)
{
    if (quality < 0)
        return kFastLevel;
    return (100 - qMin(quality, 100)) * 9 / 91;
}

// One compressor per compression level and thread: setting one up allocates and clears more
// memory than a key's compression touches.
class Compressors
{
public:
    ~Compressors()
    {
        for (libdeflate_compressor *compressor : m_compressors)
            if (compressor)
                libdeflate_free_compressor(compressor);
    }

    libdeflate_compressor *forLevel(int level)
    {
        libdeflate_compressor *&compressor = m_compressors[size_t(qBound(0, level, 9))];
        if (!compressor)
            compressor = libdeflate_alloc_compressor(qBound(0, level, 9));
        return compressor;
    }

private:
    std::array<libdeflate_compressor *, 10> m_compressors{};
};

Compressors &compressors()
{
    thread_local Compressors perThread;
    return perThread;
}

void putBigEndian(char *at, quint32 value) { qToBigEndian(value, at); }

// Appends a chunk whose data is already in place after room for its length and type.
void closeChunk(QByteArray &bytes, qsizetype start, const char type[4])
{
    const quint32 length = quint32(bytes.size() - start - 8);
    char *chunk = bytes.data() + start;
    putBigEndian(chunk, length);
    std::memcpy(chunk + 4, type, 4);
    const quint32 crc = quint32(libdeflate_crc32(0, chunk + 4, size_t(length) + 4));
    char tail[4];
    putBigEndian(tail, crc);
    bytes.append(tail, 4);
}

void appendChunk(QByteArray &bytes, const char type[4], const QByteArray &data)
{
    const qsizetype start = bytes.size();
    bytes.append(8, '\0');
    bytes.append(data);
    closeChunk(bytes, start, type);
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One row filtered by the PNG filter type into out (without the type byte).
void filterRow(int type, const quint8 *row, const quint8 *above, int length, int bpp, quint8 *out)
{
    for (int i = 0; i < length; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = above ? above[i] : 0;
        const int c = above && i >= bpp ? above[i - bpp] : 0;
        int predicted = 0;
        switch (type) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: break;
        }
        out[i] = quint8(row[i] - predicted);
    }
}

} // namespace

bool KeyPngWriter::isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    const QImage pixels = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    const int width = pixels.width(), height = pixels.height();
    const uchar *bits = pixels.constBits();
    const qsizetype stride = pixels.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(bits + y * stride);
        QRgb all = 0xFF000000u;
        for (int x = 0; x < width; ++x)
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
    // 32-bit pixels; premultiplied ones are undone as Qt's writer does (opaque ones are equal).
    const QImage::Format format = source.format();
    const QImage image = opaque ? (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                                           || format == QImage::Format_ARGB32_Premultiplied
                                       ? source
                                       : source.convertToFormat(QImage::Format_RGB32))
                                : (format == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32));
    const int width = image.width(), height = image.height();
    const int bpp = opaque ? 3 : 4;
    const int rowBytes = width * bpp;

    // Rows as the PNG stores them, each behind its filter type: the fast default filters every
    // row by Sub; an explicit quality picks per row the filter with the smallest sum of
    // magnitudes, the usual heuristic.
    std::vector<quint8> raw(size_t(rowBytes) * 2);
    quint8 *current = raw.data();
    quint8 *previous = raw.data() + rowBytes;
    std::vector<quint8> filtered(size_t(rowBytes + 1) * size_t(height));
    std::vector<quint8> trial(static_cast<size_t>(rowBytes));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        quint8 *to = current;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            *to++ = quint8(qRed(pixel));
            *to++ = quint8(qGreen(pixel));
            *to++ = quint8(qBlue(pixel));
            if (!opaque)
                *to++ = quint8(qAlpha(pixel));
        }
        quint8 *out = filtered.data() + size_t(y) * size_t(rowBytes + 1);
        const quint8 *above = y > 0 ? previous : nullptr;
        if (quality < 0) {
            out[0] = 1; // Sub
            quint8 *to = out + 1;
            for (int i = 0; i < bpp && i < rowBytes; ++i)
                to[i] = current[i];
            for (int i = bpp; i < rowBytes; ++i)
                to[i] = quint8(current[i] - current[i - bpp]);
        } else {
            long best = -1;
            for (int type = 0; type <= 4; ++type) {
                filterRow(type, current, above, rowBytes, bpp, trial.data());
                long sum = 0;
                for (int i = 0; i < rowBytes; ++i)
                    sum += std::abs(int(qint8(trial[size_t(i)])));
                if (best < 0 || sum < best) {
                    best = sum;
                    out[0] = quint8(type);
                    std::memcpy(out + 1, trial.data(), size_t(rowBytes));
                }
            }
        }
        std::swap(current, previous);
    }

    libdeflate_compressor *compressor = compressors().forLevel(levelFor(quality));
    if (!compressor)
        return QByteArray();
    QByteArray bytes;
    const size_t bound = libdeflate_zlib_compress_bound(compressor, filtered.size());
    bytes.reserve(qsizetype(8 + 25 + 21 + 12 + bound + 12));
    bytes.append("\x89PNG\r\n\x1a\n", 8);

    QByteArray header(13, '\0');
    putBigEndian(header.data(), quint32(width));
    putBigEndian(header.data() + 4, quint32(height));
    header[8] = 8;                   // bits per channel
    header[9] = char(opaque ? 2 : 6); // RGB or RGB with alpha
    appendChunk(bytes, "IHDR", header);
    const int dpmX = image.dotsPerMeterX(), dpmY = image.dotsPerMeterY();
    if (dpmX > 0 && dpmY > 0) {
        QByteArray density(9, '\0');
        putBigEndian(density.data(), quint32(dpmX));
        putBigEndian(density.data() + 4, quint32(dpmY));
        density[8] = 1; // metres
        appendChunk(bytes, "pHYs", density);
    }

    const qsizetype start = bytes.size();
    bytes.resize(start + 8 + qsizetype(bound));
    const size_t compressed = libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(),
                                                       bytes.data() + start + 8, bound);
    if (compressed == 0)
        return QByteArray();
    bytes.resize(start + 8 + qsizetype(compressed));
    closeChunk(bytes, start, "IDAT");
    appendChunk(bytes, "IEND", QByteArray());
    return bytes;
}
