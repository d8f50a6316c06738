/*
 * Runs archive packing and unpacking on worker threads and reports through signals on the
 * manager's thread. The public calls fill a Job and pass it to startJob, which runs it through
 * ArchiveEngine on a private pool; the worker stores the result and queues a last call that clears
 * m_busy and lets deliver emit the outcome. m_busy is a plain bool used only on the manager's
 * thread, so jobs must be started and cancelled there; m_cancel is the atomic flag shared with the
 * worker.
 */
#include "kxlibrary/zipmanager.h"

#include "kxlibrary/archiveengine.h"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// One request with its result; kind tells which of pack and unpack is filled. The worker writes
// result before it posts the final call, and the manager reads it only in that call, so no lock is
// needed.
struct ZipManager::Job
{
    enum Kind { Pack, Unpack } kind = Pack;
    ArchiveEngine::PackRequest pack;
    ArchiveEngine::UnpackRequest unpack;
    QString copyPath; // unpacking through a copy made after the check
    ArchiveEngine::Result result;
};

namespace {

QThreadPool &archivePool()
{
    // A pool of its own, so that long archive work never starves the global pool.
    static QThreadPool pool;
    // All managers share these two threads. A third job waits in the pool's queue, while its
    // manager already counts as busy.
    pool.setMaxThreadCount(2);
    return pool;
}

} // namespace

ZipManager::ZipManager(ZipLibraryType, QObject *parent)
    : QObject(parent), m_cancel(std::make_shared<std::atomic_bool>(false))
{
}

ZipManager::~ZipManager()
{
    // The flag goes up before the wait so that the engine can stop early; otherwise destruction
    // would last until the whole archive is done.
    m_cancel->store(true);
    m_worker.waitForFinished();
}

ZipManager::Limits ZipManager::packageLimits()
{
    Limits limits;
    limits.maxEntries = 50000;
    limits.maxEntryBytes = qint64(64) * 1024 * 1024;
    limits.maxTotalBytes = qint64(256) * 1024 * 1024;
    limits.maxArchiveBytes = archiveBytesFor(limits);
    return limits;
}

qint64 ZipManager::archiveBytesFor(const Limits &limits)
{
    if (limits.maxTotalBytes <= 0)
        return 0;
    // For packageLimits this gives 268435456 + 50000 * 1024 = 319635456 bytes. A total of 0 or
    // less returns 0 above, which means no limit on the archive file either, and a negative entry
    // count adds nothing.
    return limits.maxTotalBytes + qMax<qint64>(0, limits.maxEntries) * 1024;
}

void ZipManager::set7zipLibraryFilePath(const QString &)
{
}

void ZipManager::cancel()
{
    // Ignored when idle. If the worker has finished but its final call is still queued, the flag
    // is set without changing the result, and the next startJob resets it.
    if (m_busy)
        m_cancel->store(true);
}

void ZipManager::package(const QString &archivePath, const QString &folderPath, bool contentsAtRoot,
                         const QString &password, int compressionLevel)
{
    auto job = std::make_shared<Job>();
    job->kind = Job::Pack;
    // Filled by position, so the order here must match the fields of PackRequest. The skip filter
    // travels with the job to the worker and must not rely on running on the manager's thread.
    job->pack = {archivePath, folderPath, contentsAtRoot, password, compressionLevel, m_packSkip};
    startJob(job);
}

std::shared_ptr<ZipManager::Job> ZipManager::unpackJob(const QString &archivePath, const QString &destinationFolder,
                                                       const QByteArray &nameEncoding, const QString &password) const
{
    auto job = std::make_shared<Job>();
    job->kind = Job::Unpack;
    job->unpack.archivePath = archivePath;
    job->unpack.destinationFolder = destinationFolder;
    job->unpack.nameEncoding = nameEncoding;
    job->unpack.password = password;
    // The limits are taken at the time of the call; a later setLimits affects only jobs created
    // after it.
    job->unpack.limits = {m_limits.maxEntries, m_limits.maxEntryBytes, m_limits.maxTotalBytes, m_limits.maxArchiveBytes};
    return job;
}

void ZipManager::unPackage(const QString &archivePath, const QString &destinationFolder,
                           const QByteArray &nameEncoding, const QString &password, bool flag)
{
    Q_UNUSED(flag)
    startJob(unpackJob(archivePath, destinationFolder, nameEncoding, password));
}

void ZipManager::unPackageThroughCopy(const QString &archivePath, const QString &copyPath,
                                      const QString &destinationFolder, const QByteArray &nameEncoding,
                                      const QString &password)
{
    auto job = unpackJob(archivePath, destinationFolder, nameEncoding, password);
    job->copyPath = copyPath;
    startJob(job);
}

void ZipManager::startJob(std::shared_ptr<Job> job)
{
    if (m_busy) {
        // One job per manager: the refused call still gets its one result, after the return.
        job->result.reason = QStringLiteral("The archive manager is busy with another job");
        // m_busy stays untouched on this path, because it belongs to the job that is still
        // running.
        QMetaObject::invokeMethod(this, [this, job] { deliver(job); }, Qt::QueuedConnection);
        return;
    }
    m_busy = true;
    // Clears a cancel left from the previous job, which would stop this one at once. It has to
    // happen before the worker starts, so that a cancel meant for the new job is not wiped.
    m_cancel->store(false);
    // The worker holds its own reference, because the hooks carry only a raw pointer to the flag.
    const auto cancel = m_cancel;
    // The worker only posts to this object; the destructor waits for it, so the pointer is
    // valid for as long as the worker runs, and posted calls die with the object.
    m_worker = QtConcurrent::run(&archivePool(), [this, job, cancel] {
        ArchiveEngine::Hooks hooks;
        hooks.cancel = cancel.get();
        const bool packing = job->kind == Job::Pack;
        const QString archive = packing ? job->pack.archivePath : job->unpack.archivePath;
        hooks.progress = [this, packing, archive](int percent) {
            // Progress, info and the final call are queued to the same object with equal priority,
            // so they arrive in the order posted and the result comes last.
            QMetaObject::invokeMethod(this, [this, packing, archive, percent] {
                if (packing)
                    emit packageProgress(archive, QString::number(percent));
                else
                    emit unPackageProgress(archive, QString::number(percent));
            }, Qt::QueuedConnection);
        };
        hooks.info = [this](const QString &text) {
            QMetaObject::invokeMethod(this, [this, text] { emit packageInfo(text); }, Qt::QueuedConnection);
        };
        if (packing)
            job->result = ArchiveEngine::pack(job->pack, hooks);
        else if (!job->copyPath.isEmpty())
            job->result = ArchiveEngine::unpackThroughCopy(job->unpack, job->copyPath, hooks);
        else
            job->result = ArchiveEngine::unpack(job->unpack, hooks);
        QMetaObject::invokeMethod(this, [this, job] {
            // Cleared before deliver, so that a slot on the result signal can start the next job
            // straight away; in the other order that job would be refused as busy.
            m_busy = false;
            deliver(job);
        }, Qt::QueuedConnection);
    });
}

void ZipManager::deliver(const std::shared_ptr<Job> &job)
{
    const ArchiveEngine::Result &r = job->result;
    if (job->kind == Job::Pack) {
        if (r.ok) {
            emit packageFinish(job->pack.archivePath);
        } else {
            // packageError has a single text, so both parts are joined as "reason: detail", or the
            // reason stands alone when there is no detail. unPackageError passes them separately.
            emit packageError(r.detail.isEmpty() ? r.reason : r.reason + QStringLiteral(": ") + r.detail);
        }
        return;
    }
    if (r.ok)
        emit unPackageFinish(job->unpack.destinationFolder, r.topName);
    else
        emit unPackageError(job->unpack.archivePath, r.reason, r.detail);
}
