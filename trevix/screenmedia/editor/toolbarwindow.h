#pragma once

#include "screenmedia/editor/regionrecordingtoolbar.h"

#include <QPointer>

class SelectionWindow;

// The floating toolbar (a window of its own, 475 x 80) under the region of the selection
// overlay in recording mode: records the region into "CAP.mov" in the application data
// folder and on Finish opens the device view's background editor with it. While recording
// the overlay is red, transparent for input and shaped to its frame, so the region's pixels
// are the applications beneath (without a compositor a translucent window is opaque).
class ToolbarWindow : public RegionRecordingToolbar
{
    Q_OBJECT

public:
    ToolbarWindow(const QRect &toolbarRect, const QRect &selectionRect, DeviceController *controller, QWidget *selectionWindow,
                  QWidget *parent = nullptr);

    // Answers the overlay's toolbar requests with this toolbar, for the overlay's device.
    static void attachTo(SelectionWindow *overlay);

public slots:
    void onAutoSizeBtn() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QWidget *overlay() const override;
    void releaseOverlay() override { selectionWindow.clear(); }
    void overlayRecording() override;
    void overlayReady() override;
    void overlayFinished(QWidget *overlay) override;
    void closeOverlay(QWidget *overlay) override;

private:
    QPointer<SelectionWindow> selectionWindow;
};
