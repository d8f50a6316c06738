#include "kxlibrary/hook.h"

#include "kxlibrary/keycodetable.h"
#include "os/screenscale.h"
#include "os/x11display.h"

#include <QMutex>
#include <QThread>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// The thread that owns a private X connection and turns raw input events into hook signals.
class HookListener : public QThread
{
public:
    static HookListener *create(QString *reason);
    ~HookListener() override;

    void setHook(Hook *hook) { m_hook = hook; }
    void wake();
    // Asks the thread to select the events the hook's switches want and waits until the X
    // server has them, so that no event right after an enable is lost.
    void reselectAndWait();
    void stop();

protected:
    void run() override;

private:
    HookListener(Display *display, int opcode, int wakeFd)
        : m_display(display), m_opcode(opcode), m_wakeFd(wakeFd) {}
    void applySelection();
    void handle(XIRawEvent *event);
    int keyValueOf(int keycode);
    void reportPointer();

    Display *m_display;
    int m_opcode;
    int m_wakeFd;
    Hook *m_hook = nullptr;
    std::atomic<bool> m_stopping{false};
    bool m_motionPending = false;   // motions are coalesced: one position per batch of events
    std::mutex m_selectionMutex;
    std::condition_variable m_selectionApplied;
    quint64 m_requested = 0;
    quint64 m_applied = 0;
    int m_lastX = -1000000, m_lastY = -1000000;
};

HookListener *HookListener::create(QString *reason)
{
    Display *display = X11Display::openPrivate(reason);
    if (!display)
        return nullptr;
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        *reason = QStringLiteral("the X server has no XInput extension");
        XCloseDisplay(display);
        return nullptr;
    }
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
        *reason = QStringLiteral("the X server's XInput is older than 2.2");
        XCloseDisplay(display);
        return nullptr;
    }
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        *reason = QStringLiteral("no event descriptor for the hook thread");
        XCloseDisplay(display);
        return nullptr;
    }
    return new HookListener(display, opcode, wakeFd);
}

HookListener::~HookListener()
{
    stop();
    XCloseDisplay(m_display);
    ::close(m_wakeFd);
}

void HookListener::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

void HookListener::reselectAndWait()
{
    std::unique_lock<std::mutex> lock(m_selectionMutex);
    const quint64 wanted = ++m_requested;
    wake();
    if (!isRunning())
        return;
    m_selectionApplied.wait_for(lock, std::chrono::seconds(2), [&] { return m_applied >= wanted; });
}

void HookListener::stop()
{
    m_stopping = true;
    wake();
    wait();
}

void HookListener::applySelection()
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (m_hook && m_hook->listensToKeyboard()) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    if (m_hook && m_hook->isMouseHookEnabled()) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawMotion);
    }
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_selectionMutex);
        generation = m_requested;
    }
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    XSync(m_display, False);
    {
        std::lock_guard<std::mutex> lock(m_selectionMutex);
        m_applied = qMax(m_applied, generation);
    }
    m_selectionApplied.notify_all();
}

int HookListener::keyValueOf(int keycode)
{
    // Read the map at the moment of the key: it changes with layouts and typing tools.
    int perKeycode = 0;
    KeySym *syms = XGetKeyboardMapping(m_display, static_cast<KeyCode>(keycode), 1, &perKeycode);
    int value = -1;
    if (syms) {
        for (int level = 0; level < qMin(perKeycode, 2) && value < 0; ++level) {
            if (const KeyCodeEntry *entry = KeyCodeTable::byKeysym(static_cast<quint32>(syms[level])))
                value = entry->value;
        }
        XFree(syms);
    }
    return value;
}

void HookListener::reportPointer()
{
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &wx, &wy, &mask))
        return;
    if (x == m_lastX && y == m_lastY)
        return;
    m_lastX = x;
    m_lastY = y;
    const QPoint logical = ScreenScale::toLogical(QPoint(x, y));
    emit m_hook->sendCurrentMouseCoordinate(logical.x(), logical.y());
}

void HookListener::handle(XIRawEvent *event)
{
    switch (event->evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease: {
        if (!m_hook->listensToKeyboard())
            return;
        const int value = keyValueOf(event->detail);
        if (value < 0)
            return;
        const bool press = event->evtype == XI_RawKeyPress;
        if (KeyCodeTable::isModifierValue(quint16(value))) {
            if (press && !(event->flags & XIKeyRepeat))
                emit m_hook->sendFlagsValue(value);
            else if (!press)
                emit m_hook->sendKeyUpValue(unsigned(value));
        } else if (press) {
            emit m_hook->sendKeyDownValue(unsigned(value));
        } else {
            emit m_hook->sendKeyUpValue(unsigned(value));
        }
        return;
    }
    case XI_RawButtonPress: {
        if (!m_hook->isMouseHookEnabled())
            return;
        int button = -1;
        switch (event->detail) {
        case 1: button = 0; break;
        case 3: button = 1; break;
        case 2: button = 2; break;
        case 8: button = 4; break;
        case 9: button = 5; break;
        default: return;   // wheel steps are no presses
        }
        reportPointer();
        emit m_hook->sendMousePressValue(unsigned(button));
        return;
    }
    case XI_RawMotion:
        if (m_hook->isMouseHookEnabled())
            m_motionPending = true;
        return;
    default:
        return;
    }
}

void HookListener::run()
{
    applySelection();
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    while (!m_stopping) {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            XGenericEventCookie *cookie = &event.xcookie;
            if (cookie->type == GenericEvent && cookie->extension == m_opcode && XGetEventData(m_display, cookie)) {
                handle(static_cast<XIRawEvent *>(cookie->data));
                XFreeEventData(m_display, cookie);
            }
        }
        if (m_motionPending) {
            m_motionPending = false;
            if (m_hook->isMouseHookEnabled())
                reportPointer();
        }
        // A round trip above may have read further events into Xlib's queue, where poll()
        // cannot see them.
        if (XEventsQueued(m_display, QueuedAfterFlush) > 0)
            continue;
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
            if (!m_stopping)
                applySelection();
        }
    }
}

namespace {

QMutex &hookMutex()
{
    static QMutex mutex;
    return mutex;
}

Hook *g_hook = nullptr;
bool g_unavailable = false;
QString g_reason;

} // namespace

Hook::Hook(HookListener *listener)
    : m_listener(listener)
{
    m_listener->setHook(this);
    m_listener->start();
}

Hook::~Hook()
{
    m_listener->stop();
    delete m_listener;
}

Hook *Hook::instance()
{
    QMutexLocker locker(&hookMutex());
    if (g_hook || g_unavailable)
        return g_hook;
    QString reason;
    HookListener *listener = HookListener::create(&reason);
    if (!listener) {
        g_unavailable = true;
        g_reason = reason;
        qWarning("Global input hook: %s; keys and mouse positions cannot be captured from other windows",
                 qPrintable(reason));
        return nullptr;
    }
    g_hook = new Hook(listener);
    return g_hook;
}

Hook *Hook::existing()
{
    QMutexLocker locker(&hookMutex());
    return g_hook;
}

QString Hook::unavailableReason()
{
    QMutexLocker locker(&hookMutex());
    return g_reason;
}

void Hook::release(bool wait)
{
    Q_UNUSED(wait)   // the listener thread is always joined: it uses the hook's signals
    QMutexLocker locker(&hookMutex());
    delete g_hook;
    g_hook = nullptr;
    g_unavailable = false;
    g_reason.clear();
}

void Hook::selectionChanged()
{
    m_listener->reselectAndWait();
}

void Hook::enableKeyboardHook()
{
    m_keyboard = true;
    selectionChanged();
}

void Hook::disableKeyboardHook()
{
    m_keyboard = false;
    selectionChanged();
}

void Hook::holdKeyboardHook()
{
    if (m_keyboardHolds.fetch_add(1) == 0)
        selectionChanged();
}

void Hook::releaseKeyboardHook()
{
    if (m_keyboardHolds.load() > 0 && m_keyboardHolds.fetch_sub(1) == 1)
        selectionChanged();
}

void Hook::enableMouseHook()
{
    ScreenScale::factor();   // remember the scale while on the caller's (GUI) thread
    m_mouse = true;
    selectionChanged();
}

void Hook::disableMouseHook()
{
    m_mouse = false;
    selectionChanged();
}

void Hook::disableHook()
{
    m_keyboard = false;
    m_mouse = false;
    selectionChanged();
}
