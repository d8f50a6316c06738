#include "backgroundmediarecords.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "common/checkedsavefile.h"

namespace {

QString areaName(BackgroundMediaRecords::Area area)
{
    switch (area) {
    case BackgroundMediaRecords::Area::Top:
        return QStringLiteral("Top");
    case BackgroundMediaRecords::Area::Bottom:
        return QStringLiteral("Bottom");
    case BackgroundMediaRecords::Area::Full:
        return QStringLiteral("Full");
    }
    return {};
}

QString videoSuffixTag(BackgroundMediaRecords::Area area)
{
    switch (area) {
    case BackgroundMediaRecords::Area::Top:
        return QStringLiteral("_VEDIO_TOP_DEV.");
    case BackgroundMediaRecords::Area::Bottom:
        return QStringLiteral("_VEDIO_BOTTOM_DEV.");
    case BackgroundMediaRecords::Area::Full:
        return QStringLiteral("_VEDIO_FULL_DEV.");
    }
    return {};
}

QString imagesFolder() { return QDir::fromNativeSeparators(Utilities::getTrevixImagesPath()); }

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a), second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// Whether a path names a file inside the images folder, links resolved.
bool liesInImagesFolder(const QFileInfo &info)
{
    const QString folder = QFileInfo(imagesFolder()).canonicalFilePath();
    const QString file = info.canonicalFilePath();
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

// Removes a recorded background file. The records only ever name files this class wrote in
// the images folder, so a recorded path that is a folder, or lies anywhere else (an edited or
// foreign settings file), is left alone.
void removeRecordedFile(const QString &path, const QString &keep = QString())
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !liesInImagesFolder(info) || sameFile(path, keep))
        return;
    QFile::remove(path);
}

// Copies source to target through a temporary file that replaces the target only when the
// whole copy succeeded. A source that already is the target counts as copied.
bool copyChecked(const QString &source, const QString &target)
{
    if (sameFile(source, target))
        return true;
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    CheckedSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(1 << 20);
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError) {
            output.cancelWriting();
            return false;
        }
        if (output.write(chunk) != chunk.size()) {
            output.cancelWriting();
            return false;
        }
    }
    return output.commit();
}

template<typename Picture>
bool saveChecked(const Picture &picture, const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    CheckedSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly) || !picture.save(&output, "JPG")) {
        output.cancelWriting();
        return false;
    }
    return output.commit();
}

// A record's files are deleted only once the settings that stop naming them are on disk: a
// full disk keeps both the old record and its files.
void removeOnceWritten(const QList<std::pair<QString, QString>> &files)
{
    if (files.isEmpty() || !Utilities::flushSettings())
        return;
    for (const auto &[path, keep] : files)
        removeRecordedFile(path, keep);
}

} // namespace

std::vector<std::pair<QString, QVariant>> BackgroundMediaRecords::placementMembers(const QString &area,
                                                                                 const VedioFloatPair &p)
{
    return {{QStringLiteral("VEDIO_devpos_x_") + area, p.devPosX},
            {QStringLiteral("VEDIO_devpos_y_") + area, p.devPosY},
            {QStringLiteral("VEDIO_scale_w_") + area, p.scaleW},
            {QStringLiteral("VEDIO_scale_h_") + area, p.scaleH},
            {QStringLiteral("VEDIO_clipping_x_") + area, p.clippingX},
            {QStringLiteral("VEDIO_clipping_y_") + area, p.clippingY},
            {QStringLiteral("VEDIO_clipping_w_") + area, p.clippingW},
            {QStringLiteral("VEDIO_clipping_h_") + area, p.clippingH},
            {area + QStringLiteral("_leftValue_VEDIO_DEV"), p.leftValue},
            {area + QStringLiteral("_rightValue_VEDIO_DEV"), p.rightValue}};
}

bool BackgroundMediaRecords::keepsRecordsInScene(const QString &modelKey)
{
    static const QStringList models = DeviceModelRecords::keysListed(ModelList::SceneFormBackgrounds);
    const int family = DeviceDatasheet::getOriginType(modelKey);
    return models.contains(modelKey) || family == OriginTazmer || family == OriginTolvane || family == OriginJorsk;
}

bool BackgroundMediaRecords::isTazmerFamily(const QString &modelKey)
{
    static const QStringList keys = {QStringLiteral("Tazmer"), QStringLiteral("TazmerE"), QStringLiteral("KilvaroUlvaro"),
                                     QStringLiteral("Ulvaro"), QStringLiteral("Gaddon")};
    return keys.contains(modelKey) || DeviceDatasheet::getOriginType(modelKey) == OriginTazmer;
}

bool BackgroundMediaRecords::copyFileChecked(const QString &source, const QString &target)
{
    return copyChecked(source, target);
}

bool BackgroundMediaRecords::saveJpegChecked(const QImage &picture, const QString &target)
{
    return !picture.isNull() && saveChecked(picture, target);
}

QString BackgroundMediaRecords::groupOf(const QString &modelKey, const QString &serialNumber)
{
    return modelKey + serialNumber;
}

QString BackgroundMediaRecords::saveVideo(const QString &modelKey, const QString &serialNumber,
                                          const VedioFloatPair &placement, const QString &videoPath,
                                          const QString &name, Area area)
{
    const QString group = groupOf(modelKey, serialNumber) + QLatin1Char('/');
    const QString areaText = areaName(area);
    const QString pathKey = group + areaText + QStringLiteral("PixMap_VEDIO_DEV");
    QList<std::pair<QString, QVariant>> values;
    QList<std::pair<QString, QString>> stale;
    QString result;
    // Only the full-screen form needs both a video and a name; the area forms copy whatever
    // they are given (a copy that fails is not recorded).
    if (area != Area::Full || (!videoPath.isEmpty() && !name.isEmpty())) {
        const QString target = imagesFolder() + QLatin1Char('/') + name + videoSuffixTag(area) + QFileInfo(videoPath).suffix();
        const QString previous = Utilities::settingsValue(pathKey).toString();
        if (copyChecked(videoPath, target)) {
            // The bottom area keeps its previous copy, as it always has.
            if (area != Area::Bottom && !sameFile(previous, target) && !sameFile(previous, videoPath))
                stale.append({previous, QString()});
            values.append({pathKey, target});
            result = target;
        }
    }
    for (const auto &[key, value] : placementMembers(areaText, placement))
        values.append({group + key, value});
    Utilities::updateSettingsValues({}, values);
    removeOnceWritten(stale);
    return result;
}

void BackgroundMediaRecords::saveImages(const QString &modelKey, const QString &serialNumber,
                                        const VedioFloatPair_IMAGE &position, const QPixmap &topEditor,
                                        const QPixmap &bottomEditor, const QImage &topDevice,
                                        const QImage &bottomDevice, const QString &name)
{
    const QString group = groupOf(modelKey, serialNumber) + QLatin1Char('/');
    QList<std::pair<QString, QVariant>> values;
    QList<std::pair<QString, QString>> stale;
    const auto saveArea = [&](const QString &area, const QString &upper, const QPixmap &editor, const QImage &device) {
        if (editor.isNull())
            return;
        const QString uiKey = group + area + QStringLiteral("PixMap_UI");
        const QString devKey = group + area + QStringLiteral("PixMap_DEV");
        const QString uiTarget = imagesFolder() + QLatin1Char('/') + name + QStringLiteral("_UI_") + upper + QStringLiteral(".jpg");
        const QString devTarget = imagesFolder() + QLatin1Char('/') + name + QStringLiteral("_DEV_") + upper + QStringLiteral(".jpg");
        if (!saveChecked(editor, uiTarget) || !saveChecked(device, devTarget))
            return; // the previous record and its files stay
        stale.append({Utilities::settingsValue(uiKey).toString(), uiTarget});
        stale.append({Utilities::settingsValue(devKey).toString(), devTarget});
        values.append({uiKey, uiTarget});
        values.append({devKey, devTarget});
        values.append({group + QStringLiteral("constructImageData_x_") + area, position.x});
        values.append({group + QStringLiteral("constructImageData_y_") + area, position.y});
    };
    saveArea(QStringLiteral("Top"), QStringLiteral("TOP"), topEditor, topDevice);
    saveArea(QStringLiteral("Bottom"), QStringLiteral("BOTTOM"), bottomEditor, bottomDevice);
    Utilities::updateSettingsValues({}, values);
    removeOnceWritten(stale);
}

void BackgroundMediaRecords::clearAll(const QString &modelKey, const QString &serialNumber)
{
    QStringList keys;
    for (const char *key : {"TopPixMap_UI", "TopPixMap_DEV", "TopPixMap_VEDIO_DEV", "BottomPixMap_UI",
                            "BottomPixMap_DEV", "BottomPixMap_VEDIO_DEV", "FullPixMap_VEDIO_DEV"})
        keys.append(QString::fromLatin1(key));
    clearRecords(modelKey, serialNumber, keys);
}

void BackgroundMediaRecords::clearRecords(const QString &modelKey, const QString &serialNumber, const QStringList &keys)
{
    const QString group = groupOf(modelKey, serialNumber) + QLatin1Char('/');
    QStringList removals;
    QList<std::pair<QString, QString>> files;
    for (const QString &key : keys) {
        removals.append(group + key);
        files.append({Utilities::settingsValue(group + key).toString(), QString()});
    }
    Utilities::updateSettingsValues(removals, {});
    removeOnceWritten(files);
}
