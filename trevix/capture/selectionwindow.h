#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

// The frameless overlay over the whole primary screen in which the user drags the screen
// region that becomes a device's background: a new selection, a move, or one of eight edge
// and corner handles. In recording mode the region keeps at least 100 x 100 pixels and stays
// on the screen. Each completed drag asks for the toolbar under the region (the screenshot
// or the recording toolbar, made by the recording tools and handed back with setToolbar).
// The toolbar is a CaptureToolbar (capturetoolbar.h). Escape stops a recording the toolbar
// runs (StopRecordThread) and closes the overlay; a double click in screenshot mode takes the
// shot (CapShotScreen). Nobody owns the overlay:
// it deletes itself when closed. The geometry rules are pure functions, so they are tested
// without a screen.
class SelectionWindow : public QWidget
{
    Q_OBJECT

public:
    enum DragMode { Move = -1, NewSelection = 0, TopLeft = 1, BottomRight = 2, TopRight = 3, BottomLeft = 4,
                    LeftEdge = 5, RightEdge = 6, TopEdge = 7, BottomEdge = 8 };

    static constexpr int kMinimumSide = 100;
    static constexpr int kHandleMargin = 10;

    // The device view the capture is for (a KXDeviceDisplayWidget; kept guarded).
    explicit SelectionWindow(QWidget *displayWidget);
    ~SelectionWindow() override;

    // The rectangle with its inclusive corners sorted: (x1, y1, x2, y2) of any order.
    static QRect normalised(const QRect &rect);
    // The pixels a drag from a to b covers, whichever way it goes: a drag of 400 x 144 spans
    // 400 x 144 pixels (the pointer's positions are the edges between pixels). Empty when
    // a and b share a row or column.
    static QRect spanned(const QPoint &a, const QPoint &b);
    // A new selection from the anchor to the pointer; recording mode grows it to 100 x 100
    // away from the anchor and shifts it into the overlay of that size.
    static QRect makeNewSelection(const QPoint &anchor, const QPoint &pointer, bool recordMode, const QSize &overlay);
    // Recording mode: normalised, at least 100 x 100, shifted inside the overlay (a larger
    // one ends on the last column and row).
    static QRect constrainSelection(const QRect &rect, const QSize &overlay);
    // What a drag starting at p does for the stored selection (the move zone lies 10 pixels
    // inside it; a handle is near when one coordinate is within 10 pixels of its edge).
    static DragMode dragModeAt(const QPoint &p, const QRect &selection);
    static Qt::CursorShape cursorShapeAt(const QPoint &p, const QRect &normalised);
    // The toolbars' places under the normalised region, pulled back inside the screen
    // (right and bottom inclusive).
    static QRect screenshotToolbarGeometry(const QRect &region, const QRect &screen);
    static QRect recordToolbarGeometry(const QRect &region, const QRect &screen);
    static QString widthLabelText(const QRect &region);
    static QString heightLabelText(const QRect &region);

    QRect selectionRect() const { return m_selectionRect; }
    void setSelectionRect(const QRect &rect);
    int dragMode() const { return m_dragMode; }
    bool canMove() const { return m_canMove; }
    bool isRecordMode() const { return m_isRecordMode; }
    void setRecordMode(bool record) { m_isRecordMode = record; }
    bool isTop() const { return m_isTop; }
    void setIsTop(bool top) { m_isTop = top; }
    QWidget *displayWidget() const { return m_displayWidget.data(); }
    // The toolbar made for the last region: a child in screenshot mode, a window of its own
    // in recording mode (deleted later with the overlay).
    void setToolbar(QWidget *toolbar);
    QWidget *toolbar() const { return m_toolbar.data(); }
    // The screen as it was when the overlay opened, painted beneath the dimming (an X server
    // without a compositor shows the translucent overlay opaque, so a later grab would hold
    // it, and the user would see black). Recording takes it again at Reset.
    QPixmap screenGrab() const { return m_screenGrab; }
    // A recording runs (true) or is over (false). While it runs the frame is red, presses are
    // ignored, input passes through to the applications beneath, and the window is shaped to
    // its frame alone: the region and the rest of the screen are the live applications, so
    // the recording never holds the overlay. Afterwards the overlay takes the screen again
    // (as it is now), drops the shape and takes input.
    void setRecording(bool recording);
    bool isRecording() const { return m_recording; }
    // The shape while recording: the frame's band just outside the region.
    static QRegion recordingShape(const QRect &region);
    // The pixels of the region: from the opening grab in screenshot mode, else grabbed now.
    QImage regionImage(const QRect &region) const;

public slots:
    void onSetCanMov(bool canMove);
    void onSelectionCompleted(const QRect &selectionRect);

signals:
    void selectionCompleted(const QRect &selectionRect);
    // The screenshot toolbar (200 x 50) is to be made for the normalised region.
    void sigScreenshotToolbarRequested(QRect toolbarGeometry, QRect region);
    // The recording toolbar (475 x 80) is to be made: its geometry, the region, the size texts
    // and the key-area flag.
    void sigRecordToolbarRequested(QRect toolbarGeometry, QRect region, QString widthText, QString heightText,
                                   bool keypad);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateDragMode(const QPoint &p);
    void dropToolbar();

    QPoint m_anchorPoint;
    QRect m_selectionRect;
    bool m_isPressed = false;
    int m_dragMode = NewSelection;
    bool m_canMove = true;
    bool m_isRecordMode = true;
    bool m_isTop = true;
    QPointer<QWidget> m_toolbar;
    QPointer<QWidget> m_displayWidget;
    QPixmap m_screenGrab;
    bool m_recording = false;
};
