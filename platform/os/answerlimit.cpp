#include "os/answerlimit.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
const char *const kExceeded = "answerLimitExceeded";
} // namespace

namespace AnswerLimit {

QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString refusal(qint64 maxBytes)
{
    return QStringLiteral("The server's answer is larger than %1; it was not read.").arg(sizeText(maxBytes));
}

void watch(QNetworkReply *reply, qint64 maxBytes)
{
    if (!reply || maxBytes <= 0)
        return;
    const auto stop = [reply] {
        if (reply->property(kExceeded).toBool())
            return;
        reply->setProperty(kExceeded, true);
        reply->abort();
    };
    // A length announced past the limit ends the reply before its body comes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (length.isValid() && length.toLongLong() > maxBytes && !(status >= 300 && status < 400))
            stop();
    });
    // Told with every piece that arrives, so at most one piece past the limit is held.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, stop](qint64 received, qint64) {
        if (received > maxBytes)
            stop();
    });
}

bool exceeded(const QNetworkReply *reply)
{
    return reply && reply->property(kExceeded).toBool();
}

} // namespace AnswerLimit
