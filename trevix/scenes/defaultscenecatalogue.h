#pragma once

#include <QString>
#include <QStringList>

// Where the default scenes of an edition and of a device model lie in the default-data tree
// (<data>/defaultData/defaultProfiles/<folder>/<language>/<archive>), as data.
namespace DefaultSceneCatalogue {

// The default-scene folder of a model key (exact, case-sensitive keys); four keys map only
// under their edition, every other key is its own folder.
QString folderForModel(const QString &modelKey, const QString &editionId);
// The first start's "folder/language" entries of an edition for a language index, in order.
QStringList firstStartFolders(const QString &editionId, int languageIndex);
// The archive names looked for: the first start's list, or the list for one device (the
// general list without "tttttmp.trevixProfile").
QStringList archiveNames(const QString &editionId, bool firstStart);
// The language folder for one device from the UI language code.
QString deviceLanguage(const QString &uiLanguageCode, const QString &editionId);
// The family's fallback folder when a model's own folder or language is missing
// (DeviceOriginType value); empty for families without one.
QString familyFallbackFolder(int originType, const QString &triedFolder);

} // namespace DefaultSceneCatalogue
