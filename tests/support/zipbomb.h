#pragma once

#include "rawzip.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

namespace RawZip {

// Raw deflate of `megabytes` MiB of zeros, built from one compressed mebibyte repeated: each
// chunk ends at a full flush, so the chunks join into one valid stream. 2048 MiB come to
// about 2 MB, as a hostile package would.
inline QByteArray deflatedZeros(int megabytes, quint32 *crc)
{
    const QByteArray block(1024 * 1024, '\0');
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
    stream.avail_in = uInt(block.size());
    stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
    stream.avail_out = uInt(chunk.size());
    deflate(&stream, Z_FULL_FLUSH);
    chunk.truncate(chunk.size() - int(stream.avail_out));
    QByteArray finish(64, Qt::Uninitialized);
    stream.next_in = nullptr;
    stream.avail_in = 0;
    stream.next_out = reinterpret_cast<Bytef *>(finish.data());
    stream.avail_out = uInt(finish.size());
    deflate(&stream, Z_FINISH);
    finish.truncate(finish.size() - int(stream.avail_out));
    deflateEnd(&stream);

    QByteArray out;
    out.reserve(chunk.size() * megabytes + finish.size());
    const uLong blockCrc = ::crc32(0L, reinterpret_cast<const Bytef *>(block.constData()), uInt(block.size()));
    uLong total = 0;
    for (int i = 0; i < megabytes; ++i) {
        out.append(chunk);
        total = crc32_combine(total, blockCrc, z_off_t(block.size()));
    }
    out.append(finish);
    *crc = quint32(total);
    return out;
}

// A zip archive whose one entry `name` unpacks to `megabytes` MiB of zeros, beside a
// manifest. declaredBytes is what its headers claim the entry unpacks to: the true size, or
// a lie that only counting the bytes while unpacking finds out.
inline bool writeZeroBomb(const QString &path, const QByteArray &manifestName, const QByteArray &manifest,
                          const QByteArray &name, int megabytes, quint32 declaredBytes)
{
    quint32 crc = 0;
    const QByteArray data = deflatedZeros(megabytes, &crc);
    QByteArray archive;
    QByteArray directory;
    const auto entry = [&](const QByteArray &entryName, const QByteArray &stored, quint16 method, quint32 entryCrc,
                           quint32 size) {
        const quint32 offset = quint32(archive.size());
        put32(archive, 0x04034b50); put16(archive, 20); put16(archive, 0); put16(archive, method); put16(archive, 0);
        put16(archive, 0); put32(archive, entryCrc); put32(archive, quint32(stored.size())); put32(archive, size);
        put16(archive, quint16(entryName.size())); put16(archive, 0);
        archive.append(entryName).append(stored);
        put32(directory, 0x02014b50); put16(directory, 20); put16(directory, 20); put16(directory, 0); put16(directory, method);
        put16(directory, 0); put16(directory, 0); put32(directory, entryCrc); put32(directory, quint32(stored.size()));
        put32(directory, size); put16(directory, quint16(entryName.size())); put16(directory, 0);
        put16(directory, 0); put16(directory, 0); put16(directory, 0); put32(directory, 0); put32(directory, offset);
        directory.append(entryName);
    };
    entry(manifestName, manifest, 0, crc32Of(manifest), quint32(manifest.size()));
    entry(name, data, 8, crc, declaredBytes);
    const quint32 directoryOffset = quint32(archive.size());
    archive.append(directory);
    put32(archive, 0x06054b50); put16(archive, 0); put16(archive, 0); put16(archive, 2);
    put16(archive, 2); put32(archive, quint32(directory.size())); put32(archive, directoryOffset);
    put16(archive, 0);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size();
}

} // namespace RawZip
