#include "os/httpranges.h"

namespace HttpRanges {

QList<QPair<qint64, qint64>> split(qint64 size, int parts)
{
    QList<QPair<qint64, qint64>> ranges;
    if (size < 1 || parts < 1)
        return ranges;
    const qint64 part = size / parts;
    const qint64 rest = size % parts;
    for (int i = 0; i < parts; ++i) {
        const qint64 start = i * part;
        ranges.append({start, start + part + (i == parts - 1 ? rest : 0)});
    }
    return ranges;
}

QByteArray requestValue(qint64 start, qint64 end)
{
    return "bytes=" + QByteArray::number(start) + '-' + QByteArray::number(end - 1);
}

namespace {
bool toNumber(const QByteArray &text, qint64 *value)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}
} // namespace

bool parseContentRange(const QByteArray &header, ContentRange *range)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes "))
        return false;
    const QByteArray rest = value.mid(6).trimmed();
    const qsizetype slash = rest.indexOf('/');
    const qsizetype dash = rest.indexOf('-');
    if (slash < 0 || dash < 0 || dash > slash)
        return false;
    ContentRange parsed;
    if (!toNumber(rest.left(dash).trimmed(), &parsed.first) || !toNumber(rest.mid(dash + 1, slash - dash - 1).trimmed(), &parsed.last))
        return false;
    const QByteArray total = rest.mid(slash + 1).trimmed();
    if (total != "*" && !toNumber(total, &parsed.total))
        return false;
    if (parsed.last < parsed.first || (parsed.total >= 0 && parsed.last >= parsed.total))
        return false;
    if (range)
        *range = parsed;
    return true;
}

qint64 totalOfContentRange(const QByteArray &header)
{
    const qsizetype slash = header.lastIndexOf('/');
    if (slash < 0)
        return -1;
    qint64 total = -1;
    return toNumber(header.mid(slash + 1).trimmed(), &total) ? total : -1;
}

} // namespace HttpRanges
