#include "kxlibrary/simulatedmouseevent.h"

#include "os/screenscale.h"
#include "os/xtestinjector.h"

#include <QtGlobal>

SimulatedMouseEvent::SimulatedMouseEvent(QObject *parent)
    : QObject(parent)
{
}

int SimulatedMouseEvent::xButtonOf(int button)
{
    switch (button) {
    case LeftButton: return 1;
    case RightButton: return 3;
    case VerticalWheel:
    case HorizontalWheel: return 2;
    case SideButton1: return 8;
    case SideButton2: return 9;
    default: return 0;
    }
}

bool SimulatedMouseEvent::simulateMouseClick(int button, int x, int y, bool press, bool release, bool restoreCursor)
{
    const int xButton = xButtonOf(button);
    if (!xButton)
        return false;
    XTestInjector &injector = XTestInjector::shared();
    int oldX = 0, oldY = 0;
    const bool haveOld = restoreCursor && injector.pointerPosition(&oldX, &oldY);
    const QPoint target = ScreenScale::toNative(QPoint(x, y));
    bool ok = injector.movePointer(target.x(), target.y());
    if (press)
        ok = injector.button(xButton, true) && ok;
    if (release)
        ok = injector.button(xButton, false) && ok;
    if (haveOld)
        injector.movePointer(oldX, oldY);
    return ok;
}

bool SimulatedMouseEvent::simulateMouseDoubleClick(int button, int x, int y, bool restoreCursor)
{
    const bool first = simulateMouseClick(button, x, y, true, true, false);
    const bool second = simulateMouseClick(button, x, y, true, true, restoreCursor);
    return first && second;
}

bool SimulatedMouseEvent::simulateMouseMove(int x, int y, bool absolute)
{
    XTestInjector &injector = XTestInjector::shared();
    const QPoint native = ScreenScale::toNative(QPoint(x, y));
    return absolute ? injector.movePointer(native.x(), native.y()) : injector.movePointerBy(native.x(), native.y());
}

bool SimulatedMouseEvent::simulateMouseWheelMovement(int wheel, int amount)
{
    int xButton = 0;
    if (wheel == VerticalWheel)
        xButton = amount > 0 ? 4 : 5;
    else if (wheel == HorizontalWheel)
        xButton = amount > 0 ? 6 : 7;
    if (!xButton || amount == 0)
        return false;
    XTestInjector &injector = XTestInjector::shared();
    bool ok = true;
    // A bound on what one call sends, so a wild setting cannot flood the desktop.
    const int notches = qMin(qAbs(amount), 1000);
    for (int i = 0; i < notches; ++i)
        ok = injector.button(xButton, true) && injector.button(xButton, false) && ok;
    return ok;
}
