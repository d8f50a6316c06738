// JorskShowWidget: the device frame. Every 33 ms tick composes the whole screen (background,
// top bar, panel frames, the slots' pictures, the pull-down panel and the scene overview)
// from layers that are cached by key, so an unchanged part costs nothing, and hands a
// changed frame to the sender thread.
#include "screendevices/jorsk/jorskshowwidget.h"

#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "screendevices/jorsk/jorskbottomactionlabel.h"
#include "screendevices/jorsk/jorskdeviceframesendthread.h"
#include "screendevices/jorsk/jorskdeviceimagedisplaywidget.h"
#include "screendevices/jorsk/jorskpulldownpanel.h"
#include "screendevices/jorsk/jorsksceneoverviewpanel.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Folds one value into a running key. The old seed takes part in the result, so the same values in
// another order give another key, and callers must keep their order fixed. The arithmetic is
// unsigned and simply wraps on overflow.
void mix(quint64 &seed, quint64 value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Each number passes through qint64 first, so a negative coordinate, as of a widget partly above
// or left of the surface, widens to a well-defined 64-bit value.
void mixRect(quint64 &seed, const QRect &rect)
{
    mix(seed, quint64(qint64(rect.x())));
    mix(seed, quint64(qint64(rect.y())));
    mix(seed, quint64(qint64(rect.width())));
    mix(seed, quint64(qint64(rect.height())));
}

const char *boolText(bool value)
{
    return value ? "true" : "false";
}

// Renders a widget with its children at device scale into a transparent picture.
QImage renderScaled(QWidget *widget, const QSize &size, double scale)
{
    // The size is in device pixels while the widget paints in its own units, and the painter's
    // scale joins the two. Text and lines are therefore drawn at device resolution instead of
    // being enlarged from a small picture.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    widget->render(&painter, QPoint(0, 0), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return image;
}

} // namespace

QImage JorskShowWidget::defaultBackground()
{
    // Loaded on the first call and shared afterwards. The copies returned keep one cacheKey, so
    // falling back to the default twice in a row does not look like a new background to the keys
    // in getDeviceImage.
    static const QImage picture(QStringLiteral(":/images/Jorsk/JorskDefaultBackground.png"));
    return picture;
}

// Fills the whole size without distortion and cuts off what sticks out equally on both sides. A
// 1000x1000 picture for 1920x480 is first scaled to 1920x1920, then copied from y = (1920 - 480) /
// 2 = 720. A null picture or an empty size gives a null picture.
QImage JorskShowWidget::coverScaled(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.width() < 1 || size.height() < 1)
        return QImage();
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                       size.height());
}

// Translates a widget's place on deviceSurface into device pixels. The widget must be a descendant
// of the surface, as mapTo requires. Position and size are rounded separately, so a right or
// bottom edge can differ by a pixel from the scaled edge. Without a widget or surface the result
// is an empty rectangle.
QRect JorskShowWidget::deviceRectOf(const QWidget *widget) const
{
    if (!widget || !deviceSurface)
        return QRect();
    const QPoint at = widget->mapTo(deviceSurface, QPoint(0, 0));
    return QRect(roundHalfAway(at.x() * displayScale), roundHalfAway(at.y() * displayScale),
                 roundHalfAway(widget->width() * displayScale), roundHalfAway(widget->height() * displayScale));
}

// Called when something drawn above the slots has changed. The revision is what makes
// getDeviceImage compose again; frameChanged alone would not do, because its early return sets
// that flag back to false.
void JorskShowWidget::markOverlayChanged()
{
    ++overlayRevision;
    frameChanged = true;
}

// Draws one translucent card with its outline into the base layer and adds the time taken to the
// caller's running sum. A null frame or one without area is skipped.
void JorskShowWidget::drawPanelFrame(QPainter &painter, QFrame *frame, int radius, qint64 &panelsMicros)
{
    if (!frame)
        return;
    QElapsedTimer timer;
    timer.start();
    const QRect r = deviceRectOf(frame);
    if (r.width() < 1 || r.height() < 1)
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(r), radius * displayScale, radius * displayScale);
    // Opacity is a percentage: 25 gives 63.75, so an alpha of 64, and 100 gives 255. At 0 the fill
    // is left out.
    if (panelOpacity >= 1)
        painter.fillPath(path, QColor(35, 62, 72, roundHalfAway(panelOpacity * 255 / 100.0)));
    // The outline stays visible even at opacity 0, where its alpha is 58. It grows with the
    // opacity, 25 giving 83, and stops at 122 + 58 = 180.
    painter.strokePath(path, QPen(QColor(255, 255, 255, std::min(panelOpacity, 122) + 58), displayScale, Qt::SolidLine));
    const qint64 micros = timer.nsecsElapsed() / 1000;
    panelsMicros += micros;
    qCInfo(jorskComposeTimingLog()).noquote()
        << QString::fromUtf8("[Jorsk合成][区域] %1 rect=%2,%3,%4,%5 type=%6 time=%7us")
               .arg(frame->objectName())
               .arg(r.x())
               .arg(r.y())
               .arg(r.width())
               .arg(r.height())
               .arg(QString::fromUtf8("透明卡片"))
               .arg(micros);
}

// Bottom labels supply their own row picture, other labels their general one. The label must not
// be null; getDeviceImage passes only labels it has already checked.
QImage JorskShowWidget::renderKeyRowImage(KXActionCanvasLabel *label) const
{
    if (auto *key = qobject_cast<JorskBottomActionLabel *>(label))
        return key->deviceRowImage();
    return label->getThisImage(true);
}

// Works in two passes: it first finds out by keys and dirty flags what is outdated, then redraws
// only that. baseImage holds the opaque background, top bar and panel frames, labelsLayer the
// slots on a transparent ground, and the overlays are painted last onto a copy. frameChanged tells
// the caller whether the returned frame is a new one. Without a surface the result is null.
QImage JorskShowWidget::getDeviceImage()
{
    if (!deviceSurface)
        return QImage();
    QElapsedTimer total;
    total.start();
    QElapsedTimer step;
    step.start();
    // Pending layout changes must be applied before any rectangle is read, or deviceRectOf would
    // report the places from before the change.
    if (deviceSurface->layout())
        deviceSurface->layout()->activate();
    cardRowLayout->activate();
    keyRowLayout->activate();
    const qint64 layoutMicros = step.nsecsElapsed() / 1000;
    const QSize frameSize = deviceImageSize();

    QList<FrameRegion> regions;
    // The visible count may exceed the list, hence the smaller of the two. isHidden is true for an
    // explicitly hidden slot, not for one whose window is merely off the screen, so the device
    // still gets its picture while the editor is closed. Cards keep their aspect ratio in view 1
    // only, keys in every view.
    const QList<KXActionCanvasLabel *> &cardsShown = activeCardList();
    for (int i = 0; i < std::min<int>(visibleCardCount, int(cardsShown.size())); ++i) {
        KXActionCanvasLabel *label = cardsShown.at(i);
        if (label && !label->isHidden())
            regions.append({label, deviceRectOf(label), activeView == 1, 11});
    }
    for (int i = 0; i < std::min<int>(visibleKeyCount, int(keyLabels.size())); ++i) {
        KXActionCanvasLabel *label = keyLabels.at(i);
        if (label && !label->isHidden())
            regions.append({label, deviceRectOf(label), true, 6});
    }

    // The base key gathers the values the base layer is drawn from. A missing widget counts as an
    // empty rectangle, so its appearing or going changes the key as well.
    quint64 base = quint64(backgroundFrame.cacheKey());
    for (int value : {activeView, cardLayout, volumeModuleCount, visibleCardCount, visibleKeyCount, panelOpacity})
        mix(base, quint64(qint64(value)));
    mixRect(base, topBar ? deviceRectOf(topBar) : QRect(0, 0, 0, 0));
    for (QFrame *frame : std::as_const(cardFrames))
        mixRect(base, frame ? deviceRectOf(frame) : QRect(0, 0, 0, 0));
    for (QFrame *frame : std::as_const(keyModules))
        mixRect(base, frame ? deviceRectOf(frame) : QRect(0, 0, 0, 0));
    // Slot rectangles belong to the key too, so a moved or resized slot also rebuilds the base
    // layer.
    for (const FrameRegion &region : std::as_const(regions))
        mixRect(base, region.rect);

    step.restart();
    QList<int> changed;
    // A slot is rendered when it reports itself dirty or has no picture in the cache yet. The list
    // collects positions in regions, not slot numbers. Slots left out of regions are not asked
    // here, and their cached pictures stay in place.
    for (int i = 0; i < regions.size(); ++i) {
        KXActionCanvasLabel *label = regions.at(i).label;
        const bool dirty = label->takeDeviceImageDirty();
        if (!dirty && regionImageCache.contains(label))
            continue;
        regionImageCache.insert(label, renderKeyRowImage(label));
        changed.append(i);
    }
    const qint64 imagesMicros = step.nsecsElapsed() / 1000;

    // This key describes the arrangement of the slots, not their pictures. The label's address is
    // part of it, so another card list shown in the same places still redraws the layer. The
    // radius is multiplied by 100 to keep two decimals in a whole number: 11 becomes 1100.
    quint64 regionsKey = quint64(qint64(activeView));
    mix(regionsKey, quint64(regions.size()));
    for (const FrameRegion &region : std::as_const(regions)) {
        mix(regionsKey, quint64(reinterpret_cast<quintptr>(region.label)));
        mixRect(regionsKey, region.rect);
        mix(regionsKey, region.fitAspect ? 1 : 0);
        mix(regionsKey, quint64(qint64(roundHalfAway(region.cornerRadius * 100))));
    }

    const bool labelsRebuild = labelsLayer.isNull() || labelsLayer.size() != frameSize || regionsKey != labelsLayerKey;
    const bool baseRebuild = baseDirty || baseImage.isNull() || baseImage.size() != frameSize || base != baseKey;
    // The finished frame is reused only if slots, arrangement, base and overlays are all
    // unchanged. Anything new that gets drawn into the frame must show up in one of these tests,
    // or the device keeps the old picture.
    if (changed.isEmpty() && !labelsRebuild && !baseRebuild && overlayRevision == composedOverlayRevision
        && !deviceFrame.isNull()) {
        frameChanged = false;
        m_lastDirtyRegions = 0;
        m_lastBaseRebuilt = false;
        return deviceFrame;
    }
    frameChanged = true;

    qint64 baseMicros = 0, backgroundMicros = 0, topMicros = 0, panelsMicros = 0;
    if (baseRebuild) {
        QElapsedTimer baseTimer;
        baseTimer.start();
        // The base has no alpha channel. What lies outside the rounded clip below keeps this dark
        // fill, which forms the corners of the screen.
        QImage image(frameSize, QImage::Format_RGB32);
        image.fill(QColor(QStringLiteral("#070b0e")));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0.5, 0.5, frameSize.width() - 1, frameSize.height() - 1), 7 * displayScale,
                            7 * displayScale);
        // The clip stays in force for the whole base layer, so the top bar and the panel frames
        // are cut at the rounded corners too.
        painter.setClipPath(clip);
        if (backgroundFrame.isNull()) {
            painter.fillPath(clip, QColor(QStringLiteral("#102329")));
        } else {
            // Smooth scaling of a full-screen picture is costly, so the result is kept. A base
            // rebuilt for another reason, such as a moved panel, reuses it; a new cacheKey,
            // another frame size or baseDirty scales it afresh.
            if (baseDirty || scaledBackground.isNull() || scaledBackgroundKey != backgroundFrame.cacheKey()
                || scaledBackground.size() != frameSize) {
                scaledBackground = coverScaled(backgroundFrame, frameSize).convertToFormat(QImage::Format_RGB32);
                scaledBackgroundKey = backgroundFrame.cacheKey();
            }
            painter.drawImage(0, 0, scaledBackground);
        }
        backgroundMicros = baseTimer.nsecsElapsed() / 1000;
        if (topBar && !topBar->isHidden()) {
            QElapsedTimer topTimer;
            topTimer.start();
            const QRect r = deviceRectOf(topBar);
            // The key holds the view and the size but not the position: a bar that has only moved
            // is drawn from the cache at its new place.
            quint64 key = quint64(qint64(activeView));
            mix(key, quint64(qint64(activeView)));
            mix(key, quint64(qint64(r.width())));
            mix(key, quint64(qint64(r.height())));
            const bool miss = topBarImage.isNull() || key != topBarKey || topBarImage.size() != r.size();
            if (miss) {
                topBarImage = renderScaled(topBar, r.size(), displayScale);
                topBarKey = key;
            }
            painter.drawImage(r.topLeft(), topBarImage);
            topMicros = topTimer.nsecsElapsed() / 1000;
            qCInfo(jorskComposeTimingLog()).noquote()
                << QString::fromUtf8("[Jorsk合成][区域] 顶部导航 rect=%1,%2,%3,%4 cache=%5 time=%6us")
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(miss ? QStringLiteral("miss") : QStringLiteral("hit"))
                       .arg(topMicros);
        }
        for (QFrame *frame : std::as_const(cardFrames))
            drawPanelFrame(painter, frame, 11, panelsMicros);
        for (QFrame *frame : std::as_const(keyModules))
            drawPanelFrame(painter, frame, 7, panelsMicros);
        painter.end();
        // The key is stored together with the finished picture. baseDirty stays set here;
        // refreshDeviceFrame clears it when it submits the frame, so until then each call rebuilds
        // the base.
        baseImage = image;
        baseKey = base;
        baseMicros = baseTimer.nsecsElapsed() / 1000;
    }

    QElapsedTimer labelsTimer;
    labelsTimer.start();
    // Noted before a rebuild refills the list with all regions.
    const bool hadChanges = !changed.isEmpty();
    // A new layer starts empty, so all regions have to be painted again. Their pictures come from
    // regionImageCache and are not rendered a second time.
    if (labelsRebuild) {
        labelsLayer = QImage(frameSize, QImage::Format_ARGB32_Premultiplied);
        labelsLayer.fill(Qt::transparent);
        changed.clear();
        for (int i = 0; i < regions.size(); ++i)
            changed.append(i);
    }
    m_lastDirtyRegions = int(changed.size());
    m_lastBaseRebuilt = baseRebuild;
    if (!changed.isEmpty()) {
        QPainter painter(&labelsLayer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int index : std::as_const(changed)) {
            const FrameRegion &region = regions.at(index);
            // On a kept layer the old tile must be erased first. Painting transparent in the
            // normal mode would change nothing; Source mode overwrites the pixels with it.
            if (!labelsRebuild) {
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.fillRect(region.rect, Qt::transparent);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            // Each slot is put together on its own tile, so rounding and fitting work from the
            // origin and cannot spill over a neighbour. A null picture leaves the tile empty and
            // the panel below shows through.
            QImage tile(region.rect.size(), QImage::Format_ARGB32_Premultiplied);
            tile.fill(Qt::transparent);
            const QImage picture = regionImageCache.value(region.label);
            if (!picture.isNull()) {
                QPainter tilePainter(&tile);
                tilePainter.setRenderHint(QPainter::SmoothPixmapTransform);
                QPainterPath clip;
                clip.addRoundedRect(QRectF(tile.rect()), region.cornerRadius * displayScale,
                                    region.cornerRadius * displayScale);
                tilePainter.setClipPath(clip);
                QRect target = tile.rect();
                // Fitting keeps the proportions and centres the picture: 100x100 in a tile of
                // 200x120 becomes 120x120 at x = 40, y = 0. Without it the picture is stretched
                // over the whole tile.
                if (region.fitAspect) {
                    const QSize fitted = picture.size().scaled(tile.size(), Qt::KeepAspectRatio);
                    target = QRect((tile.width() - fitted.width()) / 2, (tile.height() - fitted.height()) / 2,
                                   fitted.width(), fitted.height());
                }
                tilePainter.drawImage(target, picture);
            }
            painter.drawImage(region.rect.topLeft(), tile);
        }
    }
    if (hadChanges || labelsRebuild)
        labelsLayerKey = regionsKey;

    // A deep copy, so that slots and overlays never get into baseImage, which the next frame
    // starts from.
    deviceFrame = baseImage.copy();
    {
        QPainter painter(&deviceFrame);
        painter.drawImage(0, 0, labelsLayer);
        // The panel slides in from above: at progress 0 its top is at -kPullDownHeight, at 0.5
        // half of it is in view, at 1 its top is at 0. Progress up to 0.001 counts as closed. The
        // panel is rendered anew for each composed frame.
        if (pullDownProgress > 0.001 && pullDownPanel) {
            const QImage panel = renderScaled(pullDownPanel, QSize(1884, kPullDownHeight), displayScale);
            painter.drawImage(18, roundHalfAway(pullDownProgress * kPullDownHeight - kPullDownHeight), panel);
        }
        // Painted last, since the overview covers the whole frame, the pull-down panel included.
        if (sceneOverviewVisible && sceneOverviewPanel)
            painter.drawImage(0, 0, renderScaled(sceneOverviewPanel, frameSize, displayScale));
    }
    // From here on the overlays count as drawn; the next markOverlayChanged makes the two
    // revisions differ again.
    composedOverlayRevision = overlayRevision;
    const qint64 labelsMicros = labelsTimer.nsecsElapsed() / 1000;
    qCInfo(jorskComposeTimingLog()).noquote()
        << QString::fromUtf8("[Jorsk合成][整帧] total=%1us layout=%2us images=%3us base=%4us background=%5us top=%6us "
                             "panels=%7us labels=%8us dirtyLabels=%9 baseChanged=%10")
               .arg(total.nsecsElapsed() / 1000)
               .arg(layoutMicros)
               .arg(imagesMicros)
               .arg(baseMicros)
               .arg(backgroundMicros)
               .arg(topMicros)
               .arg(panelsMicros)
               .arg(labelsMicros)
               .arg(m_lastDirtyRegions)
               .arg(QString::fromLatin1(boolText(baseRebuild)));
    return deviceFrame;
}

// Runs one tick: composes the frame and submits it if it is new, if the device has just opened, or
// if nothing has been submitted for a while.
void JorskShowWidget::refreshDeviceFrame()
{
    DeviceController *target = liveDevice();
    // With no open device the touch state is dropped and deviceWasOpen is cleared, so the first
    // frame after the device returns is submitted even if its content is unchanged.
    if (!target || !target->isOpen()) {
        onboardTouchActive = false;
        if (onboardScreenLabel)
            onboardScreenLabel->hide();
        deviceWasOpen = false;
        unchangedTicks = 0;
        return;
    }
    // The old state is kept before the flag is set, because it decides below whether this frame
    // follows a reconnect.
    const bool wasOpen = deviceWasOpen;
    deviceWasOpen = true;
    QElapsedTimer timer;
    timer.start();
    const QImage frame = getDeviceImage();
    const qint64 composeMicros = timer.nsecsElapsed() / 1000;
    if (frame.isNull())
        return;
    // Counts the ticks since the last submission. If kResendAfterTicks were 3, the quiet ticks
    // with n = 0, 1 and 2 would send nothing and the fourth, with n = 3, would send the unchanged
    // frame again.
    const int n = unchangedTicks;
    unchangedTicks = n + 1;
    if (frameChanged || !wasOpen || n >= kResendAfterTicks) {
        // Cleared only once a frame with the new background has been composed and is being handed
        // over.
        baseDirty = false;
        frameSender->submitFrame(frame, composeMicros, !wasOpen);
        unchangedTicks = 0;
    }
}

// Takes the result for one submitted frame. Listeners get the picture only if it was sent, while
// the log line is written in either case. The work figure adds up composing, encoding and sending
// and leaves out any waiting between them.
void JorskShowWidget::onFrameSent(const QImage &frame, qint64 composeMicros, qint64 encodeMicros, qint64 sendMicros,
                                  int jpegBytes, bool reconnect, bool sent, bool pending)
{
    if (sent)
        emit sigSendDeviceImage(frame);
    qCInfo(jorskComposeTimingLog()).noquote()
        << QString::fromUtf8("[Jorsk合成][固定线程下发] work=%1us compose=%2us jpeg=%3us enqueue=%4us bytes=%5 "
                             "reconnect=%6 sent=%7 pending=%8")
               .arg(composeMicros + encodeMicros + sendMicros)
               .arg(composeMicros)
               .arg(encodeMicros)
               .arg(sendMicros)
               .arg(jpegBytes)
               .arg(QString::fromLatin1(boolText(reconnect)))
               .arg(QString::fromLatin1(boolText(sent)))
               .arg(QString::fromLatin1(boolText(pending)));
}

// Sets the background and refreshes the editor each time. A null picture selects the default one
// and leaves hasBackgroundFrame false, so the next frame given to setDeviceBackgroundFrame also
// reaches the editor.
void JorskShowWidget::setSoftwareBackgroundFrame(const QImage &frame)
{
    backgroundFrame = frame.isNull() ? defaultBackground() : frame;
    baseDirty = true;
    frameChanged = true;
    hasBackgroundFrame = !frame.isNull();
    updateDeviceBackgroundWidget();
}

void JorskShowWidget::setDeviceBackgroundFrame(const QImage &frame)
{
    // The editor follows only when a background first appears or is taken away. With none set, the
    // first frame updates it, later frames change the device picture alone, and a null frame
    // brings the editor back to the default.
    const bool refreshEditor = !hasBackgroundFrame || frame.isNull();
    backgroundFrame = frame.isNull() ? defaultBackground() : frame;
    baseDirty = true;
    frameChanged = true;
    if (refreshEditor) {
        updateDeviceBackgroundWidget();
        hasBackgroundFrame = !frame.isNull();
    }
}

// Shows the same background in the editor, at the label's own size. The radius is a plain 7 here,
// not multiplied by displayScale as in the device frame, because the label is measured in widget
// units.
void JorskShowWidget::updateDeviceBackgroundWidget()
{
    if (!backgroundLabel)
        return;
    if (backgroundFrame.isNull()) {
        // With no picture at all the old pixmap has to go, so that the plain colour of the style
        // sheet can be seen.
        backgroundLabel->setPixmap(QPixmap());
        backgroundLabel->setStyleSheet(QStringLiteral("QLabel{background:#102329;border-radius:7px;}"));
    } else {
        const QSize size = backgroundLabel->size();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 7, 7);
        painter.setClipPath(clip);
        painter.drawImage(0, 0, coverScaled(backgroundFrame, size));
        painter.end();
        backgroundLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
        backgroundLabel->setPixmap(QPixmap::fromImage(image));
    }
    // Puts the label behind its siblings, which would otherwise be covered.
    backgroundLabel->lower();
}
