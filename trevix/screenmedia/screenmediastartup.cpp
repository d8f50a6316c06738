// The device view is built below the screen media; this file gives it the background video
// decoders when a program starts.
#include "deviceview/deviceviewservices.h"
#include "screenmedia/videodecoderthread.h"

namespace {

const bool g_backgroundDecodersInstalled = [] {
    DeviceViewServices::instance().createBackgroundDecoder =
        [](const QString &path, int area, KXDevice *device, const VedioFloatPair &placement) -> FrameDecoderThread * {
        return new VideoDecoderThread(path, area, device, placement);
    };
    return true;
}();

} // namespace
