/*
 * Replaces the "page" folder under the job's root with a newer one through a chain of asynchronous
 * steps: the information is downloaded, its version is compared with the installed page, then the
 * archive is downloaded, unpacked and renamed into place. One Downloader serves both downloads,
 * and one completion slot tells them apart by file path. The files are staged in a temporary
 * folder inside the root, beside the page they will replace. Once the first download has started,
 * the job ends itself with deleteLater, so it must live on the heap and needs a running event
 * loop. A caller has to ask isReady before start, because start does not look at it.
 */
#include "screendevices/varnokpro/varnokwebupdatejob.h"

#include "os/answerlimit.h"

#include "common/utilities.h"
#include "kxlibrary/zipmanager.h"
#include "store/download/downloader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace {

// A static inside the function exists from its first use, whatever order the program's other
// statics are built in. An empty function means the plain rename.
VarnokWebUpdateJob::FolderMover &folderMover()
{
    static VarnokWebUpdateJob::FolderMover mover;
    return mover;
}

std::atomic<int> g_lingerMs{10000};

// A rename does not replace an existing target, so install has to clear the page path before it
// moves the new page there.
bool moveFolder(const QString &from, const QString &to)
{
    if (folderMover())
        return folderMover()(from, to);
    return QDir().rename(from, to);
}

bool isHttps(const QString &address)
{
    const QUrl url(address);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString sha256Of(const QString &path)
{
    QFile file(path);
    // The empty result for an unreadable file can't equal a non-empty expected digest, so
    // onArchive treats that file as a mismatch.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    // toHex writes lower-case digits, which is why onInformation lowers the expected digest before
    // storing it.
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

void VarnokWebUpdateJob::setFolderMover(FolderMover mover)
{
    folderMover() = std::move(mover);
}

void VarnokWebUpdateJob::setLingerMs(int ms)
{
    g_lingerMs = ms;
}

QString VarnokWebUpdateJob::pageVersion(const QString &folder)
{
    if (!QFileInfo::exists(folder + QStringLiteral("/index.html")))
        return QString();
    QFile file(folder + QStringLiteral("/version.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Malformed JSON, a missing key or a version that is not a string all fall through to an empty
    // string, so callers have one value to test for "no page".
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("version")).toString();
}

VarnokWebUpdateJob::VarnokWebUpdateJob(const QString &root, QObject *parent)
    : QObject(parent), m_root(root), m_lock(root + QStringLiteral("/page-update.lock")),
      m_work(root + QStringLiteral("/.page-update-XXXXXX"))
{
    // Zero turns off expiry by age. With QLockFile's default, a lock older than 30 seconds counts
    // as stale, and an update can easily take longer than that.
    m_lock.setStaleLockTime(0);
    // A zero timeout means no waiting: a second job for the same root is simply not ready.
    m_ready = m_lock.tryLock(0) && m_work.isValid();
    m_downloader = new Downloader(this);
    connect(m_downloader, &Downloader::sigDownloadError, this, &VarnokWebUpdateJob::onDownloadError);
    connect(m_downloader, &Downloader::sigDownloadCompleted, this, &VarnokWebUpdateJob::onDownloadCompleted);
}

VarnokWebUpdateJob::~VarnokWebUpdateJob()
{
    // The unpacker goes while the work folder still exists. The members follow in reverse order of
    // declaration, so the folder is removed before the lock is released.
    m_unpacker.reset();
    // QTemporaryDir removes the work folder unless told to keep it; QLockFile unlocks.
}

bool VarnokWebUpdateJob::start(const QString &informationAddress)
{
    m_downloader->setTimeouts(15000, 15000);
    // The information is a document; the page archive after it is bounded by the unpacker.
    m_downloader->setMaximumBytes(AnswerLimit::kDocumentBytes);
    // On false the job is not deleted here, so it stays with the caller.
    return m_downloader->downloadAsync(informationAddress, m_work.filePath(QStringLiteral("metadata.json")), true);
}

void VarnokWebUpdateJob::finishLater(int ms)
{
    // With the job as context object the timer dies with it, so a job deleted earlier gets no late
    // call.
    QTimer::singleShot(ms, this, &QObject::deleteLater);
}

void VarnokWebUpdateJob::onDownloadCompleted(const QString &fileName)
{
    // This relies on the path coming back exactly as start passed it to the downloader; anything
    // else is taken for the archive.
    if (fileName == m_work.filePath(QStringLiteral("metadata.json")))
        onInformation(fileName);
    else
        onArchive(fileName);
}

void VarnokWebUpdateJob::onDownloadError(QNetworkReply::NetworkError error, const QString &text)
{
    qWarning().noquote() << "Varnok web update download failed:"
                         << QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error))
                         << text;
    // Deletion is deferred because this slot is called by the downloader, a child that would be
    // destroyed along with the job.
    deleteLater();
}

void VarnokWebUpdateJob::onInformation(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        deleteLater();
        return;
    }
    // Missing or malformed levels become empty objects, so bad information shows up as an empty
    // remote version and ends at the test below.
    const QJsonObject web = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("VarnokWeb")).toObject();
    const QString remote = web.value(QStringLiteral("Version")).toString();
    const QString address = web.value(QStringLiteral("downloadURL")).toString();
    QString local = pageVersion(m_root + QStringLiteral("/page"));
    // With no installed page there is still a version to compare, so a first installation takes
    // the same path as an update.
    if (local.isEmpty())
        local = QStringLiteral("0.0.0");
    if (remote.isEmpty() || !isHttps(address) || !Utilities::haveNewVersion(local, remote)) {
        deleteLater();
        return;
    }
    // An optional digest of the archive: a page that runs scripts is taken only as published.
    m_expectedSha256 = web.value(QStringLiteral("sha256")).toString().trimmed().toLower();
    // These replace the limits from start: the document size bound must not stay in force for the
    // archive.
    m_downloader->setTimeouts(60000, 60000);
    m_downloader->setMaximumBytes(0);
    qInfo() << "Varnok web background download started";
    if (!m_downloader->downloadAsync(address, m_work.filePath(QStringLiteral("page.zip")), true))
        deleteLater();
}

void VarnokWebUpdateJob::onArchive(const QString &path)
{
    // The check comes before unpacking, so a mismatching archive leaves no files behind except
    // itself, and that goes with the work folder.
    if (!m_expectedSha256.isEmpty() && sha256Of(path) != m_expectedSha256) {
        qWarning() << "Varnok web update archive does not match its sha256";
        deleteLater();
        return;
    }
    const QString unpacked = m_work.filePath(QStringLiteral("unpacked"));
    if (!QDir().mkpath(unpacked)) {
        deleteLater();
        return;
    }
    m_unpacker = std::make_unique<ZipManager>(ZipManager::SevenZipLibrary);
    m_unpacker->set7zipLibraryFilePath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Frameworks/7z.so"));
    // Queued connections run the slots from the event loop and not inside the unpacker's own call.
    // They are made before unPackage so that no early signal is missed.
    connect(m_unpacker.get(), &ZipManager::unPackageError, this, &VarnokWebUpdateJob::onUnpackError, Qt::QueuedConnection);
    connect(m_unpacker.get(), &ZipManager::unPackageFinish, this, &VarnokWebUpdateJob::onUnpackFinished,
            Qt::QueuedConnection);
    m_unpacker->unPackage(path, unpacked, QByteArray("utf-8"), QString(), true);
}

void VarnokWebUpdateJob::onUnpackError(const QString &archive, const QString &, const QString &)
{
    // Set so that a finish signal arriving after the error does not install a partly unpacked
    // folder.
    m_extractionFailed = true;
    qWarning().noquote() << "Varnok web update extraction failed:" << archive;
    finishLater(g_lingerMs);
}

void VarnokWebUpdateJob::onUnpackFinished(const QString &folder, const QString &name)
{
    if (m_extractionFailed)
        return;
    // Scheduled before the checks, so each return below still ends the job. The timer fires from
    // the event loop, hence after install has returned, even with a linger of 0.
    finishLater(g_lingerMs);
    // The canonical form resolves links and ".." and is empty for a path that does not exist, so
    // the comparison below works on real locations.
    const QString root = QFileInfo(m_work.filePath(QStringLiteral("unpacked"))).canonicalFilePath();
    QString candidate = QFileInfo(QDir(folder).filePath(name)).canonicalFilePath();
    // Files may lie directly in the archive or in a folder within it; a page at the top wins over
    // the reported name.
    if (!root.isEmpty() && !pageVersion(root).isEmpty())
        candidate = root;
    // The added slash matters: without it a sibling such as "unpacked-2" would pass as lying
    // inside "unpacked".
    const bool inside = !root.isEmpty() && !candidate.isEmpty()
        && (candidate == root || candidate.startsWith(root + QLatin1Char('/')));
    if (!inside || pageVersion(candidate).isEmpty()) {
        qWarning() << "Varnok web update archive has no valid page";
        return;
    }
    install(candidate);
}

// Swaps by two renames: the current page goes to "previous" in the work folder, then the accepted
// folder takes its place. The page path is empty in between, so a failed second step has to move
// the old page back.
void VarnokWebUpdateJob::install(const QString &accepted)
{
    const QString page = m_root + QStringLiteral("/page");
    const QString previous = m_work.filePath(QStringLiteral("previous"));
    const bool hadPage = QFileInfo::exists(page);
    // If this first move fails, the new page is not tried and the current one stays in use.
    if (hadPage && !moveFolder(page, previous)) {
        qWarning() << "Varnok web update could not move the current page";
        return;
    }
    if (moveFolder(accepted, page)) {
        qInfo() << "Varnok web background update installed";
        // The old page still lies in the work folder and is removed with it when the job ends.
        emit sigInstalled();
        return;
    }
    qWarning() << "Varnok web update could not install the extracted page";
    if (hadPage && !moveFolder(previous, page)) {
        // The work folder now holds the sole copy of the old page, which the automatic removal
        // would delete.
        m_work.setAutoRemove(false);
        qCritical().noquote() << "Varnok web update could not restore the previous page:" << previous;
    }
}
