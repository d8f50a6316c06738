// Views per model, and devices connecting and disconnecting under the canvas: the simulated
// device opens, reports its first write, loses its link (also during an upload) and returns.
#include "canvastestsupport.h"

#include "deviceview/deviceviewkeys.h"
#include "keys/kxactioncanvaslabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>

using Group = KXActionCanvasWidget::ViewGroup;
using Arrows = KXActionCanvasWidget::PageArrows;

class CanvasDevicesTest : public CanvasFixture
{
};

TEST_F(CanvasDevicesTest, ModelsAreClassifiedIntoTheirViewGroups)
{
    struct Case
    {
        QString model;
        Group group;
        int direction;
        Arrows arrows;
    };
    const QList<Case> cases = {
        {"Tazmer", Group::GroupA, 2, Arrows::AsBuilt},
        {"DunvelV3", Group::GroupA, 2, Arrows::Shown},
        {"Brodvak", Group::GroupA, 2, Arrows::Hidden},
        {"Trevix[Kelmot]", Group::GroupA, 2, Arrows::Hidden},
        {"Orvo-Tebbin ", Group::GroupA, 2, Arrows::AsBuilt}, // the trailing blank is part of the key
        {"Grelp", Group::GroupB, 0, Arrows::AsBuilt},
        {"Marvek", Group::GroupB, 3, Arrows::AsBuilt},
        {"VarnokPro", Group::GroupA, 2, Arrows::AsBuilt}, // by its family
        {"NoSuchModel", Group::Unsupported, 0, Arrows::AsBuilt},
        {"", Group::Unsupported, 0, Arrows::AsBuilt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        const auto kind = KXActionCanvasWidget::classifyModel(c.model);
        EXPECT_EQ(kind.group, c.group);
        EXPECT_EQ(kind.direction, c.direction);
        EXPECT_EQ(kind.arrows, c.arrows);
    }
}

TEST_F(CanvasDevicesTest, AnUnsupportedModelGetsNoViewAndNoWiring)
{
    QSignalSpy labels(canvas.get(), &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal);
    EXPECT_EQ(canvas->createDeviceWidget("NoSuchModel", "S1"), nullptr);
    EXPECT_TRUE(canvas->deviceWidgets().isEmpty());
    EXPECT_EQ(labels.count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(canvas->findChildren<KXDeviceDisplayWidget *>().isEmpty());
}

TEST_F(CanvasDevicesTest, ANewViewAnnouncesItsKeysAndItsMissingWidgets)
{
    QSignalSpy labels(canvas.get(), &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal);
    QSignalSpy strip(canvas.get(), &KXActionCanvasWidget::sigConnectTouchbarWidgetSignal);
    QSignalSpy show(canvas.get(), &KXActionCanvasWidget::sigConnectTolvaneShowWidgetWidgetSignal);
    KXDeviceDisplayWidget *made = canvas->createDeviceWidget("Tazmer", "S1");
    ASSERT_TRUE(made);
    ASSERT_EQ(labels.count(), 1);
    // The grid keys and, last, the view's hidden transfer key, wired as they are.
    const auto keys = labels.at(0).at(0).value<QList<KXActionCanvasLabel *>>();
    EXPECT_EQ(keys.size(), made->deviceViewKeys().size() + 1);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys.last(), DeviceViewKeys::labelOf(made->getTransferActionLabel()));
    ASSERT_EQ(strip.count(), 1);
    EXPECT_EQ(strip.at(0).at(0).value<QWidget *>(), nullptr);
    ASSERT_EQ(show.count(), 1);
    EXPECT_EQ(canvas->currentDeviceWidget(), made);
    EXPECT_EQ(canvas->deviceViews().size(), 1);
    EXPECT_EQ(canvas->getDeviceWidget("Tazmer", "S1"), made);
}

TEST_F(CanvasDevicesTest, ConnectRefreshesAndDisconnectReportsTheDevice)
{
    QSignalSpy connected(canvas.get(), &KXActionCanvasWidget::sigDeviceConnected);
    QSignalSpy disconnected(canvas.get(), &KXActionCanvasWidget::sigDeviceDisconnected);
    ASSERT_TRUE(show("Tazmer"));
    ASSERT_TRUE(processUntil([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.at(0).at(0).value<DeviceController *>(), controller());
    // The first refresh wrote the keys' images (the clear commands at least).
    ASSERT_TRUE(processUntil([&] { return simulated->requestCount() > 0; }));

    DeviceController *gone = controller();
    simulated->unplug();
    ASSERT_TRUE(processUntil([&] { return disconnected.count() == 1; }));
    EXPECT_EQ(disconnected.at(0).at(0).value<DeviceController *>(), gone);
    // The view stays, with its keys, for the device's return.
    EXPECT_EQ(canvas->deviceWidgets().size(), 1);
    EXPECT_FALSE(view->isDeviceOpen());
}

TEST_F(CanvasDevicesTest, UnpluggingDuringAnUploadEndsTheUploadAndDisconnectsOnce)
{
    QSignalSpy disconnected(canvas.get(), &KXActionCanvasWidget::sigDeviceDisconnected);
    ASSERT_TRUE(show("Tazmer"));
    QSignalSpy uploadError(device(), &KXDevice::sigLogoUploadError);
    simulated->holdWrites(true);
    QList<ImageStruct> upload;
    for (int i = 0; i < 4; ++i) {
        ImageStruct record;
        record.command = ImageStructCommand::Animation;
        record.payload = QByteArray(64 * 1024, char(i));
        upload.append(record);
    }
    device()->submitRecordList(upload, true);
    simulated->unplug();
    simulated->holdWrites(false);
    ASSERT_TRUE(processUntil([&] { return disconnected.count() == 1 && uploadError.count() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(disconnected.count(), 1);

    // A report that still arrives for the closed device reaches no key and breaks nothing.
    addKey("K", 1);
    press(1, 1);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(CanvasDevicesTest, ADeviceThatIsGoneIsAnnouncedAsNull)
{
    QSignalSpy disconnected(canvas.get(), &KXActionCanvasWidget::sigDeviceDisconnected);
    canvas->onUsbDeviceDisconnected(QPointer<DeviceController>());
    ASSERT_EQ(disconnected.count(), 1);
    EXPECT_EQ(disconnected.at(0).at(0).value<DeviceController *>(), nullptr);
    QSignalSpy connected(canvas.get(), &KXActionCanvasWidget::sigDeviceConnected);
    canvas->onUsbDeviceConnected(QPointer<DeviceController>());
    EXPECT_EQ(connected.count(), 0);
}

// The scene bar of a keyboard as the canvas sees it.
class FakeSceneBar : public CanvasSceneBar
{
public:
    QAbstractButton *getCurrentClickedButton() const override { return clicked; }
    int buttonPosition(QAbstractButton *button) const override { return buttons.indexOf(button); }
    QList<QAbstractButton *> buttons;
    QAbstractButton *clicked = nullptr;
};

TEST_F(CanvasDevicesTest, AKeyboardConnectReselectsItsSceneAfterTheWaitWithoutBlocking)
{
    QPushButton first("first");
    QPushButton second("second");
    FakeSceneBar bar;
    bar.buttons = {&first, &second};
    canvas->setDeviceProfileBar(&bar);
    int clicks = 0;
    QObject::connect(&first, &QPushButton::clicked, [&] { ++clicks; });

    struct Case
    {
        QAbstractButton *clicked;
        bool usbConnectedAfter;
        int clicks;
    };
    const QList<Case> cases = {{&first, false, 1}, {&second, true, 0}, {nullptr, true, 0}};
    for (const Case &c : cases) {
        bar.clicked = c.clicked;
        clicks = 0;
        KXActionCanvasWidget::usbConnected = false;
        QSignalSpy connected(canvas.get(), &KXActionCanvasWidget::sigDeviceConnected);
        QSignalSpy ready(canvas.get(), &KXActionCanvasWidget::sigDeviceReady);
        bool seenBeforeWait = false;
        QObject::connect(canvas.get(), &KXActionCanvasWidget::sigDeviceConnected, [&] {
            // Announced at once; the scene is selected again only after the wait, on a timer.
            seenBeforeWait = KXActionCanvasWidget::usbConnected && clicks == 0 && ready.isEmpty();
        });
        ASSERT_TRUE(show("VarnokPro"));
        ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
        EXPECT_EQ(connected.count(), 1);
        EXPECT_TRUE(seenBeforeWait);
        EXPECT_EQ(KXActionCanvasWidget::usbConnected, c.usbConnectedAfter);
        EXPECT_EQ(clicks, c.clicks);
        TearDown();
        SetUp();
        canvas->setDeviceProfileBar(&bar);
    }
}

TEST_F(CanvasDevicesTest, ASoundShowsOnTheFirstSoundboardKeyWithItsId)
{
    ASSERT_TRUE(show("Tazmer"));
    const QList<KXActionCanvasLabel *> labels = canvas->getAllActionCanvasLabel();
    ASSERT_GE(labels.size(), 2);
    ActionData sound;
    sound.UUID = "com.quenby.trevix.soundboard.playaudio";
    sound.ActionID = "A-1";
    sound.States = QJsonArray{QJsonObject{}, QJsonObject{}};
    labels[0]->setActionData(sound);
    labels[1]->setActionData(sound);
    canvas->startPlaying("A-1");
    EXPECT_EQ(labels[0]->getState(-2), 1);
    EXPECT_EQ(labels[1]->getState(-2), 0);
    canvas->startPlaying("other");
    canvas->startPlaying("");
    EXPECT_EQ(labels[0]->getState(-2), 1);
    canvas->stopPlaying("A-1");
    EXPECT_EQ(labels[0]->getState(-2), 0);
    EXPECT_EQ(labels[1]->getState(-2), 0);
}

TEST_F(CanvasDevicesTest, TheScenePreviewIsAGrabOfTheCurrentView)
{
    EXPECT_TRUE(KXActionCanvasWidget::getCurrShowImage().isNull()); // no view yet
    ASSERT_TRUE(show("Tazmer"));
    view->resize(400, 300);
    const QPixmap preview = KXActionCanvasWidget::getCurrShowImage();
    EXPECT_EQ(preview.deviceIndependentSize().toSize(), QSize(400, 300));
    // Without a canvas there is nothing to grab.
    canvas.reset();
    EXPECT_EQ(KXActionCanvasWidget::thisWidgetIntaface, nullptr);
    EXPECT_TRUE(KXActionCanvasWidget::getCurrShowImage().isNull());
}

TEST_F(CanvasDevicesTest, OnlyTheCurrentViewsDeviceNotificationsReachTheMainWindow)
{
    KXDeviceDisplayWidget *first = canvas->createDeviceWidget("Tazmer", "S1");
    KXDeviceDisplayWidget *second = canvas->createDeviceWidget("Tazmer", "S2");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(canvas->currentDeviceWidget(), first);
    QSignalSpy notices(canvas.get(), &KXActionCanvasWidget::sigDeviceDisconnectNotification);
    emit second->sigSoftwareNotification(second->currentController(), "second");
    EXPECT_EQ(notices.count(), 0);
    emit first->sigSoftwareNotification(first->currentController(), "first");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(1).toString(), "first");
}

// The device bar's transfer mode, relayed by the canvas, switches every view, not only the
// current one.
TEST_F(CanvasDevicesTest, TheTransferModeReachesEveryView)
{
    const QList<KXDeviceDisplayWidget *> views{canvas->createDeviceWidget("Tazmer", "S1"),
                                               canvas->createDeviceWidget("Tazmer", "S2"),
                                               canvas->createDeviceWidget("Grelp", "S3")};
    for (KXDeviceDisplayWidget *made : views) {
        ASSERT_TRUE(made);
        ASSERT_EQ(made->transferMode(), 0);
    }
    ASSERT_EQ(canvas->currentDeviceWidget(), views.first());
    for (const bool on : {true, false}) {
        emit canvas->sigShowTransferMode(on);
        for (KXDeviceDisplayWidget *made : views)
            EXPECT_EQ(made->transferMode(), on ? 1 : 0) << made->getCurrentDeviceSerialNumber().toStdString();
    }
}
