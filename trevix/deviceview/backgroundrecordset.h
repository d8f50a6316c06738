#pragma once

#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QString>

struct VedioFloatPair;

// The background records of one device as its readers see them: the members of the current
// scene's manifest (screen models; bare file names in the scene's "Images" folder) or the
// device's group of the settings store (complete paths in the program's images folder).
// Scenes are imported from anywhere and the settings file can be edited, so a record value
// only names a file when it lies where background files belong: anything else (a path, a
// "..", a link that leads out) reads as no file.
class BackgroundRecordSet
{
public:
    static BackgroundRecordSet fromScene(const QJsonObject &manifest, const QString &sceneFolder);
    static BackgroundRecordSet fromSettings(const QString &modelKey, const QString &serialNumber);

    bool inScene() const { return m_scene; }
    const QJsonObject &values() const { return m_values; }
    QString text(const QString &key) const;
    // Numbers and numeric text give their value, anything else 0.
    int integer(const QString &key) const;
    double number(const QString &key) const;
    // The file a record names, when it is allowed; empty otherwise. existingFile also needs
    // the file to be there.
    QString fileOf(const QString &key) const;
    QString existingFile(const QString &key) const;
    QPixmap pixmap(const QString &key) const;
    QImage image(const QString &key) const;
    // The placement of an area's video ("VEDIO_<field>_<area>" and the two range keys); the
    // area marker is -1.
    VedioFloatPair placement(const QString &area) const;

    // Where a scene's background file name may point: the bare name inside imagesFolder,
    // links resolved; empty for anything else.
    static QString sceneFile(const QString &imagesFolder, const QString &name);
    // A settings-store path inside the program's images folder, links resolved; empty else.
    static QString settingsFile(const QString &path);

private:
    QJsonObject m_values;
    QString m_imagesFolder;
    bool m_scene = false;
};
