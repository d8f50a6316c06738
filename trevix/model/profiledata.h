#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "model/actiondata.h"

// One loaded scene: where its folder lies, its manifest document and the manifest keys
// that lists and views show. A scene is identified by folderName together with folderPath.
struct ProfileData
{
    QString folderName;
    QString folderPath;
    QString manifestPath;
    QJsonDocument manifest;
    QString DeviceModel;
    QString DeviceUUID;
    QString DeviceSerialNumber;
    QString sceneCategory;
    QString Name;
    QString Version;
    QString ThemeBackground;
    QString ThemeBackgroundCover;
    qint32 ThemeBackgroundRotateAngle = 0;

    // The empty record, the failure result of every lookup, creation and load.
    ProfileData() = default;
    ProfileData(const QString &folderName, const QString &folderPath, const QString &manifestPath,
                const QJsonDocument &manifest, const QString &deviceModel, const QString &deviceUUID,
                const QString &deviceSerialNumber, const QString &name, const QString &version,
                const QString &themeBackground, const QString &themeBackgroundCover,
                int themeBackgroundRotateAngle);

    // The manifest's "Actions" as records, one per key in key order.
    QList<ActionData> getActionDataList() const;
    // Takes the device, name, version and theme fields from a manifest's root object.
    void readManifestHeader(const QJsonObject &root);
};

// One scene in a device's scene list.
struct ProfileInformation
{
    QString folderName;
    QString folderPath;
    QString DeviceUUID;
    QString Name;
    QString AppIdentifier;
    QStringList AppIdentifiers{QString(), QString(), QString()};
    QString DeviceSerialNumber;
    QString sceneCategory;
    QString NameTag;

    ProfileInformation() = default;
    ProfileInformation(const QString &folderName, const QString &folderPath, const QString &deviceUUID,
                       const QString &name, const QString &appIdentifier, const QString &deviceSerialNumber);
};

// One key and value of an action's settings; a list of them builds a Settings object in
// order, a later key replacing an earlier one.
struct SettingsData
{
    QString key;
    QJsonValue value;
};

using ProfileNameTable = QHash<QString, QList<ProfileInformation>>;

Q_DECLARE_METATYPE(ProfileData)
Q_DECLARE_METATYPE(ProfileInformation)
Q_DECLARE_METATYPE(SettingsData)
