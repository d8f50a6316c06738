/*
 * Runs the scene carousel: it works out where the cards lie, turns a press, its drag steps and its
 * release into a swipe or a tap, and paints the result. press records the start, updateDrag shifts
 * the cards through dragOffset, and finishPress decides the outcome and brings the offset back to
 * 0. Hit testing and painting both go through cardRect, so a tap meets the cards where they are
 * drawn. The mouse handlers only wrap these calls and report through onChanged and onActivate.
 */
#include "screendevices/jorsk/jorsksceneoverviewpanel.h"

#include "common/languageutilities.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// The three lists run in parallel by index, and the captions alone set the number of scenes.
// Replacing them also drops a press in progress, whose target could point at another scene now.
void JorskSceneOverviewPanel::setScenes(const QStringList &captions, const QList<QImage> &images,
                                        const QList<bool> &current)
{
    titles = captions;
    thumbnails = images;
    currentFlags = current;
    // indexOf gives -1 when no scene is flagged; the carousel then starts at the first one.
    const int first = int(current.indexOf(true));
    currentIndex = first >= 0 ? first : 0;
    dragOffset = 0;
    pressed = false;
    dragged = false;
    update();
}

QRectF JorskSceneOverviewPanel::cardRect(int index) const
{
    // A card is 116 high where the screen has room for it; on the lower screens it ends 6
    // pixels above the panel's bottom so its frame and caption stay whole.
    const double height = std::max(48, std::min(116, this->height() - 32 - 6));
    // Cards are 270 wide at a pitch of 288, which leaves 18 between them. In a panel 640 wide the
    // centred card starts at 185 and the next at 473.
    return QRectF((index - currentIndex) * 288 + (width() - 270) * 0.5 + dragOffset, 32, 270, height);
}

QRectF JorskSceneOverviewPanel::captionRect(int index) const
{
    const QRectF card = cardRect(index);
    return QRectF(card.x() + 9, card.bottom() - 33, 252, 24);
}

// Returns a scene index, kBackButton, or -1 for no target. Cards reach past the panel's edges,
// hence the check against rect() first.
int JorskSceneOverviewPanel::targetAt(const QPoint &point) const
{
    if (!rect().contains(point))
        return -1;
    if (backButtonRect().contains(point))
        return kBackButton;
    for (int i = 0; i < titles.size(); ++i) {
        if (cardRect(i).contains(point))
            return i;
    }
    return -1;
}

void JorskSceneOverviewPanel::press(const QPoint &point)
{
    pressPoint = point;
    // Tested before dragOffset is reset, so the target is the card as it was last drawn.
    pressedTarget = targetAt(point);
    pressed = true;
    dragged = false;
    dragOffset = 0;
}

bool JorskSceneOverviewPanel::updateDrag(const QPoint &point)
{
    if (!pressed || pressedTarget == kBackButton)
        return false;
    const int dx = point.x() - pressPoint.x();
    double offset = dx;
    const int count = int(titles.size());
    // The carousel resists at its ends.
    if ((currentIndex <= 0 && dx > 0) || (currentIndex >= count - 1 && dx < 0))
        offset = dx * 0.28;
    // qFuzzyCompare is relative and fails against 0, the usual resting offset; adding 1 to both
    // sides avoids that.
    if (qFuzzyCompare(offset + 1, dragOffset + 1))
        return false;
    dragOffset = offset;
    // Judged by the finger's real travel, not the damped offset. Once set it stays set, so
    // dragging out and back to the start is no tap.
    if (std::abs(dx) > 4)
        dragged = true;
    update();
    return true;
}

// Returns what to activate, or -1 for nothing. A swipe moves one scene however long it is, and a
// travel of 5 to 31 pixels is neither swipe nor tap and springs back.
int JorskSceneOverviewPanel::finishPress(const QPoint &point)
{
    if (!pressed)
        return -1;
    const int target = pressedTarget;
    const int dx = point.x() - pressPoint.x();
    // Must run before pressed is cleared, as updateDrag ignores a panel that is not pressed. It
    // lets a release far from the last move still count as a drag.
    updateDrag(point);
    pressed = false;
    pressedTarget = -1;
    const int count = int(titles.size());
    int result = -1;
    if (target == kBackButton) {
        result = backButtonRect().contains(point) ? kBackButton : -1;
    } else if (std::abs(dx) >= kSwipeDistance) {
        // The inner max keeps the upper bound at 0 or more, as std::clamp needs, when there are no
        // scenes.
        const int next = std::clamp(currentIndex + (dx < 0 ? 1 : -1), 0, std::max(0, count - 1));
        if (next != currentIndex) {
            currentIndex = next;
            dragOffset = 0;
            update();
        }
    } else if (!dragged) {
        // A tap on the centred card returns its index; one on a side card only centres it, so
        // switching there takes a second tap.
        const int i = targetAt(point);
        if (i >= 0) {
            if (i == currentIndex) {
                dragOffset = 0;
                update();
                return i;
            }
            currentIndex = count > 0 ? std::min(i, count - 1) : 0;
            dragOffset = 0;
            update();
        }
    }
    dragOffset = 0;
    update();
    return result;
}

bool JorskSceneOverviewPanel::clearPress()
{
    if (!pressed && std::abs(dragOffset) <= 1e-12)
        return false;
    pressed = false;
    pressedTarget = -1;
    dragOffset = 0;
    update();
    return true;
}

void JorskSceneOverviewPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    press(event->position().toPoint());
    event->accept();
}

void JorskSceneOverviewPanel::mouseMoveEvent(QMouseEvent *event)
{
    // A move that shifts nothing goes to the base class and raises no onChanged.
    if (!updateDrag(event->position().toPoint())) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (onChanged)
        onChanged();
    event->accept();
}

void JorskSceneOverviewPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int result = finishPress(event->position().toPoint());
    if (onChanged)
        onChanged();
    // Only -1 means nothing; kBackButton is negative too and must get through.
    if (result != -1 && onActivate)
        onActivate(result);
    event->accept();
}

namespace {

// Pixel sizes keep the text in step with the fixed pixel layout, whatever the screen's resolution.
QFont pixelFont(const QFont &base, int pixels, int weight)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

void JorskSceneOverviewPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const int w = width(), h = height();
    painter.setPen(QPen(QColor(255, 255, 255, 42), 1));
    painter.setBrush(QColor(7, 14, 19, 248));
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 7, 7);
    painter.setFont(pixelFont(font(), 11, 700));
    painter.setPen(QColor(241, 244, 241));
    painter.drawText(QRect(14, 4, 160, 23), Qt::AlignLeft | Qt::AlignVCenter, LanguageUtilities::text("JorskChooseScene", "选择场景"));
    const QFont small = pixelFont(font(), 8, 400);
    painter.setFont(small);
    painter.setPen(QColor(151, 174, 181));
    const int count = int(titles.size());
    painter.drawText(QRect(238, 4, 164, 23), Qt::AlignCenter,
                     QStringLiteral("%1 / %2").arg(count > 0 ? currentIndex + 1 : 0).arg(count));
    painter.setPen(QPen(QColor(255, 255, 255, 52), 1));
    painter.setBrush(QColor(255, 255, 255, 18));
    painter.drawRoundedRect(backButtonRect(), 8, 8);
    painter.setPen(QColor(225, 234, 231));
    painter.drawText(backButtonRect(), Qt::AlignCenter, LanguageUtilities::text("JorskBack", "返回"));
    // The back button is already drawn here, so an empty panel still shows the way out.
    if (count == 0) {
        painter.setPen(QColor(151, 174, 181));
        painter.drawText(QRect(40, 45, w - 80, 70), Qt::AlignCenter, LanguageUtilities::text("JorskNoSceneToSwitch", "当前设备还没有可切换的场景"));
        return;
    }
    const QRectF visible(-20, 0, w + 40, h);
    for (int i = 0; i < count; ++i) {
        const QRectF card = cardRect(i);
        if (!card.intersects(visible))
            continue;
        const bool current = currentFlags.value(i);
        painter.setBrush(QColor(19, 31, 37, 235));
        // The centred card's blue frame wins over the current scene's; the caption colour still
        // marks the current one.
        if (i == currentIndex)
            painter.setPen(QPen(QColor(72, 165, 255, 255), 2));
        else if (current)
            painter.setPen(QPen(QColor(232, 197, 142), 2));
        else
            painter.setPen(QPen(QColor(255, 255, 255, 55), 1));
        painter.drawRoundedRect(card, 7, 7);
        const QRectF box(card.x() + 6, card.y() + 6, card.width() - 12, card.height() - 48);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(11, 22, 28));
        painter.drawRoundedRect(box, 4, 4);
        const QImage thumb = thumbnails.value(i);
        if (!thumb.isNull()) {
            // Fits the whole image into the box: 1000 x 500 in a box of 258 x 68 becomes 136 x 68,
            // centred.
            const QSizeF fitted = QSizeF(thumb.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QSize size(int(std::round(fitted.width())), int(std::round(fitted.height())));
            const QRectF target(box.center().x() - size.width() / 2.0, box.center().y() - size.height() / 2.0,
                                size.width(), size.height());
            // The saved state takes the clip away again; otherwise the caption below the box would
            // be cut off.
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(box, 4, 4);
            painter.setClipPath(clip);
            painter.drawImage(target, thumb);
            painter.restore();
        }
        painter.setFont(small);
        painter.setPen(current ? QColor(245, 216, 166) : QColor(224, 233, 230));
        const QString caption = painter.fontMetrics().elidedText(titles.value(i), Qt::ElideRight,
                                                                 int(std::round(card.width() - 18)));
        painter.drawText(captionRect(i), Qt::AlignCenter, caption);
    }
    painter.setFont(pixelFont(font(), 11, 700));
    painter.setPen(QColor(220, 230, 228));
    if (currentIndex > 0)
        painter.drawText(QRect(5, 66, 20, 36), Qt::AlignCenter, QStringLiteral("‹"));
    if (currentIndex + 1 < count)
        painter.drawText(QRect(w - 25, 66, 20, 36), Qt::AlignCenter, QStringLiteral("›"));
}
