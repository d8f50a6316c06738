#pragma once

#include <QString>

template <typename T>
class ProcessWideInstance;

// The hotkey key table: names, display texts, HID usages and modifier bits of the key values
// (macOS virtual key codes) that hotkey actions store.
class HotkeyKeyValueHandler
{
public:
    static HotkeyKeyValueHandler *instance();
    static void release();

    // Keys the device cannot send in a keyboard report (Fn, the volume keys); they are
    // simulated on the computer instead.
    bool isFunctionsKey(int value) const;
    // The eight modifier keys (left and right Shift, Control, Option, Command).
    bool isModifiers(int value) const;
    // USB HID keyboard-page usage of the key, 0 when it has none.
    quint8 mapToHardwareKey(int value) const;
    // Bit of the HID modifier byte, 0 for a key that is no modifier.
    quint8 mapToHardwareModifiersKey(int value) const;

    // Menu name of a key value ("" when unknown) and its display text (glyphs for modifiers).
    QString getKey(int value) const;
    QString getKey_Show(int value) const;
    // Key value of a menu name or a display text; -1 when unknown.
    int getValue(const QString &name) const;
    int getValue_Show(const QString &display) const;

private:
    friend class ProcessWideInstance<HotkeyKeyValueHandler>;
    HotkeyKeyValueHandler() = default;
};
