/*
 * Checks how device list factories are found by id and how the lists they create match devices by
 * vendor and product or by name. The registry is one object for the whole process, so a factory
 * registered by a test stays visible to later ones until it is removed. Lists from a factory
 * arrive filled, while those constructed directly here need init() before they are queried.
 */
#include "edition/quenbycustomsupportdevices.h"
#include "edition/supportdevicesfactoryregistry.h"
#include "edition/vontrelcustomsupportdevices.h"

#include <gtest/gtest.h>

namespace {

TEST(SupportDevicesFactoryRegistry, HoldsTheBuildFactoryUnderItsExactId)
{
    auto &registry = SupportDevicesFactoryRegistry::instance();
    EXPECT_EQ(&registry, &SupportDevicesFactoryRegistry::instance());
    EXPECT_NE(registry.getFactory(QStringLiteral("TREVIX")), nullptr);
    // The lookup neither folds case nor trims, so one trailing space is enough to miss.
    for (const char *other : {"trevix", "TREVIX ", "", "Quenby"})
        EXPECT_EQ(registry.getFactory(QString::fromUtf8(other)), nullptr) << other;
}

TEST(SupportDevicesFactoryRegistry, EveryInstanceIsNewAndFilled)
{
    const auto factory = SupportDevicesFactoryRegistry::instance().getFactory(QStringLiteral("TREVIX"));
    ASSERT_NE(factory, nullptr);
    const auto first = factory->CreateInstance();
    const auto second = factory->CreateInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    // Needed before the comparison, because two empty maps would be equal as well.
    EXPECT_FALSE(first->deviceSupportedMap().isEmpty());
    EXPECT_EQ(first->deviceSupportedMap(), second->deviceSupportedMap());
}

TEST(SupportDevicesFactoryRegistry, ALaterRegistrationReplacesAndNullRemoves)
{
    auto &registry = SupportDevicesFactoryRegistry::instance();
    // An id of its own keeps the "TREVIX" entry, which other tests look up, untouched.
    const QString id = QStringLiteral("TestOnlyEdition");
    registry.registerFactory(id, std::make_shared<CustomSupportDevicesFactory<VontrelRCustomSupportDevices>>());
    ASSERT_NE(registry.getFactory(id), nullptr);
    // No init() call here: the factory has to hand out a list that already knows this pair.
    EXPECT_TRUE(registry.getFactory(id)->CreateInstance()->isSupported(0x0300, 0x1020));
    // This is also the cleanup that leaves the shared registry without the test entry.
    registry.registerFactory(id, nullptr);
    EXPECT_EQ(registry.getFactory(id), nullptr);
}

TEST(CustomSupportDevices, MatchesVendorWithOneOfItsProductsAndExactNames)
{
    QuenbyCustomSupportDevices devices;
    devices.init();
    EXPECT_TRUE(devices.isSupported(0x5548, 0x6670));
    EXPECT_TRUE(devices.isSupported(0x5548, 0x1050)); // a model newer than the tables
    EXPECT_FALSE(devices.isSupported(0x6670, 0x5548)); // ids swapped
    // Both halves must fit: here the vendor is known and the product is not, on the next line it
    // is the other way round.
    EXPECT_FALSE(devices.isSupported(0x5548, 0x9999));
    EXPECT_FALSE(devices.isSupported(0x1234, 0x6670));
    EXPECT_TRUE(devices.isSupported(QStringLiteral("Drubel Play Deck")));
    EXPECT_FALSE(devices.isSupported(QStringLiteral("drubel play deck")));
    EXPECT_FALSE(devices.isSupported(QStringLiteral("Drubel Play Deck ")));
}

// The market lists of the main window rely on the maps: one pair per market alone, pairs
// shared between markets, and the pair the lists drop.
TEST(VontrelSupportDevices, MarketMapsAreFilledByInit)
{
    VontrelZCustomSupportDevices china;
    VontrelRCustomSupportDevices russia;
    VontrelECustomSupportDevices others;
    // Shows that the entries checked below come from init() and not from the constructor.
    EXPECT_TRUE(china.deviceSupportedMap().isEmpty());
    china.init();
    russia.init();
    others.init();
    EXPECT_TRUE(china.isSupported(0x5548, 0x6674));
    EXPECT_FALSE(russia.isSupported(0x5548, 0x6674));
    EXPECT_TRUE(russia.isSupported(0x0300, 0x1020));
    EXPECT_TRUE(others.isSupported(0x0300, 0x1020));
    // 0x1001 is shared by others and china, while 0x1010 below is in others but not in china.
    EXPECT_TRUE(others.isSupported(0x0300, 0x1001));
    EXPECT_TRUE(china.isSupported(0x0300, 0x1001));
    EXPECT_TRUE(others.isSupported(0x0300, 0x1010));
    EXPECT_FALSE(china.isSupported(0x0300, 0x1010));
    // The casts give the three list types one common pointer type, without which the braced list
    // has no element type to deduce.
    for (const CustomSupportDevicesBase *market : {static_cast<CustomSupportDevicesBase *>(&china),
                                                   static_cast<CustomSupportDevicesBase *>(&russia),
                                                   static_cast<CustomSupportDevicesBase *>(&others)})
        EXPECT_TRUE(market->isSupported(0x5548, 0x6672));
}

} // namespace
