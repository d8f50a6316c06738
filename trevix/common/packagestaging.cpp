/*
 * Installs a package folder by copying first and renaming afterwards. The steps share no state:
 * the path set by moveAside is what putInPlace needs to restore or delete the old folder, and an
 * empty path means there is none. swapIn runs both halves in a row.
 */
#include "common/packagestaging.h"

#include "common/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

QString PackageStaging::stagingFolder(const QString &root, const QString &name)
{
    // For example, root "/p" and name "clock" give "/p/.clock.staging".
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
    QString aside;
    if (!moveAside(installed, &aside)) {
        Utilities::deleteDir(staging);
        return false;
    }
    return putInPlace(staging, installed, aside);
}

bool PackageStaging::moveAside(const QString &installed, QString *aside)
{
    aside->clear();
    const QFileInfo place(installed);
    if (!place.exists())
        return true;
    // Hidden, so that nothing scanning the folder takes it for a package.
    const QString hidden = place.absolutePath() + QStringLiteral("/.") + place.fileName() + QStringLiteral(".replaced");
    // A folder left under this name by an earlier run would make the rename fail.
    Utilities::deleteDir(hidden);
    if (!QDir().rename(installed, hidden)) {
        qWarning().noquote() << "The installed package could not be moved aside:" << installed;
        return false;
    }
    *aside = hidden;
    return true;
}

bool PackageStaging::putInPlace(const QString &staging, const QString &installed, const QString &aside)
{
    if (!QDir().rename(staging, installed)) {
        qWarning().noquote() << "The package could not be moved into place from" << staging;
        // The failed rename left the installed name free, so the old folder can return to it.
        if (!aside.isEmpty() && !QDir().rename(aside, installed))
            qWarning().noquote() << "The replaced package stays at" << aside;
        Utilities::deleteDir(staging);
        return false;
    }
    // The old folder is deleted only now, as until the rename succeeded it was the way back.
    if (!aside.isEmpty())
        Utilities::deleteDir(aside);
    return true;
}
