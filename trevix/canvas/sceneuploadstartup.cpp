// The scene sharing dialog sits below the canvas: at start it gets the picture of the device
// view shown now, from which it makes the scene's default avatar.
#include "canvas/kxactioncanvaswidget.h"
#include "sceneeditor/sceneuploaddialog.h"

namespace {

const bool g_deviceImageInstalled = [] {
    SceneUploadDialog::setDeviceImageSource(&KXActionCanvasWidget::getCurrShowImage);
    return true;
}();

} // namespace
