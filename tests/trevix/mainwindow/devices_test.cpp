// Scanning, admission and release of devices, their start-up packets, the current-device
// switch, and a key press from the key-press socket running a placed action.
#include "mainwindowfixture.h"
#include "devicecontrollertestsupport.h"

#include "kxlibrary/protocol/deviceprotocol.h"
#include "actions/pluginactionlookup.h"
#include "actionlist/kxactionstatedatabasemanager.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/deviceadmission.h"
#include "capture/kxuploaddialog.h"
#include "controls/kxradiobutton.h"
#include "canvas/kxactioncanvaswidget.h"
#include "capture/kxuploaddialog.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "devicebar/kxdebugger.h"
#include "devicebar/kxdeviceconnectlabel.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "deviceview/simulateddevicestartup.h"
#include "devicemodels/catalogueservices.h"
#include "devicebar/kxdeviceaddress.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "mainwindow/keypresssocket.h"
#include "settings/kxsetting.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

namespace {

// Builds the JSON form of one interface record. The serial number is the same in each record, so
// two table rows differ in nothing but the ids, the usage page and the usage.
QJsonObject record(int vid, int pid, int usagePage, int usage)
{
    return {{"VID", vid}, {"PID", pid}, {"SerialNumber", "S"}, {"UsagePage", usagePage}, {"Usage", usage}};
}

// Filters the device's recorded requests down to the payloads of plain command packets, keeping
// their order of arrival; requests of another kind, such as pictures, are left out. The list is a
// copy made at the moment of the call, so a wait has to call this again in its condition to see
// packets that arrive later.
QList<QByteArray> commandPayloads(const std::shared_ptr<KXSimulatedDevice> &device)
{
    QList<QByteArray> payloads;
    for (const KXSimulatedRequest &request : device->requests()) {
        if (request.record.command == ImageStructCommand::CommandPacket)
            payloads.append(request.record.payload);
    }
    // An empty list means that no command packet has been recorded since the last clearRequests().
    return payloads;
}

// The built-in actions' plug-in folder (the "Trevix" group) does not ship yet, so the
// manager would count every built-in action as removed; this lookup knows them all.
class BuiltinActionsPresent : public PluginActionLookup
{
public:
    // False for whatever pair is asked about, so an action that a test places is not taken for one
    // whose plug-in was uninstalled.
    bool isPluginRemoved(const QString &, const QString &) const override { return false; }
    // The two finders know no folder and no data: an empty path and an empty object are the
    // answers for any identifier.
    QString findPluginPathByUUID(const QString &) const override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) const override { return QJsonObject(); }
};

} // namespace

// Checks the filter that decides which interface records are worth opening at all. It needs
// neither a window nor a simulated device, since the decision rests on the record alone.
TEST(MainWindowDevices, CandidateInterfaces)
{
    struct Case
    {
        QJsonObject record;
        bool candidate;
    };
    // Neighbouring rows differ in as little as possible. With the ids 0x5548:0x1028 and usage 1,
    // the pages 0xFFA0 and 0x8C are taken and 0xFF00 is not; with page 0xFFA0, usage 1 is taken
    // and usage 2 is not. The last row is a record with no values at all, which must be refused
    // and not read as a match.
    const std::vector<Case> cases = {
        {record(0x5548, 0x1028, 0xFFA0, 1), true},  {record(0x5548, 0x1028, 0x8C, 1), true},
        {record(0x5548, 0x1028, 0xFF00, 1), false}, {record(0x5548, 0x1028, 0xFFA0, 2), false},
        {record(0x0483, 0x5750, 0x01, 6), true},    {record(0x0483, 0x5751, 0xFFA0, 0), false},
        {QJsonObject{}, false},
    };
    // The failing record is printed as JSON, because the table rows carry no names.
    for (const Case &c : cases)
        EXPECT_EQ(DeviceAdmission::isCandidateInterface(c.record), c.candidate) << QJsonDocument(c.record).toJson().toStdString();
}

// The market check takes the edition, the device's ids and the program's language, and reports a
// mismatch when a device for the Chinese market meets another language. The cases change one input
// at a time around the same device.
TEST(MainWindowDevices, MarketRule)
{
    // (0x5548, 0x1008) is in the built-in China list.
    DeviceAdmission::MarketCheck check = DeviceAdmission::checkMarket("Quenby", 0x5548, 0x1008, "zh_HK", false);
    // Hong Kong Chinese counts as Chinese, so the listed device is accepted under "zh_HK" as well.
    EXPECT_FALSE(check.mismatch);
    check = DeviceAdmission::checkMarket("Quenby", 0x5548, 0x1008, "en", false);
    EXPECT_TRUE(check.mismatch);
    // With a mismatch, the result also carries what the message to the user needs: the wording for
    // the button and the language to switch to.
    EXPECT_EQ(check.buttonLanguage, QStringLiteral("Chinese"));
    EXPECT_EQ(DeviceAdmission::marketMessage(check),
              QStringLiteral("This device is Chinese version (Sales in mainland China only)\nPlease switch the language to "
                             "Simplified/Traditional Chinese.\nFor further questions, please contact your dealer."));
    // The expected index is looked up per edition and not written as a number, so the test holds
    // when an edition orders its languages differently.
    EXPECT_EQ(check.languageIndex, Utilities::getSimplifiedChineseCode("Quenby"));
    EXPECT_EQ(DeviceAdmission::checkMarket("VONTREL", 0x5548, 0x1008, "en", true).languageIndex,
              Utilities::getTraditionalChinesesCode("VONTREL"));
    // Other editions connect whatever the language; 5548:6672 is in no list.
    EXPECT_FALSE(DeviceAdmission::checkMarket("GRAVOS_DECK", 0x5548, 0x1008, "en", false).mismatch);
    // The edition is one that applies the rule and the language is not Chinese, so it is the
    // product id, absent from the list, that lets this device through.
    EXPECT_FALSE(DeviceAdmission::checkMarket("Quenby", 0x5548, 0x6672, "fr", false).mismatch);
    // The key joins the vendor id, product id and serial number with colons, and the ids are
    // written in decimal: 0x5548 is 21832 and 0x1008 is 4104. Code that looks up a pending
    // connection must build its key with this function to get the same form.
    EXPECT_EQ(DeviceAdmission::pendingConnectionKey(0x5548, 0x1008, "SN"), QStringLiteral("21832:4104:SN"));
}

// The probe is called from within connectToDevice(), so a second request made inside it arrives
// while the first is still under way. The counter tells whether that nested request got as far as
// the probe itself.
TEST_F(MainWindowTest, AReentrantRequestForTheSameDeviceIsRefused)
{
    makeWindow();
    auto simulated = attach(QStringLiteral("Tazmer"), QStringLiteral("SER-R"));
    const KXSimulatedDeviceModel &m = simulated->model();
    int nested = 0;
    bool pendingInside = false;
    window->deviceAdmission()->setConnectionProbe([&] {
        // The first call sees 0 and goes on; later calls return here. Without this guard a nested
        // request that was wrongly let through would call itself again without end, instead of
        // failing the count below.
        if (nested++ > 0)
            return;
        // Noted in a variable and checked after the call, as the key is pending just for the
        // duration of the connection.
        pendingInside = window->deviceAdmission()->isConnectionPending(DeviceAdmission::pendingConnectionKey(m.vendorId, m.productId, m.serialNumber));
        window->connectToDevice(m.vendorId, m.productId, m.serialNumber); // refused: under way
    });
    window->connectToDevice(m.vendorId, m.productId, m.serialNumber);
    EXPECT_TRUE(pendingInside);
    EXPECT_EQ(nested, 1); // the nested request never reached the worker's body
    // The key has to be released when the connection ends; if it stayed pending, later requests
    // for this device would be refused as well.
    EXPECT_FALSE(window->deviceAdmission()->isConnectionPending(DeviceAdmission::pendingConnectionKey(m.vendorId, m.productId, m.serialNumber)));
    // One after the other both run.
    window->connectToDevice(m.vendorId, m.productId, m.serialNumber);
    // The second request in sequence reaches the probe again, which raises the counter from 1 to 2
    // and returns at once.
    EXPECT_EQ(nested, 2);
    // Two completed requests for the same device share one view; the second must not add another.
    EXPECT_EQ(window->canvas()->deviceWidgets().size(), 1);
}

// The test opens the devices itself and hands their controllers to onDeviceConnected(), so the
// start-up packets can be watched without a scan by the window.
TEST_F(MainWindowTest, KeyboardGetsTheInfoPacketAndTheDialPadItsStartPacketByteExact)
{
    makeWindow();
    auto keyboard = attach(QStringLiteral("VarnokPro"), QStringLiteral("KB-1"));
    auto dialPad = attach(QStringLiteral("Orvo-Hadrix-Dialpod"), QStringLiteral("DP-1"));
    ASSERT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("VarnokPro")), OriginVarnok);

    for (const auto &simulated : {keyboard, dialPad}) {
        const KXSimulatedDeviceModel &m = simulated->model();
        KXDevice device;
        ASSERT_TRUE(device.open(m.vendorId, m.productId, m.serialNumber, m.usagePage, m.usage, 0)) << m.modelKey.toStdString();
        // The model key is set before the window is told of the connection, because the packet to
        // be sent depends on the model.
        device.setCurrentDeviceUUID(m.modelKey);
        // Drops what the opening itself sent, so that a match below comes from
        // onDeviceConnected().
        simulated->clearRequests();
        window->onDeviceConnected(ControllerTest::controllerOf(&device));
        QByteArray expected = QByteArray::fromHex("4352540000494e464f"); // "CRT", two zeros, "INFO"
        if (simulated == dialPad) {
            // The length is given because the text holds zero bytes; without it the array would
            // end after "CRT". The 12 bytes are followed by 52 zeros, which makes a packet of 64
            // bytes.
            expected = QByteArray("CRT\0\0KEY\0\0ST", 12);
            expected.append(QByteArray(52, '\0'));
        }
        // The payloads are compared whole, so a packet of the right start but another length does
        // not match. Other packets may come before or after it.
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return commandPayloads(simulated).contains(expected); }, kWaitMs))
            << m.modelKey.toStdString();
        if (simulated == keyboard) {
            EXPECT_EQ(window->settingWindow()->osChoice(), 1);
        }
        // The device object lives for one round of the loop, so it is closed here before it goes
        // out of scope and the next model is opened.
        device.close();
    }
}

// Switching devices may clear the clipboard, but only when its content belongs to this program.
// Two pads of the same model are used, so they are told apart by their serial numbers alone.
TEST_F(MainWindowTest, SwitchingBetweenTwoDevicesKeepsAnotherProgramsClipboard)
{
    makeWindow();
    attach(QStringLiteral("Tazmer"), QStringLiteral("SER-A"));
    attach(QStringLiteral("Tazmer"), QStringLiteral("SER-B"));
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-A"));
    window->connectToDevices();
    // Both labels must be in the picker before the switch, which names its target by label and
    // serial number.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] {
        const QStringList labels = window->sceneBar()->deviceLabels();
        return labels.contains(Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("SER-A")))
            && labels.contains(Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("SER-B")));
    }, kWaitMs));

    bool owned = false;
    // Replaces the question whether the clipboard is the program's own. The variable is captured
    // by reference, so setting it to true further down changes the answer without installing
    // another query.
    window->setClipboardOwnedQuery([&owned] { return owned; });
    QGuiApplication::clipboard()->setText(QStringLiteral("another program's text"));
    const QString labelB = Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("SER-B"));
    window->onUsbDeviceChanged(labelB, QStringLiteral("SER-B"));
    // The text survives while the query says false. The checks after it make sure that the switch
    // did take place: the stored serial number, the view shown and the settings window have moved
    // to SER-B.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("another program's text"));
    EXPECT_EQ(Utilities::getCurrentSerialNumber(), QStringLiteral("SER-B"));
    EXPECT_EQ(window->canvas()->currentDeviceWidget(), window->canvas()->getDeviceWidget(QStringLiteral("Tazmer"), QStringLiteral("SER-B")));
    EXPECT_EQ(window->settingWindow()->displayedSerialNumber(), QStringLiteral("SER-B"));

    // The same switch in the other direction, now with the clipboard owned: this time the text has
    // to go.
    owned = true;
    window->onUsbDeviceChanged(Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("SER-A")), QStringLiteral("SER-A"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // The user's two switches only: the device that connected after the stored one took nothing.
    EXPECT_EQ(window->eventCount(QStringLiteral("onUsbDeviceChanged")), 2);
}

TEST_F(MainWindowTest, EveryDeviceChangeReloadsThatDevicesHiddenActions)
{
    // A model whose action panel shows no tab set (so no controller change reloads its hidden
    // actions), connected by an edition that lists it: the device change itself reloads them.
    const QString other = QStringLiteral("Lubrec");
    // Guards the premise of the test: if this model ever gets a tab set, a controller change would
    // reload the hidden actions and the test would no longer prove anything about the device
    // change.
    ASSERT_TRUE(KXSearchWidget::tabSetOf(other).isEmpty());
    QFile builtIn(KXCoreConfiguration::getCoreConfigurationFilePath());
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    QJsonObject edition = QJsonDocument::fromJson(builtIn.readAll()).object();
    QJsonArray devices = edition.value(QStringLiteral("SupportDevices")).toArray();
    // The edition file is a copy of the built-in one with a single display name added to its list,
    // so the remaining settings stay as they are.
    devices.append(KXCoreConfiguration::getDeviceInfoName(other));
    edition.insert(QStringLiteral("SupportDevices"), devices);
    const QString editionPath = TestEnvironment::currentHome() + QStringLiteral("/CoreConfiguration.json");
    TestEnvironment::writeFile(editionPath, QJsonDocument(edition).toJson());
    KXCoreConfiguration::setCoreConfigurationFilePath(editionPath);
    // The file path is static state and outlives this test. The guard sets it back to the empty
    // string on every way out, including a failed ASSERT, which returns early.
    const auto restoreEdition = qScopeGuard([] { KXCoreConfiguration::setCoreConfigurationFilePath(QString()); });
    attach(QStringLiteral("Tazmer"), QStringLiteral("SER-T"));
    attach(other, QStringLiteral("SER-N"));
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-T"));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        return window->canvas()->getDeviceWidget(QStringLiteral("Tazmer"), QStringLiteral("SER-T")) != nullptr;
    }, kWaitMs * 2));

    const ActionStateMap listed = window->actionList()->traverseAllItemsNonRecursive();
    ASSERT_FALSE(listed.isEmpty());
    ASSERT_FALSE(listed.cbegin()->isEmpty());
    // The plug-in and action are taken from whatever the list holds first, so the test does not
    // depend on a particular built-in action.
    const QString plugin = listed.cbegin().key();
    const QString action = listed.cbegin()->cbegin().key();
    // The two models get opposite states for the same action, 0 for hidden and 1 for shown. That
    // way each switch must change the value, and a reload that did not happen shows up as the
    // previous device's state.
    KXActionStateDatabaseManager::instance()->cacheActionStates(KXCoreConfiguration::getSoftwareUUID(), other,
                                                               ActionStateMap{{plugin, {{action, 0}}}});
    KXActionStateDatabaseManager::instance()->cacheActionStates(KXCoreConfiguration::getSoftwareUUID(),
                                                               QStringLiteral("Tazmer"),
                                                               ActionStateMap{{plugin, {{action, 1}}}});
    // The fallback of -1 differs from both states, so an action missing from the cache cannot pass
    // as hidden.
    const auto shownState = [&] { return window->actionList()->cachedActionState.value(plugin).value(action, -1); };

    window->onUsbDeviceChanged(Trevix::deviceLabel(other, QStringLiteral("SER-N")), QStringLiteral("SER-N"));
    EXPECT_EQ(shownState(), 0) << other.toStdString() << ": its hidden action is hidden";
    window->onUsbDeviceChanged(Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("SER-T")), QStringLiteral("SER-T"));
    EXPECT_EQ(shownState(), 1) << "the Tazmer shows it";
    // Going back to the first model shows that its state is loaded on each change and not just on
    // the first visit.
    window->onUsbDeviceChanged(Trevix::deviceLabel(other, QStringLiteral("SER-N")), QStringLiteral("SER-N"));
    EXPECT_EQ(shownState(), 0);
}

// Follows a key press the whole way: a client writes to the socket, the window finds the key, the
// placed action runs, and a brightness command arrives at the simulated device.
TEST_F(MainWindowTest, KeyPressSocketRunsThePlacedBrightnessAction)
{
    auto simulated = attach(QStringLiteral("Tazmer"), QStringLiteral("SER-K"));
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-K"));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget() != nullptr; }, kWaitMs));
    QList<KXActionCanvasLabel *> keys = window->canvas()->getAllActionCanvasLabel();
    ASSERT_FALSE(keys.isEmpty());
    // Key 0 is the first key in the view's order (top left), whatever its device location.
    KXActionCanvasLabel *first = nullptr;
    for (KXActionCanvasLabel *key : keys) {
        // Locations are the device's own numbering, so index 0 is translated for this model before
        // it is compared.
        if (key->getLocation() == Utilities::mapToDeviceLocation(QStringLiteral("Tazmer"), 0))
            first = key;
    }
    ASSERT_NE(first, nullptr);
    BuiltinActionsPresent builtins;
    PluginActionLookup *managerLookup = PluginActionLookup::instance();
    PluginActionLookup::setInstance(&builtins);
    const auto restore = qScopeGuard([managerLookup] { PluginActionLookup::setInstance(managerLookup); });
    first->AddAction(ActionData(QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"},
                                            {"Name", "Brightness"},
                                            {"Settings", QJsonObject{{"actionIdx", 1}}}}));
    // Connecting and placing the action may already have sent packets; with the record emptied
    // here, the brightness command found below comes from the key press.
    simulated->clearRequests();
    // A picture of the window with the placed action, when asked for (for looking at it).
    if (const QString folder = qEnvironmentVariable("TREVIX_TEST_SCREENSHOTS"); !folder.isEmpty()) {
        window->resize(1120, 800);
        window->grab().save(folder + QStringLiteral("/placed.png"));
    }

    QString answer;
    // The press waits for an answer that the window gives from this thread's event loop. It
    // therefore runs in a thread of its own while the test goes on processing events; called
    // directly, it would block the loop it waits for.
    QThread *client = QThread::create([&answer] { answer = KeyPressSocket::press(KeyPressSocket::defaultPath(), "0"); });
    client->start();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([client] { return client->isFinished(); }, kWaitMs));
    // The thread has finished by now, which a QThread must have before it is deleted. It also
    // makes the answer written by the thread ready to be read here.
    delete client;
    EXPECT_EQ(answer, QStringLiteral("ok"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            // The length of 8 is explicit because the prefix contains zero bytes: three letters,
            // two zeros, three letters. The brightness value behind it is not checked.
            for (const QByteArray &payload : commandPayloads(simulated))
                if (payload.startsWith(QByteArray("CRT\0\0LIG", 8)))
                    return true;
            return false;
        },
        kWaitMs));
    EXPECT_TRUE(QFileInfo(KeyPressSocket::defaultPath()).exists());
    // The mask keeps the three permissions that must be absent on the socket's folder: reading and
    // writing by others, and writing by the group. Comparing with an empty set demands that none
    // of them is present.
    EXPECT_EQ(QFileInfo(QFileInfo(KeyPressSocket::defaultPath()).absolutePath()).permissions()
                  & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
}

// "Save settings to device" of a Trevix[Fesko]: the scene's keys, then the network address
// the user entered on the settings window's address page, then the end of the upload.
// A shown Fesko pad with one action placed, its address stored on the address page, and the
// scene bar's "Save settings to device" button; Save itself is the test's.
class FeskoSaveTest : public MainWindowTest
{
protected:
    // Leaves the fixture ready for a click on Save: the view, the simulated device and the button
    // are set, and the device is idle with an empty record. A failed ASSERT returns from this
    // method alone, so a test calls it inside ASSERT_NO_FATAL_FAILURE to stop as well.
    void showPadWithAnAction()
    {
        const QString model = QStringLiteral("Trevix[Fesko]");
        simulated = attach(model, QStringLiteral("SER-F"));
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(QStringLiteral("SER-F"));
        makeWindow();
        window->connectToDevices();
        // The condition also stores the view. It is used only after the wait has succeeded, when
        // it is not null and its device is open.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return (view = window->canvas()->currentDeviceWidget()) && view->isDeviceOpen(); }, kWaitMs));
        // Installed before the action is placed, and left in place afterwards, because the upload
        // follows later in the test. TearDown() or the test puts the former lookup back.
        PluginActionLookup::setInstance(&builtins);
        const QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelListRef();
        ASSERT_FALSE(keys.isEmpty());
        keys.first()->AddAction(ActionData(QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"},
                                                       {"Name", "Brightness"},
                                                       {"Settings", QJsonObject{{"actionIdx", 1}}}}));
        ASSERT_TRUE(KXDeviceAddress::saveDeviceAddress(address));
        save = window->sceneBar()->findChild<QPushButton *>(QStringLiteral("saveSettings"));
        ASSERT_NE(save, nullptr);
        // The order matters: the connection's own traffic has to end first, and the record is
        // cleared after it. Otherwise late start-up packets would be counted among the records of
        // the upload.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !view->currentController()->isBusy(); }, kWaitMs));
        simulated->clearRequests();
    }

    void TearDown() override
    {
        PluginActionLookup::setInstance(managerLookup);
        MainWindowTest::TearDown();
    }

    // Collects the content of the records with command 10, in which the upload carries the
    // address. The order is that of arrival, so a test can also see an address that was sent
    // twice.
    QList<QByteArray> addressRecords() const
    {
        QList<QByteArray> found;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.command == 10)
                found.append(request.record.extraData1);
        }
        return found;
    }

    BuiltinActionsPresent builtins;
    // Taken when the fixture is built, before a test replaces the lookup, so it holds the one to
    // put back.
    PluginActionLookup *managerLookup = PluginActionLookup::instance();
    QJsonObject address{{"MAC", "00:11:22:33:44:55"}, {"IP Address", "192.168.1.20"}};
    std::shared_ptr<KXSimulatedDevice> simulated;
    KXDeviceDisplayWidget *view = nullptr;
    QPushButton *save = nullptr;
};

TEST_F(FeskoSaveTest, SavingSettingsToTheDeviceCarriesTheAddressOfTheAddressPage)
{
    ASSERT_NO_FATAL_FAILURE(showPadWithAnAction());
    save->click();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !addressRecords().isEmpty(); }, kWaitMs));
    // Exactly one address record is expected, equal byte for byte to the compact JSON of the
    // stored address: no line breaks, no blanks and no padding.
    EXPECT_EQ(addressRecords(), QList<QByteArray>{QJsonDocument(address).toJson(QJsonDocument::Compact)});
}

// The "Configuration Upload" dialog follows the transfer: full, "Upload successful" and Close
// enabled once the device has taken the end record; a device lost part-way, or one that stops
// answering (it takes no record for the dialog's time-out), is said so, and Close is enabled
// as well.
TEST_F(FeskoSaveTest, TheUploadDialogEndsFullOrSaysTheUploadFailed)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    // The time-out is static and is shortened from the 30000 ms restored by the guard to 600 ms.
    // The device that stops answering is then reported well within the wait of 30 seconds below.
    KXUploadDialog::setStallTimeoutMs(600);
    auto restoreTimeout = qScopeGuard([] { KXUploadDialog::setStallTimeoutMs(30000); });
    enum class Device { TakesEverything, Unplugged, StopsAnswering };
    const struct
    {
        const char *name;
        Device device;
    } cases[] = {{"the device takes every record", Device::TakesEverything},
                 {"the device is unplugged during the upload", Device::Unplugged},
                 {"the device stops answering", Device::StopsAnswering}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(showPadWithAnAction());
        // Writes are held before the click, so the upload stops at a record and cannot complete
        // before the test has acted on the device.
        if (c.device != Device::TakesEverything)
            simulated->holdWrites(true);
        save->click();
        KXUploadDialog *dialog = window->uploadDialog();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->maxProgressSize(), 3); // the key, the address and the end record
        // Close stays disabled while the transfer runs; the wait below uses the moment it becomes
        // enabled as the sign that the dialog has reached an end, good or bad.
        EXPECT_FALSE(dialog->isCloseButtonEnabled());
        // Waits until a write really hangs. Without this the device could be unplugged before the
        // upload had begun, which is a different case.
        if (c.device != Device::TakesEverything)
            ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
        if (c.device == Device::Unplugged) {
            // Unplugged first and released second: the held write then meets a device that is
            // gone. In the opposite order it could still succeed.
            simulated->unplug();
            simulated->holdWrites(false);
        }
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return dialog->isCloseButtonEnabled(); }, 30000));
        if (c.device == Device::TakesEverything) {
            EXPECT_EQ(dialog->uploadProgress(), dialog->maxProgressSize());
            EXPECT_EQ(dialog->statusText(), LanguageUtilities::text("UploadSuccessful", QStringLiteral("上传成功")));
            // The upload's three records come first; the keys' own refresh may follow.
            ASSERT_GE(simulated->requests().size(), 3);
            // Index 2 is the third record, after the key and the address. It is compared with the
            // record the device object itself builds for the end of an upload.
            EXPECT_EQ(simulated->requests().at(2).record, view->currentController()->device()->getUploadFinishedCommand());
        } else {
            // A failed upload must not fill the bar, however far it came. The text starts with the
            // failure message, behind which a reason may follow.
            EXPECT_LT(dialog->uploadProgress(), dialog->maxProgressSize());
            EXPECT_TRUE(dialog->statusText().startsWith(LanguageUtilities::text("FailedToUpload", QStringLiteral("上传失败"))))
                << dialog->statusText().toStdString();
        }
        // The reason is checked for the stalled device alone, as this is the one case that ends by
        // the dialog's time-out.
        if (c.device == Device::StopsAnswering)
            EXPECT_TRUE(dialog->statusText().endsWith(LanguageUtilities::text("UploadDeviceNotAnswering", QStringLiteral("设备没有响应。"))))
                << dialog->statusText().toStdString();
        dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        // The hold is lifted only after the dialog has been judged and closed; lifted earlier, the
        // stalled upload could have gone on. The unplugged device was released above.
        if (c.device == Device::StopsAnswering)
            simulated->holdWrites(false);
        PluginActionLookup::setInstance(managerLookup);
        quitWindow();
    }
}

// No device is attached, which separates two refusals: "zero" fails as a number before a device is
// looked for, while "3" is a proper index and fails because no device is shown.
TEST_F(MainWindowTest, KeyPressSocketRefusesNonsense)
{
    makeWindow();
    QString answers[2];
    // Both presses run one after the other in the client thread. The answers are read once that
    // thread has finished, so the array is never used from two threads at the same time.
    QThread *client = QThread::create([&answers] {
        answers[0] = KeyPressSocket::press(KeyPressSocket::defaultPath(), "zero");
        answers[1] = KeyPressSocket::press(KeyPressSocket::defaultPath(), "3");
    });
    client->start();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([client] { return client->isFinished(); }, kWaitMs));
    delete client;
    EXPECT_TRUE(answers[0].startsWith(QLatin1String("error: not a key index"))) << answers[0].toStdString();
    EXPECT_EQ(answers[1], QStringLiteral("error: no device is shown"));
}

// scripts/simulate-key.sh through its small client, as a user runs it: a key the device has
// is pressed ("ok"); an index past its keys, or no index, is an error.
TEST_F(MainWindowTest, SimulateKeyScriptPressesKeysTheDeviceHasAndRefusesOthers)
{
    auto simulated = attach(QStringLiteral("Tazmer"), QStringLiteral("SER-S"));
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-S"));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget() != nullptr; }, kWaitMs));
    // A view can exist before its device is open, so the opening is awaited separately before keys
    // are pressed.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return simulated->isOpen(); }, kWaitMs));

    // Starts the script and returns without waiting for it. The script talks to the window in this
    // very process, so the caller has to keep processing events until it ends. The caller also
    // deletes the returned process.
    const auto run = [](const QString &key) {
        auto *script = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BUILD_DIR"), TestEnvironment::binaryDir());
        script->setProcessEnvironment(environment);
        script->start(QStringLiteral("bash"), {TestEnvironment::sourceDir() + QStringLiteral("/scripts/simulate-key.sh"), key});
        return script;
    };
    struct Case
    {
        QString key;
        int exitCode;
        QString answer;
    };
    // The cases separate an index that is valid but beyond the model's keys, 999, from one that is
    // no index at all, -1. Both end with exit code 1, and the text tells them apart.
    const QList<Case> cases{{QStringLiteral("0"), 0, QStringLiteral("ok")},
                            {QStringLiteral("999"), 1, QStringLiteral("error: Tazmer has no key 999")},
                            {QStringLiteral("-1"), 1, QStringLiteral("error: not a key index")}};
    for (const Case &test : cases) {
        QProcess *script = run(test.key);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([script] { return script->state() == QProcess::NotRunning; }, kWaitMs));
        // Output and errors are joined, so the check does not depend on the stream a message is
        // written to.
        const QString output = QString::fromUtf8(script->readAllStandardOutput() + script->readAllStandardError()).trimmed();
        EXPECT_EQ(script->exitCode(), test.exitCode) << output.toStdString();
        EXPECT_TRUE(output.startsWith(test.answer)) << test.key.toStdString() << ": " << output.toStdString();
        delete script;
    }
}

namespace {

// The (first, second) bytes of every direction command, in order.
QList<QPair<int, int>> directionCommands(const std::shared_ptr<KXSimulatedDevice> &device)
{
    QList<QPair<int, int>> commands;
    for (const QByteArray &payload : commandPayloads(device)) {
        // The prefix takes bytes 0 to 7 and the values stand at 10 and 11, so at least 12 bytes
        // are needed before both may be read. The cast to quint8 keeps a byte above 127 from
        // turning negative.
        if (payload.startsWith(QByteArray("CRT\0\0DIR", 8)) && payload.size() >= 12) // values from byte 10
            commands.append({quint8(payload.at(10)), quint8(payload.at(11))});
    }
    return commands;
}

// True once a mode command with this value has arrived. The value is the single byte at index 10,
// so 11 bytes are enough here, one fewer than for a direction.
bool hasModeCommand(const std::shared_ptr<KXSimulatedDevice> &device, int mode)
{
    for (const QByteArray &payload : commandPayloads(device)) {
        if (payload.startsWith(QByteArray("CRT\0\0MOD", 8)) && payload.size() > 10 && quint8(payload.at(10)) == mode)
            return true;
    }
    return false;
}

} // namespace

TEST_F(MainWindowTest, DirectionAndModeCommandsOfTheDunvelGroup)
{
    struct Case
    {
        const char *model;
        QVariant direction; // invalid: no setting stored
        const char *hardware;
        QList<QPair<int, int>> commands;
        bool currentGeneration;
    };
    // The stored direction and the hardware version together decide what is sent. For the first
    // model, no setting gives the pair 0,1; a stored 1 on V25 gives 0,1 followed by 0,0; on V2 no
    // direction command is sent even though 2 is stored. The other model sends 0,0 alone for a
    // stored 1.
    const std::vector<Case> cases = {
        {"Trevix[Mundrik]", QVariant(), "V3", {{0, 1}}, true},
        {"Trevix[Mundrik]", 1, "V25", {{0, 1}, {0, 0}}, true},
        {"Trevix[Mundrik]", 2, "V2", {}, false},
        {"DunvelV3", 1, "hw v3 board", {{0, 0}}, true},
    };
    makeWindow();
    int round = 0;
    for (const Case &c : cases) {
        QSettings store = settings();
        // Removes what the round before has left, so that the row with an invalid value really
        // starts without a setting. The sync writes the change out before the window reads its own
        // settings.
        store.remove(QStringLiteral("Direction"));
        if (c.direction.isValid())
            store.setValue(QStringLiteral("Direction"), c.direction);
        store.sync();
        // The serial number counts up, from DIR-0 to DIR-3, so each round connects a device not
        // seen before.
        KXSimulatedDeviceModel description = modelFor(QString::fromUtf8(c.model), QStringLiteral("DIR-%1").arg(round++));
        description.hardwareVersion = QString::fromUtf8(c.hardware);
        auto simulated = KXSimulatedDeviceHub::instance().attach(description);
        const KXSimulatedDeviceModel &m = simulated->model();
        KXDevice device;
        device.setSupportGetDeviceVersion(true); // as the view does for these models
        ASSERT_TRUE(device.open(m.vendorId, m.productId, m.serialNumber, m.usagePage, m.usage, 0)) << c.model;
        device.setCurrentDeviceUUID(m.modelKey);
        simulated->clearRequests();
        window->onDeviceConnected(ControllerTest::controllerOf(&device));
        // The mode command serves as the sign that the start-up packets have arrived. The
        // direction list is read after it, which matters most for the row that expects no
        // direction command: without the wait its empty list would prove nothing.
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return hasModeCommand(simulated, 50); }, kWaitMs)) << c.model;
        EXPECT_EQ(directionCommands(simulated), c.commands) << c.model << " " << c.direction.toString().toStdString();
        // The generation is kept under this one name, also in the round with the other model, and
        // must follow the hardware version just reported.
        EXPECT_EQ(Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")], c.currentGeneration) << c.hardware;
        if (!c.direction.isValid()) {
            EXPECT_EQ(settings().value(QStringLiteral("Direction")).toInt(), 0);
        }
        device.close();
    }
}

// A Dunvel seen for the first time: the window builds its view before it opens the device,
// and once the device is open the direction stored for it is the one its buttons show.
TEST_F(MainWindowTest, ADunvelsFirstStartShowsTheDirectionItStores)
{
    int round = 0;
    for (const char *model : {"DunvelV3", "Trevix[Mundrik]"}) {
        SCOPED_TRACE(model);
        QSettings store = settings();
        // A direction left from the round before would hide the case under test, the first start
        // without any stored value.
        store.remove(QStringLiteral("Direction"));
        store.sync();
        const QString serial = QStringLiteral("FIRST-DIR-%1").arg(round++);
        attach(QString::fromUtf8(model), serial);
        Utilities::saveCurrentDevice(QString::fromUtf8(model));
        Utilities::saveCurrentSerialNumber(serial);
        makeWindow();
        window->show();
        window->connectToDevices();
        KXDeviceDisplayWidget *view = nullptr;
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                view = window->canvas()->getDeviceWidget(QString::fromUtf8(model), serial);
                // Asks whether the setting exists and not just for its value, since a missing
                // setting would read as 0 too and the wait would end before it was stored.
                return view && view->isDeviceOpen() && settings().contains(QStringLiteral("Direction"));
            },
            kWaitMs));
        EXPECT_EQ(settings().value(QStringLiteral("Direction")).toInt(), 0);
        ASSERT_NE(view->directionButton(false), nullptr);
        // Direction 0 is shown by the button asked for with false, which carries the highlight
        // colour, while its counterpart has no style of its own. Checking both catches a view that
        // marks the two at once.
        EXPECT_TRUE(view->directionButton(false)->styleSheet().contains(QStringLiteral("#00c1ff")));
        EXPECT_TRUE(view->directionButton(true)->styleSheet().isEmpty());
        if (!qEnvironmentVariableIsEmpty("TREVIX_SCREENSHOT_DIR"))
            view->grab().save(QDir(qEnvironmentVariable("TREVIX_SCREENSHOT_DIR"))
                                    .filePath(QStringLiteral("dunvel-first-start-%1.png").arg(round)));
        // Ends the round by hand: first the window, then the profile manager, then the devices.
        // The view belongs to the window and must not be used after this point.
        window.reset();
        KXProfileManager::release();
        KXSimulatedDeviceHub::instance().detachAll();
    }
}

// A device with two USB interfaces that opens and works is connected in the title from its
// first arrival on (the registry the title asks holds it), and its scene is shown selected; it
// is not detected once unplugged, and connected again when it comes back.
TEST_F(MainWindowTest, ATwoInterfaceDeviceIsConnectedInTheTitleAndItsSceneSelected)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    const QString product = KXCoreConfiguration::getSoftwareName() + QStringLiteral(" - ");
    // An edition that connects both models, so that their ids still name them once unplugged.
    CatalogueServices::Hooks hooks;
    // Any display name counts as supported while the hook is set; the guard brings back the
    // default services, which other tests rely on.
    hooks.isSupportedDisplayName = [](const QString &) { return true; };
    CatalogueServices::setHooks(hooks);
    const auto restore = qScopeGuard([] { CatalogueServices::restoreDefaults(); });
    for (const QString model : {QStringLiteral("TazmerMiniW"), QStringLiteral("VarnokProWUS")}) {
        SCOPED_TRACE(model.toStdString());
        // The serial number ends in the last three letters of the model, TWO-niW and TWO-WUS, so
        // the rounds do not share stored device settings.
        const QString serial = QStringLiteral("TWO-") + model.right(3);
        auto simulated = attach(model, serial);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        makeWindow();
        followPlugs();
        window->connectToDevices();
        KXDeviceDisplayWidget *view = nullptr;
        // The view found here is kept for the whole round, because the same one is expected to
        // open again after the device returns.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return (view = window->canvas()->currentDeviceWidget()) && view->isDeviceOpen(); }, kWaitMs));
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return window->windowTitle() == product + QStringLiteral("Device connected"); }, kWaitMs))
            << window->windowTitle().toStdString();
        // Once the connection's own steps are done (a keyboard's scene is selected again after a
        // moment), the scene is still the one shown as selected.
        TestEnvironment::processEventsUntil([] { return false; }, 1000);
        KXRadioButton *scene = window->sceneBar()->getCurrentClickedButton();
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(scene->isChecked());
        EXPECT_TRUE(scene->isEnabled());

        // Unplugging must change the title back without a new scan being asked for by the test.
        KXSimulatedDeviceHub::instance().detach(simulated);
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return window->windowTitle() == product + QStringLiteral("Device Not Detected!"); }, kWaitMs))
            << window->windowTitle().toStdString();
        // The same model with the same serial number comes back. The title alone would not be
        // enough, so the earlier view must also report its device as open.
        simulated = attach(model, serial);
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return view->isDeviceOpen() && window->windowTitle() == product + QStringLiteral("Device connected"); },
            kWaitMs))
            << window->windowTitle().toStdString();
        quitWindow();
    }
}

// A model whose display name keeps it apart by a blank at an end is labelled without the
// blank, on the device tab and in the device picker: "VarnokPro_0001", not "VarnokPro _0001".
TEST_F(MainWindowTest, ADeviceLabelShowsNoBlankOfItsModelsName)
{
    const struct
    {
        const char *model;
        const char *label;
    } cases[] = {{"VarnokProNewer", "VarnokPro_0001"}, {"QARNVarnokPro", "Varnok Pro_0001"}, {"Tazmer", "Tazmer_0001"}};
    // Each model runs in a window of its own. The serial LBL-0001 appears in the label as _0001,
    // directly behind the name, which is where a blank at the end of a name would show.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        const QString model = QString::fromLatin1(c.model);
        // A model the simulation has no description for cannot be attached, so its row is passed
        // over and the others still run.
        if (!SimulatedDeviceStartup::descriptionForModel(model))
            continue;
        auto simulated = attach(model, QStringLiteral("LBL-0001"));
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(QStringLiteral("LBL-0001"));
        makeWindow();
        window->connectToDevices();
        QList<KXDeviceConnectLabel *> tabs;
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return !(tabs = window->findChildren<KXDeviceConnectLabel *>()).isEmpty(); }, kWaitMs));
        // Both places are checked for the same text: the tooltip of each device tab and the text
        // on the picker.
        for (KXDeviceConnectLabel *tab : tabs)
            EXPECT_EQ(tab->toolTip(), QString::fromLatin1(c.label));
        EXPECT_EQ(window->sceneBar()->devicePicker()->text(), QString::fromLatin1(c.label));
        quitWindow();
    }
}

// The title is driven by direct calls, each with a controller, a flag and a state. StatusNone
// stands for no new report, and the calls build on each other, so their order is part of the test.
TEST_F(MainWindowTest, DialPodTitleKeepsTheLastReportedLinkState)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    makeWindow();
    auto simulated = attach(QStringLiteral("Orvo-Hadrix-Dialpod"), QStringLiteral("POD-1"));
    const KXSimulatedDeviceModel &m = simulated->model();
    KXDevice device;
    ASSERT_TRUE(device.open(m.vendorId, m.productId, m.serialNumber, m.usagePage, m.usage, 0));
    device.setCurrentDeviceUUID(m.modelKey);
    DeviceController *controller = ControllerTest::controllerOf(&device);
    const QString product = KXCoreConfiguration::getSoftwareName() + QStringLiteral(" - ");

    // Nothing has been reported yet, so there is no earlier state to fall back on.
    window->updateWindowTiteDeviceStatus(controller, true, Trevix::StatusNone);
    EXPECT_EQ(window->windowTitle(), product + QStringLiteral("Device Not Detected!"));
    // A reported connection followed by StatusNone leaves the title at connected: the last report
    // is used.
    window->updateWindowTiteDeviceStatus(controller, true, Trevix::StatusConnected);
    window->updateWindowTiteDeviceStatus(controller, true, Trevix::StatusNone);
    EXPECT_EQ(window->windowTitle(), product + QStringLiteral("Device connected"));
    // With the flag false, the new state is remembered but the title stays. The next call, with
    // the flag true and no new state, then shows the device as asleep.
    window->updateWindowTiteDeviceStatus(controller, false, Trevix::StatusSleeping);
    EXPECT_EQ(window->windowTitle(), product + QStringLiteral("Device connected"));
    window->updateWindowTiteDeviceStatus(controller, true, Trevix::StatusNone);
    EXPECT_EQ(window->windowTitle(), product + QStringLiteral("Device asleep"));
    // Without a controller the call changes nothing, although it says connected.
    window->updateWindowTiteDeviceStatus(nullptr, true, Trevix::StatusConnected);
    EXPECT_EQ(window->windowTitle(), product + QStringLiteral("Device asleep"));
    device.close();
}

// The shell's other inputs of the simulated device: knobs by their number as the log names
// them, touches of the strip in the device's own report form, and clear refusals.
TEST_F(MainWindowTest, SimulatedInputsTurnAndPressKnobsAndTouchTheStrip)
{
    auto simulated = attach(QStringLiteral("PirrelProE"), QStringLiteral("SER-KN"));
    Utilities::saveCurrentDevice(QStringLiteral("PirrelProE"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-KN"));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget() != nullptr; }, kWaitMs));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return simulated->isOpen(); }, kWaitMs));
    QStringList logs;
    // The knob inputs are observed through the log lines of the canvas. This is connected before
    // the first input so that no line is missed.
    QObject::connect(window->canvas(), &KXActionCanvasWidget::sigPrintLog, [&logs](const QString &line) { logs << line; });
    DeviceAdmission *admission = window->deviceAdmission();

    // An empty answer means the input was accepted; a refusal returns its text. The inputs take
    // effect later, through the event loop, which is why the log is awaited below.
    EXPECT_EQ(admission->simulateInput(QStringLiteral("knob 1 right 2")), QString());
    EXPECT_EQ(admission->simulateInput(QStringLiteral("knob 4 left")), QString());
    EXPECT_EQ(admission->simulateInput(QStringLiteral("knob 2 press")), QString());
    // A press is a press and a release, each logged as what it is.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return logs.contains(QStringLiteral("Knob 2 released")); }, kWaitMs))
        << logs.join('\n').toStdString();
    // The release of knob 2 belongs to the last input, so the earlier lines have been logged by
    // now and can be counted. Two ticks to the right give two lines, and a turn without a number
    // counts as one tick.
    EXPECT_EQ(logs.count(QStringLiteral("Knob 2 pressed")), 1) << logs.join('\n').toStdString();
    EXPECT_EQ(logs.count(QStringLiteral("Knob 2 released")), 1);
    EXPECT_EQ(logs.count(QStringLiteral("Knob 1 CW")), 2);
    EXPECT_EQ(logs.count(QStringLiteral("Knob 4 CCW")), 1);

    // A tap is a press and a release; a long press releases a second later.
    QSignalSpy reports(ControllerTest::deviceOf(window->canvas()->currentDeviceWidget()->currentController()), &KXDevice::sigReadData);
    EXPECT_EQ(admission->simulateInput(QStringLiteral("tap 250 40")), QString());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return reports.count() == 2; }, kWaitMs));
    for (const QList<QVariant> &report : std::as_const(reports))
        EXPECT_TRUE(report.at(0).toByteArray().startsWith("TP"));
    EXPECT_EQ(admission->simulateInput(QStringLiteral("hold 250 40")), QString());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return reports.count() == 3; }, kWaitMs));
    QElapsedTimer held;
    // The clock starts when the press has been seen, which is a little after it was made, so the
    // measured time may be shorter than the real one. The 100 ms taken off below allow for that.
    held.start();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return reports.count() == 4; }, kWaitMs));
    EXPECT_GE(held.elapsed(), DeviceAdmission::kSimulatedHoldMs - 100);
    EXPECT_EQ(admission->simulateInput(QStringLiteral("swipe left")), QString());
    // What the device received so far, as a script reads it over the socket: the window has
    // written to it by now (this model's keys are parts of its screen, no key images).
    const QRegularExpression counts(QStringLiteral("^ok (\\d+) key images, (\\d+) requests$"));
    const QRegularExpressionMatch counted = counts.match(admission->simulateInput(QStringLiteral("count")));
    ASSERT_TRUE(counted.hasMatch());
    EXPECT_EQ(counted.captured(1).toInt(), simulated->keyImageCount());
    EXPECT_GT(counted.captured(2).toInt(), 0);

    const struct
    {
        // The requests sit just outside what is allowed: knob 5 of four, 0 ticks where 1 is the
        // least, a tap with one coordinate. Only the start of each answer is compared, so it may
        // go on with more detail.
        const char *request;
        const char *answer;
    } refused[] = {{"knob 5 left", "error: PirrelProE has knobs 1 to 4"},
                   {"knob 1 sideways", "error: a knob turns left or right"},
                   {"knob 1 left 0", "error: ticks are 1 to 100"},
                   {"swipe up", "error: a swipe goes left or right"},
                   {"tap 10", "error: a tap needs the point"},
                   {"jump", "error: not a key index: jump"}};
    for (const auto &c : refused)
        EXPECT_TRUE(admission->simulateInput(QLatin1String(c.request)).startsWith(QLatin1String(c.answer))) << c.request;
}

// The script's usage needs no running Trevix.
TEST(SimulateKeyScript, HelpPrintsTheInputsWithoutARunningTrevix)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Neither a built client nor a runtime folder can be found under these paths, so the help has
    // to come from the script alone.
    environment.insert(QStringLiteral("BUILD_DIR"), QStringLiteral("/nonexistent"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/nonexistent"));
    script.setProcessEnvironment(environment);
    // Nothing in this process has to answer here, so a plain blocking wait will do, unlike in the
    // tests that press keys.
    script.start(QStringLiteral("bash"), {TestEnvironment::sourceDir() + QStringLiteral("/scripts/simulate-key.sh"), QStringLiteral("--help")});
    ASSERT_TRUE(script.waitForFinished(10000));
    const QString output = QString::fromUtf8(script.readAllStandardOutput());
    EXPECT_EQ(script.exitCode(), 0);
    for (const char *input : {"knob <n> left|right [ticks]", "knob <n> press", "tap <x> <y>", "hold <x> <y>", "swipe left|right"})
        EXPECT_TRUE(output.contains(QLatin1String(input))) << input << "\n" << output.toStdString();
    // A tap on a screen that acknowledges touches on a full-screen picture says what it sends.
    EXPECT_TRUE(output.contains(QLatin1String("touch acknowledgement"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("\"deviceCoordinates\""))) << output.toStdString();
    // Without an argument the script must fail with exit code 2 and write its usage to the error
    // stream, whereas the help that was asked for goes to standard output with code 0.
    script.start(QStringLiteral("bash"), {TestEnvironment::sourceDir() + QStringLiteral("/scripts/simulate-key.sh")});
    ASSERT_TRUE(script.waitForFinished(10000));
    EXPECT_EQ(script.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(script.readAllStandardError()).contains(QLatin1String("usage:")));
}

// A keyboard scene drives the keyboard through its web page: the inspector, which has no key to
// edit there, goes away when the program starts on it and whenever that keyboard is chosen
// again in the device bar, and comes back for a key pad.
TEST_F(MainWindowTest, AKeyboardSceneTakesTheInspectorAwayAtStartAndWhenItsKeyboardIsChosenAgain)
{
    const QString keyboard = QStringLiteral("VarnokPro");
    const QString pad = QStringLiteral("Tazmer");
    // Used for both starts with the same models and serial numbers, so the second start finds the
    // scene stored by the first. The keyboard is stored as the current device each time.
    const auto start = [&] {
        attach(keyboard, QStringLiteral("KB-WEB"));
        attach(pad, QStringLiteral("PAD-WEB"));
        Utilities::saveCurrentDevice(keyboard);
        Utilities::saveCurrentSerialNumber(QStringLiteral("KB-WEB"));
        makeWindow();
        window->show();
        window->connectToDevices();
    };
    // True when the model's view is the current one, its device is open and the widget is visible.
    // Waiting for the three together avoids judging the inspector in the middle of a switch.
    const auto shown = [this](const QString &model) {
        KXDeviceDisplayWidget *view = window->canvas()->currentDeviceWidget();
        return view && view->getCurrentDeviceUUID() == model && view->isDeviceOpen() && view->isVisible();
    };
    start();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shown(keyboard); }, kWaitMs));
    // Scene changes are saved with a delay; they are written out now so that the manifest is on
    // disk when the test reads it.
    KXProfileManager::instance()->flushPendingProfileSaves();
    QString sceneName, scenePath;
    Utilities::getDeviceConfig(keyboard, sceneName, scenePath, QStringLiteral("KB-WEB"));
    ASSERT_FALSE(scenePath.isEmpty());
    // The window is closed before the manifest is edited, so that the running program cannot write
    // its own version over the change. The next start then reads the edited scene.
    quitWindow();
    const QString manifest = scenePath + QStringLiteral("/manifest.json");
    QJsonObject scene = QJsonDocument::fromJson(TestEnvironment::readFile(manifest)).object();
    scene.insert(QStringLiteral("Name"), QStringLiteral("Keyboard"));
    // This flag turns the stored scene into a keyboard scene. The rest of the manifest is kept as
    // the program wrote it.
    scene.insert(QStringLiteral("IsKeyBoard"), true);
    TestEnvironment::writeFile(manifest, QJsonDocument(scene).toJson());

    start();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shown(keyboard); }, kWaitMs));
    // Kept over the switch to the pad and back: the view is hidden meanwhile, not destroyed, and
    // is checked again at the end.
    KXDeviceDisplayWidget *keyboardView = window->canvas()->currentDeviceWidget();
    ASSERT_TRUE(keyboardView->keyboardWebWidget());
    EXPECT_TRUE(keyboardView->keyboardWebWidget()->isVisible());
    EXPECT_FALSE(window->inspector()->isVisible()) << "the program started on a keyboard scene";

    // The keyboard may be shown before the pad has been admitted, so the pad's label is awaited
    // before it is chosen.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this, &pad] { return window->sceneBar()->deviceLabels().contains(Trevix::deviceLabel(pad, QStringLiteral("PAD-WEB"))); },
        kWaitMs));
    // Emits the chooser's own signal, which takes the same path in the window as a choice in the
    // device bar without depending on where a label is drawn.
    emit window->deviceChooser()->sigSetCurrentDevice(Trevix::deviceLabel(pad, QStringLiteral("PAD-WEB")), QStringLiteral("PAD-WEB"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shown(pad); }, kWaitMs));
    EXPECT_TRUE(window->inspector()->isVisible());

    // The third state matters by itself: the view already exists, so the inspector has to be
    // hidden by the switch and not by the building of the view.
    emit window->deviceChooser()->sigSetCurrentDevice(Trevix::deviceLabel(keyboard, QStringLiteral("KB-WEB")), QStringLiteral("KB-WEB"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shown(keyboard); }, kWaitMs));
    EXPECT_TRUE(keyboardView->keyboardWebWidget()->isVisible());
    EXPECT_FALSE(window->inspector()->isVisible()) << "the keyboard was chosen again";
}
