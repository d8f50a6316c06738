/*
 * Simulates keyboard and mouse input through the XTest extension on the shared X connection.
 * keycodeFor() turns a keysym into a key code: it tries the codes bound earlier, then the cached
 * keyboard map, and as a last resort has bindSpare() put the keysym on an unused code.
 * ensureReady() probes the extension and loads the map on first use. The functions that send input
 * take the recursive X11Display lock, and the helpers they call rely on it. Spare bindings alter
 * the server's map for all clients until releaseSpareKeycodes() clears them.
 */
#include "os/xtestinjector.h"

#include "os/x11display.h"

#include <QThread>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
constexpr int kMaxSpares = 32;   // enough for most texts without waiting for a rebind
}

XTestInjector &XTestInjector::shared()
{
    static XTestInjector instance;
    return instance;
}

bool XTestInjector::isAvailable()
{
    QMutexLocker locker(&X11Display::shared().lock());
    return ensureReady();
}

bool XTestInjector::ensureReady()
{
    Display *dpy = X11Display::shared().display();
    if (!dpy)
        return false;
    // The probe is made once and its result kept, whether good or bad.
    if (!m_checked) {
        m_checked = true;
        int event = 0, error = 0, major = 0, minor = 0;
        m_ready = XTestQueryExtension(dpy, &event, &error, &major, &minor);
        if (!m_ready)
            qWarning("Desktop input: the X server has no XTest extension; keyboard and mouse simulation is off");
        m_clock.start();
        loadMapping();
    }
    return m_ready;
}

void XTestInjector::loadMapping()
{
    Display *dpy = X11Display::shared().display();
    XDisplayKeycodes(dpy, &m_minKeycode, &m_maxKeycode);
    // Both ends of the range count: codes 8 to 255 make 248 rows.
    const int count = m_maxKeycode - m_minKeycode + 1;
    KeySym *syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(m_minKeycode), count, &m_symsPerKeycode);
    // The map is kept flat, one row of m_symsPerKeycode keysyms per key code. The row width comes
    // from the server and may differ at the next load, so both are replaced together.
    m_mapping.clear();
    if (syms) {
        m_mapping.reserve(count * m_symsPerKeycode);
        for (int i = 0; i < count * m_symsPerKeycode; ++i)
            m_mapping.append(syms[i]);
        XFree(syms);
    } else {
        // A width of 0 makes levelOf() find nothing instead of indexing an empty list.
        m_symsPerKeycode = 0;
    }
}

int XTestInjector::levelOf(unsigned keycode, quint32 keysym) const
{
    if (m_symsPerKeycode <= 0 || keycode < unsigned(m_minKeycode) || keycode > unsigned(m_maxKeycode))
        return -1;
    // With a lowest code of 8 and 7 keysyms per row, code 38 starts at (38 - 8) * 7 = 210: its
    // plain keysym is at 210 and the one with Shift at 211.
    const int base = int(keycode - m_minKeycode) * m_symsPerKeycode;
    // Only the first group: its first two levels are plain and Shift.
    for (int level = 0; level < qMin(2, m_symsPerKeycode); ++level) {
        if (m_mapping.at(base + level) == keysym)
            return level;
    }
    return -1;
}

// Returns 0 when no code can be had. A caller that passes level wants to type the exact character
// and gets 0 for plain or 1 for Shift; a caller that passes none only wants a key to press.
unsigned XTestInjector::keycodeFor(quint32 keysym, int *level)
{
    if (!ensureReady() || keysym == 0)
        return 0;
    // A spare carries its keysym on both levels, so level 0 is right. Looking here first also
    // avoids binding the same keysym twice.
    for (const Spare &spare : qAsConst(m_spares)) {
        if (spare.keysym == keysym) {
            if (level)
                *level = 0;
            return spare.keycode;
        }
    }
    // Prefer the plain level, then the Shift level, over all key codes.
    for (int wanted = 0; wanted < 2; ++wanted) {
        // The whole range is searched for one level before the next, so a plain match on a high
        // code wins over a Shift match on a low one.
        for (int kc = m_minKeycode; kc <= m_maxKeycode; ++kc) {
            if (levelOf(unsigned(kc), keysym) == wanted) {
                if (level)
                    *level = wanted;
                return unsigned(kc);
            }
        }
    }
    // Anywhere else in the map (another group or level): the physical key is still right for
    // a key press, but typing would give another character, so type through a spare code.
    if (!level) {
        Display *dpy = X11Display::shared().display();
        const KeyCode kc = XKeysymToKeycode(dpy, keysym);
        if (kc)
            return kc;
    }
    if (level)
        *level = 0;
    return bindSpare(keysym);
}

unsigned XTestInjector::bindSpare(quint32 keysym)
{
    Display *dpy = X11Display::shared().display();
    if (m_spares.isEmpty()) {
        // Spare codes: those with no keysym at all, taken from the top of the range.
        for (int kc = m_maxKeycode; kc >= m_minKeycode && m_spares.size() < kMaxSpares; --kc) {
            bool empty = true;
            const int base = (kc - m_minKeycode) * m_symsPerKeycode;
            for (int i = 0; i < m_symsPerKeycode && empty; ++i)
                empty = m_mapping.at(base + i) == NoSymbol;
            if (empty)
                m_spares.append({unsigned(kc), 0, -1000000});
        }
        if (m_spares.isEmpty()) {
            qWarning("Desktop input: the keyboard map has no spare key code; a character cannot be typed");
            return 0;
        }
    }
    // Least recently bound first; wait until clients had time to read its previous binding.
    Spare spare = m_spares.takeFirst();
    // A spare bound at 5000 ms with a settle time of 100 ms and the clock at 5040 ms has 60 ms
    // left to wait. A spare that holds no keysym is used at once.
    const qint64 wait = spare.boundAt + m_settleMs - m_clock.elapsed();
    if (spare.keysym != 0 && wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
    // The same keysym on the plain and Shift levels gives the same character whether or not Shift
    // is down.
    KeySym syms[2] = {keysym, keysym};
    XChangeKeyboardMapping(dpy, static_cast<int>(spare.keycode), 2, syms, 1);
    // The server must have the new binding before a key event uses the code, and the cached map
    // must then be read again to match.
    XSync(dpy, False);
    loadMapping();
    spare.keysym = keysym;
    spare.boundAt = m_clock.elapsed();
    m_spares.append(spare);
    return spare.keycode;
}

void XTestInjector::releaseSpareKeycodes()
{
    QMutexLocker locker(&X11Display::shared().lock());
    Display *dpy = X11Display::shared().display();
    if (!dpy || !m_ready)
        return;
    for (Spare &spare : m_spares) {
        if (spare.keysym == 0)
            continue;
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(dpy, static_cast<int>(spare.keycode), 2, none, 1);
        // The code stays in the list as an unbound spare, so it can be bound again without the
        // settle wait.
        spare.keysym = 0;
    }
    XSync(dpy, False);
    loadMapping();
}

bool XTestInjector::fakeKey(unsigned keycode, bool press)
{
    Display *dpy = X11Display::shared().display();
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is not held
    // back. The caller has to flush().
    return XTestFakeKeyEvent(dpy, keycode, press ? True : False, CurrentTime) != 0;
}

void XTestInjector::flush()
{
    // Waits until the server has handled the requests, not just until they are sent. The display
    // must be open, which callers have checked.
    XSync(X11Display::shared().display(), False);
}

bool XTestInjector::keyDown(quint32 keysym)
{
    return sendKey(keysym, true, false);
}

bool XTestInjector::keyUp(quint32 keysym)
{
    return sendKey(keysym, false, true);
}

bool XTestInjector::tapKey(quint32 keysym)
{
    return sendKey(keysym, true, true);
}

bool XTestInjector::sendKey(quint32 keysym, bool press, bool release)
{
    QMutexLocker locker(&X11Display::shared().lock());
    // No level is asked for, so Shift is not added: the keysym of a capital A presses the A key
    // alone.
    const unsigned kc = keycodeFor(keysym);
    if (!kc)
        return false;
    bool ok = !press || fakeKey(kc, true);
    // If the press fails, the release is not sent.
    ok = ok && (!release || fakeKey(kc, false));
    flush();
    return ok;
}

bool XTestInjector::typeText(const QString &text)
{
    QMutexLocker locker(&X11Display::shared().lock());
    if (!ensureReady())
        return false;
    const unsigned shiftCode = keycodeFor(XK_Shift_L);
    bool allSent = true;
    // toUcs4() joins surrogate pairs, so a character outside the 16-bit range is typed as one.
    for (const uint codepoint : text.toUcs4()) {
        // Characters beyond Latin-1 use the Unicode keysym range: U+20AC becomes 0x010020AC.
        quint32 keysym;
        if (codepoint == '\n' || codepoint == '\r')
            keysym = XK_Return;
        else if (codepoint == '\t')
            keysym = XK_Tab;
        else if ((codepoint >= 0x20 && codepoint <= 0x7e) || (codepoint >= 0xa0 && codepoint <= 0xff))
            keysym = codepoint;   // Latin-1 keysyms equal their code points
        else if (codepoint < 0x20 || codepoint == 0x7f)
            continue;             // other control characters have no key to type
        else
            keysym = 0x01000000u | codepoint;
        int level = 0;
        // Passing level makes a character that sits on neither of the first two levels go through
        // a spare code.
        const unsigned kc = keycodeFor(keysym, &level);
        if (!kc) {
            // A character without a code is skipped and the rest still typed; the result then
            // tells that something is missing.
            allSent = false;
            continue;
        }
        const bool shifted = level == 1 && shiftCode;
        if (shifted)
            fakeKey(shiftCode, true);
        fakeKey(kc, true);
        fakeKey(kc, false);
        if (shifted)
            fakeKey(shiftCode, false);
        flush();
        // The lock is kept during the pause, so input from other threads cannot slip in between
        // two characters.
        if (m_typingIntervalMs > 0)
            QThread::msleep(static_cast<unsigned long>(m_typingIntervalMs));
    }
    return allSent;
}

bool XTestInjector::movePointer(int x, int y)
{
    QMutexLocker locker(&X11Display::shared().lock());
    if (!ensureReady())
        return false;
    // Screen -1 stands for the screen the pointer is on.
    const bool ok = XTestFakeMotionEvent(X11Display::shared().display(), -1, x, y, CurrentTime) != 0;
    flush();
    return ok;
}

bool XTestInjector::movePointerBy(int dx, int dy)
{
    QMutexLocker locker(&X11Display::shared().lock());
    if (!ensureReady())
        return false;
    const bool ok = XTestFakeRelativeMotionEvent(X11Display::shared().display(), dx, dy, CurrentTime) != 0;
    flush();
    return ok;
}

bool XTestInjector::button(int xButton, bool press)
{
    QMutexLocker locker(&X11Display::shared().lock());
    // X numbers its buttons from 1; the wheel's steps are buttons too, usually 4 and 5.
    if (!ensureReady() || xButton < 1)
        return false;
    const bool ok = XTestFakeButtonEvent(X11Display::shared().display(), static_cast<unsigned>(xButton),
                                         press ? True : False, CurrentTime) != 0;
    flush();
    return ok;
}

bool XTestInjector::pointerPosition(int *x, int *y)
{
    QMutexLocker locker(&X11Display::shared().lock());
    // Asking for the position needs only the connection, so it works without XTest.
    Display *dpy = X11Display::shared().display();
    if (!dpy)
        return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    // The query fails when the pointer is on another screen than this root's; x and y are then
    // left untouched.
    if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    *x = rootX;
    *y = rootY;
    return true;
}
