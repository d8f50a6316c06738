/*
 * Puts a device's configured scene on its keys in one pass. The device's configuration gives the
 * scene's name and folder, the scene's manifest gives the actions, and each location the model has
 * gets a key, sent only if it holds an action. The keys stay in m_keys until the next pass or the
 * page's end.
 */
#include "keys/keyimagestartuppage.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"

#include <QJsonObject>

namespace {

// Locations past the last one any model numbers are not looked at.
constexpr int kHighestLocation = 128;

} // namespace

KeyImageStartupPage::KeyImageStartupPage(DeviceController *controller)
    : m_device(controller)
{
}

// Defaulted here because m_keys deletes its keys through unique_ptr, which needs the complete type
// the header only declares.
KeyImageStartupPage::~KeyImageStartupPage() = default;

int KeyImageStartupPage::showCurrentScene()
{
    m_keys.clear();
    if (!m_device)
        return 0;
    const QString model = m_device->modelKey();
    const QString serial = m_device->serialNumber();
    Utilities::getDeviceConfig(model, m_sceneName, m_sceneFolder, serial);
    QJsonObject actions;
    if (!m_sceneName.isEmpty()) {
        ProfileData scene = KXProfileManager::instance()->getProfileData(m_sceneName, m_sceneFolder);
        // An empty manifest means the lookup gave no scene, so it is loaded by name.
        if (scene.manifest.isEmpty())
            scene = KXProfileManager::instance()->loadProfile(m_sceneName);
        actions = scene.manifest.object().value(QStringLiteral("Actions")).toObject();
    }
    int written = 0;
    for (int location = 1; location <= kHighestLocation; ++location) {
        const QPoint at = Utilities::getCoordinatesByLocation(model, location);
        // Skipped, not ended: later locations may still be valid.
        if (at.x() < 0 || at.y() < 0)
            continue;
        auto key = std::make_unique<KXActionCanvasLabel>(m_device);
        key->setLocation(location);
        static_cast<DeviceViewSceneKey &>(*key).setColumn(at.x());
        static_cast<DeviceViewSceneKey &>(*key).setRow(at.y());
        key->setThisSerialNumber(serial);
        key->setCurrentProfileName(m_sceneName);
        key->setCurrentProfilePath(m_sceneFolder);
        key->setCurrentMainProfileName(m_sceneName);
        key->setCurrentMainProfilePath(m_sceneFolder);
        // Column first: x 2, y 0 looks up "2,0".
        const QString coordinates = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        if (actions.contains(coordinates))
            key->installStoredAction(coordinates, actions.value(coordinates));
        if (key->haveAction()) {
            key->sendThisPixmap();
            ++written;
        }
        // Kept without an action too, so keys() can outnumber the returned count.
        m_keys.push_back(std::move(key));
    }
    return written;
}
