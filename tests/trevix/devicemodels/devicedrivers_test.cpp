// The family drivers on the simulated device: a raw key report becomes a key location, and
// the arrival sequence becomes the packets the device receives, checked against hex texts.
#include "testenvironment.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/dreskpaddriver.h"
#include "devicemodels/drivers/dunveldriver.h"
#include "devicemodels/drivers/fendolpaddriver.h"
#include "devicemodels/drivers/hadrixdialpaddriver.h"
#include "devicemodels/drivers/lorvapaddriver.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/drivers/tazmerpaddriver.h"
#include "devicemodels/drivers/obrechpaddriver.h"
#include "devicemodels/drivers/tebbinpaddriver.h"
#include "devicemodels/drivers/tolvanekeyboarddriver.h"
#include "devicemodels/drivers/varnokkeyboarddriver.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <memory>

namespace {

// Upper limit for the waits that expect something to happen. The check that nothing is sent uses
// 50 ms instead, because it has to sit out its whole time.
constexpr int kWaitMs = 5000;

// Both ends of one simulated connection: tests inject reports and read the received requests at
// the simulated end, and drive the device end as the program would. The struct closes nothing by
// itself, so a test closes the device and then detaches the simulated end from the hub.
struct OpenDevice
{
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDevice> device;
};

// Attaches a simulated device of the given model to the hub and opens it through a real KXDevice.
// An empty hardware text keeps the version from the model's description. The caller gets a device
// whose request list is empty.
OpenDevice openSimulated(const QString &modelKey, const QString &serial, const QString &hardware = {})
{
    OpenDevice open;
    // A model without a simulated description falls back to a default-constructed one; the key and
    // serial are set afterwards in both cases, so they hold whichever way the description came
    // about.
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(modelKey).value_or(KXSimulatedDeviceModel());
    model.modelKey = modelKey;
    model.serialNumber = serial;
    if (!hardware.isEmpty())
        model.hardwareVersion = hardware;
    // Attaching has to come before opening, because open() looks the device up by the ids that the
    // hub's device carries.
    open.simulated = KXSimulatedDeviceHub::instance().attach(model);
    open.device = std::make_unique<KXDevice>();
    open.device->setOpenFlag(false);
    open.device->setSupportGetDeviceVersion(true);
    // The ids are read back from the attached device, so open() asks for exactly what the hub
    // holds.
    const KXSimulatedDeviceModel &m = open.simulated->model();
    // EXPECT and not ASSERT: a fatal assertion needs a function returning void, and this one
    // returns the device. The test therefore goes on after a failed open, with the model key in
    // the message.
    EXPECT_TRUE(open.device->open(m.vendorId, m.productId, m.serialNumber, m.usagePage, m.usage, 0)) << modelKey.toStdString();
    open.device->setCurrentDeviceUUID(modelKey);
    // Drops whatever opening the device sent. The arrival tests compare the complete packet list,
    // so a leftover request would count as part of the arrival.
    open.simulated->clearRequests();
    return open;
}

// Picks the command packets out of everything the device received and gives their payloads as
// lower-case hex, in order of arrival. Requests of other kinds are left out, so an empty list
// means no command packet, not that the device received nothing.
QStringList commandHex(const std::shared_ptr<KXSimulatedDevice> &device)
{
    QStringList packets;
    for (const KXSimulatedRequest &request : device->requests()) {
        if (request.record.command == ImageStructCommand::CommandPacket)
            packets << QString::fromLatin1(request.record.payload.toHex());
    }
    return packets;
}

// Two hex digits per byte: zeros(52) is 104 characters, which fills the 12 bytes written out in
// the Hadrix packet up to 64.
QString zeros(int bytes) { return QString(bytes * 2, QLatin1Char('0')); }

} // namespace

TEST(DeviceDriverTable, EachFamilyHasItsDriver)
{
    // The keys are compared as they stand, blanks included: "Orvo-Tebbin" and "Orvo-Tebbin " are
    // two models and both have to find the Tebbin driver.
    const struct
    {
        const char *model;
        const char *family; // empty: no driver
    } cases[] = {
        {"Tazmer", "Tazmer pads"},          {"Orvo-Tebbin", "Tebbin pads"},   {"Orvo-Tebbin ", "Tebbin pads"},
        {"Orvo-Pirrel", "Pirrel strips"},   {"PirrelPro", "Pirrel strips"},   {"Orvo-Lorva", "Lorva pads"},
        {"DunvelV3", "Dunvel screens"},     {"Trevix[Mundrik]", "Dunvel screens"}, {"GryndelUrmask", "Dunvel screens"},
        {"Orvo-Hadrix-Dialpod", "Hadrix dial pad"}, {"VarnokPro", "Varnok keyboards"}, {"Trevix[Velkor]", "Key pads"},
        {"Grelp", "Grelp pads"},            {"ElbrinE", "Grelp pads"},        {"Nevrok", "Nevrok pad"},
        {"Orvo-Dresk", "Dresk pad"},        {"Obrech", "Obrech pads"},        {"Tolvane", "Tolvane keyboards"},
        {"FendolV25", "Fendol pads"},       {"Sepper", "Fendol pads"},      {"Jorsk", ""},
    };
    for (const auto &c : cases) {
        const DeviceDriver *driver = DeviceDrivers::forModel(QString::fromUtf8(c.model));
        // A null driver is turned into an empty text, so the same comparison covers models that
        // have no driver, such as Jorsk.
        EXPECT_EQ(driver ? driver->familyName().toStdString() : std::string(), std::string(c.family)) << c.model;
    }
}

TEST(DeviceDriverTable, NoModelHasTwoDrivers)
{
    // Arrivals run for every driver of a model and forModel takes the first: two drivers for
    // one model would send two arrivals and hide one decoding.
    ASSERT_FALSE(DeviceDatasheet::Vpid2UUID_Datasheet().isEmpty());
    // Goes through the USB id table, so a driver's claim on a key outside that table is not
    // examined here. A key that fills several rows is simply checked again.
    for (const VpidEntry &entry : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        QStringList families;
        for (const DeviceDriver *driver : DeviceDrivers::all()) {
            if (driver->drives(entry.uuid))
                families << driver->familyName();
        }
        // At most one and not exactly one, because a model may have no driver at all. The message
        // lists the families that claim the model.
        EXPECT_LE(families.size(), 1) << entry.uuid.toStdString() << ": " << families.join(", ").toStdString();
    }
}

// Follows a raw code through both stages: the simulated device injects it, KXDevice reports it by
// signal, and the model's driver turns the reported code into a key location. For example, code 80
// on Orvo-Tebbin comes out as location 7, while the same code on Grelp gives 16.
TEST(DeviceDriverReports, RawReportsBecomeKeyLocationsOnTheSimulatedDevice)
{
    const struct
    {
        const char *model;
        int code;
        int location;
    } cases[] = {
        // Tebbin: each knob's press and turn codes stand for its key.
        {"Orvo-Tebbin", 53, 7}, {"Orvo-Tebbin", 80, 7}, {"Orvo-Tebbin", 81, 7},
        {"Orvo-Tebbin", 51, 8}, {"Orvo-Tebbin", 144, 8}, {"Orvo-Tebbin", 145, 8},
        {"Orvo-Tebbin", 52, 9}, {"Orvo-Tebbin", 96, 9}, {"Orvo-Tebbin", 97, 9},
        {"Orvo-Tebbin", 3, 3}, {"Orvo-Tebbin", 54, 54}, {"Orvo-Tebbin", 98, 98},
        // Lorva: the side keys move to 16 and 17; other codes are their locations.
        {"Orvo-Lorva", 30, 16}, {"Orvo-Lorva", 31, 17}, {"Orvo-Lorva", 5, 5}, {"Orvo-Lorva", 35, 35},
        // Varnok: the Tebbin knobs with press codes 37, 49 and 48.
        {"VarnokPro", 37, 7}, {"VarnokPro", 80, 7}, {"VarnokPro", 81, 7},
        {"VarnokPro", 49, 8}, {"VarnokPro", 144, 8}, {"VarnokPro", 145, 8},
        {"VarnokPro", 48, 9}, {"VarnokPro", 96, 9}, {"VarnokPro", 97, 9}, {"VarnokPro", 40, 40},
        // Hadrix: the first knob at 4 (press 4, turns 80 and 81), the second at 5.
        {"Orvo-Hadrix-Dialpod", 4, 4}, {"Orvo-Hadrix-Dialpod", 80, 4}, {"Orvo-Hadrix-Dialpod", 81, 4},
        {"Orvo-Hadrix-Dialpod", 96, 5}, {"Orvo-Hadrix-Dialpod", 97, 5}, {"Orvo-Hadrix-Dialpod", 7, 7},
        // Grelp: knob 1 at 18 (press 55, turns 160 and 161), knob 2 at 16, knob 3 at 17.
        {"Grelp", 55, 18}, {"Grelp", 160, 18}, {"Grelp", 161, 18}, {"Grelp", 53, 16}, {"Grelp", 80, 16},
        {"Grelp", 81, 16}, {"Grelp", 51, 17}, {"Grelp", 144, 17}, {"Grelp", 145, 17}, {"Grelp", 4, 4},
        // Nevrok: the knobs in the bottom row (locations 1 to 4), knobs 2 and 4 swapped.
        {"Nevrok", 55, 1}, {"Nevrok", 160, 1}, {"Nevrok", 54, 2}, {"Nevrok", 113, 2},
        {"Nevrok", 51, 3}, {"Nevrok", 145, 3}, {"Nevrok", 53, 4}, {"Nevrok", 80, 4},
        {"Nevrok", 7, 7},
        // Dresk: J8, J6, J5 down the left column (18, 17, 16), J9, J10, J7 down the right one
        // (15, 14, 13).
        {"Orvo-Dresk", 53, 18}, {"Orvo-Dresk", 81, 18}, {"Orvo-Dresk", 52, 17}, {"Orvo-Dresk", 96, 17},
        {"Orvo-Dresk", 51, 16}, {"Orvo-Dresk", 144, 16}, {"Orvo-Dresk", 55, 15}, {"Orvo-Dresk", 161, 15},
        {"Orvo-Dresk", 54, 14}, {"Orvo-Dresk", 112, 14}, {"Orvo-Dresk", 50, 13}, {"Orvo-Dresk", 129, 13},
        {"Orvo-Dresk", 22, 22},
        // Families that report locations directly.
        {"Tazmer", 12, 12}, {"Obrech", 7, 7}, {"Tolvane", 178, 178},
    };
    int serial = 0;
    for (const auto &c : cases) {
        const QString model = QString::fromUtf8(c.model);
        // Each case gets a fresh device with its own serial (REP-0, REP-1 and so on), so no state
        // of an earlier case can reach a later one.
        OpenDevice open = openSimulated(model, QStringLiteral("REP-%1").arg(serial++));
        open.device->setKeyEventsEnabled(true);
        // -1 means that nothing has been reported yet; the wait below ends with the first code of
        // 0 or more.
        int reported = -1;
        QObject::connect(open.device.get(), &KXDevice::sigHandleKeyEvents, [&](int code, int) { reported = code; });
        open.simulated->injectKeyEvent(c.code, 1);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return reported >= 0; }, kWaitMs)) << c.model;
        const DeviceDriver *driver = DeviceDrivers::forModel(model);
        ASSERT_NE(driver, nullptr) << c.model;
        // The driver is given the code that arrived by signal and not the one in the table, so the
        // check covers the way through the device layer as well.
        EXPECT_EQ(driver->keyLocation(reported), c.location) << c.model << " code " << c.code;
        open.device->close();
        KXSimulatedDeviceHub::instance().detach(open.simulated);
    }
}

// Checks the drivers' static code helpers directly, without a device. The values lie mostly at the
// edges of each range, with the nearest code outside it, so a limit moved by one shows up.
TEST(DeviceDriverReports, ButtonsSideButtonsAndStripCodes)
{
    // Codes have a meaning only together with their driver: 37, 48 and 49 are buttons 1, 2 and 3
    // here, but knob presses on the Varnok keyboard.
    EXPECT_EQ(TebbinPadDriver::buttonOf(37), 1);
    EXPECT_EQ(TebbinPadDriver::buttonOf(48), 2);
    EXPECT_EQ(TebbinPadDriver::buttonOf(49), 3);
    // 0 stands for "not a button", which is why the buttons count from 1.
    EXPECT_EQ(TebbinPadDriver::buttonOf(47), 0);

    // The toggle swaps the scene row and the page row.
    const int swapped[][2] = {{33, 36}, {34, 37}, {35, 38}, {36, 33}, {37, 34}, {38, 35}};
    // With the toggle off a code stays as it is; with it on, it moves by three to the other row.
    // The swap is its own inverse: 33 becomes 36, and 36 becomes 33.
    for (const auto &row : swapped) {
        EXPECT_EQ(TazmerPadDriver::sideButton(row[0], false), row[0]);
        EXPECT_EQ(TazmerPadDriver::sideButton(row[0], true), row[1]) << row[0];
    }
    EXPECT_FALSE(TazmerPadDriver::isSideButton(32));

    EXPECT_EQ(VarnokKeyboardDriver::osSwitchOf('W', 'I'), VarnokKeyboardDriver::SwitchedToWindows);
    EXPECT_EQ(VarnokKeyboardDriver::osSwitchOf('M', 'A'), VarnokKeyboardDriver::SwitchedToMac);
    // Both letters have to belong together: W followed by A starts like one switch and ends like
    // the other, and counts as neither.
    EXPECT_EQ(VarnokKeyboardDriver::osSwitchOf('W', 'A'), VarnokKeyboardDriver::NoSwitch);
    EXPECT_EQ(HadrixDialPadDriver::linkStateOf('C'), 3);
    EXPECT_EQ(HadrixDialPadDriver::linkStateOf('D'), 1);
    EXPECT_EQ(HadrixDialPadDriver::linkStateOf('S'), 2);
    // An unknown letter gives 0, which none of the three known letters uses.
    EXPECT_EQ(HadrixDialPadDriver::linkStateOf('X'), 0);
    // 5 is the location of the second knob, not a code of it: that knob reports 96 and 97, which
    // keyLocation turns into 5.
    EXPECT_FALSE(HadrixDialPadDriver::isKnobCode(5));

    EXPECT_TRUE(PirrelStripDriver::isSlide(177));
    EXPECT_TRUE(PirrelStripDriver::isSlide(178));
    EXPECT_FALSE(PirrelStripDriver::isSlide(121));
    // Strip mode covers the two swipes (56, 57), the four knob touches (64 to 67) and 120. The
    // codes in the second loop are neighbours of these and have to stay outside.
    for (int code : {56, 57, 64, 65, 66, 67, 120})
        EXPECT_TRUE(PirrelStripDriver::isCoveredByStripMode(code)) << code;
    for (int code : {55, 58, 63, 68, 121})
        EXPECT_FALSE(PirrelStripDriver::isCoveredByStripMode(code)) << code;
    EXPECT_TRUE(PirrelStripDriver::isStripArea(151));
    EXPECT_TRUE(PirrelStripDriver::isStripArea(153));
    EXPECT_FALSE(PirrelStripDriver::isStripArea(154));
    EXPECT_TRUE(PirrelStripDriver::isSwipe(56));
    EXPECT_TRUE(PirrelStripDriver::isSwipe(57));
    EXPECT_FALSE(PirrelStripDriver::isSwipe(58));
    // The knob number is the code less 63, so 64 is knob 1 and 67 is knob 4. The codes on either
    // side, 63 and 68, give 0 for no knob.
    const int touches[][2] = {{63, 0}, {64, 1}, {65, 2}, {66, 3}, {67, 4}, {68, 0}};
    for (const auto &touch : touches)
        EXPECT_EQ(PirrelStripDriver::touchedKnobOf(touch[0]), touch[1]) << touch[0];

    // Fendol: buttons 16 to 18 are the keys after the fifteen screen keys.
    const int fendolButtons[][3] = {{16, 1, 15}, {17, 2, 16}, {18, 3, 17}};
    // Each row holds a code, its button and that button's place in the key list. Places count from
    // 0, so the fifteen screen keys take 0 to 14 and code 16, button 1, lands at 15.
    for (const auto &row : fendolButtons) {
        EXPECT_EQ(FendolPadDriver::buttonOf(row[0]), row[1]);
        EXPECT_EQ(FendolPadDriver::buttonKeyPosition(row[1]), row[2]);
    }
    EXPECT_EQ(FendolPadDriver::buttonOf(15), 0);
    EXPECT_EQ(FendolPadDriver::buttonOf(19), 0);

    // Obrech and Mundrik: codes 1 to 12 are the keys' places in the key list.
    EXPECT_EQ(ObrechPadDriver::keyPositionOf(1), 0);
    EXPECT_EQ(ObrechPadDriver::keyPositionOf(12), 11);
    // Outside 1 to 12 the answer is -1, since 0 is already the place of the first key.
    EXPECT_EQ(ObrechPadDriver::keyPositionOf(0), -1);
    EXPECT_EQ(ObrechPadDriver::keyPositionOf(13), -1);
    EXPECT_TRUE(ObrechPadDriver::isModeCode(49));
    EXPECT_TRUE(ObrechPadDriver::isModeCode(50));
    EXPECT_FALSE(ObrechPadDriver::isModeCode(51));
    EXPECT_TRUE(ObrechPadDriver::isPageCode(51));
    EXPECT_TRUE(ObrechPadDriver::isPageCode(52));
    EXPECT_FALSE(ObrechPadDriver::isPageCode(53));
    // Code 51 differs between the two: on the Mundrik it is a mode code, while above, for the
    // Obrech, it is a page code. The two checks cannot stand in for each other.
    for (int code : {49, 50, 51})
        EXPECT_TRUE(ObrechPadDriver::isMundrikModeCode(code)) << code;
    EXPECT_FALSE(ObrechPadDriver::isMundrikModeCode(52));

    // Tolvane: scene buttons 177 back, 178 on, 179 again; areas by letter.
    EXPECT_EQ(TolvaneKeyboardDriver::sceneStepOf(177), -1);
    EXPECT_EQ(TolvaneKeyboardDriver::sceneStepOf(178), 1);
    EXPECT_EQ(TolvaneKeyboardDriver::sceneStepOf(179), 0);
    // 179 is a scene button whose step is 0, so a step of 0 cannot be used to rule a button out;
    // isSceneButton answers that question.
    EXPECT_FALSE(TolvaneKeyboardDriver::isSceneButton(176));
    EXPECT_FALSE(TolvaneKeyboardDriver::isSceneButton(180));
    EXPECT_EQ(TolvaneKeyboardDriver::areaOf('L'), 0);
    EXPECT_EQ(TolvaneKeyboardDriver::areaOf('M'), 1);
    EXPECT_EQ(TolvaneKeyboardDriver::areaOf('R'), 2);
    // Letters compare with their case, and an unknown one gives -1 because 0 is the left area.
    EXPECT_EQ(TolvaneKeyboardDriver::areaOf('l'), -1);

    // Dresk: keys 20 to 26 act once per press.
    EXPECT_FALSE(DreskPadDriver::actsOncePerPress(19));
    EXPECT_TRUE(DreskPadDriver::actsOncePerPress(20));
    EXPECT_TRUE(DreskPadDriver::actsOncePerPress(26));
    EXPECT_FALSE(DreskPadDriver::actsOncePerPress(27));
}

// Runs sendArrival for one model per case and compares the complete list of command packets, in
// order, with the expected hex texts. Models with an empty list have to send no command packet at
// all.
TEST(DeviceDriverArrival, PacketsEachFamilySendsOnTheSimulatedDevice)
{
    // The Mundrik case expects the packet for a missing direction, so a value left in the settings
    // file by another test would change its last byte.
    QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat).remove(QStringLiteral("Direction"));
    // The numbers in the packets are hexadecimal: the closing 32 of the mode packet is the mode
    // 50. An empty hardware text leaves the version of the model's description in place.
    const struct
    {
        const char *model;
        const char *hardware;
        QStringList packets;
    } cases[] = {
        {"Orvo-Hadrix-Dialpod", "", {"43525400004b455900005354" + zeros(52)}},
        {"VarnokPro", "", {"4352540000494e464f"}},
        // Mundrik pad without a stored direction: direction 0 1 at once, mode 50 after the delay.
        {"Trevix[Mundrik]", "V3", {"435254000044495200000001", "43525400004d4f44000032"}},
        {"DunvelV3", "V3", {"43525400004d4f44000032"}},
        {"Tazmer", "", {}},
        {"Grelp", "", {}},
        {"Nevrok", "", {}},
        {"Orvo-Dresk", "", {}},
        {"Obrech", "", {}},
        {"Tolvane", "", {}},
    };
    QObject context;
    int serial = 0;
    for (const auto &c : cases) {
        const QString model = QString::fromUtf8(c.model);
        OpenDevice open = openSimulated(model, QStringLiteral("ARR-%1").arg(serial++), QString::fromUtf8(c.hardware));
        bool asked = false;
        DeviceArrival arrival;
        arrival.context = &context;
        // Both delays are cut to zero to keep the test short. A delayed packet still needs the
        // event loop, which is why the list is read only after events have been processed.
        arrival.modeCommandDelayMs = 0;
        arrival.infoPacketDelayMs = 0;
        arrival.keyboardAsked = [&] { asked = true; };
        DeviceDrivers::sendArrival(open.device.get(), model, arrival);
        // The wait ends once enough packets are there, and the comparison after it decides on
        // their content and on any surplus.
        if (!c.packets.isEmpty()) {
            EXPECT_TRUE(TestEnvironment::processEventsUntil(
                [&] { return commandHex(open.simulated).size() >= c.packets.size(); }, kWaitMs))
                << c.model;
        } else {
            // No condition can signal that a packet will not come, so this one stays false and
            // lets events run for the full 50 ms before the list is checked.
            TestEnvironment::processEventsUntil([] { return false; }, 50);
        }
        EXPECT_EQ(commandHex(open.simulated), c.packets) << c.model;
        // The callback belongs to the Varnok arrival alone; for the other models in the table it
        // must not run.
        EXPECT_EQ(asked, model == QLatin1String("VarnokPro")) << c.model;
        open.device->close();
        KXSimulatedDeviceHub::instance().detach(open.simulated);
    }
}

TEST(DeviceDriverArrival, DunvelRecordsTheFirmwareGenerationAndTheStoredDirection)
{
    // The version is found inside a longer text and regardless of case. V25.1 belongs to the
    // current generation although its first digit is 2, whereas V2.9 does not.
    EXPECT_TRUE(DunvelDriver::runsCurrentGeneration(QStringLiteral("hw v3 board")));
    EXPECT_TRUE(DunvelDriver::runsCurrentGeneration(QStringLiteral("V25.1")));
    EXPECT_FALSE(DunvelDriver::runsCurrentGeneration(QStringLiteral("V2.9")));

    // With 1 stored the direction packet ends in 00; the Mundrik arrival without a stored value
    // ends in 01.
    QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat).setValue(QStringLiteral("Direction"), 1);
    OpenDevice open = openSimulated(QStringLiteral("DunvelV3"), QStringLiteral("DIR-1"), QStringLiteral("V2"));
    DunvelDriver::sendStoredDirection(open.device.get(), QStringLiteral("DunvelV3"));
    DunvelDriver::sendStoredDirection(open.device.get(), QStringLiteral("Trevix[Mundrik]")); // not a direction model
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !commandHex(open.simulated).isEmpty(); }, kWaitMs));
    // The comparison with a single packet also shows that the second call, for a model without a
    // direction, sent nothing.
    EXPECT_EQ(commandHex(open.simulated), QStringList{"435254000044495200000000"});

    QObject context;
    DeviceArrival arrival;
    arrival.context = &context;
    arrival.modeCommandDelayMs = 0;
    DeviceDrivers::forModel(QStringLiteral("DunvelV3"))->sendArrival(open.device.get(), QStringLiteral("DunvelV3"), arrival);
    // The flag is looked up under the Mundrik key although a DunvelV3 arrived: this entry is
    // shared within the family.
    EXPECT_FALSE(Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")]) << "V2 is the older generation";
    open.device->close();
    KXSimulatedDeviceHub::instance().detach(open.simulated);
}

TEST(DeviceDriverArrival, TwoDunvelDevicesOfOneModelKeepTheirOwnFirmwareFlag)
{
    // The flags are global to the process, so they are emptied here and again at the end to keep
    // this test and others apart.
    Utilities::deviceFirmwareFlags().clear();
    const QString model = QStringLiteral("DunvelV3");
    OpenDevice newer = openSimulated(model, QStringLiteral("GEN-NEW"), QStringLiteral("V3.1"));
    OpenDevice older = openSimulated(model, QStringLiteral("GEN-OLD"), QStringLiteral("V2"));
    // Each device has to hold its own hardware version before the arrivals run. The list holds
    // pointers because an OpenDevice owns its KXDevice through a unique_ptr and cannot be copied.
    for (OpenDevice *open : {&newer, &older}) {
        const QString hardware = open->simulated->model().hardwareVersion;
        open->device->sendGetHardwareFirmwareVersion();
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return open->device->getHardwareFirmwareVersion() == hardware; }, kWaitMs));
    }
    QObject context;
    DeviceArrival arrival;
    arrival.context = &context;
    arrival.modeCommandDelayMs = 0;
    // The order matters: the older device arrives last, so the shared model entry ends up false
    // while the newer device's own flag has to stay true. The flags are read right after the
    // calls, without processing events.
    DeviceDrivers::forModel(model)->sendArrival(newer.device.get(), model, arrival);
    DeviceDrivers::forModel(model)->sendArrival(older.device.get(), model, arrival);

    EXPECT_TRUE(Utilities::Dev_firmware_Ver.forDevice(model, QStringLiteral("GEN-NEW")))
        << "the second device of the model does not overwrite the first";
    EXPECT_FALSE(Utilities::Dev_firmware_Ver.forDevice(model, QStringLiteral("GEN-OLD")));
    EXPECT_FALSE(Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")]) << "the model entry: the device last";
    // The same 72 by 72 input gives 64 for the newer device and 70 for the older one, so the size
    // follows the flag of the serial number and not the shared model entry.
    EXPECT_EQ(Utilities::getDeviceSize(model, "Keypad", {72, 72}, 0, QStringLiteral("GEN-NEW")), QSize(64, 64));
    EXPECT_EQ(Utilities::getDeviceSize(model, "Keypad", {72, 72}, 0, QStringLiteral("GEN-OLD")), QSize(70, 70));
    for (OpenDevice *open : {&newer, &older}) {
        open->device->close();
        KXSimulatedDeviceHub::instance().detach(open->simulated);
    }
    Utilities::deviceFirmwareFlags().clear();
}
