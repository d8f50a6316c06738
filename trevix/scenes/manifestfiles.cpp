#include "manifestfiles.h"

#include "common/utilities.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace ManifestFiles {

State stateOf(const QString &manifestPath)
{
    const QFileInfo info(manifestPath);
    if (!info.exists() && !info.isSymLink())
        return State::Missing;
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        return State::Unopenable;
    const QByteArray content = file.readAll();
    if (content.trimmed().isEmpty())
        return State::Blank;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return document.object().isEmpty() ? State::Blank : State::Readable;
    if (error.error == QJsonParseError::DeepNesting)
        return State::TooDeep;
    // An enciphered manifest under the plain name is a readable one.
    if (!Utilities::getManifestJsonData(info.absolutePath()).isEmpty())
        return State::Readable;
    return State::Damaged;
}

QString refusalReason(State state)
{
    switch (state) {
    case State::TooDeep:
        return QStringLiteral("The scene file is nested too deeply to be read; it was left as it is.");
    case State::Unopenable:
        return QStringLiteral("The scene file cannot be opened; it was left as it is.");
    case State::Damaged:
        return QStringLiteral("The scene file is damaged; it was kept beside the scene.");
    default:
        return QString();
    }
}

QString setAside(const QString &manifestPath, const QDateTime &now)
{
    const QString base = manifestPath + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int counter = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++counter)
        target = base + QStringLiteral("-%1").arg(counter);
    return QFile::rename(manifestPath, target) ? target : QString();
}

bool isSaveTemporary(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^manifest\\.json(\\.[AB]\\.bak)?\\.[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

int removeSaveTemporaries(const QString &folderPath)
{
    int removed = 0;
    const QFileInfoList entries =
        QDir(folderPath).entryInfoList({QStringLiteral("manifest.json.*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (isSaveTemporary(entry.fileName()) && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

int removeSaveTemporariesBelow(const QString &folderPath)
{
    int removed = removeSaveTemporaries(folderPath);
    QDirIterator folders(folderPath, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        folders.next();
        if (!folders.fileInfo().isSymLink())
            removed += removeSaveTemporaries(folders.filePath());
    }
    return removed;
}

QString sceneProblem(const QString &sceneFolder)
{
    const QDir folder(sceneFolder);
    const bool plain = QFileInfo(folder.filePath(QStringLiteral("manifest.json"))).isFile();
    if (!plain && !QFileInfo(folder.filePath(QStringLiteral("manifest.loadingPackage"))).isFile())
        return QStringLiteral("The archive holds no scene");
    const QJsonObject root = Utilities::getManifestJsonData(sceneFolder);
    if (root.isEmpty()) {
        if (plain && stateOf(folder.filePath(QStringLiteral("manifest.json"))) == State::TooDeep)
            return QStringLiteral("The scene file of the archive is nested too deeply");
        return QStringLiteral("The scene file of the archive is not a scene");
    }
    if (!root.value(QLatin1String("Actions")).isObject())
        return QStringLiteral("The scene file of the archive holds no key list");
    if (root.value(QLatin1String("DeviceUUID")).toString().isEmpty())
        return QStringLiteral("The scene file of the archive names no device");
    return QString();
}

} // namespace ManifestFiles

QString ManifestFiles::unpackedSceneRoot(const QString &folder)
{
    if (QFileInfo::exists(folder + QStringLiteral("/manifest.json"))
        || QFileInfo::exists(folder + QStringLiteral("/manifest.loadingPackage")))
        return folder;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink())
        return entries.first().absoluteFilePath();
    return folder;
}
