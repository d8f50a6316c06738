// The device view sits below the canvas: at start it learns where a touch on a plug-in's
// full-screen picture goes (the canvas's AcKeyDown, which tells the plug-in that showed it)
// and how a view that goes away stops its keys' routines.
#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"

#include <QMutexLocker>
#include <QPointer>

namespace {

const bool g_deviceViewHooksInstalled = [] {
    DeviceViewServices &services = DeviceViewServices::instance();
    // The screen acknowledged a touch on the full-screen picture: the main window's canvas
    // (there is one) tells the keys whose plug-in shows a picture; nothing without a canvas.
    // The view reports on the GUI thread, where the canvas also goes: the lock is only for
    // reading the pointer, not held while the plug-ins are told.
    services.fullScreenClick = [](QPoint point, bool left) {
        QPointer<KXActionCanvasWidget> canvas;
        {
            QMutexLocker lock(&KXActionCanvasWidget::s_interfaceMutex);
            canvas = KXActionCanvasWidget::thisWidgetIntaface;
        }
        if (canvas)
            canvas->AcKeyDown(point, left);
    };
    // Every key of the view stops its routines before the first runner is shut down.
    services.shutdownMultiActions = [](KXDeviceDisplayWidget *view) { KXActionCanvasWidget::shutdownAllMultiActions(view); };
    return true;
}();

} // namespace
