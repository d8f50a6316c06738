// The Fesko pad keeps its key assignments on the device: the current main scene is written
// to it in one batch, under the canvas's device-write lock.
#include "canvas/kxactioncanvaswidget_p.h"

#include "canvas/settingsuploadbatch.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/custommessagebox.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"


// Shows nothing while d->m_showArrivalErrors is off, so a caller that gives up after a tip then
// does so silently.
void KXActionCanvasWidget::showTip(const QString &key, const QString &builtIn)
{
    if (!d->m_showArrivalErrors)
        return;
    LanguageUtilities *texts = LanguageUtilities::instance();
    CustomMessageBox::showInformation(texts, this, texts->getTranslation(QStringLiteral("Tips"), QString::fromUtf8("提示")),
                                      texts->getTranslation(key, builtIn));
}

// Gives up without a message for a model that keeps no settings and for a device that is absent or
// closed. Only a missing view and an empty scene produce a tip.
void KXActionCanvasWidget::sendSettingsToDevice()
{
    if (!DeviceModelRecords::of(Utilities::getCurrentDevice()).savesSettingsToDevice())
        return;
    if (!d->m_currentView) {
        showTip(QStringLiteral("MakeSureDeviceConnedted"), QString::fromUtf8("请确保已连接设备！"));
        return;
    }
    DeviceController *device = d->m_currentView->currentController();
    if (!device || !device->isOpen())
        return;
    KXProfileManager *scenes = KXProfileManager::instance();
    const QString scenePath = KXProfileManager::getCurrentMainKXProfilePath();
    const ProfileData scene = scenes->getProfileData(KXProfileManager::getCurrentMainKXProfileName(), scenePath);
    if (scene.getActionDataList().isEmpty()) {
        showTip(QStringLiteral("PleaseSetOperations"), QString::fromUtf8("请先配置相关操作，再进行保存！"));
        return;
    }
    // The first callback lets the batch builder fetch further scenes by name and path while it
    // works; the second passes its log lines on through sigPrintLog.
    QList<ImageStruct> batch = SettingsUploadBatch::keyRecords(
        device, Utilities::getCurrentDevice(), scene, scenePath,
        [scenes](const QString &name, const QString &path) { return scenes->getProfileData(name, path); },
        [this](const QString &line) { emit sigPrintLog(line); });
    // The address record is optional and goes last. With 15 key records and an address the batch
    // holds 16 records, and the dialog is told 17 steps; without the address it is told 16.
    const QJsonObject address = d->m_deviceAddressProvider ? d->m_deviceAddressProvider(device) : QJsonObject();
    if (!address.isEmpty())
        batch.append(SettingsUploadBatch::addressRecord(address));
    // The device's upload-finished record ends the batch and counts as one step.
    emit sigShowUploadProgressDialog(device, int(batch.size()) + 1);
    // Comes after the signal, so a directly connected progress dialog has its device and step
    // count before the upload begins.
    device->uploadSettings(batch);
}
