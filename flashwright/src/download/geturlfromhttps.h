#pragma once

#include <QJsonDocument>
#include <QObject>
#include <QUrl>

// One address fetched whole over HTTP(S) in a local event loop, with a time-out: the raw
// body, the body as JSON, or one device's download address of a firmware document.
class GetUrlFromHttps : public QObject
{
    Q_OBJECT
public:
    explicit GetUrlFromHttps(const QUrl &url = QUrl(), QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }

    // Why a fetch gave nothing.
    struct Failure
    {
        bool timedOut = false;
        QString error; // the reply's error text; empty on a time-out or success
    };

    // The body; empty on an invalid address, an error or the time-out.
    QByteArray fetchRaw(int timeoutMs, Failure *failure = nullptr);
    // The body as JSON; null when empty or not JSON.
    QJsonDocument fetchJson(int timeoutMs);
    // The "downloadURL" of the document's CurrentVersion member named by the key.
    QString fetchCurrentDownloadUrl(const QString &documentUrl, const QString &key, int timeoutMs);

private:
    QUrl m_url;
};
