#include "mainwindow/startphaserecovery.h"

#include "common/utilities.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace {

const QStringList kManifestNames = {QStringLiteral("manifest.json"), QStringLiteral("manifest.loadingPackage")};

bool hasManifest(const QDir &folder)
{
    for (const QString &name : kManifestNames) {
        if (folder.exists(name))
            return true;
    }
    return false;
}

bool pluginEntryExists(const QString &entry)
{
    if (QFileInfo::exists(entry))
        return true;
    for (const char *suffix : {".html", ".js", ".mjs", ".cjs", ".app"}) {
        if (QFileInfo::exists(entry + QLatin1String(suffix)))
            return true;
    }
    return false;
}

void setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

} // namespace

QString StartPhaseRecovery::exceptionFolder(const QString &category)
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/ExceptionFiles/") + category);
}

bool StartPhaseRecovery::isPackageDamaged(const QString &packagePath, bool isScene, QString *reason)
{
    const QFileInfo info(packagePath);
    if (!info.exists() || !info.isDir()) {
        setReason(reason, QStringLiteral("package directory does not exist"));
        return true;
    }
    const QDir folder(packagePath);
    if (!hasManifest(folder)) {
        setReason(reason, QStringLiteral("manifest file does not exist"));
        return true;
    }
    const QJsonObject manifest = Utilities::getManifestJsonData(packagePath);
    if (manifest.isEmpty()) {
        setReason(reason, QStringLiteral("manifest file cannot be parsed"));
        return true;
    }

    if (isScene) {
        const QString root = QDir::cleanPath(packagePath);
        QDirIterator it(packagePath, kManifestNames, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString parent = QDir::cleanPath(QFileInfo(file).absolutePath());
            if (parent == root)
                continue;
            if (Utilities::getManifestJsonData(parent).isEmpty()) {
                setReason(reason, QStringLiteral("child manifest file cannot be parsed: %1").arg(file));
                return true;
            }
        }
        return false;
    }

    QString codePath = manifest.value(QStringLiteral("CodePathMac")).toString();
    if (codePath.isEmpty())
        codePath = manifest.value(QStringLiteral("CodePath")).toString();
    if (codePath.isEmpty())
        return false;
    const QString entry = folder.filePath(codePath);
    if (pluginEntryExists(entry))
        return false;
    setReason(reason, QStringLiteral("plugin entry file does not exist: %1").arg(entry));
    return true;
}

bool StartPhaseRecovery::movePackageToExceptionFolder(const QString &packagePath, const QString &category,
                                                      QString *newPath)
{
    const QFileInfo source(packagePath);
    if (!source.exists() && !source.isSymLink()) {
        qWarning().noquote() << "Damaged package no longer exists, nothing can be moved:" << packagePath;
        return false;
    }
    const QString targetFolder = exceptionFolder(category);
    if (!QDir().mkpath(targetFolder)) {
        qCritical().noquote() << "Failed to create exception folder:" << targetFolder;
        return false;
    }
    QString name = source.fileName();
    if (QFileInfo::exists(QDir(targetFolder).filePath(name)))
        name = QStringLiteral("%1_%2").arg(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz")));
    const QString target = QDir(targetFolder).filePath(name);

    bool moved = false;
    if (source.isDir())
        moved = QDir(source.absolutePath()).rename(source.fileName(), target);
    else
        moved = QFile::rename(source.absoluteFilePath(), target);
    if (!moved) {
        qCritical().noquote() << "Failed to move damaged package to exception folder:" << source.absoluteFilePath()
                              << "->" << target;
        return false;
    }
    if (newPath)
        *newPath = QDir::toNativeSeparators(target);
    return true;
}

bool StartPhaseRecovery::repairSceneRoot()
{
    const QString root = QDir::cleanPath(QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()));
    const QFileInfo info(root);
    if (info.isDir() || (!info.exists() && !info.isSymLink()))
        return true;
    QString moved;
    if (!movePackageToExceptionFolder(root, QStringLiteral("Profiles"), &moved)) {
        qCritical().noquote() << "The scene folder is not a folder and cannot be set aside:" << QDir::toNativeSeparators(root);
        return false;
    }
    qCritical().noquote() << "The scene folder was not a folder; it was set aside in the exception folder:" << moved;
    if (!QDir().mkpath(root)) {
        qCritical().noquote() << "The scene folder cannot be made:" << QDir::toNativeSeparators(root);
        return false;
    }
    return true;
}

void StartPhaseRecovery::recover(int phase, const QString &errorInfo)
{
    switch (phase) {
    case 1:
        qCritical().noquote() << "An exception was detected when the program was started last time (checking the "
                                 "operating environment), error message:"
                              << errorInfo;
        Utilities::deleteFileOrFolder(QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/data")));
        break;
    case 3:
        qCritical().noquote() << "An exception was detected when the program was started last time (loading the scene "
                                 "file), corresponding to the scene:"
                              << errorInfo;
        if (!errorInfo.isEmpty())
            recoverScene(errorInfo);
        break;
    case 4:
        qCritical().noquote() << "An exception was detected when the program was started last time (plug-in loading), "
                                 "corresponding to the plug-in:"
                              << errorInfo;
        if (!errorInfo.isEmpty())
            recoverPlugin(QDir::toNativeSeparators(errorInfo));
        break;
    default:
        break;
    }
}

void StartPhaseRecovery::recoverScene(const QString &folderName)
{
    const QString root = Utilities::getTrevixProfilePath();
    const QString package = QDir::toNativeSeparators(QDir(root).filePath(folderName));
    if (!Utilities::isPathStrictlyInside(root, package)) {
        qWarning().noquote() << "The scene named by the start marker lies outside the scene folder and is left alone:"
                             << package;
        return;
    }
    QString reason;
    if (!isPackageDamaged(package, true, &reason)) {
        qWarning().noquote() << "The scene package passed the integrity check and will be kept:" << package;
        return;
    }
    QString moved;
    if (movePackageToExceptionFolder(package, QStringLiteral("Profiles"), &moved))
        qCritical().noquote() << "Damaged scene package moved to exception folder:" << reason << moved;
}

void StartPhaseRecovery::recoverPlugin(const QString &packagePath)
{
    const QString root = Utilities::getTrevixPluginsPath();
    if (!Utilities::isPathStrictlyInside(root, packagePath)) {
        qWarning().noquote() << "The plugin named by the start marker is not an installed plugin and is left alone:"
                             << packagePath;
        return;
    }
    QString reason;
    if (!isPackageDamaged(packagePath, false, &reason)) {
        qWarning().noquote() << "The plugin package passed the integrity check and will be kept:" << packagePath;
        return;
    }
    QString moved;
    if (movePackageToExceptionFolder(packagePath, QStringLiteral("Plugins"), &moved))
        qCritical().noquote() << "Damaged plugin package moved to exception folder:" << reason << moved;
}
