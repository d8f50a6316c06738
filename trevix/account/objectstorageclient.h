#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <functional>

// Temporary credentials for uploads, as the account service hands them out.
struct StorageCredentials
{
    QString endpoint; // "https://host[:port]"
    QString bucket;
    QString accessKeyId;
    QString accessKeySecret;
    QString securityToken;
    QDateTime expiration; // invalid: none given

    bool isComplete() const
    {
        return !endpoint.isEmpty() && !bucket.isEmpty() && !accessKeyId.isEmpty() && !accessKeySecret.isEmpty();
    }
    bool isExpired(const QDateTime &now) const { return expiration.isValid() && expiration <= now; }

    // From the "data" object of the service's answer ("expiration" in ISO 8601).
    static StorageCredentials fromJson(const QJsonObject &data);
};

// Puts one file into object storage with a signed PUT (HMAC-SHA1 over the request line and
// the security token, as object stores of this kind expect), streamed from the file on
// libcurl. Blocking: callers run it off the GUI thread. The secret and the token never
// appear in a log line.
class ObjectStorageClient
{
public:
    explicit ObjectStorageClient(StorageCredentials credentials);

    // Object keys are text, not paths: each "/"-separated segment is percent-encoded (dots
    // of "." and ".." too), and the encoded form is what is sent and signed.
    static QString encodeKey(const QString &key);

    // The object's address once uploaded: "<endpoint>/<bucket>/<encoded key>".
    QString objectAddress(const QString &key) const;

    struct PutOptions
    {
        int timeoutMs = 120000; // 0: no total limit
        int stallTimeoutMs = 0;
        const std::atomic_bool *cancel = nullptr;
        std::function<void(qint64 sent, qint64 total)> progress;
    };
    // Fails for an endpoint that is not https, an unreadable file, a file that changes size
    // during the upload, a refused request and a cancel.
    bool putFile(const QString &key, const QString &filePath, const PutOptions &options,
                 QString *error = nullptr) const;
    bool putFile(const QString &key, const QString &filePath, int timeoutMs, QString *error = nullptr) const;

    // The "Authorization" value for a PUT of the given key (exposed for tests).
    QString authorization(const QString &contentType, const QString &date, const QString &key) const;

private:
    StorageCredentials m_credentials;
};
