// Hardware navigation helpers: page and folder changes on the view of a device, touches on a
// plug-in's full-screen image, the firmware generation test and the keyboard-layout signals.
#include "canvas/kxactioncanvaswidget.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

bool hasV2Firmware(KXDevice *device)
{
    return device && device->getFirmwareVersion().startsWith(QLatin1String("V2."));
}

KXDeviceDisplayWidget *KXActionCanvasWidget::viewOfDevice(KXDevice *device) const
{
    for (const QPointer<KXDeviceDisplayWidget> &view : std::as_const(m_views)) {
        if (view && view->getCurrentDevice().data() == device)
            return view.data();
    }
    return nullptr;
}

void KXActionCanvasWidget::gotoPreviousPage(KXDevice *device)
{
    emit sigPageRequested(device, -1, 0);
    if (KXDeviceDisplayWidget *view = viewOfDevice(device))
        view->gotoPreviousPage();
}

void KXActionCanvasWidget::gotoNextPage(KXDevice *device)
{
    emit sigPageRequested(device, 1, 0);
    if (KXDeviceDisplayWidget *view = viewOfDevice(device))
        view->gotoNextPage();
}

void KXActionCanvasWidget::gotoPage(KXDevice *device, int page)
{
    emit sigPageRequested(device, 0, page);
    if (KXDeviceDisplayWidget *view = viewOfDevice(device))
        view->gotoPage(page);
}

void KXActionCanvasWidget::displayParentWidget(KXDevice *device, const ActionData &tmpActionData)
{
    if (KXDeviceDisplayWidget *view = viewOfDevice(device))
        view->displayParentWidget(tmpActionData, false);
}

void KXActionCanvasWidget::displayChildWidget(KXDevice *device, const ActionData &tmpActionData)
{
    if (KXDeviceDisplayWidget *view = viewOfDevice(device))
        view->displayChildWidget(tmpActionData, false);
}

void KXActionCanvasWidget::AcKeyDown(const QPoint &point, bool flag)
{
    // The owners are kept per device; a key's context is unique, so every owner is matched.
    if (m_fullScreenImageOwners.isEmpty())
        return;
    const QList<QString> owners = m_fullScreenImageOwners.values();
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        const QString context = key->getContext();
        if (!context.isEmpty() && owners.contains(context))
            key->sendDeviceCoordinates(point, flag);
    }
}

void KXActionCanvasWidget::AcKeyUp(const QPoint &point, bool flag)
{
    AcKeyDown(point, flag);
}

bool KXActionCanvasWidget::IshandleVarnokProSignal(int code, int)
{
    const int low = code & 0xFF;
    return low == 'W' || low == 'M';
}

void KXActionCanvasWidget::handleVarnokProSignal(int code, int value)
{
    if (!IshandleVarnokProSignal(code, value) || !m_currentView)
        return;
    KXDeviceDisplayWidget *view = m_currentView.data();
    const bool windows = (code & 0xFF) == 'W';
    view->setLayoutSignalBytes(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    view->setSkinCapIndex(Utilities::getSkinCap());
    view->UpDateSettingSkinCap();
    view->ControlqWincMac(windows);
    view->setWindowsLayout(windows);
}
