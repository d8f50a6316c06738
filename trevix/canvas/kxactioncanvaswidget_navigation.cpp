// Hardware navigation helpers: page and folder changes on the view of a device, touches on a
// plug-in's full-screen image and the keyboard-layout signals.
#include "canvas/kxactioncanvaswidget_p.h"

#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"

// Carries page, folder, touch and layout input from a device to the view or keys it concerns. The
// page methods first emit sigPageRequested, even when the controller has no view, and then move
// the view if there is one; the signal holds a relative step and an absolute page, so "next" is
// (1, 0) and "go to page 3" is (0, 3). Folder changes go to the view without a signal.
void KXActionCanvasWidget::gotoPreviousPage(DeviceController *controller)
{
    emit sigPageRequested(controller, -1, 0);
    if (KXDeviceDisplayWidget *view = viewOfController(controller))
        view->gotoPreviousPage();
}

void KXActionCanvasWidget::gotoNextPage(DeviceController *controller)
{
    emit sigPageRequested(controller, 1, 0);
    if (KXDeviceDisplayWidget *view = viewOfController(controller))
        view->gotoNextPage();
}

void KXActionCanvasWidget::gotoPage(DeviceController *controller, int page)
{
    emit sigPageRequested(controller, 0, page);
    if (KXDeviceDisplayWidget *view = viewOfController(controller))
        view->gotoPage(page);
}

void KXActionCanvasWidget::displayParentWidget(DeviceController *controller, const ActionData &tmpActionData)
{
    if (KXDeviceDisplayWidget *view = viewOfController(controller))
        view->displayParentWidget(tmpActionData, false);
}

void KXActionCanvasWidget::displayChildWidget(DeviceController *controller, const ActionData &tmpActionData)
{
    if (KXDeviceDisplayWidget *view = viewOfController(controller))
        view->displayChildWidget(tmpActionData, false);
}

void KXActionCanvasWidget::AcKeyDown(const QPoint &point, bool flag)
{
    // The owners are kept per device; a key's context is unique, so every owner is matched.
    if (d->m_fullScreenImageOwners.isEmpty())
        return;
    // Copied out once, so the walk over the keys does not build the list again for each of them.
    const QList<QString> owners = d->m_fullScreenImageOwners.values();
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        const QString context = key->getContext();
        if (!context.isEmpty() && owners.contains(context))
            key->sendDeviceCoordinates(point, flag);
    }
}

void KXActionCanvasWidget::AcKeyUp(const QPoint &point, bool flag)
{
    // Takes the same route as the press, so the receiving key can tell the two apart by nothing
    // but the flag.
    AcKeyDown(point, flag);
}

void KXActionCanvasWidget::exitAcTop(KXDeviceDisplayWidget *view)
{
    // Ends the picture mode but leaves m_fullScreenImageOwners alone, so touches still reach the
    // plug-in that owns the picture.
    if (view)
        d->m_fullScreenImageModes.remove(
            fullScreenDeviceKey(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber()));
}

bool KXActionCanvasWidget::IshandleVarnokProSignal(int code, int)
{
    // The low byte alone decides: 0x0157 has the low byte 0x57, which is 'W', and is accepted.
    const int low = code & 0xFF;
    return low == 'W' || low == 'M';
}

void KXActionCanvasWidget::handleVarnokProSignal(int code, int value)
{
    if (!IshandleVarnokProSignal(code, value) || !d->m_currentView)
        return;
    KXDeviceDisplayWidget *view = d->m_currentView.data();
    const bool windows = (code & 0xFF) == 'W';
    // The value is split from its lowest byte up: 0x030201 is passed on as 1, 2, 3.
    view->setLayoutSignalBytes(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    view->setSkinCapIndex(Utilities::getSkinCap());
    view->UpDateSettingSkinCap();
    view->ControlqWincMac(windows);
    view->setWindowsLayout(windows);
}
