#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

// The build's edition: its configuration among the resources, its provider record and the
// devices it supports. Static getters; missing data gives an empty value.
class KXCoreConfiguration
{
public:
    KXCoreConfiguration() = delete;

    // ---- Edition configuration, provider records, supported devices.

    // The edition id fixed at build time (-DTREVIX_EDITION). It selects the configuration,
    // language files and style sheets among the resources; it is not always the configuration's
    // "SoftwareUUID" (the build "pelbrix_Tollmere" has the SoftwareUUID "pelbrix").
    static QString buildEditionId();

    // Path of the edition's configuration JSON (a resource unless overridden). Every getter
    // below opens and parses it anew, so an override takes effect at the next call.
    static QString getCoreConfigurationFilePath();
    // Points the getters at another configuration file; an empty path restores the built-in
    // one. Lets tests and tools run as another edition without rebuilding.
    static void setCoreConfigurationFilePath(const QString &path);
    // A file of the built edition's resources (":/edition/<relative>"), such as its style
    // sheet "styles/edition.qss" or its splash image "images/splash.png".
    static QString getEditionResourcePath(const QString &relative);

    // Values of the edition configuration; "" (or the stated default) when the file, the
    // key or the value is missing or of another type.
    static QString getSoftwareUUID();
    static QString getSoftwareName();
    static QString getCategory();
    static QString getSoftwareIcon();
    static QString getSplashImage_Mac();
    static bool getSplashDrawTextEnableFlags(); // true when the key is missing
    static QString getSplashCentreText();
    static QString getUpdateInformationUrl_Mac();
    // The firmware information document the update check and the upgrader read
    // ("FirmwareInformationUrl"; the upgrader's own default address when absent).
    static QString getFirmwareInformationUrl();
    // The account REST service's base address ("AccountServiceUrl").
    static QString getAccountServiceUrl();
    // The store page the store window shows ("StoreUrl").
    static QString getStoreUrl();
    // One value of the edition's "Support" object (web-site hosts, social profiles, contact
    // codes, e-mail addresses, download and driver pages); "" when the edition has none, so
    // a caller can tell an address it must not build.
    static QString getSupportValue(const QString &key);
    // The origins (scheme://host[:port]) of the edition's account portal, the only web pages
    // allowed to hand a token to the local token server; empty for an edition without one.
    static QStringList getPortalOrigins();
    static QStringList getSupportDevice();
    static QString getSupportedDefaultDevice();

    // A device name without its trailing "_" and four letters or digits, else unchanged.
    static QString extractName(const QString &name);

    // Whether the edition supports the model of a display name (or of its part before the
    // first "_"): its "SupportDevices", its hidden devices or its custom support object.
    static bool isSupportThisDevice(const QString &displayName);
    // The support diagnostics file rewritten by each negative answer.
    static QString getSupportDiagnosticsFilePath();

    // The edition's display-device list in DataCache.db (table named by the SoftwareUUID):
    // [0] device names, [1] serial numbers. Fewer than two lists: the table is unreadable.
    static QList<QStringList> getDisplayDeviceList();
    static void updateDisplayDeviceList(const QString &name, const QString &serialNumber);
    static bool removeDisplayDevice(const QString &name, const QString &serialNumber);
    static bool changeDisplayDevice(const QString &oldName, const QString &oldSerialNumber,
                                    const QString &newName, const QString &newSerialNumber);
    // True when the edition's display-device table exists (the program has run before).
    static bool isSoftwareRunning();
    static QString getDataCacheFilePath();

    // (model key, serial number) of the display devices, for plug-ins; computed on first use.
    static QList<QPair<QString, QString>> getDeviceUUIDandSerialNumber();

    // ---- end of edition configuration

    // ---- Device model catalogue: identification by USB ids, model names, hidden devices.

    // The model key of a USB device that the edition supports; "UnknownDevice" otherwise.
    static QString getDeviceByVidPid(int vid, int pid);

    // Model key -> display name (empty when the key has none) and back (empty when unknown).
    static QString getDeviceInfoName(QString modelKey);
    static QString getDeviceByDeviceInfoName(const QString &displayName);

    // The catalogue entry {"name", "size": {"columns", "rows"}, "type"} (empty when unknown),
    // and a model's key grid as columns x rows (invalid when it has no grid rule).
    static QJsonObject getDeviceInfo(QString modelKey);
    static QSize getDeviceInfoSize(QString modelKey);

    // The name the firmware-upgrade tool knows the model by; "UnKnow" when it has none.
    static QString GetDevNameFromUpdateTool(QString modelKey);
    // The device name the firmware upgrader is started with for the model: the tool name when
    // the upgrader admits it, else the upgrader's own name for the model's USB ids; empty when
    // the upgrader takes the model neither by name nor by ids.
    static QString firmwareUpgraderName(const QString &modelKey);
    // Whether the firmware upgrader can update the model (it has an upgrader name).
    static bool canUpgradeFirmwareHere(const QString &modelKey);

    // Display names the running edition supports beyond its configuration's list.
    static QStringList getHiddenDevices();

    // ---- end of device model catalogue
};
