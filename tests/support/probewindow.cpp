/*
 * Records the input the X server delivers to a window, so that a test can compare it with what it
 * sent. Once showAndFocus has succeeded, the event handlers append to plain lists in delivery
 * order, and typedText and pressedKeys pick the presses out of the key list. Handlers run only
 * while the event loop does, so a test calls waitUntil or settleEvents before it reads the lists.
 */
#include "probewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <X11/Xlib.h>

ProbeWindow::ProbeWindow()
{
    setWindowTitle(QStringLiteral("Trevix input probe"));
    setFocusPolicy(Qt::StrongFocus);
    // Clicks are kept in window coordinates: with the window at (100, 100), a click at screen
    // point (150, 130) is recorded as (50, 30).
    setGeometry(100, 100, 400, 300);
}

bool ProbeWindow::showAndFocus()
{
    show();
    if (!QTest::qWaitForWindowExposed(this))
        return false;
    // No window manager runs under the test server: give the focus the way one would.
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    // X refuses the focus for a window that is not yet viewable, hence the wait for exposure
    // first.
    XSetInputFocus(dpy, static_cast<Window>(winId()), RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    activateWindow();
    setFocus();
    return waitUntil([this] { return QApplication::activeWindow() == this; });
}

QString ProbeWindow::typedText() const
{
    QString text;
    for (const Key &key : keys) {
        if (key.press)
            text += key.text;
    }
    return text;
}

QList<int> ProbeWindow::pressedKeys() const
{
    QList<int> result;
    for (const Key &key : keys) {
        if (key.press)
            result << key.key;
    }
    return result;
}

void ProbeWindow::clear()
{
    keys.clear();
    pastedTexts.clear();
    clicks.clear();
    wheelSteps.clear();
}

void ProbeWindow::keyPressEvent(QKeyEvent *event)
{
    keys.append({true, event->key(), event->modifiers(), event->text()});
    // The clipboard is read during the press itself, since a later read could find other contents.
    if (event->key() == Qt::Key_V && event->modifiers().testFlag(Qt::ControlModifier))
        pastedTexts.append(QGuiApplication::clipboard()->text());
}

void ProbeWindow::keyReleaseEvent(QKeyEvent *event)
{
    keys.append({false, event->key(), event->modifiers(), QString()});
}

void ProbeWindow::mousePressEvent(QMouseEvent *event)
{
    clicks.append({event->button(), event->position().toPoint(), false, true});
}

void ProbeWindow::mouseReleaseEvent(QMouseEvent *event)
{
    clicks.append({event->button(), event->position().toPoint(), false, false});
}

void ProbeWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this in place of the second press, so a double click leaves four entries: press,
    // release, double click, release.
    clicks.append({event->button(), event->position().toPoint(), true, true});
}

void ProbeWindow::wheelEvent(QWheelEvent *event)
{
    wheelSteps.append(event->angleDelta());
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void settleEvents()
{
    // A round trip on a connection of our own: once it returns, the server has handled every
    // request sent before; the event loop then gets what it produced.
    if (Display *dpy = XOpenDisplay(nullptr)) {
        XSync(dpy, False);
        XCloseDisplay(dpy);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
