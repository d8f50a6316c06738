// Backgrounds a plug-in paints on a simulated Grelp pad: who may paint, takeovers, the stop
// and the way back 50 ms later, and where the pad's touches go.
#include "plugincommandstestsupport.h"
#include "canvas/deviceadmission.h"
#include "keys/keymodel.h"
#include "keys/keydeviceoutput.h"
#include "devicemodels/utilities_devicemodels.h"

namespace {

QStringList eventsOf(const TestClient &client)
{
    QStringList events;
    for (int index = 0; index < client.frames.size(); ++index)
        events << client.frameAt(index).value("event").toString();
    return events;
}

} // namespace

class PluginBackgroundTest : public PluginCommandCanvasTest
{
protected:
    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        grelp = showDevice("SER-G", "Grelp");
        key = keyOf("SER-G", 0);
        barrier = keyOf("SER-G", 1);
        ASSERT_TRUE(key && barrier);
        place(key);
        deviceId = Utilities::getDeviceInfo("Grelp", "SER-G").value("id").toString();
        ASSERT_FALSE(deviceId.isEmpty());
        png = ffmpegDataUri("png", "800x480");
        ASSERT_FALSE(png.isEmpty());
        server->setBackgroundWindows(60000, 60000);
        // The pad's recorded background comes with its connection (one frame, which the sender
        // repeats while its effects run out); the tests count what the plug-in adds after it.
        ASSERT_TRUE(waitUntil([&] {
            BackgroundFrameSender *sender = view()->backgroundFrameSender();
            return !sender || sender->effectSteps() == BackgroundFrameSender::kEffectStepLimit;
        }));
        ASSERT_TRUE(settleFrames());
    }

    // The pad's own background (sent again whenever it returns) repeats while its effects
    // run out, and its last repeat may still be on its way: settle until a barrier passes
    // without a new frame before it.
    bool settleFrames()
    {
        for (int previous = -1, tries = 0; tries < 20; ++tries) {
            if (!settle(grelp, barrier))
                return false;
            const int frames = screenFrames(grelp);
            if (frames == previous)
                return true;
            previous = frames;
        }
        return false;
    }

    KXDeviceDisplayWidget *view() const { return canvas->getDeviceWidget("Grelp", "SER-G"); }

    QJsonObject background(bool clearIcon, const QString &image) const
    {
        return {{"event", "setBackground"}, {"device", deviceId}, {"payload", QJsonObject{{"image", image}, {"clearIcon", clearIcon}}}};
    }
    QJsonObject stop(bool clearIcon) const
    {
        return {{"event", "stopBackground"}, {"device", deviceId}, {"payload", QJsonObject{{"clearIcon", clearIcon}}}};
    }

    // Two plug-ins with a key on the pad: the first paints its background, the second does not.
    std::pair<std::unique_ptr<TestClient>, std::unique_ptr<TestClient>> backgroundPluginAndAnother()
    {
        const QString secondFolder = installPlugin("com.example.second.doVideva", manifestWithActions({"com.example.second.key"}));
        place(barrier, "com.example.second.key");
        auto first = plugin();
        auto second = registeredClient(recordRunningPlugin(secondFolder));
        first->send(background(false, png));
        if (!waitUntil([&] { return !server->backgroundOwner(deviceId).isNull(); }))
            return {};
        return {std::move(first), std::move(second)};
    }

    std::shared_ptr<KXSimulatedDevice> grelp;
    KXActionCanvasLabel *key = nullptr;
    KXActionCanvasLabel *barrier = nullptr;
    QString deviceId;
    QString png;
};

TEST_F(PluginBackgroundTest, APluginPaintsTheScreenFrameAndTheStopRestoresTheKeys50msLater)
{
    auto client = plugin();
    const int before = screenFrames(grelp);

    client->send(background(true, png));
    // A late frame of the pad's own background may come first: wait for the plug-in's.
    ASSERT_TRUE(waitUntil([&] { return !server->backgroundOwner(deviceId).isNull() && screenFrames(grelp) > before; }));
    EXPECT_TRUE(view()->screenSaverMode);
    EXPECT_TRUE(view()->isKeyFunctionDisabled());
    EXPECT_TRUE(view()->isPluginBackgroundShown());

    EXPECT_EQ(key->model().output().sendImageState(), KXActionCanvasLabel::DoNotSendImage);
    EXPECT_FALSE(server->backgroundOwner(deviceId).isNull());

    QElapsedTimer clock;
    clock.start();
    const int keyImages = imagesFor(grelp, key);
    client->send(stop(true));
    ASSERT_TRUE(waitUntil([&] { return !view()->isPluginBackgroundShown(); }));
    EXPECT_GE(clock.elapsed(), KXActionCanvasWidget::kBackgroundRestoreDelayMs - 5);
    EXPECT_FALSE(view()->screenSaverMode);
    EXPECT_EQ(key->model().output().sendImageState(), KXActionCanvasLabel::SendImage);
    ASSERT_TRUE(waitUntil([&] { return imagesFor(grelp, key) > keyImages; }));
    EXPECT_FALSE(server->backgroundOwner(deviceId));
}

TEST_F(PluginBackgroundTest, WhatDrawsNothing)
{
    auto client = plugin();
    const int before = screenFrames(grelp);
    // clearIcon with an empty image: screensaver mode, no picture.
    canvas->onSetBackGround(deviceId, "", true);
    EXPECT_TRUE(view()->screenSaverMode);
    // Without clearIcon while in screensaver mode: nothing; a file path: nothing.
    canvas->onSetBackGround(deviceId, png, false);
    canvas->onSetBackGround(deviceId, "/tmp/picture.png", true);
    canvas->onSetBackGround(deviceId, "data:image/png;base64,AAAA", true);
    // Key images flow again, so the barrier key can show that nothing else was written.
    canvas->closeScreenSaverMode("Grelp", "SER-G");
    ASSERT_TRUE(settleFrames());
    // Leaving screensaver mode may bring the pad's own background back once (or find it
    // still on the screen); a picture of the plug-in's would come on top.
    EXPECT_LE(screenFrames(grelp) - before, 1);
    // Another model: nothing at all, clearIcon included.
    auto other = showDevice("SER-T");
    const QString otherId = Utilities::getDeviceInfo(kModel, "SER-T").value("id").toString();
    canvas->onSetBackGround(otherId, png, true);
    EXPECT_FALSE(canvas->getDeviceWidget(kModel, "SER-T")->screenSaverMode);
}

// Only a started plug-in with an action on the device may paint it, and only the owner
// hears where the pad is touched.
TEST_F(PluginBackgroundTest, SocketsWithoutAnActionOnTheDeviceCannotPaintItOrHearItsTouches)
{
    const QString strangerFolder =
        installPlugin("com.example.stranger.doVideva", manifestWithActions({"com.example.stranger.key"}));
    auto stranger = registeredClient(recordRunningPlugin(strangerFolder));
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    auto owner = plugin();

    stranger->send(background(false, png));
    anonymous.send(background(false, png));
    owner->send(command("setTitle", key->getContext(), {{"title", "Barrier"}}));
    ASSERT_TRUE(waitUntil([&] { return key->getTmpDisplayString() == "Barrier"; }));
    EXPECT_FALSE(server->backgroundOwner(deviceId));

    owner->send(background(false, png));
    ASSERT_TRUE(waitUntil([&] { return !server->backgroundOwner(deviceId).isNull(); }));
    PluginEventContext touched;
    touched.modelKey = QStringLiteral("Grelp");
    touched.serialNumber = QStringLiteral("SER-G");
    server->keyDownCord(touched, QPoint(10, 20), QSize(800, 480));
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*owner).contains("keyDownCord"); }));
    EXPECT_FALSE(eventsOf(*stranger).contains("keyDownCord"));
    EXPECT_TRUE(anonymous.frames.isEmpty());
}

TEST_F(PluginBackgroundTest, ATakeoverStopsTheOldOwnerWhoCannotPaintWithinTheWindow)
{
    const QString secondFolder = installPlugin("com.example.second.doVideva", manifestWithActions({"com.example.second.key"}));
    place(barrier, "com.example.second.key");
    auto first = plugin();
    auto second = registeredClient(recordRunningPlugin(secondFolder));
    server->setBackgroundWindows(40, 40);

    first->send(background(false, png));
    ASSERT_TRUE(waitUntil([&] { return !server->backgroundOwner(deviceId).isNull(); }));
    const QPointer<QWebSocket> firstSocket = server->backgroundOwner(deviceId);

    second->send(background(false, png));
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*first).contains("stopBackground"); }));
    EXPECT_NE(server->backgroundOwner(deviceId), firstSocket);
    // Within the window the displaced owner is ignored; afterwards it may take over again.
    first->send(background(false, png));
    second->send(command("setTitle", barrier->getContext(), {{"title", "Barrier"}}));
    ASSERT_TRUE(waitUntil([&] { return barrier->getTmpDisplayString() == "Barrier"; }));
    EXPECT_NE(server->backgroundOwner(deviceId), firstSocket);
    ASSERT_TRUE(waitUntil([&] {
        first->send(background(false, png));
        return server->backgroundOwner(deviceId) == firstSocket;
    }, 5000));
    // A stop from a socket that does not own the background changes nothing.
    const QPointer<QWebSocket> now = server->backgroundOwner(deviceId);
    second->send(stop(false));
    second->send(command("setTitle", barrier->getContext(), {{"title", "Again"}}));
    ASSERT_TRUE(waitUntil([&] { return barrier->getTmpDisplayString() == "Again"; }));
    EXPECT_EQ(server->backgroundOwner(deviceId), now);
}

// A second plug-in registering for the screensaver displaces the first, which is told; the
// host's scene change stops every painted background and the screensaver's registrant.
TEST_F(PluginBackgroundTest, ScreenSaverRegistrationsAndTheHostsStops)
{
    const QString secondFolder = installPlugin("com.example.second.doVideva", manifestWithActions({"com.example.second.key"}));
    auto first = plugin();
    auto second = registeredClient(recordRunningPlugin(secondFolder));
    KXActionCanvasLabel *secondKey = keyOf("SER-G", 2);
    ASSERT_TRUE(secondKey);
    place(secondKey, "com.example.second.key");
    secondKey->setPluginFilePath(secondFolder);
    const QString firstContext = key->getContext();
    const QString secondContext = secondKey->getContext();
    const auto registration = [&](const QString &context, const QString &action) {
        return QJsonObject{{"event", "registrationScreenSaverEvent"}, {"device", deviceId},
                           {"action", action}, {"context", context}};
    };
    // Registrations for a context that is not one of the sender's placed actions are refused:
    // another plug-in's, a made-up one, an action that is not the context's, an anonymous socket.
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    anonymous.send(registration(secondContext, "com.example.second.key"));
    second->send(registration(firstContext, kAction));
    second->send(registration("made-up", "com.example.second.key"));
    second->send(registration(secondContext, kAction));
    first->send(registration(firstContext, kAction));
    ASSERT_TRUE(waitUntil([&] { return server->screenSaverRegistration(deviceId).context == firstContext; }));
    first->send(registration(firstContext, kAction)); // the same context: replaced quietly
    second->send(registration(secondContext, "com.example.second.key"));
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*first).contains("unRegistrationScreenSaverEvent"); }));
    EXPECT_EQ(eventsOf(*first).count("unRegistrationScreenSaverEvent"), 1);
    EXPECT_EQ(server->screenSaverRegistration(deviceId).context, secondContext);

    first->send(background(false, png));
    ASSERT_TRUE(waitUntil([&] { return !server->backgroundOwner(deviceId).isNull(); }));
    server->stopBackGround("Grelp", "SER-G", "sceneChange");
    server->stopBackGroundScreenSaver("Grelp", "SER-G", "sceneChange");
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*first).contains("stopBackground"); }));
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*second).contains("stopBackground"); }));
    EXPECT_TRUE(server->backgroundOwner(deviceId).isNull());
    // A stopped owner is ignored until it stops itself.
    first->send(background(false, png));
    first->send(command("setTitle", key->getContext(), {{"title", "Barrier"}}));
    ASSERT_TRUE(waitUntil([&] { return key->getTmpDisplayString() == "Barrier"; }));
    EXPECT_TRUE(server->backgroundOwner(deviceId).isNull());

    server->lockScreen("Grelp", "SER-G");
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*first).contains("lockScreen"); }));
    EXPECT_FALSE(eventsOf(*second).contains("lockScreen")); // it never asked for a background
}

TEST_F(PluginBackgroundTest, ADeviceTheProgramConnectsIsUnlockedForTheBackgroundPlugins)
{
    auto clients = backgroundPluginAndAnother();
    ASSERT_TRUE(clients.first && clients.second);
    std::unique_ptr<TestClient> &first = clients.first;
    std::unique_ptr<TestClient> &second = clients.second;
    // A lamp and a device the catalogue does not know first: neither is a device to unlock.
    KXSimulatedDeviceModel lamp;
    lamp.vendorId = 0x6603;
    lamp.productId = 0x0001;
    lamp.serialNumber = "LAMP-U";
    KXSimulatedDeviceHub::instance().attach(lamp);
    DeviceAdmission admission(canvas.get());
    admission.connectToDevice(lamp.vendorId, lamp.productId, lamp.serialNumber);
    ASSERT_EQ(canvas->lampDeviceList().size(), 1);
    admission.connectToDevice(0x1234, 0x5678, "NOPE");
    // A second pad, connected as the program connects every device it finds.
    KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel("Tazmer").value();
    description.modelKey = "Tazmer";
    description.serialNumber = "SER-T";
    KXSimulatedDeviceHub::instance().attach(description);
    admission.connectToDevice(description.vendorId, description.productId, "SER-T");
    const QString padId = Utilities::getDeviceInfo("Tazmer", "SER-T").value("id").toString();
    ASSERT_FALSE(padId.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*first).contains(QStringLiteral("unLockScreen")); }));
    const int at = int(eventsOf(*first).indexOf(QStringLiteral("unLockScreen")));
    EXPECT_EQ(first->frameAt(at).value("device").toString(), padId);
    EXPECT_EQ(eventsOf(*first).count(QStringLiteral("unLockScreen")), 1);
    EXPECT_FALSE(eventsOf(*second).contains("unLockScreen")); // it never asked for a background
}

// The computer's screen locks and unlocks: the plug-in that paints the pad's background hears
// both, for this pad; a plug-in that never asked for a background hears neither.
TEST_F(PluginBackgroundTest, AScreenLockAndUnlockAreToldToThePluginThatPaintsTheBackground)
{
    auto clients = backgroundPluginAndAnother();
    ASSERT_TRUE(clients.first && clients.second);
    std::unique_ptr<TestClient> &first = clients.first;
    std::unique_ptr<TestClient> &second = clients.second;

    canvas->onLockScreen();
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*first).contains(QStringLiteral("lockScreen")); }));
    EXPECT_EQ(first->frameAt(int(eventsOf(*first).indexOf(QStringLiteral("lockScreen")))).value("device").toString(), deviceId);
    canvas->onUnlockScreen();
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*first).contains(QStringLiteral("unLockScreen")); }));
    EXPECT_EQ(first->frameAt(int(eventsOf(*first).indexOf(QStringLiteral("unLockScreen")))).value("device").toString(), deviceId);
    EXPECT_EQ(eventsOf(*first).count(QStringLiteral("lockScreen")), 1);
    EXPECT_FALSE(eventsOf(*second).contains(QStringLiteral("lockScreen"))); // it never asked for a background
    EXPECT_FALSE(eventsOf(*second).contains(QStringLiteral("unLockScreen")));
}

// A scene change stops the plug-in backgrounds of the pad; the plug-in that painted it answers
// with its own stop, and the pad shows its keys again rather than keeping the old picture.
TEST_F(PluginBackgroundTest, ThePaintersStopAfterASceneChangeEndsThePicture)
{
    server->setBackgroundWindows(60000, 40);
    auto client = plugin();
    client->send(background(true, png));
    ASSERT_TRUE(waitUntil([&] { return view()->isPluginBackgroundShown(); }));

    server->stopBackGround("Grelp", "SER-G", "sceneChange");
    ASSERT_TRUE(waitUntil([&] { return eventsOf(*client).contains("stopBackground"); }));
    EXPECT_TRUE(server->backgroundOwner(deviceId).isNull());
    client->send(stop(true));
    ASSERT_TRUE(waitUntil([&] { return !view()->isPluginBackgroundShown(); }));
    EXPECT_FALSE(view()->screenSaverMode);
    // Having stopped, it may paint again once the stop's window has passed.
    ASSERT_TRUE(waitUntil([&] {
        client->send(background(true, png));
        return view()->isPluginBackgroundShown();
    }, 5000));
}
