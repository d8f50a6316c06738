#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// One key of the hotkey key table. Key values are macOS virtual key codes, because the stored
// scenes and the plug-in protocol carry them; everything else is looked up from them.
struct KeyCodeEntry
{
    quint16 value = 0;          // macOS virtual key code
    const char *name = "";      // the name the hotkey menu uses ("A", "Return", "NumPad 0", "R-Shift")
    const char *display = "";   // the text shown for the key (a glyph for modifiers)
    quint32 keysym = 0;         // X keysym the simulation sends (0: no Linux counterpart)
    quint8 hidUsage = 0;        // USB HID keyboard-page usage for keyboard reports (0: none)
    quint8 modifierBit = 0;     // bit of the HID modifier byte, 0 for ordinary keys
    bool functionKey = false;   // cannot travel in a keyboard report and is simulated in software
};

// The static key table plus the media keys that the actions pass as Windows virtual-key codes.
namespace KeyCodeTable {

const QList<KeyCodeEntry> &entries();

const KeyCodeEntry *byValue(quint16 value);
const KeyCodeEntry *byName(const QString &name);       // also accepts common aliases ("Tab", "L-Shift")
const KeyCodeEntry *byDisplay(const QString &display);
const KeyCodeEntry *byKeysym(quint32 keysym);

// Media keys as Windows virtual-key codes (173 mute ... 179 play/pause) to X keysyms; 0 when
// the code is no media key.
quint32 mediaKeysym(quint16 windowsVirtualKey);

// The macOS key codes of the eight modifier keys (Caps Lock and Fn are not among them).
bool isModifierValue(quint16 value);

} // namespace KeyCodeTable
