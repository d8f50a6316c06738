#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

// What the catalogue asks of the edition configuration and of the common helpers: the
// edition id, the edition's support test for a display name, the edition's own USB id list,
// the user-interface language, random ids and plug-in manifests. Each service has a default
// that asks the real component; tests replace single services and restore the defaults.
// The edition sits above the catalogue, so it installs its three services itself
// (installEditionServices) when the program links it; until then no edition is known.
class CatalogueServices
{
public:
    struct Hooks
    {
        std::function<QString()> editionId;
        std::function<bool(const QString &displayName)> isSupportedDisplayName;
        std::function<bool(int vendorId, int productId)> editionListsUsbIds;
        std::function<QString()> interfaceLanguage;
        std::function<QString(const QString &editionId)> translatedFileName;
        std::function<QString()> randomDeviceId;
        std::function<QJsonObject(const QString &pluginFolder)> pluginManifest;
    };

    CatalogueServices() = delete;

    static QString editionId();
    static bool isSupportedDisplayName(const QString &displayName);
    static bool editionListsUsbIds(int vendorId, int productId);
    static QString interfaceLanguage();
    static QString translatedFileName(const QString &editionId);
    static QString randomDeviceId();
    static QJsonObject pluginManifest(const QString &pluginFolder);
    static QString softwareVersion();

    // Replaces the services in use; empty members of a replacement keep the default.
    static void setHooks(const Hooks &replacement);
    static void restoreDefaults();
    // The edition's services become the defaults (empty members keep what is there).
    static void installEditionServices(const Hooks &edition);

    static Hooks defaults();
};
