// The big-screen pads' interactive background key, its plug-in preview, the scene names the
// keys carry and the calibration dialog, on simulated devices with a real plug-in socket.
#include "devicecontrollertestsupport.h"
#include "plugincommandstestsupport.h"

#include "deviceview/elbrincalibrationdialog.h"

#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"
#include "kxlibrary/kxdevice.h"
#include "pluginserver/pluginservereventsender.h"
#include "devicemodels/utilities_devicemodels.h"

class InteractiveBackgroundTest : public PluginCommandCanvasTest
{
protected:
    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        PluginEventSender::setInstance(&sender);
        grelp = showDevice("SER-G", "Grelp");
        view = canvas->getDeviceWidget("Grelp", "SER-G");
        ASSERT_TRUE(view);
        view->setInteractiveBackgroundRetryInterval(5);
        key = view->getInteractiveBackgroundLabel();
        ASSERT_TRUE(key);
        context = place(key);
        // Every connection check the key makes, counted.
        DeviceViewServices &services = DeviceViewServices::instance();
        const auto connected = services.pluginActionConnected;
        services.pluginActionConnected = [this, connected](const QString &action) {
            ++tries;
            return connected(action);
        };
    }

    void TearDown() override
    {
        DeviceViewServices::instance().pluginActionConnected = {};
        DeviceViewServices::instance().appendBackgroundDeviceSocket = {};
        PluginEventSender::setInstance(nullptr);
        PluginCommandCanvasTest::TearDown();
    }

    // The events the plug-in received about the key, in order.
    static QStringList eventsFor(const TestClient &client, const QString &context)
    {
        QStringList events;
        for (const QString &text : client.frames) {
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            if (frame.value("context").toString() == context)
                events << frame.value("event").toString();
        }
        return events;
    }

    PluginServerEventSender sender;
    std::shared_ptr<KXSimulatedDevice> grelp;
    QPointer<KXDeviceDisplayWidget> view;
    KXActionCanvasLabel *key = nullptr;
    QString context;
    int tries = 0;
};

TEST_F(InteractiveBackgroundTest, TheHiddenKeyIsTheInteractiveKeyAndIsListedOnce)
{
    EXPECT_EQ(key, view->hiddenExtraKey());
    EXPECT_EQ(view->getInteractiveBackgroundLabel(), key);
    EXPECT_EQ(view->getActionCanvasLabelListRef().count(key), 1);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getThisSerialNumber(), "SER-G");
    EXPECT_TRUE(key->isHidden());
    EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice(), view->currentController());

    showDevice("SER-T");
    KXDeviceDisplayWidget *tazmer = canvas->getDeviceWidget(kModel, "SER-T");
    ASSERT_TRUE(tazmer);
    EXPECT_EQ(tazmer->getInteractiveBackgroundLabel(), nullptr);
    tazmer->performActionOneInteractiveBackgroundLabel(); // nothing to run, nothing to retry
    EXPECT_EQ(tazmer->interactiveBackgroundRetryCount(), 0);
}

TEST_F(InteractiveBackgroundTest, TheActionRunsOnceItsPluginConnectsAndTheSocketOwnsTheBackground)
{
    view->performActionOneInteractiveBackgroundLabel();
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(view->interactiveBackgroundRetryCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return tries >= 2; }));

    auto client = plugin();
    ASSERT_TRUE(waitUntil([&] { return eventsFor(*client, context).contains("keyUp"); }));
    const QStringList events = eventsFor(*client, context);
    EXPECT_LT(events.indexOf("willAppear"), events.indexOf("keyDown"));
    EXPECT_LT(events.indexOf("keyDown"), events.indexOf("keyUp"));
    EXPECT_EQ(view->interactiveBackgroundRetryCount(), 0);
    EXPECT_LE(tries, 5);
    const QString device = Utilities::getDeviceInfo("Grelp", "SER-G").value("id").toString();
    EXPECT_TRUE(server->backgroundOwner(device));
}

TEST_F(InteractiveBackgroundTest, APluginThatNeverConnectsIsGivenUpAfterTheFifthTry)
{
    view->performActionOneInteractiveBackgroundLabel();
    ASSERT_TRUE(waitUntil([&] { return tries == 5 && view->interactiveBackgroundRetryCount() == 0; }));
    // Given up until the next call, which starts over.
    view->performActionOneInteractiveBackgroundLabel();
    EXPECT_EQ(tries, 6);
    EXPECT_EQ(view->interactiveBackgroundRetryCount(), 1);
}

TEST_F(InteractiveBackgroundTest, TheEndOfAPluginBackgroundCleansThePreviewAndRunsTheActionAgain)
{
    auto client = plugin();
    QImage first(8, 8, QImage::Format_RGB32);
    first.fill(Qt::red);
    QImage second(8, 8, QImage::Format_RGB32);
    second.fill(Qt::blue);
    view->setPluginBackGroundDisplayWidget(first);
    view->setPluginBackGroundDisplayWidget(second);
    EXPECT_TRUE(view->isPluginBackgroundShown());
    EXPECT_EQ(view->backgroundWidget()->baseImage().pixelColor(0, 0), QColor(Qt::red));

    canvas->setBackgroundRestoreDelay(0);
    const QString device = Utilities::getDeviceInfo("Grelp", "SER-G").value("id").toString();
    canvas->onStopBackGround(device, false, false);
    ASSERT_TRUE(waitUntil([&] { return !view->isPluginBackgroundShown(); }));
    EXPECT_TRUE(view->backgroundWidget()->baseImage().isNull());
    EXPECT_FALSE(eventsFor(*client, context).contains("keyDown"));

    canvas->onStopBackGround(device, false, true);
    ASSERT_TRUE(waitUntil([&] { return eventsFor(*client, context).contains("keyDown"); }));
}

TEST_F(InteractiveBackgroundTest, SceneNamesReachEveryKeyButTheButtons)
{
    KXActionCanvasLabel *button = keyOf("SER-G", 1);
    KXActionCanvasLabel *plain = keyOf("SER-G", 2);
    ASSERT_TRUE(button && plain);
    button->setController("btn");
    button->setCurrentProfileName("kept");
    view->updateProfileInfo("page", "/scenes/main/profiles/page", "main", "/scenes/main");
    for (KXActionCanvasLabel *labelled : {plain, key}) {
        EXPECT_EQ(labelled->getCurrentProfileName(), "page");
        EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*labelled).getCurrentProfilePath(), "/scenes/main/profiles/page");
        EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*labelled).getCurrentMainProfileName(), "main");
        EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*labelled).getCurrentMainProfilePath(), "/scenes/main");
    }
    EXPECT_EQ(button->getCurrentProfileName(), "kept");
}

TEST_F(InteractiveBackgroundTest, TheCalibrationDialogComesOnFirstConnectionFirmwareChangeOrWhenForced)
{
    const QString versionKey = KXDeviceDisplayWidget::calibratedFirmwareKey("Grelp", "SER-G");
    const QString current = ControllerTest::deviceOf(view->currentController())->getFirmwareVersion();
    const struct
    {
        const char *what;
        bool first;
        QString stored;
        bool force;
        int page; // -1: no dialog
    } cases[] = {
        {"first connection", true, QString(), false, ElbrinCalibrationDialog::IntroPage},
        {"known device, same firmware", false, current, false, -1},
        {"known device, nothing stored", false, QString(), false, -1},
        {"firmware changed", false, current + ".9", false, ElbrinCalibrationDialog::IntroPage},
        {"forced", false, current, true, ElbrinCalibrationDialog::ReadyPage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        view->closeGrelpCalibrationDialog();
        delete view->calibrationDialog();
        Utilities::setFirstConnection("Grelp", "SER-G", c.first);
        Utilities::setSettingsValue(versionKey, c.stored);
        view->checkGrelpCalibrationDialog(c.force);
        ElbrinCalibrationDialog *dialog = view->calibrationDialog();
        if (c.page < 0) {
            EXPECT_EQ(dialog, nullptr);
            continue;
        }
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->currentPage(), c.page);
    }
    // An open dialog is shown again, not made again; other families get none.
    ElbrinCalibrationDialog *open = view->calibrationDialog();
    view->checkGrelpCalibrationDialog(true);
    EXPECT_EQ(view->calibrationDialog(), open);
    showDevice("SER-T");
    KXDeviceDisplayWidget *other = canvas->getDeviceWidget(kModel, "SER-T");
    other->checkGrelpCalibrationDialog(true);
    EXPECT_EQ(other->calibrationDialog(), nullptr);
}

