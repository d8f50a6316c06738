#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QCheckBox;
class QPushButton;
class TolbrinSlider;

// The placement mechanics the two background editors share: an 800 x 640 window whose
// middle band shows a picture over a centred target area. The picture is cover-scaled to
// the target, zoomed by the slider or the wheel (17 or 24 pixels of the stepped dimension
// a step, a tenth to five times the fit size), dragged with its edges snapping to the
// target's (closer than 10 pixels snaps, 12 or farther releases), and aligned by three
// buttons. The editors decide how a picture is loaded and what OK or Apply makes of it.
class PlacementCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWindowWidth = 800;
    static constexpr int kWindowHeight = 640;
    static constexpr float kSnapDistance = 10.0f;
    static constexpr float kReleaseDistance = 12.0f;
    static constexpr float kZoomStep = 17.0f;

    enum SnapEdge { SnapLeft = 1, SnapRight = 2, SnapTop = 4, SnapBottom = 8 };

    // Read by tests and the editors' owners.
    const QImage &shownImage() const { return m_shown; }
    const QImage &sourceImage() const { return m_source; }
    QPointF position() const { return m_position; }
    QSizeF targetSize() const { return {m_targetWidth, m_targetHeight}; }
    int fitMode() const { return m_fitMode; }
    int snapFlags() const;
    bool cellPreview() const { return m_cellPreview; }
    TolbrinSlider *zoomSlider() const { return m_zoomSlider; }
    QCheckBox *snapCheckBox() const { return m_snapCheck; }
    QString filePath() const { return m_filePath; }

    // Cover scaling: the larger of the two scales, the exact edges' snap flags set.
    QImage scaleImageToFit(const QImage &image, int width, int height);
    static QImage createTransparentCanvasWithImage(const QImage &image, QPoint position, QSize size);
    // A JPEG round trip in memory; empty (with a warning) when it fails.
    static QImage convertPngToJpg(const QImage &image);
    static QImage getFirstFrameFromGif(const QString &path);
    static bool isGifAnimation(const QString &path);
    static bool isValidImageOrGif(const QString &path);

    void checkSnapping();
    void updatePosition();

public slots:
    void onCenterShow();
    void onWidthAlignClicked();
    void onHeightAlignClicked();
    void onDefaultAlign();
    void onProgressChanged(int value);

protected:
    explicit PlacementCanvas(QWidget *parent = nullptr);

    // Loading, after the shown image (already cover-fitted) and its fit mode are known: the
    // saved and base sizes, the zoom base (the width when useWidth) and step, the slider's
    // range and value (not blocked: a change zooms at once) and the centred position.
    void finishLoad(bool useWidth, float step);
    void centreShownImage();
    void setTargetSize(float width, float height);
    void clearSnapFlags();

    // Painting steps shared by both layouts: the bars, the work area (ending at row 550
    // with the video band), the drop tip or the picture.
    void paintCanvas(QPainter &painter, bool videoBand);
    // The target overlay: cells (relative to the target's top-left) outlined while the
    // preview is on, the veil, the dark fill of the target outside the cells at fillAlpha,
    // the snap guides. Records the target's top-left for the apply step.
    void paintTargetOverlay(QPainter &painter, const QPainterPath &cells, int fillAlpha, bool videoBand);
    static QPainterPath roundedCell(qreal x, qreal y, qreal w, qreal h);
    // The two rows of five key cells over the target, as the pad shows them.
    void paintKeyCellOverlay(QPainter &painter, bool videoBand);

    virtual void loadPath(const QString &path) = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    QCheckBox *m_snapCheck = nullptr;
    TolbrinSlider *m_zoomSlider = nullptr;
    QPushButton *m_fitWidthButton = nullptr;
    QPushButton *m_fitHeightButton = nullptr;
    QPushButton *m_defaultButton = nullptr;

    QImage m_shown;
    QImage m_source;
    QPointF m_position;
    QPointF m_freePosition;
    QPointF m_rawPosition;
    QPoint m_dragOffset;
    bool m_dragging = false;
    QPointF m_savedPosition;
    QPoint m_lastMouse;
    bool m_cellPreview = false;
    int m_fitMode = -1;
    QSizeF m_savedSize;
    QPointF m_targetTopLeft;
    float m_targetWidth = 475.0f;
    float m_targetHeight = 180.0f;
    bool m_snappedLeft = false;
    bool m_snappedRight = false;
    bool m_snappedTop = false;
    bool m_snappedBottom = false;
    float m_zoomFactor = 1.0f;
    float m_zoomStepWidth = 0.0f;
    float m_zoomStepHeight = 0.0f;
    float m_sliderCentre = 25.0f;
    float m_baseWidth = 0.0f;
    float m_baseHeight = 0.0f;
    QSizeF m_fitSize;
    QString m_fileName;
    QString m_filePath;
    bool m_animatedGif = false;

    // A button of the tool row (20 x 20, images of the editors' folder: plain, hover, pressed).
    QPushButton *toolButton(const QString &plain, const QString &hover, const QString &pressed);
    // The three alignment buttons and the zoom slider both editors show, wired to the placement.
    void createPlacementControls(Qt::FocusPolicy sliderFocus);
};
