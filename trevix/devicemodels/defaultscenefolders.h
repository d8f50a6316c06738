#pragma once

#include <QString>
#include <QStringList>

// Which default-scene folders the first start reads, per edition and language index, and the
// family fallback folder of the installation for one device. A model's own folder is its
// record's (`DeviceModelRecords::defaultSceneFolder`).
namespace DefaultSceneFolders {

// The first start's "folder/language" entries of an edition for a language index, in order.
QStringList firstStartFolders(const QString &editionId, int languageIndex);
// The family's fallback folder when a model's own folder or language is missing
// (DeviceOriginType value); empty for families without one.
QString familyFallbackFolder(int originType, const QString &triedFolder);

} // namespace DefaultSceneFolders
