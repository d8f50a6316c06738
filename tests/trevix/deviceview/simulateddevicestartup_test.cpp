/*
 * Checks how a simulated device is chosen by argument or setting, described from the catalogue,
 * and then listed and opened through the ordinary KXDevice calls. descriptionForModel() is tested
 * alone, while attachRequested() leaves a device attached after it returns, so the tests that call
 * it hold a HubCleanup. The fallback test also depends on the hardware plugged into the machine
 * and skips itself when a supported device is found.
 */
#include "deviceview/simulateddevicestartup.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/kxdevice.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace {

// Detaching in a destructor also covers an ASSERT or GTEST_SKIP that returns early. Declared first
// in a test, the object is destroyed last, after a KXDevice opened on the simulation is gone.
struct HubCleanup
{
    ~HubCleanup() { KXSimulatedDeviceHub::instance().detachAll(); }
};

} // namespace

TEST(SimulatedDeviceStartup, ModelsTakeTheirIdsInterfaceAndReportSizeFromTheCatalogue)
{
    struct Case { QString model; int vid; int pid; int reportSize; };
    const QList<Case> cases{
        {QStringLiteral("Tazmer"), 0x5548, 0x1028, 512},
        {QStringLiteral("Orvo-Tebbin"), 0x6602, 0x1000, 1024},
        {QStringLiteral("Trevix[Velkor]"), 0x0483, 0x5750, 64},
    };
    for (const Case &c : cases) {
        const auto description = SimulatedDeviceStartup::descriptionForModel(c.model);
        ASSERT_TRUE(description.has_value()) << c.model.toStdString();
        EXPECT_EQ(description->vendorId, c.vid) << c.model.toStdString();
        EXPECT_EQ(description->productId, c.pid) << c.model.toStdString();
        EXPECT_EQ(description->reportSize, c.reportSize) << c.model.toStdString();
        EXPECT_EQ(description->usagePage, 0xFFA0);
        EXPECT_EQ(description->modelKey, c.model);
        EXPECT_FALSE(description->serialNumber.isEmpty());
    }
    for (const char *unknown : {"", "NoSuchModel", "Obrech"}) // Obrech: network ids only
        EXPECT_FALSE(SimulatedDeviceStartup::descriptionForModel(QString::fromLatin1(unknown)).has_value()) << unknown;
}

TEST(SimulatedDeviceStartup, TheNamedModelCanBeOpenedLikeAConnectedDevice)
{
    HubCleanup cleanup;
    QString error;
    EXPECT_EQ(SimulatedDeviceStartup::attachRequested({QStringLiteral("Trevix")}, &error), nullptr);
    EXPECT_TRUE(error.isEmpty());

    // A name the catalogue lacks gives null plus a message holding that name; above, nothing was
    // requested and the error stays empty.
    EXPECT_EQ(SimulatedDeviceStartup::attachRequested({QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), QStringLiteral("Nope")}, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("Nope")));

    // The setting names the model when the command line does not.
    Utilities::setSettingsValue(KXSimulatedDeviceHub::settingKey(), QStringLiteral("Tazmer"));
    const auto simulated = SimulatedDeviceStartup::attachRequested({QStringLiteral("Trevix")}, &error);
    ASSERT_NE(simulated, nullptr);
    EXPECT_EQ(SimulatedDeviceStartup::attachRequested({QStringLiteral("Trevix")}), simulated); // once only

    const QList<QJsonObject> devices = KXDevice::getAllConnectedDevices();
    EXPECT_TRUE(std::any_of(devices.cbegin(), devices.cend(), [&](const QJsonObject &o) {
        return o.value("VID").toInt() == 0x5548 && o.value("PID").toInt() == 0x1028
            && o.value("SerialNumber").toString() == simulated->model().serialNumber;
    }));
    // The lookup by model must succeed before the open: a leftover reportId of -1 would become 255
    // in the quint8 cast below.
    int usagePage = -1, usage = -1, reportId = -1;
    ASSERT_TRUE(Utilities::get_usagePage_usage_reportId(usagePage, usage, reportId, QStringLiteral("Tazmer")));
    KXDevice device;
    device.setCurrentDeviceUUID(QStringLiteral("Tazmer"));
    EXPECT_TRUE(device.openHidDevice(0x5548, 0x1028, simulated->model().serialNumber, usagePage, usage, quint8(reportId), 1));
    // The packet size has to agree with the report size that the first test expects for Tazmer.
    EXPECT_EQ(device.getMaxPacket(), 512);
}

TEST(SimulatedDeviceStartup, TheFallbackModelComesOnlyWithoutASupportedDevice)
{
    HubCleanup cleanup;
    const QJsonObject keyboard{{"VID", 0x046d}, {"PID", 0xc31c}, {"SerialNumber", ""}};
    const QJsonObject tazmer{{"VID", 0x5548}, {"PID", 0x1028}, {"SerialNumber", "X1"}};
    QJsonObject simulatedTazmer = tazmer;
    // The same ids count as supported without this flag and not with it, so a simulation cannot
    // pass for real hardware and suppress the fallback.
    simulatedTazmer.insert("Simulated", true);
    EXPECT_FALSE(SimulatedDeviceStartup::anySupportedDevice({}));
    EXPECT_FALSE(SimulatedDeviceStartup::anySupportedDevice({keyboard, simulatedTazmer}));
    EXPECT_TRUE(SimulatedDeviceStartup::anySupportedDevice({keyboard, tazmer}));

    // No real device here: the fallback model is attached; an explicit choice still wins.
    const QStringList arguments{QStringLiteral("Trevix"), QStringLiteral("--simulate-device-if-absent"), QStringLiteral("Tazmer")};
    if (SimulatedDeviceStartup::anySupportedDevice(KXDevice::getAllConnectedDevices()))
        GTEST_SKIP() << "a supported device is attached to this machine";
    const auto fallback = SimulatedDeviceStartup::attachRequested(arguments);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->model().modelKey, QStringLiteral("Tazmer"));
    // Both options are present and a fallback was returned just before, yet the explicit model
    // wins. The name is joined with "=" here, while the earlier test passes it as a separate
    // argument.
    const auto chosen = SimulatedDeviceStartup::attachRequested(arguments + QStringList{QStringLiteral("--simulate-device=Orvo-Tebbin")});
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->model().modelKey, QStringLiteral("Orvo-Tebbin"));
}
