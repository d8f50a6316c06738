// KXDeviceDisplayWidget: writing the background records of the device. Screen models keep
// them in the current scene, every other model in the settings store (BackgroundMediaRecords).
// A new file is written first and recorded only once it is complete; the old one goes after.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/screendevicewidget.h"

#include "common/utilities.h"
#include "devicemodels/backgroundmediarecords.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/backgroundrecordset.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace {

// The device's current scene as the writers and clearers find it.
struct SceneRecords
{
    ProfileData scene;
    QJsonObject manifest;
    QString images;

    bool load(const QString &modelKey, const QString &serialNumber)
    {
        QString name, folder;
        Utilities::getDeviceConfig(modelKey, name, folder, serialNumber);
        scene = KXProfileManager::instance()->getProfileData(name, folder);
        if (scene.folderPath.isEmpty() || !scene.manifest.isObject())
            return false;
        manifest = scene.manifest.object();
        images = QDir::fromNativeSeparators(scene.folderPath) + QStringLiteral("/Images");
        QDir().mkpath(images);
        return true;
    }
    QString fileOf(const QString &key) const
    {
        return BackgroundRecordSet::sceneFile(images, manifest.value(key).toString());
    }
    // Deletes the file a member names unless it is keep (the file just written).
    void deleteFileOf(const QString &key, const QString &keep = QString()) const
    {
        const QString path = fileOf(key);
        if (!path.isEmpty() && path != keep && QFileInfo(path).isFile())
            Utilities::deleteFile(path);
    }
    void save()
    {
        scene.manifest.setObject(manifest);
        KXProfileManager::instance()->saveProfileData(scene);
    }
};

void writePlacement(QJsonObject &manifest, const QString &area, const VedioFloatPair &p)
{
    for (const auto &[key, value] : BackgroundMediaRecords::placementMembers(area, p))
        manifest.insert(key, QJsonValue::fromVariant(value));
}

} // namespace

QString KXDeviceDisplayWidget::SaveVedioJson(const VedioFloatPair &pair, const QString &videoPath, const QString &name,
                                             bool top)
{
    return BackgroundMediaRecords::saveVideo(d->m_modelKey, d->m_serialNumber, pair, videoPath, name,
                                             top ? BackgroundMediaRecords::Area::Top
                                                 : BackgroundMediaRecords::Area::Bottom);
}

QString KXDeviceDisplayWidget::SaveVedioJson_FullScreen(const VedioFloatPair &pair, const QString &videoPath,
                                                        const QString &name)
{
    if (!BackgroundMediaRecords::keepsRecordsInScene(d->m_modelKey))
        return BackgroundMediaRecords::saveVideo(d->m_modelKey, d->m_serialNumber, pair, videoPath, name,
                                                 BackgroundMediaRecords::Area::Full);
    SceneRecords records;
    if (!records.load(d->m_modelKey, d->m_serialNumber)) {
        qWarning() << "SaveVedioJson_FullScreen: the device has no loaded scene; nothing recorded";
        return QString();
    }
    QString result;
    if (!videoPath.isEmpty() && !name.isEmpty()) {
        // The whole-screen video is stored under the "TOP" name; the key tells the area.
        const QString fileName = name + QStringLiteral("_VEDIO_TOP_DEV.") + QFileInfo(videoPath).suffix();
        const QString target = BackgroundRecordSet::sceneFile(records.images, fileName);
        if (!target.isEmpty() && BackgroundMediaRecords::copyFileChecked(videoPath, target)) {
            records.deleteFileOf(QStringLiteral("FullPixMap_VEDIO_DEV"), target);
            records.manifest.insert(QStringLiteral("FullPixMap_VEDIO_DEV"), fileName);
            result = target;
        } else {
            qWarning() << "SaveVedioJson_FullScreen: could not copy" << videoPath << "; the old record stays";
        }
    }
    writePlacement(records.manifest, QStringLiteral("Full"), pair);
    records.save();
    return result;
}

void KXDeviceDisplayWidget::SaveVedioJson_Image(const VedioFloatPair_IMAGE &position, const QPixmap &topPreview,
                                                const QPixmap &bottomPreview, const QImage &deviceImage,
                                                const QImage &sourceImage, const QString &name, bool top,
                                                bool fullScreen, bool video)
{
    Q_UNUSED(sourceImage);
    Q_UNUSED(top);
    Q_UNUSED(fullScreen);
    if (!BackgroundMediaRecords::keepsRecordsInScene(d->m_modelKey)) {
        BackgroundMediaRecords::saveImages(d->m_modelKey, d->m_serialNumber, position, topPreview, bottomPreview,
                                           deviceImage, deviceImage, name);
    } else {
        SceneRecords records;
        if (!records.load(d->m_modelKey, d->m_serialNumber)) {
            qWarning() << "SaveVedioJson_Image: the device has no loaded scene; nothing recorded";
        } else {
            const auto saveArea = [&](const QString &area, const QString &upper, const QPixmap &preview) {
                if (preview.isNull())
                    return;
                const QString uiName = name + QStringLiteral("_UI_") + upper + QStringLiteral(".jpg");
                const QString devName = name + QStringLiteral("_DEV_") + upper + QStringLiteral(".jpg");
                const QString uiTarget = BackgroundRecordSet::sceneFile(records.images, uiName);
                const QString devTarget = BackgroundRecordSet::sceneFile(records.images, devName);
                if (uiTarget.isEmpty() || devTarget.isEmpty()
                    || !BackgroundMediaRecords::saveJpegChecked(preview.toImage(), uiTarget)
                    || (!video && !BackgroundMediaRecords::saveJpegChecked(deviceImage, devTarget))) {
                    qWarning() << "SaveVedioJson_Image: could not save the" << area << "pictures; the old record stays";
                    return;
                }
                const QString uiKey = area + QStringLiteral("PixMap_UI");
                const QString devKey = area + QStringLiteral("PixMap_DEV");
                records.deleteFileOf(uiKey, uiTarget);
                // A video shows in the area: its old still device picture goes, none replaces it.
                records.deleteFileOf(devKey, video ? QString() : devTarget);
                if (!video)
                    records.manifest.insert(devKey, devName);
                records.manifest.insert(uiKey, uiName);
                records.manifest.insert(QStringLiteral("constructImageData_x_") + area, position.x);
                records.manifest.insert(QStringLiteral("constructImageData_y_") + area, position.y);
                records.save();
            };
            saveArea(QStringLiteral("Top"), QStringLiteral("TOP"), topPreview);
            saveArea(QStringLiteral("Bottom"), QStringLiteral("BOTTOM"), bottomPreview);
        }
    }
    ScreenDeviceWidget *jorsk = ScreenDeviceWidget::of(d->m_jorskShowWidget.data());
    if (DeviceDatasheet::getOriginType(d->m_modelKey) == OriginJorsk && jorsk && !video && !topPreview.isNull()
        && !deviceImage.isNull())
        jorsk->setSoftwareBackgroundFrame(deviceImage);
    update();
}

BackgroundRecordSet KXDeviceDisplayWidget::currentBackgroundRecords() const
{
    if (!BackgroundMediaRecords::keepsRecordsInScene(d->m_modelKey))
        return BackgroundRecordSet::fromSettings(d->m_modelKey, d->m_serialNumber);
    if (!d->m_pages)
        return BackgroundRecordSet::fromScene(QJsonObject(), QString());
    const QString name = d->m_pages->getCurrentMainProfileName();
    const QString folder = d->m_pages->getCurrentMainProfilePath();
    const ProfileData scene = KXProfileManager::instance()->getProfileData(name, folder);
    return BackgroundRecordSet::fromScene(scene.manifest.object(), scene.folderPath.isEmpty() ? folder : scene.folderPath);
}

int KXDeviceDisplayWidget::readVedioJsonInt(const QJsonObject &manifest, const QString &area, const QString &name)
{
    bool ok = false;
    const int value = int(manifest.value(QStringLiteral("VEDIO_") + name + QLatin1Char('_') + area).toVariant().toDouble(&ok));
    return ok ? value : 0;
}

void KXDeviceDisplayWidget::ClearVedioBackGroundFull()
{
    clearBackgroundRecords({QStringLiteral("FullPixMap_VEDIO_DEV")});
}

void KXDeviceDisplayWidget::clearBackgroundRecords(const QStringList &keys)
{
    if (!BackgroundMediaRecords::keepsRecordsInScene(d->m_modelKey)) {
        BackgroundMediaRecords::clearRecords(d->m_modelKey, d->m_serialNumber, keys);
        return;
    }
    SceneRecords records;
    if (!records.load(d->m_modelKey, d->m_serialNumber))
        return;
    // The placement numbers stay; without the file member they no longer take effect.
    bool changed = false;
    for (const QString &key : keys) {
        if (!records.manifest.contains(key))
            continue;
        records.deleteFileOf(key);
        records.manifest.remove(key);
        changed = true;
    }
    if (changed)
        records.save();
}
