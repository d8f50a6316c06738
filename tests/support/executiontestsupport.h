/*
 * Runs actions on a key with the surroundings replaced by recorders a test can read. SetUp
 * attaches a simulated device to the hub, opens it through a KXDevice and builds a key on its
 * controller; use() then gives the key an action and empties the records, so that what a test
 * reads next stems from its own steps. Signals arrive as text lines in SignalLog, command packets
 * come back as hex through packets(), and the host keeps its state in public fields. The device
 * writes on a thread of its own, so its requests are read or cleared after settle().
 */
#pragma once

#include "keytestsupport.h"
#include "devicecontrollertestsupport.h"

#include "actions/actionclock.h"
#include "actions/desktopactions.h"
#include "keys/keyhost.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <QDeadlineTimer>

namespace KeyTest {

// The device view as a key sees it: the parent object of the key's device.
class FakeKeyHost : public QObject, public KeyHost
{
public:
    bool isKeyFunctionDisabled() const override { return disabled; }
    void clearClickStateOfAllKeys() override { ++clearedSelections; }
    void exitFullScreenImageMode() override {}
    LedState ledState() const override { return led; }
    void setLedState(const LedState &state) override { led = state; }

    // The key sees these through the overrides above. use() and useModel() leave them as they are,
    // so a value set or counted earlier in a test carries over to the next action or model.
    bool disabled = false;
    int clearedSelections = 0;
    LedState led;
};

// The names of the key signals the built-in actions emit, in order, with their arguments.
class SignalLog
{
public:
    // The connections have no context object, so they end with the key and not with the log. Each
    // lambda reaches the log through the pointer in add, so the log has to outlive the key and
    // stay at its address.
    explicit SignalLog(KXActionCanvasLabel *key)
    {
        auto add = [this](const QString &line) { lines << line; };
        QObject::connect(key, &KXActionCanvasLabel::sigPreviousPage, [add] { add("previousPage"); });
        QObject::connect(key, &KXActionCanvasLabel::sigNextPage, [add] { add("nextPage"); });
        QObject::connect(key, &KXActionCanvasLabel::sigGotoPage, [add](int page) { add(QStringLiteral("gotoPage %1").arg(page)); });
        QObject::connect(key, &KXActionCanvasLabel::doubleClickedFolderAction, [add](const ActionData &, bool) { add("openFolder"); });
        QObject::connect(key, &KXActionCanvasLabel::doubleClickedReturnAction, [add](const ActionData &, bool) { add("returnFolder"); });
        QObject::connect(key, &KXActionCanvasLabel::sigShowSelectActionTipsWidget, [add] { add("tips"); });
        // qOverload picks one of the two forms of sigSwitchProfile. This one gives "switchProfile
        // D S N"; with an empty serial the line still ends in the space after S.
        QObject::connect(key, qOverload<const QString &, const QString &, const QString &>(&KXActionCanvasLabel::sigSwitchProfile),
                         [add](const QString &device, const QString &scene, const QString &serial) {
                             add(QStringLiteral("switchProfile %1 %2 %3").arg(device, scene, serial));
                         });
        // The form with a page puts it before the serial: "switchProfile D S 2 N".
        QObject::connect(key, qOverload<const QString &, const QString &, int, const QString &>(&KXActionCanvasLabel::sigSwitchProfile),
                         [add](const QString &device, const QString &scene, int page, const QString &serial) {
                             add(QStringLiteral("switchProfile %1 %2 %3 %4").arg(device, scene).arg(page).arg(serial));
                         });
        QObject::connect(key, &KXActionCanvasLabel::sigUpdateActionProgressDisplay, [add](DeviceController *) { add("progress"); });
        QObject::connect(key, &KXActionCanvasLabel::sigUpdateKnobPressedDisplay, [add](DeviceController *) { add("knobPressed"); });
        QObject::connect(key, &KXActionCanvasLabel::sigHotkeySwitchRadio, [add](KXActionCanvasLabel *, int index) { add(QStringLiteral("hotkeySwitch %1").arg(index)); });
        QObject::connect(key, &KXActionCanvasLabel::sigStartAudioPlay, [add](KXActionCanvasLabel *, int index) { add(QStringLiteral("playAudio %1").arg(index)); });
        QObject::connect(key, &KXActionCanvasLabel::sigStopAudioPlay, [add](const QString &id) { add(QStringLiteral("stopAudio ") + id); });
        // Keeps just the part after the last dot, so "a.b.scene" is logged as "obs scene"; the
        // object and the flag are dropped.
        QObject::connect(key, &KXActionCanvasLabel::sigKeyDownForPrivatePluginAction,
                         [add](const QString &uuid, const QJsonObject &, bool) { add(QStringLiteral("obs ") + uuid.section('.', -1)); });
        QObject::connect(key, &KXActionCanvasLabel::sigSendYouTubeChatMessage, [add](const QString &text) { add(QStringLiteral("chat ") + text); });
        QObject::connect(key, &KXActionCanvasLabel::sigGetYouTubeViewersCounts, [add] { add("viewers"); });
        QObject::connect(key, &KXActionCanvasLabel::doubleClickedActionRingAction, [add](const ActionData &) { add("actionRing"); });
        QObject::connect(key, &KXActionCanvasLabel::sigShowAlert, [add] { add("alert"); });
    }
    QStringList lines;
};

// A key on an open simulated device whose view is a FakeKeyHost; time runs on the manual
// clock; computer-side effects, plug-in events and device requests are recorded.
class ExecutionFixture : public KeyFixture
{
protected:
    // Upper limit for one settle(), in milliseconds; an idle device ends the wait much sooner.
    static constexpr int kWaitMs = 10000;

    void SetUp() override
    {
        KeyFixture::SetUp();
        ActionClock::setManual(true);
        // Comes after the clock switch, so the device and the key are built under manual time.
        useModel(QStringLiteral("Orvo-Lorva"));
    }

    void TearDown() override
    {
        // key and device are inherited members and would be destroyed after host and signals_,
        // which belong to this class. Dropping them here, key first, means both go while the host
        // and the log they refer to still exist.
        key.reset();
        device.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        ActionClock::setManual(false);
        KeyFixture::TearDown();
    }

    // A fresh key at location 5 on an open simulated device of the model.
    void useModel(const QString &model)
    {
        // Takes the old key down before the device whose controller it was built on, then empties
        // the hub, so the device attached next is the one on it.
        key.reset();
        device.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        KXSimulatedDeviceModel description;
        description.modelKey = model;
        simulated = KXSimulatedDeviceHub::instance().attach(description);
        device = std::make_unique<KXDevice>(nullptr, &host);
        device->setCurrentDeviceUUID(model);
        device->setOpenFlag(false);
        // The ids come from the description just attached, so the attach has to precede the open.
        // A failed ASSERT returns from this function alone: key is then still null when the caller
        // goes on.
        ASSERT_TRUE(device->openHidDevice(description.vendorId, description.productId, description.serialNumber,
                                          description.usagePage, description.usage, 0, 1));
        key = std::make_unique<KXActionCanvasLabel>(ControllerTest::controllerOf(device.get()));
        key->setLocation(5);
        key->setCurrentProfileName(sceneName);
        key->setCurrentProfilePath(sceneFolder);
        key->setCurrentMainProfileName(sceneName);
        key->setCurrentMainProfilePath(sceneFolder);
        key->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
        static_cast<DeviceViewSceneKey &>(*key).resetActionData();
        // Connected after the set-up calls above, so signals they cause are not logged. The log of
        // the previous key is freed here, when that key is already gone.
        signals_ = std::make_unique<SignalLog>(key.get());
        drainDevice();
    }

    // Gives the key an action with two empty states, then forgets whatever assigning it caused:
    // plug-in events, desktop calls, signal lines and device requests. The action is set first for
    // that reason; the host's fields are not reset.
    void use(const QString &uuid, const QJsonObject &settings = QJsonObject())
    {
        ActionData action;
        action.UUID = uuid;
        action.ActionID = QStringLiteral("ab-cd");
        action.Settings = settings;
        action.States = QJsonArray{QJsonObject{}, QJsonObject{}};
        key->setActionData(action);
        plugins.clear();
        desktop.calls.clear();
        signals_->lines.clear();
        drainDevice();
    }

    // Waits for the device's writer thread, then forgets what it received.
    void drainDevice()
    {
        // Without the wait, a request still with the writer thread would arrive after the clearing
        // and show up in the next packets().
        settle();
        simulated->clearRequests();
    }

    // Runs the event loop in slices of up to 5 ms while the device is busy. With no device it
    // handles pending events once. Reaching the deadline is not reported: the function simply
    // returns.
    void settle()
    {
        QDeadlineTimer deadline(kWaitMs);
        while ((device && device->isBusy()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // One more pass for events posted just as the device became idle.
        QCoreApplication::processEvents();
    }

    // Hex payloads of the command packets the device received since the last drain.
    QStringList packets()
    {
        // Reading does not clear: a second call returns the same packets again plus newer ones,
        // until drainDevice() or use().
        settle();
        QStringList hex;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == ImageStructCommand::CommandPacket)
                hex << QString::fromLatin1(request.record.payload.toHex());
        return hex;
    }

    // Writes expected bytes in the form packets() returns, lower case without separators: the
    // bytes 1 and 171 give "01ab".
    static QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()); }

    FakeKeyHost host;
    std::shared_ptr<KXSimulatedDevice> simulated;
    RecordingDesktopActions desktop;
    std::unique_ptr<SignalLog> signals_;
};

} // namespace KeyTest
