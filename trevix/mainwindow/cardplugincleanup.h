#pragma once

// Uninstalling card-only plug-ins that no card-screen scene uses any more, once a scene of
// the card-screen keyboard is deleted. Nothing is removed on doubtful data: a scan that could
// not read everything it needs removes nothing, and the card-device scenes must be the same
// before and after the scan.

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QSet>
#include <QString>

// One card-device scene as it stood when the snapshot was taken: its manifest file on disk
// and the scene store's in-memory document of it.
struct CardSceneSnapshot
{
    QByteArray fileContents;
    QJsonDocument cachedManifest;

    bool operator==(const CardSceneSnapshot &other) const
    {
        return fileContents == other.fileContents && cachedManifest == other.cachedManifest;
    }
    bool operator!=(const CardSceneSnapshot &other) const { return !(*this == other); }
};

// Keyed by the full path of the scene's "manifest.json".
using CardSceneSnapshots = QHash<QString, CardSceneSnapshot>;

struct CardPluginCandidate
{
    QString folderName;
    QString pluginsFolder;
    QSet<QString> actionIds;
};

struct ActionUuidScanResult
{
    QSet<QString> actionIds;
    bool complete = true;
};

struct CardPluginCleanupResult
{
    QList<CardPluginCandidate> pluginsToRemove;
    bool complete = true;
};

// Adds the main scene of every registered card-screen device (and the test scenes of those
// models) to the map; false, with a warning, when any of them cannot be read, so that the
// clean-up stops. True with nothing added when no card device is registered.
bool captureCardSceneSnapshots(CardSceneSnapshots &snapshots);

// Every "UUID" value at any depth of the JSON value.
void collectActionUuids(const QJsonValue &value, QSet<QString> &ids);

// The action ids the snapshot's scenes still use, in their files or in memory.
ActionUuidScanResult collectCardSceneActionUuids(const CardSceneSnapshots &snapshots);

// Whether the plug-in manifest declares card actions only; their ids go to actionIds.
bool isCardOnlyPluginManifest(const QJsonObject &manifest, QSet<QString> *actionIds);

// The background part: the card-only plug-ins of the installed plug-ins folder that the
// deleted scene used and that no scene of the snapshot uses. Touches only its arguments and
// the plug-in manifests on disk.
CardPluginCleanupResult scanUnusedCardPlugins(const QString &pluginsFolder, const QJsonDocument &deletedScene,
                                              const CardSceneSnapshots &snapshots);
