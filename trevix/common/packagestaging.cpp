#include "common/packagestaging.h"

#include "common/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

QString PackageStaging::stagingFolder(const QString &root, const QString &name)
{
    return root + QStringLiteral("/.") + name + QStringLiteral(".staging");
}

bool PackageStaging::stage(const QString &source, const QString &staging, const Copier &copier)
{
    Utilities::deleteDir(staging);
    const bool copied = copier ? copier(source, staging) : Utilities::copyDirectoryFiles(source, staging, true);
    if (copied)
        return true;
    Utilities::deleteDir(staging);
    return false;
}

bool PackageStaging::swapIn(const QString &staging, const QString &installed)
{
    const QFileInfo place(installed);
    // Hidden, so that nothing scanning the folder takes it for a package.
    const QString aside = place.absolutePath() + QStringLiteral("/.") + place.fileName() + QStringLiteral(".replaced");
    Utilities::deleteDir(aside);
    const bool hadInstalled = QFileInfo::exists(installed);
    if (hadInstalled && !QDir().rename(installed, aside)) {
        qWarning().noquote() << "The installed package could not be moved aside:" << installed;
        Utilities::deleteDir(staging);
        return false;
    }
    if (!QDir().rename(staging, installed)) {
        qWarning().noquote() << "The package could not be moved into place from" << staging;
        if (hadInstalled)
            QDir().rename(aside, installed);
        Utilities::deleteDir(staging);
        return false;
    }
    if (hadInstalled)
        Utilities::deleteDir(aside);
    return true;
}
