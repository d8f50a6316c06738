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

#include <algorithm>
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

bool ThreadFileDownloader::downloadSegments(const QList<QPair<qint64, qint64>> &ranges, qint64 size, bool ranged,
                                            QStringList &paths)
{
    clearSegments();
    for (int i = 0; i < ranges.size(); ++i) {
        const QString path = targetPath + QStringLiteral("packet_") + QString::number(i);
        auto *segment = new FileDownloader(QUrl(url), path);
        segment->setRetryPolicy(m_segmentRetries, m_segmentRetryDelayMs);
        // Without a range the segment is the whole file, asked for without a Range header.
        segment->setRange(ranges.at(i).first, ranged ? ranges.at(i).second : 0, size);
        paths << path;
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

    // A range the server cut short, or a file longer than announced, must not reach the merge.
    for (int i = 0; i < ranges.size() && !failed; ++i) {
        const qint64 expected = ranges.at(i).second - ranges.at(i).first;
        if (QFileInfo(paths.at(i)).size() != expected) {
            log(QStringLiteral("Segment %1 holds %2 bytes instead of %3.").arg(i).arg(QFileInfo(paths.at(i)).size()).arg(expected));
            failed = true;
        }
    }
    return !failed;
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

    QStringList paths;
    bool failed = !downloadSegments(segmentRanges(size, segments), size, true, paths);
    const bool rangesIgnored = std::any_of(m_segments.cbegin(), m_segments.cend(),
                                           [](const FileDownloader *segment) { return segment->serverIgnoresRange(); });
    if (failed && rangesIgnored) {
        // The server sends the whole file for every range: it comes as one piece, checked
        // against the size as the segments are.
        log(QStringLiteral("The server ignores byte ranges: downloading the file as one piece."));
        clearSegments();
        for (const QString &path : std::as_const(paths))
            QFile::remove(path);
        paths.clear();
        failed = !downloadSegments({{0, size}}, size, false, paths);
    }
    fetcher.reset();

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
