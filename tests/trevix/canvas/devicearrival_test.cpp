// Devices found and removed through onDeviceConnected / onDeviceDisconnected: simulated
// devices attached and detached, the view reused or adopted, the VENTIK variant corrected
// once, unsupported devices, the dual-interface hand-over and the display command.
#include "canvastestsupport.h"

#include "canvas/deviceadmission.h"

#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/catalogueservices.h"
#include "devicemodels/devicefirmwareflags.h"
#include "deviceview/deviceinterfacesmanage.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrollertestsupport.h"
#include "testenvironment.h"

#include <QLabel>
#include <QSignalSpy>

class DeviceArrivalTest : public CanvasFixture
{
public:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        canvas->setShowArrivalErrors(false);
        canvas->setVariantRetryDelay(0);
    }

    QPointer<DeviceController> arrive(const KXSimulatedDeviceModel &model)
    {
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        return canvas->onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage,
                                         model.usage, 0);
    }

    bool leave(const KXSimulatedDeviceModel &model)
    {
        const bool closed = canvas->onDeviceDisconnected(model.vendorId, model.productId, model.serialNumber);
        KXSimulatedDeviceHub::instance().detach(simulated);
        return closed;
    }

    void TearDown() override
    {
        CanvasFixture::TearDown();
        CatalogueServices::restoreDefaults();
    }

    static void useEditionSupportingAll()
    {
        CatalogueServices::Hooks hooks;
        hooks.isSupportedDisplayName = [](const QString &) { return true; };
        CatalogueServices::setHooks(hooks);
    }

    static void useEdition(const QStringList &names)
    {
        CatalogueServices::Hooks hooks;
        hooks.isSupportedDisplayName = [names](const QString &name) { return names.contains(name); };
        CatalogueServices::setHooks(hooks);
    }

    static KXSimulatedDeviceModel byIds(int vendorId, int productId, const QString &firmware)
    {
        KXSimulatedDeviceModel model;
        model.modelKey = KXCoreConfiguration::getDeviceByVidPid(vendorId, productId);
        model.vendorId = vendorId;
        model.productId = productId;
        model.serialNumber = QStringLiteral("VT0001");
        model.firmwareVersion = firmware;
        return model;
    }
};

TEST_F(DeviceArrivalTest, DetachAndAttachReuseTheViewAndReopenTheDevice)
{
    const KXSimulatedDeviceModel model = modelFor("Tazmer");
    const QPointer<DeviceController> first = arrive(model);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isOpen());
    ASSERT_EQ(canvas->getDeviceWidgetList().size(), 1);
    const QPointer<KXDeviceDisplayWidget> made = canvas->getDeviceWidgetList().first();
    EXPECT_TRUE(canvas->isDeviceConnected("Tazmer", model.serialNumber));
    EXPECT_TRUE(canvas->isDeviceConnected(model.vendorId, model.productId, model.serialNumber));
    EXPECT_EQ(canvas->getDevice("Tazmer", model.serialNumber), first);

    EXPECT_TRUE(leave(model));
    EXPECT_FALSE(canvas->isDeviceConnected("Tazmer", model.serialNumber));
    EXPECT_EQ(canvas->getDeviceWidgetList().size(), 1);
    // Removal of a device no view shows changes nothing.
    EXPECT_FALSE(canvas->onDeviceDisconnected(model.vendorId, model.productId, "OTHER"));

    const QPointer<DeviceController> back = arrive(model);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isOpen());
    ASSERT_EQ(canvas->getDeviceWidgetList().size(), 1);
    EXPECT_EQ(canvas->getDeviceWidgetList().first(), made);
    EXPECT_EQ(made->currentController(), back);
}

TEST_F(DeviceArrivalTest, ASecondReportForAnOpenDeviceWakesAndRefreshesWithoutReopening)
{
    const KXSimulatedDeviceModel model = modelFor("Tazmer");
    const QPointer<DeviceController> first = arrive(model);
    ASSERT_TRUE(first);
    QSignalSpy connected(canvas.get(), &KXActionCanvasWidget::sigDeviceConnected);
    ASSERT_TRUE(processUntil([&] { return connected.count() == 1; })); // the first write
    simulated->clearRequests();
    const QPointer<DeviceController> again = canvas->onDeviceConnected(model.vendorId, model.productId, model.serialNumber,
                                                               model.usagePage, model.usage, 0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(connected.count(), 2);
    EXPECT_EQ(canvas->getDeviceWidgetList().size(), 1);
    // Woken and the keys written again.
    EXPECT_TRUE(processUntil([&] { return simulated->requestCount() > 1; }));
}

TEST_F(DeviceArrivalTest, AViewWithoutSerialNumberAdoptsTheFirstOneOnce)
{
    QSignalSpy renamed(canvas.get(), &KXActionCanvasWidget::sigChangeDisplayDevice);
    KXDeviceDisplayWidget *made = canvas->createDeviceWidget("Tazmer", QString());
    ASSERT_TRUE(made);
    KXSimulatedDeviceModel model = modelFor("Tazmer");
    model.serialNumber = "ABCDEF1234";
    ASSERT_TRUE(arrive(model));
    EXPECT_EQ(made->getCurrentDeviceSerialNumber(), "ABCDEF1234");
    EXPECT_EQ(canvas->getDeviceWidgetList().size(), 1);
    ASSERT_EQ(renamed.count(), 1);
    const QString name = KXCoreConfiguration::getDeviceInfoName("Tazmer");
    EXPECT_EQ(renamed.at(0).at(0).toString(), name);
    EXPECT_EQ(renamed.at(0).at(1).toString(), QString());
    EXPECT_EQ(renamed.at(0).at(2).toString(), name + "_1234");
    EXPECT_EQ(renamed.at(0).at(3).toString(), "ABCDEF1234");
    // Reported again: nothing more to adopt.
    canvas->onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    EXPECT_EQ(renamed.count(), 1);
}

TEST_F(DeviceArrivalTest, TheWrongVentikVariantIsTornDownAndConnectedAgainOnce)
{
    struct Case
    {
        bool storedNewer; // which variant the catalogue resolves first
        QString firmware;
        QString firstModel;
        QString finalModel;
        bool storedAfter;
    };
    const QList<Case> cases = {
        {false, "V3.0.1", "VENTIK-TWO", "VENTIK-TWOV25", true},
        {true, "V2.0.7", "VENTIK-TWOV25", "VENTIK-TWO", false},
        {false, "V2.0.7", "VENTIK-TWO", "VENTIK-TWO", false}, // the right one: kept at once
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firmware.toStdString());
        useEdition({"VENTIK-TWO", "VENTIK-TWO "});
        Utilities::setSettingsValue("greaterThanV2", c.storedNewer);
        const KXSimulatedDeviceModel model = byIds(0x0B00, 0x1001, c.firmware);
        ASSERT_EQ(model.modelKey, c.firstModel);
        QSignalSpy views(canvas.get(), &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal);
        const QPointer<DeviceController> first = arrive(model);
        EXPECT_EQ(Utilities::settingsValue("greaterThanV2", !c.storedAfter).toBool(), c.storedAfter);
        if (c.firstModel == c.finalModel) {
            EXPECT_TRUE(first);
        } else {
            EXPECT_FALSE(first);
            EXPECT_TRUE(canvas->getDeviceWidgetList().isEmpty());
            ASSERT_TRUE(processUntil([&] { return views.count() == 2; }));
        }
        // No further attempts follow.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(views.count(), c.firstModel == c.finalModel ? 1 : 2);
        ASSERT_EQ(canvas->getDeviceWidgetList().size(), 1);
        EXPECT_EQ(canvas->getDeviceWidgetList().first()->getCurrentDeviceUUID(), c.finalModel);
        EXPECT_TRUE(canvas->isDeviceConnected(c.finalModel, model.serialNumber));
        TearDown();
        SetUp();
    }
}

TEST_F(DeviceArrivalTest, AVariantTheEditionLacksIsTriedOnceAndNotAgain)
{
    useEdition({"VENTIK-TWO"});
    Utilities::setSettingsValue("greaterThanV2", false);
    const KXSimulatedDeviceModel model = byIds(0x0B00, 0x1001, "V3.0.1");
    ASSERT_EQ(model.modelKey, "VENTIK-TWO");
    QSignalSpy views(canvas.get(), &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal);
    EXPECT_FALSE(arrive(model));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    // The retry found no model to show; no third attempt follows.
    EXPECT_EQ(views.count(), 1);
    EXPECT_TRUE(canvas->getDeviceWidgetList().isEmpty());
}

TEST_F(DeviceArrivalTest, AnUnsupportedDeviceLosesItsViewUnlessItIsShown)
{
    const KXSimulatedDeviceModel shown = modelFor("Tazmer");
    ASSERT_TRUE(arrive(shown));
    KXSimulatedDeviceModel model = modelFor("Grelp");
    model.writable = false;
    EXPECT_FALSE(arrive(model));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(canvas->getDeviceWidgetList().size(), 1);
    EXPECT_EQ(canvas->getDeviceWidgetList().first()->getCurrentDeviceUUID(), "Tazmer");
}

TEST_F(DeviceArrivalTest, AReturningScreenDisplayPadGetsTheDisplayCommandByteForByte)
{
    const KXSimulatedDeviceModel model = modelFor("Grelp");
    QSignalSpy ready(canvas.get(), &KXActionCanvasWidget::sigDeviceReady);
    ASSERT_TRUE(arrive(model));
    ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
    simulated->clearRequests();
    ASSERT_TRUE(canvas->onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage,
                                          model.usage, 0));
    // The wake-up packet, then the display command record. (The first arrival's own refresh
    // may still add a wake-up of its own on a busy machine.)
    QList<KXSimulatedRequest> dis;
    ASSERT_TRUE(processUntil([&] {
        dis.clear();
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.command == 15 && request.record.payload.endsWith("DIS"))
                dis.append(request);
        }
        return !dis.isEmpty() && dis.last().record.flag;
    }));
    ASSERT_GE(dis.size(), 2);
    EXPECT_FALSE(dis[dis.size() - 2].record.flag);
    const ImageStruct &record = dis.last().record;
    EXPECT_EQ(record.payload.toHex(), QByteArray("4352540000444953"));
    EXPECT_TRUE(record.flag);
    EXPECT_EQ(record.sendParameters, ImageStruct::kDefaultSendParameters);
    EXPECT_FALSE(dis.last().flag);
    EXPECT_EQ(record, DeviceController::displayCommandRecord());
}

TEST_F(DeviceArrivalTest, TheFirmwareProbeSetsTheMundrikFlagIgnoringCase)
{
    // The first probe device the catalogue shows.
    const QList<QPair<int, int>> probes = {{0x5548, 0x6667}, {0x5548, 0x6676}, {0x5548, 0x1009}, {0x5548, 0x1010},
                                           {0x5548, 0x1024}, {0x5548, 0x1030}, {0x5548, 0x1033}, {0x0600, 0x3002},
                                           {0x0300, 0x3015}, {0x1200, 0x2006}, {0x1200, 0x2009}};
    KXSimulatedDeviceModel model;
    for (const auto &ids : probes) {
        model = byIds(ids.first, ids.second, "V3.0.1");
        if (KXActionCanvasWidget::classifyModel(model.modelKey).group != KXActionCanvasWidget::ViewGroup::Unsupported)
            break;
    }
    ASSERT_NE(KXActionCanvasWidget::classifyModel(model.modelKey).group, KXActionCanvasWidget::ViewGroup::Unsupported);
    const QList<QPair<QString, bool>> cases = {{"v25.1", true}, {"hw-v3", true}, {"V2.9", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        model.hardwareVersion = c.first;
        const QPointer<DeviceController> opened = arrive(model);
        ASSERT_TRUE(opened);
        // Asked again now that the device is open; the next report of it runs the probe.
        opened->device()->setSupportGetDeviceVersion(true);
        opened->device()->sendGetHardwareFirmwareVersion();
        ASSERT_TRUE(processUntil([&] { return opened->hardwareFirmwareVersion() == c.first; }));
        Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")] = !c.second;
        ASSERT_EQ(canvas->onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage,
                                            model.usage, 0),
                  opened);
        EXPECT_EQ(bool(Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")]), c.second);
        leave(model);
    }
}

TEST_F(DeviceArrivalTest, TwoDevicesOfOneModelKeepTheirOwnFirmwareFlag)
{
    Utilities::deviceFirmwareFlags().clear();
    KXSimulatedDeviceModel newer = byIds(0x5548, 0x6667, "V3.0.1");
    if (KXActionCanvasWidget::classifyModel(newer.modelKey).group == KXActionCanvasWidget::ViewGroup::Unsupported)
        GTEST_SKIP() << "the edition shows no Mundrik view";
    newer.hardwareVersion = QStringLiteral("hw-V3");
    KXSimulatedDeviceModel older = newer;
    older.serialNumber = QStringLiteral("VT0002");
    older.hardwareVersion = QStringLiteral("V2.9");

    QList<std::shared_ptr<KXSimulatedDevice>> attached;
    const auto probe = [&](const KXSimulatedDeviceModel &model) {
        attached.append(KXSimulatedDeviceHub::instance().attach(model));
        const QPointer<DeviceController> opened = canvas->onDeviceConnected(model.vendorId, model.productId,
                                                                    model.serialNumber, model.usagePage, model.usage, 0);
        EXPECT_TRUE(opened);
        if (!opened)
            return;
        opened->device()->setSupportGetDeviceVersion(true);
        opened->device()->sendGetHardwareFirmwareVersion();
        EXPECT_TRUE(processUntil([&] { return opened->hardwareFirmwareVersion() == model.hardwareVersion; }));
        canvas->onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    };
    probe(newer);
    probe(older);

    const QString key = newer.modelKey;
    EXPECT_TRUE(Utilities::Dev_firmware_Ver.forDevice(key, newer.serialNumber)) << "not overwritten by the second device";
    EXPECT_FALSE(Utilities::Dev_firmware_Ver.forDevice(key, older.serialNumber));
    EXPECT_FALSE(Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")]) << "the model entry: the device recorded last";
    EXPECT_FALSE(Utilities::Dev_firmware_Ver.forDevice(key, QStringLiteral("never-seen"))) << "falls back to the model entry";
    EXPECT_EQ(Utilities::getDeviceSize(key, "Keypad", {72, 72}, 0, newer.serialNumber), QSize(64, 64));
    EXPECT_EQ(Utilities::getDeviceSize(key, "Keypad", {72, 72}, 0, older.serialNumber), QSize(70, 70));

    for (const KXSimulatedDeviceModel &model : {newer, older})
        canvas->onDeviceDisconnected(model.vendorId, model.productId, model.serialNumber);
    for (const std::shared_ptr<KXSimulatedDevice> &device : attached)
        KXSimulatedDeviceHub::instance().detach(device);
    Utilities::deviceFirmwareFlags().clear();
}

TEST_F(DeviceArrivalTest, ADualInterfaceDeviceIsHandedToTheRegistry)
{
    useEditionSupportingAll();
    QString dual;
    for (const QString key : {"TazmerMiniW", "VarnokProWUS", "Orvo-Hadrix-Dialpod"}) {
        if (KXActionCanvasWidget::classifyModel(key).group != KXActionCanvasWidget::ViewGroup::Unsupported) {
            dual = key;
            break;
        }
    }
    ASSERT_FALSE(dual.isEmpty());
    const KXSimulatedDeviceModel model = modelFor(dual);
    ASSERT_TRUE(registry->isSupportDevices(dual));
    const QPointer<DeviceController> first = arrive(model);
    ASSERT_TRUE(first);
    // The second report hands it to the registry, which then serves it by serial number.
    const QPointer<DeviceController> again = canvas->onDeviceConnected(model.vendorId, model.productId, model.serialNumber,
                                                               model.usagePage, model.usage, 0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(canvas->getDeviceWidgetList().size(), 1);
    // The removal is the registry's release: the view keeps its device object.
    canvas->onDeviceDisconnected(model.vendorId, model.productId, model.serialNumber);
    EXPECT_EQ(canvas->getDevice(dual, model.serialNumber), first);
}

TEST_F(DeviceArrivalTest, LampDevicesAreOpenedOnceEachAndRemovedOnTheirOwn)
{
    auto attachLamp = [](const QString &serial) {
        KXSimulatedDeviceModel lamp;
        lamp.vendorId = 0x6603;
        lamp.productId = 0x0001;
        lamp.serialNumber = serial;
        return KXSimulatedDeviceHub::instance().attach(lamp);
    };
    auto first = attachLamp("L1");
    auto second = attachLamp("L2");
    const QPointer<DeviceController> one = canvas->onLampDeviceConnected(0x6603, 0x0001, "L1");
    ASSERT_TRUE(one);
    const QPointer<KXDevice> oneDevice = one->device();
    EXPECT_TRUE(oneDevice->isLampControlDevice());
    EXPECT_EQ(canvas->onLampDeviceConnected(0x6603, 0x0001, "L1"), one); // opened once
    const QPointer<DeviceController> two = canvas->onLampDeviceConnected(0x6603, 0x0001, "L2");
    ASSERT_TRUE(two);
    EXPECT_NE(two, one);
    EXPECT_EQ(canvas->lampDeviceList(), (QList<DeviceController *>{one.data(), two.data()}));
    // One that never opened: nothing to remove, nothing kept.
    EXPECT_FALSE(canvas->onLampDeviceConnected(0x6603, 0x0001, "ABSENT"));
    EXPECT_FALSE(canvas->onLampDeviceDisconnected(0x6603, 0x0001, "ABSENT"));
    EXPECT_TRUE(canvas->onLampDeviceDisconnected(0x6603, 0x0001, "L1"));
    EXPECT_EQ(canvas->lampDeviceList(), QList<DeviceController *>{two.data()});
    EXPECT_TRUE(two->isOpen());
    EXPECT_FALSE(canvas->onLampDeviceDisconnected(0x6603, 0x0001, "L1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(one);
    EXPECT_FALSE(oneDevice);
}

// The program's admission, fed by the simulated devices' arrival and removal reports as the
// main window hands them on: lamps go to the lamp list, other devices get their view.
TEST_F(DeviceArrivalTest, TheAdmissionSendsLampsAsideAndShowsAndClosesTheRest)
{
    DeviceAdmission admission(canvas.get());
    QObject::connect(&KXSimulatedDeviceHub::instance(), &KXSimulatedDeviceHub::sigDeviceArrived, &admission,
                     [&admission](int vid, int pid, const QString &serial) { admission.handlePlugEvent(vid, pid, serial, true); });
    QObject::connect(&KXSimulatedDeviceHub::instance(), &KXSimulatedDeviceHub::sigDeviceRemoved, &admission,
                     [&admission](int vid, int pid, const QString &serial) { admission.handlePlugEvent(vid, pid, serial, false); });

    KXSimulatedDeviceModel lamp;
    lamp.vendorId = 0x6603;
    lamp.productId = 0x0001;
    lamp.serialNumber = "LAMP1";
    auto lampDevice = KXSimulatedDeviceHub::instance().attach(lamp);
    ASSERT_TRUE(processUntil([&] { return canvas->lampDeviceList().size() == 1; }));
    const QPointer<DeviceController> opened = canvas->lampDeviceList().first();
    EXPECT_TRUE(opened->isOpen());
    EXPECT_TRUE(canvas->getDeviceWidgetList().isEmpty()); // no view for a lamp
    KXSimulatedDeviceHub::instance().detach(lampDevice);
    ASSERT_TRUE(processUntil([&] { return canvas->lampDeviceList().isEmpty(); }));
    admission.handlePlugEvent(0x1234, 0x5678, "NOPE", true); // a device the catalogue does not know
    EXPECT_TRUE(canvas->getDeviceWidgetList().isEmpty());

    // Attaching and detaching a simulated device shows it, closes it and shows it again.
    const KXSimulatedDeviceModel model = modelFor("Tazmer");
    simulated = KXSimulatedDeviceHub::instance().attach(model);
    ASSERT_TRUE(processUntil([&] { return canvas->isDeviceConnected("Tazmer", model.serialNumber); }));
    KXSimulatedDeviceHub::instance().detach(simulated);
    ASSERT_TRUE(processUntil([&] { return !canvas->isDeviceConnected("Tazmer", model.serialNumber); }));
    simulated = KXSimulatedDeviceHub::instance().attach(model);
    ASSERT_TRUE(processUntil([&] { return canvas->isDeviceConnected("Tazmer", model.serialNumber); }));
    EXPECT_EQ(canvas->getDeviceWidgetList().size(), 1);
}

// Without a device the canvas is not empty: it says that no device is connected and how to
// try one simulated; the words go while a device view is shown and come back when it goes.
TEST_F(DeviceArrivalTest, WithoutADeviceTheCanvasSaysSoAndHowToSimulateOne)
{
    QLabel *notice = canvas->noDeviceNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(canvas.get()));
    EXPECT_TRUE(notice->text().contains(QStringLiteral("--simulate-device"))) << notice->text().toStdString();

    const KXSimulatedDeviceModel model = modelFor("Tazmer");
    ASSERT_TRUE(arrive(model));
    EXPECT_FALSE(notice->isVisibleTo(canvas.get()));
    leave(model);
    EXPECT_FALSE(notice->isVisibleTo(canvas.get())) << "a detached device's view stays";

    delete canvas->getDeviceWidgetList().first().data();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return notice->isVisibleTo(canvas.get()); }, 5000));
}
