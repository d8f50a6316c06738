/*
 * Draws a track with two handles, turns mouse positions into whole per cent values and shows the
 * video frame under a handle in the editor. VedioModOpenFile supplies the path, duration and frame
 * count that grabPreview needs; until it succeeds, or after ResetPreview, no preview is made. The
 * two dragging flags carry a press through to its release and tell the preview which handle to
 * use.
 */
#include "screenmedia/editor/customprogressbar.h"

#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"
#include "screenmedia/engine/backgroundvideokeys.h"
#include "screenmedia/engine/kxvideodecoder.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CustomProgressBar::CustomProgressBar(QWidget *parent, KXTolbrinBackGroundStyle *editor)
    : QWidget(parent)
    , m_editor(editor)
{
    // The width fits the track and the handle radius: value 0 puts a handle's box at x 0 to 13,
    // value 100 at 764 to 777.
    setFixedSize(778, 45);
}

void CustomProgressBar::VedioModOpenFile(const QString &path)
{
    KxVideoInfo info;
    std::string error;
    // A duration of 0 counts as failure too, since handle positions are computed as shares of it.
    if (KxVideoDecoder::probeInfo(path.toStdString(), BackgroundVideoKeys::contentKey(), &info, &error)
        && info.durationMs > 0) {
        m_videoPath = path;
        m_duration = info.durationMs;
        m_frameCount = info.frameCount;
        setEnabled(true);
    } else {
        qWarning() << "VedioModOpenFile" << __LINE__ << "preview probe failed:" << QString::fromStdString(error);
        m_videoPath.clear();
        m_duration = 0;
        m_frameCount = 0;
        setEnabled(false);
    }
    // A drag begun on the former video must not go on with the new one. The handle values
    // themselves are kept.
    m_draggingLeft = m_draggingRight = false;
}

void CustomProgressBar::ResetPreview()
{
    m_videoPath.clear();
    m_duration = 0;
    m_frameCount = 0;
    setEnabled(false);
}

int CustomProgressBar::handleX(int value) const
{
    // QRect's right() is the last pixel inside, so the length needs the + 1: 764 pixels here.
    // Value 50 gives 7 + 382 = 389 and value 100 gives 771.
    return int(m_track.left() + (m_track.right() - m_track.left() + 1) * value / 100.0);
}

QRect CustomProgressBar::handleBox(int value) const
{
    const int x = handleX(value);
    // Both corners belong to a QRect, hence the - 1 for a box of twice the radius.
    return QRect(QPoint(x - m_handleRadius, m_track.top() - m_handleRadius),
                 QPoint(x + m_handleRadius - 1, m_track.top() + m_handleRadius - 1));
}

qint64 CustomProgressBar::previewPositionMs(qint64 durationMs, qint64 frameCount, int value)
{
    value = std::clamp(value, 0, 100);
    // The start of the last frame caps the result, because 100 per cent would point at the end of
    // the video, where no frame starts. With 1000 ms and 25 frames the cap is 960, so value 100
    // gives 960 and value 50 gives 500. With fewer than two frames the cap is the last
    // millisecond.
    const qint64 last = frameCount < 2 ? durationMs - 1 : durationMs * (frameCount - 1) / frameCount;
    return std::min(durationMs * value / 100, last);
}

void CustomProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.fillRect(m_track, QColor(150, 150, 150));
    const int y = int(m_track.top() + (m_track.bottom() - m_track.top() + 1) * 0.5);
    painter.setPen(QPen(QColor(74, 140, 238), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(handleX(m_leftValue), y, handleX(m_rightValue), y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(239, 239, 239));
    painter.drawEllipse(handleBox(m_leftValue));
    painter.drawEllipse(handleBox(m_rightValue));
}

void CustomProgressBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (handleBox(m_leftValue).contains(point))
        m_draggingLeft = true;
    else if (handleBox(m_rightValue).contains(point))
        m_draggingRight = true;
    // The flags must be set by now, as they choose the handle; a press beside both handles shows
    // nothing.
    grabPreview();
}

void CustomProgressBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_draggingLeft && !m_draggingRight)
        return;
    // The upper bound is one past the track's last pixel, so the ratio below can reach 1 and the
    // value 100. The pointer may be outside the widget during a drag.
    const int x = std::clamp(event->position().toPoint().x(), m_track.left(), m_track.right() + 1);
    const int value = int(double(x - m_track.left()) / (m_track.right() + 1 - m_track.left()) * 100.0);
    // Each handle stops at the other, so the left value stays at or below the right one.
    if (m_draggingLeft)
        m_leftValue = std::min(value, m_rightValue);
    else
        m_rightValue = std::max(value, m_leftValue);
    update();
}

void CustomProgressBar::mouseReleaseEvent(QMouseEvent *)
{
    // Must come before the flags are cleared, or grabPreview would return without a picture.
    grabPreview();
    m_draggingLeft = m_draggingRight = false;
    unsetCursor();
}

void CustomProgressBar::grabPreview()
{
    if (m_duration <= 0 || m_videoPath.isEmpty() || (!m_draggingLeft && !m_draggingRight))
        return;
    const int value = m_draggingLeft ? m_leftValue : m_rightValue;
    const qint64 target = previewPositionMs(m_duration, m_frameCount, value);
    // Decoding runs inside the mouse event, so a call from mouseMoveEvent as well would decode a
    // frame for each move.
    KxFramePtr frame = KxVideoDecoder::decodeOneFrame(m_videoPath.toStdString(), KxVideoOutputFormat::Rgb24,
                                                      BackgroundVideoKeys::contentKey(), target);
    if (!frame || frame->isEmpty())
        return;
    // This image just wraps the frame's memory, which is why the editor gets a deep copy: the
    // frame is released when the function returns.
    const QImage view(frame->data(), frame->width(), frame->height(), frame->stride(), QImage::Format_RGB888);
    if (view.isNull() || !m_editor)
        return;
    m_editor->SetUIImage(view.copy());
    m_editor->update();
}
