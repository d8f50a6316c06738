/*
 * Composes the picture of the strip for the device and paints the strip's background on screen,
 * two outputs that share no pixels. Size, scale and range setters report a change through
 * markImageChanged(), and getTouchBarImage() composes again only when the cached picture is out of
 * date. A composition lays the items side by side in row order on a wide canvas, then copies the
 * visible part from its left end into the output. Scaled item tiles are remembered from one
 * composition to the next. The background image and its opacity affect only the widget's own
 * painting.
 */
#include "kxactiontouchbarwidget.h"

#include "common/utilities.h"
#include "keys/kxactioncanvaslabel.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, where a plain cast would cut both to 2 and
// -2.
int roundAway(double value)
{
    return static_cast<int>(std::lround(value));
}

QImage transparentImage(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    // A new QImage has undefined pixels, so it must be filled before anything is drawn over it.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

void KXActionTouchBarWidget::setTouchBarImageSize(int width, int height)
{
    if (width <= 0 || height <= 0 || (width == touchBarImageWidth && height == touchBarImageHeight))
        return;
    touchBarImageWidth = width;
    touchBarImageHeight = height;
    markImageChanged();
}

void KXActionTouchBarWidget::setTouchBarImageScale(double scale)
{
    // The fuzzy comparison is relative and means little near zero, which the first test has
    // already refused.
    if (scale <= 0 || qFuzzyCompare(scale, touchBarImageScale))
        return;
    touchBarImageScale = scale;
    markImageChanged();
}

void KXActionTouchBarWidget::setTouchBarImageVerticalOffset(int offset)
{
    if (offset == touchBarImageVerticalOffset)
        return;
    touchBarImageVerticalOffset = offset;
    markImageChanged();
}

// Keeps the maximum at or above the current width. From a maximum of 600, a width of 800 raises it
// to 800, and a later width of 500 leaves it there.
void KXActionTouchBarWidget::setIconRangeWidth(int width)
{
    width = std::max(width, 1);
    if (width == iconRangeWidth)
        return;
    iconRangeWidth = width;
    maximumIconRangeWidth = std::max(maximumIconRangeWidth, width);
    markImageChanged();
}

void KXActionTouchBarWidget::setMaximumIconRangeWidth(int width)
{
    width = std::max(width, iconRangeWidth);
    if (width == maximumIconRangeWidth)
        return;
    maximumIconRangeWidth = width;
    markImageChanged();
}

QImage KXActionTouchBarWidget::getTouchBarImage()
{
    if (imageDirty || cachedStripImage.isNull()) {
        cachedStripImage = getSendDeviceImage();
        imageDirty = false;
    }
    return cachedStripImage;
}

// An item's scaled, rounded (and, while pressed, shrunk) picture. The key composes its picture
// anew on every call, but mostly to the same pixels: the smooth scaling, the most costly step,
// is then skipped by reusing the tile made from an equal picture.
KXActionTouchBarWidget::ItemTile KXActionTouchBarWidget::composeItemTile(const QImage &source, const QSize &target,
                                                                         int radius, bool pressed, const ItemTile &previous)
{
    // The cheap comparisons come first, as comparing two pictures may have to look at every pixel.
    if (!previous.tile.isNull() && previous.target == target && previous.radius == radius && previous.pressed == pressed
        && previous.source == source)
        return previous;
    ItemTile made{source, target, radius, pressed, QImage(), 0};
    QImage picture = source;
    if (picture.size() != target)
        picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Taken before the shrinking, so a pressed item takes up the same room and its neighbours stay
    // put.
    made.width = picture.width();

    QImage rounded = transparentImage(picture.width(), picture.height(), QImage::Format_ARGB32_Premultiplied);
    {
        // The block ends this painter before rounded is read below.
        QPainter clip(&rounded);
        clip.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, picture.width(), picture.height()), radius, radius);
        clip.setClipPath(path);
        clip.drawImage(0, 0, picture);
    }
    // The shrunk picture is drawn into a tile of full size, with about a tenth left free on each
    // side. A width of 142 gives a picture 113 wide at x 14.
    if (pressed) {
        const int w = rounded.width();
        const int h = rounded.height();
        QImage shrunk = transparentImage(w, h);
        QPainter shrink(&shrunk);
        shrink.setRenderHint(QPainter::Antialiasing);
        shrink.drawImage(static_cast<int>(w * 0.2 * 0.5), static_cast<int>(h * 0.2 * 0.5),
                         rounded.scaled(static_cast<int>(w * 0.8), static_cast<int>(h * 0.8), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation));
        // Painting must be over before the image is handed on.
        shrink.end();
        rounded = shrunk;
    }
    made.tile = rounded;
    return made;
}

QImage KXActionTouchBarWidget::getSendDeviceImage()
{
    const int outputWidth = std::max(touchBarImageWidth, 1);
    const int outputHeight = std::max(touchBarImageHeight, 1);
    // Visible width never exceeds the output and the canvas is never narrower than it, so the copy
    // below stays inside both.
    const int visibleWidth = std::max(std::min(iconRangeWidth, outputWidth), 1);
    const int canvasWidth = std::max(maximumIconRangeWidth, visibleWidth);

    QImage canvas = transparentImage(canvasWidth, outputHeight);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A negative scroll moves the row left; what falls outside the canvas is cut off.
        int x = roundAway(scrollX * touchBarImageScale);
        const int radius = std::max(roundAway(touchBarImageScale * 5), 1);
        QHash<const KXActionCanvasLabel *, ItemTile> tiles;
        for (KXActionCanvasLabel *label : std::as_const(itemLabels)) {
            if (!label)
                continue;
            // At least one pixel each way, because scaling to an empty size gives a null image.
            const QSize target(std::max(roundAway(label->width() * touchBarImageScale), 1),
                               std::max(roundAway(label->height() * touchBarImageScale), 1));
            // The pointer is just a lookup key. An unknown item yields an empty tile, and
            // composeItemTile() compares the picture itself, so a stale entry is not drawn by
            // mistake.
            ItemTile tile = itemTiles.value(label);
            tile = composeItemTile(label->getThisImage(false), target, radius, label->GetIsOnKeyDown(), tile);
            painter.drawImage(x, (canvas.height() - tile.tile.height()) / 2, tile.tile);
            x += tile.width + roundAway(itemSpacing * touchBarImageScale);
            tiles.insert(label, tile);
        }
        // Only the items of this composition stay remembered.
        itemTiles = tiles;
    }
    // The whole canvas is kept before the crop, including what lies beyond the visible width.
    fullStripImage = canvas;

    QImage output = transparentImage(outputWidth, outputHeight);
    QPainter painter(&output);
    painter.setRenderHint(QPainter::Antialiasing);
    const int copyWidth = std::min(visibleWidth, canvas.width());
    // Centres the visible part: 700 in an output of 800 starts at x 50. The canvas is as high as
    // the output, so vertically only the offset counts.
    painter.drawImage(QPoint(std::max((outputWidth - visibleWidth) / 2, 0),
                             touchBarImageVerticalOffset + (outputHeight - canvas.height()) / 2),
                      canvas, QRect(0, 0, copyWidth, outputHeight));
    return output;
}

void KXActionTouchBarWidget::setSendImage(bool send)
{
    sendImage = send;
    if (send) {
        updateTouchBarLayout();
        // Set before the signal, so a listener asking for the picture gets a new one. The signal
        // goes out when sending is switched off as well.
        imageDirty = true;
    }
    emit sigTouchBarImageChanged();
}

void KXActionTouchBarWidget::setTouchbarBackgroundImage(const QImage &image)
{
    backgroundImage = image;
    update();
}

// Empty unless the current state names an existing file directly inside the Images folder.
QString KXActionTouchBarWidget::backgroundImagePath() const
{
    QString name;
    if (stripRecord.State >= 0 && stripRecord.State < stripRecord.States.size())
        name = stripRecord.States.at(stripRecord.State).toObject().value(QStringLiteral("touchbarBackgroundImageName")).toString();
    // Scene files are outside input: only a bare file name inside the scene's own Images folder
    // is ever touched.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || currentProfilePath.isEmpty())
        return QString();
    const QString imagesFolder = QDir(currentProfilePath).filePath(QStringLiteral("Images"));
    const QFileInfo file(QDir(imagesFolder).filePath(name));
    // Canonical paths have their links resolved, so a link in Images that leads to a file in
    // another folder is refused. The result is empty if the folder does not exist.
    const QString canonicalFolder = QFileInfo(imagesFolder).canonicalFilePath();
    if (canonicalFolder.isEmpty() || !file.exists() || QFileInfo(file.canonicalFilePath()).absolutePath() != canonicalFolder)
        return QString();
    return QDir::toNativeSeparators(file.absoluteFilePath());
}

// The image in memory is dropped and the signal sent even when there was no file to delete.
void KXActionTouchBarWidget::resetDefaultImage()
{
    const QString path = backgroundImagePath();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        Utilities::deleteFile(path);
    backgroundImage = QImage();
    update();
    emit sigTouchBarBackgroundChanged();
}

void KXActionTouchBarWidget::setSoftwareBackgroundOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (qFuzzyCompare(opacity, softwareBackgroundOpacity))
        return;
    softwareBackgroundOpacity = opacity;
    update();
}

void KXActionTouchBarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Applies to all that follows, so the frame and the background image fade together.
    painter.setOpacity(softwareBackgroundOpacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(20, 20, 20));
    painter.setPen(QPen(QColor(71, 71, 71), 4));
    const QRectF frame(0, 0, width(), height());
    painter.drawRoundedRect(frame, 8, 8);
    if (!backgroundImage.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(frame, 8, 8);
        // Keeps the image out of the rounded corners.
        painter.setClipPath(clip);
        backgroundImage = backgroundImage.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(rect(), backgroundImage);
    }
}
