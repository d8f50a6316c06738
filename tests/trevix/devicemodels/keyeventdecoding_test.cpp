// Raw reports of every simulated model through its family's driver: where the event lands,
// what happened and how much.
#include "common/utilities.h"
#include "devicemodels/devicefirmwareflags.h"
#include "deviceview/simulateddevicestartup.h"
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/utilities_devicemodels.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs one raw report through the driver of the model, with firmware V3.0 unless the caller names
// another. A model without a driver gives an empty list, the same as a report the driver ignores,
// so a caller that must tell the two apart has to ask DeviceDrivers itself.
DeviceKeyEvents decode(const QString &model, int code, int value, const QString &firmware = QStringLiteral("V3.0"))
{
    const DeviceDriver *driver = DeviceDrivers::forModel(model);
    if (!driver)
        return {};
    DeviceReport report;
    report.modelKey = model;
    // The last test records its firmware state under this same serial number and forgets it again;
    // change them together.
    report.serialNumber = QStringLiteral("SER0001");
    report.firmwareVersion = firmware;
    report.code = code;
    report.value = value;
    return driver->decodeReport(report);
}

using Target = DeviceKeyEvent::Target;
using Kind = DeviceKeyEvent::Kind;

// What the first event of a report must look like. The value is that of the event, not of the raw
// report: an Orvo-Hadrix-Dialpod report with code 0 and value 'S' has to come out as link state 2.
struct Expected
{
    Target target;
    int location; // -1: not checked
    Kind kind;
    int value;
};

// Lists the events for a failure message, so that a wrong target or an extra event can be seen at
// once. The enums print as their numbers, and an empty list gives an empty text.
std::string describe(const DeviceKeyEvents &events)
{
    std::string text;
    for (const DeviceKeyEvent &event : events)
        text += "[target " + std::to_string(event.target) + " location " + std::to_string(event.location) + " kind "
            + std::to_string(event.kind) + " value " + std::to_string(event.value) + "] ";
    return text;
}

// Compares the first event only; later ones show up in the message but are not checked. The ASSERT
// keeps first() off an empty list and leaves just this function, so the caller's loop goes on with
// its next case.
void expectFirst(const DeviceKeyEvents &events, const Expected &expected)
{
    ASSERT_FALSE(events.isEmpty());
    const DeviceKeyEvent &event = events.first();
    EXPECT_EQ(event.target, expected.target) << describe(events);
    if (expected.location >= 0)
        EXPECT_EQ(event.location, expected.location) << describe(events);
    EXPECT_EQ(event.kind, expected.kind) << describe(events);
    EXPECT_EQ(event.value, expected.value) << describe(events);
}

} // namespace

class KeyEventDecoding : public ::testing::Test
{
protected:
    // The environment is named after the running test, which gtest knows only while a test is
    // under way; hence this is done here and not in a constructor of something longer-lived.
    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
};

TEST_F(KeyEventDecoding, OneReportOfEachFamily)
{
    // Locations written as calls follow the model's own mapping, literal ones pin the arithmetic:
    // Orvo-Lorva code 30 lands on 16, and Gravlo code 2 on position 1, counted from zero.
    // Different codes may share a place, as Sorvand's press 52 and left turn 96 both belong to the
    // knob at 9.
    const struct
    {
        const char *model;
        int code;
        int value;
        Expected expected;
    } cases[] = {
        {"Tazmer", 5, 1, {Target::Key, Utilities::mapToSoftwareLocation("Tazmer", 5), Kind::Press, 1}},
        {"Tazmer", 5, 0, {Target::Key, Utilities::mapToSoftwareLocation("Tazmer", 5), Kind::Release, 0}},
        {"Tazmer", 33, 1, {Target::SceneStep, -1, Kind::Press, 1}},
        {"FendolV3", 16, 1, {Target::SideButton, Utilities::mapToSoftwareLocation("FendolV3", 16), Kind::Press, 1}},
        {"Trevix[Velkor]", 3, 1, {Target::Key, Utilities::mapToSoftwareLocation("Trevix[Velkor]", 3), Kind::Press, 1}},
        {"Wolvin", 7, 1, {Target::Key, 7, Kind::Press, 1}},
        {"Sor-vand", 4, 1, {Target::Key, 4, Kind::Press, 1}},
        {"Orvo-Lorva", 30, 1, {Target::Key, 16, Kind::Press, 1}},
        {"Orvo-Lorva", 50, 1, {Target::Knob, 18, Kind::TurnLeft, 1}},
        {"Orvo-Lorva", 3, 255, {Target::ModeReport, -1, Kind::Press, 255}},
        {"Gravlo", 2, 1, {Target::KeyAtPosition, 1, Kind::Press, 1}},
        {"Gravlo", 49, 1, {Target::ModeReport, -1, Kind::Press, 1}},
        {"Sorvand", 52, 1, {Target::Knob, 9, Kind::Press, 1}},
        {"Sorvand", 96, 1, {Target::Knob, 9, Kind::TurnLeft, 1}},
        {"Pilvane", 2, 0, {Target::Key, 2, Kind::Release, 0}},
        {"Grelp", 145, 1, {Target::Knob, 17, Kind::TurnRight, 1}},
        {"Orvo-Pirrel", 55, 1, {Target::Knob, Utilities::getLocationByCoordinates("Orvo-Pirrel", 0, 2), Kind::Press, 1}},
        {"Orvo-Pirrel", 160, 1, {Target::Knob, Utilities::getLocationByCoordinates("Orvo-Pirrel", 0, 2), Kind::TurnLeft, 1}},
        {"Orvo-Pirrel", 177, 1, {Target::StripReport, -1, Kind::Touch, 0}},
        {"Nevrok", 53, 1, {Target::Knob, Utilities::getLocationByCoordinates("Nevrok", 3, 2), Kind::Press, 1}},
        {"Orvo-Dresk", 128, 1, {Target::Knob, Utilities::getLocationByCoordinates("Orvo-Dresk", 5, 2), Kind::TurnLeft, 1}},
        {"VarnokPro", 'M', 'A', {Target::SystemChoice, -1, Kind::Press, 1}},
        {"VarnokPro", 97, 1, {Target::Knob, 9, Kind::TurnRight, 1}},
        {"Orvo-Hadrix-Dialpod", 80, 1, {Target::Knob, 4, Kind::TurnLeft, 1}},
        {"Orvo-Hadrix-Dialpod", 0, 'S', {Target::LinkState, -1, Kind::Press, 2}},
        {"Obrech", 2, 1, {Target::KeyAtPosition, 1, Kind::Press, 1}},
        {"Obrech", 52, 1, {Target::KeyPageStep, -1, Kind::Press, 1}},
        {"Tolvane", 177, 0, {Target::SceneStep, -1, Kind::Release, 0}},
        {"Tolvane", 'M', 1, {Target::KeyboardArea, -1, Kind::Press, 1}},
    };
    for (const auto &c : cases) {
        // Neither expectFirst nor its messages know the model, so the trace adds it to a failure.
        SCOPED_TRACE(std::string(c.model) + " code " + std::to_string(c.code));
        expectFirst(decode(QString::fromUtf8(c.model), c.code, c.value), c.expected);
    }
    // Family rules the window need not know: the Tazmer toggle swaps the rows, the VelkorS
    // pads read their codes as locations until their V3 firmware, a Tolvane scene button
    // acts on release only.
    Utilities::setTazmerToggleSwitch(true);
    // The same report is a SceneStep in the table above, which therefore has to run while the
    // toggle is off. It is switched off again right after, so that nothing decoded later sees the
    // swapped rows.
    EXPECT_EQ(decode("Tazmer", 33, 1).first().target, Target::PageStep);
    Utilities::setTazmerToggleSwitch(false);
    // The firmware is given explicitly because the V3.0 default of decode would select the other
    // reading of the code.
    EXPECT_EQ(decode("Yalder", 4, 1, "V2.0").first().location, 4);
    EXPECT_TRUE(decode("Tolvane", 177, 1).isEmpty());
}

// A key press on every model a simulated device is offered for: the family that decodes it
// and where it lands.
TEST_F(KeyEventDecoding, EverySimulatedModelDecodesAKeyPress)
{
    // Three ways to find the expected location: through the model's mapping, equal to the code, or
    // from a grid position. The inner lambda of knobAt copies column and row, since it is called
    // long after knobAt has returned.
    const auto mapped = [](const QString &model, int code) { return Utilities::mapToSoftwareLocation(model, code); };
    const auto same = [](const QString &, int code) { return code; };
    const auto knobAt = [](int column, int row) {
        return [column, row](const QString &model, int) { return Utilities::getLocationByCoordinates(model, column, row); };
    };
    // One row for each driver family, with a code that family understands; the row is found by the
    // family name and then used for every model of that family.
    const struct
    {
        const char *family;
        int code;
        int value;
        Target target;
        Kind kind;
        std::function<int(const QString &, int)> location; // empty: any key
    } families[] = {
        {"Tazmer pads", 5, 1, Target::Key, Kind::Press, mapped},
        {"Fendol pads", 5, 1, Target::Key, Kind::Press, mapped},
        {"Tebbin pads", 2, 1, Target::Key, Kind::Press, same},
        {"Pirrel strips", 55, 1, Target::Knob, Kind::Press, knobAt(0, 2)},
        {"Lorva pads", 31, 1, Target::Key, Kind::Press, [](const QString &, int) { return 17; }},
        {"Dunvel screens", 2, 1, Target::KeyAtPosition, Kind::Press, [](const QString &, int) { return 1; }},
        {"Hadrix dial pad", 7, 1, Target::Key, Kind::Press, same},
        {"Varnok keyboards", 3, 1, Target::Key, Kind::Press, same},
        {"Grelp pads", 53, 1, Target::Knob, Kind::Press, [](const QString &, int) { return 16; }},
        {"Nevrok pad", 55, 1, Target::Knob, Kind::Press, knobAt(0, 2)},
        {"Dresk pad", 51, 1, Target::Knob, Kind::Press, knobAt(0, 2)},
        {"Obrech pads", 3, 1, Target::KeyAtPosition, Kind::Press, [](const QString &, int) { return 2; }},
        {"Tolvane keyboards", 178, 0, Target::SceneStep, Kind::Release, {}},
        {"Key pads", 3, 1, Target::Key, Kind::Press, {}},
    };
    const QStringList models = SimulatedDeviceStartup::offeredModels();
    // Guards against a loop that passes because there is hardly anything to loop over.
    ASSERT_GT(models.size(), 20);
    int decoded = 0;
    for (const QString &model : models) {
        SCOPED_TRACE(model.toStdString());
        const DeviceDriver *driver = DeviceDrivers::forModel(model);
        if (!driver) {
            // Views without keys to report (light strips, network screens): nothing decodes.
            EXPECT_TRUE(decode(model, 3, 1).isEmpty());
            continue;
        }
        const auto row = std::find_if(std::begin(families), std::end(families),
                                      [&](const auto &f) { return driver->familyName() == QLatin1String(f.family); });
        // A family without a row ends the test here, so a new driver family needs a row in the
        // table before its models can be offered.
        ASSERT_NE(row, std::end(families)) << driver->familyName().toStdString();
        // The Dunvel screens decode their keys once their firmware is current.
        Utilities::Dev_firmware_Ver.recordDevice(model, QStringLiteral("SER0001"),
                                                 row->family == std::string("Dunvel screens"));
        const DeviceKeyEvents events = decode(model, row->code, row->value);
        // The firmware state is cleaned up straight after decoding and before the next ASSERT,
        // which could leave the test and hand the state on to whatever decodes next.
        DeviceFirmwareFlags::instance().forgetDevice(model, QStringLiteral("SER0001"));
        DeviceFirmwareFlags::instance().setModelFlag(DeviceFirmwareFlags::lineEntryKey(), false);
        ASSERT_FALSE(events.isEmpty());
        const DeviceKeyEvent &event = events.first();
        if (row->family == std::string("Key pads")) {
            // The 15- and 32-key pads, the direct-code and the Mundrik pads: a key, by location
            // or by position.
            EXPECT_TRUE(event.target == Target::Key || event.target == Target::KeyAtPosition) << describe(events);
            // These pads differ in how they number their keys, so the exact place stays open; it
            // only has to be a real one and not -1.
            EXPECT_GE(event.location, 0) << describe(events);
        } else {
            EXPECT_EQ(event.target, row->target) << describe(events);
            // An empty std::function counts as false, which is how the Tolvane row leaves its
            // location unchecked.
            if (row->location)
                EXPECT_EQ(event.location, row->location(model, row->code)) << describe(events);
        }
        EXPECT_EQ(event.kind, row->kind) << describe(events);
        EXPECT_EQ(event.value, row->value) << describe(events);
        // The raw code has to survive decoding unchanged, even where the location is a different
        // number, as with Lorva code 31 at location 17.
        EXPECT_EQ(event.code, row->code);
        ++decoded;
    }
    // Models without a driver are skipped above; this keeps them from becoming the majority
    // unnoticed.
    EXPECT_GT(decoded, models.size() / 2);
}
