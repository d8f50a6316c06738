// Scene changes of a device: the switch itself and a new scene.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/hardwareeventkey.h"
#include "keys/kxactioncanvaslabel.h"
#include "mainwindow/jorskscenelayoutdialog.h"
#include "pluginserver/kxpluginserver.h"
#include "screendevices/jorsk/jorskshowwidget.h"
#include "sceneeditor/kxpages.h"
#include "settings/kxsetting.h"
#include "scenes/kxprofilemanager.h"

#include <QPointer>

namespace {

const QString kTestScene = QStringLiteral("TrevixProfileTest");

bool isBackgroundOwnerModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isGrelpScreen();
}

} // namespace

bool Trevix::isShownScene(const ProfileInformation &scene, const QString &modelKey, const QString &serialNumber,
                          bool testScenesCount) const
{
    return modelKey == scene.DeviceUUID
           && (serialNumber == scene.DeviceSerialNumber || (testScenesCount && scene.NameTag == kTestScene));
}

void Trevix::onProfileChanged(const ProfileInformation &scene, bool leaveOldScene)
{
    switchScene(scene, -1, leaveOldScene);
}

void Trevix::onProfileChanged(const ProfileInformation &scene, int page, bool leaveOldScene)
{
    switchScene(scene, page, leaveOldScene);
}

void Trevix::onSelectProfile(const ProfileInformation &scene)
{
    onProfileChanged(scene, true);
    UpDateActionState(actionList(), searchPanel());
}

void Trevix::onSelectProfileAndUpdatePage(const ProfileInformation &scene, int page)
{
    onProfileChanged(scene, page, true);
}

void Trevix::switchScene(const ProfileInformation &scene, int page, bool leaveOldScene)
{
    const bool withPage = page >= 0;
    const bool testScenesCount = !withPage;
    QString folderName = scene.folderName;
    QString folderPath = scene.folderPath;
    ++d->eventCounters[QStringLiteral("onProfileChanged")];

    // Looping routines of the device stop; other routines run on.
    if (canvas()) {
        for (HardwareEventKey *hardwareKey : canvas()->getDeviceActionCanvasLabel(scene.DeviceUUID, scene.DeviceSerialNumber)) {
            auto *key = dynamic_cast<KXActionCanvasLabel *>(hardwareKey);
            if (key && key->getActionUUID() == QLatin1String("com.quenby.trevix.multiactions.routine")
                && static_cast<const DeviceViewSceneKey &>(*key).getmultiactionCycleIndex() == 1)
                key->stopMultiThreadControlList();
        }
    }

    const QString recordedDevice = Utilities::getCurrentDevice();
    const QString recordedSerial = Utilities::getCurrentSerialNumber();
    // The view whose keys were told here that they disappear: its rebuild tells them no more.
    QPointer<KXDeviceDisplayWidget> leftView;
    if (KXDeviceDisplayWidget *shown = canvas() ? canvas()->getCurrentDisplayWidget().data() : nullptr) {
        const DeviceController *device = shown->currentController();
        const bool oldScene = device ? isShownScene(scene, device->modelKey(), device->serialNumber(), testScenesCount)
                                           || isShownScene(scene, recordedDevice, recordedSerial, testScenesCount)
                                     : isShownScene(scene, recordedDevice, recordedSerial, testScenesCount);
        if (leaveOldScene && oldScene) {
            shown->willDisappear();
            leftView = shown;
        }
        if (isBackgroundOwnerModel(scene.DeviceUUID)) {
            if (KXPluginServer *server = KXPluginServer::instance()) {
                server->stopBackGround(scene.DeviceUUID, scene.DeviceSerialNumber, QStringLiteral("sceneChange"));
                server->stopBackGroundScreenSaver(scene.DeviceUUID, scene.DeviceSerialNumber, QStringLiteral("sceneChange"));
            }
            canvas()->closeScreenSaverMode(scene.DeviceUUID, scene.DeviceSerialNumber);
        }
    }

    KXProfileManager *store = KXProfileManager::instance();
    if (folderName.isEmpty() || folderPath.isEmpty()) {
        const QList<ProfileInformation> scenes = store->getManifestProfileNameList().value(scene.DeviceUUID);
        if (!scenes.isEmpty()
            && (scenes.first().DeviceSerialNumber == scene.DeviceSerialNumber
                || (testScenesCount && scenes.first().NameTag == kTestScene))) {
            folderName = scenes.first().folderName;
            folderPath = scenes.first().folderPath;
        }
    }
    Utilities::saveDeviceConfig(scene.DeviceUUID, folderName, folderPath, scene.DeviceSerialNumber,
                                withPage ? QString() : scene.NameTag);
    if (withPage)
        store->switchProfile(scene.DeviceUUID, folderName, folderPath, scene.DeviceSerialNumber, page);
    else
        store->switchProfile(scene.DeviceUUID, folderName, folderPath, scene.DeviceSerialNumber);

    if (!canvas())
        return;
    // The device's view reads the scene now recorded: its page bar anew, then the page.
    if (KXDeviceDisplayWidget *view = canvas()->getDeviceWidget(scene.DeviceUUID, scene.DeviceSerialNumber)) {
        if (KXPages *bar = view->pageBar()) {
            bar->setCurrentProfileName(QString());
            bar->setCurrentProfilePath(QString());
        }
        view->initPageWidget();
        QString pageName = view->pageBar() ? view->pageBar()->getCurrentMainProfileName() : QString();
        if (withPage && view->pageBar() && !view->pageBar()->pageFolderName(page + 1).isEmpty())
            pageName = view->pageBar()->pageFolderName(page + 1);
        if (view == leftView)
            view->showPageOfNewScene(pageName);
        else
            view->onPageChanged(pageName);
        // The new scene's recorded screen background replaces the old one.
        view->UpdateBackground();
    }
    if (isShownScene(scene, recordedDevice, recordedSerial, testScenesCount)) {
        updateDisplay(scene.DeviceUUID, withPage ? scene.DeviceSerialNumber : recordedSerial,
                      withPage ? QString() : scene.NameTag);
        showActionCanvasWidget();
    } else {
        canvas()->updateDisplayWidgetData(scene.DeviceUUID, scene.DeviceSerialNumber);
        canvas()->isPluginHaveBeenDeleted(scene.DeviceUUID, QString(), QString());
    }
}

void Trevix::onProfileAppIdentifierChanged(const ProfileInformation &scene)
{
    if (sceneBar())
        sceneBar()->onProfileAppIdentifierChanged(scene);
}

void Trevix::onRenameProfile(const ProfileInformation &scene)
{
    if (sceneBar())
        sceneBar()->onRenameProfile(scene);
    // A settings window made later reads the scenes from the store.
    if (KXSetting *setting = madeSettingWindow())
        setting->renameProfile(scene);
    KXProfileManager::instance()->renameManifestProfileName(scene);
}

void Trevix::onCreateProfile()
{
    const QString device = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    int layout = JorskSceneLayoutDialog::kDefaultLayout;
    if (DeviceDatasheet::getOriginType(device) == OriginJorsk) {
        JorskSceneLayoutDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        layout = dialog.selectedLayout();
    }
    d->lastCreatedSceneLayout = layout;
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData created = store->createProfile(device, serial);
    if (created.folderName.isEmpty())
        return;
    store->addVarnokProDefaultActionsToProfile(created.folderName, created.folderPath);
    const ProfileInformation scene(created.folderName, created.folderPath, created.DeviceUUID, created.Name, QString(),
                                   created.DeviceSerialNumber);
    onProfileChanged(scene, true);
    KXDeviceDisplayWidget *shown = canvas() ? canvas()->getCurrentDisplayWidget().data() : nullptr;
    if (DeviceDatasheet::getOriginType(created.DeviceUUID) == OriginJorsk && shown && shown->getJorskShowWidget()) {
        // The card screen takes the layout once its widget offers it.
        if (auto *cards = qobject_cast<JorskShowWidget *>(shown->getJorskShowWidget()))
            cards->setSceneLayout(layout, 0);
        else
            qInfo().noquote() << "The card screen keeps its layout; chosen:" << layout;
    }
    UpDateActionState(actionList(), searchPanel());
    if (sceneBar())
        sceneBar()->onAddProfile(scene, true);
    // The settings window's scene list knows the new scene too, so it can be renamed and
    // removed (one made later reads it from the store).
    if (KXSetting *setting = madeSettingWindow())
        setting->updateProfileEditWidgetDisplay(scene, false);
}
