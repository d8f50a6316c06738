// Apply: the crops of the placed picture, the still-picture branch, the key previews, the
// sharing of the screen with a running whole-screen video, and a model's default background.
#include "keys/screendevicewidget.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"

#include "common/languageutilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/framedecoderthread.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "kxlibrary/custommessagebox.h"
#include "screenmedia/editor/backgroundeditorfamily.h"
#include "screenmedia/editor/customprogressbar.h"

#include <QDebug>
#include <QMetaObject>

#include <cmath>

using namespace BackgroundEditorFamily;

namespace {

int even(int value)
{
    return value / 2 * 2;
}

int roundHalfAway(double value)
{
    return int(std::lround(value));
}

// The whole-screen previews' two parts: the upper two thirds and the lower third.
QPair<QImage, QImage> thirds(const QImage &crop)
{
    const int upper = int(2 * crop.height() / 3.0);
    const int lower = int(crop.height() / 3.0);
    return {crop.copy(0, 0, crop.width(), upper), crop.copy(0, upper, crop.width(), lower)};
}

QPixmap scaledPixmap(const QImage &image, int width, int height)
{
    return QPixmap::fromImage(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

KXTolbrinBackGroundStyle::ApplyGeometry KXTolbrinBackGroundStyle::applyGeometry() const
{
    ApplyGeometry g;
    g.deviceArea = deviceAreaSize(m_modelKey, m_keyArea, m_fullScreen);
    const double dx = double(m_targetTopLeft.x()) - m_position.x();
    const double dy = double(m_targetTopLeft.y()) - m_position.y();
    g.offset = QPoint(int(dx), int(dy));
    const int tw = int(m_targetWidth);
    const int th = int(m_targetHeight);
    // The crops take exactly the target: one pixel less would leave a border of the old
    // picture on the device.
    g.previewCrop = m_shown.copy(g.offset.x(), g.offset.y(), tw, th);
    if (m_shown.isNull() || m_source.isNull())
        return g;
    const float rx = float(m_source.width()) / float(m_shown.width());
    const float ry = float(m_source.height()) / float(m_shown.height());
    const float ox = float(g.offset.x()) * rx;
    const float oy = float(g.offset.y()) * ry;
    g.sourceCrop = m_source.copy(int(ox), int(oy), int(m_targetWidth * rx), int(m_targetHeight * ry));
    g.deviceImage = g.sourceCrop.scaled(
        roundHalfAway(double(g.previewCrop.width()) * g.deviceArea.width() / m_targetWidth),
        roundHalfAway(double(g.previewCrop.height()) * g.deviceArea.height() / m_targetHeight), Qt::IgnoreAspectRatio,
        Qt::SmoothTransformation);
    g.areaOffset = (m_keyArea && !m_fullScreen) ? 185 : 0;
    VedioFloatPair &p = g.placement;
    p.devPosX = 0;
    p.devPosY = g.areaOffset;
    p.clippingX = roundHalfAway(ox);
    p.clippingY = roundHalfAway(oy);
    p.clippingW = even(roundHalfAway(m_targetWidth * rx));
    p.clippingH = even(roundHalfAway(m_targetHeight * ry));
    p.scaleW = even(g.deviceArea.width());
    p.scaleH = even(g.deviceArea.height());
    p.leftValue = m_rangeBar->getLeftValue();
    p.rightValue = m_rangeBar->getRightValue();
    p.decoderValue = -1;
    return g;
}

void KXTolbrinBackGroundStyle::warn(const char *key, const char *fallback)
{
    CustomMessageBox::showWarning(LanguageUtilities::instance(), nullptr,
                                  LanguageUtilities::text("Warning", QString::fromUtf8("警告")),
                                  LanguageUtilities::text(key, QString::fromUtf8(fallback)));
}

void KXTolbrinBackGroundStyle::onSetFileClicked()
{
    if (m_source.isNull() || m_shown.isNull())
        return; // nothing loaded: nothing to clear, send or record
    ApplyGeometry geometry = applyGeometry();
    if (m_videoMode && !bakeVideo(geometry))
        return;
    const QImage deviceImage = convertPngToJpg(geometry.deviceImage);
    if (deviceImage.isNull() && !m_videoMode) {
        qWarning() << "onSetFileClicked: the picture could not be encoded; nothing is sent or recorded";
        return;
    }
    if (!m_controller) {
        close();
        return;
    }
    auto *view = qobject_cast<KXDeviceDisplayWidget *>(m_controller->deviceOwner());
    if (!view) {
        update();
        close();
        return;
    }
    view->deleteActionInteractiveBackgroundLabel();
    if (m_videoMode) {
        if (!recordVideo(view, geometry))
            return;
    } else {
        applyStill(view, geometry, deviceImage);
    }
    const auto [upper, lower] = updateKeyPreviews(view, geometry.previewCrop);
    VedioFloatPair_IMAGE position;
    position.x = 0;
    position.y = geometry.areaOffset;
    view->SaveVedioJson_Image(position, upper, lower, deviceImage, geometry.previewCrop, m_fileName, m_keyArea,
                              m_fullScreen, m_videoMode);
    update();
    close();
}

void KXTolbrinBackGroundStyle::applyStill(KXDeviceDisplayWidget *view, const ApplyGeometry &geometry,
                                          const QImage &deviceImage)
{
    view->ClearVedioAndStaticBackGroundJsonAndUI(m_keyArea);
    view->StopVideoDecoderThreadAndDelete(m_keyArea);
    if (!m_fullScreen) {
        applySharingRule(view, m_keyArea ? 1 : 0);
    } else {
        view->ClearVedioAndStaticBackGroundJsonAndUI(true);
        view->StopVideoDecoderThreadAndDelete(true);
        view->ClearVedioAndStaticBackGroundJsonAndUI(false);
        view->StopVideoDecoderThreadAndDelete(false);
        view->StopVideoDecoderThreadAndDeleteFull();
        view->ClearVedioBackGroundFull();
    }
    view->SendData2Dev_BackGround(deviceImage, 0, float(geometry.areaOffset), m_keyArea, m_controller.data());
}

void KXTolbrinBackGroundStyle::applySharingRule(KXDeviceDisplayWidget *view, int strip)
{
    FrameDecoderThread *full = view->fullScreenDecoder();
    if (!full || !full->isRunning())
        return;
    const VedioFloatPair playing = full->GetVedioFloatPairData();
    if (playing.decoderValue == strip) {
        // Already cut to the strip being replaced.
        view->StopVideoDecoderThreadAndDeleteFull();
        view->ClearVedioBackGroundFull();
        return;
    }
    if (playing.decoderValue != -1)
        return; // already cut to the other strip: it keeps running as it is
    VedioFloatPair kept = playing;
    kept.devPosX = 0;
    if (strip == 1) {
        kept.devPosY = 0;
        kept.scaleW = 800;
        kept.scaleH = 150;
        kept.clippingY = playing.clippingY + (2 * playing.clippingH) / 3;
        kept.clippingH = playing.clippingH / 3;
        kept.decoderValue = 0;
    } else {
        kept.devPosY = 180;
        kept.scaleW = 800;
        kept.scaleH = 300;
        kept.clippingH = (2 * playing.clippingH) / 3;
        kept.decoderValue = 1;
    }
    const QString path = full->videoPath();
    view->StopVideoDecoderThreadAndDeleteFull();
    const auto &create = DeviceViewServices::instance().createBackgroundDecoder;
    if (FrameDecoderThread *decoder = create ? create(path, kept.decoderValue, m_controller.data(), kept) : nullptr) {
        view->setFullScreenDecoder(decoder);
        decoder->start(QThread::InheritPriority);
    }
    view->SaveVedioJson_FullScreen(kept, QString(), QString());
}

namespace {

// The previews one Apply records for the area: (upper, lower); null where none is made.
QPair<QPixmap, QPixmap> previewsFor(const QImage &crop, const QSizeF &target, bool keyArea, bool fullScreen,
                                    bool fullScreenFamily)
{
    const int cw = crop.width();
    const int ch = crop.height();
    if (fullScreen) {
        const auto [upperPart, lowerPart] = thirds(crop);
        const QPixmap upper = fullScreenFamily ? scaledPixmap(crop, int(target.width()), int(target.height()))
                                               : scaledPixmap(upperPart, 415, 144);
        return {upper, scaledPixmap(lowerPart, 415, 64)};
    }
    if (keyArea) {
        const QImage scaled = crop.scaled(roundHalfAway(cw * 384.0 / target.width()),
                                          roundHalfAway(ch * 144.0 / target.height()), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
        return {QPixmap::fromImage(PlacementCanvas::createTransparentCanvasWithImage(scaled, {0, 0}, {384, 144})),
                QPixmap()};
    }
    const QImage scaled = crop.scaled(roundHalfAway(cw * 415.0 / target.width()), roundHalfAway(ch * 64.0 / target.height()),
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {QPixmap(), QPixmap::fromImage(PlacementCanvas::createTransparentCanvasWithImage(scaled, {0, 0}, {415, 64}))};
}

} // namespace

QPair<QPixmap, QPixmap> KXTolbrinBackGroundStyle::updateKeyPreviews(KXDeviceDisplayWidget *view, const QImage &crop)
{
    const QString viewModel = view->getCurrentDeviceUUID();
    const auto previews = previewsFor(crop, targetSize(), m_keyArea, m_fullScreen, isFullScreenModel(viewModel));
    const QPixmap &upper = previews.first;
    const QPixmap &lower = previews.second;
    auto *strip = qobject_cast<KXActionTouchBarWidget *>(view->getTouchBarWidget());
    const QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelListRef();
    if (m_fullScreen) {
        for (KXActionCanvasLabel *key : keys) {
            if (!key)
                continue;
            if (key->getController() != QLatin1String("Knob")) {
                key->setBackgroundPreviews(upper, key->model().image().bottomBackgroundPreview());
                key->update();
            }
            key->setBackgroundPreviews(key->model().image().topBackgroundPreview(), lower);
            key->update();
        }
        if (strip)
            strip->setTouchbarBackgroundImage(lower.toImage());
        if (ScreenDeviceWidget *tolvane = ScreenDeviceWidget::of(view->getTolvaneShowWidget()))
            tolvane->setWidgetBackgroundImage(crop);
        if (familyOf(m_modelKey) == Family::Grelp) {
            if (KXDeviceBackGroundDisplayWidget *area = view->getBackGroundDisplayWidget())
                area->setBackgroundImage(crop);
        }
    } else if (m_keyArea) {
        for (KXActionCanvasLabel *key : keys) {
            if (!key)
                continue;
            key->setBackgroundPreviews(upper, key->model().image().bottomBackgroundPreview());
            key->update();
        }
    } else {
        for (KXActionCanvasLabel *key : keys) {
            if (!key)
                continue;
            key->setBackgroundPreviews(key->model().image().topBackgroundPreview(), lower);
            key->update();
        }
        if (strip)
            strip->setTouchbarBackgroundImage(lower.toImage());
    }
    return previews;
}

void KXTolbrinBackGroundStyle::onSetDefautFile(const QString &deviceUUID, const QString &deviceSerialNumber)
{
    // The geometry is that of the device's own family, and what is recorded is what a
    // whole-screen Apply of the same file records (the picture is turned by the packet
    // encoding when it is sent, not here).
    if (m_modelKey != deviceUUID) {
        m_modelKey = deviceUUID;
        if (isFullScreenModel(m_modelKey))
            m_keyArea = m_fullScreen = true;
        InitImage(m_filePath);
    }
    if (m_source.isNull() || m_shown.isNull()) {
        qWarning() << "onSetDefautFile: the default background could not be read:" << m_filePath;
        return;
    }
    const ApplyGeometry geometry = applyGeometry();
    const QImage deviceImage = convertPngToJpg(geometry.deviceImage);
    if (deviceImage.isNull())
        return;
    Utilities::clearAllBackGround(deviceUUID, deviceSerialNumber);
    if (m_videoMode)
        Utilities::SaveVedioJson_FullScreen(deviceUUID, deviceSerialNumber, geometry.placement, m_filePath, m_fileName);
    const auto [upper, lower] =
        previewsFor(geometry.previewCrop, targetSize(), m_keyArea, m_fullScreen, isFullScreenModel(deviceUUID));
    VedioFloatPair_IMAGE position;
    position.x = 0;
    position.y = geometry.areaOffset;
    Utilities::SaveVedioJson_Image(deviceUUID, deviceSerialNumber, position, upper, lower, deviceImage,
                                   geometry.previewCrop, m_fileName, m_keyArea, m_fullScreen);
}
