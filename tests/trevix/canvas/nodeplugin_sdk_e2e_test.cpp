// A real Node.js plug-in that behaves as the public SDK does (its manifest names the knob
// "Encoder"; it drops actions of devices it was not told of and ignores events of actions it
// never saw appear), on simulated devices: a Pirrel Pro E's knob turns, presses, turns while
// held and strip taps reach it as dialRotate, dialDown, dialUp and touchTap, and its
// showAlert marks the key.
#include "plugincommandstestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"

#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/actionplacementrules.h"
#include "pluginserver/pluginservereventsender.h"

#include <QElapsedTimer>
#include <QJsonArray>

class NodeSdkPluginTest : public PluginCommandCanvasTest
{
protected:
    static constexpr const char *kFolder = "com.example.sdkdial.doVideva";
    static constexpr const char *kKnobAction = "com.example.sdkdial.knob";
    static constexpr const char *kAlertAction = "com.example.sdkdial.alert";
    static constexpr const char *kPirrel = "PirrelProE";

    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        if (!nodeAvailable())
            GTEST_SKIP() << "Node.js is not installed";
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
        folder = installNodeFixture(kFolder);
        ASSERT_FALSE(folder.isEmpty());
        PluginEventSender::setInstance(&sender);
        Utilities::setTouchClick(true);
    }

    void TearDown() override
    {
        PluginEventSender::setInstance(nullptr);
        PluginCommandCanvasTest::TearDown();
    }

    // A simulated Pirrel Pro E (its firmware reports the strip's touches), the strip serving
    // the knobs (not the control bar).
    std::shared_ptr<KXSimulatedDevice> showPirrel(const QString &serial)
    {
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel(kPirrel).value();
        description.serialNumber = serial;
        Utilities::setTouchBarMode(kPirrel, serial, false);
        auto simulated = KXSimulatedDeviceHub::instance().attach(description);
        QSignalSpy ready(canvas.get(), &KXActionCanvasWidget::sigDeviceReady);
        canvas->onDeviceConnected(description.vendorId, description.productId, serial, description.usagePage, description.usage, 0);
        KXDeviceDisplayWidget *view = canvas->getDeviceWidget(kPirrel, serial);
        EXPECT_TRUE(view && view->isDeviceOpen());
        EXPECT_TRUE(waitUntil([&] { return !ready.isEmpty(); }));
        return simulated;
    }

    // The knob key (1 to 4, left to right) of the view.
    KXActionCanvasLabel *knob(const QString &serial, int number) const
    {
        for (KXActionCanvasLabel *key : canvas->getAllActionCanvasLabel()) {
            if (static_cast<const PluginEventKey &>(*key).getThisSerialNumber() == serial && key->getController() == QLatin1String("Knob")
                && static_cast<const PluginEventKey &>(*key).getColumn() == number - 1)
                return key;
        }
        return nullptr;
    }

    QString placeAction(KXActionCanvasLabel *key, const QString &uuid)
    {
        place(key, uuid);
        key->setPluginFilePath(folder);
        return key->getContext();
    }

    // The frames of one event the plug-in took (it logs them as "accepted ...").
    QList<QJsonObject> accepted(const QString &event) const
    {
        QList<QJsonObject> frames;
        for (const QString &line : logs) {
            if (!line.startsWith("accepted "))
                continue;
            const QJsonObject frame = QJsonDocument::fromJson(line.mid(9).toUtf8()).object();
            if (frame.value("event") == event)
                frames << frame;
        }
        return frames;
    }

    bool startPlugin()
    {
        return manager->loadPlugin(folder).first == kFolder;
    }

    // A touch of the strip: pressed and released at the point, the release after holdMs of
    // device time (the recogniser's long press needs the finger down that long).
    void tapStrip(const std::shared_ptr<KXSimulatedDevice> &device, const QPoint &point, bool hold)
    {
        static quint32 time = 1000;
        time += 5000;
        device->injectTouch(0, point.x(), point.y(), time, 7);
        if (hold)
            waitUntil([] { return false; }, 900);
        device->injectTouch(2, point.x(), point.y(), time + (hold ? 900 : 40), 7);
    }

    // Whether the last picture the device got for the key shows the alert's yellow triangle.
    static bool deviceShowsAlert(const std::shared_ptr<KXSimulatedDevice> &device, KXActionCanvasLabel *key)
    {
        QByteArray last;
        for (const KXSimulatedRequest &request : device->requests()) {
            if (request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == key->getLocation())
                last = request.record.payload;
        }
        const QImage picture = QImage::fromData(last);
        for (int y = 0; y < picture.height(); y += 2) {
            for (int x = 0; x < picture.width(); x += 2) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 180 && c.green() > 140 && c.blue() < 90)
                    return true;
            }
        }
        return false;
    }

    PluginServerEventSender sender;
    QString folder;
    QStringList logs;
};

TEST_F(NodeSdkPluginTest, AnEncoderActionTakesAKnobAndHearsItsTurnsPressesAndTaps)
{
    auto pirrel = showPirrel("SER-K");
    KXActionCanvasLabel *first = knob("SER-K", 1);
    KXActionCanvasLabel *second = knob("SER-K", 2);
    ASSERT_TRUE(first && second);

    // The SDK's "Encoder" is a knob: the action may sit there, and on no key.
    ActionData dial;
    dial.UUID = kKnobAction;
    dial.Controllers = QJsonArray{"Encoder"};
    EXPECT_TRUE(ActionPlacementRules::controllerAccepts("Knob", dial));
    EXPECT_FALSE(ActionPlacementRules::controllerAccepts("Keypad", dial));

    const QString firstContext = placeAction(first, kKnobAction);
    const QString secondContext = placeAction(second, kKnobAction);
    ASSERT_TRUE(startPlugin());
    ASSERT_TRUE(waitUntil([&] { return logs.join("\n").contains("info "); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(QString(), folder).webSocket != nullptr; }, 20000));

    using P = PirrelStripDriver;
    // Three detents right, then two left: one event each way with the signed count.
    for (int i = 0; i < 3; ++i)
        pirrel->injectKnobEvent(P::kKnob1.right, 1);
    ASSERT_TRUE(waitUntil([&] { return accepted("dialRotate").size() == 1; }, 10000)) << logs.join("\n").toStdString();
    for (int i = 0; i < 2; ++i)
        pirrel->injectKnobEvent(P::kKnob1.left, 1);
    ASSERT_TRUE(waitUntil([&] { return accepted("dialRotate").size() == 2; }, 10000)) << logs.join("\n").toStdString();
    const QList<QJsonObject> turns = accepted("dialRotate");
    EXPECT_EQ(turns.at(0).value("payload").toObject().value("ticks").toInt(), 3);
    EXPECT_EQ(turns.at(1).value("payload").toObject().value("ticks").toInt(), -2);
    for (const QJsonObject &turn : turns) {
        EXPECT_EQ(turn.value("context").toString(), firstContext);
        EXPECT_FALSE(turn.value("payload").toObject().value("pressed").toBool());
        // The plug-in drops a turn without its controller, as schema-checking libraries do.
        EXPECT_EQ(turn.value("payload").toObject().value("controller").toString(), "Encoder");
    }

    // A press and its release.
    pirrel->injectKnobEvent(P::kKnob1.press, 1);
    pirrel->injectKnobEvent(P::kKnob1.press, 0);
    ASSERT_TRUE(waitUntil([&] { return !accepted("dialDown").isEmpty() && !accepted("dialUp").isEmpty(); }, 10000))
        << logs.join("\n").toStdString();
    for (const char *event : {"dialDown", "dialUp"}) {
        const QJsonObject payload = accepted(event).first().value("payload").toObject();
        EXPECT_EQ(payload.value("controller").toString(), "Encoder") << event;
        EXPECT_EQ(payload.value("coordinates").toObject().value("column").toInt(), 0) << event;
    }

    // Pressed, turned and lifted in one go: the turn is a turn while pressed, and the plug-in
    // hears it between the press and the lift.
    pirrel->injectKnobEvent(P::kKnob1.press, 1);
    pirrel->injectKnobEvent(P::kKnob1.right, 1);
    pirrel->injectKnobEvent(P::kKnob1.press, 0);
    ASSERT_TRUE(waitUntil([&] { return accepted("dialUp").size() == 2; }, 10000)) << logs.join("\n").toStdString();
    QStringList heldOrder;
    for (const QString &line : logs) {
        const QString event = QJsonDocument::fromJson(line.mid(9).toUtf8()).object().value("event").toString();
        if (line.startsWith("accepted ") && event.startsWith("dial"))
            heldOrder << event;
    }
    EXPECT_EQ(heldOrder.mid(heldOrder.size() - 3), (QStringList{"dialDown", "dialRotate", "dialUp"}));
    ASSERT_EQ(accepted("dialRotate").size(), 3);
    const QJsonObject heldTurn = accepted("dialRotate").last().value("payload").toObject();
    EXPECT_TRUE(heldTurn.value("pressed").toBool());
    EXPECT_EQ(heldTurn.value("ticks").toInt(), 1);
    // Lifted, the knob turns plainly again.
    pirrel->injectKnobEvent(P::kKnob1.left, 1);
    ASSERT_TRUE(waitUntil([&] { return accepted("dialRotate").size() == 4; }, 10000)) << logs.join("\n").toStdString();
    EXPECT_FALSE(accepted("dialRotate").last().value("payload").toObject().value("pressed").toBool());

    // The strip above the second knob: a tap and a long press, at their points in the area.
    tapStrip(pirrel, QPoint(250, 40), false);
    ASSERT_TRUE(waitUntil([&] { return accepted("touchTap").size() == 1; }, 10000)) << logs.join("\n").toStdString();
    tapStrip(pirrel, QPoint(330, 90), true);
    ASSERT_TRUE(waitUntil([&] { return accepted("touchTap").size() == 2; }, 10000)) << logs.join("\n").toStdString();
    const QList<QJsonObject> taps = accepted("touchTap");
    const struct
    {
        QJsonArray tapPos;
        bool hold;
    } expected[] = {{{50, 40}, false}, {{130, 90}, true}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject payload = taps.at(i).value("payload").toObject();
        EXPECT_EQ(taps.at(i).value("context").toString(), secondContext);
        EXPECT_EQ(payload.value("tapPos").toArray(), expected[i].tapPos);
        EXPECT_EQ(payload.value("hold").toBool(), expected[i].hold);
        EXPECT_EQ(payload.value("controller").toString(), "Encoder");
        EXPECT_EQ(payload.value("resources").toObject(), QJsonObject());
    }
    EXPECT_FALSE(logs.join("\n").contains("ignored")) << logs.join("\n").toStdString();
    EXPECT_FALSE(logs.join("\n").contains("not found")) << logs.join("\n").toStdString();
}

TEST_F(NodeSdkPluginTest, ShowAlertMarksTheKeyOnTheDeviceAndInTheWindowForAWhile)
{
    auto tazmer = showDevice("SER-W");
    KXActionCanvasLabel *key = keyOf("SER-W", 0);
    ASSERT_TRUE(key);
    const QString context = placeAction(key, kAlertAction);
    canvas->keyMarks()->setDuration(1500);
    ASSERT_TRUE(startPlugin());
    ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(QString(), folder).webSocket != nullptr; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return logs.join("\n").contains("info "); }, 20000));
    const QImage plain = key->pixmap().toImage();
    const int before = imagesFor(tazmer, key);
    ASSERT_FALSE(deviceShowsAlert(tazmer, key));

    // A physical press: the plug-in answers its keyDown with showAlert.
    for (int code = 1; code <= 255; ++code) {
        if (Utilities::mapToSoftwareLocation(kModel, code) == key->getLocation()) {
            tazmer->injectKeyEvent(code, 1);
            tazmer->injectKeyEvent(code, 0);
            break;
        }
    }
    QElapsedTimer sincePress;
    sincePress.start();
    ASSERT_TRUE(waitUntil([&] { return key->model().image().showsMark(true); }, 10000)) << logs.join("\n").toStdString();
    ASSERT_TRUE(waitUntil([&] { return imagesFor(tazmer, key) > before; }, 1500));
    // The device keeps showing the alert: the release look of the press does not cover it.
    EXPECT_TRUE(waitUntil([&] { return deviceShowsAlert(tazmer, key); }, 1500));
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(deviceShowsAlert(tazmer, key));
    EXPECT_LT(sincePress.elapsed(), 1500);
    // The window shows the mark too, and both go back once it is over: the key then shows
    // what it shows when drawn afresh.
    const QImage during = key->pixmap().toImage();
    EXPECT_NE(during, plain);
    const int marked = imagesFor(tazmer, key);
    ASSERT_TRUE(waitUntil([&] { return !key->model().image().isMarkBusy(); }, 10000));
    EXPECT_FALSE(key->model().image().showsMark(true));
    ASSERT_TRUE(waitUntil([&] { return imagesFor(tazmer, key) > marked; }, 5000));
    EXPECT_TRUE(waitUntil([&] { return !deviceShowsAlert(tazmer, key); }, 5000));
    const QImage after = key->pixmap().toImage();
    EXPECT_NE(after, during);
    key->updateThisPixmap();
    EXPECT_EQ(key->pixmap().toImage(), after);
}
