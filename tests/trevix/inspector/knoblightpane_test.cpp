// The knob light pane on two simulated Pirrel Pro devices: what each device receives and
// what is stored per device and knob.
#include "inspectortestsupport.h"

#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxlightknolabel.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <QComboBox>
#include <QPushButton>

namespace {
const QString kModel = QStringLiteral("PirrelPro");
}

// Entry i of views and entry i of simulated belong to the same device, because openView appends to
// both. Tests pass that index to takeLightPackets.
class KnobLightPane : public InspectorTest
{
protected:
    void TearDown() override
    {
        // The views hold open devices, so they are destroyed before the hub detaches the simulated
        // ones, and both go before the base fixture takes down the panel and the plugin manager.
        views.clear();
        KXSimulatedDeviceHub::instance().detachAll();
        InspectorTest::TearDown();
    }

    KXDeviceDisplayWidget *openView(const QString &serial)
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(kModel).value();
        model.modelKey = kModel;
        model.serialNumber = serial;
        // The simulated device is attached before the view opens it, with the same serial number
        // and ids, because openDevice has to find it. The serial is what keeps two devices of one
        // model apart.
        simulated.append(KXSimulatedDeviceHub::instance().attach(model));
        views.push_back(std::make_unique<KXDeviceDisplayWidget>(kModel, serial));
        KXDeviceDisplayWidget *view = views.back().get();
        view->openDevice(model.vendorId, model.productId, serial, model.usagePage, model.usage, 0);
        EXPECT_TRUE(view->isDeviceOpen());
        view->initWidget(kModel, 3);
        return view;
    }

    // The light packets the device received since the last call.
    QList<QByteArray> takeLightPackets(int device)
    {
        // Waits until the controller has no work left, so packets still on their way are counted.
        // The result of the wait is not checked; after a timeout the caller sees whatever has
        // arrived so far.
        TestEnvironment::processEventsUntil([this, device] { return !views[device]->currentController()->isBusy(); }, 10000);
        QList<QByteArray> packets;
        // A light packet is recognised by the five characters at bytes 5 to 9 of its payload.
        for (const KXSimulatedRequest &request : simulated[device]->requests())
            if (request.record.payload.mid(5, 5) == "SETLB")
                packets.append(request.record.payload);
        // Clears the other kinds of request as well, so the next call starts from an empty list.
        simulated[device]->clearRequests();
        return packets;
    }

    // Colours start at byte 10 with red, green and blue for each knob, so position 2 is read from
    // bytes 16, 17 and 18. The cast to quint8 matters because char can be signed, and a value such
    // as 200 would otherwise turn negative.
    static QColor colourAt(const QByteArray &packet, int position)
    {
        return QColor(quint8(packet[10 + 3 * position]), quint8(packet[11 + 3 * position]), quint8(packet[12 + 3 * position]));
    }

    std::vector<std::unique_ptr<KXDeviceDisplayWidget>> views;
    QList<std::shared_ptr<KXSimulatedDevice>> simulated;
};

TEST_F(KnobLightPane, AColourReachesOnlyItsKnobAndItsDevice)
{
    KXDeviceDisplayWidget *a = openView(QStringLiteral("SER-LA"));
    KXDeviceDisplayWidget *b = openView(QStringLiteral("SER-LB"));
    const QList<KXLightKnoLabel *> lightsA = a->getLightKnobLabels();
    const QList<KXLightKnoLabel *> lightsB = b->getLightKnobLabels();
    ASSERT_EQ(lightsA.size(), 4);
    ASSERT_EQ(lightsB.size(), 4);
    // Device B gets a colour of its own on knob 1, so that the later checks can tell an untouched
    // device from one that was reset.
    lightsB[1]->setLightColor(QColor(0, 0, 200));
    // Drops the packets from opening the devices and from the blue light above, so that the counts
    // below cover the panel's writes only.
    takeLightPackets(0);
    takeLightPackets(1);

    QColor dialogAnswer(Qt::red);
    // The answer is captured by reference: assigning dialogAnswer later changes what the dialog
    // returns without installing a new function.
    panel->actionPaneDialogs().chooseColor = [&dialogAnswer](const QColor &, const QString &) { return dialogAnswer; };
    panel->showLightSettingWidget(lightsA[2]);
    const ActionPaneWidgets &w = panel->actionPanes();
    ASSERT_TRUE(w.knobLightPane->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->knobLightColor(), QColor(Qt::black)) << "a knob never set is black";

    w.lightColorButton->click();
    QList<QByteArray> packets = takeLightPackets(0);
    ASSERT_EQ(packets.size(), 1);
    EXPECT_EQ(colourAt(packets[0], 2), QColor(Qt::red));
    // One packet carries the colours of all four knobs, so the three others must be sent as black
    // and not merely left out.
    for (int other : {0, 1, 3})
        EXPECT_EQ(colourAt(packets[0], other), QColor(Qt::black));
    EXPECT_TRUE(takeLightPackets(1).isEmpty()) << "the other device hears nothing";
    EXPECT_EQ(Utilities::getLightColor(kModel, QStringLiteral("SER-LA"), 2), QStringLiteral("#ff0000"));
    // The stored text is hexadecimal: blue 200 is c8.
    EXPECT_EQ(Utilities::getLightColor(kModel, QStringLiteral("SER-LB"), 1), QStringLiteral("#0000c8"));

    // A cancelled dialog keeps the last valid colour for the apply-to-all button.
    dialogAnswer = QColor();
    // The dialog now answers with an invalid QColor, which stands for cancelling.
    w.lightColorButton->click();
    EXPECT_EQ(panel->knobLightColor(), QColor(Qt::red));
    w.lightUseAllButton->click();
    packets = takeLightPackets(0);
    // Four packets are expected for four knobs. Only the last is read, since earlier ones may
    // still carry the old colour of knobs not yet reached.
    ASSERT_EQ(packets.size(), 4);
    for (int position = 0; position < 4; ++position) {
        EXPECT_EQ(colourAt(packets.last(), position), QColor(Qt::red));
        EXPECT_EQ(Utilities::getLightColor(kModel, QStringLiteral("SER-LA"), position), QStringLiteral("#ff0000"));
    }
    EXPECT_TRUE(takeLightPackets(1).isEmpty());

    // Reset: the current knob, then every knob of the device.
    w.lightResetButton->click();
    EXPECT_EQ(Utilities::getLightColor(kModel, QStringLiteral("SER-LA"), 2), QStringLiteral("#000000"));
    EXPECT_EQ(Utilities::getLightColor(kModel, QStringLiteral("SER-LA"), 0), QStringLiteral("#ff0000"));
    // Until here the reset applied to the shown knob alone, which is why knob 0 was still red.
    // Index 1 widens it to the whole device.
    w.lightResetTarget->setCurrentIndex(1);
    w.lightResetButton->click();
    for (int position = 0; position < 4; ++position)
        EXPECT_EQ(Utilities::getLightColor(kModel, QStringLiteral("SER-LA"), position), QStringLiteral("#000000"));
    EXPECT_EQ(Utilities::getLightColor(kModel, QStringLiteral("SER-LB"), 1), QStringLiteral("#0000c8"));
}

TEST_F(KnobLightPane, ALightThatIsGoneIsNotUsed)
{
    KXDeviceDisplayWidget *a = openView(QStringLiteral("SER-LC"));
    panel->showLightSettingWidget(a->getLightKnobLabels().value(0));
    views.clear();
    // Destroying the views destroyed the light label too, and the panel must answer null instead
    // of keeping a dangling pointer.
    EXPECT_EQ(panel->shownKnobLight(), nullptr);
    // The dialog would answer green, so the black expected after the three clicks shows that no
    // colour was taken over without a light.
    panel->actionPaneDialogs().chooseColor = [](const QColor &, const QString &) { return QColor(Qt::green); };
    panel->actionPanes().lightColorButton->click();
    panel->actionPanes().lightUseAllButton->click();
    panel->actionPanes().lightResetButton->click();
    EXPECT_EQ(panel->knobLightColor(), QColor(Qt::black));
    // A null light shows no pane.
    panel->showSelectActionTipsWidget();
    panel->showLightSettingWidget(nullptr);
    EXPECT_FALSE(panel->actionPanes().knobLightPane->isVisibleTo(panel.get()));
}
