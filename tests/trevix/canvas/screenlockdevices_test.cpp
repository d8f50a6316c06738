// The canvas's lock and release variants for a screen lock, the lock's clearing of screen
// pads and Obrech pads, and the screensaver mode of the screen-display pads. (What the
// session's lock and unlock do to each family through the window: the main window's tests.)
#include "canvastestsupport.h"
#include "keys/keymodel.h"
#include "keys/keydeviceoutput.h"

#include "canvas/deviceadmission.h"
#include "keys/kxactioncanvaslabel.h"
#include "simulatedcommandtags.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "devicecontrollertestsupport.h"

#include <QSignalSpy>

class ScreenLockDevicesTest : public CanvasFixture
{
public:
    struct Shown
    {
        std::shared_ptr<KXSimulatedDevice> simulated;
        QPointer<DeviceController> device;
        QPointer<KXDeviceDisplayWidget> view;
    };

    Shown showReady(const QString &modelKey, const QString &serial)
    {
        KXSimulatedDeviceModel model = modelFor(modelKey);
        model.serialNumber = serial;
        Shown shown;
        shown.simulated = KXSimulatedDeviceHub::instance().attach(model);
        QSignalSpy ready(canvas.get(), &KXActionCanvasWidget::sigDeviceReady);
        shown.device = canvas->onDeviceConnected(model.vendorId, model.productId, serial, model.usagePage,
                                                 model.usage, 0);
        EXPECT_TRUE(shown.device) << modelKey.toStdString();
        EXPECT_TRUE(processUntil([&] { return ready.count() >= 1; })) << modelKey.toStdString();
        shown.view = canvas->getDeviceWidget(modelKey, serial);
        return shown;
    }

    static bool waitForTag(const KXSimulatedDevice &device, const QString &tag)
    {
        return processUntil([&] { return commandTags(device).contains(tag); });
    }
};

TEST_F(ScreenLockDevicesTest, TheDisconnectVariantsStopTheTimersAndOneSendsTheScreenOffPacket)
{
    Shown pad = showReady("Tazmer", "PAD1");
    pad.simulated->clearRequests();
    canvas->onLockScreen_noSendScreenOffPack();
    QCoreApplication::processEvents();
    EXPECT_FALSE(commandTags(*pad.simulated).contains("HAN"));
    canvas->onLockScreen_SendScreenOffPack();
    EXPECT_TRUE(waitForTag(*pad.simulated, "HAN"));
}

TEST_F(ScreenLockDevicesTest, ReleasingEveryDeviceForAScreenLockDarkensThemAndOtherwiseClosesThem)
{
    Shown pad = showReady("Tazmer", "PAD1");
    DeviceAdmission admission(canvas.get());
    // A screen lock without the packet: the pad stays open and gets no screen-off packet.
    pad.simulated->clearRequests();
    admission.closeDevices(true, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(processUntil([&] { return !pad.device->isBusy(); }));
    EXPECT_TRUE(pad.device->isOpen());
    EXPECT_FALSE(commandTags(*pad.simulated).contains("HAN"));
    // With it: still open, darkened with the packet.
    admission.closeDevices(true);
    EXPECT_TRUE(waitForTag(*pad.simulated, "HAN"));
    EXPECT_TRUE(pad.device->isOpen());
    // While the computer sleeps a lock closes it, as does a release that is no lock.
    admission.setSleeping(true);
    admission.closeDevices(true);
    EXPECT_FALSE(pad.view->isDeviceOpen());
    Shown other = showReady("Tazmer", "PAD2");
    admission.setSleeping(false);
    admission.closeDevices(false);
    EXPECT_FALSE(other.view->isDeviceOpen());
}

TEST_F(ScreenLockDevicesTest, ScreensaverModeStopsKeyImagesAndLeavingItKeepsHiddenKeysDark)
{
    Shown screen = showReady("Grelp", "SCR1");
    ASSERT_TRUE(screen.view);
    const QList<KXActionCanvasLabel *> labels = screen.view->getActionCanvasLabelListRef();
    ASSERT_GE(labels.size(), 2);

    // A model key that is not the view's changes nothing.
    canvas->enterScreenSaverMode("Tazmer", "SCR1");
    EXPECT_FALSE(screen.view->screenSaverMode);

    // The connect's own refresh (a clear, the keys, an STP) is written on the device's thread:
    // it has to be through before the screensaver's commands are counted.
    ASSERT_TRUE(waitForTag(*screen.simulated, "STP"));
    screen.simulated->clearRequests();
    canvas->enterScreenSaverMode("Grelp", "SCR1");
    EXPECT_TRUE(screen.view->screenSaverMode);
    for (KXActionCanvasLabel *label : labels)
        EXPECT_EQ(label->model().output().sendImageState(), KXActionCanvasLabel::DoNotSendImage);
    // The clear, then a refresh after it (the connect's own refresh may come first).
    ASSERT_TRUE(processUntil([&] {
        const QStringList tags = commandTags(*screen.simulated);
        const int clear = tags.indexOf("CLE");
        return clear >= 0 && tags.indexOf("STP", clear) > clear;
    }));
    // Entered twice: no second clear or refresh is sent (once the first pair is written).
    ASSERT_TRUE(processUntil([&] { return !screen.device->isBusy(); }));
    screen.simulated->clearRequests();
    canvas->enterScreenSaverMode("Grelp", "SCR1");
    QCoreApplication::processEvents();
    ASSERT_TRUE(processUntil([&] { return !screen.device->isBusy(); }));
    const QStringList again = commandTags(*screen.simulated);
    EXPECT_FALSE(again.contains("CLE") || again.contains("STP")) << again.join(' ').toStdString();

    labels[1]->hide();
    canvas->closeScreenSaverMode("Grelp", "SCR1");
    EXPECT_FALSE(screen.view->screenSaverMode);
    EXPECT_EQ(labels[0]->model().output().sendImageState(), KXActionCanvasLabel::SendImage);
    EXPECT_EQ(labels[1]->model().output().sendImageState(), KXActionCanvasLabel::DoNotSendImage);
}

TEST_F(ScreenLockDevicesTest, LockClearsTheScreenPadsBackgroundAndTakesAnObrechPadOutOfKeyMode)
{
    canvas->setShowArrivalErrors(false);
    Shown screen = showReady("Grelp", "SCR1");
    // Opened by its model key, as the canvas opens a device it already knows.
    Shown obrech;
    {
        KXSimulatedDeviceModel model = modelFor("KeldrunDevice");
        model.serialNumber = "OB1";
        obrech.simulated = KXSimulatedDeviceHub::instance().attach(model);
        QSignalSpy ready(canvas.get(), &KXActionCanvasWidget::sigDeviceReady);
        canvas->onDeviceConnected(model.vendorId, model.productId, "OB1", model.usagePage, model.usage, 0);
        obrech.view = canvas->getDeviceWidget("KeldrunDevice", "OB1");
        ASSERT_TRUE(obrech.view);
        ASSERT_TRUE(processUntil([&] { return ready.count() >= 1; }));
        obrech.device = obrech.view->currentController();
    }
    ASSERT_TRUE(screen.view && obrech.view && obrech.device);
    ASSERT_TRUE(obrech.view->isKeldrunKeyMode());
    ASSERT_TRUE(processUntil([&] { return !screen.device->isBusy() && !obrech.device->isBusy(); }));
    screen.simulated->clearRequests();
    obrech.simulated->clearRequests();

    canvas->onLockScreen();
    // The whole screen's background (area byte 3), and no screen-off packet.
    ASSERT_TRUE(waitForTag(*screen.simulated, "BGC"));
    for (const KXSimulatedRequest &request : screen.simulated->requests()) {
        if (request.record.payload.startsWith(QByteArray("CRT\0\0BGCLE", 10))) {
            EXPECT_EQ(request.record.payload, QByteArray::fromHex("43525400004247434c4503"));
            EXPECT_EQ(request.record.command, 15);
        }
    }
    EXPECT_FALSE(commandTags(*screen.simulated).contains("HAN"));
    // The Obrech pad leaves key mode ('1') before it goes dark.
    ASSERT_TRUE(waitForTag(*obrech.simulated, "HAN"));
    const QStringList tags = commandTags(*obrech.simulated);
    ASSERT_TRUE(tags.contains("MOD"));
    EXPECT_LT(tags.indexOf("MOD"), tags.indexOf("HAN"));
    for (const KXSimulatedRequest &request : obrech.simulated->requests()) {
        if (request.record.payload.startsWith(QByteArray("CRT\0\0MOD", 8))) {
            EXPECT_EQ(request.record.payload.mid(10), QByteArray("1"));
        }
    }
}

TEST(BackgroundClearPacket, AreasMapToTheirBytes)
{
    EXPECT_EQ(DeviceProtocol::clearBackground(0), QByteArray::fromHex("43525400004247434c4502"));
    EXPECT_EQ(DeviceProtocol::clearBackground(1), QByteArray::fromHex("43525400004247434c4501"));
    EXPECT_EQ(DeviceProtocol::clearBackground(2), QByteArray::fromHex("43525400004247434c4503"));
    EXPECT_EQ(DeviceProtocol::clearBackground(7), QByteArray::fromHex("43525400004247434c4503"));
}
