#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QWebEngineDownloadRequest;

// Carries out the downloads a page starts. Each download is written under a temporary name
// beside its target and moved into place only once it has completed, so an existing file
// of that name is replaced by a complete download or not at all.
class QtCefDownloadManager : public QObject
{
    Q_OBJECT
public:
    explicit QtCefDownloadManager(QObject *parent = nullptr);
    ~QtCefDownloadManager() override; // cancels what is still running

    // Keeps the item under its id (an earlier one with the same id is dropped) and starts it
    // towards targetPath.
    void addNewDownloadItem(QWebEngineDownloadRequest *item, const QString &targetPath);

    // Called on every state change of a kept item: a completed one is moved into place and
    // reported, a cancelled or failed one is dropped with its partial file.
    void updateDownloadItem(QWebEngineDownloadRequest *item);

    int pendingCount() const { return m_items.size(); }

    // The temporary file a download to targetPath is written to.
    static QString partialPath(const QString &targetPath, quint32 id);

signals:
    void sigItemDownloadComplete(const QString &fullPath);

private:
    struct Entry
    {
        QPointer<QWebEngineDownloadRequest> item;
        QString targetPath;
    };
    QMap<quint32, Entry> m_items;
};
