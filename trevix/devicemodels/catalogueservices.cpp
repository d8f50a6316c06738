#include "catalogueservices.h"

#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QMutex>

namespace {

QMutex &hooksMutex()
{
    static QMutex mutex;
    return mutex;
}

CatalogueServices::Hooks &installedHooks()
{
    static CatalogueServices::Hooks hooks = CatalogueServices::defaults();
    return hooks;
}

template<typename Function>
void keepOrReplace(Function &target, const Function &replacement)
{
    if (replacement)
        target = replacement;
}

QMutex &editionMutex()
{
    static QMutex mutex;
    return mutex;
}

// The services the edition installs (the edition sits above the catalogue); until it does,
// no edition is known and it supports nothing.
CatalogueServices::Hooks &editionServices()
{
    static CatalogueServices::Hooks hooks = [] {
        CatalogueServices::Hooks fallback;
        fallback.editionId = [] { return QString(); };
        fallback.isSupportedDisplayName = [](const QString &) { return false; };
        fallback.editionListsUsbIds = [](int, int) { return false; };
        return fallback;
    }();
    return hooks;
}

} // namespace

CatalogueServices::Hooks CatalogueServices::defaults()
{
    Hooks hooks;
    {
        QMutexLocker locker(&editionMutex());
        hooks.editionId = editionServices().editionId;
        hooks.isSupportedDisplayName = editionServices().isSupportedDisplayName;
        hooks.editionListsUsbIds = editionServices().editionListsUsbIds;
    }
    hooks.interfaceLanguage = [] { return LanguageUtilities::instance()->getLanguageString(); };
    hooks.translatedFileName = [](const QString &edition) { return Utilities::getTranslatedFileName(edition); };
    hooks.randomDeviceId = [] { return Utilities::getRandomString(32, true, false); };
    hooks.pluginManifest = [](const QString &folder) { return Utilities::getManifestJsonData(folder); };
    return hooks;
}

void CatalogueServices::setHooks(const Hooks &replacement)
{
    QMutexLocker locker(&hooksMutex());
    Hooks &hooks = installedHooks();
    keepOrReplace(hooks.editionId, replacement.editionId);
    keepOrReplace(hooks.isSupportedDisplayName, replacement.isSupportedDisplayName);
    keepOrReplace(hooks.editionListsUsbIds, replacement.editionListsUsbIds);
    keepOrReplace(hooks.interfaceLanguage, replacement.interfaceLanguage);
    keepOrReplace(hooks.translatedFileName, replacement.translatedFileName);
    keepOrReplace(hooks.randomDeviceId, replacement.randomDeviceId);
    keepOrReplace(hooks.pluginManifest, replacement.pluginManifest);
}

void CatalogueServices::installEditionServices(const Hooks &edition)
{
    {
        QMutexLocker locker(&editionMutex());
        Hooks &services = editionServices();
        keepOrReplace(services.editionId, edition.editionId);
        keepOrReplace(services.isSupportedDisplayName, edition.isSupportedDisplayName);
        keepOrReplace(services.editionListsUsbIds, edition.editionListsUsbIds);
    }
    QMutexLocker locker(&hooksMutex());
    Hooks &hooks = installedHooks();
    keepOrReplace(hooks.editionId, edition.editionId);
    keepOrReplace(hooks.isSupportedDisplayName, edition.isSupportedDisplayName);
    keepOrReplace(hooks.editionListsUsbIds, edition.editionListsUsbIds);
}

void CatalogueServices::restoreDefaults()
{
    QMutexLocker locker(&hooksMutex());
    installedHooks() = defaults();
}

namespace {

// Copies one service under the lock, so a call never holds the lock while it runs.
template<typename Function>
Function service(Function CatalogueServices::Hooks::*member)
{
    QMutexLocker locker(&hooksMutex());
    return installedHooks().*member;
}

} // namespace

QString CatalogueServices::editionId() { return service(&Hooks::editionId)(); }
bool CatalogueServices::isSupportedDisplayName(const QString &displayName) { return service(&Hooks::isSupportedDisplayName)(displayName); }
bool CatalogueServices::editionListsUsbIds(int vendorId, int productId) { return service(&Hooks::editionListsUsbIds)(vendorId, productId); }
QString CatalogueServices::interfaceLanguage() { return service(&Hooks::interfaceLanguage)(); }
QString CatalogueServices::translatedFileName(const QString &editionId) { return service(&Hooks::translatedFileName)(editionId); }
QString CatalogueServices::randomDeviceId() { return service(&Hooks::randomDeviceId)(); }
QJsonObject CatalogueServices::pluginManifest(const QString &pluginFolder) { return service(&Hooks::pluginManifest)(pluginFolder); }
QString CatalogueServices::softwareVersion() { return Utilities::getSoftwareVersion(); }
