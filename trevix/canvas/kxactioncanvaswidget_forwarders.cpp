// Signals of the device views and their screen widgets that the canvas passes on.
#include "deviceview/tolvanestriptarget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "canvas/kxactioncanvaswidget.h"

#include <QPointer>

void KXActionCanvasWidget::connectTolvaneStrip(KXDeviceDisplayWidget *view)
{
    // The card strip passes on its items' scene steps and page keys and its own scene swipes;
    // its keyboard areas come from the keyboard's key reports handled here.
    QWidget *strip = view->getTolvaneShowWidget();
    if (!strip || strip->property("trevixSceneSwitchConnected").toBool())
        return;
    // Its scene requests go to the scene bar directly; the scene steps and the controller
    // change come here.
    if (auto *target = dynamic_cast<TolvaneStripTarget *>(strip)) {
        TolvaneStripTarget::Requests requests;
        requests.toDefaultScene = [this](const QString &device, const QString &serial) {
            emit sigSwitchToDefaultProfile(device, serial);
        };
        requests.toPreviousScene = [this](const QString &device, const QString &serial) {
            emit sigSwitchToPreviousProfile(device, serial);
        };
        requests.toNextScene = [this](const QString &device, const QString &serial) {
            emit sigSwitchToNextProfile(device, serial);
        };
        requests.controllerChanged = [this](const QString &controller) { emit sigControllerChanged(controller); };
        target->passRequestsOn(this, requests);
        // A card's page keys turn the pages of the strip's own view.
        TolvaneStripTarget::Requests pages;
        pages.toPreviousPage = [view] { view->gotoPreviousPage(); };
        pages.toNextPage = [view] { view->gotoNextPage(); };
        pages.toPage = [view](int page) { view->gotoPage(page); };
        target->passRequestsOn(view, pages);
    }
    const QPointer<QWidget> guarded(strip);
    connect(this, &KXActionCanvasWidget::sigKeyboardAreaEvent, strip, [view, guarded](KXDeviceDisplayWidget *target, int area) {
        if (target != view || !guarded)
            return;
        if (auto *tolvane = dynamic_cast<TolvaneStripTarget *>(guarded.data()))
            tolvane->sendKeyboardAreaEvent(area);
    });
    strip->setProperty("trevixSceneSwitchConnected", true);
}
