// The device view and the keys are built below the screen media; this file gives them the
// background video decoders, the boot logo and screensaver windows, the background editor,
// the background area's library and the region capture overlay when a program starts.
#include "capture/selectionwindow.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keyimages/backgroundtoolservices.h"
#include "keys/kxactioncanvaslabel.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"
#include "screenmedia/editor/kxtolbrincaptool.h"
#include "screenmedia/editor/toolbarwindow.h"
#include "screenmedia/editor/toolbarwindow_dovrin.h"
#include "screenmedia/editor/toolbarwindow_screenshot.h"
#include "screenmedia/kxgifdisplaylabel.h"
#include "screenmedia/kxgifdisplayupdatewindow.h"
#include "screenmedia/kxgiforpicturelabel.h"
#include "screenmedia/kxobrechscreensaverupdatewindow.h"
#include "screenmedia/kxscreensaverupdatewindow.h"
#include "screenmedia/videodecoderthread.h"

#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QSet>

namespace {

// The overlays take the screen as it is when they open. The menu whose entry opened one has
// just been hidden: the server is told, and what it covered is repainted and on the screen,
// before the overlay grabs, so the grab holds the user's screen and not that menu. False
// when the view went meanwhile.
bool settleScreen(QWidget *view)
{
    const QPointer<QWidget> guarded(view);
    QGuiApplication::sync();
    QGuiApplication::sync();
    return guarded || !view;
}

void openCaptureOverlay(QWidget *view, bool keyArea)
{
    if (!settleScreen(view))
        return;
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
    if (!settleScreen(view))
        return;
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

// A new background editor in the view, in place of the one it held: application-modal,
// whole screen, not shown yet.
KXTolbrinBackGroundStyle *newBackgroundEditor(KXDeviceDisplayWidget *view)
{
    auto *editor = new KXTolbrinBackGroundStyle(view->currentController());
    view->replaceBackgroundEditor(editor);
    editor->setWindowModality(Qt::ApplicationModal);
    editor->setSelectArea(0);
    return editor;
}

// The background area widget's library: the Grelp family's lists interactive backgrounds
// too. A video or picture goes into the view's editor; an interactive background becomes
// the action of the view's interactive background key, as the key's own library choice does.
void openBackgroundLibrary(KXDeviceDisplayWidget *view)
{
    if (!view)
        return;
    const bool grelp = DeviceViewModelGroups::isGrelpFamilyView(view->getCurrentDeviceUUID());
    newBackgroundEditor(view);
    const auto &open = BackgroundToolServices::instance().openBackgroundLibrary;
    if (!open)
        return;
    const QPointer<KXDeviceDisplayWidget> guarded(view);
    open(grelp, [guarded](const QString &path, int kind, const QJsonObject &action) {
        if (!guarded)
            return;
        if (kind == 0) {
            if (auto *editor = qobject_cast<KXTolbrinBackGroundStyle *>(guarded->backgroundEditor())) {
                editor->show();
                editor->InitImage(path);
            }
        } else if (kind == 1) {
            if (KXActionCanvasLabel *key = guarded->getInteractiveBackgroundLabel())
                key->applyBackgroundLibraryChoice(path, kind, action);
        }
    });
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
    services.createScreensaverSlotsPanel = [](QWidget *parent, DeviceController *controller) -> QLabel * {
        return new KXGifOrPictureLabel(parent, controller);
    };
    // A first-used device's default background: recorded for it, nothing is shown or sent.
    services.applyDefaultBackground = [](const QString &modelKey, const QString &serialNumber, const QString &video) {
        if (!QFileInfo(video).isFile()) {
            // This build ships no default background video: said once, and the device keeps
            // the background it has.
            static QSet<QString> told;
            if (!told.contains(video)) {
                told.insert(video);
                qInfo().noquote() << "No default background video at" << video
                                  << "(none is shipped): the device keeps its own background";
            }
            return;
        }
        KXTolbrinBackGroundStyle editor{nullptr};
        editor.setSelectArea(2);
        editor.InitImage(video);
        editor.onSetDefautFile(modelKey, serialNumber);
    };
    // The background area widget's screenshot and recording: the selection overlay, key area.
    services.startBackgroundCapture = [](KXDeviceDisplayWidget *view, bool recording) {
        openSelectionOverlay(view, recording ? 1 : 0, true);
    };
    // The background area widget's "local file" choice opens the editor; its library choice
    // the library, whose pick goes into a new editor.
    services.openBackgroundEditor = [](KXDeviceDisplayWidget *view, const QString &path) {
        if (!view)
            return;
        KXTolbrinBackGroundStyle *editor = newBackgroundEditor(view);
        if (!path.isEmpty())
            editor->InitImage(path);
        editor->show();
    };
    services.openBackgroundLibrary = openBackgroundLibrary;

    BackgroundToolServices &tools = BackgroundToolServices::instance();
    tools.createBackgroundEditor = [](DeviceController *controller) -> QWidget * {
        return new KXTolbrinBackGroundStyle(controller);
    };
    tools.openDovrinCaptureTool = openCaptureOverlay;
    tools.openSelectionWindow = openSelectionOverlay;
    return true;
}();

} // namespace
