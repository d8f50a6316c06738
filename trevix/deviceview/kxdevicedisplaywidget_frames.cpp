// KXDeviceDisplayWidget: background frames from the video decoders to the device.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/screendevicewidget.h"

#include "capture/imagecoloradjuster.h"
#include "common/utilities.h"
#include "deviceview/framedecoderthread.h"
#include "devicemodels/devicedatasheet.h"

#include <QTime>

namespace {

void stopDecoder(QPointer<FrameDecoderThread> &decoder, bool onlyWhenRunning)
{
    if (!decoder)
        return;
    if (!onlyWhenRunning || decoder->isRunning()) {
        decoder->SetDone(true);
        if (decoder->isRunning())
            decoder->wait();
    }
    decoder->deleteLater();
    decoder = nullptr;
}

} // namespace

void KXDeviceDisplayWidget::onSendData2Dev_Vedio(const QImage &image, float x, float y, DeviceController *controller,
                                                 quint64 generation)
{
    // Runs on the decoder's or the sender's thread: the controller comes with the frame and
    // outlives every such thread (they are joined before the view lets its controllers go).
    // setBackgroundFrame only queues to the device's writer thread, so no lock is needed here.
    if (!controller || image.isNull())
        return;
    // Generation 0 (the sender's frames, the still apply) is always current; a closed device
    // is never written to (the controller checks).
    if (generation != 0 && generation != d->m_backgroundGeneration.load())
        return;
    controller->setBackgroundFrame(image, int(x), int(y));
}

void KXDeviceDisplayWidget::onGrelpBackgroundFrame(const QImage &image, float x, float y, DeviceController *controller,
                                                   quint64 generation)
{
    Q_UNUSED(controller);
    if (image.isNull() || (generation != 0 && generation != d->m_backgroundGeneration.load()))
        return;
    sendVedio_IMAGEInfo frame;
    // The evening and night look, when the user chose it for this pad.
    frame.image = Utilities::getTimeGradient(d->m_modelKey, d->m_serialNumber)
                      ? TimeOfDayGradient::apply(image, QTime::currentTime())
                      : image;
    frame.x = x;
    frame.y = y;
    d->m_frameSender->addFrame(frame);
}

void KXDeviceDisplayWidget::onShowWidgetBackgroundFrame(const QImage &image, float x, float y,
                                                        DeviceController *controller, quint64 generation)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    Q_UNUSED(controller);
    if (image.isNull() || (generation != 0 && generation != d->m_backgroundGeneration.load()))
        return;
    // The show widgets live on the GUI thread: the frame is handed over there, where the
    // guarded pointers may be read.
    QMetaObject::invokeMethod(this, [this, image] {
        if (DeviceDatasheet::getOriginType(d->m_modelKey) == OriginTolvane) {
            if (ScreenDeviceWidget *tolvane = ScreenDeviceWidget::of(d->m_tolvaneShowWidget.data()))
                tolvane->setBackgroundImage(image);
        } else if (ScreenDeviceWidget *jorsk = ScreenDeviceWidget::of(d->m_jorskShowWidget.data())) {
            jorsk->setDeviceBackgroundFrame(image);
        }
    }, Qt::QueuedConnection);
}

void KXDeviceDisplayWidget::writeQueuedFrame(const sendVedio_IMAGEInfo &frame)
{
    // Press effects are drawn into the whole-screen frame just before it goes out; without a
    // device nothing is drawn (the sender shows the scene's picture from its start on).
    // The sender's thread: the atomic controller pointer, never the GUI thread's QPointer.
    DeviceController *controller = d->m_frameController.load();
    if (!controller)
        return;
    onSendData2Dev_Vedio(specialEffectFunction(frame.image), frame.x, frame.y, controller, 0);
}

void KXDeviceDisplayWidget::setBackgroundFrameClock(const BackgroundFrameSender::Clock &clock)
{
    if (!d->m_frameSender)
        return;
    const bool running = d->m_frameSender->isRunning();
    d->m_frameSender->stopBackgroundThread();
    d->m_frameSender = std::make_unique<BackgroundFrameSender>(
        [this](const sendVedio_IMAGEInfo &frame) { writeQueuedFrame(frame); }, clock);
    if (running)
        d->m_frameSender->backgroundThreadRun();
}

void KXDeviceDisplayWidget::backgroundThreadRun()
{
    if (d->m_frameSender)
        d->m_frameSender->backgroundThreadRun();
}

void KXDeviceDisplayWidget::stopBackgroundThread()
{
    if (d->m_frameSender)
        d->m_frameSender->stopBackgroundThread();
}

void KXDeviceDisplayWidget::setAreaDecoder(bool first, FrameDecoderThread *decoder)
{
    StopVideoDecoderThreadAndDelete(first);
    d->m_areaDecoders[first ? 0 : 1] = decoder;
}

void KXDeviceDisplayWidget::setFullScreenDecoder(FrameDecoderThread *decoder)
{
    StopVideoDecoderThreadAndDeleteFull();
    d->m_fullScreenDecoder = decoder;
}

void KXDeviceDisplayWidget::StopVideoDecoderThreadAndDelete(bool first)
{
    stopDecoder(d->m_areaDecoders[first ? 0 : 1], false);
}

void KXDeviceDisplayWidget::StopVideoDecoderThreadAndDeleteFull()
{
    stopDecoder(d->m_fullScreenDecoder, true);
    if (d->m_frameSender)
        d->m_frameSender->clearQueue();
}
