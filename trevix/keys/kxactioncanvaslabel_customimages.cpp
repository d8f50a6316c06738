// Custom image files of a key: every custom image of a scene lies directly in the scene's
// "Images" folder; the older layout kept one "<column>,<row>/CustomImages" folder per key.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "scenes/kxprofilemanager.h"

namespace {

const QString kLegacyStateImage = QStringLiteral("state0.png");

// Deletes a file of the scene's Images folder; a path that resolves outside it is left alone.
void deleteImageInside(const QString &folder, const QString &path)
{
    if (path.isEmpty() || !Utilities::isPathInside(folder, path))
        return;
    if (QFileInfo(path).isFile())
        Utilities::deleteFile(path);
}

} // namespace

QString KXActionCanvasLabel::customImagesFolder() const
{
    if (d->profilePath.isEmpty())
        return QString();
    return QDir::toNativeSeparators(d->profilePath + QStringLiteral("/Images/"));
}

QString KXActionCanvasLabel::getCustomImagesAbsolutePath(const QString &fileName)
{
    if (d->profilePath.isEmpty())
        return QString();
    const QString folder = customImagesFolder();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    if (fileName != kLegacyStateImage)
        return folder + fileName;

    // The older layout: move the key's state0.png over under a new unique name.
    const QString newName = KXProfileManager::instance()->getCustomImagesName(d->profilePath, QStringLiteral("png"));
    const QString oldPath = getOldCustomImagesAbsolutePath(kLegacyStateImage);
    if (QFileInfo::exists(oldPath))
        Utilities::copyFileToPath(oldPath, folder + newName, false);
    Utilities::deleteFile(oldPath);
    setImage(newName);
    return folder + newName;
}

void KXActionCanvasLabel::adoptLegacyStateImage()
{
    if (d->profilePath.isEmpty() || !d->model.settings().addressesOwn()
        || d->model.settings().currentState().value(QStringLiteral("Image")).toString() != kLegacyStateImage)
        return;
    const QString oldPath = getOldCustomImagesAbsolutePath(kLegacyStateImage);
    if (!QFileInfo(oldPath).isFile())
        return;
    const QString folder = customImagesFolder();
    QDir().mkpath(folder);
    const QString newName = KXProfileManager::instance()->getCustomImagesName(d->profilePath, QStringLiteral("png"));
    // The old file goes only once its copy is there and the record names it.
    if (!Utilities::copyFileToPath(oldPath, folder + newName, false))
        return;
    setImage(newName);
    Utilities::deleteFile(oldPath);
}

QString KXActionCanvasLabel::getOldCustomImagesAbsolutePath(const QString &fileName) const
{
    return QDir::toNativeSeparators(QStringLiteral("%1/%2/CustomImages/%3")
                                        .arg(d->profilePath, ActionData::coordinatesText(d->column, d->row), fileName));
}

void KXActionCanvasLabel::removeCustomImages()
{
    if (d->profilePath.isEmpty())
        return;
    // The older per-key folder: its regular files.
    const QString oldFolder = getOldCustomImagesAbsolutePath(QString());
    const QFileInfoList oldFiles = QDir(oldFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : oldFiles)
        if (Utilities::isPathInside(d->profilePath, file.absoluteFilePath()))
            Utilities::deleteFile(file.absoluteFilePath());

    const QString folder = customImagesFolder();
    auto removeNamed = [&](const QString &name) {
        if (!isBareFileName(name))
            return;
        deleteImageInside(folder, getCustomImagesAbsolutePath(name));
    };

    const QJsonArray states = d->model.settings().action().States;
    for (const QJsonValue &state : states)
        removeNamed(state.toObject().value(QStringLiteral("Image")).toString());

    const int stateIndex = d->model.settings().action().State;
    for (const QJsonValue &value : d->model.settings().action().Actions) {
        const QJsonObject item = value.toObject();
        if (item.isEmpty())
            continue;
        const QJsonArray itemStates = item.value(QStringLiteral("States")).toArray();
        if (stateIndex >= 0 && stateIndex < itemStates.size())
            removeNamed(itemStates.at(stateIndex).toObject().value(QStringLiteral("Image")).toString());
    }

    const QString model = getCurrentDeviceUUID();
    if (DeviceModelRecords::of(model).isGrelpScreen()) {
        d->model.image().resetPressEffect();
        const QString effect = d->model.settings().action().Settings.value(QStringLiteral("motionEffects")).toString();
        if (isBareFileName(effect))
            deleteImageInside(folder, folder + effect);
    }
}

void KXActionCanvasLabel::generateGreyPicture(const QString &imageName)
{
    KeyImageComposer::writeGreyCopy(d->pluginFilePath, imageName);
}
