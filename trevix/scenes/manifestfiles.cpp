/*
 * Sorts a scene's manifest file by how it can be read, names the files that accompany it, and
 * checks a scene's content before it is used. A state from stateOf can be turned into a user
 * message by refusalReason, while setAside renames a file without looking at its state. The name
 * tests decide both what the cleanup functions may delete and what counts as left out of archives.
 * The functions share no mutable state, and the text-returning checks report success as an empty
 * string.
 */
#include "manifestfiles.h"

#include "common/languageutilities.h"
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

// The order of the checks matters: existence, opening, emptiness, JSON syntax, then the fallback
// reader. Valid JSON whose top level is an array is not accepted here; it goes on to the fallback
// and ends as Damaged if that yields nothing.
State stateOf(const QString &manifestPath)
{
    const QFileInfo info(manifestPath);
    // exists() follows links, so a dangling link reports false. Testing isSymLink() too keeps such
    // a link from counting as Missing; it fails to open below and becomes Unopenable.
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
    // An empty object counts as Blank, the same as a file of nothing but whitespace.
    if (error.error == QJsonParseError::NoError && document.isObject())
        return document.object().isEmpty() ? State::Blank : State::Readable;
    // Kept apart from Damaged because hitting the parser's nesting limit does not show that the
    // text is malformed.
    if (error.error == QJsonParseError::DeepNesting)
        return State::TooDeep;
    // An enciphered manifest under the plain name is a readable one.
    if (!Utilities::getManifestJsonData(info.absolutePath()).isEmpty())
        return State::Readable;
    return State::Damaged;
}

// Missing, Blank and Readable give an empty string, meaning no refusal. The Damaged text says the
// file was kept, but nothing is moved here; the renaming is done by setAside.
QString refusalReason(State state)
{
    switch (state) {
    case State::TooDeep:
        return LanguageUtilities::text("SceneFileTooDeep", QStringLiteral("The scene file is nested too deeply to be read; it was left as it is."));
    case State::Unopenable:
        return LanguageUtilities::text("SceneFileUnopenable", QStringLiteral("The scene file cannot be opened; it was left as it is."));
    case State::Damaged:
        return LanguageUtilities::text("SceneFileDamagedKept", QStringLiteral("The scene file is damaged; it was kept beside the scene."));
    default:
        return QString();
    }
}

// Returns the new path, or an empty string if the rename failed, in which case the caller must not
// assume the name is free.
QString setAside(const QString &manifestPath, const QDateTime &now)
{
    const QString base = manifestPath + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // The stamp is only exact to the second, so a second file set aside within it gets "-2", the
    // next "-3". Dangling links are tested separately because exists() reports them as absent.
    for (int counter = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++counter)
        target = base + QStringLiteral("-%1").arg(counter);
    return QFile::rename(manifestPath, target) ? target : QString();
}

// Six letters or digits must end the name: "manifest.json.Ab12Cd" and "manifest.json.A.bak.Ab12Cd"
// match, while the backup "manifest.json.A.bak" does not. Matches get deleted by
// removeSaveTemporaries, so loosening the pattern widens what is removed.
bool isSaveTemporary(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^manifest\\.json(\\.[AB]\\.bak)?\\.[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

bool isManifestCopy(const QString &fileName)
{
    // The last prefix must stay in step with the name built in setAside.
    return fileName == QLatin1String("manifest.json.A.bak") || fileName == QLatin1String("manifest.json.B.bak")
        || fileName.startsWith(QLatin1String("manifest.json.damaged-"));
}

bool isLeftOutOfArchives(const QString &fileName)
{
    return isSaveTemporary(fileName) || isManifestCopy(fileName);
}

int removeSaveTemporaries(const QString &folderPath)
{
    int removed = 0;
    // The wildcard only narrows the listing; it also lets backups and damaged copies through, so
    // isSaveTemporary makes the decision below.
    const QFileInfoList entries =
        QDir(folderPath).entryInfoList({QStringLiteral("manifest.json.*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // A file that cannot be removed is passed over and not counted.
        if (isSaveTemporary(entry.fileName()) && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

int removeSaveTemporariesBelow(const QString &folderPath)
{
    // The iterator yields only entries beneath the folder, so the folder itself is handled first.
    int removed = removeSaveTemporaries(folderPath);
    QDirIterator folders(folderPath, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        folders.next();
        // Linked folders are listed though not descended into; without this test, files in a
        // link's target, possibly outside the tree, would be deleted.
        if (!folders.fileInfo().isSymLink())
            removed += removeSaveTemporaries(folders.filePath());
    }
    return removed;
}

// Returns the first problem found, or an empty string for a usable scene. Either of the two
// manifest names is enough to go on.
QString sceneProblem(const QString &sceneFolder)
{
    const QDir folder(sceneFolder);
    const bool plain = QFileInfo(folder.filePath(QStringLiteral("manifest.json"))).isFile();
    if (!plain && !QFileInfo(folder.filePath(QStringLiteral("manifest.loadingPackage"))).isFile())
        return LanguageUtilities::text("SceneArchiveHoldsNoScene", QStringLiteral("The archive holds no scene"));
    const QJsonObject root = Utilities::getManifestJsonData(sceneFolder);
    if (root.isEmpty()) {
        // stateOf examines the plain file only, so the nesting message needs that file to be
        // present.
        if (plain && stateOf(folder.filePath(QStringLiteral("manifest.json"))) == State::TooDeep)
            return LanguageUtilities::text("SceneArchiveFileTooDeep", QStringLiteral("The scene file of the archive is nested too deeply"));
        return LanguageUtilities::text("SceneArchiveFileNotScene", QStringLiteral("The scene file of the archive is not a scene"));
    }
    if (!root.value(QLatin1String("Actions")).isObject())
        return LanguageUtilities::text("SceneArchiveFileNoKeys", QStringLiteral("The scene file of the archive holds no key list"));
    // A value that is not a string also becomes empty through toString() and is reported as no
    // device.
    if (root.value(QLatin1String("DeviceUUID")).toString().isEmpty())
        return LanguageUtilities::text("SceneArchiveFileNoDevice", QStringLiteral("The scene file of the archive names no device"));
    return QString();
}

// Absent fields pass, since only types are checked here; a field present as null is refused. The
// first mismatch is returned with its path, so {"Actions": {"a": 5}} names "Actions/a".
QString fieldTypeProblem(const QJsonObject &manifest)
{
    // One sentence per type: the type's words belong to the sentence in every language.
    enum class Type { Text, Object, Array, TextArray };
    const auto wrong = [](const QString &field, Type type) {
        switch (type) {
        case Type::Text:
            return LanguageUtilities::text("SceneFieldNotText", QStringLiteral("The scene field \"%1\" is not a text")).arg(field);
        case Type::Object:
            return LanguageUtilities::text("SceneFieldNotObject", QStringLiteral("The scene field \"%1\" is not an object"))
                .arg(field);
        case Type::Array:
            return LanguageUtilities::text("SceneFieldNotArray", QStringLiteral("The scene field \"%1\" is not an array"))
                .arg(field);
        // Leaves the switch for the return after it, which gives the lambda a result on every
        // path.
        case Type::TextArray:
            break;
        }
        return LanguageUtilities::text("SceneFieldNotTextArray", QStringLiteral("The scene field \"%1\" is not an array of texts"))
            .arg(field);
    };
    static const QStringList texts = {"Name", "DeviceUUID", "DeviceModel", "DeviceSerialNumber", "NameTag",
                                      "sceneCategory", "AppIdentifier", "AppIdentifier0", "AppIdentifier1",
                                      "AppIdentifier2"};
    for (const QString &field : texts) {
        if (manifest.contains(field) && !manifest.value(field).isString())
            return wrong(field, Type::Text);
    }
    if (manifest.contains(QLatin1String("Actions"))) {
        const QJsonValue actions = manifest.value(QLatin1String("Actions"));
        if (!actions.isObject())
            return wrong(QStringLiteral("Actions"), Type::Object);
        const QJsonObject records = actions.toObject();
        for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
            if (!it.value().isObject())
                return wrong(QStringLiteral("Actions/") + it.key(), Type::Object);
        }
    }
    if (manifest.contains(QLatin1String("Pages"))) {
        const QJsonValue pages = manifest.value(QLatin1String("Pages"));
        if (!pages.isObject())
            return wrong(QStringLiteral("Pages"), Type::Object);
        const QJsonObject list = pages.toObject();
        if (list.contains(QLatin1String("Current")) && !list.value(QLatin1String("Current")).isString())
            return wrong(QStringLiteral("Pages/Current"), Type::Text);
        if (list.contains(QLatin1String("Pages"))) {
            const QJsonValue names = list.value(QLatin1String("Pages"));
            if (!names.isArray())
                return wrong(QStringLiteral("Pages/Pages"), Type::Array);
            for (const QJsonValue &name : names.toArray()) {
                if (!name.isString())
                    return wrong(QStringLiteral("Pages/Pages"), Type::TextArray);
            }
        }
    }
    return QString();
}

} // namespace ManifestFiles

// Looks just one level down and does not check that the inner folder holds a manifest. Hidden
// entries count, so a single hidden file beside the inner folder makes two entries and the outer
// folder is returned.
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
