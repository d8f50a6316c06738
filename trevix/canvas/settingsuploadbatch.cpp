/*
 * Turns a scene into a flat list of upload records. keyRecords walks the scene's keys and, behind
 * each folder key, the keys of that folder; keyRecord draws each one with a single shared hidden
 * key and packs image, location, layer and JSON together. The scene loader and the log come from
 * the caller.
 */
#include "canvas/settingsuploadbatch.h"
#include "devicecontrol/devicecontroller.h"

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/dataformatconversion.h"

#include <QDir>
#include <QJsonDocument>
#include <QPixmap>

const QString SettingsUploadBatch::kFolderAction = QStringLiteral("com.quenby.trevix.profile.openchild");

QJsonObject SettingsUploadBatch::actionDescription(const ActionData &action)
{
    return QJsonObject{{"Name", action.Name},         {"Position", action.coordinates}, {"Settings", action.Settings},
                       {"State", action.State},       {"States", action.States},        {"UUID", action.UUID}};
}

bool SettingsUploadBatch::isPlainSceneId(const QString &id)
{
    // The id becomes part of a path, so "a/b", ".." and the empty string fail, while "..x" passes
    // as an ordinary name.
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && !id.contains(QLatin1Char('/'))
        && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

ImageStruct SettingsUploadBatch::addressRecord(const QJsonObject &address)
{
    ImageStruct record;
    record.command = kAddressRecord;
    record.extraData1 = QJsonDocument(address).toJson(QJsonDocument::Compact);
    return record;
}

ImageStruct SettingsUploadBatch::keyRecord(KXActionCanvasLabel &renderer, const QString &modelKey,
                                           const ActionData &action, int layer, const Log &log, int *location)
{
    // The renderer is reused for key after key, so both the action and its plug-in path must be
    // set anew before the picture is taken.
    renderer.setActionData(action, false);
    // The key's state pictures are files of its action's plug-in.
    renderer.setPluginFilePath(PluginActionLookup::instance()->findPluginPathByUUID(action.UUID));
    *location = Utilities::getLocationByCoordinates(modelKey, action.coordinates);
    ImageStruct record;
    record.command = kKeyRecord;
    const QPixmap icon = renderer.getThisPixmap();
    // A key without a picture still gets its record, with no image put in the payload; its
    // location and description are sent all the same.
    if (icon.isNull()) {
        if (log)
            log(QString::fromUtf8("无法获取图标数据"));
    } else {
        record.payload = DataFormatConversion::QPixmapToQByteArrayUseQBuffer(icon, "JPG", -1, false, 0);
    }
    record.extraValue1 = *location;
    record.extraValue2 = layer;
    record.extraData1 = QJsonDocument(actionDescription(action)).toJson(QJsonDocument::Compact);
    return record;
}

QList<ImageStruct> SettingsUploadBatch::keyRecords(DeviceController *controller, const QString &modelKey,
                                                   const ProfileData &scene, const QString &scenePath,
                                                   const SceneLoader &loadScene, const Log &log)
{
    QList<ImageStruct> records;
    // A hidden key of its own renders the images, so no key on screen changes.
    KXActionCanvasLabel renderer(controller, nullptr);
    renderer.setLocation(KXActionCanvasLabel::kNotAGridKey);
    renderer.hide();
    for (const ActionData &action : scene.getActionDataList()) {
        int location = 0;
        records.append(keyRecord(renderer, modelKey, action, 1, log, &location));
        // The folder key's own record is already in the list here. Without a loader the folder's
        // contents are left out.
        if (action.UUID != kFolderAction || !loadScene)
            continue;
        // A missing ProfileUUID reads as an empty string, which the check below rejects.
        const QString child = action.Settings.value(QStringLiteral("ProfileUUID")).toString();
        // Only a folder below the scene's own "profiles": a crafted id cannot reach elsewhere.
        if (!isPlainSceneId(child))
            continue;
        // For scene path "/s/a" and child "b" the loader gets "/s/a/profiles/b".
        const ProfileData folder =
            loadScene(child, QDir::toNativeSeparators(scenePath) + QStringLiteral("/profiles/") + child);
        for (const ActionData &inner : folder.getActionDataList()) {
            int innerLocation = 0;
            // A folder key at location 4 gives its keys layer 5. Layer 1 is the scene itself. This
            // loop does not descend again, so a folder inside a folder yields just its key.
            records.append(keyRecord(renderer, modelKey, inner, location + 1, log, &innerLocation));
        }
    }
    return records;
}
