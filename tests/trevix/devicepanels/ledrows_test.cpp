// The LED model table and the LED rows of the settings window on simulated devices: what each
// row loads, shows and sends, byte for byte, and what it stores.
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/lightstripmodels.h"
#include "common/customstyleitemdelegate.h"
#include "devicepanels/lightspripbrightness.h"
#include "devicepanels/lightspripcolor.h"
#include "devicepanels/screenoffdisconnectoption.h"
#include "devicepanels/specialbrightnessprocess.h"
#include "devicepanels/toggleswitch.h"
#include "common/utilities.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "simulatedviewtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// The temporary QSettings is destroyed on return, which writes the value out, so a row built
// afterwards can load it.
void storeValue(const QString &key, const QVariant &value)
{
    QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// The flush has to come before the read: without it a value that a row has just stored might not
// have reached the file yet.
QVariant storedValue(const QString &key)
{
    Utilities::flushSettings(); // the store writes in the background
    QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    return settings.value(key);
}

} // namespace

TEST(LightStripModelTable, ListsIdsAndLimitsAsTheModelsHaveThem)
{
    using namespace LightStripModels;
    EXPECT_EQ(brightnessModels().size(), 13);
    EXPECT_EQ(colourModels().size(), 13);
    // Two fewer than the brightness and colour tables: TazmerMini and TazmerMiniW have no
    // sleep-follow row.
    EXPECT_EQ(sleepFollowModels().size(), 11);
    EXPECT_TRUE(switchModels().isEmpty());
    // One fewer than the 13 colour models, because Lembrik has no vendor and product id in the
    // table.
    EXPECT_EQ(colourIds().size(), 12);
    // Lembrik by its key only; TazmerMini in the colour ids but not the brightness ones.
    EXPECT_TRUE(hasBrightness(QStringLiteral("Lembrik")));
    EXPECT_TRUE(hasColour(0x5548, 0x1036));
    // The lookups by id and by name can differ: TazmerMini is in the list of brightness names, yet
    // its id is not among the brightness ids.
    EXPECT_FALSE(hasBrightness(0x5548, 0x1036));
    EXPECT_FALSE(hasSleepFollow(0x5548, 0x1040));
    EXPECT_FALSE(hasSleepFollow(QStringLiteral("TazmerMini")));
    // The LED and key limits are independent of each other: FendolV3 has 55 and 60, HalvuD 100 and
    // 60. "Elsewhere" is in no table and shows the fallbacks of 24 LEDs and 100 for both limits.
    const struct
    {
        const char *model;
        int leds;
        int ledMaximum;
        int keyMaximum;
    } rows[] = {{"FendolV3", 24, 55, 60}, {"Sepper", 24, 100, 100}, {"Tazmer", 6, 75, 100},
                {"TazmerMini", 10, 100, 100}, {"HalvuD", 24, 100, 60}, {"Elsewhere", 24, 100, 100}};
    for (const auto &row : rows) {
        const QString model = QString::fromLatin1(row.model);
        EXPECT_EQ(ledCount(model), row.leds) << row.model;
        EXPECT_EQ(SpecialBrightnessProcess::MaximumLedBrightness(model), row.ledMaximum) << row.model;
        EXPECT_EQ(SpecialBrightnessProcess::MaximumKeyBrightness(model), row.keyMaximum) << row.model;
    }
    EXPECT_EQ(ledCount(0x5548, 0x1028), 6);
    // An unknown id falls back to 24 LEDs, just as an unknown name does.
    EXPECT_EQ(ledCount(0x1, 0x2), 24);
}

TEST(LightStripModelTable, TheListsKeepTheirOrder)
{
    // The order is part of the check, and it differs between the lists: Lembrik comes last here
    // but third among the colour and sleep-follow names.
    EXPECT_EQ(LightSpripBrightness::supportedDeviceNames(),
              QStringList({"QARNFendol", "FendolV3", "FendolV25E", "Sepper", "Tazmer", "TazmerE", "Gaddon", "Ulvaro",
                           "TazmerMini", "TazmerMiniW", "KilvaroUlvaro", "QARNTazmer", "Lembrik"}));
    const QList<QPair<QString, int>> colours = {
        {"QARNFendol", 24}, {"FendolV3", 24}, {"Lembrik", 24}, {"FendolV25E", 24}, {"Sepper", 24},
        {"Tazmer", 6},      {"TazmerE", 6},   {"Gaddon", 6},   {"Ulvaro", 6},      {"KilvaroUlvaro", 6},
        {"QARNTazmer", 6},  {"TazmerMini", 10}, {"TazmerMiniW", 10}};
    EXPECT_EQ(LightSpripColor::supportedDeviceNames(), colours);
    EXPECT_EQ(ScreenOffDisconnectOption::supportedDeviceNames(),
              QStringList({"QARNFendol", "FendolV3", "Lembrik", "FendolV25E", "Tazmer", "TazmerE", "Sepper", "Gaddon",
                           "Ulvaro", "KilvaroUlvaro", "QARNTazmer"}));
    // Each row holds vendor id, product id and LED count in the order of the colour ids. The two
    // models with ten LEDs stand last, so the first ten rows also serve for the shorter brightness
    // and sleep-follow lists.
    const quint32 pairs[][3] = {{0x5548, 0x1000, 24}, {0x5548, 0x1012, 24}, {0x6603, 0x1012, 24}, {0x0400, 0x3003, 24},
                                {0x0B00, 0x3004, 6},  {0x1500, 0x3008, 6},  {0x5548, 0x1034, 6},  {0x5548, 0x1028, 6},
                                {0x5548, 0x1031, 6},  {0x0300, 0x3016, 6},  {0x5548, 0x1036, 10}, {0x5548, 0x1040, 10}};
    const auto colourIds = LightSpripColor::supportedDeviceVpids();
    const auto brightnessIds = LightSpripBrightness::supportedDeviceVpids();
    const auto sleepIds = ScreenOffDisconnectOption::supportedDeviceVpids();
    // These sizes are asserted, not just expected, because the loop below indexes the lists and
    // at() must stay in range.
    ASSERT_EQ(colourIds.size(), 12);
    ASSERT_EQ(brightnessIds.size(), 10);
    ASSERT_EQ(sleepIds.size(), 10);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(colourIds.at(i).vendorId, pairs[i][0]) << i;
        EXPECT_EQ(colourIds.at(i).productId, pairs[i][1]) << i;
        EXPECT_EQ(colourIds.at(i).ledCount, int(pairs[i][2])) << i;
        // The brightness and sleep-follow lists end after ten entries, so rows 10 and 11 are
        // compared with the colour ids alone.
        if (i < 10) {
            EXPECT_EQ(brightnessIds.at(i).productId, pairs[i][1]) << i;
            EXPECT_EQ(sleepIds.at(i).vendorId, pairs[i][0]) << i;
        }
    }
    EXPECT_TRUE(LightStripToggleSwitch::supportedDeviceNames().isEmpty());
    EXPECT_TRUE(LightStripToggleSwitch::supportedDeviceVpids().isEmpty());
}

TEST(LightStripModelTable, OnlyQarnFendolNeedsItsFirmwareForTheLedRows)
{
    const struct
    {
        const char *model;
        const char *version;
        bool shown;
    } rows[] = {{"Tazmer", "", true},          {"QARNFendol", "1.0.2.5", true}, {"QARNFendol", "1.0.1.9", false},
                {"QARNFendol", "1.0.2", false}, {"QARNFendol", "1.0.x.1", false}, {"QARNFendol", "", false}};
    for (const auto &row : rows)
        EXPECT_EQ(LightStripModels::firmwareShowsLightControls(QString::fromLatin1(row.model),
                                                               QString::fromLatin1(row.version)),
                  row.shown)
            << row.model << " " << row.version;
    // Without a controller there is no version to read, and the answer is to hide the rows.
    DeviceController *none = nullptr;
    EXPECT_FALSE(ShowStrategy::shouldShowByFirmwareVersion_QARNFendol(none));
}

class LedRowsTest : public SimulatedViewTest<>
{
protected:
    // The controller is fetched after the view has opened, since it belongs to that view. Clearing
    // the log then removes the packets of opening.
    void open(const QString &model)
    {
        openView(model);
        device = view->currentController();
        simulated->clearRequests();
    }

    // Empties the log after reading it, so each call returns just the light packets since the
    // previous one. A bare sent() in a test discards what building a row has sent.
    QList<QByteArray> sent()
    {
        settle();
        QList<QByteArray> out;
        // The light packets only: the view writes packets of its own on its own schedule.
        for (const KXSimulatedRequest &request : simulated->requests()) {
            const QByteArray &packet = request.record.payload;
            if (DeviceProtocol::hasTag(packet, "LBLIG") || DeviceProtocol::hasTag(packet, "QUCMD")
                || DeviceProtocol::hasTag(packet, "DELED") || DeviceProtocol::hasTag(packet, "SETLB"))
                out << packet;
        }
        simulated->clearRequests();
        return out;
    }

    // Model key and serial number joined without a separator. The rows use this as the last part
    // of their settings keys, as in "DeviceColor/" + id().
    QString id() const { return device->modelKey() + device->serialNumber(); }

    // Parent of the rows under test. Rows made on the stack of a test are destroyed before this
    // member, so they leave the page before it could delete them as its children.
    QWidget page;
    DeviceController *device = nullptr;
};

TEST_F(LedRowsTest, AFreshTazmerShowsTheDefaultsAndSendsThem)
{
    open(QStringLiteral("Tazmer"));
    LightSpripBrightness brightness(QString(), device, &page);
    EXPECT_FALSE(brightness.isHidden());
    EXPECT_EQ(brightness.slider()->value(), 60);
    EXPECT_EQ(brightness.slider()->maximum(), 75);
    // Building the row is enough to send its value; no slider movement is needed.
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::ledStripBrightness(60)});

    LightSpripColor colour(device, &page);
    EXPECT_TRUE(colour.isReset());
    // Ten bytes of header and tag and two zero bytes. The length is given because the literal
    // contains zeros.
    EXPECT_EQ(sent(), QList<QByteArray>{QByteArray("CRT\0\0DELED\0\0", 12)});

    ScreenOffDisconnectOption sleepFollow(device, &page);
    EXPECT_TRUE(sleepFollow.isChecked());
    const QList<QByteArray> modes = sent();
    // The number of mode packets is left open: there has to be at least one, and each has to carry
    // 0x1F.
    ASSERT_FALSE(modes.isEmpty());
    for (const QByteArray &packet : modes)
        EXPECT_EQ(packet, DeviceProtocol::lightStripMode(0x1F));

    LightStripToggleSwitch ledSwitch(device, &page);
    // The table of switch models is empty, so this row stays hidden and silent even on a model
    // that has the other three rows.
    EXPECT_TRUE(ledSwitch.isHidden());
    EXPECT_TRUE(sent().isEmpty());
    // The row shows a checked box by default, but currentChecked() returns false while nothing is
    // stored, and likewise for an unknown model.
    EXPECT_FALSE(ScreenOffDisconnectOption::currentChecked(QStringLiteral("Tazmer"), device->serialNumber()));
    EXPECT_FALSE(ScreenOffDisconnectOption::currentChecked(QStringLiteral("Elsewhere"), QString()));
}

TEST_F(LedRowsTest, AStoredBrightnessAboveTheMaximumIsClampedBeforeItIsSentOnce)
{
    open(QStringLiteral("Tazmer"));
    Utilities::saveDeviceLightBrightness(QStringLiteral("Tazmer"), 100, device->serialNumber());
    LightSpripBrightness brightness(QString(), device, &page);
    EXPECT_EQ(brightness.slider()->value(), 75);
    // Exactly one packet, with 75. Sending the stored 100 first and correcting it afterwards would
    // fail here.
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::ledStripBrightness(75)});
    // A refresh sends the value again even though it has not changed.
    brightness.Update();
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::ledStripBrightness(75)});
}

TEST_F(LedRowsTest, TheBrightnessRowLoadsTheValueOfItsOwnDeviceNotTheSelectedOne)
{
    open(QStringLiteral("Tazmer"));
    Utilities::saveDeviceLightBrightness(QStringLiteral("Tazmer"), 30, device->serialNumber());
    // The UI has another device selected, with a value of its own.
    storeValue(QStringLiteral("TrevixCurrentDevice/Device"), QStringLiteral("Sepper"));
    storeValue(QStringLiteral("TrevixCurrentDevice/Sepper/SerialNumber"), QStringLiteral("S1"));
    Utilities::saveDeviceLightBrightness(QStringLiteral("Sepper"), 5, QStringLiteral("S1"));
    LightSpripBrightness brightness(QString(), device, &page);
    EXPECT_EQ(brightness.slider()->value(), 30);
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::ledStripBrightness(30)});
    // Dragging sends each value; the release stores.
    brightness.slider()->setSliderDown(true);
    brightness.slider()->setValue(40);
    brightness.slider()->setValue(41);
    EXPECT_EQ(sent(), (QList<QByteArray>{DeviceProtocol::ledStripBrightness(40), DeviceProtocol::ledStripBrightness(41)}));
    // Both values have gone to the device, but the store still has 30 until the slider is
    // released.
    EXPECT_EQ(Utilities::getDeviceLightBrightness(QString(), QStringLiteral("Tazmer"), device->serialNumber()), 30);
    brightness.slider()->setSliderDown(false);
    EXPECT_EQ(Utilities::getDeviceLightBrightness(QString(), QStringLiteral("Tazmer"), device->serialNumber()), 41);
}

// Every way of moving the slider but a drag stores the value it sends at once: a click in
// the groove, an arrow key, the wheel. The settings file on disk holds what the device got
// last, and a row made afresh (the next start) sends that value.
TEST_F(LedRowsTest, TheBrightnessSentByAClickAKeyOrTheWheelIsTheOneStored)
{
    open(QStringLiteral("Tazmer"));
    const QString key = QStringLiteral("DeviceLightBrightness/") + id();
    page.resize(400, 40);
    // On the heap because it is deleted halfway through to imitate a restart; the page is its
    // parent until then.
    auto *brightness = new LightSpripBrightness(QString(), device, &page);
    brightness->setGeometry(0, 0, 400, 30);
    page.show();
    // The simulated clicks and keys need a window that is really on screen, so the test stops here
    // if it does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QSlider *slider = brightness->slider();
    EXPECT_EQ(slider->value(), 60);
    sent();

    // Finds the brightness in the last packet by building the packet for each value from 0 to 255
    // and comparing. It returns -1 when nothing was sent or nothing matches. Because sent()
    // empties the log, it can be asked only once per step.
    const auto lastSent = [this]() -> int {
        const QList<QByteArray> packets = sent();
        for (int value = 0; value <= 255 && !packets.isEmpty(); ++value)
            if (packets.last() == DeviceProtocol::ledStripBrightness(value))
                return value;
        return -1;
    };
    struct Step
    {
        const char *what;
        std::function<void()> move;
    };
    // The order matters: the click at the left end lowers the value from 60 first, which leaves
    // room below the maximum of 75 for the two keys that raise it.
    const QList<Step> steps = {
        {"a click in the groove left of the handle",
         [&] { QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(4, slider->height() / 2)); }},
        {"the right arrow key", [&] { QTest::keyClick(slider, Qt::Key_Right); }},
        {"the page-up key", [&] { QTest::keyClick(slider, Qt::Key_PageUp); }},
        {"the wheel turned down", [&] {
             const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
             // An angle delta of -120 is one notch of a usual wheel turned towards the user.
             QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(slider, &wheel);
         }},
    };
    // The key events are meant for the slider, so it takes the focus before the first step.
    slider->setFocus();
    for (const Step &step : steps) {
        const int before = slider->value();
        step.move();
        // A step that leaves the slider where it was would prove nothing, so it ends the test with
        // its own name in the message.
        ASSERT_NE(slider->value(), before) << step.what;
        EXPECT_EQ(lastSent(), slider->value()) << step.what;
        EXPECT_EQ(storedValue(key).toInt(), slider->value()) << step.what << ": what is sent is stored";
    }

    // The next start: a new row on the device reads the file and sends that value.
    const int stored = storedValue(key).toInt();
    delete brightness;
    // Discards whatever deleting the row may have sent, so the check below sees the new row's
    // packet alone.
    sent();
    LightSpripBrightness again(QString(), device, &page);
    EXPECT_EQ(again.slider()->value(), stored);
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::ledStripBrightness(stored)});
}

TEST_F(LedRowsTest, AChosenColourIsCappedForEveryLedAndACancelledDialogChangesNothing)
{
    open(QStringLiteral("Tazmer"));
    LightSpripColor colour(device, &page);
    sent();
    QList<QColor> initials;
    QColor answer(255, 0, 0);
    // Stands in for the colour dialog. It captures answer by reference, so assigning to that
    // variable changes what the next click gets, and it records the colour each opening starts
    // from.
    colour.setColourDialog([&](const QColor &initial, const QString &) {
        initials << initial;
        return answer;
    });
    colour.colourBox()->click();
    // The strongest channel is limited to 120, so 255 is sent as 120, for the six LEDs of a
    // Tazmer.
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::lightStripSolidColour(120, 0, 0, 6)});
    // The store keeps the colour as chosen. The limit applies only to the packet, so the dialog
    // can open again with the full colour.
    EXPECT_EQ(storedValue("DeviceColor/" + id()).toString(), "#ff0000");

    // An invalid QColor is what a cancelled dialog returns.
    answer = QColor();
    colour.colourBox()->click();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(storedValue("DeviceColor/" + id()).toString(), "#ff0000");
    EXPECT_EQ(colour.currentColour(), QColor(255, 0, 0));
    colour.colourBox()->click();
    ASSERT_EQ(initials.size(), 3);
    // The third opening still starts from red: the invalid answer of the second did not replace
    // the current colour.
    EXPECT_EQ(initials.at(2), QColor(255, 0, 0));

    // The stored colour is sent again on every refresh.
    colour.Update();
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::lightStripSolidColour(120, 0, 0, 6)});
}

TEST_F(LedRowsTest, RestoreDefaultActsOncePerSecond)
{
    open(QStringLiteral("Tazmer"));
    qint64 now = 5000;
    // The test sets the time itself instead of waiting. The clock is static and refers to the
    // local variable now, so it has to be removed before the test returns.
    LightSpripColor::setClock([&now] { return now; });
    LightSpripColor colour(device, &page);
    // Written after the row was built, so a stored "RGBMODE" later can only come from the restore
    // button.
    storeValue("DeviceColor/" + id(), "#00ff00");
    sent();
    colour.restoreButton()->click();
    // The first click is at 5000. At 5999 a second has not passed and the click is ignored; at
    // 6000 the next one works again.
    now += 999;
    colour.restoreButton()->click();
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::lightStripDeviceColours()});
    EXPECT_EQ(storedValue("DeviceColor/" + id()).toString(), "RGBMODE");
    now += 1;
    colour.restoreButton()->click();
    EXPECT_EQ(sent().size(), 1);
    // Takes away the clock, which would otherwise keep a reference to a variable that no longer
    // exists.
    LightSpripColor::setClock(nullptr);
}

TEST_F(LedRowsTest, TheSleepFollowBoxStoresAndSendsItsMode)
{
    open(QStringLiteral("Tazmer"));
    ScreenOffDisconnectOption sleepFollow(device, &page);
    // The row sends its mode while being built. That packet is dropped here, so the next check
    // sees just the one from the box.
    sent();
    QSignalSpy changes(&sleepFollow, &ScreenOffDisconnectOption::optionChanged);
    sleepFollow.checkBox()->setChecked(false);
    // Unchecked sends 0x11, the same mode as setLigthSpripOnAlltime(); checked corresponds to the
    // follow mode 0x1F.
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::lightStripMode(0x11)});
    EXPECT_EQ(changes.size(), 1);
    EXPECT_FALSE(storedValue("DisconnectOnScreenOff/" + id()).toBool());
}

TEST_F(LedRowsTest, LightModesGoOutUnchangedAndModeZeroSendsNothing)
{
    open(QStringLiteral("Tazmer"));
    // Zero is not passed on as a mode: the call returns without a packet.
    LightSpripColor::sendDeviceColorMode(device, LightSpripMode(0));
    EXPECT_TRUE(sent().isEmpty());
    LightSpripColor::setLightSpripFollowSystem(device);
    LightSpripColor::setLigthSpripOnAlltime(device);
    LightSpripColor::setLightSpripOffAlltime(device);
    EXPECT_EQ(sent(), (QList<QByteArray>{DeviceProtocol::lightStripMode(0x1F), DeviceProtocol::lightStripMode(0x11),
                                         DeviceProtocol::lightStripMode(0xFF)}));
    // Light on sends the stored LED brightness in the long packet, light off zero.
    Utilities::saveDeviceLightBrightness(QStringLiteral("Tazmer"), 33, device->serialNumber());
    LightSpripBrightness::switchonLight(device);
    LightSpripBrightness::switchOffLight(device);
    EXPECT_EQ(sent(), (QList<QByteArray>{DeviceProtocol::ledStripBrightness(33, 1024),
                                         DeviceProtocol::ledStripBrightness(0, 1024)}));
}

TEST_F(LedRowsTest, ATazmerMiniStripGetsTenLeds)
{
    open(QStringLiteral("TazmerMini"));
    LightSpripColor colour(device, &page);
    sent();
    // Called directly, without the dialog. The largest channel, 200, becomes 120, a factor of 0.6,
    // and the others follow: 100 becomes 60 and 50 becomes 30. The hue is kept, which cutting each
    // channel at 120 would not do.
    colour.sendDeviceColorChange(QColor(200, 100, 50));
    EXPECT_EQ(sent(), QList<QByteArray>{DeviceProtocol::lightStripSolidColour(120, 60, 30, 10)});
}

// Sorvand is in none of the three model lists. The rows can still be built for it, but they hide
// themselves and skip the packets they would otherwise send on construction; the slider keeps the
// fallback maximum of 100.
TEST_F(LedRowsTest, AModelWithoutLedsHidesTheRowsAndSendsNothing)
{
    open(QStringLiteral("Sorvand"));
    LightSpripBrightness brightness(QString(), device, &page);
    LightSpripColor colour(device, &page);
    ScreenOffDisconnectOption sleepFollow(device, &page);
    EXPECT_TRUE(brightness.isHidden());
    EXPECT_TRUE(colour.isHidden());
    EXPECT_TRUE(sleepFollow.isHidden());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(brightness.slider()->maximum(), 100);
}

TEST(ToggleSwitchWidget, SizeAnimationAndTheButtonsThatToggleIt)
{
    ToggleSwitch toggle(20);
    // The argument is the height, and the width is twice that.
    EXPECT_EQ(toggle.size(), QSize(40, 20));
    QSignalSpy toggled(&toggle, &ToggleSwitch::toggled);
    // The switch starts unchecked, so setting the same state again must not emit toggled.
    toggle.setChecked(false);
    EXPECT_EQ(toggled.size(), 0);
    QTest::mousePress(&toggle, Qt::RightButton);
    EXPECT_FALSE(toggle.isChecked());
    // The press alone toggles the switch; no release is needed.
    QTest::mousePress(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggle.animation()->duration(), 150);
    // Turning on a switch of 40 by 20 ends the animation at 20.
    EXPECT_EQ(toggle.animation()->endValue().toInt(), 20);
}
