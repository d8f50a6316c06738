// The action wheel's strip: a 176 x 112 picture of up to five item images on a slightly bent
// line with page dots, slid one item left or right when the knob turns. The slide is two
// animations (the slide value and a fade) whose every value repaints the strip; at its end
// the wheel's "Index" moves one item. GUI thread only.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QVariantAnimation>

#include <array>
#include <cmath>

namespace {

const QString kWheel = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");

constexpr int kStripWidth = 176;
constexpr int kStripHeight = 112;
const QPointF kStripCentre(88, 56);

} // namespace

const double KXActionCanvasLabel::scales[5] = {0.6, 0.75, 1.0, 0.75, 0.6};
const double KXActionCanvasLabel::lengths[5] = {-80.0, -50.0, 0.0, 50.0, 80.0};
const QPointF KXActionCanvasLabel::vecl(0.99619469, -0.08715574);
const QPointF KXActionCanvasLabel::vecr(0.99619469, 0.08715574);

namespace {

// Where the item of a slot lands: its size from the size factor, its centre at the length
// along the direction from the strip's centre; the centre item sits a little higher.
QRectF itemRect(const QSize &itemSize, double factor, double length, const QPointF &direction, int slot)
{
    const double width = std::round(itemSize.width() * factor);
    const double height = std::round(itemSize.height() * factor);
    const QPointF centre = kStripCentre + length * direction;
    const double top = centre.y() - (slot == 2 ? 0.6 : 0.68) * height;
    return QRectF(centre.x() - 0.5 * width, top, width, height);
}

// The centre item during a slide: the strip under the neighbour moving into the centre
// fades with the slide, the rest keeps the painter's opacity.
void drawSplitCentre(QPainter *painter, const QImage &image, const QRectF &rect, const QRectF &neighbour, double fade,
                     bool fromLeft)
{
    const double overlap = qMax(0.0, rect.intersected(neighbour).width());
    if (image.isNull())
        return;
    if (overlap <= 0.0 || rect.width() <= 0.0) {
        painter->drawImage(rect, image);
        return;
    }
    const double sourceOverlap = overlap * (image.width() / rect.width());
    const double imageWidth = image.width();
    const double imageHeight = image.height();
    QRectF fadedTarget, fadedSource, restTarget, restSource;
    if (fromLeft) {
        fadedTarget = QRectF(rect.left(), rect.top(), overlap, rect.height());
        fadedSource = QRectF(0, 0, sourceOverlap, imageHeight);
        restTarget = QRectF(rect.left() + overlap, rect.top(), rect.width() - overlap, rect.height());
        restSource = QRectF(sourceOverlap, 0, imageWidth - sourceOverlap, imageHeight);
    } else {
        fadedTarget = QRectF(rect.right() - overlap, rect.top(), overlap, rect.height());
        fadedSource = QRectF(imageWidth - sourceOverlap, 0, sourceOverlap, imageHeight);
        restTarget = QRectF(rect.left(), rect.top(), rect.width() - overlap, rect.height());
        restSource = QRectF(0, 0, imageWidth - sourceOverlap, imageHeight);
    }
    painter->save();
    painter->setOpacity(fade);
    painter->drawImage(fadedTarget, image, fadedSource);
    painter->restore();
    if (restTarget.width() > 0.0)
        painter->drawImage(restTarget, image, restSource);
}

} // namespace

void KXActionCanvasLabel::playImages(int direction, bool finished)
{
    KeyActionRunner &runner = d->model.runner();
    // A finished slide was taken off the queue by the runner already.
    if (!finished)
        runner.queueSlide(direction);
    const std::optional<int> taken = runner.takeNextSlide();
    if (!taken)
        return;
    const int next = *taken;

    // The item images of this slide, at the key-pad size of the device like the wheel's
    // still picture.
    QList<QImage> items;
    const QString controller = d->controller;
    d->controller = QStringLiteral("Keypad");
    const int count = d->model.settings().itemCount();
    for (int item = 0; item < count; ++item)
        items.append(getMultiActionSendItemImage(item));
    d->controller = controller;
    runner.setSlideItems(items);

    const int duration = runner.pendingSlides() >= 2 ? 50 : 200;
    auto *group = new QParallelAnimationGroup(this);
    auto *slide = new QVariantAnimation(group);
    slide->setStartValue(0.0);
    // A clockwise turn brings the next item in from the right.
    slide->setEndValue(next == KnobRotateRight ? -1.0 : 1.0);
    slide->setDuration(duration);
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        d->model.runner().setSlideValue(value.toDouble());
        paintImages();
    });
    auto *fade = new QVariantAnimation(group);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(duration);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        d->model.runner().setFadeValue(value.toDouble());
        paintImages();
    });
    group->addAnimation(slide);
    group->addAnimation(fade);
    connect(group, &QAbstractAnimation::finished, this, [this, next] {
        d->model.runner().finishSlide();
        playImages(next, true);
    });
    ActionClock::startAnimation(group);
}

void KXActionCanvasLabel::paintImages()
{
    KeyActionRunner &runner = d->model.runner();
    if (!runner.beginWheelPaint(d->model.settings().action().Settings.value(QStringLiteral("Index")).toInt(0)))
        return;

    QImage strip(kStripWidth, kStripHeight, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    if (runner.wheelView().items.isEmpty()) {
        runner.endWheelPaint();
        return;
    }
    QPainter painter(&strip);

    // The end of a slide: the item moved into the centre is the wheel's "Index".
    if (runner.settleSlide()) {
        QJsonObject settings = d->model.settings().action().Settings;
        settings.insert(QStringLiteral("Index"), runner.wheelView().index);
        setThisSettings(settings);
    }

    // The centre slot last, on top.
    const QSize itemSize(80, 80);
    const double v = runner.wheelView().slide;
    for (const auto &order : {std::array<int, 3>{0, 4, 1}, std::array<int, 3>{1, 1, 3}, std::array<int, 3>{3, 3, 2}}) {
        if (v > 0)
            paintMoveRight(&painter, itemSize, order[0]);
        else if (v < 0)
            paintMoveLeft(&painter, itemSize, order[1]);
        else
            paintStand(&painter, itemSize, order[2]);
    }
    if (v > 0)
        paintMoveRight(&painter, itemSize, 2);
    else if (v < 0)
        paintMoveLeft(&painter, itemSize, 2);

    // Page dots: at most nine; past the eighth item the eighth dot stands for every item
    // but the last, the ninth (small when there are more) for the last.
    const int items = d->model.settings().itemCount();
    const int dots = qMin(items, 9);
    const int index = d->model.settings().shownItemIndex();
    int marked = -1;
    if (index < 8)
        marked = index;
    else if (index < items)
        marked = index == items - 1 ? 8 : 7;
    for (int dot = 0; dot < dots; ++dot) {
        const int centreX = ((dot + 1) * kStripWidth) / (dots + 1);
        int radius = 5;
        if (dot == marked) {
            painter.setPen(Qt::red);
            painter.setBrush(Qt::red);
        } else {
            painter.setPen(Qt::white);
            painter.setBrush(Qt::white);
            if (dot == dots - 1 && items > 9)
                radius = 3;
        }
        painter.drawEllipse(QRect(centreX - radius, 102 - 5 - radius, 2 * radius, 2 * radius));
    }
    painter.end();

    if (d->model.settings().action().UUID == kWheel) {
        setPixmap(QPixmap::fromImage(strip));
        sendThisPixmap(strip);
    }
    runner.endWheelPaint(strip);
}

QRectF KXActionCanvasLabel::paintStand(QPainter *painter, const QSize &itemSize, int slot)
{
    const KeyActionRunner::WheelView wheel = d->model.runner().wheelView();
    if (wheel.items.isEmpty() || slot < 0 || slot > 4)
        return QRectF();
    const QImage &image = wheel.itemAt(slot);
    const QRectF rect = itemRect(itemSize, scales[slot], lengths[slot], slot < 3 ? vecl : vecr, slot);
    painter->setOpacity(slot == 2 ? 1.0 : 0.6);
    if (!image.isNull())
        painter->drawImage(rect, image);
    painter->setOpacity(1.0);
    return rect;
}

QRectF KXActionCanvasLabel::paintMoveRight(QPainter *painter, const QSize &itemSize, int slot)
{
    const KeyActionRunner::WheelView wheel = d->model.runner().wheelView();
    if (wheel.items.isEmpty() || slot < 0 || slot > 3)
        return QRectF();
    const double t = wheel.slide;
    const double length = lengths[slot] + (lengths[slot + 1] - lengths[slot]) * t;
    const double factor = scales[slot] + (scales[slot + 1] - scales[slot]) * t;
    const QRectF rect = itemRect(itemSize, factor, length, slot < 2 ? vecl : vecr, slot);
    const QImage &image = wheel.itemAt(slot);
    // 0.6 during a slide; the dots drawn after the items keep it.
    painter->setOpacity(0.6 + 0.4 * std::floor(std::abs(t)));
    if (slot == 1)
        d->model.runner().noteNeighbourRect(rect);
    if (slot == 2)
        drawSplitCentre(painter, image, rect, wheel.neighbourRect, wheel.fade, true);
    else if (!image.isNull())
        painter->drawImage(rect, image);
    return rect;
}

QRectF KXActionCanvasLabel::paintMoveLeft(QPainter *painter, const QSize &itemSize, int slot)
{
    const KeyActionRunner::WheelView wheel = d->model.runner().wheelView();
    if (wheel.items.isEmpty() || slot < 1 || slot > 4)
        return QRectF();
    const double t = wheel.slide;
    const double length = lengths[slot] + (lengths[slot - 1] - lengths[slot]) * -t;
    const double factor = scales[slot] + (scales[slot - 1] - scales[slot]) * -t;
    const QRectF rect = itemRect(itemSize, factor, length, slot >= 3 ? vecr : vecl, slot);
    const QImage &image = wheel.itemAt(slot);
    painter->setOpacity(0.6 + 0.4 * std::floor(std::abs(t)));
    if (slot == 3)
        d->model.runner().noteNeighbourRect(rect);
    if (slot == 2)
        drawSplitCentre(painter, image, rect, wheel.neighbourRect, wheel.fade, false);
    else if (!image.isNull())
        painter->drawImage(rect, image);
    return rect;
}

// ---- Accessors of the key's parts

double KXActionCanvasLabel::wheelSlideValue() const
{
    return d->model.runner().wheelView().slide;
}

double KXActionCanvasLabel::wheelFadeValue() const
{
    return d->model.runner().wheelView().fade;
}

QList<QImage> KXActionCanvasLabel::wheelItemImages() const
{
    return d->model.runner().wheelView().items;
}
