/*
 * Answers what the edition is called, shows, links to and supports from one JSON configuration.
 * The path is an override set at run time or else the compiled-in resource; readConfiguration
 * turns it into an object, and the getters pick their values from that. Most values sit at the top
 * level, while name and category come from the entry below "Software" that SoftwareUUID selects. A
 * missing value or one of the wrong type gives an empty result or a fixed default, without an
 * error. buildEditionId and getPortalOrigins rest on the compiled-in id instead.
 */
#include "kxcoreconfiguration.h"

#include "edition/customsoftwareinfofetcher.h"
#include "kxlibrary/kxwebsocketserver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#ifndef TREVIX_EDITION
// Used only when the build does not define the id. It has to be a string literal, because
// buildEditionId passes it to QStringLiteral.
#define TREVIX_EDITION "Quenby"
#endif

namespace {

// The built edition's resources are compiled in under one prefix, so code never names the
// edition folder itself.
const QString kEditionResourceRoot = QStringLiteral(":/edition/");
const QString kCoreConfigurationName = QStringLiteral("CoreConfiguration.json");

QMutex &overrideMutex()
{
    static QMutex mutex;
    return mutex;
}

// Empty means no override. The reference leads to shared state, so callers hold overrideMutex for
// as long as they use it.
QString &overridePath()
{
    static QString path;
    return path;
}

// Opened and parsed on every call: no cache, no log. Anything unreadable is an empty object.
QJsonObject parseConfiguration(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON whose top level is an array is refused too, since the getters look values up by
    // key.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

QJsonObject readConfiguration()
{
    const QString path = KXCoreConfiguration::getCoreConfigurationFilePath();
    // The compiled-in configuration cannot change while the program runs: it is parsed once
    // (the edition is asked for all over the program, many times during the start). A file
    // named instead is read on every call.
    if (path.startsWith(QLatin1Char(':'))) {
        // Parses the fixed built-in path, not the one asked for. The comparison below therefore
        // matters: another path starting with ":" must not get this object and is parsed on each
        // call.
        static const QJsonObject builtIn = parseConfiguration(kEditionResourceRoot + kCoreConfigurationName);
        if (path == kEditionResourceRoot + kCoreConfigurationName)
            return builtIn;
    }
    return parseConfiguration(path);
}

// Numbers and booleans are not converted; like a missing key, they give an empty string.
QString stringValue(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// The running edition's own entry below "Software", chosen by its SoftwareUUID.
QJsonObject softwareEntry(const QJsonObject &configuration)
{
    // With SoftwareUUID "abc" this returns the object at Software, "abc". If the id, the section
    // or the entry is missing, the empty object makes the getters return empty strings.
    const QJsonValue software = configuration.value(QStringLiteral("Software"));
    const QString edition = stringValue(configuration, QStringLiteral("SoftwareUUID"));
    if (!software.isObject() || edition.isEmpty())
        return {};
    const QJsonValue entry = software.toObject().value(edition);
    return entry.isObject() ? entry.toObject() : QJsonObject();
}

} // namespace

QString KXCoreConfiguration::buildEditionId()
{
    return QStringLiteral(TREVIX_EDITION);
}

QString KXCoreConfiguration::getCoreConfigurationFilePath()
{
    {
        // The copy returned is made while the lock is held, so a concurrent
        // setCoreConfigurationFilePath cannot change the string halfway.
        QMutexLocker lock(&overrideMutex());
        if (!overridePath().isEmpty())
            return overridePath();
    }
    return kEditionResourceRoot + kCoreConfigurationName;
}

// An empty path drops the override and brings back the built-in configuration. The next getter
// call already sees the change; values read earlier do not follow.
void KXCoreConfiguration::setCoreConfigurationFilePath(const QString &path)
{
    QMutexLocker lock(&overrideMutex());
    overridePath() = path;
}

// Leading slashes are dropped, so "/images/a.png" and "images/a.png" both give
// ":/edition/images/a.png". An override of the configuration path does not affect this.
QString KXCoreConfiguration::getEditionResourcePath(const QString &relative)
{
    QString clean = relative;
    while (clean.startsWith(QLatin1Char('/')))
        clean.remove(0, 1);
    return kEditionResourceRoot + clean;
}

// This value also names the edition's table of display devices, so a configuration with another id
// works on another table.
QString KXCoreConfiguration::getSoftwareUUID()
{
    return stringValue(readConfiguration(), QStringLiteral("SoftwareUUID"));
}

QString KXCoreConfiguration::getSoftwareName()
{
    return stringValue(softwareEntry(readConfiguration()), QStringLiteral("SoftwareName"));
}

QString KXCoreConfiguration::getCategory()
{
    return stringValue(softwareEntry(readConfiguration()), QStringLiteral("Category"));
}

QString KXCoreConfiguration::getSoftwareIcon()
{
    return stringValue(readConfiguration(), QStringLiteral("SoftwareIcon"));
}

QString KXCoreConfiguration::getSplashImage_Mac()
{
    return stringValue(readConfiguration(), QStringLiteral("SplashImage_Mac"));
}

bool KXCoreConfiguration::getSplashDrawTextEnableFlags()
{
    const QJsonValue value = readConfiguration().value(QStringLiteral("SplashDrawTextEnable"));
    // Text is drawn unless the configuration holds a real false; a string such as "false" counts
    // as not set.
    return value.isBool() ? value.toBool() : true;
}

QString KXCoreConfiguration::getSplashCentreText()
{
    return stringValue(readConfiguration(), QStringLiteral("SplashCentreText"));
}

QString KXCoreConfiguration::getUpdateInformationUrl_Mac()
{
    return stringValue(readConfiguration(), QStringLiteral("UpdateInformationUrl_Mac"));
}

QString KXCoreConfiguration::getFirmwareInformationUrl()
{
    const QString address = stringValue(readConfiguration(), QStringLiteral("FirmwareInformationUrl"));
    // The fixed address stands in when the key is missing, empty or not a string.
    return address.isEmpty() ? QStringLiteral("https://download.trevix.example/Trevix/firmware/firmware-version-trevix.json")
                             : address;
}

QString KXCoreConfiguration::getAccountServiceUrl()
{
    return stringValue(readConfiguration(), QStringLiteral("AccountServiceUrl"));
}

QString KXCoreConfiguration::getStoreUrl()
{
    return stringValue(readConfiguration(), QStringLiteral("StoreUrl"));
}

QString KXCoreConfiguration::getSupportValue(const QString &key)
{
    const QJsonValue support = readConfiguration().value(QStringLiteral("Support"));
    return support.isObject() ? stringValue(support.toObject(), key) : QString();
}

// Keeps the configured order, on which getSupportedDefaultDevice relies, and skips entries that
// are not strings. Duplicates are kept.
QStringList KXCoreConfiguration::getSupportDevice()
{
    QStringList devices;
    const QJsonValue list = readConfiguration().value(QStringLiteral("SupportDevices"));
    if (!list.isArray())
        return devices;
    for (const QJsonValue &entry : list.toArray()) {
        if (entry.isString())
            devices.append(entry.toString());
    }
    return devices;
}

QString KXCoreConfiguration::getSupportedDefaultDevice()
{
    const QStringList devices = getSupportDevice();
    return devices.isEmpty() ? QString() : devices.first();
}

QString KXCoreConfiguration::extractName(const QString &name)
{
    // Cuts one "_" with exactly four letters or digits from the end, the form currentDevice
    // appends. "Model_X_C3D4" gives "Model_X", and "Model_X" stays whole because one character
    // follows its last "_". By the same rule "Pad_Mini" becomes "Pad".
    static const QRegularExpression suffix(QStringLiteral("^(.*)_[A-Za-z0-9]{4}$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = suffix.match(name);
    return match.hasMatch() ? match.captured(1) : name;
}

QStringList KXCoreConfiguration::getPortalOrigins()
{
    const QString edition = buildEditionId();
    QStringList origins;
    for (const QString &address : {CustomSoftwareInfoFetcher::buildOndrelHomeUrl(edition),
                                   CustomSoftwareInfoFetcher::buildOndrelContentUploadUrl(edition)}) {
        const QString origin = KXWebsocketServer::normalisedOrigin(address);
        // An address without a usable origin is left out, and two addresses on the same origin
        // give one entry, so the list holds zero to two origins.
        if (!origin.isEmpty() && !origins.contains(origin))
            origins << origin;
    }
    return origins;
}
