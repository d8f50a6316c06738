/*
 * Answers questions about windows from EWMH properties on the shared X connection, and can ask the
 * window manager to toggle the desktop. Each public function holds the X11Display lock from before
 * it asks for the display until its last X call. Those that read properties also set up an
 * ErrorGuard, declared after the lock so that it is undone while the lock is still held. They read
 * through cardinals(), whose empty list stands for a property that is missing, unreadable or
 * empty.
 */
#include "os/x11windows.h"

#include "os/x11display.h"

#include <QSet>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Reads a 32-bit property as a list of longs (Xlib hands format-32 data out as longs).
QList<unsigned long> cardinals(Display *dpy, Window window, const char *name, Atom type)
{
    QList<unsigned long> values;
    // With True no atom is created: a name that nobody has interned cannot be a property of any
    // window.
    const Atom property = XInternAtom(dpy, name, True);
    if (property == None)
        return values;
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so a longer list is cut to its first 4096 entries. If the
    // property has another type than the one asked for, count is 0 and the list stays empty.
    if (XGetWindowProperty(dpy, window, property, 0, 4096, False, type, &actualType, &actualFormat, &count,
                           &remaining, &data) == Success && data) {
        if (actualFormat == 32) {
            const auto *longs = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < count; ++i)
                values.append(longs[i]);
        }
        XFree(data);
    }
    return values;
}

// Window errors (a window that vanished between two requests) must not end the program.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Ignores X errors during its lifetime and then puts the earlier handler back. The handler belongs
// to the whole process, not to one display.
struct ErrorGuard
{
    explicit ErrorGuard(Display *dpy) : display(dpy) { previous = XSetErrorHandler(ignoreErrors); }
    ~ErrorGuard()
    {
        // Errors arrive later than the requests that cause them. The sync brings in those still
        // due while they are ignored; the default handler would end the program on them.
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    Display *display;
    int (*previous)(Display *, XErrorEvent *) = nullptr;
};

} // namespace

unsigned long X11Windows::activeWindow()
{
    QMutexLocker locker(&X11Display::shared().lock());
    Display *dpy = X11Display::shared().display();
    if (!dpy)
        return 0;
    ErrorGuard guard(dpy);
    const QList<unsigned long> values = cardinals(dpy, DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return values.isEmpty() ? 0 : values.first();
}

qint64 X11Windows::processOfWindow(unsigned long window)
{
    if (!window)
        return 0;
    QMutexLocker locker(&X11Display::shared().lock());
    Display *dpy = X11Display::shared().display();
    if (!dpy)
        return 0;
    ErrorGuard guard(dpy);
    const QList<unsigned long> values = cardinals(dpy, window, "_NET_WM_PID", XA_CARDINAL);
    return values.isEmpty() ? 0 : qint64(values.first());
}

QList<qint64> X11Windows::processesWithWindows()
{
    QMutexLocker locker(&X11Display::shared().lock());
    Display *dpy = X11Display::shared().display();
    QList<qint64> result;
    if (!dpy)
        return result;
    ErrorGuard guard(dpy);
    const Window root = DefaultRootWindow(dpy);
    QList<unsigned long> windows = cardinals(dpy, root, "_NET_CLIENT_LIST", XA_WINDOW);
    // The list is empty when no window manager keeps it, and also when it manages no window.
    // Either way the root's direct children are examined instead.
    if (windows.isEmpty()) {
        Window rootReturn = 0, parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(dpy, root, &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                // Override-redirect windows, such as menus and tooltips, are left out. The call
                // returns 0 for a window that has vanished since the query.
                if (XGetWindowAttributes(dpy, children[i], &attributes) && attributes.map_state == IsViewable
                    && !attributes.override_redirect)
                    windows.append(children[i]);
            }
            if (children)
                XFree(children);
        }
    }
    // The set removes duplicates while the list keeps the order: windows of processes 120, 340 and
    // 120 give 120, 340.
    QSet<qint64> seen;
    for (unsigned long window : qAsConst(windows)) {
        const QList<unsigned long> pid = cardinals(dpy, window, "_NET_WM_PID", XA_CARDINAL);
        if (!pid.isEmpty() && pid.first() > 0 && !seen.contains(qint64(pid.first()))) {
            seen.insert(qint64(pid.first()));
            result.append(qint64(pid.first()));
        }
    }
    return result;
}

bool X11Windows::compositorRunning()
{
    QMutexLocker locker(&X11Display::shared().lock());
    Display *dpy = X11Display::shared().display();
    if (!dpy)
        return false;
    // For screen 0 the name is _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(dpy));
    // The atom is created if it is missing; a selection nobody has claimed simply has no owner.
    const Atom selection = XInternAtom(dpy, name.constData(), False);
    return selection != None && XGetSelectionOwner(dpy, selection) != None;
}

bool X11Windows::toggleShowingDesktop()
{
    QMutexLocker locker(&X11Display::shared().lock());
    Display *dpy = X11Display::shared().display();
    if (!dpy)
        return false;
    ErrorGuard guard(dpy);
    const Window root = DefaultRootWindow(dpy);
    const QList<unsigned long> current = cardinals(dpy, root, "_NET_SHOWING_DESKTOP", XA_CARDINAL);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = XInternAtom(dpy, "_NET_SHOWING_DESKTOP", False);
    event.xclient.format = 32;
    // A current value of 1 asks for 0; a value of 0 or a missing property asks for 1.
    event.xclient.data.l[0] = (!current.isEmpty() && current.first()) ? 0 : 1;
    // The masks direct the message to clients that selected these events on the root, as a window
    // manager does. Success means that the event was sent, not that the desktop changed.
    const bool sent = XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(dpy);
    return sent;
}
