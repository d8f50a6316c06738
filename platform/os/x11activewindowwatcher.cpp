/*
 * Runs a thread that calls back when _NET_ACTIVE_WINDOW changes, sleeping in poll() on the X
 * connection and an eventfd. startWatching() creates both before the thread starts, and
 * stopWatching() raises the flag, wakes the thread and joins it before it frees them. While the
 * thread runs, only run() uses the connection. m_eventDriven decides whether the poll waits
 * without limit or times out for a look.
 */
#include "os/x11activewindowwatcher.h"

#include "os/x11display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

bool hasProperty(Display *display, Window root, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    // A missing property still returns Success, but with type None, so the type is what tells.
    const bool found = XGetWindowProperty(display, root, property, 0, 1, False, AnyPropertyType, &type, &format,
                                          &count, &remaining, &data) == Success
        && type != None;
    if (data)
        XFree(data);
    return found;
}

} // namespace

// The interval is at least 1 ms: with 0 the poll would spin, and a negative value would wait for
// ever.
X11ActiveWindowWatcher::X11ActiveWindowWatcher(std::function<void()> onChange, int fallbackIntervalMs)
    : m_onChange(std::move(onChange)), m_fallbackMs(qMax(1, fallbackIntervalMs))
{
    setObjectName(QStringLiteral("ActiveWindow"));
}

X11ActiveWindowWatcher::~X11ActiveWindowWatcher()
{
    // The thread uses the members and must have ended before they are destroyed.
    stopWatching();
}

bool X11ActiveWindowWatcher::startWatching(QString *reason)
{
    if (isRunning())
        return true;
    m_display = X11Display::openPrivate(reason);
    if (!m_display)
        return false;
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        if (reason)
            *reason = QStringLiteral("no event descriptor for the active-window thread");
        XCloseDisplay(m_display);
        m_display = nullptr;
        return false;
    }
    m_stopping = false;
    start();
    return true;
}

void X11ActiveWindowWatcher::stopWatching()
{
    if (!m_display)
        return;
    // The flag is set before the wake-up. The other way round, the thread could consume the
    // wake-up, still see false and go back to sleep.
    m_stopping = true;
    wake();
    wait();
    XCloseDisplay(m_display);
    m_display = nullptr;
    ::close(m_wakeFd);
    m_wakeFd = -1;
}

void X11ActiveWindowWatcher::setFallbackInterval(int ms)
{
    m_fallbackMs = qMax(1, ms);
    // Ends a poll still running with the old interval.
    wake();
}

void X11ActiveWindowWatcher::wake()
{
    if (m_wakeFd < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

void X11ActiveWindowWatcher::run()
{
    const Window root = DefaultRootWindow(m_display);
    const Atom active = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    // Events are selected before the first check, so a change just after it is still reported.
    XSelectInput(m_display, root, PropertyChangeMask);
    m_eventDriven = hasProperty(m_display, root, active);
    // Whatever is in front when the watch begins counts as a change.
    if (m_onChange)
        m_onChange();
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    while (!m_stopping) {
        bool changed = false;
        // Xlib may already have moved events from the socket into its own queue, where poll()
        // cannot see them, so the queue is emptied before each wait. A burst of changes leads to
        // one callback.
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == active) {
                // A deleted property switches the thread back to timed looks.
                m_eventDriven = event.xproperty.state == PropertyNewValue;
                changed = true;
            }
        }
        if (changed && m_onChange)
            m_onChange();
        if (m_stopping)
            break;
        fds[0].revents = fds[1].revents = 0;
        const int ready = ::poll(fds, 2, m_eventDriven ? -1 : m_fallbackMs.load());
        if (ready == 0 && m_onChange)
            m_onChange();   // no property to watch: the fallback look
        // Reading resets the counter, however many wake-ups it holds; otherwise poll() would
        // return at once every time.
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
        }
    }
}
