#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Byte ranges of ranged HTTP downloads: how a file is cut into parts and what a server's
// "Content-Range" says. Shared by Trevix's downloader and Flashwright's firmware download.
namespace HttpRanges {

// The ranges [start, end) of a file of this size in this many parts; the last part takes
// the rest. Empty for a size or count below one.
QList<QPair<qint64, qint64>> split(qint64 size, int parts);

// The request header value for the bytes [start, end): "bytes=<start>-<end - 1>".
QByteArray requestValue(qint64 start, qint64 end);

struct ContentRange
{
    qint64 first = -1; // first byte sent
    qint64 last = -1;  // last byte sent (inclusive)
    qint64 total = -1; // size of the whole file; -1 for "*"
};

// Reads "bytes <first>-<last>/<total>" (total may be "*"); false for anything else or for
// a range that is empty or lies past the total.
bool parseContentRange(const QByteArray &header, ContentRange *range);

// The whole-file size a "Content-Range" names ("bytes */<total>" included); -1 when unknown.
qint64 totalOfContentRange(const QByteArray &header);

} // namespace HttpRanges
