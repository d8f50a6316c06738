#include "firmware/firmwaredocument.h"

#include "download/md5check.h"
#include "firmware/firmwareversion.h"
#include "firmware/partitionpolicy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

FirmwareDocument::FirmwareDocument(QJsonObject document, Launch launch, Log log)
    : m_document(std::move(document))
    , m_launch(std::move(launch))
    , m_log(log ? std::move(log) : Log([](const QString &) {}))
{
}

QString FirmwareDocument::lookupKey(const Launch &launch, const QString &modelName)
{
    if (!launch.dovrinMode)
        return modelName;
    if (launch.launchVid < 0 || launch.launchPid < 0)
        return QString();
    return QStringLiteral("%1&%2").arg(launch.launchVid).arg(launch.launchPid);
}

QJsonObject FirmwareDocument::deviceNode(const QString &key, const QString &variantKey) const
{
    if (key.isEmpty()) {
        m_log(QStringLiteral("Firmware JSON lookup key is empty."));
        return {};
    }
    const QJsonObject node = m_document.value(QStringLiteral("CurrentVersion")).toObject().value(key).toObject();
    if (node.isEmpty()) {
        m_log(QStringLiteral("Firmware JSON node was not found: ") + key);
        return {};
    }
    if (m_launch.dovrinMode) {
        const QString type = node.value(QStringLiteral("deviceType")).toString().trimmed();
        const QString wanted = m_launch.deviceName.trimmed();
        m_log(QStringLiteral("Dovrin firmware JSON deviceType: ") + node.value(QStringLiteral("deviceType")).toString());
        if (type.isEmpty() || (!wanted.isEmpty() && type != wanted)) {
            m_log(QStringLiteral("Dovrin firmware JSON deviceType mismatch. expected=%1, actual=%2").arg(m_launch.deviceName, type));
            return {};
        }
    }
    if (!node.contains(QStringLiteral("variants")))
        return node;
    const QJsonObject entry = FirmwareVersion::firmwareVariantNode(node, variantKey);
    if (entry.isEmpty())
        m_log(QStringLiteral("Firmware variant node is missing or invalid: %1/%2").arg(key, variantKey));
    return entry;
}

QString FirmwareDocument::md5ForDevice(const QString &key, const QString &variantKey) const
{
    return deviceNode(key, variantKey).value(QStringLiteral("md5")).toString();
}

FirmwareDocument::Resolution FirmwareDocument::resolve(const Device &device) const
{
    Resolution resolution;
    m_log(QStringLiteral("Try To parse json..."));
    const QString key = lookupKey(m_launch, device.modelName);
    m_log(QStringLiteral("Firmware JSON lookup key for URL: ") + key);
    const QJsonObject node = m_document.value(QStringLiteral("CurrentVersion")).toObject().value(key).toObject();
    const bool hasVariants = node.contains(QStringLiteral("variants"));
    bool versionNeeded = hasVariants;
    if (device.aicBurn && !hasVariants) {
        QString error;
        if (!PartitionPolicy::firmwarePartitionPolicyNeedsVersion(node, versionNeeded, error)) {
            m_log(QStringLiteral("Server partition settings are wrong: ") + error);
            return resolution;
        }
    }
    if (versionNeeded) {
        if (device.inBootloader) {
            m_log(QStringLiteral("Firmware variant selection failed: device is in Bootloader mode."));
            return resolution;
        }
        quint8 reportId = 4;
        if (!FirmwareVersion::firmwareVersionReportId(node, reportId)) {
            m_log(QStringLiteral("Firmware variant selection failed: invalid versionReportId."));
            return resolution;
        }
        if (!node.contains(QStringLiteral("versionReportId")) && device.dockWithUnnumberedInput)
            reportId = 0;
        QString error;
        resolution.deviceVersion = device.readVersion ? device.readVersion(reportId, &error) : QString();
        resolution.variantKey = FirmwareVersion::firmwareVariantKey(resolution.deviceVersion);
        if (resolution.variantKey.isEmpty()) {
            const QString text = QStringLiteral("Firmware variant selection failed: ")
                                 + (!error.isEmpty() ? error : QStringLiteral("invalid device firmware version: ") + resolution.deviceVersion);
            qWarning().noquote() << text;
            m_log(text);
            return resolution;
        }
        m_log(QStringLiteral("Device firmware version: %1; hardware variant: %2").arg(resolution.deviceVersion, resolution.variantKey));
    }
    const QJsonObject chosen = deviceNode(key, resolution.variantKey);
    if (device.aicBurn) {
        QString error;
        if (chosen.isEmpty()
            || !PartitionPolicy::firmwarePartitionsNotBurning(chosen, resolution.deviceVersion, resolution.partitionsNotBurning, error)) {
            m_log(QStringLiteral("Reading the server partition plan failed: ") + (error.isEmpty() ? QStringLiteral("the firmware entry is invalid.") : error));
            resolution.partitionsNotBurning.clear();
            return resolution;
        }
        resolution.partitionPlanReady = true;
        m_log(QStringLiteral("Server partition plan: device version=%1; skipped=%2; the other target partitions are flashed (the local model rules are not used).")
                  .arg(versionNeeded ? resolution.deviceVersion : QStringLiteral("not needed"),
                       resolution.partitionsNotBurning.isEmpty() ? QStringLiteral("none")
                                                                 : resolution.partitionsNotBurning.join(QLatin1Char(','))));
    }
    const QString address = chosen.value(QStringLiteral("fileURL")).toString();
    if (address.isEmpty()) {
        m_log(QStringLiteral("parse json Failed!"));
        return resolution;
    }
    m_log(QStringLiteral("parse json Success: ") + address);
    resolution.address = address;
    return resolution;
}

bool FirmwareDocument::checkFileMd5(const QString &path, const QString &modelName, const QString &variantKey) const
{
    m_log(QStringLiteral("now check downloadfile md5.."));
    if (path.isEmpty())
        return false;
    const QString fileMd5 = md5Check::instance().fileMd5(path);
    const QString key = lookupKey(m_launch, modelName);
    const QString expected = md5ForDevice(key, variantKey);
    m_log(QStringLiteral("Firmware JSON lookup key for MD5: ") + key);
    qDebug().noquote() << "DownloadFileMd5: " << fileMd5 << "ServerFileMd5: " << expected << "serverjson: "
                       << QJsonDocument(m_document).toJson(QJsonDocument::Compact);
    if (fileMd5.isEmpty() || expected.trimmed().isEmpty()) {
        m_log(QStringLiteral("get file md5 failed.!"));
        return false;
    }
    if (md5Check::sameMd5(fileMd5, expected)) {
        m_log(QStringLiteral("File MD5 verified successfully."));
        return true;
    }
    m_log(QStringLiteral("File MD5 mismatch."));
    return false;
}

void FirmwareDocument::clearFilesInDirectory(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        qDebug() << "Directory does not exist:" << folder;
        return;
    }
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        const QString path = dir.filePath(name);
        qDebug() << (QFile::remove(path) ? "Removed file:" : "Failed to remove file:") << path;
    }
}
