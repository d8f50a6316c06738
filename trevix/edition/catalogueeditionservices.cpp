// The catalogue sits below the edition and asks it through CatalogueServices; this file
// installs the edition's answers as the catalogue's defaults when a program starts. It is
// linked into every program (not archived), so the services are there even when nothing
// else of the edition is referenced.
#include "devicemodels/catalogueservices.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/supportdevicesfactoryregistry.h"

namespace {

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

const bool g_catalogueServicesInstalled = [] {
    CatalogueServices::Hooks edition;
    edition.editionId = [] { return KXCoreConfiguration::getSoftwareUUID(); };
    edition.isSupportedDisplayName = [](const QString &name) { return KXCoreConfiguration::isSupportThisDevice(name); };
    edition.editionListsUsbIds = editionObjectListsUsbIds;
    CatalogueServices::installEditionServices(edition);
    return true;
}();

} // namespace
