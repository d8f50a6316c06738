#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// The firmware information document once fetched: the lookup key, the device node and its
// variant, the file address with the partition plan of an ArtInChip burn, and the MD5 check
// of the downloaded file.
class FirmwareDocument
{
public:
    using Log = std::function<void(const QString &)>;

    struct Launch
    {
        bool dovrinMode = false;
        int launchVid = -1;
        int launchPid = -1;
        QString deviceName;
    };

    // What the resolution knows of the device and how it reads the running version.
    struct Device
    {
        QString modelName;
        bool aicBurn = true; // the ArtInChip burn (partition policy applies); IAP and HID OTA not
        bool inBootloader = false;
        // No "versionReportId": a dock model whose input reports carry no id is read with 0.
        bool dockWithUnnumberedInput = false;
        // Reads the running version with a report id; the version, or empty with the error.
        std::function<QString(quint8 reportId, QString *error)> readVersion;
    };

    struct Resolution
    {
        QString address; // empty on failure
        QString variantKey;
        QString deviceVersion;
        QStringList partitionsNotBurning;
        bool partitionPlanReady = false;
    };

    FirmwareDocument(QJsonObject document, Launch launch, Log log);

    static QString lookupKey(const Launch &launch, const QString &modelName);
    QJsonObject deviceNode(const QString &key, const QString &variantKey) const;
    QString md5ForDevice(const QString &key, const QString &variantKey) const;
    Resolution resolve(const Device &device) const;
    // The document's md5 compares ignoring letter case.
    bool checkFileMd5(const QString &path, const QString &modelName, const QString &variantKey) const;
    // Removes the files of a folder (hidden ones too); sub-folders stay.
    static void clearFilesInDirectory(const QString &folder);

private:
    QJsonObject m_document;
    Launch m_launch;
    Log m_log;
};
