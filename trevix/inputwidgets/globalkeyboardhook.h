#pragma once

#include <QObject>
#include <QSet>

// Every key press and release of the desktop, whichever window has the focus, as macOS key
// codes. Built on the global input hook (XInput 2 raw events); modifier keys alone give no
// signal, and nothing is taken from the window that gets the keys. Without a display or
// XInput 2.2 it warns once and stays silent.
class GlobalKeyboardHook : public QObject
{
    Q_OBJECT

public:
    explicit GlobalKeyboardHook(QObject *parent = nullptr);
    ~GlobalKeyboardHook() override;

    bool isListening() const { return m_listening; }

    // Shift, Control, Option, Command (both sides), Caps Lock and Fn: keys whose presses the
    // desktop reports as modifier changes.
    static bool isModifierKey(quint16 code);

signals:
    void keyPressed(quint16 keyCode, bool isAutoRepeat);
    void keyReleased(quint16 keyCode);

private:
    void onKeyDown(unsigned int value);
    void onKeyUp(unsigned int value);

    bool m_listening = false;
    bool m_enabledKeyboard = false; // this object switched the hook's keyboard side on
    QSet<quint16> m_held;           // a second press without a release is a repeat
};
