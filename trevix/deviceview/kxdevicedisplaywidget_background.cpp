// KXDeviceDisplayWidget: the device's screen background from its records: previews behind the
// keys and in the screen widgets, still pictures on layers 1 and 2, the recorded videos
// through the screen media's decoders, and the clearing of strips and the whole screen.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/screendevicewidget.h"

#include "common/utilities.h"
#include "devicemodels/backgroundmediarecords.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/backgroundrecordset.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/framedecoderthread.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QTransform>

namespace {

const QString kTop = QStringLiteral("Top");
const QString kBottom = QStringLiteral("Bottom");
const QString kFull = QStringLiteral("Full");

QImage blackFrame(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QSize blankFrameSize(const QString &modelKey)
{
    return BackgroundMediaRecords::isTazmerFamily(modelKey) ? QSize(1024, 600) : QSize(854, 480);
}

// The screen widgets belong to the screen-device parts, above the view; a widget that is no
// screen widget is left out.
void tellScreen(QWidget *widget, void (ScreenDeviceWidget::*set)(const QImage &), const QImage &image)
{
    if (ScreenDeviceWidget *screen = ScreenDeviceWidget::of(widget))
        (screen->*set)(image);
}

// The upper and lower part of a whole-screen preview; the lower part of the static apply
// takes trunc(h / 3) rows, that of the re-apply every remaining row.
std::pair<QPixmap, QPixmap> cutFullPreview(const QPixmap &full, bool remainingRows)
{
    if (full.isNull())
        return {};
    const int upper = 2 * full.height() / 3;
    const int lower = remainingRows ? full.height() - upper : full.height() / 3;
    return {full.copy(0, 0, full.width(), upper), full.copy(0, upper, full.width(), lower)};
}

} // namespace

// ---- Sending ----

void KXDeviceDisplayWidget::SendData2Dev_BackGround(const QImage &image, float x, float y, bool upper,
                                                    DeviceController *controller)
{
    if (!controller)
        return;
    if (!controller->setBackgroundPicture(image, int(x), int(y), upper, kBackgroundPayloadGapMs))
        qWarning() << "SendData2Dev_BackGround: the picture could not be encoded; nothing sent";
}

void KXDeviceDisplayWidget::onAddImageBackGroundTread(const QImage &image, float x, float y,
                                                      DeviceController *controller)
{
    Q_UNUSED(controller);
    if (!d->m_frameSender)
        return;
    sendVedio_IMAGEInfo frame;
    frame.image = image.copy();
    frame.x = x;
    frame.y = y;
    d->m_frameSender->addFrame(frame);
    qInfo() << "onAddImageBackGroundTread: frame queued at" << x << y;
}

void KXDeviceDisplayWidget::updatePirrelProTouchBarBackground()
{
    KXActionTouchBarWidget *strip = touchStrip();
    DeviceController *device = d->m_controller.data();
    if (!strip || !device || !device->isOpen())
        return;
    const QImage background = strip->getTouchbarBackgroundImage();
    if (background.isNull()) {
        SendClear_BackGround(0, device);
        return;
    }
    const QImage turned = background.scaled(800, 130, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .transformed(QTransform().rotate(180));
    SendData2Dev_BackGround(turned, 0, 0, false, device);
}

// ---- Static apply ----

void KXDeviceDisplayWidget::UpDateBackGroundUI_Send2Dev()
{
    const BackgroundRecordSet records = currentBackgroundRecords();
    const QPixmap topPreview = records.pixmap(QStringLiteral("TopPixMap_UI"));
    const QPixmap bottomPreview = records.pixmap(QStringLiteral("BottomPixMap_UI"));
    const QPixmap fullPreview = records.pixmap(QStringLiteral("FullPixMap_UI"));
    const QPixmap topDevice = records.pixmap(QStringLiteral("TopPixMap_DEV"));
    const QPixmap bottomDevice = records.pixmap(QStringLiteral("BottomPixMap_DEV"));
    const QPixmap fullDevice = records.pixmap(QStringLiteral("FullPixMap_DEV"));
    const auto position = [&](const QString &axis, const QString &area) {
        return float(records.number(QStringLiteral("constructImageData_") + axis + QLatin1Char('_') + area));
    };
    const auto [upperPart, lowerPart] = cutFullPreview(fullPreview, false);

    DeviceViewKeys::setBackgroundPreviews(backgroundKeys(), topPreview.isNull() ? upperPart : topPreview,
                                          bottomPreview.isNull() ? lowerPart : bottomPreview);
    if (KXActionTouchBarWidget *strip = touchStrip())
        strip->setTouchbarBackgroundImage((bottomPreview.isNull() ? lowerPart : bottomPreview).toImage());
    if (d->m_tolvaneShowWidget) {
        tellScreen(d->m_tolvaneShowWidget, &ScreenDeviceWidget::setWidgetBackgroundImage, topDevice.toImage());
        tellScreen(d->m_tolvaneShowWidget, &ScreenDeviceWidget::setBackgroundImage, topDevice.toImage());
    }
    if (DeviceDatasheet::getOriginType(d->m_modelKey) == OriginJorsk && d->m_jorskShowWidget) {
        tellScreen(d->m_jorskShowWidget, &ScreenDeviceWidget::setSoftwareBackgroundFrame, topDevice.toImage());
        return;
    }
    DeviceController *device = d->m_controller.data();
    if (DeviceViewModelGroups::isGrelpFamilyView(d->m_modelKey)) {
        if (d->m_backgroundWidget)
            d->m_backgroundWidget->setBackgroundImage(topPreview.toImage());
        if (!topPreview.isNull() && !topDevice.isNull())
            emit sigSendData2Dev_Vedio(topDevice.toImage(), position(QStringLiteral("x"), kTop),
                                       position(QStringLiteral("y"), kTop), device, 0);
        else
            emit sigSendData2Dev_Vedio(blackFrame(QSize(854, 480)), 0, 0, device, 0);
        return;
    }
    bool sent = false;
    if (!fullPreview.isNull() && !fullDevice.isNull()) {
        SendData2Dev_BackGround(fullDevice.toImage(), position(QStringLiteral("x"), kFull),
                                position(QStringLiteral("y"), kFull), true, device);
        sent = true;
    }
    if (!topPreview.isNull() && !topDevice.isNull()) {
        SendData2Dev_BackGround(topDevice.toImage(), position(QStringLiteral("x"), kTop),
                                position(QStringLiteral("y"), kTop), true, device);
        sent = true;
    }
    if (!bottomPreview.isNull() && !bottomDevice.isNull()) {
        SendData2Dev_BackGround(bottomDevice.toImage(), position(QStringLiteral("x"), kBottom),
                                position(QStringLiteral("y"), kBottom), false, device);
        return;
    }
    if (sent)
        return;
    // Nothing to show: the Tazmer family gets a black frame on layer 0, the others none.
    emit sigSendData2Dev_Vedio(BackgroundMediaRecords::isTazmerFamily(d->m_modelKey) ? blackFrame(QSize(1024, 600)) : QImage(),
                               0, 0, device, 0);
    SendClear_BackGround(2, device);
}

// ---- Re-apply ----

void KXDeviceDisplayWidget::UpdateBackground()
{
    if (!d->m_pages)
        return;
    const BackgroundRecordSet records = currentBackgroundRecords();
    // The generation is an atomic: the decoder threads read it without a lock.
    if (raiseBackgroundGeneration() == 0)
        raiseBackgroundGeneration();
    StopVideoDecoderThreadAndDelete(true);
    StopVideoDecoderThreadAndDelete(false);
    StopVideoDecoderThreadAndDeleteFull();
    if (d->m_frameSender)
        d->m_frameSender->setBasePicturePath(records.existingFile(QStringLiteral("BottomPixMap_DEV")));
    updateBackgroundPreview(records);
    applyDeviceBackgroundImage(records);

    DeviceController *device = d->m_controller.data();
    if (!device || !device->isOpen())
        return;
    const auto restore = [&](const QString &area, int code) {
        if (records.text(area + QStringLiteral("PixMap_VEDIO_DEV")).isEmpty())
            return;
        const QString path = records.existingFile(area + QStringLiteral("PixMap_VEDIO_DEV"));
        if (path.isEmpty()) {
            qWarning() << "Background video missing:" << records.fileOf(area + QStringLiteral("PixMap_VEDIO_DEV"));
            return;
        }
        startBackgroundDecoder(path, code, records.placement(area));
    };
    restore(kFull, 2);
    if (DeviceDatasheet::getOriginType(d->m_modelKey) == OriginPirrelPro) {
        restore(kTop, 1);
        restore(kBottom, 0);
    }
}

void KXDeviceDisplayWidget::updateBackgroundPreview(const BackgroundRecordSet &records)
{
    const QPixmap topPreview = records.pixmap(QStringLiteral("TopPixMap_UI"));
    const QPixmap bottomPreview = records.pixmap(QStringLiteral("BottomPixMap_UI"));
    const auto [upperPart, lowerPart] = cutFullPreview(records.pixmap(QStringLiteral("FullPixMap_UI")), true);
    DeviceViewKeys::setBackgroundPreviews(backgroundKeys(), topPreview.isNull() ? upperPart : topPreview,
                                          bottomPreview.isNull() ? lowerPart : bottomPreview);
    if (KXActionTouchBarWidget *strip = touchStrip())
        strip->setTouchbarBackgroundImage((bottomPreview.isNull() ? lowerPart : bottomPreview).toImage());
    const QImage topDevice = records.image(QStringLiteral("TopPixMap_DEV"));
    tellScreen(d->m_tolvaneShowWidget, &ScreenDeviceWidget::setWidgetBackgroundImage, topDevice);
    tellScreen(d->m_jorskShowWidget, &ScreenDeviceWidget::setSoftwareBackgroundFrame, topDevice);
    if (DeviceViewModelGroups::isGrelpFamilyView(d->m_modelKey) && d->m_backgroundWidget)
        d->m_backgroundWidget->setBackgroundImage(topPreview.toImage());
}

void KXDeviceDisplayWidget::applyDeviceBackgroundImage(const BackgroundRecordSet &records)
{
    // A recorded video whose file is gone counts as no video, so the area's still picture
    // is shown instead of leaving the old scene's picture on the screen.
    const auto hasVideo = [&](const QString &area) {
        return !records.existingFile(area + QStringLiteral("PixMap_VEDIO_DEV")).isEmpty();
    };
    const bool pirrelPro = DeviceDatasheet::getOriginType(d->m_modelKey) == OriginPirrelPro;
    const bool fullVideo = hasVideo(kFull);
    const bool topVideo = pirrelPro && hasVideo(kTop);
    const bool bottomVideo = pirrelPro && hasVideo(kBottom);
    if (!pirrelPro && fullVideo)
        return;
    const QImage topDevice = records.image(QStringLiteral("TopPixMap_DEV"));
    if (d->m_tolvaneShowWidget) {
        tellScreen(d->m_tolvaneShowWidget, &ScreenDeviceWidget::setWidgetBackgroundImage, topDevice);
        tellScreen(d->m_tolvaneShowWidget, &ScreenDeviceWidget::setBackgroundImage, topDevice);
        return;
    }
    if (d->m_jorskShowWidget) {
        tellScreen(d->m_jorskShowWidget, &ScreenDeviceWidget::setSoftwareBackgroundFrame, topDevice);
        return;
    }
    DeviceController *device = d->m_controller.data();
    const auto position = [&](const QString &axis, const QString &area) {
        return float(records.number(QStringLiteral("constructImageData_") + axis + QLatin1Char('_') + area));
    };
    if (DeviceViewModelGroups::isGrelpFamilyView(d->m_modelKey)) {
        emit sigSendData2Dev_Vedio(topDevice.isNull() ? blackFrame(QSize(854, 480)) : topDevice,
                                   position(QStringLiteral("x"), kTop), position(QStringLiteral("y"), kTop), device,
                                   backgroundGeneration());
        return;
    }
    bool sent = false;
    for (const auto &[area, video] : {std::pair{kFull, fullVideo}, {kTop, topVideo}, {kBottom, bottomVideo}}) {
        if (video)
            continue;
        const QImage picture = records.image(area + QStringLiteral("PixMap_DEV"));
        if (picture.isNull())
            continue;
        SendData2Dev_BackGround(picture, position(QStringLiteral("x"), area), position(QStringLiteral("y"), area),
                                area != kBottom, device);
        sent = true;
    }
    if (!sent && !fullVideo && !topVideo && !bottomVideo) {
        emit sigSendData2Dev_Vedio(blackFrame(blankFrameSize(d->m_modelKey)), 0, 0, device, backgroundGeneration());
        SendClear_BackGround(2, device);
    }
}

void KXDeviceDisplayWidget::UpDateBackGroundVedio_Send2Dev()
{
    DeviceController *device = d->m_controller.data();
    if (!device || !device->isOpen())
        return;
    const BackgroundRecordSet records = currentBackgroundRecords();
    const auto video = [&](const QString &area) { return records.fileOf(area + QStringLiteral("PixMap_VEDIO_DEV")); };
    if (records.inScene()) {
        const QString full = video(kFull);
        StopVideoDecoderThreadAndDeleteFull();
        if (!full.isEmpty())
            startBackgroundDecoder(full, 2, records.placement(kFull));
        return;
    }
    const QString full = video(kFull);
    StopVideoDecoderThreadAndDeleteFull();
    if (!full.isEmpty())
        startBackgroundDecoder(full, 2, records.placement(kFull));
    else
        SendClear_BackGround(1, device);
    const QString top = video(kTop);
    StopVideoDecoderThreadAndDelete(true);
    if (!top.isEmpty())
        startBackgroundDecoder(top, 1, records.placement(kTop));
    const QString bottom = video(kBottom);
    StopVideoDecoderThreadAndDelete(false);
    if (!bottom.isEmpty())
        startBackgroundDecoder(bottom, 0, records.placement(kBottom));
}

void KXDeviceDisplayWidget::startBackgroundDecoder(const QString &path, int area, const VedioFloatPair &placement)
{
    const auto &create = DeviceViewServices::instance().createBackgroundDecoder;
    FrameDecoderThread *decoder = create ? create(path, area, d->m_controller, placement) : nullptr;
    if (!decoder)
        return;
    if (area == 2)
        setFullScreenDecoder(decoder);
    else
        setAreaDecoder(area == 1, decoder);
    decoder->start(QThread::InheritPriority);
}

KXDeviceBackGroundDisplayWidget *KXDeviceDisplayWidget::getBackGroundDisplayWidget() const
{
    return d->m_backgroundWidget;
}

FrameDecoderThread *KXDeviceDisplayWidget::areaDecoder(bool top) const
{
    return d->m_areaDecoders[top ? 0 : 1].data();
}

FrameDecoderThread *KXDeviceDisplayWidget::fullScreenDecoder() const
{
    return d->m_fullScreenDecoder.data();
}

// ---- Clearing ----

// The strip clearers take their records out of the settings store only, whatever the model:
// a model that keeps its stills in the scene keeps them there (the writer that follows
// replaces them, and a write that fails leaves the old background), while its strip videos,
// which are always recorded in the settings store, go.
void KXDeviceDisplayWidget::ClearVedioAndStaticBackGroundJsonAndUI(bool top)
{
    DeviceController *device = d->m_controller.data();
    const auto clearStored = [this](const QStringList &keys) {
        BackgroundMediaRecords::clearRecords(d->m_modelKey, d->m_serialNumber, keys);
    };
    if (top) {
        clearStored({QStringLiteral("TopPixMap_UI"), QStringLiteral("TopPixMap_DEV"),
                     QStringLiteral("TopPixMap_VEDIO_DEV")});
        SendClear_BackGround(1, device);
        DeviceViewKeys::setTopBackgroundPreview(backgroundKeys(), QPixmap());
        return;
    }
    clearStored({QStringLiteral("BottomPixMap_UI"), QStringLiteral("BottomPixMap_DEV"),
                 QStringLiteral("BottomPixMap_VEDIO_DEV")});
    SendClear_BackGround(0, device);
    if (KXActionTouchBarWidget *strip = touchStrip())
        strip->setTouchbarBackgroundImage(QImage());
}

void KXDeviceDisplayWidget::ClearVedioAndStaticBackGroundFullData()
{
    BackgroundMediaRecords::clearRecords(d->m_modelKey, d->m_serialNumber,
                                         {QStringLiteral("TopPixMap_UI"), QStringLiteral("BottomPixMap_UI"),
                                          QStringLiteral("FullPixMap_VEDIO_DEV")});
    DeviceController *device = d->m_controller.data();
    SendClear_BackGround(1, device);
    SendClear_BackGround(0, device);
    DeviceViewKeys::setBackgroundPreviews(backgroundKeys(), QPixmap(), QPixmap());
    if (KXActionTouchBarWidget *strip = touchStrip())
        strip->setTouchbarBackgroundImage(QImage());
}
