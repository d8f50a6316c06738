/*
 * Pins down what the model tables and the firmware flags answer for each device: transport sizes,
 * support, feature lists and motion graphs. Most tests ask the static lookups in Utilities, either
 * for chosen names or for the whole set that supportedModelSet gathers from the families and the
 * models without one. Names are matched exactly, so case and even a trailing space can change an
 * answer. The firmware flags and the edition hooks are shared state: tests that record flags clear
 * them before and after, and the USB test installs its hooks before it asks. Many counts are
 * exact, so adding or removing a model means changing the numbers here too.
 */
#include "editionfixture.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/modeltables.h"

#include <QSet>

namespace {

// Walks the family enumeration as integers from its first to its last value, both included; a
// family added outside that range would be missed. A model listed in several places counts once,
// because the result is a set.
QSet<QString> supportedModelSet()
{
    QSet<QString> keys;
    for (int family = OriginVelkor; family <= OriginJorsk; ++family)
        keys.unite(DeviceDatasheet::getCustomUUIDsForType(DeviceOriginType(family)));
    // The list is kept in a variable because both iterators must come from the same object; two
    // calls of toList() would give iterators of two different temporaries.
    const QStringList others = ModelTables::supportedWithoutFamily().toList();
    keys.unite(QSet<QString>(others.cbegin(), others.cend()));
    return keys;
}

// Drops duplicates, so comparing its size with the list's shows whether a name is repeated.
QSet<QString> toSet(const QStringList &list) { return QSet<QString>(list.cbegin(), list.cend()); }

} // namespace

// Checks two separate lookups for each name. On a miss they return false and must leave their
// output arguments as they were, which the starting value -7 makes visible: for "UnknownDevice"
// all five outputs are still -7 afterwards.
TEST(HidTransport, PacketSizesAndReportIds)
{
    struct Case
    {
        QString model;
        int packet; // 0: not in the table
        int reportId; // -1: not in the table
    };
    // A model may have a packet size but no report id, as "Trevix[Velkor]" has. "Orvo-Tebbin" is
    // found with and without its trailing space, but not in capitals.
    const QList<Case> cases = {
        {"Trevix[Velkor]", 64, -1}, {"Orvo-Tebbin ", 1024, 0}, {"Orvo-Tebbin", 1024, 0}, {"ORVO-TEBBIN", 0, -1},
        {"Sorvand", 1024, 4}, {"Sor-vand", 1024, 0}, {"QARNTazmer", 512, 0}, {"VarnokPro", 1024, 4},
        {"KeldrunDevice", 512, 0}, {"TazmerMini", 512, 0}, {"TazmerMiniW", 512, -1}, {"Tolvane", 1024, 4},
        {"Jorsk", 512, -1}, {"Trevix-Pexley", 64, -1}, {"UnknownDevice", 0, -1}, {"", 0, -1},
    };
    for (const Case &c : cases) {
        // Set anew for each row, so a value from the row before cannot pass for an answer.
        int packet = -7, plusOne = -7;
        EXPECT_EQ(Utilities::getDevicePacketSize(c.model, packet, plusOne), c.packet != 0) << c.model.toStdString();
        EXPECT_EQ(packet, c.packet != 0 ? c.packet : -7) << c.model.toStdString();
        // The second output is the packet size plus one, so 64 gives 65 and 1024 gives 1025.
        EXPECT_EQ(plusOne, c.packet != 0 ? c.packet + 1 : -7) << c.model.toStdString();
        int page = -7, usage = -7, report = -7;
        EXPECT_EQ(Utilities::get_usagePage_usage_reportId(page, usage, report, c.model), c.reportId >= 0)
            << c.model.toStdString();
        // Page and usage are the same for every row that is found; only the report id differs, 0
        // or 4.
        EXPECT_EQ(page, c.reportId >= 0 ? 0xFFA0 : -7);
        EXPECT_EQ(usage, c.reportId >= 0 ? 1 : -7);
        EXPECT_EQ(report, c.reportId >= 0 ? c.reportId : -7) << c.model.toStdString();
    }
}

// The reverse does not hold: "Jorsk" above has a packet size and no report id, and such models are
// skipped here.
TEST(HidTransport, EveryHidModelHasAPacketSize)
{
    int withHid = 0;
    for (const QString &model : supportedModelSet()) {
        int page = 0, usage = 0, report = 0, packet = 0, plusOne = 0;
        if (!Utilities::get_usagePage_usage_reportId(page, usage, report, model))
            continue;
        ++withHid;
        EXPECT_TRUE(Utilities::getDevicePacketSize(model, packet, plusOne)) << model.toStdString();
    }
    // Without this lower bound the test would pass even if the report id lookup failed for every
    // model and the loop checked nothing.
    EXPECT_GT(withHid, 130);
}

TEST(SupportedDevices, TheModelSet)
{
    const QSet<QString> all = supportedModelSet();
    EXPECT_EQ(all.size(), 211);
    for (const QString &model : all)
        EXPECT_TRUE(Utilities::isSoftwareSupportDevice(model)) << model.toStdString();
    for (const QString &model : {QStringLiteral("Orvo-Tebbin "), QStringLiteral("VarnokProWUS"), QStringLiteral("DrubelPlayDeck"),
                                 QStringLiteral("VirtualTrevix"), QStringLiteral("Orvo-Hadrix-KeyPad")})
        EXPECT_TRUE(Utilities::isSoftwareSupportDevice(model)) << model.toStdString();
    // An empty name and a lower-case spelling are refused like an unknown one.
    for (const QString &model : {QString(), QStringLiteral("UnknownDevice"), QStringLiteral("orvo-tebbin"),
                                 QStringLiteral("KROV-Glendro")})
        EXPECT_FALSE(Utilities::isSoftwareSupportDevice(model)) << model.toStdString();

    EXPECT_TRUE(Utilities::isLampControlDevice(0x6603, 0x0001));
    EXPECT_FALSE(Utilities::isLampControlDevice(0x6603, 0x0002));
    // The same numbers swapped are refused: the vendor id comes first.
    EXPECT_FALSE(Utilities::isLampControlDevice(0x0001, 0x6603));
    // A missing name and an empty object do not count as a refusal.
    EXPECT_TRUE(Utilities::isDeviceSupportCard(QString(), QJsonObject()));
}

using UsbSupport = EditionTest;

// The hook accepts just one pair. The id table is still asked when the hook says no, which is why
// the second pair passes and the third, known to neither, does not.
TEST_F(UsbSupport, EditionListFirstThenTheIdTable)
{
    useEditionSupportingAll();
    CatalogueServices::Hooks hooks;
    hooks.editionListsUsbIds = [](int vid, int pid) { return vid == 0x1234 && pid == 0x5678; };
    CatalogueServices::setHooks(hooks);
    EXPECT_TRUE(Utilities::isSoftwareSupportDevice(0x1234, 0x5678)) << "the edition's own list";
    EXPECT_TRUE(Utilities::isSoftwareSupportDevice(0x6602, 0x1000)) << "the id table";
    EXPECT_FALSE(Utilities::isSoftwareSupportDevice(0x1234, 0x0001));

    hooks.editionListsUsbIds = [](int, int) { return false; };
    CatalogueServices::setHooks(hooks);
    // With the hook refusing everything and the edition narrowed to one name, one id pair still
    // passes and the other does not.
    useEdition(QStringLiteral("Test"), {QStringLiteral("Tebbin")});
    EXPECT_TRUE(Utilities::isSoftwareSupportDevice(0x6602, 0x1000));
    EXPECT_FALSE(Utilities::isSoftwareSupportDevice(0x6603, 0x1010));
}

TEST(FeatureLists, SizesAndMembers)
{
    const QSet<QString> all = supportedModelSet();
    const QStringList pages = Utilities::getSupportPagesDevices();
    EXPECT_EQ(pages.size(), 181);
    EXPECT_EQ(toSet(pages).size(), 180);
    // The repeated name explains the 181 entries against 180 different ones; removing one of the
    // two changes the list's size but not the set's.
    EXPECT_EQ(pages.count(QStringLiteral("Yalder")), 2);
    EXPECT_EQ(Utilities::getSupportAdjustBrightnessDevices().size(), 185);
    EXPECT_EQ(toSet(Utilities::getSupportAdjustBrightnessDevices()).size(), 185);
    EXPECT_EQ(Utilities::getSupportGetDeviceVersionDevices().size(), 190);
    // Lists are compared entry by entry, so the order counts as well as the names.
    EXPECT_EQ(Utilities::getSupportAdjustLED(),
              (QStringList{"VarnokPro", "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProEU", "QARNVarnokPro", "VarnokProNewer"}));
    EXPECT_EQ(Utilities::getUnsupportedPagesDevices(), (QStringList{"Tolvane", "Jorsk", "Zebrun"}));
    // "Jorsk" stands in both the supported and the unsupported list, so neither can be worked out
    // from the other.
    EXPECT_TRUE(pages.contains(QStringLiteral("Jorsk")));
    EXPECT_FALSE(pages.contains(QStringLiteral("Tolvane")));

    int logo = 0;
    for (const QString &model : all)
        logo += Utilities::isSupportDisplayLogoAfterUpload(model) ? 1 : 0;
    EXPECT_EQ(logo, 174);
    // Every listed name must belong to the model set, so a misspelt entry fails here and is
    // printed.
    for (const QStringList &list : {pages, Utilities::getSupportAdjustBrightnessDevices(), Utilities::getSupportGetDeviceVersionDevices()}) {
        for (const QString &model : list)
            EXPECT_TRUE(all.contains(model)) << model.toStdString();
    }

    EXPECT_FALSE(Utilities::isSupportDisplayLogoAfterUpload("Trevix[Velkor]"));
    EXPECT_TRUE(Utilities::isSupportDisplayLogoAfterUpload("Trevix[VelkorV2]"));
    EXPECT_FALSE(Utilities::getSupportAdjustBrightnessDevices().contains("Trevix[Velkor]"));
    EXPECT_TRUE(Utilities::getSupportAdjustBrightnessDevices().contains("Trevix[VelkorV2]"));
    EXPECT_FALSE(Utilities::getSupportGetDeviceVersionDevices().contains("Trevix[Velkor]"));
    EXPECT_TRUE(Utilities::getSupportGetDeviceVersionDevices().contains("Trevix[VelkorV2]"));
    // These two lack brightness control but have the other two features, so one feature list says
    // nothing about another.
    for (const QString &model : {QStringLiteral("Lintor"), QStringLiteral("Mollun")}) {
        EXPECT_FALSE(Utilities::getSupportAdjustBrightnessDevices().contains(model));
        EXPECT_TRUE(Utilities::getSupportGetDeviceVersionDevices().contains(model));
        EXPECT_TRUE(Utilities::isSupportDisplayLogoAfterUpload(model));
    }
    QStringList fresh = Utilities::getSupportAdjustLED();
    fresh.clear();
    EXPECT_EQ(Utilities::getSupportAdjustLED().size(), 7) << "each call returns a new list";
}

// Support comes from one of three sources, depending on the model: always, by the version passed
// in, or by the flag recorded for the device.
TEST(FeatureLists, MotionGraphRules)
{
    DeviceFirmwareFlags::instance().clear();
    EXPECT_EQ(ModelTables::featureMotionAlways().count, 100);
    EXPECT_TRUE(Utilities::isSupportMotionGraphDevices("Orvo-Tebbin ", "V3.0.1"));
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("Orvo-Tebbin ", "V2.0"));
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("Orvo-Tebbin ", ""));
    // Here the trailing space matters: without it the name is refused even with a version that
    // passes above.
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("Orvo-Tebbin", "V3.0.1"));
    EXPECT_TRUE(Utilities::isSupportMotionGraphDevices("VarnokProWUS", "V3"));
    // The version has to begin with a capital "V3"; the same text further in, or in lower case,
    // does not count.
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("VarnokProWUS", "1.V3"));
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("VarnokProWUS", "v3.1"));
    EXPECT_TRUE(Utilities::isSupportMotionGraphDevices("VarnokProEU", ""));
    EXPECT_TRUE(Utilities::isSupportMotionGraphDevices("VirtualTrevix", ""));
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("UnknownDevice", "V3"));

    // For these two the version argument does not help while nothing is recorded; their answer
    // comes from the flags.
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("Trevix[Mundrik]", "V3"));
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("GryndelUrmask", "V3"));
    // The order matters: G1 is recorded last, and the "Trevix[Mundrik]" check below reads the last
    // recorded device. "v25" sets the flag and "V2.9" does not, so recording follows another rule
    // than the "V3" prefix.
    DeviceFirmwareFlags::instance().recordFirmwareVersion("GryndelUrmask", "G2", "V2.9");
    DeviceFirmwareFlags::instance().recordFirmwareVersion("GryndelUrmask", "G1", "v25");
    EXPECT_TRUE(Utilities::isSupportMotionGraphDevices("GryndelUrmask", "", "G1"));
    EXPECT_FALSE(Utilities::isSupportMotionGraphDevices("GryndelUrmask", "", "G2"));
    EXPECT_TRUE(Utilities::isSupportMotionGraphDevices("Trevix[Mundrik]", "whatever")) << "last recorded device";
    DeviceFirmwareFlags::instance().clear();
}

// A device is looked up by model and serial number first and then in the shared "Trevix[Mundrik]"
// entry, which recordDevice also overwrites each time.
TEST(FirmwareFlags, EachDeviceHasItsOwnEntryAndFallsBackToTheModelEntry)
{
    DeviceFirmwareFlags::instance().clear();
    // The same table that DeviceFirmwareFlags works on, so clearing and forgetting there shows up
    // through this reference.
    FirmwareFlagTable &table = Utilities::Dev_firmware_Ver;
    table.recordDevice("DunvelV3", "D1", true);
    table.recordDevice("DunvelV3", "D2", false);
    EXPECT_TRUE(table.forDevice("DunvelV3", "D1")) << "a second device of the model does not overwrite the first";
    EXPECT_FALSE(table.forDevice("DunvelV3", "D2"));
    EXPECT_FALSE(table["Trevix[Mundrik]"]) << "the model entry holds the device recorded last";
    EXPECT_FALSE(table.forDevice("DunvelV3", "D3"));
    table["Trevix[Mundrik]"] = true; // a writer that names the model only
    EXPECT_TRUE(table.forDevice("DunvelV3", "D3")) << "a device without an entry reads the model entry";
    EXPECT_TRUE(table.forDevice("DunvelV3", ""));
    // D2's own false wins over the true now in the shared entry.
    EXPECT_FALSE(table.forDevice("DunvelV3", "D2"));
    // D3 of this model just read true, yet the entry under the model's own name is false: the
    // fallback goes to the shared entry, not to this one.
    EXPECT_FALSE(table["DunvelV3"]) << "other model entries are their own and read false when never set";
    table["DunvelV3"] = true;
    EXPECT_TRUE(table["DunvelV3"]);
    EXPECT_TRUE(table["Trevix[Mundrik]"]);

    DeviceFirmwareFlags::instance().forgetDevice("DunvelV3", "D1");
    // D1 was recorded as true, so reading false after this can only come from the shared entry.
    table["Trevix[Mundrik]"] = false;
    EXPECT_FALSE(table.forDevice("DunvelV3", "D1")) << "a forgotten device reads the model entry again";
    DeviceFirmwareFlags::instance().clear();
    // This entry was set to true above, so clearing removes entries written by model name as well
    // as those of devices.
    EXPECT_FALSE(table["DunvelV3"]);
}
