/*
 * Runs one or two transcoding passes on a worker thread and returns the resulting file's bytes.
 * The calling thread stays in a local event loop meanwhile, so the dialogs keep painting and can
 * be cancelled. One shared atomic flag carries a cancel from the dialogs to the worker, and
 * progress travels back as calls queued to the loop. The worker uses the caller's locals by
 * reference, so it has to be waited for before convert returns.
 */
#include "screenmedia/screensaverconversion.h"

#include "screenmedia/engine/mediaconversion.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>

void ScreensaverConversion::disposeFolder(const QString &folder)
{
    // An empty path must not get as far as removeRecursively, since a QDir made from an empty path
    // means the current directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (QFile::moveToTrash(folder))
        return;
    if (!QDir(folder).removeRecursively())
        qWarning() << "Cannot recycle screensaver conversion directory:" << folder;
}

QByteArray ScreensaverConversion::convert(const QString &sourcePath, QProgressDialog *firstDialog,
                                          QProgressDialog *secondDialog, bool movForm)
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/trevix-screensaver-XXXXXX"));
    // FolderStep disposes of the folder instead, so that the trash is tried first. Being a local
    // object, it does so on every return, and after the file opened further down has been closed,
    // as locals are destroyed in reverse order.
    folder.setAutoRemove(false);
    struct FolderStep
    {
        QString path;
        ~FolderStep() { ScreensaverConversion::disposeFolder(path); }
    } folderStep{folder.isValid() ? folder.path() : QString()};
    if (!firstDialog || !secondDialog || !folder.isValid())
        return QByteArray();

    const QString mp4Path = folder.filePath(QStringLiteral("output.mp4"));
    const QString finalPath = movForm ? folder.filePath(QStringLiteral("output.mov")) : mp4Path;
    QEventLoop loop;
    QPointer<QProgressDialog> first(firstDialog), second(secondDialog);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    bool success = false;
    bool finished = false;
    for (QProgressDialog *dialog : {firstDialog, secondDialog}) {
        // A dialog that is destroyed counts as cancelled. With the loop as context object, these
        // connections end when convert returns.
        QObject::connect(dialog, &QProgressDialog::canceled, &loop, [cancel] { cancel->store(true); });
        QObject::connect(dialog, &QObject::destroyed, &loop, [cancel] { cancel->store(true); });
    }
    // Called on the worker thread. Widgets may be touched only on the GUI thread, so the change is
    // queued to the loop, which lives there.
    const auto update = [&loop, cancel, first, second](int pass, int value) {
        QMetaObject::invokeMethod(&loop, [cancel, first, second, pass, value] {
            if (cancel->load())
                return;
            QProgressDialog *dialog = pass == 1 ? first.data() : second.data();
            if (pass == 2 && value == 0 && first)
                first->reset();
            if (!dialog)
                return;
            if (value == 0) {
                dialog->reset();
                dialog->setMinimumDuration(0);
            }
            dialog->setValue(value);
            // setValue can process events when the dialog is modal, so a cancel or the dialog's
            // destruction may happen inside it. The second look at the flag keeps show from being
            // called then.
            if (value == 0 && !cancel->load())
                dialog->show();
        }, Qt::QueuedConnection);
    };
    const MediaConversion::CancelCallback cancelled = [cancel] { return cancel->load(); };

    QThread *worker = QThread::create([&, cancelled] {
        // Starting at -1 lets the first 0 through. Repeats are dropped: 12, 12, 13 queues two
        // updates, not three.
        int last[2] = {-1, -1};
        const auto report = [&](int pass, int value) {
            if (last[pass - 1] == value)
                return;
            last[pass - 1] = value;
            update(pass, value);
        };
        // No exception may leave the thread's function, so each one becomes an ordinary failure.
        try {
            report(1, 0);
            MediaConversion::VideoOptions firstPass;
            firstPass.width = 0;
            firstPass.height = 0;
            firstPass.scale = 0.7;
            firstPass.frameRate = 30;
            firstPass.bitRate = 37000;
            firstPass.rotation = 0;
            firstPass.codecId = 7;
            if (!MediaConversion::transcodeVideo(sourcePath, mp4Path, firstPass, cancelled,
                                                 [&](int value) { report(1, value); })) {
                success = false;
                return;
            }
            // For the MP4 form the work ends here, and output.mp4 is the result.
            if (cancelled() || !movForm) {
                success = !cancelled();
                return;
            }
            report(2, 0);
            MediaConversion::VideoOptions secondPass;
            secondPass.width = 320;
            secondPass.height = 480;
            secondPass.scale = 1.0;
            secondPass.frameRate = 0;
            secondPass.bitRate = 8000000;
            secondPass.rotation = 180;
            secondPass.codecId = 7;
            success = MediaConversion::transcodeVideo(mp4Path, finalPath, secondPass, cancelled,
                                                      [&](int value) { report(2, value); })
                      && !cancelled();
        } catch (const std::exception &error) {
            qWarning() << "Screensaver conversion failed:" << error.what();
            success = false;
        } catch (...) {
            qWarning() << "Screensaver conversion failed";
            success = false;
        }
    });
    if (!worker)
        return QByteArray();
    // Connected before the start and queued, so a worker that ends before exec is entered still
    // gets its quit delivered.
    QObject::connect(worker, &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    }, Qt::QueuedConnection);
    worker->start(QThread::InheritPriority);
    loop.exec();
    // The loop can also end because the application quits. Raising the flag then asks the worker
    // to stop early, so the wait below need not last for the whole conversion.
    if (!finished)
        cancel->store(true);
    worker->wait();
    delete worker;
    // Progress updates still queued refer to the loop only; they die with it.
    for (QProgressDialog *dialog : {first.data(), second.data()})
        if (dialog)
            dialog->reset();
    if (!success || cancel->load())
        return QByteArray();
    QFile file(finalPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    // A read error may leave part of the file in bytes, and a truncated video must not be
    // returned.
    return file.error() == QFileDevice::NoError ? bytes : QByteArray();
}
