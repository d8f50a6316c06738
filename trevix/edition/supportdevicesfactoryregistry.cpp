#include "supportdevicesfactoryregistry.h"

#include "edition/quenbycustomsupportdevices.h"

SupportDevicesFactoryRegistry::SupportDevicesFactoryRegistry() = default;

SupportDevicesFactoryRegistry &SupportDevicesFactoryRegistry::instance()
{
    // A function-local static: initialised once even when several threads ask first.
    static SupportDevicesFactoryRegistry registry;
    return registry;
}

void SupportDevicesFactoryRegistry::registerFactory(const QString &editionId,
                                                    std::shared_ptr<CustomSupportDevicesFactoryBase> factory)
{
    if (factory)
        m_factories.insert(editionId, std::move(factory));
    else
        m_factories.remove(editionId);
}

std::shared_ptr<CustomSupportDevicesFactoryBase> SupportDevicesFactoryRegistry::getFactory(const QString &editionId) const
{
    return m_factories.value(editionId);
}

namespace {

// Kept in this file on purpose: it is linked whenever the registry is, so the registration
// can never be dropped from the static library by the linker.
const SupportDevicesFactoryRegistration quenbyRegistration(
    SupportDevicesFactoryRegistry::buildFactoryId(), std::make_shared<QuenbyCustomSupportDevicesFactory>());

} // namespace
