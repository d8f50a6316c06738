#pragma once

// A Tazmer scene whose first keys (in the view's order) show a four-frame GIF (and other
// actions when given), with a whole-screen background video when asked: made on disk and chosen for the device, as the
// program finds it at start. The device counts the key images each key received.
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "mediatools.h"
#include "scenetestsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace AnimatedScene {

inline const QString kModel = QStringLiteral("Tazmer");

// The hardware locations of the first keys of the view, in its order.
inline QList<int> firstKeyLocations(int count)
{
    QList<int> locations;
    for (int i = 0; i < count; ++i)
        locations << Utilities::mapToDeviceLocation(kModel, i);
    return locations;
}

// Makes the scene and makes it the device's current one, with the further actions given
// (coordinates "x,y" to action record); false when ffmpeg cannot make the pictures.
inline bool makeCurrent(const QString &serial, int animatedKeys, bool backgroundVideo,
                        const QJsonObject &otherActions = QJsonObject())
{
    QJsonObject manifest = SceneTest::basicManifest();
    manifest.insert(QStringLiteral("DeviceUUID"), kModel);
    manifest.insert(QStringLiteral("DeviceSerialNumber"), serial);
    QJsonObject actions;
    for (int location : firstKeyLocations(animatedKeys)) {
        const QPoint cell = Utilities::getCoordinatesByLocation(kModel, location);
        const QString coordinates = QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y());
        actions.insert(coordinates, QJsonObject{{"UUID", "com.quenby.trevix.system.text"},
                                                {"Name", "Text"},
                                                {"ActionID", QStringLiteral("gif-%1").arg(location)},
                                                {"State", 0},
                                                {"Settings", QJsonObject{{"pastedText", "x"}}},
                                                {"States", QJsonArray{QJsonObject{{"Image", "four.gif"}}}}});
    }
    for (auto it = otherActions.begin(); it != otherActions.end(); ++it)
        actions.insert(it.key(), it.value());
    manifest.insert(QStringLiteral("Actions"), actions);
    if (backgroundVideo) {
        const QJsonObject video{{"FullPixMap_VEDIO_DEV", "clip.mp4_VEDIO_TOP_DEV.mp4"},
                                {"VEDIO_clipping_w_Full", 320},
                                {"VEDIO_clipping_h_Full", 240},
                                {"VEDIO_scale_w_Full", 1024},
                                {"VEDIO_scale_h_Full", 600},
                                {"Full_leftValue_VEDIO_DEV", 0},
                                {"Full_rightValue_VEDIO_DEV", 100}};
        for (auto it = video.begin(); it != video.end(); ++it)
            manifest.insert(it.key(), it.value());
    }
    const QString name = SceneTest::sceneName(7);
    const QString folder = SceneTest::makeMainScene(name, manifest);
    // Four frames of 100 ms; a video that lasts the test.
    if (!MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=72x72:rate=10", "-frames:v", "4", folder + "/Images/four.gif"}))
        return false;
    if (backgroundVideo
        && !MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=15", "-t", "30", "-c:v", "mpeg4", "-q:v", "5",
                                folder + "/Images/clip.mp4_VEDIO_TOP_DEV.mp4"}))
        return false;
    return Utilities::saveDeviceConfig(kModel, name, QDir::toNativeSeparators(folder), serial, QString());
}

// Key images the device received for a key location.
inline int framesFor(const KXSimulatedDevice &device, int location)
{
    int count = 0;
    for (const KXSimulatedRequest &request : device.requests())
        count += request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == location ? 1 : 0;
    return count;
}

} // namespace AnimatedScene
