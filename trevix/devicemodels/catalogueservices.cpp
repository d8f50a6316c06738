#include "catalogueservices.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/supportdevicesfactoryregistry.h"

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

// The edition's own USB id list (its custom support object), made anew for every question.
bool editionObjectListsUsbIds(int vendorId, int productId)
{
    const auto factory =
        SupportDevicesFactoryRegistry::instance().getFactory(SupportDevicesFactoryRegistry::buildFactoryId());
    if (!factory)
        return false;
    const auto object = factory->CreateInstance();
    return object && object->isSupported(vendorId, productId);
}

template<typename Function>
void keepOrReplace(Function &target, const Function &replacement)
{
    if (replacement)
        target = replacement;
}

} // namespace

CatalogueServices::Hooks CatalogueServices::defaults()
{
    Hooks hooks;
    hooks.editionId = [] { return KXCoreConfiguration::getSoftwareUUID(); };
    hooks.isSupportedDisplayName = [](const QString &name) { return KXCoreConfiguration::isSupportThisDevice(name); };
    hooks.editionListsUsbIds = editionObjectListsUsbIds;
    hooks.interfaceLanguage = [] { return LanguageUtilities::instance()->getLanguageString(); };
    hooks.translatedFileName = [](const QString &edition) { return Utilities::getTranslatedFileName(edition); };
    hooks.randomDeviceId = [] { return Utilities::getRandomString(32, true, false); };
    hooks.pluginManifest = [](const QString &folder) { return Utilities::getManifestJsonData(folder); };
    return hooks;
}

CatalogueServices::Hooks CatalogueServices::hooks()
{
    QMutexLocker locker(&hooksMutex());
    return installedHooks();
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
