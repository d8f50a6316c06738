#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTimer;

// Downloads files and small documents over HTTP(S).
//
// A file download writes "<target>.part" and renames it over the target only once every
// byte has arrived, so a failed, timed-out or cancelled download leaves the target as it
// was. Two time-outs bound every request: the connect time-out until the answer's headers
// arrive, and the inactivity time-out between any two pieces of data after that.
class Downloader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultConnectTimeoutMs = 10000;
    static constexpr int kDefaultInactivityTimeoutMs = 30000;

    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;

    // Whether the system reports a way to the internet (NetworkManager through
    // QNetworkInformation). True when no backend answers or the state is unknown, so a
    // machine without NetworkManager is never taken for offline.
    bool checkIsNetworkOnline() const;
    // Tests answer the question instead of the system (nullopt: no backend answers).
    using OnlineProbe = std::function<std::optional<bool>()>;
    static void setOnlineProbe(OnlineProbe probe);

    // Blocking GET on a thread of its own, bounded by the time-outs and by the size limit
    // (a document's, 1 MiB, unless setMaximumBytes names another); the body, or empty (and
    // sigDownloadError) on any failure. Redirects are followed when asked, never from https
    // to http.
    QByteArray downloadAppInformation(const QString &address, bool followRedirects);

    // One GET of the address into the target; false (after sigDownloadError) for a bad
    // address, an empty target, a download already running or a target that cannot be
    // written. Ends in sigDownloadCompleted or sigDownloadError.
    bool downloadAsync(const QString &address, const QString &targetPath, bool followRedirects);

    // A HEAD first; when it names a size and "Accept-Ranges: bytes", the file comes in
    // `parts` ranged GETs side by side (only when multiPart), each of which must answer 206
    // with its own Content-Range and length; otherwise (or when any part answers anything
    // else) one plain GET. Redirects are followed, never to a less safe scheme.
    bool readyToDownload(const QString &address, const QString &targetPath, int parts, bool multiPart);

    // Both in milliseconds and positive; ignored while a download runs.
    void setTimeouts(int connectTimeoutMs, int inactivityTimeoutMs);
    // The most a download may bring (0, the default for files: no limit). An answer that
    // announces more, or sends more, fails with AnswerLimit::refusal and leaves no file.
    // Ignored while a download runs.
    void setMaximumBytes(qint64 bytes);
    int connectTimeoutMs() const { return m_connectTimeoutMs; }
    int inactivityTimeoutMs() const { return m_inactivityTimeoutMs; }

    bool isRunning() const { return m_running; }
    // Whether the last file download came in ranged parts.
    bool lastDownloadWasRanged() const { return m_lastRanged; }
    // Stops the running download: sigDownloadError(OperationCanceledError), the partial file
    // is removed and the target stays as it was.
    void cancel();

    // Authorities trusted besides the system's (a test or staging server's own). Without
    // them, the file SSL_CERT_FILE names is trusted as well when that is set.
    static void setTrustedCertificates(const QList<QSslCertificate> &certificates);
    // The authorities trusted besides the system's, as every download uses them: the ones
    // set, else those of the file SSL_CERT_FILE names (the release notes view trusts these).
    static QList<QSslCertificate> trustedAuthorities();
    static QString partPath(const QString &targetPath) { return targetPath + QStringLiteral(".part"); }
    // Whether the address is one a download may use: http or https with a host.
    static bool isDownloadableAddress(const QUrl &url);

signals:
    void sigDownloadProgress(qint64 received, qint64 total);
    void sigDownloadCompleted(const QString &fileName);
    void sigDownloadError(QNetworkReply::NetworkError error, const QString &errorString);

private:
    struct Part
    {
        QPointer<QNetworkReply> reply;
        QTimer *timer = nullptr;
        qint64 start = 0;
        qint64 end = 0; // exclusive; 0 with start 0 for a plain GET of unknown size
        qint64 written = 0;
        bool headersSeen = false;
        bool done = false;
    };

    QNetworkRequest makeRequest(const QUrl &url, bool followRedirects) const;
    bool begin(const QString &address, const QString &targetPath);
    void startProbe(const QUrl &url, int parts);
    void startSingle(const QUrl &url);
    void startRanged(const QUrl &url, qint64 size, int parts);
    void watch(Part &part);
    void onPartHeaders(int index);
    void onPartData(int index);
    void onPartFinished(int index);
    void onPartTimeout(int index);
    void dropParts();
    // The ranged answer was not what was asked for: all parts go, one GET instead.
    void fallBackToSingle();
    void finishSuccess();
    void fail(QNetworkReply::NetworkError error, const QString &text);
    void emitProgress();
    // Fails the download when the bytes pass the size limit.
    bool refuseOverLimit(qint64 bytes);
    QNetworkAccessManager *manager();

    QNetworkAccessManager *m_manager = nullptr;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    int m_inactivityTimeoutMs = kDefaultInactivityTimeoutMs;
    qint64 m_maxBytes = 0;
    bool m_running = false;
    bool m_ranged = false;
    bool m_lastRanged = false;
    bool m_followRedirects = true;
    QUrl m_url;
    QString m_target;
    std::unique_ptr<QFile> m_file;
    QList<Part> m_parts;
    QPointer<QNetworkReply> m_probe;
    QTimer *m_probeTimer = nullptr;
    qint64 m_total = -1;
    qint64 m_lastTold = -1;
};
