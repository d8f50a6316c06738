/*
 * Keeps a map from request id to request and target path. addNewDownloadItem enters a request,
 * points it at a partial file and accepts it; its state changes then lead to updateDownloadItem,
 * which takes the entry out once the download has ended and renames or removes the partial file.
 */
#include "qtcefdownloadmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <QtDebug>

QtCefDownloadManager::QtCefDownloadManager(QObject *parent) : QObject(parent) {}

QtCefDownloadManager::~QtCefDownloadManager()
{
    for (const Entry &entry : std::as_const(m_items)) {
        if (entry.item)
            entry.item->cancel();
    }
    m_items.clear();
}

QString QtCefDownloadManager::partialPath(const QString &targetPath, quint32 id)
{
    const QFileInfo target(targetPath);
    // The id keeps two downloads to the same target apart: /tmp/a.zip with id 7 is written to
    // /tmp/.a.zip.7.part. Partial and target share a folder, so the final step is a plain rename.
    return target.absolutePath() + QStringLiteral("/.%1.%2.part").arg(target.fileName()).arg(id);
}

void QtCefDownloadManager::addNewDownloadItem(QWebEngineDownloadRequest *item, const QString &targetPath)
{
    if (!item)
        return;
    const quint32 id = item->id();
    // Entries are found by id, so a replaced request must stop reporting here: its end would take
    // the new request's entry.
    if (m_items.contains(id) && m_items.value(id).item && m_items.value(id).item != item)
        m_items.value(id).item->disconnect(this);
    m_items.insert(id, Entry{item, targetPath});

    const QFileInfo partial(partialPath(targetPath, id));
    QDir().mkpath(partial.absolutePath());
    item->setDownloadDirectory(partial.absolutePath());
    item->setDownloadFileName(partial.fileName());
    connect(item, &QWebEngineDownloadRequest::stateChanged, this, [this, item] { updateDownloadItem(item); });
    item->accept();
}

void QtCefDownloadManager::updateDownloadItem(QWebEngineDownloadRequest *item)
{
    if (!item || !m_items.contains(item->id()))
        return;
    const QWebEngineDownloadRequest::DownloadState state = item->state();
    const bool completed = state == QWebEngineDownloadRequest::DownloadCompleted;
    const bool ended = completed || state == QWebEngineDownloadRequest::DownloadCancelled
                       || state == QWebEngineDownloadRequest::DownloadInterrupted;
    if (!ended)
        return;
    // Taken out before the files are touched, so a further state change of this request finds no
    // entry and returns.
    const Entry entry = m_items.take(item->id());
    const QString partial = partialPath(entry.targetPath, item->id());
    if (!completed) {
        QFile::remove(partial);
        return;
    }
    // Only now does the download take the place of an existing file of the same name.
    if (QFileInfo(entry.targetPath).isFile() || QFileInfo(entry.targetPath).isSymLink())
        QFile::remove(entry.targetPath);
    if (!QFile::rename(partial, entry.targetPath)) {
        qWarning().noquote() << "Download could not be moved into place:" << entry.targetPath;
        QFile::remove(partial);
        return;
    }
    emit sigItemDownloadComplete(entry.targetPath);
}
