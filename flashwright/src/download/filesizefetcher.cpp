#include "download/filesizefetcher.h"

#include "os/httpranges.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

FileSizeFetcher::FileSizeFetcher(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &FileSizeFetcher::onFinished);
}

void FileSizeFetcher::fetchFileSize()
{
    m_reply = m_manager->get(QNetworkRequest(m_url));
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileSizeFetcher::onMetaDataChanged);
}

void FileSizeFetcher::onMetaDataChanged()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    if (reply->hasRawHeader("Content-Length")) {
        m_fileSize = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        qDebug() << "File size:" << m_fileSize << "bytes";
    } else if (reply->hasRawHeader("Content-Range")) {
        const qint64 total = HttpRanges::totalOfContentRange(reply->rawHeader("Content-Range"));
        if (total >= 0) {
            m_fileSize = total;
            qDebug() << "File size:" << m_fileSize << "bytes";
        } else {
            qCritical() << "Could not determine file size from Content-Range header.";
        }
    }
    reply->abort();
}

void FileSizeFetcher::onFinished(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        qCritical() << "Error fetching file size:" << reply->errorString();
        // Our own abort after the headers is no failure once the size is known.
        if (m_fileSize <= 0)
            retry();
    } else {
        qDebug() << "Request completed.";
        m_retryCount = 0;
    }
    reply->deleteLater();
    if (reply == m_reply)
        m_reply = nullptr;
}

void FileSizeFetcher::retry()
{
    if (m_retryCount >= m_maxRetries) {
        qCritical() << "Max retries reached. Giving up.";
        return;
    }
    ++m_retryCount;
    qDebug() << "Retrying... Attempt" << m_retryCount << "of" << m_maxRetries;
    fetchFileSize();
}
