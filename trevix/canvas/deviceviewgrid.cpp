#include "canvas/deviceviewgrid.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QTimer>

QList<KXActionCanvasLabel *> DeviceViewGrid::initWidget(KXDeviceDisplayWidget *view, const QString &modelKey,
                                                        int direction)
{
    Q_UNUSED(direction)
    QList<KXActionCanvasLabel *> keys;
    // The view already stands in its own layout: the grid takes the family's place in its main
    // row (a layout made on the view itself would be refused, and its keys left unplaced).
    auto *grid = new QGridLayout;
    if (QHBoxLayout *row = view->mainRow())
        row->insertLayout(row->count() - 1, grid);
    else
        view->setLayout(grid);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(8);
    const QString serial = view->getCurrentDeviceSerialNumber();
    for (int location = 1; location <= kHighestLocation; ++location) {
        const QPoint at = Utilities::getCoordinatesByLocation(modelKey, location);
        if (at.x() < 0 || at.y() < 0)
            continue;
        auto *key = new KXActionCanvasLabel(view->currentController(), view);
        key->setObjectName(QStringLiteral("ActionCanvasLabel_%1").arg(location));
        key->setFallbackDeviceIdentity(modelKey, serial);
        key->setLocation(location);
        static_cast<DeviceViewSceneKey &>(*key).setColumn(at.x());
        static_cast<DeviceViewSceneKey &>(*key).setRow(at.y());
        static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()));
        key->setThisSerialNumber(serial);
        key->setFixedSize(kKeySize, kKeySize);
        key->setAlignment(Qt::AlignCenter);
        key->setStyleSheet(QStringLiteral("QLabel { background: #1E1E1E; border: 1px solid #4A4A4A; "
                                          "border-radius: 10px; color: white; }"));
        grid->addWidget(key, at.y(), at.x());
        keys.append(key);
    }
    QList<DeviceViewKey *> viewKeys;
    for (KXActionCanvasLabel *key : keys)
        viewKeys.append(key);
    view->setDeviceViewKeys(viewKeys);
    return keys;
}

void DeviceViewGrid::loadCurrentScene(const QList<KXActionCanvasLabel *> &keys, const QString &modelKey,
                                      const QString &serialNumber)
{
    QString sceneName;
    QString sceneFolder;
    Utilities::getDeviceConfig(modelKey, sceneName, sceneFolder, serialNumber);
    if (sceneName.isEmpty()) {
        // A device seen for the first time gets a scene of its own, so that what the user
        // places on its keys is stored and there again at the next start.
        const ProfileData created = KXProfileManager::instance()->createProfile(modelKey, serialNumber);
        if (created.folderName.isEmpty())
            return;
        sceneName = created.folderName;
        sceneFolder = created.folderPath;
        Utilities::saveDeviceConfig(modelKey, sceneName, sceneFolder, serialNumber, QString());
    }
    ProfileData scene = KXProfileManager::instance()->getProfileData(sceneName, sceneFolder);
    if (scene.manifest.isEmpty())
        scene = KXProfileManager::instance()->loadProfile(sceneName);
    const QJsonObject actions = scene.manifest.object().value(QStringLiteral("Actions")).toObject();
    for (KXActionCanvasLabel *key : keys) {
        key->setCurrentProfileName(sceneName);
        key->setCurrentProfilePath(sceneFolder);
        key->setCurrentMainProfileName(sceneName);
        key->setCurrentMainProfilePath(sceneFolder);
        const QString coordinates = static_cast<const DeviceViewSceneKey &>(*key).profileStorageCoordinates();
        if (actions.contains(coordinates) && key->installStoredAction(coordinates, actions.value(coordinates))
            && key->getThisActionUUID() == QLatin1String("com.quenby.trevix.multiactions.LunBo")) {
            // A carousel steps through its items from the start, as on every page shown later.
            auto &sceneKey = static_cast<DeviceViewSceneKey &>(*key);
            sceneKey.PlayPerformMultiActionLunBo();
            if (QTimer *timer = sceneKey.carouselTimer())
                timer->start();
        }
        key->updateThisPixmap();
    }
}
