#include "capture/screengrab.h"

#include <QGuiApplication>
#include <QScreen>

QPixmap ScreenGrab::settled(QScreen *screen)
{
    if (!screen)
        return QPixmap();
    // The first round trip has the server take the hidden windows off and send the expose
    // events of the windows beneath, which this program's windows repaint while the events
    // are delivered; the second has the server draw those repaints before the grab.
    QGuiApplication::sync();
    QGuiApplication::sync();
    return screen->grabWindow(0);
}
