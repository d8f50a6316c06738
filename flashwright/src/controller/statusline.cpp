#include "statusline.h"

#include <QJsonDocument>

#include <cstdio>

namespace StatusLine {

QByteArray format(const QString &type, const QJsonObject &payload)
{
    QJsonObject object = payload;
    // A launch without a serial names none: every line leaves an empty one out.
    if (object.value(QStringLiteral("serial")).toString().isEmpty())
        object.remove(QStringLiteral("serial"));
    object.insert(QStringLiteral("protocol"), 1);
    object.insert(QStringLiteral("type"), type);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

void writeToStandardOutput(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
    // A failed write leaves an error flag that would stay set for every later line.
    std::clearerr(stdout);
}

} // namespace StatusLine
