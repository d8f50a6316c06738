#pragma once

#include "devicepanels/devicepanelsassembly.h"
#include "devicepanels/hadrixactionringactioncanvaslabel.h"
#include "devicepanels/hadrixbutton.h"
#include "devicepanels/hadrixwidget.h"
#include "devicepanels/myhline.h"
#include "devicepanels/orvohadrixactionringwidget.h"
#include "devicepanels/orvohadrixdialpodwidget.h"
#include "devicepanels/rotarywidget.h"
#include "simulatedviewtest.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QWidget>

// A dial pod view on a simulated Orvo-Hadrix dial pod with its dial-pad widget, and a
// stand-in main window whose visibility tells the view whether the window is away.
class DialPadTest : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        openView(QStringLiteral("Orvo-Hadrix-Dialpod"));
        mainWindow = createMainWindow();
        dialPad = DevicePanelsAssembly::attachDialPad(view.get(), mainWindow.get());
        dialPad->setWarningHandler([this] { ++warnings; });
        ring = dialPad->RACtionWidget();
        ASSERT_TRUE(ring);
        ASSERT_EQ(ring->slotKeys().size(), 8);
        simulated->clearRequests();
    }

    void TearDown() override
    {
        dialPad = nullptr;
        ring = nullptr;
        SimulatedViewTest<>::TearDown();
        mainWindow.reset();
    }

    // The stand-in main window (a plain window unless a test needs more of one).
    virtual std::unique_ptr<QWidget> createMainWindow() { return std::make_unique<QWidget>(); }

    static ActionData ringAction(const QString &id = QStringLiteral("ring-1"))
    {
        ActionData action;
        action.UUID = QString::fromLatin1(KXDeviceDisplayWidget::kActionRingAction);
        action.ActionID = id;
        return action;
    }

    KXActionCanvasLabel *dialKey(int index) const { return dialPad->dialpodPage()->keys().at(index); }
    HadrixActionRingActionCanvasLabel *slotKey(int index) const { return ring->slotKeys().at(index); }

    std::unique_ptr<QWidget> mainWindow;
    HadrixWidget *dialPad = nullptr;
    OrvoHadrixActionRingWidget *ring = nullptr;
    int warnings = 0;
};
