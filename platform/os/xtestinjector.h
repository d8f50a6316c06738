#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <cstdint>

// Sends synthetic key, button and pointer events to the X server through the XTest extension.
// Keys are given as X keysyms; a keysym the current keyboard map lacks is bound for the moment
// to a spare key code (one the keyboard does not use), as every XTest typing tool must.
// Process-wide; every call takes the shared display lock.
class XTestInjector
{
public:
    static XTestInjector &shared();

    bool isAvailable();

    // One key, by keysym, without touching Shift: the physical key behind the keysym.
    bool keyDown(quint32 keysym);
    bool keyUp(quint32 keysym);
    bool tapKey(quint32 keysym);

    // Types text: each character goes out as the key (plus Shift when needed) that makes it,
    // or through a spare key code bound to it.
    bool typeText(const QString &text);

    bool movePointer(int x, int y);
    bool movePointerBy(int dx, int dy);
    bool button(int xButton, bool press);
    bool pointerPosition(int *x, int *y);

    // Pause between typed characters, and the time a spare key code is left bound before it is
    // bound again (clients read the new map only when they get to it).
    void setTypingInterval(int ms) { m_typingIntervalMs = ms; }
    void setRebindSettleInterval(int ms) { m_settleMs = ms; }

    // Gives the spare key codes bound for typing back to the keyboard map (at program end).
    void releaseSpareKeycodes();

    // X key code that sends the keysym after binding it if needed; 0 when impossible.
    unsigned keycodeFor(quint32 keysym, int *level = nullptr);

private:
    XTestInjector() = default;
    bool ensureReady();
    void loadMapping();
    int levelOf(unsigned keycode, quint32 keysym) const;
    unsigned bindSpare(quint32 keysym);
    bool fakeKey(unsigned keycode, bool press);
    // The key's press and/or release as one locked, flushed step; false for a key no keycode makes.
    bool sendKey(quint32 keysym, bool press, bool release);
    void flush();

    bool m_checked = false;
    bool m_ready = false;
    int m_minKeycode = 8;
    int m_maxKeycode = 255;
    int m_symsPerKeycode = 0;
    QVector<unsigned long> m_mapping;
    struct Spare { unsigned keycode; quint32 keysym; qint64 boundAt; };
    QList<Spare> m_spares;
    QElapsedTimer m_clock;
    int m_typingIntervalMs = 2;
    int m_settleMs = 200;
};
