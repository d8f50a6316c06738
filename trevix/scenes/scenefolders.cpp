#include "scenefolders.h"

#include "common/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace SceneFolders {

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

namespace {

// The canonical form of a path, resolving what exists and appending the rest.
QString resolved(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!existing.isEmpty()) {
        const QFileInfo info(existing);
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + QLatin1Char('/') + rest;
        existing = existing.left(slash);
    }
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool isStrictlyInside(const QString &path, const QString &root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    const QString resolvedRoot = resolved(QDir::fromNativeSeparators(root));
    const QString resolvedPath = resolved(QDir::fromNativeSeparators(path));
    const QString prefix = resolvedRoot.endsWith(QLatin1Char('/')) ? resolvedRoot : resolvedRoot + QLatin1Char('/');
    return resolvedPath.startsWith(prefix) && resolvedPath.size() > prefix.size();
}

} // namespace SceneFolders
