#include "download/threadfiledownloader.h"

#include "controller/flashwrightpaths.h"
#include "download/filedownloader.h"
#include "download/filesizefetcher.h"
#include "language/languageutilities.h"
#include "os/httpranges.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// One turn of the worker's wait: 100 ms in which the replies of this thread are served as
// their data arrives (not only after a sleep), then the caller reports progress.
void pollOnce()
{
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
}

}

ThreadFileDownloader::ThreadFileDownloader(QObject *parent)
    : QObject(parent)
{
}

ThreadFileDownloader::~ThreadFileDownloader()
{
    clearSegments();
}

void ThreadFileDownloader::setWaits(int sizeTimeoutMs, int segmentRetries, int segmentRetryDelayMs)
{
    m_sizeTimeoutMs = sizeTimeoutMs;
    m_segmentRetries = segmentRetries;
    m_segmentRetryDelayMs = segmentRetryDelayMs;
}

void ThreadFileDownloader::clearSegments()
{
    qDeleteAll(m_segments);
    m_segments.clear();
}

void ThreadFileDownloader::label(const char *key, const QString &fallback)
{
    emit setStateLabel(flashwrightText(key, fallback));
}

void ThreadFileDownloader::log(const QString &text) const
{
    if (m_log)
        m_log(text);
}

QList<QPair<qint64, qint64>> ThreadFileDownloader::segmentRanges(qint64 size, int segments)
{
    return HttpRanges::split(size, segments);
}

bool ThreadFileDownloader::mergeExeFiles(const QStringList &segmentPaths, const QString &targetPath)
{
    QFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "Could not open target file for writing:" << targetPath;
        return false;
    }
    for (const QString &path : segmentPaths) {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            qWarning() << "Could not open source file for reading:" << path;
            return false;
        }
        while (!source.atEnd())
            target.write(source.read(1 << 20));
    }
    return true;
}

bool ThreadFileDownloader::copyLocalFile()
{
    const QString source = QUrl(url).toLocalFile().replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(source);
    if (!info.isFile() || info.size() < 1) {
        log(QStringLiteral("Local firmware URL is missing or empty: ") + source);
        return false;
    }
    if (info.absoluteFilePath().compare(QFileInfo(targetPath).absoluteFilePath(), Qt::CaseInsensitive) != 0) {
        QFile::remove(targetPath);
        if (!QFile::copy(source, targetPath)) {
            log(QStringLiteral("Could not copy firmware from local URL: ") + source);
            return false;
        }
    }
    emit setProgressBarValue(100);
    label("Current Status: Download Completed", QStringLiteral("Downloaded"));
    log(QStringLiteral("Local firmware URL copied successfully: ") + source);
    return true;
}

bool ThreadFileDownloader::TestDownload(int segments)
{
    emit setProgressBarValue(0);
    const QString folder = QFileInfo(targetPath).absolutePath();
    // The image is checked and then burned from this folder: it must be the user's alone.
    if (targetPath.isEmpty() || !FlashwrightPaths::ensurePrivateFolder(folder)) {
        qWarning() << "Could not create firmware download directory:" << folder;
        log(QStringLiteral("Could not create firmware download directory"));
        return false;
    }
    label("Current Status: Preparing download task...", QStringLiteral("Preparing"));
    qDebug() << "Preparing the download...";
    log(QStringLiteral("Begin To Downloader Json: ") + url);
    if (url.isEmpty()) {
        label("Current Status: Error 1", QStringLiteral("Download failed"));
        qDebug() << "url is null";
        log(QStringLiteral("ERR: Json url is null"));
        return false;
    }
    if (QUrl(url).isLocalFile())
        return copyLocalFile();

    auto fetcher = std::make_unique<FileSizeFetcher>(QUrl(url));
    label("Current Status: Waiting for server response...", QStringLiteral("Waiting for server"));
    fetcher->fetchFileSize();
    log(QStringLiteral("Wait Servier Return File Size..."));
    QElapsedTimer wait;
    wait.start();
    while (fetcher->fileSize() <= 0) {
        pollOnce();
        if (wait.elapsed() >= m_sizeTimeoutMs) {
            qWarning() << "Timeout reached!";
            log(QStringLiteral("wait server return timeout!"));
            return false;
        }
    }
    const qint64 size = fetcher->fileSize();
    log(QStringLiteral("AllDownloadFileSize: %1").arg(size));
    label("Current Status: Preparing to download...", QStringLiteral("Preparing"));
    log(QStringLiteral("Begin Download now..."));

    clearSegments();
    QStringList paths;
    const QList<QPair<qint64, qint64>> ranges = segmentRanges(size, segments);
    for (int i = 0; i < segments; ++i) {
        auto *segment = new FileDownloader(QUrl(url), targetPath + QStringLiteral("packet_") + QString::number(i));
        segment->setRetryPolicy(m_segmentRetries, m_segmentRetryDelayMs);
        segment->setRange(ranges.at(i).first, ranges.at(i).second, size);
        paths << targetPath + QStringLiteral("packet_") + QString::number(i);
        m_segments.append(segment);
        segment->start();
    }

    // Ends when every segment is done, or at once when one has failed for good.
    bool failed = false;
    for (;;) {
        pollOnce();
        bool done = true;
        qint64 received = 0;
        for (const FileDownloader *segment : std::as_const(m_segments)) {
            done = done && segment->state() == FileDownloader::Done;
            failed = failed || segment->failedForGood();
            received += segment->bytesReceived();
        }
        emit setProgressBarValue(qBound(0, int(double(received) * (100.0 / double(size))), 99));
        label("Current Status: Downloading...", QStringLiteral("Downloading"));
        if (done || failed)
            break;
    }
    fetcher.reset();

    // A server that ignores the range, or a range it cut short, must not reach the merge.
    for (int i = 0; i < segments && !failed; ++i) {
        const qint64 expected = ranges.at(i).second - ranges.at(i).first;
        if (QFileInfo(paths.at(i)).size() != expected) {
            log(QStringLiteral("Segment %1 holds %2 bytes instead of %3.").arg(i).arg(QFileInfo(paths.at(i)).size()).arg(expected));
            failed = true;
        }
    }
    bool merged = false;
    if (!failed) {
        label("Current Status: Download Complete - Please Wait", QStringLiteral("Downloaded"));
        label("Current Status: Merging Files...", QStringLiteral("Merging"));
        log(QStringLiteral("Now merge Files..."));
        merged = mergeExeFiles(paths, targetPath);
    }
    for (const QString &path : std::as_const(paths))
        QFile::remove(path);
    if (merged) {
        emit setProgressBarValue(100);
        label("Current Status: Download Completed", QStringLiteral("Downloaded"));
        log(QStringLiteral("merge Files Success"));
    } else {
        label("Current Status: File Merging Failed", QStringLiteral("Merge failed"));
        log(failed ? QStringLiteral("Download failed.") : QStringLiteral("merge Files Failed!"));
    }
    return merged;
}
