// What "--simulate-device" offers is decided below the canvas: at start it learns which
// models the canvas builds a view for, so that every such model can be tried.
#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/simulateddevicestartup.h"

namespace {

const bool g_viewTestInstalled = [] {
    SimulatedDeviceStartup::setViewTest([](const QString &modelKey) {
        return KXActionCanvasWidget::classifyModel(modelKey).group != KXActionCanvasWidget::ViewGroup::Unsupported;
    });
    return true;
}();

} // namespace
