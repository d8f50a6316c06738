#include "screenmedia/editor/placementcanvas.h"

#include "common/languageutilities.h"
#include "screenmedia/editor/tolbrinslider.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QRect kTopBar(0, 0, PlacementCanvas::kWindowWidth, 45);
const QRect kBottomBar(0, 595, PlacementCanvas::kWindowWidth, 45);

QRect workArea(bool videoBand)
{
    return QRect(0, 45, PlacementCanvas::kWindowWidth, videoBand ? 505 : 550);
}

const QString kToolButtonSheet = QStringLiteral(
    "QPushButton {    border: none;    background: transparent;    padding: 0;    background-image: "
    "url(:/images/TolbrinBackGroundStyle/%1);    background-repeat: no-repeat;    background-position: center;}"
    "QPushButton:hover {    background-image: url(:/images/TolbrinBackGroundStyle/%2);}"
    "QPushButton:pressed {    background-image: url(:/images/TolbrinBackGroundStyle/%3);}");

} // namespace

PlacementCanvas::PlacementCanvas(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kWindowWidth, kWindowHeight);
    setAcceptDrops(true);
}

QPushButton *PlacementCanvas::toolButton(const QString &plain, const QString &hover, const QString &pressed)
{
    auto *button = new QPushButton(this);
    button->setFixedSize(20, 20);
    button->setStyleSheet(kToolButtonSheet.arg(plain, hover, pressed));
    return button;
}

void PlacementCanvas::createPlacementControls(Qt::FocusPolicy sliderFocus)
{
    m_fitWidthButton = toolButton(QStringLiteral("Default_W.png"), QStringLiteral("fouc_W.png"), QStringLiteral("click_W.png"));
    m_fitHeightButton = toolButton(QStringLiteral("Default_H.png"), QStringLiteral("fouc_H.png"), QStringLiteral("click_H.png"));
    m_defaultButton = toolButton(QStringLiteral("Default.png"), QStringLiteral("fouc_Default.png"),
                                 QStringLiteral("click_Default.png"));
    connect(m_fitWidthButton, &QPushButton::clicked, this, &PlacementCanvas::onWidthAlignClicked);
    connect(m_fitHeightButton, &QPushButton::clicked, this, &PlacementCanvas::onHeightAlignClicked);
    connect(m_defaultButton, &QPushButton::clicked, this, &PlacementCanvas::onDefaultAlign);
    m_zoomSlider = new TolbrinSlider(Qt::Horizontal, this);
    m_zoomSlider->setFixedWidth(175);
    m_zoomSlider->setGrooveHeight(3);
    m_zoomSlider->setHandleRadius(6);
    m_zoomSlider->setFocusPolicy(sliderFocus);
    m_zoomSlider->setRange(1, 100);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &PlacementCanvas::onProgressChanged);
}

int PlacementCanvas::snapFlags() const
{
    return (m_snappedLeft ? SnapLeft : 0) | (m_snappedRight ? SnapRight : 0) | (m_snappedTop ? SnapTop : 0)
        | (m_snappedBottom ? SnapBottom : 0);
}

void PlacementCanvas::clearSnapFlags()
{
    m_snappedLeft = m_snappedRight = m_snappedTop = m_snappedBottom = false;
}

void PlacementCanvas::setTargetSize(float width, float height)
{
    m_targetWidth = width;
    m_targetHeight = height;
    m_targetTopLeft = QPointF((kWindowWidth - width) * 0.5f, (kWindowHeight - height) * 0.5f);
}

QImage PlacementCanvas::scaleImageToFit(const QImage &image, int width, int height)
{
    if (image.isNull())
        return QImage();
    const double sx = double(width) / image.width();
    const double sy = double(height) / image.height();
    const double s = std::max(sx, sy);
    if (sx > sy) {
        m_snappedLeft = m_snappedRight = true;
    } else if (sy > sx) {
        m_snappedTop = m_snappedBottom = true;
    } else {
        m_snappedLeft = m_snappedRight = m_snappedTop = m_snappedBottom = true;
    }
    return image.scaled(int(float(s * image.width())), int(float(s * image.height())), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

void PlacementCanvas::centreShownImage()
{
    m_position = QPointF(width() / 2 - m_shown.width() / 2, height() / 2 - m_shown.height() / 2);
    m_rawPosition = m_freePosition = m_savedPosition = m_position;
}

void PlacementCanvas::finishLoad(bool useWidth, float step)
{
    m_savedSize = m_shown.size();
    m_baseWidth = float(m_shown.width());
    m_baseHeight = float(m_shown.height());
    const float base = useWidth ? m_baseWidth : m_baseHeight;
    if (!m_shown.isNull() && base > 0.0f) {
        m_zoomFactor = (base + step) / base;
        m_zoomStepWidth = m_zoomFactor * m_baseWidth - m_baseWidth;
        m_zoomStepHeight = m_zoomFactor * m_baseHeight - m_baseHeight;
        m_sliderCentre = 50.0f;
        const float s = useWidth ? m_zoomStepWidth : m_zoomStepHeight;
        const double d = base;
        // Positions of a zoom during the range change start from the new centre.
        centreShownImage();
        const int minimum = int(float((double(base) / 10.0 - d) / s + 50.0));
        const int maximum = int(float((5.0 * double(base) - d) / s + 50.0));
        const int value = int(float((double(base) - d) / s + 50.0));
        // Changing the range or the value zooms at once; at the final value the picture has
        // its base size again, and the smoothly scaled fit is kept rather than a fast rescale.
        const QImage fitted = m_shown;
        const int fittedFlags = snapFlags();
        m_zoomSlider->setRange(minimum, maximum);
        m_zoomSlider->setValue(value);
        if (m_shown.size() == fitted.size()) {
            // Back at the fit: its picture and the edges it fills exactly.
            m_shown = fitted;
            m_snappedLeft = fittedFlags & SnapLeft;
            m_snappedRight = fittedFlags & SnapRight;
            m_snappedTop = fittedFlags & SnapTop;
            m_snappedBottom = fittedFlags & SnapBottom;
        }
    }
    // An empty picture keeps the slider's range: its zoom steps would divide by zero.
    centreShownImage();
}

void PlacementCanvas::onProgressChanged(int value)
{
    clearSnapFlags();
    if (!m_source.isNull()) {
        const float newWidth = (float(value) - m_sliderCentre) * m_zoomStepWidth + m_baseWidth;
        const float newHeight = (float(value) - m_sliderCentre) * m_zoomStepHeight + m_baseHeight;
        m_shown = m_source.scaled(int(newWidth), int(newHeight), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_position = QPointF(m_savedPosition.x() - std::trunc((newWidth - m_savedSize.width()) * 0.5),
                             m_savedPosition.y() - std::trunc((newHeight - m_savedSize.height()) * 0.5));
        m_dragOffset = m_lastMouse - m_position.toPoint();
    }
    update();
}

void PlacementCanvas::onCenterShow()
{
    m_cellPreview = !m_cellPreview;
    update();
}

void PlacementCanvas::onWidthAlignClicked()
{
    if (m_source.isNull())
        return;
    const QImage start = m_fitSize.isEmpty()
        ? m_source
        : m_source.scaled(m_fitSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int h = int(m_targetWidth * float(start.height()) / float(start.width()));
    m_shown = start.scaled(int(m_targetWidth), h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (m_zoomStepWidth != 0.0f) {
        const QSignalBlocker blocker(m_zoomSlider);
        m_zoomSlider->setValue(int((float(m_shown.width()) - m_baseWidth) / m_zoomStepWidth + m_sliderCentre));
    }
    m_position = QPointF((width() / 2) - m_targetWidth * 0.5, height() / 2 - h / 2);
    m_rawPosition = m_freePosition = m_savedPosition = m_position;
    m_savedSize = m_shown.size();
    m_snappedLeft = m_snappedRight = true;
    m_snappedTop = m_snappedBottom = (float(h) == m_targetHeight);
    update();
}

void PlacementCanvas::onHeightAlignClicked()
{
    if (m_source.isNull())
        return;
    const QImage start = m_fitSize.isEmpty()
        ? m_source
        : m_source.scaled(m_fitSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int w = int(m_targetHeight * float(start.width()) / float(start.height()));
    m_shown = start.scaled(w, int(m_targetHeight), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (m_zoomStepHeight != 0.0f) {
        const QSignalBlocker blocker(m_zoomSlider);
        m_zoomSlider->setValue(int((float(m_shown.height()) - m_baseHeight) / m_zoomStepHeight + m_sliderCentre));
    }
    m_position = QPointF(width() / 2 - w / 2, (height() / 2) - m_targetHeight * 0.5);
    m_rawPosition = m_freePosition = m_savedPosition = m_position;
    m_savedSize = m_shown.size();
    m_snappedTop = m_snappedBottom = true;
    m_snappedLeft = m_snappedRight = (float(w) == m_targetWidth);
    update();
}

void PlacementCanvas::onDefaultAlign()
{
    if (m_source.isNull())
        return;
    if ((m_fitMode == 0 || m_fitMode == 1) && !m_fitSize.isEmpty())
        m_shown = m_source.scaled(m_fitSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        m_shown = scaleImageToFit(m_source, int(m_targetWidth), int(m_targetHeight));
    centreShownImage();
    m_savedSize = m_shown.size();
    if (m_zoomStepHeight != 0.0f) {
        const QSignalBlocker blocker(m_zoomSlider);
        m_zoomSlider->setValue(int((float(m_shown.height()) - m_baseHeight) / m_zoomStepHeight + m_sliderCentre));
    }
    update();
}

void PlacementCanvas::checkSnapping()
{
    if (!m_snapCheck->isChecked()) {
        clearSnapFlags();
        return;
    }
    const double left = (kWindowWidth - m_targetWidth) * 0.5f;
    const double top = (kWindowHeight - m_targetHeight) * 0.5f;
    const double right = left + m_targetWidth;
    const double bottom = top + m_targetHeight;
    const double w = m_shown.width();
    const double h = m_shown.height();
    double x = m_position.x();
    double y = m_position.y();
    if (!m_snappedLeft && std::abs(x - left) < kSnapDistance) {
        x = left;
        m_snappedLeft = true;
    }
    if (!m_snappedRight && std::abs(x + w - right) < kSnapDistance) {
        x = right - w;
        m_snappedRight = true;
    }
    if (!m_snappedTop && std::abs(y - top) < kSnapDistance) {
        y = top;
        m_snappedTop = true;
    }
    if (!m_snappedBottom && std::abs(y + h - bottom) < kSnapDistance) {
        y = bottom - h;
        m_snappedBottom = true;
    }
    m_position = QPointF(x, y);
    const auto release = [&](bool &flag, double distance, bool horizontal) {
        if (!flag || distance < kReleaseDistance)
            return;
        if (horizontal)
            m_position.setX(m_freePosition.x());
        else
            m_position.setY(m_freePosition.y());
        m_freePosition = m_position;
        flag = false;
    };
    release(m_snappedLeft, std::abs(m_freePosition.x() - left), true);
    release(m_snappedRight, std::abs(m_freePosition.x() + w - right), true);
    release(m_snappedTop, std::abs(m_freePosition.y() - top), false);
    release(m_snappedBottom, std::abs(m_freePosition.y() + h - bottom), false);
}

void PlacementCanvas::updatePosition()
{
    if (!m_snappedLeft && !m_snappedRight)
        m_position.setX(m_rawPosition.x());
    if (!m_snappedTop && !m_snappedBottom)
        m_position.setY(m_rawPosition.y());
    m_freePosition = m_rawPosition;
    update();
}

void PlacementCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint mouse = event->position().toPoint();
    const QRect picture(m_position.toPoint(), m_shown.size());
    if (m_shown.isNull() || !picture.contains(mouse))
        return;
    m_dragging = true;
    m_dragOffset = mouse - m_position.toPoint();
    m_lastMouse = mouse;
}

void PlacementCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint mouse = event->position().toPoint();
    m_rawPosition = QPointF(mouse - m_dragOffset);
    checkSnapping();
    updatePosition();
    m_lastMouse = mouse;
    m_savedPosition = m_position;
    m_savedSize = m_shown.size();
}

void PlacementCanvas::mouseReleaseEvent(QMouseEvent *)
{
    m_savedPosition = m_position;
    m_savedSize = m_shown.size();
    m_dragging = false;
}

void PlacementCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        m_zoomSlider->setValue(std::min(m_zoomSlider->value() + 1, m_zoomSlider->maximum()));
    else
        m_zoomSlider->setValue(std::max(m_zoomSlider->value() - 1, m_zoomSlider->minimum()));
    event->accept();
}

void PlacementCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && isValidImageOrGif(data->urls().first().toLocalFile()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlacementCanvas::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    loadPath(data->urls().first().toLocalFile());
    update();
}

void PlacementCanvas::paintCanvas(QPainter &painter, bool videoBand)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(kTopBar, QColor(0x2A, 0x2A, 0x2A));
    if (videoBand)
        painter.fillRect(QRect(0, 550, kWindowWidth, 45), QColor(0x2A, 0x2A, 0x2A));
    const QRect work = workArea(videoBand);
    painter.fillRect(work, QColor(0x12, 0x12, 0x12));
    painter.fillRect(kBottomBar, QColor(0x2A, 0x2A, 0x2A));
    painter.setClipRect(work);
    if (m_shown.isNull()) {
        painter.fillRect(work, QColor(0x2D, 0x2D, 0x2D));
        const QRect tip(width() / 2 - 157, height() / 2 - 120, 315, 240);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x20, 0x20, 0x20));
        painter.drawRoundedRect(tip, 5, 5);
        QFont font = painter.font();
        font.setPixelSize(16);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 50));
        painter.drawText(tip, Qt::AlignCenter,
                         LanguageUtilities::text("BackgroundTips", QString::fromUtf8("将图像拖放到此处")));
    } else {
        painter.drawImage(m_position, m_shown);
    }
    painter.setClipping(false);
}

QPainterPath PlacementCanvas::roundedCell(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), 10, 10);
    return path;
}

void PlacementCanvas::paintKeyCellOverlay(QPainter &painter, bool videoBand)
{
    const float tw = m_targetWidth;
    const float th = m_targetHeight;
    const int k = int(std::min((th - 30) * 0.5f, (tw - 60) / 5));
    const int gx = int((tw - 5 * k) / 6);
    const int gy = int((th - 2 * k) / 3);
    QPainterPath cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            cells.addPath(roundedCell(gx + c * (k + gx), gy + r * (k + gy), k, k));
    paintTargetOverlay(painter, cells, 150, videoBand);
}

void PlacementCanvas::paintTargetOverlay(QPainter &painter, const QPainterPath &cells, int fillAlpha, bool videoBand)
{
    m_targetTopLeft = QPointF((kWindowWidth - m_targetWidth) * 0.5f, (kWindowHeight - m_targetHeight) * 0.5f);
    const int left = int((kWindowWidth - m_targetWidth) * 0.5f);
    const int top = int((kWindowHeight - m_targetHeight) * 0.5f);
    const QRect target(left, top, int(m_targetWidth), int(m_targetHeight));
    const QPainterPath placedCells = cells.translated(left, top);
    painter.setPen(QPen(QColor(0x6B, 0x6B, 0x6B), 3));
    painter.setBrush(Qt::NoBrush);
    if (m_cellPreview)
        painter.drawPath(placedCells);
    QPainterPath work;
    work.addRect(workArea(videoBand));
    QPainterPath targetPath;
    targetPath.addRect(target);
    painter.fillPath(m_cellPreview ? work.subtracted(placedCells) : work.subtracted(targetPath), QColor(0, 0, 0, 120));
    if (m_cellPreview) {
        painter.setClipPath(targetPath.subtracted(placedCells));
        painter.fillRect(target, QColor(18, 18, 18, fillAlpha));
        painter.setPen(QPen(QColor(0x6B, 0x6B, 0x6B), 4));
        painter.drawRect(target);
        painter.setClipping(false);
    }
    painter.setClipRect(target);
    painter.setPen(QPen(QColor(0xAB, 0xAB, 0xAB), 4));
    const int right = left + target.width() - 1;
    const int bottom = top + target.height() - 1;
    if (m_snappedLeft)
        painter.drawLine(left, top, left, bottom + 1);
    if (m_snappedRight)
        painter.drawLine(right + 1, top, right + 1, bottom + 1);
    if (m_snappedTop)
        painter.drawLine(left, top, right + 1, top);
    if (m_snappedBottom)
        painter.drawLine(left, bottom + 1, right + 1, bottom + 1);
    painter.setClipping(false);
}

QImage PlacementCanvas::createTransparentCanvasWithImage(const QImage &image, QPoint position, QSize size)
{
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(position, image);
    return canvas;
}

QImage PlacementCanvas::convertPngToJpg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", -1)) {
        qWarning() << "Failed to convert PNG to JPG";
        return QImage();
    }
    QImage jpeg;
    if (!jpeg.loadFromData(bytes, "JPG")) {
        qWarning() << "Failed to load JPG image from QByteArray";
        return QImage();
    }
    return jpeg;
}

QImage PlacementCanvas::getFirstFrameFromGif(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

bool PlacementCanvas::isGifAnimation(const QString &path)
{
    QImageReader reader(path);
    return reader.format() == "gif" && reader.imageCount() >= 2;
}

bool PlacementCanvas::isValidImageOrGif(const QString &path)
{
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("tiff")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}
