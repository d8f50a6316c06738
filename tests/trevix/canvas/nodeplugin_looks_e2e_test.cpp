// A real Node.js plug-in on a simulated Grelp pad: its title, image and state reach the
// device as key images, its background as screen frames, and its stop brings the keys back.
#include "plugincommandstestsupport.h"

#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "pluginserver/kxpluginregistrationhandler.h"
#include "pluginserver/pluginservereventsender.h"

#include <QElapsedTimer>
#include <QStandardPaths>

class NodePainterTest : public PluginCommandCanvasTest
{
protected:
    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        if (!nodeAvailable())
            GTEST_SKIP() << "Node.js is not installed";
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
        painter = installNodeFixture("com.example.painter.doVideva");
        ASSERT_FALSE(painter.isEmpty());
        TestEnvironment::writeFile(painter + "/picture.txt", ffmpegDataUri("png").toLatin1());
        TestEnvironment::writeFile(painter + "/background.txt", ffmpegDataUri("png", "800x480").toLatin1());
        PluginEventSender::setInstance(&sender);
    }

    void TearDown() override
    {
        PluginEventSender::setInstance(nullptr);
        PluginCommandCanvasTest::TearDown();
    }

    // Screen pictures showing something other than black: the view's own black frame of the
    // connect goes out on the sender's thread and may arrive at any time.
    static int paintedFrames(const std::shared_ptr<KXSimulatedDevice> &device)
    {
        int count = 0;
        for (const KXSimulatedRequest &request : device->requests()) {
            if (request.record.command != ImageStructCommand::CommandPacket || request.record.payload.size() <= 1000)
                continue;
            const QImage picture = QImage::fromData(request.record.payload).scaled(16, 16);
            bool painted = false;
            for (int y = 0; y < picture.height() && !painted; ++y)
                for (int x = 0; x < picture.width() && !painted; ++x)
                    painted = qGray(picture.pixel(x, y)) > 40;
            count += painted;
        }
        return count;
    }

    PluginServerEventSender sender;
    QString painter;
    QStringList logs;
};

TEST_F(NodePainterTest, TheDeviceShowsWhatThePluginSetsAndGetsItsKeysBackAfterTheStop)
{
    auto grelp = showDevice("SER-G", "Grelp");
    KXActionCanvasLabel *key = keyOf("SER-G", 0);
    ASSERT_TRUE(key);
    const int framesBefore = paintedFrames(grelp);
    const int imagesBefore = imagesFor(grelp, key);
    place(key, "com.example.painter.key");
    const QString context = key->getContext();

    ASSERT_EQ(manager->loadPlugin(painter).first, "com.example.painter.doVideva");
    ASSERT_TRUE(waitUntil([&] { return logs.contains("painted"); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return paintedFrames(grelp) > framesBefore; }, 10000));
    EXPECT_EQ(key->getTmpDisplayString(), "Painted");
    EXPECT_EQ(QImage::fromData(key->model().image().temporaryDisplay().imageData).size(), QSize(96, 96));
    EXPECT_EQ(key->getState(-2), 1);
    // The title, image and state were written before the background held the key images.
    EXPECT_GT(imagesFor(grelp, key), imagesBefore);
    KXDeviceDisplayWidget *view = canvas->getDeviceWidget("Grelp", "SER-G");
    EXPECT_TRUE(view->screenSaverMode);

    EXPECT_TRUE(view->isPluginBackgroundShown());
    QElapsedTimer sinceStop;
    QObject::connect(server, &KXPluginServer::sigStopBackGround, [&] { sinceStop.start(); });
    const int imagesWhilePainted = imagesFor(grelp, key);
    canvas->onGetSettings(context);
    ASSERT_TRUE(waitUntil([&] { return sinceStop.isValid() && !view->isPluginBackgroundShown(); }, 10000));
    EXPECT_GE(sinceStop.elapsed(), KXActionCanvasWidget::kBackgroundRestoreDelayMs - 5);
    EXPECT_FALSE(view->screenSaverMode);
    ASSERT_TRUE(waitUntil([&] { return imagesFor(grelp, key) > imagesWhilePainted; }));
}
