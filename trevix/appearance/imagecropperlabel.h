/*
 * A label that keeps a picture and a frame rectangle as its own state and overrides the mouse and
 * paint handlers to work on both. The setters choose the shape of the frame, its size and the
 * outline of the result, while the slots change the zoom. Frame shape and output shape are
 * separate settings, so a square frame may go with an elliptical cut-out.
 */
#pragma once

#include <QLabel>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRect>

// The shapes of the cropper frame. Every caller of the program uses Rect.
enum class CropperShape : int {
    // The rectangular shapes 1 to 3 are matched by the round ones three higher: Rect 1 and Ellipse
    // 4, Square 2 and Circle 5, FixedRect 3 and FixedEllipse 6.
    NoShape = 0,
    Rect = 1,
    Square = 2,
    FixedRect = 3,
    Ellipse = 4,
    Circle = 5,
    FixedEllipse = 6,
};

// How the cut-out leaves the cropper: as it is, or masked to a rounded outline.
enum class OutputShape : int { Rect = 0, Ellipse = 1 };

// The interactive view of the image cropper: the picture fitted into the label, the cropper
// frame with its grips over a dimmed surround, dragging, zooming and the cut-out.
class ImageCropperLabel : public QLabel
{
    Q_OBJECT

public:
    ImageCropperLabel(int width, int height, QWidget *parent = nullptr);

    void setOriginalImage(const QPixmap &pixmap);
    void setScaledImage(const QPixmap &pixmap, bool recentre);
    void resetCropperPos(bool recentre);

    void setRectCropper();
    void setSquareCropper();
    void setEllipseCropper();
    void setCircleCropper();
    void setFixedRectCropper(QSize size);
    void setFixedEllipseCropper(QSize size);
    void setCropper(CropperShape shape, QSize size);
    void setCropperFixedSize(int width, int height);
    void setCropperFixedWidth(int width);
    void setCropperFixedHeight(int height);

    // This setter and the two below only store the value and ask for no repaint.
    void setOutputShape(OutputShape shape) { m_outputShape = shape; }
    void enableOpacity(bool on) { m_dimming = on; }
    void setOpacity(double opacity) { m_opacity = opacity; }

    QPixmap getCroppedImage();
    QPixmap getCroppedImage(OutputShape shape);

    // Read-outs for the dialog and its tests.
    QRect cropperRect() const { return m_cropperRect; }
    int zoomStep() const { return m_zoomStep; }
    // Refers to the member itself, so it is valid only while the label lives; take a copy to keep
    // the picture.
    const QPixmap &workingImage() const { return m_working; }

    int getPosInCropperRect(const QPoint &pos) const;
    bool isPosNearDragSquare(const QPoint &a, const QPoint &b) const;

public slots:
    void enlargeTheImage();
    void zoomOutTheImage();

signals:
    void croppedImageChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void zoomTo(int step);
    void changeCursor();
    void dragBy(int dx, int dy);
    void dragCorner(int px, int py);
    void dragSquareCorner(int px, int py);
    void drawRectOpacity();
    void drawEllipseOpacity();
    void drawOpacity(const QPainterPath &path);
    void drawSquareEdge(bool cornersOnly);
    void drawFillRect(QPoint centre, int edge, QColor colour);
    // Each shape but NoShape answers true to exactly one of these three tests: Circle is square,
    // neither fixed nor free. A new shape has to be added to one of them.
    bool isFixed() const { return m_shape == CropperShape::FixedRect || m_shape == CropperShape::FixedEllipse; }
    bool isSquare() const { return m_shape == CropperShape::Square || m_shape == CropperShape::Circle; }
    bool isFree() const { return m_shape == CropperShape::Rect || m_shape == CropperShape::Ellipse; }

    QPixmap m_original;
    QPixmap m_working;
    QPixmap m_shown;
    int m_zoomStep = 0;
    // Null until set: a default QRect has width and height 0.
    QRect m_imageRect;
    QRect m_cropperRect;
    // Holds a size in a QRect, whose width() is right - left + 1.
    QRect m_fixedSize;
    double m_scaledRate = 1.0;
    CropperShape m_shape = CropperShape::NoShape;
    OutputShape m_outputShape = OutputShape::Rect;
    bool m_showRectBorder = true;
    QPen m_borderPen{QColor(0, 174, 255), 1};
    bool m_showDragSquare = true;
    int m_dragSquareEdge = 8;
    QColor m_dragSquareColor = Qt::red;
    int m_minWidth = 16;
    int m_minHeight = 16;
    bool m_dimming = false;
    double m_opacity = 0.6;
    bool m_pressed = false;
    bool m_gripFixed = false;
    int m_zone = 0;
    QPoint m_lastPos;
    QPoint m_currPos;
};
