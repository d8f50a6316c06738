#pragma once

#include "screenmedia/editor/regionrecordingtoolbar.h"

#include <QPointer>

class kxtolbrinCapTool;

// The recording toolbar of the capture tool (360 x 48, a child inside the tool's overlay):
// the twin of ToolbarWindow, with the tool's rectangle or circle (recorded with the circle
// mask), its size lock and centre mark. The video goes to "CAP.mov" in the application data
// folder as well, never the working directory, so Record deletes no file of the user's.
// While recording the tool is inert (red, no centre mark) and shaped to leave the region out.
class ToolbarWindow_Dovrin : public RegionRecordingToolbar
{
    Q_OBJECT

public:
    ToolbarWindow_Dovrin(const QRect &toolbarRect, const QRect &selectionRect, DeviceController *controller, QWidget *parent);

    // Answers the tool's toolbar requests with this toolbar, for the tool's device.
    static void attachTo(kxtolbrinCapTool *tool);

public slots:
    void onAutoSizeBtn() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    QWidget *overlay() const override;
    void releaseOverlay() override { m_released = true; }
    void overlayRecording() override;
    void overlayReady() override;
    void overlayFinished(QWidget *overlay) override;
    void closeOverlay(QWidget *overlay) override;
    bool circleMask() const override;
    void setRecordingControls(bool recording) override;

private:
    QPointer<kxtolbrinCapTool> captureTool;
    bool m_released = false;
};
