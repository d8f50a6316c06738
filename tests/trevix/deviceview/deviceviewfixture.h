#pragma once

#include "devicecontrollertestsupport.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <gtest/gtest.h>


#include <functional>
#include <memory>

// A key as the view sees it: a fixed image record, counters for what the view asked.
class FakeKey : public DeviceViewKey
{
public:
    FakeKey(int location, bool action, int sendState, const QByteArray &image)
        : location(location), action(action), sendState(sendState), image(image)
    {
    }

    int getLocation() const override { return location; }
    bool haveAction() const override { return action; }
    bool isSentByRefresh() const override { return sendState == 1; }
    void tryToStartMotionGraphMovie() override { ++motionStarts; }
    ImageStruct getThisImageDataStruct(QImage *) override
    {
        ImageStruct record;
        record.command = ImageStructCommand::KeyImage;
        record.keyIndex = location;
        record.payload = image;
        return record;
    }
    QString getActionUUID() const override { return action ? QStringLiteral("com.example.action") : QString(); }
    void setCurrentDevice(DeviceController *newController) override { controller = newController; }

    int location;
    bool action;
    int sendState;
    QByteArray image;
    int motionStarts = 0;
    DeviceController *controller = nullptr;
};

// A simulated device of a model and a device view opened on it.
class DeviceViewTest : public ::testing::Test
{
protected:
    static constexpr int kWaitMs = 10000;

    // The view's steps start empty, whatever the program's start installed (the device
    // commands would add their packets to the transcripts).
    void SetUp() override { DeviceViewServices::instance() = DeviceViewServices(); }

    void TearDown() override
    {
        view.reset();
        keys.clear();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    static KXSimulatedDeviceModel modelFor(const QString &modelKey, const QString &serial = QStringLiteral("SER0001"))
    {
        auto description = SimulatedDeviceStartup::descriptionForModel(modelKey);
        KXSimulatedDeviceModel model = description.value_or(KXSimulatedDeviceModel());
        model.modelKey = modelKey;
        model.serialNumber = serial;
        return model;
    }

    // Attaches the simulated device, makes the view and opens the device through it; the
    // requests of the opening are cleared.
    void openView(const QString &modelKey, KXSimulatedDeviceModel model = {})
    {
        if (model.modelKey.isEmpty())
            model = modelFor(modelKey);
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        view = std::make_unique<KXDeviceDisplayWidget>(modelKey, model.serialNumber);
        view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        ASSERT_TRUE(device() && device()->isHidDeviceOpen()) << modelKey.toStdString();
        settle();
        simulated->clearRequests();
    }

    KXDevice *device() const { return view ? ControllerTest::deviceOf(view->currentController()) : nullptr; }
    DeviceController *controller() const { return view ? view->currentController() : nullptr; }

    // Lets the device's threads send everything queued.
    void settle()
    {
        ASSERT_TRUE(processUntil([this] { return !device() || !device()->isBusy(); }));
    }

    void setKeys(const QList<std::shared_ptr<FakeKey>> &list)
    {
        keys = list;
        QList<DeviceViewKey *> plain;
        for (const auto &key : list)
            plain.append(key.get());
        view->setDeviceViewKeys(plain);
    }

    // n keys with actions, each with an image of its own.
    static QList<std::shared_ptr<FakeKey>> imageKeys(int n)
    {
        QList<std::shared_ptr<FakeKey>> list;
        for (int i = 0; i < n; ++i)
            list.append(std::make_shared<FakeKey>(i + 1, true, 1, QByteArray("IMG") + QByteArray::number(i)));
        return list;
    }

    // The payloads the device received, a key record written as "key:<index>".
    QList<QByteArray> received() const
    {
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.command == ImageStructCommand::KeyImage)
                out.append("key:" + QByteArray::number(request.record.keyIndex));
            else
                out.append(request.record.payload);
        }
        return out;
    }

    // A command packet as the layer frames it: "CRT", 0, 0, the tag, zeros to byte 10, then
    // the parameters.
    static QByteArray crt(const QByteArray &tag, const QByteArray &parameters = {})
    {
        QByteArray packet = QByteArray("CRT", 3) + QByteArray(2, '\0') + tag;
        if (!parameters.isEmpty()) {
            packet.append(QByteArray(qMax<qsizetype>(0, 10 - packet.size()), '\0'));
            packet.append(parameters);
        }
        return packet;
    }

    // Strip pictures the device received ("BGPIC" command packets).
    static int stripPictures(const KXSimulatedDevice &device)
    {
        int count = 0;
        for (const KXSimulatedRequest &request : device.requests())
            if (request.record.payload.startsWith(QByteArray("CRT\0\0BGPIC", 10)))
                ++count;
        return count;
    }

public:
    static bool processUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
    {
        return TestEnvironment::processEventsUntil(condition, timeoutMs);
    }

protected:
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    QList<std::shared_ptr<FakeKey>> keys;
};
