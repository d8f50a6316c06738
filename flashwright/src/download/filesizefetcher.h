#pragma once

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Asks the server for a file's size with a GET whose body is never read: the headers give
// "Content-Length" or the total of "Content-Range", then the request is aborted.
class FileSizeFetcher : public QObject
{
    Q_OBJECT

public:
    explicit FileSizeFetcher(const QUrl &url, QObject *parent = nullptr);

    void fetchFileSize();
    qint64 fileSize() const { return m_fileSize; }

private slots:
    void onMetaDataChanged();
    void onFinished(QNetworkReply *reply);

private:
    void retry();

    qint64 m_fileSize = 0;
    int m_maxRetries = 999;
    int m_retryCount = 0;
    QUrl m_url;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
};
