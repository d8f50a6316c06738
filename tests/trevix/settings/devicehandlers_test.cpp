// The Device page's controls on simulated devices: the packets each sends, byte for byte, what
// it stores for the device, and what it refuses.
#include "devicecontrol/devicecontroller.h"
#include "settingsfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QCheckBox>
#include <QRadioButton>

namespace {

// Every expected packet is padded with zeros to 64 bytes, so comparing whole packets also catches
// a stray byte after the payload. A head longer than 64 bytes would be cut off by the same call.
QByteArray packet64(const QByteArray &head)
{
    QByteArray bytes = head;
    bytes.resize(64, '\0');
    return bytes;
}

// Builds the expected QUCMD packet: after the 10 head bytes, offset 10 holds the light byte and
// offset 13 the vibration byte, and the rest is fixed. The length 10 is passed explicitly because
// the literal contains zero bytes, at which a plain C string would end after "CRT".
QByteArray qucmd(quint8 light, quint8 vibration)
{
    QByteArray head("CRT\0\0QUCMD", 10);
    head.append(char(light)).append(char(0x11)).append(char(0)).append(char(vibration)).append(char(0)).append(char(0x11));
    return packet64(head);
}

// Finds a control by its displayed text, for controls looked up by their label rather than by
// object name. The search goes through all descendants and the first match wins. It returns null
// when nothing matches, so callers assert before they use the result.
template <typename T>
T *childNamed(QWidget *window, const QString &text)
{
    for (T *child : window->findChildren<T *>())
        if (child->text() == text)
            return child;
    return nullptr;
}

} // namespace

class DeviceHandlersTest : public SettingsWindowTest
{
protected:
    // Looks the control up by its Qt object name. Renaming it in the window makes this return
    // null, which the tests catch with an assertion before the first use.
    QComboBox *combo(const char *name) { return window->findChild<QComboBox *>(QString::fromLatin1(name)); }
    QSlider *slider(const char *name) { return window->findChild<QSlider *>(QString::fromLatin1(name)); }
};

TEST_F(DeviceHandlersTest, LightModeAndVibrationGoToAPirrelProOnly)
{
    std::shared_ptr<KXSimulatedDevice> pirrel;
    KXDevice *device = open(QStringLiteral("PirrelPro"), &pirrel);
    std::shared_ptr<KXSimulatedDevice> tazmer;
    KXDevice *other = open(QStringLiteral("Tazmer"), &tazmer);
    makeWindow();
    QComboBox *mode = combo("lightControlComboBox");
    QCheckBox *vibration = childNamed<QCheckBox>(window.get(), LanguageUtilities::text("EnableVibration", QString()));
    ASSERT_TRUE(mode && vibration);

    // With the Tazmer bound, the combo box change must neither send a QUCMD packet nor alter the
    // stored mode. The mode still reads 1 afterwards, although the box was set to index 0.
    window->setCurrentDevice(DeviceController::forDevice(other));
    Utilities::setEnableVibration(true);
    mode->setCurrentIndex(0);
    settle(other);
    EXPECT_TRUE(packets(tazmer, "QUCMD").isEmpty());
    EXPECT_EQ(Utilities::getLightControlMode(), 1); // the stored mode is kept

    window->setCurrentDevice(DeviceController::forDevice(device));
    mode->setCurrentIndex(1); // follow the software, vibration on
    Utilities::setEnableVibration(true);
    // A check box signals only a real change of state. Unticking and ticking it again therefore
    // yields two packets, vibration byte 0xFF and then 0x11, where ticking a ticked box would
    // yield none.
    vibration->setChecked(false);
    vibration->setChecked(true);
    settle(device);
    mode->setCurrentIndex(0);
    vibration->setChecked(false); // lights on, vibration off
    settle(device);
    const QList<QByteArray> sent = packets(pirrel, "QUCMD");
    // Five changes give five packets in order: mode 1, vibration off, vibration on, mode 0,
    // vibration off. Each packet carries both settings, so the last one has light 0x11 for mode 0
    // together with vibration 0xFF. The size is asserted first because indexing a shorter list
    // would be out of range.
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0], qucmd(0x1F, 0x11));
    EXPECT_EQ(sent[1], qucmd(0x1F, 0xFF));
    EXPECT_EQ(sent[2], qucmd(0x1F, 0x11));
    EXPECT_EQ(sent[4], qucmd(0x11, 0xFF));
    EXPECT_EQ(Utilities::getLightControlMode(), 0);
    EXPECT_FALSE(Utilities::getEnableVibration());
}

TEST_F(DeviceHandlersTest, BrightnessSensitivityAndKnobsReachTheDeviceByteExact)
{
    std::shared_ptr<KXSimulatedDevice> simulated;
    KXDevice *device = open(QStringLiteral("PirrelPro"), &simulated);
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    QSignalSpy logged(window.get(), &KXSetting::sigPrintLog);
    QSignalSpy brightnessShown(window.get(), &KXSetting::sigUpdateDeviceBrightnessDisplay);

    QSlider *light = slider("lightBrightnessSlider");
    ASSERT_NE(light, nullptr);
    light->setValue(60);
    QComboBox *sensitivity = combo("keySensitivityComboBox");
    ASSERT_NE(sensitivity, nullptr);
    sensitivity->setCurrentIndex(2); // "Medium"
    window->setDeviceRotaSensitivity(20, 2);
    // Each pair must be refused without a packet or a stored value: 41 and 0 are out of range as
    // sensitivities, 256 and -1 as knob numbers. The knob travels in a single byte, where 256
    // would turn into 0 and -1 into 255.
    for (const auto &[value, knob] : QList<QPair<int, int>>{{41, 1}, {0, 2}, {20, 256}, {20, -1}})
        window->setDeviceRotaSensitivity(value, knob);
    settle(device);

    // Comparing whole lists also proves that exactly one packet of each kind went out. Brightness
    // 60 travels as 0x3C. Sensitivity index 2 travels as 3, one more than the index. For the knob
    // call (20, 2) the knob number 0x02 comes before the value 0x14.
    EXPECT_EQ(packets(simulated, "LBLIG"), QList<QByteArray>{packet64(QByteArray("CRT\0\0LBLIG\x3C", 11))});
    EXPECT_EQ(packets(simulated, "SENS"), QList<QByteArray>{packet64(QByteArray("CRT\0\0SENS\0\x03", 11))});
    EXPECT_EQ(packets(simulated, "KEY"), QList<QByteArray>{packet64(QByteArray("CRT\0\0KEY\0\0\x02\x14", 12))});
    // The settings key joins the model "PirrelPro" and the serial number "PirrelPro-1" with no
    // separator. For the key sensitivity this joined name is the group, while for the brightness
    // and knob values it is the entry within a group. The sensitivity is stored as the index 2,
    // not as the 3 that was sent.
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("DeviceLightBrightness/PirrelProPirrelPro-1")).toInt(), 60);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("PirrelProPirrelPro-1/SensitivityValue")).toInt(), 2);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("DeviceRotaSensitivity_2/PirrelProPirrelPro-1")).toInt(), 20);
    EXPECT_FALSE(Utilities::containsSettingsValue(QStringLiteral("DeviceRotaSensitivity_1/PirrelProPirrelPro-1")));
    ASSERT_EQ(logged.count(), 1);
    EXPECT_EQ(logged.first().first().toString(), QStringLiteral("666666666666666667  60"));

    // The key brightness goes through the device's own brightness command ("LIG").
    simulated->clearRequests();
    QSlider *keys = slider("brightnessSlider");
    ASSERT_NE(keys, nullptr);
    // A slider emits nothing when it is set to the value it already has, so the test picks 41 if
    // the slider happens to stand at 40.
    keys->setValue(keys->value() == 40 ? 41 : 40);
    settle(device);
    const QList<QByteArray> lig = packets(simulated, "LIG");
    ASSERT_FALSE(lig.isEmpty());
    // Only the last LIG packet counts, and only its first 11 bytes: a 10-byte head and then the
    // brightness, for example 0x28 for 40.
    EXPECT_EQ(lig.last().mid(0, 11), QByteArray("CRT\0\0LIG\0\0", 10) + char(keys->value()));
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("DeviceBrightness/PirrelProPirrelPro-1")).toInt(), keys->value());
    // The spy has been running since before the light slider moved, so a count of one also shows
    // that the light brightness does not emit this signal.
    EXPECT_EQ(brightnessShown.count(), 1);
}

TEST_F(DeviceHandlersTest, WithoutADeviceNothingIsSentOrStored)
{
    makeWindow();
    QSignalSpy brightnessShown(window.get(), &KXSetting::sigUpdateDeviceBrightnessDisplay);
    QSignalSpy logged(window.get(), &KXSetting::sigPrintLog);
    for (QSlider *slider : window->findChildren<QSlider *>())
        slider->setValue(slider->minimum() + 1);
    EXPECT_EQ(brightnessShown.count(), 1);
    EXPECT_EQ(logged.count(), 2); // key and light brightness log their value all the same
    window->setDeviceRotaSensitivity(20, 1);
    // The text before the first slash names the settings group, so "DeviceBrightness/" gives
    // "DeviceBrightness", and a name without a slash is used whole. Every key found in these
    // groups is reported as its own failure, so the test passes only when all three are empty.
    for (const char *key : {"DeviceBrightness/", "DeviceLightBrightness/", "DeviceRotaSensitivity_1"})
        for (const QString &stored : Utilities::settingsKeysIn(QString::fromLatin1(key).section('/', 0, 0)))
            ADD_FAILURE() << key << stored.toStdString();
}

TEST_F(DeviceHandlersTest, CalibrationNeedsAnOpenDeviceAndTheCanvas)
{
    std::shared_ptr<KXSimulatedDevice> simulated;
    KXDevice *device = open(QStringLiteral("PirrelPro"), &simulated);
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    QPushButton *calibrate = childNamed<QPushButton>(window.get(), LanguageUtilities::text("CalibrateButton", QString()));
    ASSERT_NE(calibrate, nullptr);

    ASSERT_TRUE(device->isHidDeviceOpen());
    calibrate->click(); // no canvas yet
    settle(device);
    EXPECT_TRUE(packets(simulated, "CHECK").isEmpty());

    QList<DeviceController *> dialogs;
    // The window reaches the dialog through this replaceable service. The callback keeps a
    // reference to the local list, so it must not be called once this test has returned.
    SettingsWindowServices::instance().openCalibrationDialog = [&dialogs](DeviceController *d) { dialogs << d; };
    calibrate->click(); // with the canvas, whether or not it has a view
    settle(device);
    EXPECT_EQ(dialogs, QList<DeviceController *>{DeviceController::forDevice(device)});
    EXPECT_EQ(packets(simulated, "CHECK"), QList<QByteArray>{packet64(QByteArray("CRT\0\0CHECK", 10))});

    // The closed device stays bound to the window, so it is the closed state that must stop the
    // click. The dialog count stays at the one from before.
    device->close();
    calibrate->click();
    EXPECT_EQ(dialogs.size(), 1);
}

TEST_F(DeviceHandlersTest, ScreenOffIsStoredForTheSelectionAndSentUnlessTheDeviceSleepsByItself)
{
    KXDevice *pad = open(QStringLiteral("PirrelPro"));
    KXDevice *keyboard = open(QStringLiteral("VarnokPro"));
    // The stored selection, not the device bound to the window, decides which settings key the
    // screen-off time goes to. That is why the last check finds the keyboard's change, 60000 for
    // index 0, under the PirrelPro key.
    Utilities::saveCurrentDevice(QStringLiteral("PirrelPro"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("PirrelPro-1"));
    makeWindow();
    QComboBox *screenOff = combo("screenOffComboBox");
    ASSERT_NE(screenOff, nullptr);
    window->setCurrentDevice(DeviceController::forDevice(pad));
    screenOff->setCurrentIndex(7);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("ScreenOffTime/PirrelProPirrelPro-1")).toLongLong(), -10087);
    EXPECT_EQ(pad->getScreenOffTime(), -10087);
    screenOff->setCurrentIndex(6);
    EXPECT_EQ(pad->getScreenOffTime(), 0);

    const qint64 before = keyboard->getScreenOffTime();
    window->setCurrentDevice(DeviceController::forDevice(keyboard));
    EXPECT_EQ(screenOff->currentIndex(), 6); // a keyboard leaves the entry as it was
    screenOff->setCurrentIndex(0);
    EXPECT_EQ(keyboard->getScreenOffTime(), before);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("ScreenOffTime/PirrelProPirrelPro-1")).toLongLong(), 60000);
}

TEST_F(DeviceHandlersTest, RotationLargeIconsAndTheRingPointFollowTheDevice)
{
    std::shared_ptr<KXSimulatedDevice> simulated;
    KXDevice *device = open(QStringLiteral("PirrelPro"), &simulated);
    Utilities::saveCurrentDevice(QStringLiteral("PirrelPro"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("PirrelPro-1"));
    makeWindow();
    QSignalSpy angle(window.get(), &KXSetting::sigDisplayAngleChanged);
    QComboBox *perDevice = combo("deviceRotateComboBox");
    ASSERT_NE(perDevice, nullptr);
    EXPECT_EQ(perDevice->currentIndex(), -1);
    perDevice->setCurrentIndex(3);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("RotationAngle/PirrelProPirrelPro-1")).toLongLong(), 270);
    EXPECT_EQ(angle.count(), 1); // emitted without a device bound as well
    // The window-wide angle is 90 degrees per index, so 3 gives 270. Index 4 is past the end and
    // must leave 0 in the store, not 360.
    for (const auto &[index, stored] : QList<QPair<int, int>>{{3, 270}, {0, 0}, {4, 0}}) {
        window->onRotateAngleChanged(index);
        EXPECT_EQ(Utilities::settingsValue(QStringLiteral("RotationAngle/angle")).toInt(), stored) << index;
    }

    window->setCurrentDevice(DeviceController::forDevice(device));
    QSignalSpy redraw(device, &KXDevice::sigRefreshDisplay);
    window->clickLargeIconCheckBox(true);
    EXPECT_EQ(redraw.count(), 1);
    EXPECT_TRUE(Utilities::settingsValue(QStringLiteral("TrevixIconMode/LargeIcon")).toBool());

    QSignalSpy ring(window.get(), &KXSetting::sigActionRingShowPos);
    // The point is stored by whatever listens to the window's own signal, so emitting it here is
    // enough to test the storing. The point is kept per model and serial number of the stored
    // selection.
    emit window->sigActionRingShowPos(QPoint(120, 340));
    EXPECT_EQ(Utilities::getDevicePoint(QStringLiteral("PirrelPro"), QStringLiteral("PirrelPro-1")), QPoint(120, 340));
    QRadioButton *follow = childNamed<QRadioButton>(window.get(), LanguageUtilities::text("FollowingTheMouse_", QString()));
    ASSERT_NE(follow, nullptr);
    follow->click();
    // Following the mouse is expressed as the point (-1, -1), which is both emitted and stored.
    // The spy also holds the point emitted by hand above, hence the last entry is read.
    EXPECT_EQ(ring.last().first().toPoint(), QPoint(-1, -1));
    EXPECT_EQ(Utilities::getDevicePoint(QStringLiteral("PirrelPro"), QStringLiteral("PirrelPro-1")), QPoint(-1, -1));
}

TEST_F(DeviceHandlersTest, TheLightStripColourPaintsTheShownViewsSwatch)
{
    makeWindow();
    QWidget first, second, third;
    SettingsWindowServices::instance().shownLightKnobLabels = [&] { return QList<QWidget *>{&first, &second, &third}; };
    // The method is called by name, and a name that does not resolve would fail quietly. The
    // painted third swatch proves that the call arrives. Without it, the refused calls below, an
    // index past the list and an invalid colour, would prove nothing.
    QMetaObject::invokeMethod(window.get(), "onLightStripColourChanged", Q_ARG(int, 2), Q_ARG(QColor, QColor(255, 0, 128)));
    EXPECT_EQ(third.styleSheet(), QStringLiteral("background-color: rgb(255, 0, 128);"));
    QMetaObject::invokeMethod(window.get(), "onLightStripColourChanged", Q_ARG(int, 3), Q_ARG(QColor, QColor(1, 2, 3)));
    QMetaObject::invokeMethod(window.get(), "onLightStripColourChanged", Q_ARG(int, 0), Q_ARG(QColor, QColor()));
    EXPECT_TRUE(first.styleSheet().isEmpty());
}

TEST_F(DeviceHandlersTest, ADeviceThatGoesLeavesNoDanglingBinding)
{
    makeWindow();
    auto device = QSharedPointer<KXDevice>::create();
    device->setCurrentDeviceUUID(QStringLiteral("Tazmer"));
    auto controller = std::make_unique<DeviceController>(device);
    window->setCurrentDevice(controller.get());
    EXPECT_EQ(window->currentDevice().data(), controller.get());
    EXPECT_EQ(window->currentModelKey(), QStringLiteral("Tazmer"));
    // The window does not own the controller, so destroying it must turn the window's binding into
    // null by itself.
    controller.reset();
    device.reset();
    EXPECT_EQ(window->currentDevice().data(), nullptr);
    // The handlers now act as without a device.
    window->setDeviceRotaSensitivity(20, 1);
    window->clickLargeIconCheckBox(false);
    // These calls have no expectations of their own: the check is that they return without
    // touching the destroyed controller. Calibration must also accept a null argument.
    window->calibrateFunction(nullptr);
}
