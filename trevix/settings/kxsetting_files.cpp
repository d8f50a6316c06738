// The scene folders of one device, the exported scene files of a folder, and moving files
// aside into a "backup" folder.
#include "settings/kxsetting_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include <cstdio>

// Collects the subfolders of folder whose manifest.json names both the given model key and serial
// number. It reads and returns paths without changing anything on disk; a missing folder gives an
// empty list.
QStringList KXSetting::CheckManifestFilesAndDelete(const QString &folder, const QString &modelKey,
                                                   const QString &serialNumber)
{
    QStringList result;
    const QDir root(folder);
    if (!root.exists())
        return result;
    for (const QString &entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QString scene = root.filePath(entry);
        QFile manifest(QDir(scene).filePath(QStringLiteral("manifest.json")));
        if (!manifest.exists() || !manifest.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(manifest.readAll());
        // Text that does not parse gives a null document. A valid file with an array at the top
        // gets past this test, but its object() is empty, so the DeviceUUID test drops it.
        if (document.isNull())
            continue;
        const QJsonObject object = document.object();
        // A missing value reads as an empty string, which would otherwise match an empty modelKey.
        // The serial number has no such test: a manifest without it matches an empty serialNumber.
        if (!object.contains(QLatin1String("DeviceUUID")))
            continue;
        if (object.value(QLatin1String("DeviceUUID")).toString() == modelKey
            && object.value(QLatin1String("DeviceSerialNumber")).toString() == serialNumber)
            result.append(scene);
    }
    return result;
}

// Paths come grouped by extension, .trevixProfile first, and unsorted within a group.
QStringList KXSetting::readDefaultCurDevProfileFiles(const QString &folder)
{
    QStringList result;
    const QDir root(folder);
    if (!root.exists())
        return result;
    for (const QString &pattern : {QStringLiteral("*.trevixProfile"), QStringLiteral("*.polvekProfile")}) {
        for (const QString &name : root.entryList({pattern}, QDir::Files, QDir::Unsorted)) {
            const QString path = root.filePath(name);
            // Opened just to leave out files that cannot be read; the content is not looked at
            // here.
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                result.append(path);
        }
    }
    return result;
}

// Works on the top level alone: subfolders and hidden files are not in this listing and stay.
void KXSetting::deleteAllFilesInDirectory(const QString &folder)
{
    const QDir root(folder);
    if (!root.exists())
        return;
    for (const QString &name : root.entryList(QDir::Files, QDir::Unsorted))
        QFile::remove(root.filePath(name));
}

bool KXSetting::CutFileToDirectory(const QString &file, const QString &folder)
{
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        qCritical().noquote() << "Failed to create directory:" << folder;
        return false;
    }
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    // The file first reaches a temporary name beside the target (a copy when the two folders
    // lie on different file systems), which then replaces the target in one rename: a move
    // that fails half-way leaves the old target as it was.
    const QString staging = QDir(folder).filePath(QStringLiteral(".%1.moving").arg(QFileInfo(file).fileName()));
    // Neither QFile::rename nor QFile::copy overwrites, so a leftover from an interrupted move
    // would block both.
    QFile::remove(staging);
    bool copied = false;
    if (!QFile::rename(file, staging)) {
        if (!QFile::copy(file, staging)) {
            QFile::remove(staging);
            qCritical().noquote() << "Failed to copy file to:" << target;
            return false;
        }
        copied = true;
    }
    // QFile::rename refuses an existing target, hence the C function here.
    if (::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()) != 0) {
        qCritical().noquote() << "Failed to replace file:" << target;
        // After a copy the original is still in place and the staging file can go; after a rename
        // the staging file is the only one left, so it moves back.
        if (copied)
            QFile::remove(staging);
        else
            QFile::rename(staging, file);
        return false;
    }
    // The target is complete by now, so a source that cannot be removed gives a warning and still
    // counts as success.
    if (copied && !QFile::remove(file))
        qWarning().noquote() << "Moved, but the original stays:" << file;
    return true;
}

void KXSetting::traverseDirectoryAndCutFile(const QDir &folder)
{
    // The list is taken before the first move, so a backup folder created on the way is not
    // visited. Subfolders are skipped, not entered: /a/x.json goes to /a/backup/x.json, while /a/b
    // stays untouched.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir())
            CutFileToDirectory(entry.absoluteFilePath(), entry.absolutePath() + QStringLiteral("/backup"));
    }
}
