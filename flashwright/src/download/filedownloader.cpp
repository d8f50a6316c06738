#include "download/filedownloader.h"

#include "os/httpranges.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

FileDownloader::FileDownloader(const QUrl &url, const QString &segmentPath, QObject *parent)
    : QObject(parent)
    , m_segmentPath(segmentPath)
    , m_url(url)
{
    if (QSslSocket::supportsSsl()) {
        m_manager = new QNetworkAccessManager(this);
        connect(m_manager, &QNetworkAccessManager::finished, this, &FileDownloader::onFinished);
    } else {
        qCritical() << "SSL is not supported!";
    }
}

void FileDownloader::setRange(qint64 startOffset, qint64 endOffset, qint64 totalSize)
{
    m_startOffset = startOffset;
    m_endOffset = endOffset;
    m_totalFileSize = totalSize;
}

void FileDownloader::setRetryPolicy(int maxRetries, int delayMs)
{
    m_maxRetries = maxRetries;
    m_retryDelayMs = delayMs;
}

void FileDownloader::start()
{
    // Without a network manager the segment cannot run: it fails for good at once.
    if (!m_manager) {
        m_state = Failed;
        m_gaveUp = true;
        return;
    }
    if (QFileInfo::exists(m_segmentPath))
        m_existingBytes = QFileInfo(m_segmentPath).size();
    QNetworkRequest request(m_url);
    m_rangeRequested = false;
    if (m_existingBytes > 0) {
        qDebug() << "Resuming from byte:" << m_existingBytes;
        if (m_endOffset == 0)
            request.setRawHeader("Range", QStringLiteral("bytes=%1-").arg(m_existingBytes).toLatin1());
    }
    if (m_endOffset > 0) {
        if (m_existingBytes > 0) {
            m_bytesReceived = m_existingBytes;
            if (m_existingBytes + m_startOffset >= m_endOffset) {
                qDebug() << "Download complete";
                m_state = Done;
                return;
            }
        }
        request.setRawHeader("Range",
                             QStringLiteral("bytes=%1-%2").arg(m_startOffset + m_existingBytes).arg(m_endOffset - 1).toLatin1());
    }
    m_rangeRequested = request.hasRawHeader("Range");
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &FileDownloader::onDownloadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, [this](QNetworkReply::NetworkError code) { onErrorOccurred(int(code)); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileDownloader::onMetaDataChanged);
    m_state = Running;
}

void FileDownloader::dropReply()
{
    if (m_reply)
        disconnect(m_reply, nullptr, this, nullptr);
    m_reply = nullptr;
}

void FileDownloader::pause()
{
    if (m_state != Running)
        return;
    m_state = Paused;
    if (m_reply)
        m_reply->abort();
    qDebug() << "Download paused";
}

void FileDownloader::resume()
{
    if (m_state != Paused)
        return;
    qDebug() << "Resuming download";
    m_state = Running;
    dropReply();
    start();
}

void FileDownloader::PauseOrResume()
{
    if (m_state == Paused)
        resume();
    else
        pause();
}

void FileDownloader::retryDownload()
{
    if (m_retryCount >= m_maxRetries) {
        qCritical() << "Maximum retry attempts reached. Download failed.";
        m_gaveUp = true;
        return;
    }
    ++m_retryCount;
    qDebug() << "Retrying download. Attempt:" << m_retryCount;
    dropReply();
    QTimer::singleShot(m_retryDelayMs, this, &FileDownloader::start);
}

void FileDownloader::onReadyRead()
{
    if (m_state == Paused || !m_reply)
        return;
    QFile file(m_segmentPath);
    if (!file.open(QIODevice::Append)) {
        qCritical() << "Unable to open file for writing:" << m_segmentPath;
        m_reply->abort();
        return;
    }
    file.write(m_reply->readAll());
}

void FileDownloader::onDownloadProgress(qint64 received, qint64 total)
{
    if (m_state == Paused)
        return;
    qDebug() << "Download progress:" << received << "/" << total;
    if (received != 0 && total != 0) {
        m_bytesReceived = received + m_existingBytes;
        qDebug() << "CurrentPackDownloadSize: " << m_bytesReceived << "m_totalSize: " << m_totalSize;
    }
}

void FileDownloader::onMetaDataChanged()
{
    if (m_state == Paused || !m_reply)
        return;
    // 200 to a ranged request: the server sends the whole file, whatever was asked.
    if (m_rangeRequested && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        if (m_startOffset == 0 && m_endOffset == 0) {
            // The whole file was asked for anyway: it starts again from its first byte.
            QFile::resize(m_segmentPath, 0);
            m_existingBytes = 0;
            m_bytesReceived = 0;
        } else {
            qWarning() << "The server ignores byte ranges:" << m_url;
            m_rangeIgnored = true;
            m_state = Failed;
            m_gaveUp = true;
            QNetworkReply *reply = m_reply;
            dropReply();
            reply->abort();
            return;
        }
    }
    if (m_reply->hasRawHeader("Content-Range")) {
        m_totalSize = HttpRanges::totalOfContentRange(m_reply->rawHeader("Content-Range"));
    } else if (m_reply->hasRawHeader("Content-Length")) {
        m_totalSize = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    }
    qDebug() << "Total file size:" << m_totalSize;
}

void FileDownloader::onErrorOccurred(int code)
{
    if (m_state == Paused)
        return;
    qCritical() << "Network error occurred:" << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
    // Range not satisfiable: the segment file already holds the whole range.
    if (m_reply && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 416)
        m_state = Done;
    // The reply has failed already; it is dropped, not aborted a second time.
    if (m_state == Done) {
        qDebug() << "you download success";
        return;
    }
    m_state = Failed;
    retryDownload();
}

void FileDownloader::onFinished(QNetworkReply *reply)
{
    if (reply == m_reply && m_state != Paused && m_state != Failed) {
        if (reply->error() != QNetworkReply::NoError) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            qCritical() << "Download failed:" << reply->errorString();
            qDebug() << "state Code: " << status;
            m_state = status == 416 ? Done : Failed;
        } else {
            qDebug() << "Download completed successfully!";
            onReadyRead();
            m_state = Done;
        }
        dropReply();
    }
    reply->deleteLater();
}
