#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
struct StorageCredentials;

// The REST client of the account service: what the crash reports need of it. Every call
// blocks until it finishes or times out, so callers run it off the GUI thread. The service
// address is the setting "Account/ServiceUrl".
class KXHttpRequest : public QObject
{
    Q_OBJECT
public:
    explicit KXHttpRequest(QObject *parent = nullptr);

    static QString serviceUrl();
    static void setServiceUrl(const QString &url);

    // Limits (tests make them short).
    void setUploadTimeoutMs(int ms) { m_uploadTimeoutMs = ms; }
    void setRequestTimeoutMs(int ms) { m_requestTimeoutMs = ms; }

    // Fetches temporary storage credentials, then uploads the file under the key. On success
    // the object's address goes to *address (emptied first) and the result is true.
    bool uploadCrashFile(const QString &key, const QString &filePath, QString *address = nullptr);

    // Posts one error-log record and waits for the answer.
    bool postAddErrorLogRequest(const QString &description, const QString &deviceName, const QString &softName,
                                const QString &dumpAddress, const QString &logAddress, const QString &version,
                                int logFileCount);

    // Asynchronous GET of an https address (Content-Type "application/json", no token
    // headers), answered once on the caller's thread: onHttpRequestReturn with the body, or
    // onHttpRequestReturnError. path is the address without its query, which may carry secrets.
    void getHttpRequest_zdy(const QString &url, int timeoutMs = 3000);
    // Certificates trusted besides the system's (a test server's own).
    static void setTrustedCertificates(const QList<QSslCertificate> &certificates);

signals:
    void onHttpRequestReturn(const QString &path, const QString &tag1, const QString &tag2, const QString &body);
    void onHttpRequestReturnError(const QString &path, int code, const QString &error);

private:
    bool fetchCredentials(StorageCredentials *credentials);

    int m_uploadTimeoutMs = 120000;
    int m_requestTimeoutMs = 15000;
    QNetworkAccessManager *m_network = nullptr;
};
