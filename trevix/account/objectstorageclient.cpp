#include "objectstorageclient.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

namespace {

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
    return QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
           + QStringLiteral(" GMT");
}

size_t readFromFile(char *buffer, size_t size, size_t count, void *userData)
{
    auto *file = static_cast<QFile *>(userData);
    const qint64 n = file->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

} // namespace

ObjectStorageClient::ObjectStorageClient(StorageCredentials credentials) : m_credentials(std::move(credentials)) {}

QString ObjectStorageClient::objectAddress(const QString &key) const
{
    QString endpoint = m_credentials.endpoint;
    while (endpoint.endsWith(QLatin1Char('/')))
        endpoint.chop(1);
    return endpoint + QLatin1Char('/') + m_credentials.bucket + QLatin1Char('/')
           + QString::fromLatin1(QUrl::toPercentEncoding(key, "/"));
}

QString ObjectStorageClient::authorization(const QString &contentType, const QString &date, const QString &key) const
{
    QByteArray toSign = "PUT\n\n" + contentType.toUtf8() + '\n' + date.toUtf8() + '\n';
    if (!m_credentials.securityToken.isEmpty())
        toSign += "x-oss-security-token:" + m_credentials.securityToken.toUtf8() + '\n';
    toSign += '/' + m_credentials.bucket.toUtf8() + '/' + key.toUtf8();
    const QByteArray signature = hmacSha1(m_credentials.accessKeySecret.toUtf8(), toSign).toBase64();
    return QStringLiteral("OSS %1:%2").arg(m_credentials.accessKeyId, QString::fromLatin1(signature));
}

bool ObjectStorageClient::putFile(const QString &key, const QString &filePath, int timeoutMs, QString *error) const
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_credentials.isComplete())
        return fail(QStringLiteral("incomplete storage credentials"));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(filePath));

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return fail(QStringLiteral("cannot start an HTTP transfer"));
    const QString contentType = QStringLiteral("application/octet-stream");
    const QString date = httpDate();
    const QByteArray url = objectAddress(key).toUtf8();
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, ("Content-Type: " + contentType).toUtf8().constData());
    headers = curl_slist_append(headers, ("Date: " + date).toUtf8().constData());
    headers = curl_slist_append(headers,
                                ("Authorization: " + authorization(contentType, date, key)).toUtf8().constData());
    if (!m_credentials.securityToken.isEmpty())
        headers = curl_slist_append(headers,
                                    ("x-oss-security-token: " + m_credentials.securityToken).toUtf8().constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);

    curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &file);
    curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK)
        return fail(QString::fromUtf8(curl_easy_strerror(result)));
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300)
        return fail(QStringLiteral("storage answered HTTP %1").arg(status));
    return true;
}
