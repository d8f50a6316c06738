// Scene exchange as the window drives it: default scenes at start and for arriving devices,
// test scenes, the restart after a batch of current-device imports, refused imports.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "deviceview/deviceviewservices.h"
#include "edition/kxcoreconfiguration.h"
#include "sceneeditor/scenemissingpluginsdialog.h"
#include "scenes/kxprofilemanager.h"
#include "store/parsejsonfromhttps.h"

#include <QFileInfo>
#include <QMessageBox>

void Trevix::installDefaultScenes()
{
    KXProfileManager *scenes = KXProfileManager::instance();
    scenes->setSceneFileDownloader([](const QString &root, const QString &folder) {
        ParseJsonFromHttps fetcher;
        return fetcher.GetSceneFile(root, folder);
    });
    // Every imported scene is checked for actions whose plug-ins are not installed.
    scenes->setImportedSceneCheck([](const ProfileData &scene) { SceneMissingPluginsDialog::checkImportedScene(scene, nullptr); });
    // A Pirrel Pro family's default scenes bring its default background video: the background
    // editor records it for the device they were installed for.
    scenes->setDefaultBackgroundApplier([](const QString &video, const QString &modelKey, const QString &serialNumber) {
        if (const auto &apply = DeviceViewServices::instance().applyDefaultBackground)
            apply(modelKey, serialNumber, video);
    });
    scenes->importDefaultProfile();
    scenes->importCurrentDefaultProfile(QString(), QString(), false);
}

void Trevix::wireSceneExchange()
{
    KXProfileManager *scenes = KXProfileManager::instance();
    connect(scenes, &KXProfileManager::sigCurrentDeviceImportsDone, this, &Trevix::restartApp, Qt::QueuedConnection);
    connect(scenes, &KXProfileManager::sigImportRefused, this, [this](const QString &archive, const QString &reason, bool toldByCaller) {
        if (toldByCaller)
            return; // the command that imported it names it in its own message
        auto *box = new QMessageBox(QMessageBox::Warning, KXCoreConfiguration::getSoftwareName(),
                                    LanguageUtilities::instance()->getTranslation(QStringLiteral("SceneImportFailed"),
                                                                                  QStringLiteral("场景导入失败"))
                                        + QStringLiteral("\n") + QFileInfo(archive).fileName() + QStringLiteral("\n") + reason,
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open(); // never blocks the import that follows
    });
    connect(scenes, &KXProfileManager::sigExportFinished, this, [](const QString &target, bool ok, const QString &text) {
        if (!ok)
            qWarning().noquote() << "Scene export failed:" << target << text;
    });
    if (canvas()) {
        KXActionCanvasWidget::SceneImports imports;
        imports.installDefaultScene = [](const QString &model, const QString &serial) {
            KXProfileManager::instance()->importCurrentDefaultProfile(model, serial, true);
        };
        imports.installTestScene = [](const QString &model) { KXProfileManager::instance()->importTestProfile(model); };
        canvas()->setSceneImports(std::move(imports));
    }
}
