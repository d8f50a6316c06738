#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Keyboard simulation for hotkey, text and media actions. Key values are macOS virtual key
// codes (the hotkey key table); the events go to the X server through XTest. Cheap to create:
// callers make a fresh object per use, also on worker threads.
class SimulatedKeyboardEvent : public QObject
{
    Q_OBJECT
public:
    explicit SimulatedKeyboardEvent(QObject *parent = nullptr);

    bool sendKeyDown(int value);
    bool sendKeyUp(int value);
    // One stroke. isMacKeyCode false: value is a Windows virtual-key code of a media key
    // (173 mute ... 179 play/pause), sent as the XF86 media key; other values fall back to the
    // key table. true: value is a key value of the key table (36 Return).
    bool sendKey(int value, bool isMacKeyCode);

    // The whole combination: every key pressed in order, then released in reverse order.
    // paced puts a short pause between the events, for slow receivers (the paste shortcut).
    bool implementSimulateKeyboardInput(const QList<quint16> &keys, bool paced);
    bool implementSimulateKeyboardInput(const QList<int> &keys, bool paced);
    bool sendKeysDown(const QList<quint16> &keys, bool paced);
    bool sendKeysUp(const QList<quint16> &keys, bool paced);

    // Types any Unicode text, independent of the keyboard layout.
    bool sendString(const QString &text);

    // Pause of the paced forms.
    static void setPacingInterval(int ms);

private:
    bool sendValue(int value, bool press);
};
