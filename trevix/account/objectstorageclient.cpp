/*
 * Uploads one local file to a bucket with a single signed PUT. fromJson turns the service's answer
 * into credentials, which the client keeps for its lifetime. putFile checks them, opens the file,
 * takes one date string, and gives that string and the key to authorization for the signature
 * while objectAddress builds the URL. Both encode the key through encodeKey, so the signed path
 * and the sent path agree.
 */
#include "objectstorageclient.h"

#include "account/httptransfer.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

// Returns the raw digest, 20 bytes for SHA-1, not hexadecimal text; the caller turns it into
// Base64.
QByteArray hmacSha1(const QByteArray &key, const QByteArray &data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.constData(), key.size(), reinterpret_cast<const unsigned char *>(data.constData()),
         size_t(data.size()), digest, &length);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

QString httpDate()
{
    // The C locale keeps day and month names in English whatever the user's language is, as the
    // HTTP date format demands.
    return QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
           + QStringLiteral(" GMT");
}

} // namespace

// A field missing from the answer becomes an empty string, which isComplete later rejects for all
// but the token. A missing expiration stays invalid and so never counts as expired.
StorageCredentials StorageCredentials::fromJson(const QJsonObject &data)
{
    StorageCredentials credentials;
    credentials.endpoint = data.value(QStringLiteral("endpoint")).toString();
    credentials.bucket = data.value(QStringLiteral("bucket")).toString();
    credentials.accessKeyId = data.value(QStringLiteral("accessKeyId")).toString();
    credentials.accessKeySecret = data.value(QStringLiteral("accessKeySecret")).toString();
    credentials.securityToken = data.value(QStringLiteral("securityToken")).toString();
    const QString expiration = data.value(QStringLiteral("expiration")).toString();
    if (!expiration.isEmpty()) {
        credentials.expiration = QDateTime::fromString(expiration, Qt::ISODate);
        // An expiration that cannot be read counts as passed.
        if (!credentials.expiration.isValid())
            credentials.expiration = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    }
    return credentials;
}

ObjectStorageClient::ObjectStorageClient(StorageCredentials credentials) : m_credentials(std::move(credentials)) {}

QString ObjectStorageClient::encodeKey(const QString &key)
{
    QStringList segments;
    for (const QString &segment : key.split(QLatin1Char('/'))) {
        QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(segment));
        // Percent-encoding leaves dots alone, and a URL parser would resolve a bare "." or ".."
        // segment as a path step. Only whole segments are changed: "a/../b c.txt" becomes
        // "a/%2E%2E/b%20c.txt".
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            encoded.replace(QLatin1Char('.'), QStringLiteral("%2E"));
        segments << encoded;
    }
    return segments.join(QLatin1Char('/'));
}

QString ObjectStorageClient::objectAddress(const QString &key) const
{
    QString endpoint = m_credentials.endpoint;
    while (endpoint.endsWith(QLatin1Char('/')))
        endpoint.chop(1);
    return endpoint + QLatin1Char('/') + m_credentials.bucket + QLatin1Char('/') + encodeKey(key);
}

QString ObjectStorageClient::authorization(const QString &contentType, const QString &date, const QString &key) const
{
    // The empty second line stands for the Content-MD5 value, which is not sent. Type and date
    // must match the request's headers byte for byte.
    QByteArray toSign = "PUT\n\n" + contentType.toUtf8() + '\n' + date.toUtf8() + '\n';
    if (!m_credentials.securityToken.isEmpty())
        toSign += "x-oss-security-token:" + m_credentials.securityToken.toUtf8() + '\n';
    // The resource is "/bucket/key" without the host: bucket "b" and key "x y" are signed as
    // "/b/x%20y".
    toSign += '/' + m_credentials.bucket.toUtf8() + '/' + encodeKey(key).toLatin1();
    const QByteArray signature = hmacSha1(m_credentials.accessKeySecret.toUtf8(), toSign).toBase64();
    return QStringLiteral("OSS %1:%2").arg(m_credentials.accessKeyId, QString::fromLatin1(signature));
}

bool ObjectStorageClient::putFile(const QString &key, const QString &filePath, int timeoutMs, QString *error) const
{
    PutOptions options;
    options.timeoutMs = timeoutMs;
    return putFile(key, filePath, options, error);
}

bool ObjectStorageClient::putFile(const QString &key, const QString &filePath, const PutOptions &options,
                                  QString *error) const
{
    // The error text is written only on failure; after a success it keeps what the caller had in
    // it.
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_credentials.isComplete())
        return fail(QStringLiteral("incomplete storage credentials"));
    if (!HttpTransfer::isHttps(m_credentials.endpoint))
        return fail(QStringLiteral("the storage endpoint is not https"));
    if (key.isEmpty())
        return fail(QStringLiteral("empty object key"));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(filePath));

    const QString contentType = QStringLiteral("application/octet-stream");
    // Taken once, because the Date header and the signature must carry the same text.
    const QString date = httpDate();
    HttpCall call;
    call.method = "PUT";
    call.url = objectAddress(key);
    call.headers << ("Content-Type: " + contentType.toUtf8()) << ("Date: " + date.toUtf8())
                 << ("Authorization: " + authorization(contentType, date, key).toUtf8());
    if (!m_credentials.securityToken.isEmpty())
        call.headers << ("x-oss-security-token: " + m_credentials.securityToken.toUtf8());
    // The call only points at the local file object, which stays open until perform has returned.
    call.upload = &file;
    call.uploadSize = file.size();
    call.timeoutMs = options.timeoutMs;
    call.stallTimeoutMs = options.stallTimeoutMs;
    call.followSameOriginRedirects = false;
    call.cancel = options.cancel;
    call.progress = options.progress;
    const HttpAnswer answer = HttpTransfer::perform(call);
    // A refused request is reported by its HTTP status, a broken transfer by the transfer's own
    // error text.
    if (!answer.ok())
        return fail(answer.transferred ? QStringLiteral("storage answered HTTP %1").arg(answer.status) : answer.error);
    return true;
}
