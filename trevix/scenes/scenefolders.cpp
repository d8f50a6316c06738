#include "scenefolders.h"

#include "common/utilities.h"

#include <QDir>
#include <QRegularExpression>

namespace SceneFolders {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool hasSceneSuffix(const QString &name)
{
    return name.endsWith(QLatin1String(sceneSuffix), Qt::CaseSensitive);
}

bool isGeneratedSceneFolderName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9]{8}-[A-Za-z0-9]{4}-[A-Za-z0-9]{4}-[A-Za-z0-9]{4}-[A-Za-z0-9]{12}\\.riDuzoziv$"));
    return pattern.match(name).hasMatch();
}

QString manifestFileNameOf(const QString &folderPath)
{
    return Utilities::isEncryptedPackage(folderPath) ? QString::fromLatin1(packageManifestFileName)
                                                     : QString::fromLatin1(manifestFileName);
}

QString manifestPathOf(const QString &folderPath)
{
    return folderPath + QLatin1Char('/') + manifestFileNameOf(folderPath);
}

QString childSceneFolder(const QString &parentFolder, const QString &name)
{
    if (parentFolder.isEmpty() || !isGeneratedSceneFolderName(name))
        return QString();
    return QDir::toNativeSeparators(parentFolder + QLatin1Char('/') + name);
}

QString subSceneFolder(const QString &mainPath, const QString &name)
{
    const QString profiles = native(mainPath + QStringLiteral("/profiles"));
    const QString folder = childSceneFolder(profiles, name);
    if (folder.isEmpty() || !isStrictlyInside(folder, profiles))
        return QString();
    return folder;
}

QString mainSceneFolder(const QString &name)
{
    if (!hasSceneSuffix(name) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(sceneSuffix))
        return QString();
    const QString root = native(Utilities::getTrevixProfilePath());
    const QString folder = native(root + QLatin1Char('/') + name);
    return isStrictlyInside(folder, root) ? folder : QString();
}

bool isStrictlyInside(const QString &path, const QString &root)
{
    return Utilities::isPathStrictlyInside(root, path);
}

} // namespace SceneFolders
