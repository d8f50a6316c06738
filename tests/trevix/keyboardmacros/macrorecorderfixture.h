/*
 * Builds the bench on which the editor tests run: openKeyboard attaches a simulated device, opens
 * a KXDevice on it and puts a controller on top, and openEditor then creates the editor for one
 * key. openKeyboard has to come first, because openEditor asks the simulated macro keyboard for
 * its mode. Reports reach the editor either from the simulated device while events are processed,
 * or directly through receive. Clock, pauses and message box answers come from members, so a test
 * steers or inspects them without waiting.
 */
#pragma once

#include "devicecontrol/devicecontroller.h"
#include "keyboardmacros/macrorecorder.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/kxsimulatedmacrokeyboard.h"
#include "kxlibrary/protocol/keyboardmacropackets.h"
#include "testenvironment.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A simulated keyboard with on-board macros (64-byte packets), a device opened on it and the
// macro editor for one of its keys. Message boxes are answered by the test.
class MacroRecorderTest : public ::testing::Test
{
protected:
    static constexpr int kKey = 5;

    void TearDown() override
    {
        // The editor goes while its controller still exists. The answerer captures this fixture
        // and the default timings are shared by all editors, so both are put back before the next
        // test.
        recorder.reset();
        device.reset();
        CustomMessageBox::setAnswerer({});
        MacroRecorder::setDefaultTimings(MacroRecorderTimings());
        KXSimulatedDeviceHub::instance().detachAll();
    }

    void openKeyboard(MacroMode mode = MacroModeBinary, int packetSize = 64)
    {
        // A test may call this more than once; detaching first leaves just the new device to be
        // found.
        KXSimulatedDeviceHub::instance().detachAll();
        KXSimulatedDeviceModel model;
        model.modelKey = QStringLiteral("TolvaneKeyboard");
        model.reportSize = packetSize;
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        macros = simulated->enableMacroKeyboard(mode);
        device = QSharedPointer<KXDevice>::create();
        device->setSoftwareUUID(QStringLiteral("Quenby"));
        device->setOpenFlag(false);
        ASSERT_TRUE(device->openHidDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage,
                                          model.usage, 0, 1))
            << device->getLastError().toStdString();
        controller = std::make_unique<DeviceController>(device);
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            boxes << request.title + QStringLiteral(": ") + request.text;
            defaults << request.defaultButton;
            return answer;
        });
    }

    // The editor; with read false it does not read the keyboard by itself.
    void openEditor(bool read = true)
    {
        MacroRecorderTimings timings;
        // One hour, so the automatic read does not come due within a test.
        timings.readDelayMs = read ? 0 : 3600000;
        timings.receiveTimeoutMs = receiveTimeoutMs;
        timings.sendGuardMs = sendGuardMs;
        timings.deferredRefreshMs = 0;
        MacroRecorder::setDefaultTimings(timings);
        recorder = std::make_unique<MacroRecorder>(kKey, QPointer<DeviceController>(controller.get()),
                                                   macros->mode() == MacroModeJson);
        // Pauses are noted instead of slept, so a test can check their lengths.
        recorder->setSleeper([this](int ms) { pauses << ms; });
        recorder->setClock([this] { return now; });
    }

    // A report of the keyboard as its controller hands it to the editor.
    void receive(const QByteArray &report) { recorder->onMacroReply(KeyboardMacroPackets::readReply(report)); }

    static bool until(const std::function<bool()> &condition, int timeoutMs = 10000)
    {
        return TestEnvironment::processEventsUntil(condition, timeoutMs);
    }

    // Waits until the device has taken count requests after clearRequests.
    bool requestsArrived(qint64 count) { return simulated->waitForRequests(count, 10000); }

    QList<QByteArray> payloads() const
    {
        QList<QByteArray> found;
        for (const KXSimulatedRequest &request : simulated->requests())
            found << request.record.payload;
        return found;
    }

    // Step i has key code 4 + i % 26, is a press when i is even, and waits 10 + i ms: step 27 is a
    // release of code 5 after 37 ms. Keys and steps must fit the record's arrays, as nothing is
    // checked here.
    static MacroRecord macroOf(int id, const QList<int> &keys, int steps)
    {
        MacroRecord record;
        record.macroId = uint8_t(id);
        record.bindKeyCount = uint8_t(keys.size());
        for (int i = 0; i < keys.size(); ++i)
            record.bindKeys[i] = uint8_t(keys.at(i));
        record.actionCount = uint16_t(steps);
        for (int i = 0; i < steps; ++i)
            record.actions[i] = MacroAction{uint16_t(4 + i % 26), uint8_t(i % 2 == 0), 0, uint32_t(10 + i)};
        return record;
    }

    // This and sendGuardMs are read by openEditor, so a test sets them before calling it.
    int receiveTimeoutMs = 600000;
    int sendGuardMs = 0;
    qint64 now = 0;
    QList<int> pauses;
    QStringList boxes;
    // Each box's default button, in the order of boxes.
    QList<QMessageBox::StandardButton> defaults;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::shared_ptr<KXSimulatedMacroKeyboard> macros;
    QSharedPointer<KXDevice> device;
    std::unique_ptr<DeviceController> controller;
    std::unique_ptr<MacroRecorder> recorder;
};
