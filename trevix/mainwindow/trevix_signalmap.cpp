// The upload dialog and the download list the panes share, the front-application monitor's
// connections of the first show, the switch to the scene of the application in front and the
// switch of every model back to its default scene.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "scenes/kxprofilemanager.h"
#include "storewindow/kxdownloadprogresswidget.h"

#include <QDir>
#include <QHash>

void Trevix::createSubWindows()
{
    // The upload dialog is made when first asked for (uploadDialog).
    d->downloadList = new KXDownloadProgressWidget(this);
    d->downloadList->hide();
}

void Trevix::wireFrontApplicationMonitor()
{
    connect(MonitorDisplayFrontApplicationTool::instance(), &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront,
            this, [this](const QVariant &scene) {
                if (scene.canConvert<ProfileInformation>())
                    switchToApplicationScene(scene.value<ProfileInformation>());
            });
    connect(MonitorDisplayFrontApplicationTool::instance(), &MonitorDisplayFrontApplicationTool::sigSwitchToDefaultScene,
            this, &Trevix::trySwitchingToDefaultScene);
}

void Trevix::trySwitchingToDefaultScene(const QString &modelKey)
{
    KXProfileManager *store = KXProfileManager::instance();
    if (!sceneBar() || !store)
        return;
    const QList<ProfileInformation> scenes = store->getManifestProfileNameList().value(modelKey);
    // The recorded scene once per serial number, not once per scene: a settings read each.
    QHash<QString, QString> recordedPaths;
    for (const ProfileInformation &scene : scenes) {
        // The themed pad keeps its theme: a scene for every application switches nothing there.
        if (scene.AppIdentifiers.value(0) == QLatin1String("*")
            && !DeviceModelRecords::of(Utilities::getCurrentDevice()).showsThemesOnly()) {
            sceneBar()->onSwitchToDefaultProfile(modelKey, scene.DeviceSerialNumber);
            recordedPaths.clear(); // the switch records another scene
        }
        // A keyboard goes back to its Keyboard scene.
        auto recorded = recordedPaths.find(scene.DeviceSerialNumber);
        if (recorded == recordedPaths.end()) {
            QString recordedName;
            QString recordedPath;
            Utilities::getDeviceConfig(modelKey, recordedName, recordedPath, scene.DeviceSerialNumber);
            recorded = recordedPaths.insert(scene.DeviceSerialNumber, recordedPath);
        }
        const QString &recordedPath = recorded.value();
        if (scene.Name == QLatin1String("Keyboard") && DeviceDatasheet::getOriginType(scene.DeviceUUID) == OriginVarnok
            && QDir::toNativeSeparators(scene.folderPath) != QDir::toNativeSeparators(recordedPath)) {
            sceneBar()->onSwitchToDefaultProfile(modelKey, scene.DeviceSerialNumber);
            recordedPaths.clear();
        }
    }
}

void Trevix::switchEveryModelToDefaultScene()
{
    if (KXProfileManager *store = KXProfileManager::instance()) {
        const QStringList models = store->getManifestProfileNameList().keys();
        for (const QString &model : models)
            trySwitchingToDefaultScene(model);
    }
}

void Trevix::switchModelsToDefaultSceneAtStart()
{
    KXProfileManager *store = KXProfileManager::instance();
    if (!store)
        return;
    const QString shown = Utilities::getCurrentDevice();
    if (store->getManifestProfileNameList().contains(shown))
        trySwitchingToDefaultScene(shown);
    // The other models' views are not on the first window: their scenes switch after it.
    for (const QString &model : store->getManifestProfileNameList().keys()) {
        if (model != shown)
            afterFirstShow([this, model] { trySwitchingToDefaultScene(model); });
    }
}

void Trevix::switchToApplicationScene(const ProfileInformation &scene)
{
    if (isVisible() || !sceneBar() || scene.folderName.isEmpty() || scene.folderPath.isEmpty())
        return;
    if (scene.DeviceUUID == Utilities::getCurrentDevice()
        && scene.folderName != KXProfileManager::getCurrentMainKXProfileName())
        sceneBar()->onSwitchProfile(scene.DeviceUUID, scene.folderName, scene.DeviceSerialNumber);
    QString recordedName;
    QString recordedPath;
    Utilities::getDeviceConfig(scene.DeviceUUID, recordedName, recordedPath, scene.DeviceSerialNumber);
    if (recordedName != scene.folderName)
        sceneBar()->onSwitchProfile(scene.DeviceUUID, scene.folderName, scene.DeviceSerialNumber);
}
