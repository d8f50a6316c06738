#pragma once

#include "capture/capturetoolbar.h"
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <initializer_list>

class CaptureImageButton;
class DeviceController;
class QLabel;
class QTimer;
class RegionRecording;

// What the two recording toolbars share: Record, Finish, Reset, Close and Auto size, the
// elapsed time and the region's size, the recording thread and the hand-over of the video to
// the device view's background editor. The toolbars differ in their buttons, layout and
// painting and in what they do to the overlay that opened them (the hooks below).
//
// No GUI-thread wait has no end: Reset, Close and Escape only ask the recording to stop;
// Finish asks too and goes on when the file is closed (the buttons do nothing meanwhile);
// destruction waits a bounded time (RegionRecording).
class RegionRecordingToolbar : public QWidget, public CaptureToolbar
{
    Q_OBJECT

public:
    ~RegionRecordingToolbar() override;

    // "mm:ss", minutes unbounded.
    static QString timeText(int seconds);

    QLabel *GetWlabel() const { return widthLabel; }
    QLabel *GetHlabel() const { return heightLabel; }
    QLabel *timeDisplay() const { return timeLabel; }
    bool isTop() const { return m_isTop; }
    QRect selection() const { return selectionRect; }
    QString videoPath() const { return m_videoPath; }
    RegionRecording *recording() const { return m_recording; }
    int elapsed() const { return elapsedSeconds; }
    bool isFinishing() const { return m_finishing; }
    CaptureImageButton *recordButton() const { return recordBtn; }
    CaptureImageButton *finishButton() const { return finishBtn; }
    CaptureImageButton *autoSizeControl() const { return autoSizeBtn; }

public slots:
    void onRecordBtn();
    void onFinishBtn();
    void onResetBtn();
    void onCloseBtn();
    virtual void onAutoSizeBtn() = 0;
    void updateTime();
    void StopRecordThread() override;
    void SetIsTop(bool top) { m_isTop = top; }

protected:
    RegionRecordingToolbar(const QRect &selectionRect, DeviceController *controller, const QString &videoPath, QWidget *parent);

    // After the derived constructor has made the controls: connects them, Finish disabled.
    void connectControls(CaptureImageButton *closeButton);

    // The overlay that opened the toolbar (null once gone or once Finish took it).
    virtual QWidget *overlay() const = 0;
    // Finish takes the overlay: the toolbar forgets it and ends it when Finish is done.
    virtual void releaseOverlay() = 0;
    virtual void overlayRecording() = 0;                 // Record
    virtual void overlayReady() = 0;                     // Reset
    virtual void overlayFinished(QWidget *overlay) = 0;  // Finish, before the hand-over
    virtual void closeOverlay(QWidget *overlay) = 0;     // Close and the end of Finish
    virtual bool circleMask() const { return false; }
    // The controls that change with the recording besides Record and Finish.
    virtual void setRecordingControls(bool /*recording*/) {}

    bool event(QEvent *event) override;
    // Both toolbars' look: a dark rounded panel with thin lines between the button groups.
    void paintPanel(std::initializer_list<int> separators);

    CaptureImageButton *recordBtn = nullptr;
    CaptureImageButton *finishBtn = nullptr;
    CaptureImageButton *resetBtn = nullptr;
    CaptureImageButton *autoSizeBtn = nullptr;
    QLabel *timeLabel = nullptr;
    QRect selectionRect;
    QTimer *tickTimer = nullptr;
    int elapsedSeconds = 0;
    QLabel *widthLabel = nullptr;
    QLabel *heightLabel = nullptr;

private:
    void handOver(bool succeeded);

    RegionRecording *m_recording = nullptr;
    bool m_isTop = false;
    QPointer<DeviceController> m_controller;
    QString m_videoPath;
    bool m_started = false;       // Record since the last Reset
    bool m_lastSucceeded = false; // how the last recording ended, once it has
    bool m_finishing = false;
    QPointer<QWidget> m_finishingOverlay;
};
