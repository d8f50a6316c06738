/*
 * Installs a default scene in one blocking call: look up the archive's address, download, unpack,
 * move the result in. A local event loop waits for the downloader and then for the unpacker; their
 * signals quit it, and a flag tells success from failure. The work happens in a temporary folder
 * inside the root that goes when the call returns. The root's own entries change only in the last
 * stage, which is undone when a move fails.
 */
#include "store/parsejsonfromhttps.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "kxlibrary/zipmanager.h"
#include "store/download/downloader.h"
#include "store/storenames.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QUrl>
#include <QtDebug>

#include <memory>

ParseJsonFromHttps::ParseJsonFromHttps(QObject *parent) : QObject(parent) {}

QString ParseJsonFromHttps::defaultSceneListUrl()
{
    const QString address = Utilities::settingsValue(QStringLiteral("DefaultScenes/ListUrl")).toString();
    return address.isEmpty() ? QStringLiteral("https://download.trevix.example/Trevix/defaultScenes/default-scenes.json") : address;
}

void ParseJsonFromHttps::setTimeouts(int connectMs, int inactivityMs)
{
    // Both values must be positive or neither is taken: (5000, 0) leaves both time-outs as they
    // were.
    if (connectMs > 0 && inactivityMs > 0) {
        m_connectTimeoutMs = connectMs;
        m_inactivityTimeoutMs = inactivityMs;
    }
}

bool ParseJsonFromHttps::GetSceneFile(const QString &root, const QString &folderName)
{
    // The name becomes part of the archive's path below, so a separator or ".." in it is refused
    // before that path is built.
    if (!StoreNames::isPlainFileName(folderName) || root.isEmpty() || !QDir().mkpath(root)) {
        qWarning().noquote() << "Default scene refused:" << folderName;
        return false;
    }
    // The list.
    Downloader lookup;
    lookup.setTimeouts(kListTimeoutMs, kListTimeoutMs);
    const QByteArray list = lookup.downloadAppInformation(defaultSceneListUrl(), true);
    QString address;
    // An empty or malformed list parses to an empty object, so the loop finds nothing and the
    // empty address fails the https check below. The first entry with the folder name decides;
    // later duplicates are not looked at.
    for (const QJsonValue &value : QJsonDocument::fromJson(list).object().value(QStringLiteral("scenes")).toArray()) {
        const QJsonObject scene = value.toObject();
        if (scene.value(QStringLiteral("folderName")).toString() == folderName) {
            address = scene.value(QStringLiteral("downloadURL")).toString();
            break;
        }
    }
    const QUrl url(address);
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qWarning().noquote() << "Default scene" << folderName << "has no https archive in the list";
        return false;
    }

    // The archive, into a staging folder of the root so that moving in is a rename.
    QTemporaryDir staging(QDir(root).filePath(QStringLiteral(".scene-XXXXXX")));
    if (!staging.isValid())
        return false;
    const QString archive = QDir(staging.path()).filePath(folderName + QStringLiteral(".zip"));
    std::unique_ptr<QProgressDialog> dialog;
    if (m_showsProgress) {
        dialog = std::make_unique<QProgressDialog>();
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setCancelButton(nullptr);
        dialog->setLabelText(LanguageUtilities::instance()->getTranslation(QStringLiteral("DownloadingDefaultScene"),
                                                                            QStringLiteral("Downloading the default scene…")));
        dialog->setMinimumDuration(0);
        dialog->setRange(0, 0);
        dialog->show();
    }
    Downloader downloader;
    downloader.setTimeouts(m_connectTimeoutMs, m_inactivityTimeoutMs);
    QEventLoop loop;
    bool downloaded = false;
    // The share is computed in 64 bits and scaled to 0..1000, because the byte counts of a large
    // archive may exceed the int the dialog takes: 5,000,000 of 20,000,000 bytes gives 250. While
    // the total is unknown the range stays 0 to 0, a busy indicator.
    connect(&downloader, &Downloader::sigDownloadProgress, &loop, [&dialog](qint64 received, qint64 total) {
        if (dialog && total > 0) {
            dialog->setRange(0, 1000);
            dialog->setValue(int(received * 1000 / total));
        }
    });
    connect(&downloader, &Downloader::sigDownloadCompleted, &loop, [&] {
        downloaded = true;
        loop.quit();
    });
    connect(&downloader, &Downloader::sigDownloadError, &loop, [&loop] { loop.quit(); });
    // A refused download returns here, before the loop is entered to wait for it.
    if (!downloader.downloadAsync(address, archive, true))
        return false;
    loop.exec();
    if (!downloaded)
        return false;

    // Unpacked beside the archive, then moved in.
    const QString unpacked = QDir(staging.path()).filePath(QStringLiteral("content"));
    ZipManager zip(ZipManager::ZipLibrary);
    zip.setLimits(ZipManager::packageLimits());
    bool ok = false;
    connect(&zip, &ZipManager::unPackageFinish, &loop, [&] {
        ok = true;
        loop.quit();
    });
    connect(&zip, &ZipManager::unPackageError, &loop, [&](const QString &, const QString &reason, const QString &detail) {
        qWarning().noquote() << "Default scene archive refused:" << reason << detail;
        loop.quit();
    });
    if (dialog)
        dialog->setRange(0, 0);
    zip.unPackage(archive, unpacked, QByteArray(), QString());
    loop.exec();
    dialog.reset();
    // Hidden entries are listed too, so dot files of the archive are moved as well. An archive
    // that unpacks to nothing counts as a failure.
    const QFileInfoList entries = QDir(unpacked).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!ok || entries.isEmpty())
        return false;
    // What the archive holds replaces what the root has of the same names; the old copies
    // are kept until every entry is in.
    const QString suffix = QStringLiteral(".old-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    QStringList movedIn, setAside;
    bool moved = true;
    for (const QFileInfo &entry : entries) {
        const QString target = QDir(root).filePath(entry.fileName());
        if (QFileInfo::exists(target)) {
            if (!QFile::rename(target, target + suffix)) {
                moved = false;
                break;
            }
            // Recorded before the new entry moves in, so that a failure of that move still
            // restores the old copy.
            setAside << target;
        }
        if (!QFile::rename(entry.filePath(), target)) {
            moved = false;
            break;
        }
        movedIn << target;
    }
    if (!moved) {
        // The order matters: QFile::rename does not overwrite, so the new entries must go before
        // the old copies can take their names back. If "a" replaced an old "a" and "b" then fails,
        // the new "a" is deleted and "a.old-<time>" becomes "a" again.
        for (const QString &target : std::as_const(movedIn))
            Utilities::deleteFileOrFolder(target);
        for (const QString &target : std::as_const(setAside))
            QFile::rename(target + suffix, target);
        return false;
    }
    for (const QString &target : std::as_const(setAside))
        Utilities::deleteFileOrFolder(target + suffix);
    return true;
}
