#pragma once

#include "edition/customsupportdevicesbase.h"

#include <QHash>
#include <QString>

#include <memory>

// Maps an edition id (exact, case-sensitive) to the factory of its custom support object.
// Filled from static initialisers before main runs and only read afterwards, so lookups take
// no lock.
class SupportDevicesFactoryRegistry
{
public:
    // The id under which this build registers its custom support factory.
    static QString buildFactoryId() { return QStringLiteral("TREVIX"); }

    static SupportDevicesFactoryRegistry &instance();

    void registerFactory(const QString &editionId, std::shared_ptr<CustomSupportDevicesFactoryBase> factory);
    // A copy of the registered pointer, or null when nothing is registered under the id.
    std::shared_ptr<CustomSupportDevicesFactoryBase> getFactory(const QString &editionId) const;

    SupportDevicesFactoryRegistry(const SupportDevicesFactoryRegistry &) = delete;
    SupportDevicesFactoryRegistry &operator=(const SupportDevicesFactoryRegistry &) = delete;

private:
    SupportDevicesFactoryRegistry();

    QHash<QString, std::shared_ptr<CustomSupportDevicesFactoryBase>> m_factories;
};

// Registers a factory when the program starts: one static object per registration.
struct SupportDevicesFactoryRegistration
{
    SupportDevicesFactoryRegistration(const QString &editionId,
                                      std::shared_ptr<CustomSupportDevicesFactoryBase> factory)
    {
        SupportDevicesFactoryRegistry::instance().registerFactory(editionId, std::move(factory));
    }
};
