#pragma once

// The toolbar beside a selection overlay (SelectionWindow, the background editor's capture
// tool), made by the screen media above the capture area: the overlay asks it for the shot or
// stops its recording.
class CaptureToolbar
{
public:
    virtual ~CaptureToolbar() = default;
    // Takes the screenshot of the selection (screenshot mode).
    virtual void CapShotScreen() {}
    // Stops a recording it runs (recording mode).
    virtual void StopRecordThread() {}
};
