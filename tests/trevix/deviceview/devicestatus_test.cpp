// Wireless link and keyboard status reports, and the Tolvane keyboard's strip frames.
#include "deviceviewfixture.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtEndian>

// The picture is cut into three parts of 560 columns, and each part goes out as two requests: an
// 18-byte header, then a JPEG turned by a quarter. The header holds the tag in bytes 0 to 7, the
// part index at 8, the picture counter at 9, and big-endian the JPEG length at 10, then 176 at 14
// and 560 at 16.
TEST_F(DeviceViewTest, ATolvaneStripPictureGoesOutInThreeTurnedParts)
{
    openView(QStringLiteral("Tolvane"));
    QImage picture(1680, 176, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 560, 176, Qt::red);
    painter.fillRect(560, 0, 560, 176, Qt::green);
    painter.fillRect(1120, 0, 560, 176, Qt::blue);
    painter.end();

    // The null image must send nothing: the six requests expected below are used up by the real
    // picture.
    view->onSendTolvaneStripImage(QImage());
    view->onSendTolvaneStripImage(picture);
    settle();
    QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_EQ(requests.size(), 6);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    // The counter's start value is not fixed here, so it is read from the first part. All three
    // parts of one picture must carry the same value.
    const qint8 counter = qint8(requests.at(0).record.payload.at(9));
    for (int part = 0; part < 3; ++part) {
        const QByteArray header = requests.at(2 * part).record.payload;
        // Headers and JPEGs alternate, so part 2 is read from requests 4 and 5.
        const QByteArray jpeg = requests.at(2 * part + 1).record.payload;
        ASSERT_EQ(header.size(), 18);
        EXPECT_EQ(header.left(8), QByteArray("CRT\0\0BAT", 8));
        EXPECT_EQ(header.at(8), part);
        EXPECT_EQ(qint8(header.at(9)), counter);
        EXPECT_EQ(qFromBigEndian<quint32>(header.constData() + 10), quint32(jpeg.size()));
        EXPECT_EQ(qFromBigEndian<quint16>(header.constData() + 14), 176);
        EXPECT_EQ(qFromBigEndian<quint16>(header.constData() + 16), 560);
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(jpeg, "JPG"));
        EXPECT_EQ(decoded.size(), QSize(176, 560));
        // The middle of the turned part lies far from its edges, and the tolerance of 40 leaves
        // room for the loss JPEG brings.
        const QColor middle = decoded.pixelColor(88, 280);
        const QColor want = colours.at(part);
        EXPECT_NEAR(middle.red(), want.red(), 40) << part;
        EXPECT_NEAR(middle.green(), want.green(), 40) << part;
        EXPECT_NEAR(middle.blue(), want.blue(), 40) << part;
    }

    simulated->clearRequests();
    view->onSendTolvaneStripImage(picture.copy(0, 0, 600, 100)); // smaller: parts still go out
    settle();
    requests = simulated->requests();
    ASSERT_EQ(requests.size(), 6);
    // The sum is an int, so it is cast back to a signed byte: after 127 the expected value is
    // -128, just as the payload byte wraps.
    EXPECT_EQ(qint8(requests.at(0).record.payload.at(9)), qint8(counter + 1));

    // A closed device drops the picture, and the counter still moves on.
    view->closeDevice();
    // What the close itself queued has to be out before the list is cleared, or it would show up
    // as a request for the picture.
    settle();
    simulated->clearRequests();
    view->onSendTolvaneStripImage(picture);
    EXPECT_TRUE(simulated->requests().isEmpty());
}

TEST_F(DeviceViewTest, AWirelessKeyboardIsSetUpWhenItsLinkComesAndReportedWhenItGoes)
{
    // Stored under the same model key and serial number the view is built with, so that 55 is the
    // value the LIG packet must carry.
    Utilities::saveDeviceBrightness(QStringLiteral("VarnokProWUS"), 55, QStringLiteral("SER0001"));
    KXSimulatedDeviceModel model = modelFor(QStringLiteral("VarnokProWUS"));
    model.productId = 0x1021;
    simulated = KXSimulatedDeviceHub::instance().attach(model);
    view = std::make_unique<KXDeviceDisplayWidget>(QStringLiteral("VarnokProWUS"), model.serialNumber);
    const QSharedPointer<DeviceController> secondController = view->createController();
    KXDevice *second = secondController->device();
    ASSERT_TRUE(second->open(model.vendorId, model.productId, model.serialNumber, 0xFFA0, 1, 4, 2));
    view->setCurrentController(secondController.data());
    setKeys(imageKeys(2));
    // Opening and handing over the keys may queue records. They are cleared once the device is
    // idle, because the counts below are exact.
    ASSERT_TRUE(processUntil([&] { return !second->isBusy(); }));
    simulated->clearRequests();

    QSignalSpy changes(view.get(), &KXDeviceDisplayWidget::sigVarnokProChangeControl);
    QSignalSpy lost(view.get(), &KXDeviceDisplayWidget::sigDeviceDisconnectNotification);
    simulated->injectLinkStatus(1);
    // The layer answers the link query with the status again: set up once only.
    ASSERT_TRUE(processUntil([&] { return changes.count() >= 2; }));
    // The second status can arrive while records of the set-up still wait, so the transcript is
    // read only when the device is idle.
    ASSERT_TRUE(processUntil([&] { return !second->isBusy(); }));
    EXPECT_EQ(lost.count(), 0);
    const QList<QByteArray> got = received();
    EXPECT_EQ(got.count(crt("LINK")), 1);
    // The frame is "CRT", two zeros and "LIG", 8 bytes in all, padded with two zeros so that the
    // brightness stands at byte 10.
    EXPECT_EQ(got.count(crt("LIG", QByteArray(1, char(55)))), 1);
    EXPECT_EQ(got.count(QByteArray("CRT\0\0INFO", 9)), 1);
    EXPECT_EQ(got.count("key:1"), 1);

    simulated->injectLinkStatus(0);
    ASSERT_TRUE(processUntil([&] { return lost.count() == 1; }));
    EXPECT_EQ(lost.at(0).at(0).value<QPointer<DeviceController>>().data(), secondController.data());
    EXPECT_EQ(lost.at(0).at(1).toString(), QStringLiteral("无线设备断开连接"));
}

TEST_F(DeviceViewTest, AKeyboardStatusReportUpdatesLightsSkinAndLayout)
{
    openView(QStringLiteral("VarnokProWUS"));
    // The signal comes once for each tagged report, even an unreadable one, so its count tells
    // when a report has been handled.
    QSignalSpy skin(view.get(), &KXDeviceDisplayWidget::sigUpdateKeycapSkinWidget);
    // A web page that registered "DEVCFG" hears the configuration reports from the controller.
    QList<QByteArray> web;
    view->currentController()->setWebPageReports({"DEVCFG"}, [&web](const QByteArray &report) { web << report; });
    // The length 7 keeps the zero that ends the tag. The three zeros at the end stand for padding
    // that the reader has to ignore.
    auto report = [](const QByteArray &json) { return QByteArray("DEVCFG\0", 7) + json + QByteArray(3, '\0'); };

    simulated->injectReport(report(R"({"led_info":{"brightness":70,"mode":2,"speed":3},"style":4,"os":"Windows"})"));
    ASSERT_TRUE(processUntil([&] { return skin.count() == 1; }));
    EXPECT_EQ(view->ledBrightness(), 70);
    EXPECT_EQ(view->ledMode(), 2);
    EXPECT_EQ(view->ledSpeed(), 3);
    EXPECT_EQ(view->keycapStyle(), 4);
    EXPECT_EQ(Utilities::getSkinCap(), 4);
    EXPECT_TRUE(view->isWindowsLayout());
    EXPECT_EQ(web.count(), 1);

    simulated->injectReport(report(R"({"os":"Linux","style":1})"));
    ASSERT_TRUE(processUntil([&] { return skin.count() == 2; }));
    EXPECT_TRUE(view->isWindowsLayout()); // an unknown OS changes nothing
    // A report replaces the light values as a whole: without "led_info" the brightness falls from
    // 70 to 0, while the layout keeps its last known value.
    EXPECT_EQ(view->ledBrightness(), 0);

    simulated->injectReport(report("not json"));
    ASSERT_TRUE(processUntil([&] { return skin.count() == 3; }));
    // Unreadable text still counts as a report: the style goes from 1 to 0 and the skin signal is
    // sent.
    EXPECT_EQ(view->keycapStyle(), 0);

    // A report in the one-line form is read by its keys.
    simulated->injectReport(report("version:1.2 'style':5 brightness : 9 os:\"Mac\""));
    ASSERT_TRUE(processUntil([&] { return skin.count() == 4; }));
    // The keys come as 'style':5, brightness : 9 and os:"Mac", so quotes around a key and blanks
    // around the colon must not matter.
    EXPECT_EQ(view->keycapStyle(), 5);
    EXPECT_EQ(view->ledBrightness(), 9);
    EXPECT_FALSE(view->isWindowsLayout());
    // Puts the layout back to Windows. Otherwise the Mac check below would pass on the value left
    // by the one-line report.
    simulated->injectReport(report(R"({"os":"Windows"})"));
    ASSERT_TRUE(processUntil([&] { return skin.count() == 5; }));

    simulated->injectReport(report(R"({"os":"Mac"})"));
    ASSERT_TRUE(processUntil([&] { return skin.count() == 6; }));
    EXPECT_FALSE(view->isWindowsLayout());

    simulated->injectReport(QByteArray("OTHER"));
    // No signal marks an ignored report, so events are processed for the full 50 ms with a
    // condition that never holds.
    processUntil([] { return false; }, 50);
    EXPECT_EQ(skin.count(), 6);
    // The controller passes on all six tagged reports, the unreadable one included, but not the
    // payload without the tag.
    EXPECT_EQ(web.count(), 6);
}
