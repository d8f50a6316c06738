#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Where the program's other windows appear: each dialog and child window opens centred on
// the window it belongs to (its parent's window, else the main window), shrunk to and kept
// inside the screen's available area, and raised above that window. Without a window
// manager nothing else stacks a dialog above the main window, so the main window, after
// raising itself, raises its open dialogs again (raiseChildWindows).
// Frameless windows (overlays, the splash, notifications), tool windows and tool tips place
// themselves and are left alone; pop-ups place themselves but are kept inside the screen.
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
    // Moves the window (a pop-up) back inside its screen's available area where it reaches
    // past it.
    static void keepInsideScreen(QWidget *window);
    // Raises the open dialogs and child windows of mainWindow above it.
    static void raiseChildWindows(QWidget *mainWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_mainWindow;
};
