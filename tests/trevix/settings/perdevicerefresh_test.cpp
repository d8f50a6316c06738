// The per-model refresh on simulated devices: which rows and tabs each model shows, the values
// the rows load and the packets the refresh sends again, and the firmware row's rule.
#include "devicecontrol/devicecontroller.h"
#include "settingsfixture.h"
#include "simulatedcommandtags.h"

#include "devicemodels/devicedatasheet.h"
#include "store/kxstorecachehandler.h"

#include <QButtonGroup>
#include <QJsonArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

namespace {

template <typename T>
T *childWithText(QWidget *window, const char *key)
{
    const QString text = LanguageUtilities::text(key, QString());
    for (T *child : window->findChildren<T *>())
        if (child->text() == text)
            return child;
    return nullptr;
}

struct ModelCase
{
    const char *model;
    bool opened;          // a simulated device is bound and open
    QStringList shown;    // the optional rows and tabs shown, in the order listed below
    // The command tags the refresh sent the simulated device, in the default edition and in
    // GRAVOS_DECK: a slider filled with a new value runs its handler too (LIG brightness, LBL
    // light brightness, KEY knob sensitivity), besides what the refresh sends again itself.
    QStringList sent = {};
    QStringList sentGravos = {};
};

} // namespace

class PerDeviceRefreshTest : public SettingsWindowTest
{
protected:
    template <typename T>
    T *named(const char *name)
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    // Each optional control of the window by a short name; the table compares which are shown.
    QList<QPair<QString, QWidget *>> controls()
    {
        const QList<QToolButton *> tabs = window->tabButtons();
        return {
            {"Rotate", named<QComboBox>("rotateComboBox")},
            {"OS", named<QComboBox>("osCombox")},
            {"ToggleSwitch", named<QComboBox>("toggleSwitchComboBox")},
            {"ScreenOff", named<QComboBox>("screenOffComboBox")},
            {"DeviceRotate", named<QComboBox>("deviceRotateComboBox")},
            {"Brightness", named<QSlider>("brightnessSlider")},
            {"LightBrightness", named<QSlider>("lightBrightnessSlider")},
            {"LightControl", named<QComboBox>("lightControlComboBox")},
            {"Vibration", childWithText<QCheckBox>(window.get(), "EnableVibration")},
            {"KeySensitivity", named<QComboBox>("keySensitivityComboBox")},
            {"Calibrate", childWithText<QPushButton>(window.get(), "CalibrateButton")},
            {"Wheel", named<QSlider>("wheelSensitivitySlider")},
            {"Dial", named<QSlider>("dialSensitivitySlider")},
            {"RingPoint", childWithText<QRadioButton>(window.get(), "FixedCoordinates_")},
            {"Touch", named<QCheckBox>("TouchSlide")},
            {"LargeIcons", childWithText<QCheckBox>(window.get(), "LargeIcons")},
            {"Serial", childWithText<QLabel>(window.get(), "SerialNumber_")},
            {"Firmware", childWithText<QLabel>(window.get(), "FirmwareVersion_")},
            {"UpdateFirmware", childWithText<QPushButton>(window.get(), "UpdateFirmware")},
            {"OBS", window->obsPluginCheckBox()},
            {"tab:Device", tabs.at(2)},
            {"tab:Plugins", tabs.at(4)},
            {"tab:DeviceAddress", tabs.at(5)},
            {"tab:KeyCap Skin", tabs.at(6)},
        };
    }

    QStringList shown()
    {
        QStringList names;
        for (const auto &[name, widget] : controls()) {
            EXPECT_TRUE(widget) << name.toStdString();
            if (widget && !widget->isHidden())
                names.append(name);
        }
        return names;
    }

    void select(const QString &model, const QString &serial)
    {
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
    }
};

TEST_F(PerDeviceRefreshTest, EachModelShowsItsOwnRowsAndTabs)
{
    // The pads' own firmware decides UpdateFirmware: a simulated PirrelPro or VarnokPro runs
    // firmware the upgrade tool does not take; the dial pad and Trevix[Fesko] have no reference.
    const QList<ModelCase> cases{
        {"PirrelPro", true,
         {"ScreenOff", "DeviceRotate", "Brightness", "LightBrightness", "LightControl", "Vibration", "Touch", "Serial",
          "Firmware", "tab:Device"},
         {"LIG", "LBL", "LBL"},
         {"LIG", "LBL", "LBL"}},
        // Without a brightness row GRAVOS_DECK runs the pad at 100: the slider's handler and
        // the refresh itself each send it.
        {"Orvo-Hadrix-Dialpod", true,
         {"ScreenOff", "DeviceRotate", "Wheel", "Dial", "RingPoint", "Serial", "UpdateFirmware", "tab:Device"},
         {"KEY", "KEY", "KEY", "KEY"},
         {"LIG", "LIG", "KEY", "KEY", "KEY", "KEY"}},
        {"VarnokPro", true, {"OS", "DeviceRotate", "Brightness", "Serial", "Firmware", "tab:Device", "tab:KeyCap Skin"},
         {"LIG"}, {"LIG"}},
        {"VarnokPro", false, {"OS", "DeviceRotate", "Brightness", "Serial", "Firmware", "tab:Device"}},
        {"Tolvane", true, {"OS", "Brightness", "Serial", "Firmware", "UpdateFirmware", "tab:Device"}, {"LIG"}, {"LIG"}},
        {"Trevix[Fesko]", true,
         {"ScreenOff", "DeviceRotate", "LargeIcons", "Serial", "UpdateFirmware", "tab:Device", "tab:DeviceAddress"},
         {},
         {"LIG", "LIG"}},
        {"VirtualTrevix", false, {"DeviceRotate", "tab:Device"}},
        {"Obrech", true, {"ScreenOff", "DeviceRotate", "Serial", "Firmware", "OBS", "tab:Device", "tab:Plugins"}},
        {"Grelp", true,
         {"ScreenOff", "DeviceRotate", "Brightness", "KeySensitivity", "Calibrate", "Serial", "Firmware",
          "UpdateFirmware", "tab:Device"},
         {"LIG"},
         {"LIG"}},
        // Built while a Halvu is selected the slider runs 15 to 70: the unstored 80 is held at
        // 70, then at the keys' 60 once the maximum follows the value. The handler stores that
        // 60, which the second edition's pass (same store) loads in one step.
        {"Halvu", true, {"ScreenOff", "DeviceRotate", "Brightness", "Serial", "Firmware", "UpdateFirmware", "tab:Device"},
         {"LIG", "LIG"},
         {"LIG"}},
        {"NoSuchPad", false, {"ScreenOff", "DeviceRotate", "Serial", "tab:Device"}},
    };
    for (const char *edition : {"", "GRAVOS_DECK"}) {
        for (const ModelCase &c : cases) {
            SCOPED_TRACE(std::string(c.model) + (c.opened ? " open" : " closed") + " in " + edition);
            if (*edition)
                useEdition(QString::fromLatin1(edition));
            const QString model = QString::fromUtf8(c.model);
            std::shared_ptr<KXSimulatedDevice> simulated;
            KXDevice *device = nullptr;
            if (SimulatedDeviceStartup::descriptionForModel(model)) {
                device = open(model, &simulated);
                if (!c.opened)
                    device->close();
            }
            const QString serial = model + QStringLiteral("-1");
            select(model, serial);
            makeWindow();
            window->setCurrentDevice(DeviceController::forDevice(device));
            if (simulated) {
                settle(device);
                simulated->clearRequests();
            }
            window->updateDisplay(model, serial);
            if (simulated) {
                settle(device);
                EXPECT_EQ(commandTags(*simulated).join(',').toStdString(),
                          (*edition ? c.sentGravos : c.sent).join(',').toStdString());
            }
            EXPECT_EQ(shown().join(", ").toStdString(), c.shown.join(", ").toStdString());
            // Tabs shown at construction stay: General, Scene and Style.
            EXPECT_FALSE(window->tabButtons().at(0)->isHidden());
            EXPECT_EQ(window->displayedModel(), model);
            window.reset();
            for (auto &made : devices)
                made->close();
            devices.clear();
            KXSimulatedDeviceHub::instance().detachAll();
            KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        }
    }
}

TEST(UpgradeToolRule, OnlyVersionsBeyondTheModelsReferenceMayBeUpgraded)
{
    struct Case
    {
        const char *model;
        const char *version;
        bool allowed;
    };
    const Case cases[]{
        {"Orvo-Pirrel", "V3.VelkorPirrel.02.008", true},
        {"Orvo-Pirrel", "V3.VelkorPirrel.02.007", false}, // equal is not beyond
        {"Orvo-Pirrel", "V3.VelkorPirrel.03.000", true},
        {"Orvo-Pirrel", "V3.VelkorPirrel.01.999", false},
        {"Orvo-Pirrel", "", false},
        {"PirrelPro", "V4.Pirrel Pro.01.007", true},
        {"PirrelPro", "V4.Pirrel Pro.01.006", false},
        {"VarnokProWUS", "V3_D.030.01.012", true},
        {"VarnokProWUS", "V3_D.030.01.011", false},
        {"VarnokProWUS", "Jorsk.030.01.004", false},
        {"VarnokProWUS", "Jorsk.030.01.005", true},
        {"VarnokProWUS", "X.030.00.001", true}, // neither text: always allowed
        {"VarnokPro", "V3.Varnok_PRO.00.005", false},
        {"Tazmer", "", true}, // no reference version
    };
    for (const Case &c : cases)
        EXPECT_EQ(KXSetting::GetDevUpdateToolCanUpdate_Version(QString::fromUtf8(c.model), QString::fromUtf8(c.version)),
                  c.allowed)
            << c.model << " " << c.version;
}

TEST_F(PerDeviceRefreshTest, BackgroundFirmwareChecksFollowTheRule)
{
    makeWindow();
    window->checkForUpdaterFirmwaresInBackground("Orvo-Pirrel", "V3.VelkorPirrel.02.007", 0x1234, 0x1);
    window->checkForUpdaterFirmwaresInBackground("Orvo-Pirrel", "V3.VelkorPirrel.02.007", 0x6603, 0x1015);
    window->checkForUpdaterFirmwaresInBackground("VarnokPro", "V3.Varnok_PRO.00.001", 0x1, 0x2);
    window->checkForUpdaterFirmwaresInBackground("Orvo-Pirrel", "V3.VelkorPirrel.02.009", 0x1, 0x2);
    EXPECT_EQ(window->firmwareChecks(),
              (QStringList{"Orvo-Pirrel;V3.VelkorPirrel.02.007;26115;4117", "VarnokPro;V3.Varnok_PRO.00.001;1;2",
                           "Orvo-Pirrel;V3.VelkorPirrel.02.009;1;2"}));
}

TEST_F(PerDeviceRefreshTest, TheFirmwareRowShowsTheDevicesVersion)
{
    std::shared_ptr<KXSimulatedDevice> simulated;
    KXDevice *device = open(QStringLiteral("PirrelPro"), &simulated);
    select("PirrelPro", "PirrelPro-1");
    makeWindow();
    QLabel *title = childWithText<QLabel>(window.get(), "FirmwareVersion_");
    ASSERT_TRUE(title);
    window->setCurrentDevice(nullptr);
    window->updateFirmwareVersionDisplay("V4.Pirrel Pro.01.009");
    EXPECT_EQ(window->firmwareVersion(), QStringLiteral("V4.Pirrel Pro.01.009"));
    EXPECT_FALSE(title->isHidden());
    EXPECT_TRUE(childWithText<QPushButton>(window.get(), "UpdateFirmware")->isHidden());

    window->setCurrentDevice(DeviceController::forDevice(device));
    window->updateFirmwareVersionDisplay(QString());
    const QString read = window->firmwareVersion();
    EXPECT_EQ(read, device->getFirmwareVersion().isEmpty() || device->getFirmwareVersion() == "0"
                        ? QStringLiteral("1.0.0.0")
                        : device->getFirmwareVersion());

    // A model without a firmware row hides it.
    select("NoSuchPad", "X");
    window->updateFirmwareVersionDisplay("1.2.3.4");
    EXPECT_TRUE(title->isHidden());
}

TEST_F(PerDeviceRefreshTest, QuemoShowsItsInitialBeforeTheVersion)
{
    useEdition("QUEMO");
    KXDevice *device = open(QStringLiteral("PirrelPro"));
    select("PirrelPro", "PirrelPro-1");
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    window->updateFirmwareVersionDisplay("V4.Pirrel Pro.01.009");
    bool found = false;
    for (QLabel *label : window->findChildren<QLabel *>())
        found = found || label->text() == QStringLiteral("QV4.Pirrel Pro.01.009");
    EXPECT_TRUE(found);
    EXPECT_EQ(window->firmwareVersion(), QStringLiteral("V4.Pirrel Pro.01.009"));
}

TEST_F(PerDeviceRefreshTest, TheRefreshLoadsAndResendsTheStoredValues)
{
    std::shared_ptr<KXSimulatedDevice> pirrel;
    KXDevice *device = open(QStringLiteral("PirrelPro"), &pirrel);
    select("PirrelPro", "PirrelPro-1");
    Utilities::saveDeviceLightBrightness("PirrelPro", 33, "PirrelPro-1");
    Utilities::saveRotationAngleDevice("PirrelPro", "PirrelPro-1", 270);
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    pirrel->clearRequests();
    window->updateDisplay("PirrelPro", "PirrelPro-1");
    settle(device);
    EXPECT_EQ(named<QSlider>("lightBrightnessSlider")->value(), 33);
    EXPECT_EQ(named<QComboBox>("deviceRotateComboBox")->currentIndex(), 3);
    const QList<QByteArray> sent = packets(pirrel, "LBLIG");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(quint8(sent.last().at(10)), 33);
    EXPECT_EQ(childWithText<QLabel>(window.get(), "ScreenBrightness_") != nullptr, true);

    // A stored angle of 360 selects Default.
    Utilities::saveRotationAngleDevice("PirrelPro", "PirrelPro-1", 360);
    window->updateDisplay("PirrelPro", "PirrelPro-1");
    EXPECT_EQ(named<QComboBox>("deviceRotateComboBox")->currentIndex(), 0);
}

TEST_F(PerDeviceRefreshTest, TheDialPadLoadsItsKnobsAndRingPoint)
{
    std::shared_ptr<KXSimulatedDevice> pod;
    KXDevice *device = open(QStringLiteral("Orvo-Hadrix-Dialpod"), &pod);
    select("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1");
    Utilities::saveDeviceRotaSensitivity("Orvo-Hadrix-Dialpod", 30, "Orvo-Hadrix-Dialpod-1", 2);
    Utilities::saveDeviceRotaSensitivity("Orvo-Hadrix-Dialpod", 20, "Orvo-Hadrix-Dialpod-1", 1);
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    QRadioButton *follow = childWithText<QRadioButton>(window.get(), "FollowingTheMouse_");
    QRadioButton *fixed = childWithText<QRadioButton>(window.get(), "FixedCoordinates_");
    ASSERT_TRUE(follow && fixed);

    struct PointCase
    {
        QPoint stored;
        bool fixed;
    };
    for (const PointCase &c : {PointCase{{0, 0}, false}, PointCase{{-1, -1}, false}, PointCase{{-1, 5}, true},
                               PointCase{{4000, 7000}, true}}) {
        SCOPED_TRACE(c.stored.x());
        Utilities::saveDevicePoint("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1", c.stored);
        pod->clearRequests();
        window->updateDisplay("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1");
        settle(device);
        EXPECT_EQ(fixed->isChecked(), c.fixed);
        EXPECT_EQ(follow->isChecked(), !c.fixed);
        if (c.fixed) {
            EXPECT_EQ(Utilities::getDevicePoint("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1"), c.stored);
        }
        EXPECT_EQ(named<QSlider>("dialSensitivitySlider")->value(), 30);
        EXPECT_EQ(named<QSlider>("wheelSensitivitySlider")->value(), 20);
        // Both knobs' sensitivities go to the pad again, dial first (a changed slider sends
        // through its own handler too).
        QList<QPair<int, int>> sent;
        for (const QByteArray &packet : packets(pod, "KEY"))
            sent.append({quint8(packet.at(10)), quint8(packet.at(11))});
        ASSERT_GE(sent.size(), 2);
        EXPECT_EQ(sent.first(), (QPair<int, int>{2, 30}));
        EXPECT_EQ(sent.last(), (QPair<int, int>{1, 20}));
        for (const auto &knob : sent)
            EXPECT_TRUE(knob == (QPair<int, int>{2, 30}) || knob == (QPair<int, int>{1, 20}));
    }
}

TEST_F(PerDeviceRefreshTest, GravosDeckRunsPadsWithoutABrightnessRowAtFullBrightness)
{
    // The dial pad has no brightness row.
    for (const char *edition : {"", "GRAVOS_DECK"}) {
        SCOPED_TRACE(edition);
        if (*edition)
            useEdition(QString::fromLatin1(edition));
        std::shared_ptr<KXSimulatedDevice> simulated;
        KXDevice *device = open(QStringLiteral("Orvo-Hadrix-Dialpod"), &simulated);
        select("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1");
        makeWindow();
        window->setCurrentDevice(DeviceController::forDevice(device));
        named<QSlider>("brightnessSlider")->setValue(40);
        window->setCurrentDevice(nullptr); // the refresh alone may send brightness
        window->updateDisplay("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1");
        EXPECT_TRUE(named<QSlider>("brightnessSlider")->isHidden());
        EXPECT_EQ(named<QSlider>("brightnessSlider")->value(), *edition ? 100 : 40);
        window->setCurrentDevice(DeviceController::forDevice(device));
        settle(device);
        simulated->clearRequests();
        window->updateDisplay("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1");
        settle(device);
        // Besides the knob packets (command records with "KEY"), only the brightness goes out.
        bool brightnessSent = false;
        for (const KXSimulatedRequest &request : simulated->requests())
            brightnessSent = brightnessSent || request.record.command != 15 || !request.record.payload.contains("KEY");
        EXPECT_EQ(brightnessSent, *edition != 0);
        window.reset();
        for (auto &made : devices)
            made->close();
        devices.clear();
        KXSimulatedDeviceHub::instance().detachAll();
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
    }
}

TEST_F(PerDeviceRefreshTest, LeavingADeviceAddressTabLandsOnGeneral)
{
    KXDevice *device = open(QStringLiteral("Trevix[Fesko]"));
    select("Trevix[Fesko]", "Trevix[Fesko]-1");
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    window->updateDisplay("Trevix[Fesko]", "Trevix[Fesko]-1");
    QToolButton *address = window->tabButtons().at(5);
    address->click();
    ASSERT_TRUE(address->isChecked());
    select("PirrelPro", "P");
    window->updateDisplay("PirrelPro", "P");
    EXPECT_FALSE(address->isChecked());
    EXPECT_TRUE(window->tabButtons().at(0)->isChecked());
    EXPECT_FALSE(window->pages().at(0)->isHidden());
}

TEST_F(PerDeviceRefreshTest, AnObrechPadSwitchesTheObsPluginOnOnlyWhileItIsOff)
{
    // KeldrunDevice: of the Obrech family, outside the models with a Plug-ins tab.
    ASSERT_EQ(DeviceDatasheet::getOriginType("KeldrunDevice"), DeviceOriginType::OriginObrech);
    select("KeldrunDevice", "K");
    makeWindow();
    QSignalSpy clicks(window->obsPluginCheckBox(), &QCheckBox::clicked);
    window->updateDisplay("KeldrunDevice", "K");
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_TRUE(clicks.first().first().toBool());
    EXPECT_TRUE(window->obsPluginCheckBox()->isHidden());
    EXPECT_TRUE(window->tabButtons().at(4)->isHidden());

    // Once the plug-in is on for the model, a refresh asks nothing more.
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(),
                               QJsonDocument(QJsonObject{{"plugins", QJsonArray{QJsonObject{
                                                                         {"title", "OBS Studio"},
                                                                         {"fileName", "com.quenby.trevix.obsstudio.doVideva"},
                                                                         {"device", QJsonArray{"KeldrunDevice"}}}}}})
                                   .toJson());
    window->updateDisplay("KeldrunDevice", "K");
    EXPECT_EQ(clicks.count(), 1);

    // A model with the tab shows the switch, checked from the cache, without a click.
    select("Obrech", "O");
    window->updateDisplay("Obrech", "O");
    EXPECT_FALSE(window->obsPluginCheckBox()->isChecked());
    EXPECT_FALSE(window->obsPluginCheckBox()->isHidden());
    EXPECT_EQ(clicks.count(), 1);
}

class ObsSwitchTest : public PerDeviceRefreshTest
{
protected:
    static QJsonObject cache()
    {
        return QJsonDocument::fromJson(TestEnvironment::readFile(KXStoreCacheHandler::storeCacheFilePath())).object();
    }
    static void writeCache(const QJsonObject &root)
    {
        TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(), QJsonDocument(root).toJson());
    }
    static QJsonObject obsEntry(const QJsonArray &devices, const QString &title = "OBS Studio",
                                const QString &fileName = "com.quenby.trevix.obsstudio.doVideva")
    {
        return QJsonObject{{"title", title}, {"fileName", fileName}, {"localFile", ""}, {"serverFile", ""},
                           {"device", devices}};
    }
};

TEST_F(ObsSwitchTest, TheSwitchListsTheModelOnceAndKeepsTheOtherLists)
{
    const QJsonObject other{{"title", "Clock"}, {"fileName", "com.x.clock"}, {"device", QJsonArray{"Tazmer"}}};
    const QJsonArray icons{QJsonObject{{"title", "Icons"}, {"fileName", "icons1"}}};
    writeCache(QJsonObject{{"plugins", QJsonArray{other}}, {"icons", icons}, {"music", QJsonArray{"m"}}});
    select("Obrech", "O");
    makeWindow();
    QSignalSpy updates(window.get(), &KXSetting::sigUpdateActionList);

    window->clickEnableOBSPluginCheckBox(true);
    window->clickEnableOBSPluginCheckBox(true);
    select("PirrelPro", "P");
    window->clickEnableOBSPluginCheckBox(true);
    QJsonObject root = cache();
    EXPECT_EQ(root.value("icons").toArray(), icons);
    EXPECT_EQ(root.value("music").toArray(), QJsonArray{"m"});
    EXPECT_EQ(root.value("plugins").toArray(), (QJsonArray{obsEntry({"Obrech", "PirrelPro"}), other}));
    ASSERT_EQ(updates.count(), 3);
    EXPECT_EQ(updates.last().at(0).toString(), QStringLiteral("com.quenby.trevix.obsstudio.doVideva"));
    EXPECT_TRUE(updates.last().at(2).toBool());

    window->clickEnableOBSPluginCheckBox(false);
    EXPECT_EQ(cache().value("plugins").toArray(), (QJsonArray{obsEntry({"Obrech"}), other}));
    select("Obrech", "O");
    window->clickEnableOBSPluginCheckBox(false); // the last model takes the entry with it
    EXPECT_EQ(cache().value("plugins").toArray(), QJsonArray{other});
    window->clickEnableOBSPluginCheckBox(false); // no entry: the file stays, the signal still goes
    EXPECT_EQ(cache().value("plugins").toArray(), QJsonArray{other});
    ASSERT_EQ(updates.count(), 6);
    EXPECT_FALSE(updates.last().at(2).toBool());
}

TEST_F(ObsSwitchTest, AnEntryNamedByTitleOrFolderIsTheObsEntry)
{
    for (const QJsonObject &entry :
         {obsEntry({}, "OBS Studio", "other.folder"), obsEntry({}, "Renamed", "com.quenby.trevix.obsstudio.doVideva")}) {
        writeCache(QJsonObject{{"plugins", QJsonArray{entry}}});
        select("Obrech", "O");
        makeWindow();
        window->clickEnableOBSPluginCheckBox(true);
        QJsonObject expected = entry;
        expected.insert("device", QJsonArray{"Obrech"});
        EXPECT_EQ(cache().value("plugins").toArray(), QJsonArray{expected});
        window.reset();
    }
}

TEST_F(ObsSwitchTest, AnUnparsableCacheIsLeftAsItIs)
{
    const QByteArray damaged("{\"plugins\": [ {\"title\": \"x\"");
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(), damaged);
    select("Obrech", "O");
    makeWindow();
    QSignalSpy updates(window.get(), &KXSetting::sigUpdateActionList);
    ASSERT_FALSE(window->obsPluginCheckBox()->isChecked());
    window->obsPluginCheckBox()->click();
    EXPECT_EQ(TestEnvironment::readFile(KXStoreCacheHandler::storeCacheFilePath()), damaged);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_FALSE(window->obsPluginCheckBox()->isChecked()) << "nothing was recorded: the box stays off";
}

TEST_F(PerDeviceRefreshTest, RowsNoLaterRefreshTouchesKeepTheirStateAndEmptyArgumentsUseTheSelection)
{
    // Empty arguments: the name row is disabled, the theme cards hidden, every later rule
    // follows the selection (a Tolvane keyboard: the OS row, no per-device rotation).
    select("Tolvane", "T-1");
    makeWindow();
    auto *name = window->findChild<QLineEdit *>();
    auto *themeCards = named<QCheckBox>("themeCardsCheckBox");
    ASSERT_TRUE(name && themeCards);
    window->updateDisplay("Tolvane", "T-1");
    EXPECT_TRUE(name->isEnabled());
    EXPECT_FALSE(themeCards->isHidden());
    window->updateDisplay(QString(), QString());
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(themeCards->isHidden());
    EXPECT_FALSE(named<QComboBox>("osCombox")->isHidden());
    EXPECT_TRUE(named<QComboBox>("deviceRotateComboBox")->isHidden());
    EXPECT_EQ(window->displayedModel(), QString());

    // Single rows of single models.
    const QList<QPair<const char *, const char *>> rows{
        {"Pravolin", "rotateComboBox"}, {"Trevix[Velkor]", "LargeIcons"}, {"Tazmer", "toggleSwitchComboBox"}};
    for (const auto &[model, row] : rows) {
        SCOPED_TRACE(model);
        select(model, "S");
        window->updateDisplay(model, "S");
        QWidget *control = QLatin1String(row) == QLatin1String("LargeIcons")
                               ? static_cast<QWidget *>(childWithText<QCheckBox>(window.get(), row))
                               : static_cast<QWidget *>(named<QComboBox>(row));
        ASSERT_TRUE(control);
        EXPECT_FALSE(control->isHidden());
        select("NoSuchPad", "S");
        window->updateDisplay("NoSuchPad", "S");
        EXPECT_TRUE(control->isHidden());
    }

    // Trevix-Pexley hides the Device tab, and no later refresh shows it again.
    select("Trevix-Pexley", "P");
    window->updateDisplay("Trevix-Pexley", "P");
    EXPECT_TRUE(window->tabButtons().at(2)->isHidden());
    select("PirrelPro", "P");
    window->updateDisplay("PirrelPro", "P");
    EXPECT_TRUE(window->tabButtons().at(2)->isHidden());
}

TEST_F(PerDeviceRefreshTest, AClosedVarnokKeyboardLeavesTheKeyCapSkinTab)
{
    std::shared_ptr<KXSimulatedDevice> simulated;
    KXDevice *device = open(QStringLiteral("VarnokPro"), &simulated);
    select("VarnokPro", "VarnokPro-1");
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    window->updateDisplay("VarnokPro", "VarnokPro-1");
    QToolButton *skins = window->tabButtons().at(6);
    ASSERT_FALSE(skins->isHidden());
    skins->click();
    ASSERT_TRUE(skins->isChecked());
    device->close();
    window->updateDisplay("VarnokPro", "VarnokPro-1");
    EXPECT_TRUE(skins->isHidden());
    EXPECT_FALSE(skins->isChecked());
    EXPECT_TRUE(window->tabButtons().at(0)->isChecked());
    EXPECT_FALSE(window->pages().at(0)->isHidden());
}

TEST_F(PerDeviceRefreshTest, TheVirtualDeviceNeverOffersTheUpgradeTool)
{
    // The bound device could be upgraded (Grelp, no reference version): shown for it, never
    // while the refresh is for the virtual device.
    KXDevice *device = open(QStringLiteral("Grelp"));
    select("Grelp", "Grelp-1");
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    QPushButton *upgrade = childWithText<QPushButton>(window.get(), "UpdateFirmware");
    ASSERT_TRUE(upgrade);
    window->updateDisplay("Grelp", "Grelp-1");
    ASSERT_FALSE(upgrade->isHidden());
    window->updateDisplay("VirtualTrevix", QString());
    EXPECT_TRUE(upgrade->isHidden());
    EXPECT_TRUE(childWithText<QLabel>(window.get(), "SerialNumber_")->isHidden());
    EXPECT_TRUE(named<QComboBox>("screenOffComboBox")->isHidden());
}

TEST_F(PerDeviceRefreshTest, TheBrightnessRowLoadsOnlyForTheSelectedDeviceAndEndsAtTheModelsMaximum)
{
    select("PirrelPro", "P-1");
    makeWindow();
    QSlider *slider = named<QSlider>("brightnessSlider");
    // A stored 80 for a model whose keys go to 60 ends at 60.
    Utilities::saveDeviceBrightness("Halvu", 80, "H-1");
    select("Halvu", "H-1");
    window->updateDisplay("Halvu", "H-1");
    EXPECT_EQ(slider->value(), 60);
    EXPECT_EQ(slider->maximum(), 60);

    // Another model with another serial: the value stays, the caption still follows the model.
    window->updateDeviceBrightDisplay("PirrelPro", "P-9");
    EXPECT_EQ(slider->value(), 60);
    EXPECT_TRUE(childWithText<QLabel>(window.get(), "ScreenBrightness_"));
    window->updateDeviceBrightDisplay("Grelp", "G-9");
    EXPECT_TRUE(childWithText<QLabel>(window.get(), "Brightness_"));
    EXPECT_FALSE(childWithText<QLabel>(window.get(), "ScreenBrightness_"));
    // Told a value directly, the slider takes it and nothing else changes.
    window->updateDeviceBrightnessDisplay(42);
    EXPECT_EQ(slider->value(), 42);
}

TEST_F(PerDeviceRefreshTest, TheKeyPadSetsItsHiddenRingButtonsFromTheStoredPoint)
{
    // A device object of the model (unopened: no serial); the point is stored under its key.
    auto device = QSharedPointer<KXDevice>::create();
    device->setCurrentDeviceUUID(QStringLiteral("Orvo-Hadrix-KeyPad"));
    DeviceController controller(device);
    select("Orvo-Hadrix-KeyPad", "Orvo-Hadrix-KeyPad-1");
    Utilities::saveDevicePoint("Orvo-Hadrix-KeyPad", device->getSerialNumber(), QPoint(50, 60));
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device.get()));
    QRadioButton *fixed = childWithText<QRadioButton>(window.get(), "FixedCoordinates_");
    ASSERT_TRUE(fixed);
    QSignalSpy told(window.get(), &KXSetting::sigActionRingShowPos);
    window->updateDisplay("Orvo-Hadrix-KeyPad", "Orvo-Hadrix-KeyPad-1");
    EXPECT_TRUE(fixed->isChecked());
    EXPECT_TRUE(fixed->isHidden());
    EXPECT_TRUE(named<QSlider>("dialSensitivitySlider")->isHidden());
    EXPECT_TRUE(named<QSlider>("wheelSensitivitySlider")->isHidden());
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last().first().toPoint(), QPoint(50, 60));
    window.reset();
}

TEST_F(PerDeviceRefreshTest, TrevixVelkorShowsItsDeviceVersionAndNeverTheUpgradeButton)
{
    if (!SimulatedDeviceStartup::descriptionForModel("Trevix[Velkor]"))
        GTEST_SKIP() << "no simulated Trevix[Velkor]";
    KXDevice *device = open(QStringLiteral("Trevix[Velkor]"));
    select("Trevix[Velkor]", "Trevix[Velkor]-1");
    makeWindow();
    QLabel *title = childWithText<QLabel>(window.get(), "FirmwareVersion_");
    QPushButton *upgrade = childWithText<QPushButton>(window.get(), "UpdateFirmware");
    ASSERT_TRUE(title && upgrade);
    // No device: "Device not found", the version given is still kept.
    window->setCurrentDevice(nullptr);
    window->updateFirmwareVersionDisplay("2.0.0.1");
    EXPECT_TRUE(childWithText<QLabel>(window.get(), "DeviceNotFound"));
    EXPECT_EQ(LanguageUtilities::text("DeviceNotFound", QString()), QStringLiteral("Device not found"));
    EXPECT_EQ(window->firmwareVersion(), QStringLiteral("2.0.0.1"));

    window->setCurrentDevice(DeviceController::forDevice(device));
    window->updateFirmwareVersionDisplay(QString());
    const QString own = device->getDeviceVersion();
    const QString shown = own.isEmpty() || own == "0" ? QStringLiteral("1.0.0.0") : own;
    EXPECT_EQ(window->firmwareVersion(), shown);
    bool labelled = false;
    for (QLabel *label : window->findChildren<QLabel *>())
        labelled = labelled || label->text() == shown;
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(upgrade->isHidden());
    EXPECT_FALSE(title->isHidden());
}
