#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// What a manifest file on disk holds before the store reads or replaces it, and the two
// things the store does about files it cannot use: keeping damaged bytes aside instead of
// writing over them, and removing the temporary files of saves that never completed.
namespace ManifestFiles {

enum class State {
    Missing,    // no file
    Blank,      // empty, white space or an empty object: nothing to lose
    Readable,   // a JSON object with content (plain or enciphered)
    Damaged,    // bytes that are not a scene manifest
    TooDeep,    // valid JSON nested deeper than the parser accepts
    Unopenable, // present but cannot be opened
};

State stateOf(const QString &manifestPath);

// The user-facing reason for a manifest the store will not load or replace.
QString refusalReason(State state);

// Moves a manifest aside to "<name>.damaged-<yyyyMMdd-HHmmss>" (with "-N" when that name is
// taken) and returns the new path, or an empty text when the rename failed.
QString setAside(const QString &manifestPath, const QDateTime &now = QDateTime::currentDateTime());

// Whether a file name is the temporary of an atomic save of a manifest or of one of its
// backup copies ("manifest.json.XXXXXX", "manifest.json.A.bak.XXXXXX").
bool isSaveTemporary(const QString &fileName);

// Whether a file name is a copy the store keeps beside a manifest: the backup copies
// ("manifest.json.A.bak", ".B.bak") and damaged manifests set aside. A scene needs none of
// them elsewhere, and they may hold what an export leaves out (plain legacy passwords).
bool isManifestCopy(const QString &fileName);
// What an archive of a scene leaves out: save temporaries and manifest copies.
bool isLeftOutOfArchives(const QString &fileName);

// Removes such temporaries directly in a folder; returns how many were removed.
int removeSaveTemporaries(const QString &folderPath);

// The same in the folder and in each folder below it.
int removeSaveTemporariesBelow(const QString &folderPath);

// Why an unpacked folder is not a scene (no manifest, not a JSON object, no "Actions"
// object, no device), or an empty text when it is one.
QString sceneProblem(const QString &sceneFolder);
// Which field of a scene manifest does not have the type the scene format gives it (the texts
// "Name", "DeviceUUID", "DeviceModel", "DeviceSerialNumber", "NameTag", "sceneCategory",
// "AppIdentifier" and "AppIdentifier0".."2", the object "Actions" of action objects, the
// object "Pages" with the text "Current" and the array "Pages" of texts), as a message naming
// it; empty when every field present has its type.
QString fieldTypeProblem(const QJsonObject &manifest);
// The folder that holds an unpacked scene: the folder itself, or its single top-level folder
// when the archive carried the scene folder as its top entry.
QString unpackedSceneRoot(const QString &folder);

} // namespace ManifestFiles
