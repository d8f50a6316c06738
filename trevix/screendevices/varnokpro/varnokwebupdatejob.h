#pragma once

#include <QLockFile>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class Downloader;
class ZipManager;

// One attempt to bring the Varnokpro keyboard's web page up to date: reads the edition's
// update information, fetches the newer page archive over HTTPS, unpacks it and swaps it in
// for the current page, putting the old page back when the swap fails. Holds a lock file
// over the keyboard web folder for its whole life, so that one update runs at a time (also
// between program instances); its work folder goes with it.
class VarnokWebUpdateJob : public QObject
{
    Q_OBJECT
public:
    // Moving a folder (rename); tests make it fail.
    using FolderMover = std::function<bool(const QString &from, const QString &to)>;

    VarnokWebUpdateJob(const QString &root, QObject *parent = nullptr);
    ~VarnokWebUpdateJob() override;

    // False when the lock is held elsewhere or the work folder could not be made.
    bool isReady() const { return m_ready; }
    // Starts with the download of the update information; false when it did not start.
    bool start(const QString &informationAddress);

    // The page version of a folder: "version" of its "version.json" beside an "index.html";
    // empty when either is missing.
    static QString pageVersion(const QString &folder);
    static void setFolderMover(FolderMover mover);
    // How long the job stays after unpacking (10 s); tests shorten it.
    static void setLingerMs(int ms);

signals:
    // The new page is in place.
    void sigInstalled();

private:
    void onDownloadCompleted(const QString &fileName);
    void onDownloadError(QNetworkReply::NetworkError error, const QString &text);
    void onInformation(const QString &path);
    void onArchive(const QString &path);
    void onUnpackError(const QString &archive, const QString &reason, const QString &detail);
    void onUnpackFinished(const QString &folder, const QString &name);
    void install(const QString &accepted);
    void finishLater(int ms);

    QString m_root;
    QLockFile m_lock;
    QTemporaryDir m_work;
    Downloader *m_downloader = nullptr;
    std::unique_ptr<ZipManager> m_unpacker;
    bool m_extractionFailed = false;
    bool m_ready = false;
    QString m_expectedSha256;
};
