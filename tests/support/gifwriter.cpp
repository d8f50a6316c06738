/*
 * Builds the bytes of a GIF89a animation in memory and, through write(), puts them in a file.
 * encode() lays down the header, the palette and the loop block, then for each delay a control
 * block and a full-size image whose pixels lzwThreeBit() packs.
 */
#include "gifwriter.h"

#include "testenvironment.h"

#include <cstdint>

namespace {

// LZW data that never grows its code width: a clear code before every two pixels keeps the
// table below eight entries, so every code is three bits wide (minimum code size 2).
QByteArray lzwThreeBit(const std::vector<uint8_t> &indices)
{
    QByteArray bits;
    uint32_t accumulator = 0;
    int filled = 0;
    // Codes fill each byte from its low bit up. A 1x1 frame of index 0 sends 4, 0, 5, packed as
    // hex 44 01 and returned as 02 44 01 00.
    auto put = [&](uint32_t code) {
        accumulator |= code << filled;
        filled += 3;
        while (filled >= 8) {
            bits.append(static_cast<char>(accumulator & 0xff));
            accumulator >>= 8;
            filled -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        // With minimum code size 2, code 4 clears the table and code 5 ends the data.
        if (i % 2 == 0)
            put(4);
        put(indices[i]);
    }
    put(5);
    if (filled > 0)
        bits.append(static_cast<char>(accumulator & 0xff));
    QByteArray blocks;
    // A sub-block states its length in one byte, hence 255 at most; a zero length closes the
    // series.
    for (int offset = 0; offset < bits.size(); offset += 255) {
        const QByteArray chunk = bits.mid(offset, 255);
        blocks.append(static_cast<char>(chunk.size()));
        blocks.append(chunk);
    }
    blocks.append('\0');
    return blocks;
}

// Low byte first; bits above the sixteenth are dropped.
void put16(QByteArray &data, int value)
{
    data.append(static_cast<char>(value & 0xff));
    data.append(static_cast<char>((value >> 8) & 0xff));
}

} // namespace

QByteArray GifWriter::encode(int width, int height, const std::vector<int> &delaysMs)
{
    QByteArray data("GIF89a");
    put16(data, width);
    put16(data, height);
    data.append(static_cast<char>(0xF1)); // global table of 4 colours
    data.append('\0');
    data.append('\0');
    const unsigned char palette[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    data.append(reinterpret_cast<const char *>(palette), 12);
    // Loop forever, as animated GIFs do.
    data.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (size_t i = 0; i < delaysMs.size(); ++i) {
        data.append("\x21\xF9\x04\x00", 4);
        // GIF delays count hundredths of a second: 45 ms becomes 4, and less than 10 ms becomes 0.
        put16(data, delaysMs[i] / 10);
        data.append('\0');
        data.append('\0');
        data.append('\x2C');
        put16(data, 0);
        put16(data, 0);
        put16(data, width);
        put16(data, height);
        data.append('\0');
        data.append('\x02');
        data.append(lzwThreeBit(std::vector<uint8_t>(static_cast<size_t>(width) * height, static_cast<uint8_t>(i % 3))));
    }
    data.append('\x3B');
    return data;
}

QString GifWriter::write(const QString &path, int width, int height, const std::vector<int> &delaysMs)
{
    return TestEnvironment::writeFile(path, encode(width, height, delaysMs));
}
