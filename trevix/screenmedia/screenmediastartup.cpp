// The device view and the keys are built below the screen media; this file gives them the
// background video decoders, the boot logo and screensaver windows, the background editor
// and the region capture overlay when a program starts.
#include "capture/selectionwindow.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keyimages/backgroundtoolservices.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"
#include "screenmedia/editor/kxtolbrincaptool.h"
#include "screenmedia/editor/toolbarwindow.h"
#include "screenmedia/editor/toolbarwindow_dovrin.h"
#include "screenmedia/editor/toolbarwindow_screenshot.h"
#include "screenmedia/kxgifdisplaylabel.h"
#include "screenmedia/kxgifdisplayupdatewindow.h"
#include "screenmedia/kxobrechscreensaverupdatewindow.h"
#include "screenmedia/kxscreensaverupdatewindow.h"
#include "screenmedia/videodecoderthread.h"

namespace {

void openCaptureOverlay(QWidget *view, bool keyArea)
{
    auto *overlay = new kxtolbrinCapTool(qobject_cast<KXDeviceDisplayWidget *>(view));
    overlay->setRectMode(false);
    overlay->setKeypad(keyArea);
    QObject::connect(overlay, &kxtolbrinCapTool::selectionCompleted, overlay, &kxtolbrinCapTool::onSelectionCompleted);
    ToolbarWindow_Dovrin::attachTo(overlay);
    overlay->show();
}

// The screenshot (mode 0) and recording (mode 1) overlay of a key's view, with the toolbar
// of its mode answering its toolbar requests.
void openSelectionOverlay(QWidget *view, int mode, bool keyArea)
{
    auto *overlay = new SelectionWindow(view);
    overlay->setRecordMode(mode == 1);
    overlay->setIsTop(keyArea);
    QObject::connect(overlay, &SelectionWindow::selectionCompleted, overlay, &SelectionWindow::onSelectionCompleted);
    QObject::connect(overlay, &SelectionWindow::sigScreenshotToolbarRequested, overlay,
                     [overlay](QRect toolbarRect, QRect region) {
                         auto *toolbar = new ToolbarWindow_screenshot(toolbarRect, region, overlay);
                         overlay->setToolbar(toolbar);
                         toolbar->show();
                     });
    ToolbarWindow::attachTo(overlay);
    overlay->show();
}

const bool g_screenMediaInstalled = [] {
    DeviceViewServices &services = DeviceViewServices::instance();
    services.createBackgroundDecoder =
        [](const QString &path, int area, DeviceController *controller, const VedioFloatPair &placement) -> FrameDecoderThread * {
        return new VideoDecoderThread(path, area, controller, placement);
    };
    // The other upload windows come from their own parts, installed before or after this.
    auto others = services.createUploadWindow;
    services.createUploadWindow = [others](DeviceViewServices::UploadWindow kind) -> QWidget * {
        switch (kind) {
        case DeviceViewServices::UploadWindow::BootAnimation:
            return new KXGifDisplayUpdateWindow();
        case DeviceViewServices::UploadWindow::Screensaver:
            return new KXScreensaverUpdateWindow();
        case DeviceViewServices::UploadWindow::ObrechScreensaver:
            return new KXObrechScreensaverUpdateWindow();
        }
        return others ? others(kind) : nullptr;
    };
    services.createGifPreviewLabel = [](QWidget *parent) -> QLabel * { return new KXGifDisplayLabel(parent); };
    // A first-used device's default background: recorded for it, nothing is shown or sent.
    services.applyDefaultBackground = [](const QString &modelKey, const QString &serialNumber, const QString &video) {
        KXTolbrinBackGroundStyle editor{nullptr};
        editor.setSelectArea(2);
        editor.InitImage(video);
        editor.onSetDefautFile(modelKey, serialNumber);
    };
    // The background area widget's screenshot and recording: the selection overlay, key area.
    services.startBackgroundCapture = [](KXDeviceDisplayWidget *view, bool recording) {
        openSelectionOverlay(view, recording ? 1 : 0, true);
    };
    // The background area widget's "local file" and library choices open the editor.
    services.openBackgroundEditor = [](KXDeviceDisplayWidget *view, const QString &path) {
        if (!view)
            return;
        auto *editor = new KXTolbrinBackGroundStyle(view->currentController());
        view->replaceBackgroundEditor(editor);
        editor->setWindowModality(Qt::ApplicationModal);
        editor->setSelectArea(0);
        if (!path.isEmpty())
            editor->InitImage(path);
        editor->show();
    };

    BackgroundToolServices &tools = BackgroundToolServices::instance();
    tools.createBackgroundEditor = [](DeviceController *controller) -> QWidget * {
        return new KXTolbrinBackGroundStyle(controller);
    };
    tools.openDovrinCaptureTool = openCaptureOverlay;
    tools.openSelectionWindow = openSelectionOverlay;
    return true;
}();

} // namespace
