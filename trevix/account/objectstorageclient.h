#pragma once

#include <QString>

// Temporary credentials for one upload, as the account service hands them out.
struct StorageCredentials
{
    QString endpoint; // "https://host[:port]"
    QString bucket;
    QString accessKeyId;
    QString accessKeySecret;
    QString securityToken;

    bool isComplete() const
    {
        return !endpoint.isEmpty() && !bucket.isEmpty() && !accessKeyId.isEmpty() && !accessKeySecret.isEmpty();
    }
};

// Puts one file into object storage with a signed PUT (HMAC-SHA1 over the request line,
// as object stores of this kind expect), on libcurl. Blocking: callers run it off the GUI
// thread. The secret never appears in a log line.
class ObjectStorageClient
{
public:
    explicit ObjectStorageClient(StorageCredentials credentials);

    // The object's address once uploaded: "<endpoint>/<bucket>/<key>".
    QString objectAddress(const QString &key) const;

    bool putFile(const QString &key, const QString &filePath, int timeoutMs, QString *error = nullptr) const;

    // The "Authorization" value for a PUT of the given key (exposed for tests).
    QString authorization(const QString &contentType, const QString &date, const QString &key) const;

private:
    StorageCredentials m_credentials;
};
