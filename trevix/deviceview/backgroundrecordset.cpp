/*
 * Gathers the background records of a scene manifest or of the settings store into one JSON
 * object, then reads text, numbers, files and pictures from it in the same way for both. The
 * sources differ in how they name files, so fileOf uses m_scene to choose the matching check.
 * Pictures are loaded only from a path that existingFile returned, so a refused or absent file
 * gives a null picture.
 */
#include "deviceview/backgroundrecordset.h"

#include "common/utilities.h"
#include "devicemodels/backgroundmediarecords.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

namespace {

bool isBareFileName(const QString &name)
{
    // Refuses "a/b.png" and "..\a.png", but accepts "a..b.png", since only the whole names "." and
    // ".." are special.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// candidate lies directly inside (or, for the settings store, below) folder once links are
// resolved; a file that does not exist yet is judged by its folder.
bool staysInside(const QString &folder, const QString &candidate, bool directly)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, and then nothing counts as
    // inside it.
    if (root.isEmpty())
        return false;
    const QFileInfo info(candidate);
    const QString resolved = info.exists() ? info.canonicalFilePath()
                                           : QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
    // With root /data/Images, the file /data/Images/sub/a.png fails this test but passes the one
    // below.
    if (directly)
        return QFileInfo(resolved).absolutePath() == root;
    // The added slash keeps a sibling such as /data/Images2/a.png from passing as part of
    // /data/Images.
    return resolved.startsWith(root + QLatin1Char('/'));
}

} // namespace

BackgroundRecordSet BackgroundRecordSet::fromScene(const QJsonObject &manifest, const QString &sceneFolder)
{
    BackgroundRecordSet set;
    set.m_scene = true;
    set.m_values = manifest;
    // Without a scene folder m_imagesFolder stays empty, and sceneFile then refuses every name.
    if (!sceneFolder.isEmpty())
        set.m_imagesFolder = QDir::fromNativeSeparators(sceneFolder) + QStringLiteral("/Images");
    return set;
}

BackgroundRecordSet BackgroundRecordSet::fromSettings(const QString &modelKey, const QString &serialNumber)
{
    BackgroundRecordSet set;
    const QString group = BackgroundMediaRecords::groupOf(modelKey, serialNumber);
    for (const QString &key : Utilities::settingsKeysIn(group)) {
        if (!key.contains(QLatin1Char('/'))) // the group's own keys, not those of groups below it
            set.m_values.insert(key, QJsonValue::fromVariant(Utilities::settingsValue(group + QLatin1Char('/') + key)));
    }
    return set;
}

QString BackgroundRecordSet::text(const QString &key) const
{
    // Going through QVariant turns a number into text as well; a missing key gives an empty
    // string.
    return m_values.value(key).toVariant().toString();
}

int BackgroundRecordSet::integer(const QString &key) const
{
    // Fractions are cut towards zero, so "12.9" gives 12.
    return int(number(key));
}

double BackgroundRecordSet::number(const QString &key) const
{
    bool ok = false;
    const double value = m_values.value(key).toVariant().toDouble(&ok);
    return ok ? value : 0.0;
}

QString BackgroundRecordSet::sceneFile(const QString &imagesFolder, const QString &name)
{
    if (imagesFolder.isEmpty() || !isBareFileName(name))
        return QString();
    const QString path = imagesFolder + QLatin1Char('/') + name;
    return staysInside(imagesFolder, path, true) ? path : QString();
}

QString BackgroundRecordSet::settingsFile(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // The cleaned path is the one checked and also the one returned, so callers open exactly what
    // was tested.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    return staysInside(QDir::fromNativeSeparators(Utilities::getTrevixImagesPath()), clean, false) ? clean : QString();
}

QString BackgroundRecordSet::fileOf(const QString &key) const
{
    const QString value = text(key);
    return m_scene ? sceneFile(m_imagesFolder, value) : settingsFile(value);
}

QString BackgroundRecordSet::existingFile(const QString &key) const
{
    const QString path = fileOf(key);
    // isFile also turns away a folder that has an allowed name.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QPixmap BackgroundRecordSet::pixmap(const QString &key) const
{
    const QString path = existingFile(key);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

QImage BackgroundRecordSet::image(const QString &key) const
{
    const QString path = existingFile(key);
    return path.isEmpty() ? QImage() : QImage(path);
}

VedioFloatPair BackgroundRecordSet::placement(const QString &area) const
{
    const auto value = [&](const char *field) {
        return integer(QStringLiteral("VEDIO_") + QLatin1String(field) + QLatin1Char('_') + area);
    };
    VedioFloatPair pair;
    pair.devPosX = value("devpos_x");
    pair.devPosY = value("devpos_y");
    pair.clippingX = value("clipping_x");
    pair.clippingY = value("clipping_y");
    pair.clippingW = value("clipping_w");
    pair.clippingH = value("clipping_h");
    pair.scaleW = value("scale_w");
    pair.scaleH = value("scale_h");
    // The range keys put the area first: area "A" reads "A_leftValue_VEDIO_DEV" here but
    // "VEDIO_devpos_x_A" above. Missing keys leave 0 in their fields.
    pair.leftValue = integer(area + QStringLiteral("_leftValue_VEDIO_DEV"));
    pair.rightValue = integer(area + QStringLiteral("_rightValue_VEDIO_DEV"));
    pair.decoderValue = -1;
    return pair;
}
