#pragma once

#include <QDateTime>
#include <QString>

#include "model/actiondata.h"

// The ".KXAction" archive a key offers when it is dragged out of the program: the action
// record ("manifest.json"), the images of its states ("Images") and, for a folder key, the
// folder's sub-scene ("profiles/<ProfileUUID>"), packed by the scene store's export.
//
// Only what belongs to the key leaves: state images that are bare file names inside the
// scene's Images folder, a sub-scene whose name is a generated scene folder name inside the
// main scene's "profiles" folder. Password texts never leave, sealed or plain, neither in the
// record nor in a copied sub-scene.
class KeyActionArchive
{
public:
    struct Source
    {
        ActionData action;
        QString sceneFolder;     // the scene the key belongs to (its Images folder)
        QString mainSceneFolder; // the main scene (its profiles folder holds sub-scenes)
    };

    struct Result
    {
        bool staged = false;  // false: the staging folder could not be made; no drag starts
        QString archivePath;  // empty when packing failed or did not finish in time
    };

    // Stages the archive's folder in workFolder and packs it, waiting at most waitMs for
    // the pack to finish.
    static Result build(const Source &source, const QString &workFolder, const QDateTime &when, int waitMs);

    // "<Name>_<yyyyMMddhhmmss>.KXAction"; "/" and NUL in the name become "_".
    static QString archiveFileName(const QString &actionName, const QDateTime &when);
    // The record as it leaves the program: no password text in it or its items.
    static QJsonObject recordWithoutSecrets(const ActionData &action);
};
