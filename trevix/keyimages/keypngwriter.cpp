#include "keyimages/keypngwriter.h"

#include <QSysInfo>
#include <QtEndian>

#include <QHash>
#include <QSet>

#include <algorithm>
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

// ---- Kept stripes
//
// A zlib stream holds one deflate stream, and a deflate stream may be a run of pieces that each
// end on a byte boundary without ending the stream: a piece written from nothing but its own
// bytes refers to nothing before it, so a stripe written once is valid wherever the same bytes
// come again. Each stripe of a picture whose rows mostly repeat is one piece of deflate's
// fixed codes (FixedCodePiece), kept from its second showing on; an empty final block ends the
// picture. A piece depends on its stripe alone, so the bytes of a picture never depend on what
// was kept.

constexpr int kStripeRows = 8;
constexpr qsizetype kKeptBytesLimit = 4 * 1024 * 1024;
constexpr int kSeenLimit = 8192;
const char kEmptyFinalBlock[2] = {0x03, 0x00};

struct StripeKey
{
    quint32 crc = 0;
    quint32 adler = 0;
    quint32 length = 0;
    bool operator==(const StripeKey &other) const
    {
        return crc == other.crc && adler == other.adler && length == other.length;
    }
};

size_t qHash(const StripeKey &key, size_t seed = 0) { return qHashMulti(seed, key.crc, key.adler, key.length); }

class StripeCache
{
public:
    // The kept piece of these bytes, or null.
    QByteArray kept(const StripeKey &key, const quint8 *bytes)
    {
        const auto found = m_kept.find(key);
        if (found == m_kept.end() || std::memcmp(found->raw.constData(), bytes, key.length) != 0)
            return QByteArray();
        found->used = ++m_clock;
        return found->deflated;
    }

    // Whether the bytes came before; notes them otherwise.
    bool seenBefore(const StripeKey &key)
    {
        if (m_seen.contains(key))
            return true;
        if (m_seen.size() >= kSeenLimit)
            m_seen.clear();
        m_seen.insert(key);
        return false;
    }

    // Keeps the piece of these bytes.
    void keep(const StripeKey &key, const quint8 *bytes, const QByteArray &piece)
    {
        m_seen.remove(key);
        KeptStripe &stripe = m_kept[key];
        m_bytes -= stripe.raw.size() + stripe.deflated.size();
        stripe.raw = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(key.length));
        stripe.deflated = piece;
        stripe.used = ++m_clock;
        m_bytes += stripe.raw.size() + stripe.deflated.size();
        if (m_bytes > kKeptBytesLimit)
            dropOldest();
    }

    void forget()
    {
        m_kept.clear();
        m_seen.clear();
        m_bytes = 0;
    }

    quint64 reused = 0;

private:
    struct KeptStripe
    {
        QByteArray raw;
        QByteArray deflated;
        quint64 used = 0;
    };

    // Down to three quarters of the limit, the least recently used first.
    void dropOldest()
    {
        std::vector<std::pair<quint64, StripeKey>> ages;
        ages.reserve(size_t(m_kept.size()));
        for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it)
            ages.emplace_back(it->used, it.key());
        std::sort(ages.begin(), ages.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &age : ages) {
            if (m_bytes <= kKeptBytesLimit * 3 / 4)
                break;
            const auto found = m_kept.find(age.second);
            m_bytes -= found->raw.size() + found->deflated.size();
            m_kept.erase(found);
        }
    }

    QHash<StripeKey, KeptStripe> m_kept;
    QSet<StripeKey> m_seen;
    qsizetype m_bytes = 0;
    quint64 m_clock = 0;
};

// The new rows of a picture that kept rows follow, as one piece in a block of deflate's fixed
// codes: written here bit by bit, so it ends where it is known to end (no piece to prove) and
// costs no table set-up. A byte is a repeat of the one before or of the one a row above where
// those run three or more (flat areas and unchanged pixels of a row), else itself.
class FixedCodePiece
{
public:
    FixedCodePiece(QByteArray &out) : m_out(out) {}

    void write(const quint8 *bytes, size_t length, size_t stride)
    {
        const qsizetype start = m_out.size();
        writeCoded(bytes, length, stride);
        // Bytes the codes cannot shrink go as they are (stored blocks), so a piece is never
        // more than a few bytes larger than its rows.
        const size_t blocks = (length + 65534) / 65535;
        if (size_t(m_out.size() - start) <= length + 5 * blocks)
            return;
        m_out.resize(start);
        for (size_t at = 0; at < length;) {
            const size_t size = std::min<size_t>(65535, length - at);
            const char header[5] = {0x00, char(size & 0xFF), char(size >> 8), char(~size & 0xFF), char((~size >> 8) & 0xFF)};
            m_out.append(header, 5); // not the last block, stored, then its length and complement
            m_out.append(reinterpret_cast<const char *>(bytes + at), qsizetype(size));
            at += size;
        }
    }

private:
    void writeCoded(const quint8 *bytes, size_t length, size_t stride)
    {
        put(0, 1); // not the last block
        put(1, 2); // fixed codes
        size_t at = 0;
        while (at < length) {
            const size_t most = std::min<size_t>(258, length - at);
            size_t best = 0, distance = 0;
            if (at >= 1) {
                const size_t run = matching(bytes + at, bytes + at - 1, most);
                if (run > best) {
                    best = run;
                    distance = 1;
                }
            }
            if (at >= stride && best < most) {
                const size_t above = matching(bytes + at, bytes + at - stride, most);
                if (above > best) {
                    best = above;
                    distance = stride;
                }
            }
            if (best >= 3) {
                putLength(int(best));
                putDistance(int(distance));
                at += best;
            } else {
                putSymbol(bytes[at]);
                ++at;
            }
        }
        putSymbol(256); // end of block
        // An empty stored block brings the stream to a byte boundary.
        put(0, 1);
        put(0, 2);
        flushBytes();
        m_out.append("\x00\x00\xff\xff", 4);
    }

    static size_t matching(const quint8 *a, const quint8 *b, size_t most)
    {
        size_t n = 0;
        while (n < most && a[n] == b[n])
            ++n;
        return n;
    }

    void put(quint32 bits, int count)
    {
        m_bits |= quint64(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            char word[4];
            qToLittleEndian(quint32(m_bits), word);
            m_out.append(word, 4);
            m_bits >>= 32;
            m_count -= 32;
        }
    }

    // The bits still held, whole bytes first, then the rest padded with zeros.
    void flushBytes()
    {
        while (m_count > 0) {
            m_out.append(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count = qMax(0, m_count - 8);
        }
        m_bits = 0;
    }

    // The fixed codes, bits reversed as they go into the stream (Huffman codes go most
    // significant bit first), with their lengths.
    struct Codes
    {
        quint16 symbol[288];
        quint8 symbolLength[288];
        quint8 distance[30];
        Codes()
        {
            const auto reversed = [](quint32 code, int length) {
                quint32 out = 0;
                for (int i = 0; i < length; ++i)
                    out |= ((code >> i) & 1u) << (length - 1 - i);
                return out;
            };
            for (int s = 0; s < 288; ++s) {
                const int length = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
                const quint32 code = s < 144 ? quint32(0x30 + s) : s < 256 ? quint32(0x190 + s - 144)
                    : s < 280 ? quint32(s - 256) : quint32(0xC0 + s - 280);
                symbol[s] = quint16(reversed(code, length));
                symbolLength[s] = quint8(length);
            }
            for (int d = 0; d < 30; ++d)
                distance[d] = quint8(reversed(quint32(d), 5));
        }
    };

    static const Codes &codes()
    {
        static const Codes fixed;
        return fixed;
    }

    void putSymbol(int symbol) { put(codes().symbol[symbol], codes().symbolLength[symbol]); }

    void putLength(int length)
    {
        static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int code = 28;
        while (base[code] > length)
            --code;
        putSymbol(257 + code);
        if (extra[code] > 0)
            put(quint32(length - base[code]), extra[code]);
    }

    void putDistance(int distance)
    {
        static const int base[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                     193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        int code = 29;
        while (base[code] > distance)
            --code;
        put(codes().distance[code], 5);
        const int extraBits = code < 4 ? 0 : code / 2 - 1;
        if (extraBits > 0)
            put(quint32(distance - base[code]), extraBits);
    }

    QByteArray &m_out;
    quint64 m_bits = 0;
    int m_count = 0;
};

StripeCache &stripeCache()
{
    thread_local StripeCache perThread;
    return perThread;
}

// Whether most filtered bytes repeat the pixel before (flat areas, icons, titles): such rows
// are written in stripes of fixed codes; photographs and noise go through libdeflate whole.
bool mostlyRepeats(const std::vector<quint8> &filtered)
{
    size_t zeros = 0;
    for (const quint8 byte : filtered)
        zeros += byte == 0 ? 1 : 0;
    return 2 * zeros >= filtered.size();
}

// The zlib stream of the filtered rows: each stripe's piece, kept or written now, then an
// empty final block. A piece depends on its stripe's bytes alone, so a picture gives the same
// bytes whatever was kept.
bool stripedStream(const std::vector<quint8> &filtered, qsizetype stride, int height, QByteArray &out)
{
    StripeCache &cache = stripeCache();
    const int stripes = (height + kStripeRows - 1) / kStripeRows;
    out.clear();
    out.reserve(qsizetype(filtered.size() / 4 + 64));
    out.append("\x78\x01", 2); // deflate, 32 KiB window, no dictionary
    QByteArray piece;
    for (int i = 0; i < stripes; ++i) {
        const int rows = qMin(kStripeRows, height - i * kStripeRows);
        const quint8 *bytes = filtered.data() + size_t(i) * size_t(kStripeRows) * size_t(stride);
        const size_t length = size_t(rows) * size_t(stride);
        const StripeKey key{quint32(libdeflate_crc32(0, bytes, length)), quint32(libdeflate_adler32(1, bytes, length)),
                            quint32(length)};
        const QByteArray kept = cache.kept(key, bytes);
        if (!kept.isEmpty()) {
            out.append(kept);
            ++cache.reused;
            continue;
        }
        piece.clear();
        FixedCodePiece(piece).write(bytes, length, size_t(stride));
        if (piece.isEmpty())
            return false;
        // Kept from its second showing on: most new stripes are titles shown once.
        if (cache.seenBefore(key))
            cache.keep(key, bytes, piece);
        out.append(piece);
    }
    out.append(kEmptyFinalBlock, 2);
    char adler[4];
    putBigEndian(adler, quint32(libdeflate_adler32(1, filtered.data(), filtered.size())));
    out.append(adler, 4);
    return true;
}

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

    QByteArray striped;
    const bool fromStripes = quality < 0 && height >= 2 * kStripeRows && mostlyRepeats(filtered)
        && stripedStream(filtered, qsizetype(rowBytes + 1), height, striped);
    libdeflate_compressor *compressor = compressors().forLevel(levelFor(quality));
    if (!compressor)
        return QByteArray();
    QByteArray bytes;
    const size_t bound = fromStripes ? size_t(striped.size()) : libdeflate_zlib_compress_bound(compressor, filtered.size());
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
    const size_t compressed = fromStripes
        ? (std::memcpy(bytes.data() + start + 8, striped.constData(), size_t(striped.size())), size_t(striped.size()))
        : libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), bytes.data() + start + 8, bound);
    if (compressed == 0)
        return QByteArray();
    bytes.resize(start + 8 + qsizetype(compressed));
    closeChunk(bytes, start, "IDAT");
    appendChunk(bytes, "IEND", QByteArray());
    return bytes;
}

quint64 KeyPngWriter::reusedStripes() { return stripeCache().reused; }

void KeyPngWriter::forgetKeptStripes() { stripeCache().forget(); }
