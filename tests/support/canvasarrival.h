#pragma once

#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxsimulateddevice.h"

// A simulated device arrives on the canvas as the window hands it over (onDeviceConnected); its
// view. A model that shares its USB ids with an earlier one arrives as that one, so its own
// view is made and opened from its model key, as the view's help button opens a device.
inline KXDeviceDisplayWidget *arriveAs(KXActionCanvasWidget &canvas, const KXSimulatedDeviceModel &model)
{
    if (KXCoreConfiguration::getDeviceByVidPid(model.vendorId, model.productId) != model.modelKey) {
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model.modelKey, model.serialNumber);
        if (view)
            view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        return view;
    }
    canvas.onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    return canvas.getDeviceWidget(model.modelKey, model.serialNumber);
}
