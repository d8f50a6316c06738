#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// A full-screen, frameless, always-on-top window with a translucent background in which the
// user chooses a screen region for a key's capture tools. It keeps the device view that opened
// it; choosing, painting and what happens with the region belong to the capture tools, which
// derive from it (the background capture overlay `kxtolbrinCapTool` lives with the
// screen media's editors; the screenshot and recording overlay is `capture/SelectionWindow`).
class CaptureOverlayWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CaptureOverlayWindow(QWidget *deviceView);

    QWidget *deviceView() const { return m_deviceView.data(); }
    QRect selection() const { return m_selection; }

signals:
    void selectionCompleted(const QRect &region);

protected:
    // Ends a choice: stores the region and tells the tool.
    void completeSelection(const QRect &region);

private:
    QPointer<QWidget> m_deviceView;
    QRect m_selection;
};
