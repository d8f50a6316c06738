// The controller's display intents, as the bytes a simulated device receives.
#include "devicecontrol/devicecontroller.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// "CRT", 0, 0, the tag, zeros to byte 10, then the parameters: a command packet as it arrives.
QByteArray crt(const QByteArray &tag, const QByteArray &parameters = {})
{
    QByteArray packet = QByteArray("CRT", 3) + QByteArray(2, '\0') + tag;
    if (!parameters.isEmpty()) {
        // Pads so that the parameters start at byte 10. "LIG" makes the packet 8 bytes long, so
        // two zeros follow; "BGCLE" fills all 10, so none do. The lower bound keeps a longer tag
        // from giving a negative count. Without parameters there is no padding at all.
        packet.append(QByteArray(qMax<qsizetype>(0, 10 - packet.size()), '\0'));
        packet.append(parameters);
    }
    return packet;
}

class DisplayIntentsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        controller.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    // A controller made as the device view makes one, its device open on a simulated one.
    void open(const QString &modelKey, bool adjustableBrightness)
    {
        KXSimulatedDeviceModel model;
        model.modelKey = modelKey;
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        DeviceController::Setup setup;
        setup.modelKey = modelKey;
        setup.adjustableBrightness = adjustableBrightness;
        controller = DeviceController::create(setup, nullptr);
        controller->prepareOpen(false, 0, false, 50);
        ASSERT_TRUE(controller->open(model.vendorId, model.productId, model.serialNumber, model.usagePage,
                                     model.usage, 0, false));
        // Whatever opening sends is waited for and then dropped, so the lists start with the first
        // packet the test itself causes.
        ASSERT_TRUE(waitForQuiet());
        simulated->clearRequests();
    }

    bool waitForQuiet()
    {
        return TestEnvironment::processEventsUntil([this] { return !controller->device()->isBusy(); }, 10000);
    }

    // The payloads received once count have arrived (and nothing more by then).
    QList<QByteArray> received(int count)
    {
        // A timeout is not reported here; the list simply comes out short and the caller's
        // comparison fails. The second wait lets surplus packets arrive, so they show up as well.
        TestEnvironment::processEventsUntil([&] { return simulated->requestCount() >= count; }, 10000);
        waitForQuiet();
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            out.append(request.record.payload);
        return out;
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    QSharedPointer<DeviceController> controller;
};

} // namespace

TEST_F(DisplayIntentsTest, BrightnessAndBackgroundClearsGoOutAsTheModelTakesThem)
{
    struct Row
    {
        const char *model;
        // Goes into the controller's setup. Where it is false, the two brightness calls must send
        // nothing, leaving four packets instead of six.
        bool adjustable;
    };
    const QList<Row> rows{{"Tazmer", true}, {"PirrelPro", true}, {"DunvelV3", true}, {"VarnokProWUS", false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.model);
        open(QString::fromLatin1(row.model), row.adjustable);
        controller->setBrightness(37);
        controller->setBrightness(250, false); // held to 100
        for (int area : {0, 1, 2, 7})
            controller->clearBackground(area);
        QList<QByteArray> expected;
        if (row.adjustable)
            expected << crt("LIG", QByteArray(1, char(37))) << crt("LIG", QByteArray(1, char(100)));
        // Area 0 is the lower strip (code 2), 1 the upper (1), 2 and above the whole screen (3).
        expected << crt("BGCLE", "\x02") << crt("BGCLE", "\x01") << crt("BGCLE", "\x03") << crt("BGCLE", "\x03");
        // Comparing whole lists checks the order and the number of packets along with their bytes.
        EXPECT_EQ(received(int(expected.size())), expected);
        // Holds for the model without adjustable brightness too: the limited value is remembered
        // although no packet went out.
        EXPECT_EQ(controller->brightness(), 100);
        TearDown();
    }
}

TEST_F(DisplayIntentsTest, ModesStripAndFramesCarryTheirPacketsAndAClosedDeviceGetsNothing)
{
    open(QStringLiteral("PirrelPro"), true);
    controller->setDisplayMode(quint8('A'));
    controller->setTransferMode(1);
    controller->setTransferMode(0);
    controller->clearTouchStrip();
    QImage strip(800, 130, QImage::Format_RGB32);
    strip.fill(Qt::red);
    controller->setTouchStripImage(strip, 0, 0);
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    EXPECT_TRUE(controller->setBackgroundFrame(frame, 3, 4));
    EXPECT_FALSE(controller->setBackgroundFrame(QImage(), 0, 0));
    // Four commands, then two packets for each of the two pictures. The null image is refused and
    // adds none.
    const QList<QByteArray> got = received(8);
    ASSERT_EQ(got.size(), 8);
    EXPECT_EQ(got.at(0), crt("MOD", "A"));
    // The byte sent is the reverse of the argument: mode 1 goes out as 0 and mode 0 as 1. The zero
    // is built with an explicit length because a "\0" literal would become an empty array, and
    // crt() would then leave the parameter out.
    EXPECT_EQ(got.at(1), crt("fix", QByteArray(1, '\0')));
    EXPECT_EQ(got.at(2), crt("fix", "\x01"));
    // The length is given because the first parameter byte is zero, where a plain literal would
    // end.
    EXPECT_EQ(got.at(3), crt("BGCLE", QByteArray("\0\xFF", 2)));
    // Each picture: its header announcing it, then the encoded picture itself.
    QByteArray encoded;
    // This call also fills encoded with the picture expected next, so it must come before the
    // comparison below; the frame's call then refills it. The strip travels as PNG, the frame as
    // JPEG.
    EXPECT_EQ(got.at(4), controller->backgroundPicturePacket(strip, 0, 0, encoded, 0, true));
    EXPECT_EQ(got.at(5), encoded);
    EXPECT_TRUE(got.at(5).startsWith("\x89PNG"));
    EXPECT_EQ(got.at(6), controller->backgroundPicturePacket(frame, 3, 4, encoded, 0, false));
    EXPECT_EQ(got.at(7), encoded);
    EXPECT_TRUE(got.at(7).startsWith("\xFF\xD8"));

    ASSERT_TRUE(controller->close());
    // Removes anything that closing sent, so the final check sees only what is asked of the closed
    // device.
    simulated->clearRequests();
    controller->clearBackground(2);
    controller->clearTouchStrip();
    EXPECT_FALSE(controller->setBackgroundFrame(frame, 0, 0));
    controller->startCalibration();
    // The condition is never true, so events run for the whole period and a packet sent by mistake
    // has time to arrive.
    TestEnvironment::processEventsUntil([] { return false; }, 50);
    EXPECT_TRUE(simulated->requests().isEmpty());
}
