#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Where the program's other windows appear: each dialog and child window opens centred on
// the window it belongs to (its parent's window, else the main window), shrunk to and kept
// inside the screen's available area, and raised above that window. Without a window
// manager nothing else stacks a dialog above the main window, so the main window, after
// raising itself, raises its open dialogs again (raiseChildWindows).
// A window that sizes itself in its own show handling (a message box fitting its text) is
// centred again at the size it took. A window shown again opens where it would at its first
// show: until it is on the screen, its frame is put back where its show placed it. Frameless windows (overlays, the splash, notifications),
// tool windows, tool tips and pop-ups place themselves; like every window they are kept
// inside the screen (ScreenFit::keepWindowsInside, which this placement installs).
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the application for the life of mainWindow.
    explicit WindowPlacement(QWidget *mainWindow);
    ~WindowPlacement() override;

    // The top-left corner of a window of frameSize centred on anchor and clamped to
    // available (a window larger than it starts at its top-left corner).
    static QPoint centredPosition(const QRect &anchor, const QSize &frameSize, const QRect &available);
    // Whether the window is one this placement places (see above).
    static bool placesWindow(const QWidget *window);
    // Centres the window on anchor (the main window when null) within the screen, shrinking
    // it to the screen's available area when its minimum size allows.
    static void place(QWidget *window, QWidget *anchor);
    // Raises the open dialogs and child windows of mainWindow above it.
    static void raiseChildWindows(QWidget *mainWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Until the window system placed a window shown here, its frame goes back where the show
    // put it; placementOver ends that watch.
    static void keepPlacedPosition(QWidget *window, bool placementOver);
    QWidget *anchorOf(const QWidget *window) const;

    QPointer<QWidget> m_mainWindow;
    // Windows between their show and the next turn of the event loop.
    QList<QPointer<QWidget>> m_beingShown;
};
