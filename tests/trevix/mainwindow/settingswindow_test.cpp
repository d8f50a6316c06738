// The settings window inside Trevix: opened from the tool bar for a connected simulated device,
// its controls reach that device; the keyboard's layout choice reaches the keyboard.
#include "devicecontrol/devicecontroller.h"
#include "mainwindowfixture.h"
#include "runningtrevix.h"

#include "actions/keyboardlayoutsetting.h"
#include "canvas/kxactioncanvaswidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicemodels/utilities_devicemodels.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "keycapskins/varnokprokeycapskinwidget.h"
#include "kxlibrary/kxdevice.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "pluginmanager/kxpluginmanager.h"
#include "sceneeditor/kxpages.h"
#include "settings/kxsetting.h"
#include "settings/settingswindowservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QList<QByteArray> commandsTagged(const std::shared_ptr<KXSimulatedDevice> &simulated, const QByteArray &tag)
{
    QList<QByteArray> found;
    const QByteArray head = QByteArray("CRT\0\0", 5) + tag;
    for (const KXSimulatedRequest &request : simulated->requests())
        if (request.record.command == 15 && request.record.payload.startsWith(head))
            found.append(request.record.payload);
    return found;
}

} // namespace

TEST_F(MainWindowTest, TheToolBarsSettingsWindowDrivesAConnectedPirrelPro)
{
    auto simulated = attach(QStringLiteral("PirrelPro"), QStringLiteral("PP-1"));
    Utilities::saveCurrentDevice(QStringLiteral("PirrelPro"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("PP-1"));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return window->settingWindow()->currentDevice() && window->settingWindow()->isCurrentDeviceConnected(); },
        kWaitMs));
    KXSetting *settings = window->settingWindow();
    EXPECT_EQ(KXSetting::GetInstance(), settings);
    EXPECT_EQ(settings->mainWindow(), window.get());
    // The device views reach the window, and the window the canvas.
    ASSERT_TRUE(DeviceViewServices::instance().settingsWindow);
    EXPECT_EQ(DeviceViewServices::instance().settingsWindow(), settings);
    EXPECT_TRUE(SettingsWindowServices::instance().openCalibrationDialog);

    window->toolbar()->settingButton()->click();
    ASSERT_TRUE(settings->isVisible());
    KXDevice *device = settings->currentDevice() ? settings->currentDevice()->sharedDevice().data() : nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil([device] { return !device->isBusy(); }, kWaitMs));
    simulated->clearRequests();

    auto *mode = settings->findChild<QComboBox *>(QStringLiteral("lightControlComboBox"));
    auto *brightness = settings->findChild<QSlider *>(QStringLiteral("brightnessSlider"));
    ASSERT_TRUE(mode && brightness);
    mode->setCurrentIndex(mode->currentIndex() == 0 ? 1 : 0);
    brightness->setValue(brightness->value() == 30 ? 31 : 30);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return !commandsTagged(simulated, "QUCMD").isEmpty() && !commandsTagged(simulated, "LIG").isEmpty(); },
        kWaitMs))
        << simulated->transcript().toStdString();
    EXPECT_EQ(quint8(commandsTagged(simulated, "QUCMD").first().at(10)), mode->currentIndex() == 0 ? 0x11 : 0x1F);
    EXPECT_EQ(quint8(commandsTagged(simulated, "LIG").last().at(10)), quint8(brightness->value()));
    settings->hide();
}

// The OBS Studio switch of the Plugins page, clicked by the user for a pad whose category it
// governs: the category shows while it is on, also at the next start, and stays away once off.
TEST_F(MainWindowTest, TheOBSStudioCategoryFollowsTheSettingsSwitchAcrossRestarts)
{
    KXPluginManager::instance()->setPrivatePluginsPath(TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins/"));
    KXPluginManager::instance()->setNodeProgram(QStringLiteral("/bin/true"));
    const QString model = QStringLiteral("Gravlo");
    const QString serial = QStringLiteral("GR-1");
    const auto listed = [this] {
        QTreeWidgetItem *record = actionListRow(QStringLiteral("com.quenby.trevix.obsstudio.record"));
        return record && !record->isHidden() && record->parent() && !record->parent()->isHidden();
    };
    // The list has been filtered for the pad: its core category shows.
    const auto filtered = [this] {
        KXActionTreeWidget *list = window->actionList();
        return list->topLevelItemCount() > 0 && !list->topLevelItem(0)->isHidden()
               && window->settingWindow()->isCurrentDeviceConnected();
    };
    const auto start = [&] {
        showDeviceKeys(model, serial);
        return TestEnvironment::processEventsUntil(filtered, kWaitMs);
    };
    const auto clickSwitch = [this] {
        KXSetting *settings = window->settingWindow();
        window->toolbar()->settingButton()->click();
        const QString tab = LanguageUtilities::text("Plugins", QStringLiteral("插件"));
        for (QToolButton *button : settings->findChildren<QToolButton *>())
            if (button->text() == tab && button->isVisibleTo(settings))
                button->click();
        QCheckBox *box = settings->obsPluginCheckBox();
        if (!box->isVisibleTo(settings))
            return false;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(9, box->height() / 2));
        settings->hide();
        return true;
    };

    ASSERT_TRUE(start());
    EXPECT_FALSE(listed());
    ASSERT_TRUE(clickSwitch());
    ASSERT_TRUE(TestEnvironment::processEventsUntil(listed, kWaitMs));
    quitWindow();

    ASSERT_TRUE(start());
    EXPECT_TRUE(TestEnvironment::processEventsUntil(listed, kWaitMs)) << "the switch is still on at the next start";
    ASSERT_TRUE(clickSwitch());
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !listed(); }, kWaitMs));
    quitWindow();

    ASSERT_TRUE(start());
    EXPECT_FALSE(listed());
}

TEST_F(MainWindowTest, TheLayoutChoiceSwitchesAConnectedVarnokKeyboard)
{
    auto simulated = attach(QStringLiteral("VarnokPro"), QStringLiteral("KB-1"));
    Utilities::saveCurrentDevice(QStringLiteral("VarnokPro"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("KB-1"));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return window->canvas()->getDeviceWidget(QStringLiteral("VarnokPro"), QStringLiteral("KB-1")) != nullptr; },
        kWaitMs));
    KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(QStringLiteral("VarnokPro"), QStringLiteral("KB-1"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([view] { return view->isDeviceOpen(); }, kWaitMs));
    KeyboardLayoutSetting *choice = KeyboardLayoutSetting::instance();
    ASSERT_NE(choice, nullptr);
    // The keyboard took the stored choice (Mac until one is made) and, asked for its
    // information, reports that layout back.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !commandsTagged(simulated, "INFO").isEmpty(); }, kWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(choice->currentText(), QStringLiteral("Mac"));
    for (const QString &layout : {QStringLiteral("Mac"), QStringLiteral("Windows")}) {
        SCOPED_TRACE(layout.toStdString());
        simulated->clearRequests();
        const QString other = layout == QLatin1String("Windows") ? QStringLiteral("Mac") : QStringLiteral("Windows");
        if (choice->currentText() == layout)
            choice->setCurrentText(other);
        simulated->clearRequests();
        choice->setCurrentText(layout);
        const char letter = layout == QLatin1String("Windows") ? 'W' : 'M';
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                const QList<QByteArray> sent = commandsTagged(simulated, "CPOS");
                return !sent.isEmpty() && sent.last().size() > 10 && sent.last().at(10) == letter;
            },
            kWaitMs))
            << simulated->transcript().toStdString();
        EXPECT_EQ(Utilities::settingsValue(QStringLiteral("varnok/osCombox")).toInt(), layout == QLatin1String("Windows") ? 0 : 1);
    }
}

// The Varnok keyboard's own operating-system switch, as the keyboard reports it: the
// settings window's box and the stored choice follow the keyboard each time.
TEST_F(MainWindowTest, TheKeyboardsOwnOperatingSystemSwitchReachesTheSettingsWindow)
{
    Utilities::setSettingsValue(QStringLiteral("varnok/osCombox"), 1);
    auto simulated = attach(QStringLiteral("VarnokPro"), QStringLiteral("KB-OS"));
    Utilities::saveCurrentDevice(QStringLiteral("VarnokPro"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("KB-OS"));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] {
            KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(QStringLiteral("VarnokPro"), QStringLiteral("KB-OS"));
            return view && view->isDeviceOpen();
        },
        kWaitMs));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !commandsTagged(simulated, "INFO").isEmpty(); }, kWaitMs));
    struct Case
    {
        const char *name;
        int code;
        int value;
        int chosen; // 0 Windows, 1 Mac
    };
    const Case cases[] = {
        {"switched to Windows", 87, 73, 0},
        {"switched to Mac", 77, 65, 1},
        {"Windows again", 87, 73, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        simulated->injectKeyEvent(c.code, c.value);
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                KXSetting *setting = window->madeSettingWindow();
                return setting && setting->osComboBox()->currentIndex() == c.chosen;
            },
            kWaitMs));
        EXPECT_EQ(window->madeSettingWindow()->osComboBox()->currentText(), c.chosen == 0 ? "Windows" : "Mac");
        EXPECT_EQ(settings().value(QStringLiteral("varnok/osCombox")).toInt(), c.chosen);
    }
}

// The operating system picked for a keyboard in the settings window is the one the next
// start of the real program shows and keeps: the keyboard is told the stored choice before
// it reports its layout, so nothing writes the other one back (Varnok Pro and Tolvane share
// the choice).
TEST_F(MainWindowTest, TheKeyboardsOperatingSystemChoiceSurvivesARestart)
{
    struct Case
    {
        const char *model;
        int picked; // 0 Windows, 1 Mac
    };
    for (const Case &c : {Case{"VarnokPro", 0}, Case{"VarnokPro", 1}, Case{"Tolvane", 0}, Case{"Tolvane", 1}}) {
        const QString model = QString::fromLatin1(c.model);
        SCOPED_TRACE(std::string(c.model) + (c.picked ? " Mac" : " Windows"));
        const QString serial = SimulatedDeviceStartup::descriptionForModel(model)->serialNumber;
        // The first run: the user picks the system on the Device page.
        Utilities::setSettingsValue(QStringLiteral("varnok/osCombox"), 1 - c.picked);
        attach(model, serial);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        makeWindow();
        window->connectToDevices();
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, serial);
                return view && view->isDeviceOpen();
            },
            kWaitMs));
        QTest::qWait(500); // the keyboard has answered its information request
        QComboBox *box = window->settingWindow()->osComboBox();
        box->setCurrentIndex(c.picked);
        EXPECT_EQ(settings().value(QStringLiteral("varnok/osCombox")).toInt(), c.picked);
        quitWindow();

        // The next start of the program, with the keyboard plugged in again.
        {
            RunningTrevix trevix({QStringLiteral("--simulate-device"), model});
            ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
            ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("Open USB device successfully")); }, 30000))
                << lastRunLog().toStdString();
            QTest::qWait(3000); // the keyboard has been told the choice and has reported its layout
            EXPECT_TRUE(trevix.isRunning());
        }
        EXPECT_EQ(QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat).value(QStringLiteral("varnok/osCombox")).toInt(),
                  c.picked);
    }
}

// A keyboard view made after the operating system was chosen (stored from an earlier run, or
// picked in the settings window since the start) starts from that choice: its full keyboard
// picture is the chosen system's. The keyboard tells neither its link nor its own layout
// here, so the choice is the user's alone.
TEST_F(MainWindowTest, AKeyboardViewMadeLaterShowsTheOperatingSystemChosenBefore)
{
    struct Case
    {
        const char *name;
        int stored; // -1: nothing stored
        int picked; // -1: the settings window is left alone
        int shown;
    };
    const Case cases[] = {
        {"nothing stored: Mac", -1, -1, 1},
        {"Windows stored", 0, -1, 0},
        {"Windows picked", 1, 0, 0},
        {"Mac picked", 0, 1, 1},
    };
    const QString model = QStringLiteral("VarnokPro");
    const QString serial = QStringLiteral("KB-2");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored < 0)
            Utilities::removeSettingsValue(QStringLiteral("varnok/osCombox"));
        else
            Utilities::setSettingsValue(QStringLiteral("varnok/osCombox"), c.stored);
        auto simulated = attach(model, serial);
        simulated->setReply("LINK", {});
        simulated->setReply("INFO", {});
        makeWindow();
        KXActionCanvasWidget *canvas = window->canvas();
        ASSERT_EQ(canvas->getDeviceWidget(model, serial), nullptr);
        if (c.picked >= 0)
            window->settingWindow()->osComboBox()->setCurrentIndex(c.picked);
        window->connectToDevices();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return canvas->getDeviceWidget(model, serial) != nullptr; },
                                                        kWaitMs));
        KXDeviceDisplayWidget *view = canvas->getDeviceWidget(model, serial);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([view] { return view->isDeviceOpen(); }, kWaitMs));
        EXPECT_EQ(window->settingWindow()->osComboBox()->currentIndex(), c.shown);
        EXPECT_EQ(view->osIndex(), c.shown);

        ASSERT_NE(view->keyboardToggleButton(), nullptr);
        view->keyboardToggleButton()->click();
        ASSERT_TRUE(view->isKeyboardPictureExpanded());
        const QImage expected(KXDeviceDisplayWidget::keyboardPicturePath(0, c.shown));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(view->keyboardPicture()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        quitWindow();
    }
}

// A key-cap skin chosen on the settings window's skin page redraws the keyboard scene's skin
// keys on the keyboard's view at once, with the chosen skin's pictures.
TEST_F(MainWindowTest, AKeycapSkinChosenInTheSettingsWindowRedrawsTheKeyboardsSkinKeys)
{
    const QString model = QStringLiteral("VarnokPro");
    const QString serial = QStringLiteral("KB-1");
    // Two built-in skins beside the program.
    const QString builtIn = QCoreApplication::applicationDirPath() + QStringLiteral("/skin");
    const auto removeSkins = qScopeGuard([builtIn] { QDir(builtIn).removeRecursively(); });
    for (int slot : {1, 2}) {
        for (int set = 0; set < 2; ++set) {
            for (int key = 1; key <= 6; ++key) {
                const QString path = builtIn + QStringLiteral("/z-Style%1/%2_%3.jpg").arg(slot).arg(set).arg(key);
                QDir().mkpath(QFileInfo(path).absolutePath());
                QImage picture(8, 4, QImage::Format_RGB32);
                picture.fill(slot == 1 ? Qt::blue : Qt::red);
                ASSERT_TRUE(picture.save(path, "JPG"));
            }
        }
    }
    Utilities::saveSkinCap(0);
    // The keyboard shows its keyboard scene.
    auto simulated = attach(model, serial);
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    {
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData shown = store->createProfile(model, serial);
        QJsonObject manifest = QJsonDocument::fromJson(TestEnvironment::readFile(shown.manifestPath)).object();
        manifest.insert(QStringLiteral("Name"), QStringLiteral("Keyboard"));
        manifest.insert(QStringLiteral("IsKeyBoard"), true);
        TestEnvironment::writeFile(shown.manifestPath, QJsonDocument(manifest).toJson());
        ASSERT_TRUE(Utilities::saveDeviceConfig(model, shown.folderName, shown.folderPath, serial, QString()));
        KXProfileManager::release();
    }
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window->canvas()->getDeviceWidget(model, serial) != nullptr; },
                                                    kWaitMs));
    KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, serial);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([view] { return view->isDeviceOpen(); }, kWaitMs));
    ASSERT_TRUE(KXDeviceDisplayWidget::isKeyboardScene(view->pageBar()->getCurrentMainProfilePath()));
    const auto skinKeyPictures = [view] {
        QStringList pictures;
        for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
            if (key->objectName() == QLatin1String("VarnokUKnow") && key->getController() == QLatin1String("Keypad")
                && key->getThisActionUUID() == QLatin1String("com.quenby.trevix.system.hotkey"))
                pictures.append(key->getStates().at(0).toObject().value(QStringLiteral("Image")).toString());
        }
        return pictures;
    };

    window->toolbar()->settingButton()->click();
    KXSetting *settings = window->settingWindow();
    ASSERT_TRUE(settings->isVisible());
    auto *page = settings->findChild<VarnokProKeycapSkinWidget *>();
    ASSERT_NE(page, nullptr);
    auto *chooser = page->skinComboBox();
    ASSERT_EQ(chooser->count(), 2);
    ASSERT_EQ(chooser->currentIndex(), 0);
    // The user steps the chooser to the second skin.
    QTest::keyClick(chooser, Qt::Key_Down);
    ASSERT_EQ(chooser->currentIndex(), 1);
    const QStringList chosen = VarnokProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths();
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_TRUE(chosen.first().contains(QStringLiteral("z-Style2"))) << chosen.first().toStdString();
    const QStringList shown = skinKeyPictures();
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown, chosen.mid(0, 6));
    EXPECT_EQ(view->skinCapIndex(), 1);
    settings->hide();
}

namespace {

KXSetting *settingsWindowBeingBuilt()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *setting = qobject_cast<KXSetting *>(top); setting && !setting->isBuilt())
            return setting;
    }
    return nullptr;
}

int settingsWindows()
{
    int count = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        count += qobject_cast<KXSetting *>(top) != nullptr;
    return count;
}

} // namespace

TEST_F(MainWindowTest, TheSettingsWindowIsBuiltInTurnsAfterTheFirstShowAndFinishedWhenAskedFor)
{
    makeWindow();
    QList<KXSetting *> wired;
    window->whenSettingWindowMade([&wired](KXSetting *setting) { wired.append(setting); });
    EXPECT_EQ(settingsWindows(), 0);
    window->show();
    // After the first show the window is built over several turns, given out to no one meanwhile.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([] { return settingsWindowBeingBuilt() != nullptr; }, kWaitMs));
    KXSetting *building = settingsWindowBeingBuilt();
    EXPECT_EQ(window->madeSettingWindow(), nullptr);
    EXPECT_TRUE(wired.isEmpty());
    // Asked for now, it is finished and wired at once.
    EXPECT_EQ(KXSetting::GetInstance(), building);
    EXPECT_TRUE(building->isBuilt());
    EXPECT_EQ(window->madeSettingWindow(), building);
    EXPECT_EQ(wired, QList<KXSetting *>{building});
    EXPECT_EQ(building->mainWindow(), window.get());
    ASSERT_NE(KeyboardLayoutSetting::instance(), nullptr);
    EXPECT_EQ(DeviceViewServices::instance().settingsWindow(), building);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    EXPECT_EQ(settingsWindows(), 1);
    EXPECT_EQ(wired.size(), 1);

    // Left alone, the turns finish it whole and wired, one window.
    window.reset();
    EXPECT_EQ(settingsWindows(), 0);
    makeWindow();
    wired.clear();
    window->whenSettingWindowMade([&wired](KXSetting *setting) { wired.append(setting); });
    window->show();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    ASSERT_NE(window->madeSettingWindow(), nullptr);
    EXPECT_TRUE(window->madeSettingWindow()->isBuilt());
    EXPECT_EQ(wired, QList<KXSetting *>{window->madeSettingWindow()});
    EXPECT_EQ(settingsWindows(), 1);
    EXPECT_NE(KeyboardLayoutSetting::instance(), nullptr);

    // A main window that goes while its settings window is half built takes it along.
    window.reset();
    makeWindow();
    window->show();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([] { return settingsWindowBeingBuilt() != nullptr; }, kWaitMs));
    window.reset();
    EXPECT_EQ(settingsWindows(), 0);
    EXPECT_EQ(KXSetting::GetInstance(), nullptr);
}

namespace {

// What a reset box showed, and how it was answered.
struct ResetBoxSeen
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString text;
};

// Clicks the button; the box that opens is looked at and answered by the answer.
ResetBoxSeen answerResetBox(QPushButton *button, const std::function<void(QMessageBox *box)> &answer)
{
    ResetBoxSeen seen;
    QTimer::singleShot(0, [&seen, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.text = box->text();
        answer(box);
    });
    button->click();
    return seen;
}

} // namespace

// Settings › General: "Reset Data" and "Reset Current Device" ask with OK and Cancel in every
// edition, Cancel first; Cancel, Escape and the box's close button delete nothing and do not
// restart, and the text names what goes. Only OK resets.
TEST_F(MainWindowTest, TheResetBoxesOfTheSettingsDeleteNothingButOnOk)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    for (const QString edition : {QString(), QStringLiteral("VENTIK-ONE")}) {
        SCOPED_TRACE(edition.isEmpty() ? std::string("default edition") : edition.toStdString());
        const QString editionFile = TestEnvironment::currentHome() + QStringLiteral("/edition.json");
        TestEnvironment::writeFile(editionFile, QJsonDocument(QJsonObject{{"SoftwareUUID", edition}}).toJson());
        KXCoreConfiguration::setCoreConfigurationFilePath(edition.isEmpty() ? QString() : editionFile);
        Utilities::updateResetDataState(false);
        Utilities::updateResetCurrentDataState(false);
        makeWindow();
        int exits = 0;
        window->setApplicationExit([&exits](int) { ++exits; });
        int restarts = 0;
        window->setRestartStart([&restarts](const QString &, const QStringList &) { ++restarts; });
        KXSetting *setting = window->settingWindow();
        ASSERT_NE(setting, nullptr);
        auto *resetData = setting->findChild<QPushButton *>(QStringLiteral("resetDataButton"));
        auto *resetDevice = setting->findChild<QPushButton *>(QStringLiteral("resetDeviceButton"));
        ASSERT_NE(resetData, nullptr);
        ASSERT_NE(resetDevice, nullptr);

        const QList<std::pair<const char *, std::function<void(QMessageBox *)>>> refusals{
            {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }},
            {"the close button", [](QMessageBox *box) { box->close(); }},
            {"Cancel", [](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); }},
            {"Return on the default button", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); }},
        };
        for (QPushButton *button : {resetData, resetDevice}) {
            for (const auto &[how, answer] : refusals) {
                SCOPED_TRACE(std::string(how) + " on " + button->objectName().toStdString());
                const ResetBoxSeen seen = answerResetBox(button, answer);
                EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
                EXPECT_EQ(seen.defaultButton, QMessageBox::Cancel);
                EXPECT_TRUE(seen.text.contains(QStringLiteral("scene"))) << seen.text.toStdString();
                EXPECT_TRUE(seen.text.contains(button == resetData ? QStringLiteral("every device")
                                                                   : QStringLiteral("current device")))
                    << seen.text.toStdString();
                QCoreApplication::processEvents();
                EXPECT_FALSE(Utilities::isResetData());
                EXPECT_FALSE(Utilities::isResetCurrentData());
                EXPECT_EQ(exits, 0);
            }
        }
        answerResetBox(resetData, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        QCoreApplication::processEvents();
        EXPECT_TRUE(Utilities::isResetData());
        EXPECT_EQ(exits, 1);
        window.reset();
        EXPECT_EQ(restarts, 1);
        quitWindow();
    }
    KXCoreConfiguration::setCoreConfigurationFilePath(QString());
    Utilities::updateResetDataState(false);
}

// The settings window built after the window's first show writes no screen-off time the user did
// not choose: a stored time none of the entries lists is shown as it is, in an entry of its
// own, and stays stored; only the entry the user then picks is stored.
TEST_F(MainWindowTest, TheSettingsWindowShowsTheStoredScreenOffTimeAndStoresOnlyTheUsersChoice)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    const QString key = QStringLiteral("ScreenOffTime/PirrelProPP-1");
    struct Case
    {
        const char *name;
        QVariant stored; // invalid: none stored for the device
        QString shown;
        QVariant storedAfter;
        bool extraEntry;
    };
    const Case cases[] = {
        {"a time no entry lists", qint64(600000), QStringLiteral("10 minutes"), qint64(600000), true},
        {"a time in seconds", qint64(90000), QStringLiteral("1.5 minutes"), qint64(90000), true},
        {"a listed time", qint64(300000), QStringLiteral("5 minutes"), qint64(300000), false},
        {"follow the system", qint64(-10087), QStringLiteral("Follow the system"), qint64(-10087), false},
        {"never", qint64(0), QStringLiteral("Never"), qint64(0), false},
        {"nothing stored", QVariant(), QStringLiteral("Never"), QVariant(), false},
    };
    auto simulated = attach(QStringLiteral("PirrelPro"), QStringLiteral("PP-1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Utilities::saveCurrentDevice(QStringLiteral("PirrelPro"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("PP-1"));
        Utilities::removeSettingsValue(key);
        if (c.stored.isValid())
            Utilities::setSettingsValue(key, c.stored);
        makeWindow();
        window->show();
        window->connectToDevices();
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [this] {
                return !window->deferredStartPending() && window->madeSettingWindow()
                       && window->madeSettingWindow()->isCurrentDeviceConnected();
            },
            kWaitMs));
        auto *screenOff = window->madeSettingWindow()->findChild<QComboBox *>(QStringLiteral("screenOffComboBox"));
        ASSERT_NE(screenOff, nullptr);
        EXPECT_EQ(screenOff->currentText(), c.shown);
        // The entry of its own is there only for a time no entry lists.
        EXPECT_EQ(screenOff->count(), c.extraEntry ? 9 : 8);
        EXPECT_EQ(Utilities::containsSettingsValue(key), c.storedAfter.isValid());
        if (c.storedAfter.isValid())
            EXPECT_EQ(Utilities::settingsValue(key).toLongLong(), c.storedAfter.toLongLong());

        // The user picks the first entry with the keyboard: that one is stored and sent.
        window->toolbar()->settingButton()->click();
        screenOff->setFocus();
        QTest::keyClick(screenOff, Qt::Key_Home);
        EXPECT_EQ(screenOff->currentText(), QStringLiteral("1 minute"));
        EXPECT_EQ(Utilities::settingsValue(key).toLongLong(), 60000);
        EXPECT_EQ(window->madeSettingWindow()->currentDevice()->sharedDevice()->getScreenOffTime(), 60000);
        window->madeSettingWindow()->close();
        window.reset();
        Utilities::removeSettingsValue(key);
    }
}

// Starts of the real program with a Varnok Pro as the current device keep the language the
// user chose: the settings window each start builds offers the keyboard's Chinese only while
// the interface is in Chinese, and storing is the user's pick alone. A later start with another
// device is still in English.
TEST_F(MainWindowTest, StartsWithAVarnokProKeepTheChosenLanguage)
{
    const QString english = QString::number(Utilities::getEnglishCode(KXCoreConfiguration::getSoftwareUUID()));
    ASSERT_NE(english, QStringLiteral("-1"));
    Utilities::setSettingsValue(QStringLiteral("TrevixLanguage/language"), english.toInt());
    const auto stored = [] {
        return QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat)
            .value(QStringLiteral("TrevixLanguage/language"))
            .toString();
    };
    for (const char *model : {"VarnokPro", "VarnokPro", "Tazmer"}) {
        SCOPED_TRACE(model);
        Utilities::saveCurrentDevice(QString::fromLatin1(model));
        RunningTrevix trevix({QStringLiteral("--simulate-device"), QString::fromLatin1(model)});
        ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("Start timing: settings window made")); }, 60000))
            << lastRunLog().toStdString();
        QTest::qWait(500);
        EXPECT_TRUE(trevix.isRunning());
        EXPECT_EQ(stored(), english);
    }
}
