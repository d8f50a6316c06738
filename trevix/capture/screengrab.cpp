#include "capture/screengrab.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QPixmap ScreenGrab::settled(QScreen *screen)
{
    if (!screen)
        return QPixmap();
    // The first round trip has the server take the hidden windows off. This program's windows
    // beneath are then drawn at once, not when their expose events come round in the event
    // loop (under load that is after the grab); the second round trip has the server draw
    // them before the grab.
    QGuiApplication::sync();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
            window->repaint();
    }
    QGuiApplication::sync();
    return screen->grabWindow(0);
}
