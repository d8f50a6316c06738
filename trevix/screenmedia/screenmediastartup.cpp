// The device view is built below the screen media; this file gives it the background video
// decoders and the boot logo window when a program starts.
#include "deviceview/deviceviewservices.h"
#include "screenmedia/kxgifdisplaylabel.h"
#include "screenmedia/kxgifdisplayupdatewindow.h"
#include "screenmedia/videodecoderthread.h"

namespace {

const bool g_screenMediaInstalled = [] {
    DeviceViewServices &services = DeviceViewServices::instance();
    services.createBackgroundDecoder =
        [](const QString &path, int area, KXDevice *device, const VedioFloatPair &placement) -> FrameDecoderThread * {
        return new VideoDecoderThread(path, area, device, placement);
    };
    // The other upload windows come from their own parts, installed before or after this.
    auto others = services.createUploadWindow;
    services.createUploadWindow = [others](DeviceViewServices::UploadWindow kind) -> QWidget * {
        if (kind == DeviceViewServices::UploadWindow::BootAnimation)
            return new KXGifDisplayUpdateWindow();
        return others ? others(kind) : nullptr;
    };
    services.createGifPreviewLabel = [](QWidget *parent) -> QLabel * { return new KXGifDisplayLabel(parent); };
    return true;
}();

} // namespace
