#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One byte range of a file, downloaded into its own segment file: resumed from the bytes the
// file already holds and retried on its own after a failure.
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    enum State { Running = 0, Done = 1, Paused = 2, Failed = -1 };

    FileDownloader(const QUrl &url, const QString &segmentPath, QObject *parent = nullptr);

    void setRange(qint64 startOffset, qint64 endOffset, qint64 totalSize);
    // Tests shorten the waits; 20 retries 1000 ms apart by default.
    void setRetryPolicy(int maxRetries, int delayMs);

    void start();
    void pause();
    void resume();
    void PauseOrResume();
    void retryDownload();

    int state() const { return m_state; }
    qint64 bytesReceived() const { return m_bytesReceived; }
    // Failed with no retry left.
    bool failedForGood() const { return m_state == Failed && m_gaveUp; }
    // The server answered a part of the file with the whole file: the segment stopped.
    bool serverIgnoresRange() const { return m_rangeIgnored; }

private slots:
    void onFinished(QNetworkReply *reply);
    void onErrorOccurred(int code);
    void onMetaDataChanged();
    void onDownloadProgress(qint64 received, qint64 total);
    void onReadyRead();

private:
    void dropReply();

    qint64 m_bytesReceived = 0;
    qint64 m_startOffset = 0;
    qint64 m_endOffset = 0;
    QString m_segmentPath;
    qint64 m_totalFileSize = 0;
    qint64 m_existingBytes = 0;
    int m_state = Running;
    int m_retryCount = 0;
    int m_maxRetries = 20;
    int m_retryDelayMs = 1000;
    bool m_gaveUp = false;
    bool m_rangeRequested = false;
    bool m_rangeIgnored = false;
    QUrl m_url;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    qint64 m_totalSize = 0;
};
