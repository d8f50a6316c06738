// Device modes of the large-screen pads on simulated devices: the user's buttons send the
// mode, a mode the device reports is followed without being sent back.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray crt(const QByteArray &tag, const QByteArray &parameters = {})
{
    QByteArray packet = QByteArray("CRT", 3) + QByteArray(2, '\0') + tag;
    packet.append(QByteArray(qMax<qsizetype>(0, 10 - packet.size()), '\0'));
    return packet + parameters;
}

QByteArray mode(char command)
{
    return crt("MOD", QByteArray(1, command));
}

class DeviceModes : public SimulatedViewTest<>
{
protected:
    void openModes(const QString &modelKey)
    {
        openView(modelKey);
        QObject::connect(view.get(), &KXDeviceDisplayWidget::sigPrintLog, view.get(), [this](const QString &line) {
            if (line == QLatin1String("beginIN"))
                ++refreshes;
        });
        simulated->clearRequests();
    }

    // The command packets the device received that start with prefix.
    int received(const QByteArray &packet)
    {
        settle();
        int count = 0;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.payload.startsWith(packet))
                ++count;
        }
        return count;
    }

    int modePackets()
    {
        return received(crt("MOD"));
    }

    int refreshes = 0;
};

} // namespace

TEST_F(DeviceModes, TheScreensaverButtonOfAnObrechPadSendsOneModeCommand)
{
    openModes(QStringLiteral("KeldrunDevice"));
    ASSERT_NE(view->modeButton(2), nullptr);
    ASSERT_NE(view->modeButton(3), nullptr);
    EXPECT_EQ(view->modeButton(1), nullptr); // no GIF display on this family
    view->show();
    view->modeButton(2)->click();
    EXPECT_EQ(received(mode('1')), 1);
    EXPECT_EQ(modePackets(), 1);
    EXPECT_EQ(view->deviceMode(), 2);
    EXPECT_FALSE(view->canSendData());
    EXPECT_FALSE(view->isKeldrunKeyMode());

    simulated->clearRequests();
    view->modeButton(3)->click();
    EXPECT_EQ(received(mode('2')), 1);
    EXPECT_EQ(view->deviceMode(), 3);
    EXPECT_TRUE(view->canSendData());
    EXPECT_TRUE(view->isKeldrunKeyMode());
    EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return refreshes > 0; }, 5000));
}

// One rule for whether key images may go out: key-image mode, switched to or refreshed
// since the last other mode. Setting the mode back does not let them out by itself.
TEST_F(DeviceModes, KeyImagesGoOutOnlyInKeyImageModeAfterASwitchOrRefresh)
{
    openModes(QStringLiteral("DunvelV3"));
    EXPECT_FALSE(view->canSendData()) << "not before the first refresh";
    view->refreshDisplay();
    ASSERT_TRUE(view->canSendData());
    view->setDeviceMode(2);
    EXPECT_FALSE(view->canSendData());
    view->setDeviceMode(KXDeviceDisplayWidget::kDeviceModeKeyImages);
    EXPECT_FALSE(view->canSendData()) << "held back until the keys are written again";
    view->refreshDisplay();
    EXPECT_TRUE(view->canSendData());
}

TEST_F(DeviceModes, AReportedModeIsFollowedWithoutEcho)
{
    openModes(QStringLiteral("DunvelV3"));
    ASSERT_NE(view->modeButton(1), nullptr);

    view->changeMode(49);
    EXPECT_TRUE(view->modeButton(2)->isChecked());
    EXPECT_EQ(view->deviceMode(), 2);
    EXPECT_EQ(modePackets(), 0);

    view->changeMode(51);
    EXPECT_TRUE(view->modeButton(1)->isChecked());
    EXPECT_EQ(view->deviceMode(), 1);
    EXPECT_EQ(modePackets(), 0);

    // Key images announce themselves once even when the device reported them, and the
    // keys are written again.
    view->changeMode(50);
    EXPECT_TRUE(view->modeButton(3)->isChecked());
    EXPECT_EQ(view->deviceMode(), 3);
    EXPECT_EQ(received(mode('2')), 1);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return refreshes > 0; }, 5000));

    // An unknown code changes nothing; the user's next change is sent again.
    simulated->clearRequests();
    view->changeMode(52);
    EXPECT_EQ(view->deviceMode(), 3);
    view->modeButton(1)->click();
    EXPECT_EQ(received(mode('3')), 1);
    EXPECT_EQ(modePackets(), 1);
}

TEST_F(DeviceModes, TheTransferModePacket)
{
    openModes(QStringLiteral("KeldrunDevice"));
    bool usbConnected = true;
    view->setUsbConnectedQuery([&usbConnected] { return usbConnected; });
    view->onShowTransferMode(1);
    EXPECT_EQ(view->transferMode(), 1);
    EXPECT_EQ(received(crt("fix")), 0);
    usbConnected = false;
    view->onShowTransferMode(2);
    EXPECT_EQ(received(crt("fix", QByteArray(1, '\0'))), 1);
    usbConnected = true;
    simulated->clearRequests();
    view->onShowTransferMode(0);
    EXPECT_EQ(received(crt("fix", QByteArray(1, '\1'))), 1);
    // The record carries the mode in its key index.
    for (const KXSimulatedRequest &request : simulated->requests()) {
        if (request.record.payload.startsWith(crt("fix"))) {
            EXPECT_EQ(request.record.keyIndex, 0);
            EXPECT_EQ(request.record.payload.size(), 11);
        }
    }
}
