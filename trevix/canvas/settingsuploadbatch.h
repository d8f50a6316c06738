#pragma once

#include "kxlibrary/imagestruct.h"
#include "model/profiledata.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class DeviceController;
struct ActionData;

// The batch that stores a scene on a device that keeps its key assignments itself
// (the Fesko pad): one record per key of the scene and of its first-level folders (the
// key's JPEG image and a JSON description of its action), the device address document when
// there is one, and the device's upload-finished command.
class SettingsUploadBatch
{
public:
    static constexpr int kKeyRecord = ImageStructCommand::SettingsImage;
    static constexpr int kAddressRecord = ImageStructCommand::AddressDocument;
    static const QString kFolderAction;

    using SceneLoader = std::function<ProfileData(const QString &name, const QString &path)>;
    using Log = std::function<void(const QString &line)>;

    // Name, Position, Settings, State, States, UUID.
    static QJsonObject actionDescription(const ActionData &action);
    // A folder's scene id names one folder below "profiles": a single plain path component.
    static bool isPlainSceneId(const QString &id);
    // The key records (layer 1 for the scene's keys, the folder key's location + 1 for keys in
    // a folder) for the scene, on that model.
    static QList<ImageStruct> keyRecords(DeviceController *controller, const QString &modelKey, const ProfileData &scene,
                                         const QString &scenePath, const SceneLoader &loadScene, const Log &log);
    static ImageStruct addressRecord(const QJsonObject &address);

private:
    static ImageStruct keyRecord(class KXActionCanvasLabel &renderer, const QString &modelKey,
                                 const ActionData &action, int layer, const Log &log, int *location);
};
