#pragma once

#include "keys/captureoverlaywindow.h"

#include <QPointF>
#include <QPointer>
#include <QPixmap>
#include <QRect>
#include <QRegion>

class DeviceController;
class KXDeviceDisplayWidget;

// The full-screen overlay in which the user marks the screen region of a recording for a
// device's background: a rubber band drawn as an ellipse (a round screen, recorded with a
// circular mask) or as a rectangle (a strip), with move and resize zones and their cursors.
// Each completed left-button drag emits selectionCompleted; the overlay then asks for the
// floating recording toolbar under the region (sigRecordToolbarRequested), which the
// recording tools answer by making it and handing it back with setToolbar. Escape stops a
// recording in progress and closes the overlay.
class kxtolbrinCapTool : public CaptureOverlayWindow
{
    Q_OBJECT
    // The auto-size lock its toolbar shows (read by the toolbar's lock button).
    Q_PROPERTY(bool isSizeLocked READ autoSize WRITE setAutoSize)

public:
    explicit kxtolbrinCapTool(KXDeviceDisplayWidget *displayWidget);

    // Zones of the pointer relative to the selection.
    enum Zone { Inside = -1, Outside = 0, TopLeft = 1, BottomRight = 2, TopRight = 3, BottomLeft = 4,
                LeftEdge = 5, RightEdge = 6, TopEdge = 7, BottomEdge = 8 };

    QRect currentSelection() const { return m_selection; }
    void setCurrentSelection(const QRect &selection) { m_selection = selection; update(); }
    int zone() const { return m_zone; }
    bool rectMode() const { return m_rectMode; }
    void setRectMode(bool rect) { m_rectMode = rect; update(); }
    bool isIdle() const { return m_idle; }
    void setIdle(bool idle) { m_idle = idle; update(); }
    bool canMove() const { return m_canMove; }
    bool keypad() const { return m_keypad; }
    void setKeypad(bool keypad) { m_keypad = keypad; }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    float cursorAngle() const { return m_cursorAngle; }
    float radiusAtCursor() const { return m_radiusAtCursor; }
    float cursorDistance() const { return m_cursorDistance; }

    KXDeviceDisplayWidget *displayWidget() const;
    // The controller of the view's current device (null without one).
    DeviceController *controller() const;
    QWidget *toolbar() const { return m_toolbar.data(); }
    // The recording toolbar made for the last region; a child of the overlay.
    void setToolbar(QWidget *toolbar);

    // The toolbar's place (360 x 48) for a region inside a screen: 11 pixels under the
    // region, centred on it, pushed back inside the screen.
    static QRect toolbarGeometry(const QRect &region, const QRect &screen);
    static QString widthLabelText(const QRect &region);
    static QString heightLabelText(const QRect &region);

    // A recording runs (true) or is over (false). While it runs the overlay is shaped to
    // leave the region out (the ellipse, 2 pixels in, or the rectangle), keeping its toolbar:
    // the region's pixels are the applications beneath, since without a compositor the
    // translucent overlay is opaque. It keeps taking the mouse around the region.
    // Afterwards it takes the screen again and drops the shape.
    void setRecording(bool recording);
    bool isRecording() const { return m_recording; }
    QRegion recordingShape() const;
    // The pointer geometry of the ellipse mode for a pointer position.
    void updatePointerGeometry(const QPointF &pointer);

public slots:
    void onSetCanMov(bool canMove);
    void onSelectionCompleted(const QRect &selectionRect);

signals:
    // The recording toolbar is to be made: its geometry, the normalised region, the size
    // texts and the keypad flag, for the overlay's device.
    void sigRecordToolbarRequested(QRect toolbarGeometry, QRect region, QString widthText, QString heightText,
                                   bool keypad);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void hitTest(const QPoint &point);
    QRect normalisedSelection() const;

    QPoint m_lastPosition;
    QRect m_selection;
    bool m_pressed = false;
    int m_zone = Outside;
    bool m_canMove = true;
    bool m_rectMode = false;
    bool m_idle = true;
    float m_radiusAtCursor = 0.0f;
    float m_cursorDistance = 0.0f;
    bool m_resizeGrabbed = false;
    float m_borderMargin = 10.0f;
    float m_cursorAngle = 0.0f;
    float m_grabOffsetX = 0.0f;
    float m_grabOffsetY = 0.0f;
    bool m_keypad = true;
    bool m_autoSize = false;
    QPointF m_pointer;
    QPointer<QWidget> m_toolbar;
    // The screen as it was when the overlay opened (or at the end of a recording), painted
    // beneath the dimming.
    QPixmap m_screenGrab;
    bool m_recording = false;
};
