#pragma once

#include <QObject>

#include <atomic>

class HookListener;

// The global keyboard and mouse hook: reports keys and pointer activity of the whole desktop,
// whichever window has the focus, while it is enabled. Key values are those of the hotkey key
// table (macOS virtual key codes). Runs a thread of its own; receivers get the signals queued.
// Under X11 it listens to XInput 2 raw events, which never take the input away from the
// window that gets it.
class Hook : public QObject
{
    Q_OBJECT
public:
    // Null when there is no X display or it lacks XInput 2.2; that is reported once as a
    // warning, and callers skip their hook calls.
    static Hook *instance();
    // The hook when something made it already, else null: what only switches the hook off
    // need not start its listener.
    static Hook *existing();
    // Why instance() is null (empty while the hook is available or not yet asked for).
    static QString unavailableReason();
    static void release(bool wait = true);

    void enableKeyboardHook();
    void disableKeyboardHook();
    bool isKeyboardHookEnabled() const { return m_keyboard.load(); }
    void enableMouseHook();
    void disableMouseHook();
    bool isMouseHookEnabled() const { return m_mouse.load(); }
    // Stops every report, keyboard and mouse.
    void disableHook();
    // Keeps the keyboard side listening whatever the switches above say, for a listener that
    // must hear keys all along (a hot key); each hold is given back once.
    void holdKeyboardHook();
    void releaseKeyboardHook();

signals:
    void sendCurrentMouseCoordinate(int x, int y);
    // The button as a SimulatedMouseEvent::MouseButton value.
    void sendMousePressValue(unsigned int button);
    // A key other than a modifier went down (also for auto-repeat) or any key went up.
    void sendKeyDownValue(unsigned int value);
    void sendKeyUpValue(unsigned int value);
    // A modifier key (54 to 62) went down.
    void sendFlagsValue(int value);

private:
    explicit Hook(HookListener *listener);
    ~Hook() override;
    void selectionChanged();
    bool listensToKeyboard() const { return m_keyboard.load() || m_keyboardHolds.load() > 0; }

    HookListener *m_listener = nullptr;
    std::atomic<bool> m_keyboard{false};
    std::atomic<bool> m_mouse{false};
    std::atomic<int> m_keyboardHolds{0};
    friend class HookListener;
};
