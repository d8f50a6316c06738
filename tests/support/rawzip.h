#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace RawZip {

inline quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put16(QByteArray &out, quint16 value) { out.append(char(value & 0xFF)).append(char(value >> 8)); }
inline void put32(QByteArray &out, quint32 value)
{
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
}

// A zip archive with entry names exactly as given, so tests can hand the importer what a
// hostile archive would hold. Entries are stored, or deflated when deflate is set (a small
// archive that unpacks to much more).
inline QByteArray zipWith(const QList<QPair<QByteArray, QByteArray>> &entries, bool deflate = false)
{
    QByteArray archive;
    QByteArray directory;
    for (const auto &[name, content] : entries) {
        const quint32 offset = quint32(archive.size());
        const quint32 crc = crc32Of(content);
        // qCompress gives a 4-byte length, a 2-byte zlib header, the raw deflate stream and a
        // 4-byte checksum; zip wants the raw stream alone.
        const QByteArray zlib = deflate ? qCompress(content, 9) : QByteArray();
        const QByteArray data = deflate ? zlib.mid(6, zlib.size() - 10) : content;
        const quint16 method = deflate ? 8 : 0;
        put32(archive, 0x04034b50); put16(archive, 20); put16(archive, 0); put16(archive, method); put16(archive, 0);
        put16(archive, 0); put32(archive, crc); put32(archive, quint32(data.size())); put32(archive, quint32(content.size()));
        put16(archive, quint16(name.size())); put16(archive, 0);
        archive.append(name).append(data);
        put32(directory, 0x02014b50); put16(directory, 20); put16(directory, 20); put16(directory, 0); put16(directory, method);
        put16(directory, 0); put16(directory, 0); put32(directory, crc); put32(directory, quint32(data.size()));
        put32(directory, quint32(content.size())); put16(directory, quint16(name.size())); put16(directory, 0);
        put16(directory, 0); put16(directory, 0); put16(directory, 0); put32(directory, 0); put32(directory, offset);
        directory.append(name);
    }
    const quint32 directoryOffset = quint32(archive.size());
    archive.append(directory);
    put32(archive, 0x06054b50); put16(archive, 0); put16(archive, 0); put16(archive, quint16(entries.size()));
    put16(archive, quint16(entries.size())); put32(archive, quint32(directory.size())); put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace RawZip
