#pragma once

#include <cstdint>

class QKeyEvent;

// A key event of the computer's keyboard as a USB HID keyboard usage id (0: none), the key
// codes keyboards with on-board macros store. On X11 the native virtual key is a keysym,
// which changes with Shift and the layout, so the physical key comes from the native scan
// code (the evdev code plus 8); the Qt key value is the fallback.
uint16_t keyEventToHidCode(const QKeyEvent *event);
// macOS virtual key codes (0 the A key, 36 Return ...): codes above 127 give 0.
uint16_t macVirtualKeyToHidCode(uint32_t code);
// Qt key values: printable keys by their unshifted character, the special keys by name; only
// the left modifiers, no keypad keys but Enter.
uint16_t qtKeyToHidCode(int key);
// X11 (xcb) native scan codes: the evdev key code plus 8.
uint16_t nativeScanCodeToHidCode(uint32_t scanCode);
// Linux evdev key codes (KEY_A is 30).
uint16_t evdevKeyToHidCode(uint32_t code);
// Windows virtual key codes are not read on this platform: always 0.
uint16_t winVirtualKeyToHidCode(uint32_t code);
