#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;
struct StorageCredentials;

// The REST client of the account service, one object per request. Every endpoint is the
// service's base address (the setting "Account/ServiceUrl", by default the edition's
// "AccountServiceUrl") followed by "/interface" and the path. Only https is spoken, and
// requests carrying a token follow redirects only on the same origin.
//
// The asynchronous calls run their transfer on a worker and answer on the object's thread:
// onHttpRequestReturnError first when the transfer failed or the service answered with an
// error status, then onHttpRequestReturn always. The blocking calls are for workers; GUI
// callers use the asynchronous forms.
class KXHttpRequest : public QObject
{
    Q_OBJECT
public:
    explicit KXHttpRequest(QObject *parent = nullptr);
    ~KXHttpRequest() override;

    static QString serviceUrl();
    static void setServiceUrl(const QString &url);
    // base + "/interface" + path
    static QString endpoint(const QString &path);
    // The credential the crash-report endpoints take in their "token" header, the setting
    // "Account/CrashUploadToken". There is no built-in value: while it is empty no crash
    // upload is attempted.
    static QString crashUploadToken();
    static void setCrashUploadToken(const QString &token);

    // Limits and the clock that judges credential expiry (tests make them short or fixed).
    void setUploadTimeoutMs(int ms) { m_uploadTimeoutMs = ms; }
    void setRequestTimeoutMs(int ms) { m_requestTimeoutMs = ms; }
    void setCredentialsTimeoutMs(int ms) { m_credentialsTimeoutMs = ms; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // POST of body to endpoint(path) with "Authorization" and "satoken" set to the token,
    // "Content-Type" "application/json" and "Lang" ("zh-CN" when zhFlag). Returns at once.
    void postHttpRequest2(const QString &token, const QString &path, const QString &tag, const QString &tag2,
                          const QByteArray &body, bool zhFlag);
    // The same as a GET without a body.
    void getHttpRequest2(const QString &token, const QString &path, const QString &tag, const QString &tag2,
                         bool zhFlag = false);

    // Asynchronous GET of an https address (Content-Type "application/json", no token
    // headers). path is the address without its query, which may carry secrets.
    void getHttpRequest_zdy(const QString &url, int timeoutMs = 3000);

    // Synchronous GET on a private thread, aborted at the deadline: the body, or empty for an
    // invalid or non-https address, a transfer error, an error status or no answer in time.
    QByteArray blockingGetWithTimeout(const QString &url, int timeoutMs);

    // Fetches temporary credentials ("/user/oss/sts", token headers, 10000 ms), refuses
    // incomplete, expired or other-bucket ones, then stores the file under the key. Blocking;
    // non-zero on success, 0 on every failure (each logged as a warning).
    int uploadFileToALiYunOSS(const QString &token, const QString &bucket, const QString &key, const QString &filePath);
    // The same on a worker: sigUploadProgress while it runs, sigUploadFinished once.
    void uploadFileToALiYunOSSAsync(const QString &token, const QString &bucket, const QString &key,
                                    const QString &filePath);
    // Stops a running asynchronous upload; it finishes with 0 and the storage keeps nothing.
    void cancelUpload();

    // Fetches crash-report storage credentials, then uploads the file under the key. On
    // success the object's address goes to *address (emptied first) and the result is true.
    bool uploadCrashFile(const QString &key, const QString &filePath, QString *address = nullptr);

    // Posts one error-log record and waits for the answer.
    bool postAddErrorLogRequest(const QString &description, const QString &deviceName, const QString &softName,
                                const QString &dumpAddress, const QString &logAddress, const QString &version,
                                int logFileCount);

    // Certificates trusted besides the system's (a test server's own).
    static void setTrustedCertificates(const QList<QSslCertificate> &certificates);

signals:
    void onHttpRequestReturn(const QString &path, const QString &tag1, const QString &tag2, const QString &body);
    void onHttpRequestReturnError(const QString &path, int code, const QString &error);
    void sigUploadProgress(qint64 sent, qint64 total);
    void sigUploadFinished(int result, const QString &address);

private:
    struct Delivery;
    struct UploadJob;
    static int runUpload(const UploadJob &job, QString *address);
    UploadJob uploadJob(const QString &token, const QString &bucket, const QString &key, const QString &filePath) const;
    static void deliver(const std::shared_ptr<Delivery> &delivery, std::function<void(KXHttpRequest *)> answer);
    void sendTokenRequest(const QByteArray &method, const QString &token, const QString &path, const QString &tag,
                          const QString &tag2, const QByteArray &body, bool zhFlag);

    int m_uploadTimeoutMs = 120000;
    int m_requestTimeoutMs = 15000;
    int m_credentialsTimeoutMs = 10000;
    std::function<QDateTime()> m_clock;
    QString m_path, m_tag, m_tag2;
    std::shared_ptr<Delivery> m_delivery;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QNetworkAccessManager *m_network = nullptr;
};
