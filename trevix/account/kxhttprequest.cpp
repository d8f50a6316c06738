#include "kxhttprequest.h"

#include "account/objectstorageclient.h"
#include "common/utilities.h"

#include <QJsonDocument>
#include <QtDebug>

#include <curl/curl.h>

#include <memory>

namespace {

const QString kServiceUrlKey = QStringLiteral("Account/ServiceUrl");
const QString kDefaultServiceUrl = QStringLiteral("https://api.trevix.example");

struct HttpAnswer
{
    bool transferred = false;
    long status = 0;
    QByteArray body;
    QString error;
};

size_t collect(char *data, size_t size, size_t count, void *userData)
{
    static_cast<QByteArray *>(userData)->append(data, qsizetype(size * count));
    return size * count;
}

// One JSON request over libcurl; a POST when body is given.
HttpAnswer jsonRequest(const QString &url, const QByteArray *body, int timeoutMs)
{
    HttpAnswer answer;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        answer.error = QStringLiteral("cannot start an HTTP transfer");
        return answer;
    }
    // The service wants a per-request token of 32 characters; it carries no secret.
    const QByteArray token = "token: " + Utilities::getRandomString(32, true, false).toLatin1();
    curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, token.constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.constData());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    if (body) {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body->constData());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, long(body->size()));
    }
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        answer.error = QString::fromUtf8(curl_easy_strerror(result));
        return answer;
    }
    answer.transferred = true;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

QString endpoint(const QString &path)
{
    QString base = KXHttpRequest::serviceUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

} // namespace

KXHttpRequest::KXHttpRequest(QObject *parent) : QObject(parent) {}

QString KXHttpRequest::serviceUrl()
{
    return Utilities::settingsValue(kServiceUrlKey, kDefaultServiceUrl).toString();
}

void KXHttpRequest::setServiceUrl(const QString &url)
{
    Utilities::setSettingsValue(kServiceUrlKey, url);
}

bool KXHttpRequest::fetchCredentials(StorageCredentials *credentials)
{
    const HttpAnswer answer = jsonRequest(endpoint(QStringLiteral("/api/v1/oss/credentials")), nullptr,
                                          m_requestTimeoutMs);
    if (!answer.transferred || answer.status != 200) {
        qWarning().noquote() << "Storage credentials not received:"
                             << (answer.transferred ? QStringLiteral("HTTP %1").arg(answer.status) : answer.error);
        return false;
    }
    const QJsonObject data = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("data")).toObject();
    credentials->endpoint = data.value(QStringLiteral("endpoint")).toString();
    credentials->bucket = data.value(QStringLiteral("bucket")).toString();
    credentials->accessKeyId = data.value(QStringLiteral("accessKeyId")).toString();
    credentials->accessKeySecret = data.value(QStringLiteral("accessKeySecret")).toString();
    credentials->securityToken = data.value(QStringLiteral("securityToken")).toString();
    if (!credentials->isComplete()) {
        qWarning() << "Storage credentials incomplete";
        return false;
    }
    return true;
}

bool KXHttpRequest::uploadCrashFile(const QString &key, const QString &filePath, QString *address)
{
    if (address)
        address->clear();
    StorageCredentials credentials;
    if (!fetchCredentials(&credentials))
        return false;
    const ObjectStorageClient storage(credentials);
    QString error;
    if (!storage.putFile(key, filePath, m_uploadTimeoutMs, &error)) {
        qWarning().noquote() << "Upload of" << key << "failed:" << error;
        return false;
    }
    if (address)
        *address = storage.objectAddress(key);
    return true;
}

bool KXHttpRequest::postAddErrorLogRequest(const QString &description, const QString &deviceName,
                                           const QString &softName, const QString &dumpAddress,
                                           const QString &logAddress, const QString &version, int logFileCount)
{
    const QJsonObject record{
        {QStringLiteral("describe"), description},
        {QStringLiteral("version"), version},
        {QStringLiteral("platform"), QStringLiteral("linux")},
        {QStringLiteral("deviceName"), deviceName},
        {QStringLiteral("softName"), softName},
        {QStringLiteral("errorDmp"), dumpAddress},
        {QStringLiteral("errorTxt"), logAddress},
        {QStringLiteral("errorTxtCount"), logFileCount},
    };
    const QByteArray body = QJsonDocument(record).toJson(QJsonDocument::Compact);
    const HttpAnswer answer = jsonRequest(endpoint(QStringLiteral("/api/v1/errorLog/add")), &body, m_requestTimeoutMs);
    if (!answer.transferred || answer.status < 200 || answer.status >= 300) {
        qWarning().noquote() << "Error report not accepted:"
                             << (answer.transferred ? QStringLiteral("HTTP %1").arg(answer.status) : answer.error);
        return false;
    }
    return true;
}
