// What the key adds when it paints itself in the editor: its share of the device screen's
// background picture (Pirrel Pro and the Tazmer family), the knob row's share on Pirrel Pro,
// the Jorsk key list and quick keys drawn in full, and the Jorsk view's selection frame.
#include "keys/kxactioncanvaslabel.h"

#include "keys/kxactioncanvaslabel_p.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

namespace {

bool takesTazmerShare(const QString &model)
{
    return DeviceModelRecords::of(model).isTazmerLine();
}

void preparePainter(QPainter &painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

// The share cut from the old picture needs no clearing here: the new picture has another cache
// key, so the next paint cuts afresh. A spacing of zero or less keeps the share from being
// painted.
void KXActionCanvasLabel::setBackgroundPicture(const QPixmap &picture, int frameSpacing)
{
    d->backgroundPicture = picture;
    d->frameSpacing = frameSpacing;
    update();
}

// Unlike the screen picture, a spacing of zero is accepted here, and the share is cut at each
// paint rather than kept.
void KXActionCanvasLabel::setKnobBackgroundPicture(const QPixmap &picture, int frameSpacing)
{
    d->knobBackgroundPicture = picture;
    d->knobFrameSpacing = frameSpacing;
    update();
}

void KXActionCanvasLabel::changeEvent(QEvent *event)
{
    // The comparison in paintOwnBackground sees only the key's own style sheet string. A sheet set
    // on a parent changes the look without changing that string, so the kept picture is dropped on
    // the event itself.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        d->ownBackground.picture = QPixmap();
    QLabel::changeEvent(event);
}

void KXActionCanvasLabel::paintOwnBackground()
{
    // Without this attribute Qt has already painted the fill and the styled background before
    // paintEvent, so drawing them here would only repeat them.
    if (!testAttribute(Qt::WA_NoSystemBackground))
        return;
    const bool styled = testAttribute(Qt::WA_StyledBackground);
    const bool filled = autoFillBackground();
    if (!styled && !filled)
        return;
    QStyleOption option;
    option.initFrom(this);
    const qreal ratio = devicePixelRatioF();
    KXActionCanvasLabelPrivate::OwnBackground &kept = d->ownBackground;
    // Every input of the drawing is compared. The option's state is among them because a style
    // sheet may draw a hovered, focused or disabled key differently.
    if (kept.picture.isNull() || kept.size != size() || kept.ratio != ratio || kept.state != int(option.state)
        || kept.paletteKey != palette().cacheKey() || kept.sheet != styleSheet() || kept.style != style()
        || kept.filled != filled || kept.styled != styled) {
        // The pixmap is sized in device pixels, and its ratio is set before the painter opens so
        // that drawing stays in logical units: a 72 pixel key at ratio 1.5 gets 108 pixels but is
        // still drawn as 72.
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // As Qt paints a widget's background: its fill, then the style's widget primitive.
        if (filled)
            painter.fillRect(rect(), palette().brush(backgroundRole()));
        if (styled)
            style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        // The painter must let go of the pixmap before it is copied into the cache below.
        painter.end();
        // The values go in by position, so their order must follow the fields of OwnBackground; a
        // new field there needs its value here and its test in the condition above.
        kept = KXActionCanvasLabelPrivate::OwnBackground{size(), ratio, int(option.state), palette().cacheKey(),
                                                         styleSheet(), style(), filled, styled, picture};
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, kept.picture);
}

// Layers go from back to front: own background, background shares, picture or text, selection
// frame. Jorsk list and quick keys take the first branch and return, so neither the shares nor
// QLabel's painting touch them.
void KXActionCanvasLabel::paintEvent(QPaintEvent *event)
{
    paintOwnBackground();
    const bool listKey = property("jorskV2BottomKey").toBool();
    if (listKey || property("jorskV2QuickKey").toBool()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        const QPixmap picture = pixmap();
        QRect area = contentsRect();
        // Only the picture of a list key is inset by 3 pixels a side; a quick key fills its whole
        // contents, and the text below uses the rectangle without the inset.
        if (listKey)
            area.adjust(3, 3, -3, -3);
        if (!picture.isNull()) {
            // The picture keeps its proportions and is centred: one of 100 by 50 in an area of 60
            // by 60 becomes 60 by 30 and starts 15 pixels down.
            const QSize size = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
            painter.drawPixmap(QRect(area.x() + (area.width() - size.width()) / 2,
                                     area.y() + (area.height() - size.height()) / 2, size.width(), size.height()),
                               picture);
        } else if (listKey && !property("jorskV2SuppressImageTitle").toBool() && !text().isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(contentsRect(), int(alignment()), text());
        }
        drawSelectionFrame(&painter);
        return;
    }
    paintBackgroundShares();
    if (!paintShownPicture())
        QLabel::paintEvent(event);
    QPainter painter(this);
    drawSelectionFrame(&painter);
}

bool KXActionCanvasLabel::paintShownPicture()
{
    // As QLabel paints a scaled picture, but the picture is scaled by the painter's smooth
    // filter into a kept pixmap: a key whose title changes brings a new picture for every
    // title, and Qt's area-averaging scale of each cost more than the rest of the paint.
    const QPixmap source = pixmap();
    // False hands the painting back to QLabel, which draws text, unscaled pictures and the greyed
    // look of a disabled key.
    if (!hasScaledContents() || source.isNull() || !isEnabled())
        return false;
    const int margin = this->margin();
    const QRect area = contentsRect().adjusted(margin, margin, -margin, -margin);
    if (area.isEmpty())
        return false;
    const qreal ratio = devicePixelRatioF();
    KXActionCanvasLabelPrivate::ShownPicture &shown = d->shownPicture;
    // The cache key changes whenever the pixmap's content does, so an equal key, size and ratio
    // mean the scaled copy still fits.
    if (shown.picture.isNull() || shown.source != source.cacheKey() || shown.size != area.size() || shown.ratio != ratio) {
        QPixmap scaled(area.size() * ratio);
        scaled.fill(Qt::transparent);
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Source mode copies the picture's pixels with their transparency instead of blending them
        // over what the pixmap holds.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(scaled.rect(), source);
        painter.end();
        // The ratio is set only after drawing, because rect() counts device pixels. Set earlier,
        // at ratio 1.5 a target of 108 would be taken as logical units and reach to 162, past the
        // edge.
        scaled.setDevicePixelRatio(ratio);
        shown = {source.cacheKey(), area.size(), ratio, scaled};
    }
    QPainter painter(this);
    // QLabel's paintEvent is skipped when this method returns true, so the QFrame border has to be
    // drawn here.
    drawFrame(&painter);
    painter.drawPixmap(area.topLeft(), shown.picture);
    return true;
}

// Returns the key's part of the screen picture, clipped to its rounded shape, or a null pixmap
// when the key has no part. It reads the location, frame metrics and spacing; a further input must
// also join the ShareCache comparison, or stale pieces stay on screen.
QPixmap KXActionCanvasLabel::cutShare(const QString &model, int family) const
{
    const int w = width();
    const int h = height();
    const int fw = int(d->frame.frameWidth);
    // The clip is inset by the frame width on each side, so the picture never covers the frame: a
    // 72 pixel key with a frame of 2 shows 68 pixels starting at 2.
    const QRectF clip(fw, fw, w - 2 * fw, h - 2 * fw);
    QPixmap piece;
    qreal radius = 0;
    // Locations 11 to 15 take the upper row of the picture and 6 to 10 the one below. Location 8
    // on a 72 pixel key with spacing 10 is column 2, so its piece starts at x 164, y 82.
    if (family == DeviceOriginType::OriginPirrelPro) {
        radius = d->frame.frameRadius - 3;
        if (d->location >= 11 && d->location <= 15)
            piece = d->backgroundPicture.copy((d->location - 11) * (w + d->frameSpacing), 0, w, h);
        else if (d->location >= 6 && d->location <= 10)
            piece = d->backgroundPicture.copy((d->location - 6) * (w + d->frameSpacing), h + d->frameSpacing, w, h);
    } else if (takesTazmerShare(model) && d->location >= 1) {
        radius = 6;
        // Locations start at 1 and run eight to a row. Location 10 gives column 1 and row 1, which
        // is cut from the third band from the top, since 3 - 1 is 2.
        const int column = (d->location - 1) % 8;
        const int row = (d->location - 1) / 8;
        // Rows count upwards from the bottom of the picture.
        piece = d->backgroundPicture
                    .copy(column * (w + d->frameSpacing) + 4, (3 - row) * (h + d->frameSpacing) + 27, w, h)
                    .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // A location outside the ranges above leaves the piece null.
    if (piece.isNull() || w <= 0 || h <= 0)
        return QPixmap();
    // At the screen's pixel ratio, as the key's own painting would draw it.
    const qreal ratio = devicePixelRatioF();
    QPixmap clipped(QSize(w, h) * ratio);
    clipped.setDevicePixelRatio(ratio);
    clipped.fill(Qt::transparent);
    QPainter painter(&clipped);
    preparePainter(painter);
    QPainterPath path;
    path.addRoundedRect(clip, radius, radius);
    painter.setClipPath(path);
    painter.drawPixmap(QRectF(0, 0, w, h), piece, QRectF(piece.rect()));
    return clipped;
}

void KXActionCanvasLabel::paintBackgroundShares()
{
    const int w = width();
    const int h = height();
    const QString model = getCurrentDeviceUUID();
    const int family = DeviceDatasheet::getOriginType(model);
    const KXActionCanvasLabel::FrameMetrics &frame = d->frame;

    // The spacing and the frame metrics come from separate steps, and the spacing starts at -1;
    // nothing is painted until all of them are positive.
    if (!d->backgroundPicture.isNull() && frame.frameWidth > 0 && frame.frameRadius > 0 && d->frameSpacing > 0) {
        KXActionCanvasLabelPrivate::ShareCache &share = d->share;
        const bool same = share.pictureKey == d->backgroundPicture.cacheKey() && share.size == size()
            && share.location == d->location && share.spacing == d->frameSpacing && share.frameWidth == frame.frameWidth
            && share.frameRadius == frame.frameRadius && share.model == model && share.ratio == devicePixelRatioF();
        if (!same) {
            share = KXActionCanvasLabelPrivate::ShareCache{d->backgroundPicture.cacheKey(), size(), d->location,
                                                          d->frameSpacing, frame.frameWidth, frame.frameRadius, model,
                                                          devicePixelRatioF(), cutShare(model, family)};
        }
        // A null result is kept as well, so a key without a share does not run the cut again at
        // every paint.
        if (!share.clipped.isNull()) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, share.clipped);
        }
    }

    if (!d->knobBackgroundPicture.isNull() && frame.knobFrameWidth >= 0 && frame.knobFrameRadius >= 0
        && d->knobFrameSpacing >= 0 && family == DeviceOriginType::OriginPirrelPro && d->location >= 1
        && d->location <= 4) {
        const int b = int(frame.knobFrameWidth);
        const int r = int(frame.knobFrameRadius);
        QPainter painter(this);
        preparePainter(painter);
        QPainterPath path;
        if (d->location == 1) {
            // Rounded on the left end of the row, square on the right.
            path.moveTo(b + r, b);
            // Qt measures angles counter-clockwise from three o'clock, so this arc runs from the
            // top of the circle to its left side; the next one goes on from the left to the
            // bottom.
            path.arcTo(b, b, 2 * r, 2 * r, 90, 90);
            path.lineTo(b, h - b - r);
            path.arcTo(b, h - b - 2 * r, 2 * r, 2 * r, 180, 90);
            path.lineTo(w - b, h - b);
            path.lineTo(w - b, b);
            path.lineTo(b + r, b);
            painter.setClipPath(path);
        } else if (d->location == 4) {
            // The mirror image for the right end: the path runs clockwise, hence the negative
            // sweeps.
            path.moveTo(b, b);
            path.lineTo(w - b - r, b);
            path.arcTo(w - b - 2 * r, b, 2 * r, 2 * r, 90, -90);
            path.lineTo(w - b, h - b - r);
            path.arcTo(w - b - 2 * r, h - b - 2 * r, 2 * r, 2 * r, 0, -90);
            path.lineTo(b, h - b);
            path.lineTo(b, b);
            painter.setClipPath(path);
        }
        // Locations 2 and 3 set no clip, so their piece fills the whole rectangle. The row is cut
        // left to right: location 3, 100 pixels wide with spacing 8, starts at x 216.
        const QPixmap piece = d->knobBackgroundPicture.copy((d->location - 1) * (w + d->knobFrameSpacing), 0, w, h);
        painter.drawPixmap(QRectF(0, 0, w, h), piece, QRectF(piece.rect()));
        painter.setClipping(false);
    }
}

void KXActionCanvasLabel::drawSelectionFrame(QPainter *painter)
{
    if (!property("jorskV2Selected").toBool())
        return;
    // The painter belongs to paintEvent, so its pen, brush and hints are put back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(52, 148, 255, 235), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const qreal radius = property("jorskV2CornerRadius").toDouble();
    // The one pixel pen is centred on the line, so the inset of 1 keeps the whole stroke inside
    // the widget. Without a corner radius property the radius is 0 and the corners are square.
    painter->drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), radius, radius);
    painter->restore();
}
