#pragma once

#include "os/answerlimit.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

class QFile;

// One blocking HTTPS transfer on libcurl, shared by the account client and the object-storage
// client. Only https addresses are reached. Redirects are followed only when they stay on the
// same scheme, host and port, because requests carry account tokens in their headers.
struct HttpCall
{
    QByteArray method = "GET"; // "GET", "POST" or "PUT"
    QString url;
    QList<QByteArray> headers; // "Name: value"
    QByteArray body;           // sent with POST
    QFile *upload = nullptr;   // streamed with PUT, read from its current position
    qint64 uploadSize = 0;
    int timeoutMs = 15000;     // 0: no total limit
    int stallTimeoutMs = 0;    // when set, a transfer that moves no byte for this long fails
    bool followSameOriginRedirects = true;
    // The most of the answer's body that is read: the service answers with small documents.
    // A larger answer fails the transfer with AnswerLimit::refusal.
    qint64 maxAnswerBytes = AnswerLimit::kDocumentBytes;
    const std::atomic_bool *cancel = nullptr;
    std::function<void(qint64 sent, qint64 total)> progress;
};

struct HttpAnswer
{
    bool transferred = false; // a status line came back
    long status = 0;
    int errorCode = 0;        // libcurl's code, 0 when transferred
    QByteArray body;
    QString error;

    bool ok() const { return transferred && status >= 200 && status < 300; }
    // "HTTP <status>" or the transfer error, for warnings (never the address's query).
    QString describe() const;
};

namespace HttpTransfer {
HttpAnswer perform(const HttpCall &call);
bool isHttps(const QString &url);
bool sameOrigin(const QString &a, const QString &b);
// Extra certificate authorities in PEM (a test server's own); empty: the system's only.
void setExtraCertificateAuthorities(const QByteArray &pem);
} // namespace HttpTransfer
