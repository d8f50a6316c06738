#pragma once

#include <QString>

// Names and places of scene folders, and the checks that keep every path built from a
// manifest inside the folder it belongs to.
namespace SceneFolders {

inline constexpr char sceneSuffix[] = ".riDuzoziv";
inline constexpr char manifestFileName[] = "manifest.json";
inline constexpr char packageManifestFileName[] = "manifest.loadingPackage";
// The action kind of a folder key; its setting "ProfileUUID" names the sub-scene folder it opens.
inline constexpr char openChildActionUuid[] = "com.quenby.trevix.profile.openchild";

// A folder counts as a scene only when its name ends with the scene suffix (case-sensitive).
bool hasSceneSuffix(const QString &name);

// A folder name as the store generates it: five groups of 8, 4, 4, 4 and 12 letters or
// digits joined by hyphens, then the scene suffix. Such a name is a single path component,
// so a name read from a manifest can never lead out of the folder it is joined to.
bool isGeneratedSceneFolderName(const QString &name);

// The path in the platform's own separators, as every scene path is stored and compared.
QString native(const QString &path);

// "manifest.loadingPackage" for an encrypted scene package, else "manifest.json".
QString manifestFileNameOf(const QString &folderPath);
QString manifestPathOf(const QString &folderPath);

// parent + "/" + name in native separators, or an empty text when the name is not a
// generated scene folder name.
QString childSceneFolder(const QString &parentFolder, const QString &name);

// {mainPath}/profiles/{name} when the name is a generated one and the folder stays strictly
// inside that "profiles" folder once resolved, else an empty text.
QString subSceneFolder(const QString &mainPath, const QString &name);

// {profiles root}/{name} for the name of a main scene: one path component with the scene
// suffix whose folder stays strictly inside the profiles root once resolved; else empty.
QString mainSceneFolder(const QString &name);

// Whether path lies strictly inside root once both are resolved (symbolic links and "..").
// A path that does not exist is judged by its nearest existing ancestor.
bool isStrictlyInside(const QString &path, const QString &root);

} // namespace SceneFolders
