#include "kxlibrary/hidkeymapping.h"

#include <QKeyEvent>

namespace {

const uint16_t kMacTable[128] = {
    4,   22,  7,   9,   11,  10,  29,  27,  6,   25,  100, 5,   20,  26,  8,   21,
    28,  23,  30,  31,  32,  33,  35,  34,  46,  38,  36,  45,  37,  39,  48,  18,
    24,  47,  12,  19,  40,  15,  13,  52,  14,  51,  49,  54,  56,  17,  16,  55,
    43,  44,  53,  42,  0,   41,  231, 227, 225, 57,  226, 224, 229, 230, 228, 0,
    108, 99,  0,   85,  0,   87,  0,   83,  0,   0,   0,   84,  88,  0,   86,  109,
    110, 103, 98,  89,  90,  91,  92,  93,  94,  95,  111, 96,  97,  0,   0,   0,
    62,  63,  64,  60,  65,  66,  0,   68,  0,   104, 107, 105, 0,   67,  101, 69,
    0,   106, 73,  74,  75,  76,  61,  77,  59,  78,  58,  80,  79,  81,  82,  102,
};

// Linux evdev key codes (linux/input-event-codes.h) 0 to 127 to HID keyboard usages.
const uint16_t kEvdevTable[128] = {
    // 0: reserved, ESC, 1 to 9, 0, minus, equal, backspace, tab
    0,   41,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  45,  46,  42,  43,
    // Q W E R T Y U I O P [ ] Enter LeftCtrl A S
    20,  26,  8,   21,  23,  28,  24,  12,  18,  19,  47,  48,  40,  224, 4,   22,
    // D F G H J K L ; ' ` LeftShift \ Z X C V
    7,   9,   10,  11,  13,  14,  15,  51,  52,  53,  225, 49,  29,  27,  6,   25,
    // B N M , . / RightShift KP* LeftAlt Space CapsLock F1 F2 F3 F4 F5
    5,   17,  16,  54,  55,  56,  229, 85,  226, 44,  57,  58,  59,  60,  61,  62,
    // F6 F7 F8 F9 F10 NumLock ScrollLock KP7 KP8 KP9 KP- KP4 KP5 KP6 KP+ KP1
    63,  64,  65,  66,  67,  83,  71,  95,  96,  97,  86,  92,  93,  94,  87,  89,
    // KP2 KP3 KP0 KP. (84) (85) 102nd F11 F12 (89 to 95)
    90,  91,  98,  99,  0,   0,   100, 68,  69,  0,   0,   0,   0,   0,   0,   0,
    // KPEnter RightCtrl KP/ SysRq RightAlt (101) Home Up PgUp Left Right End Down PgDn Ins Del
    88,  228, 84,  70,  230, 0,   74,  82,  75,  80,  79,  77,  81,  78,  73,  76,
    // (112) Mute VolDown VolUp Power KP= (118) Pause (120) KP, (122 to 124) LeftMeta RightMeta Compose
    0,   127, 129, 128, 102, 103, 0,   72,  0,   133, 0,   0,   0,   227, 231, 101,
};

} // namespace

uint16_t macVirtualKeyToHidCode(uint32_t code) { return code > 127 ? 0 : kMacTable[code]; }

uint16_t evdevKeyToHidCode(uint32_t code)
{
    if (code < 128)
        return kEvdevTable[code];
    if (code >= 183 && code <= 190) // F13 to F20
        return uint16_t(104 + (code - 183));
    return 0;
}

uint16_t nativeScanCodeToHidCode(uint32_t scanCode) { return scanCode > 8 ? evdevKeyToHidCode(scanCode - 8) : 0; }

uint16_t winVirtualKeyToHidCode(uint32_t) { return 0; }

uint16_t qtKeyToHidCode(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return uint16_t(4 + (key - Qt::Key_A));
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return uint16_t(30 + (key - Qt::Key_1));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return uint16_t(58 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space: return 44;
    case Qt::Key_Apostrophe: return 52;
    case Qt::Key_Comma: return 54;
    case Qt::Key_Minus: return 45;
    case Qt::Key_Period: return 55;
    case Qt::Key_Slash: return 56;
    case Qt::Key_0: return 39;
    case Qt::Key_Semicolon: return 51;
    case Qt::Key_Equal: return 46;
    case Qt::Key_BracketLeft: return 47;
    case Qt::Key_Backslash: return 49;
    case Qt::Key_BracketRight: return 48;
    case Qt::Key_QuoteLeft: return 53;
    case Qt::Key_Escape: return 41;
    case Qt::Key_Tab: return 43;
    case Qt::Key_Backspace: return 42;
    case Qt::Key_Return: return 40;
    case Qt::Key_Enter: return 88;
    case Qt::Key_Insert: return 73;
    case Qt::Key_Delete: return 76;
    case Qt::Key_Pause: return 72;
    case Qt::Key_Print: return 70;
    case Qt::Key_Home: return 74;
    case Qt::Key_End: return 77;
    case Qt::Key_Left: return 80;
    case Qt::Key_Up: return 82;
    case Qt::Key_Right: return 79;
    case Qt::Key_Down: return 81;
    case Qt::Key_PageUp: return 75;
    case Qt::Key_PageDown: return 78;
    case Qt::Key_Shift: return 225;
    case Qt::Key_Control: return 224;
    case Qt::Key_Meta: return 227;
    case Qt::Key_Alt: return 226;
    case Qt::Key_CapsLock: return 57;
    case Qt::Key_NumLock: return 83;
    case Qt::Key_ScrollLock: return 71;
    default: return 0;
    }
}

uint16_t keyEventToHidCode(const QKeyEvent *event)
{
    if (!event)
        return 0;
    if (const uint16_t code = nativeScanCodeToHidCode(event->nativeScanCode()))
        return code;
    return qtKeyToHidCode(event->key());
}
