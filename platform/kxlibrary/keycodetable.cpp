#include "kxlibrary/keycodetable.h"

#include <QHash>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace {

constexpr quint8 kCtrl = 0x01, kShift = 0x02, kAlt = 0x04, kGui = 0x08;
constexpr quint8 kRCtrl = 0x10, kRShift = 0x20, kRAlt = 0x40, kRGui = 0x80;

QList<KeyCodeEntry> buildEntries()
{
    QList<KeyCodeEntry> list = {
        // Letters (macOS codes follow the ANSI key positions, not the alphabet).
        {0, "A", "A", XK_a, 0x04}, {11, "B", "B", XK_b, 0x05}, {8, "C", "C", XK_c, 0x06},
        {2, "D", "D", XK_d, 0x07}, {14, "E", "E", XK_e, 0x08}, {3, "F", "F", XK_f, 0x09},
        {5, "G", "G", XK_g, 0x0A}, {4, "H", "H", XK_h, 0x0B}, {34, "I", "I", XK_i, 0x0C},
        {38, "J", "J", XK_j, 0x0D}, {40, "K", "K", XK_k, 0x0E}, {37, "L", "L", XK_l, 0x0F},
        {46, "M", "M", XK_m, 0x10}, {45, "N", "N", XK_n, 0x11}, {31, "O", "O", XK_o, 0x12},
        {35, "P", "P", XK_p, 0x13}, {12, "Q", "Q", XK_q, 0x14}, {15, "R", "R", XK_r, 0x15},
        {1, "S", "S", XK_s, 0x16}, {17, "T", "T", XK_t, 0x17}, {32, "U", "U", XK_u, 0x18},
        {9, "V", "V", XK_v, 0x19}, {13, "W", "W", XK_w, 0x1A}, {7, "X", "X", XK_x, 0x1B},
        {16, "Y", "Y", XK_y, 0x1C}, {6, "Z", "Z", XK_z, 0x1D},
        // Digits.
        {18, "1", "1", XK_1, 0x1E}, {19, "2", "2", XK_2, 0x1F}, {20, "3", "3", XK_3, 0x20},
        {21, "4", "4", XK_4, 0x21}, {23, "5", "5", XK_5, 0x22}, {22, "6", "6", XK_6, 0x23},
        {26, "7", "7", XK_7, 0x24}, {28, "8", "8", XK_8, 0x25}, {25, "9", "9", XK_9, 0x26},
        {29, "0", "0", XK_0, 0x27},
        // Editing and navigation.
        {36, "Return", "Return", XK_Return, 0x28}, {53, "Esc", "Esc", XK_Escape, 0x29},
        {51, "Backspace", "Backspace", XK_BackSpace, 0x2A}, {48, "Tap", "Tab", XK_Tab, 0x2B},
        {49, "Space", "Space", XK_space, 0x2C}, {114, "Help", "Help", XK_Insert, 0x49},
        {115, "Home", "Home", XK_Home, 0x4A}, {116, "PgUp", "PgUp", XK_Prior, 0x4B},
        {117, "Del", "Del", XK_Delete, 0x4C}, {119, "End", "End", XK_End, 0x4D},
        {121, "PgDown", "PgDown", XK_Next, 0x4E}, {124, "\u2192", "\u2192", XK_Right, 0x4F},
        {123, "\u2190", "\u2190", XK_Left, 0x50}, {125, "\u2193", "\u2193", XK_Down, 0x51},
        {126, "\u2191", "\u2191", XK_Up, 0x52}, {57, "Caps Lock", "Caps Lock", XK_Caps_Lock, 0x39},
        {110, "Menu", "Menu", XK_Menu, 0x65},
        // Punctuation.
        {27, "-", "-", XK_minus, 0x2D}, {24, "=", "=", XK_equal, 0x2E},
        {33, "[", "[", XK_bracketleft, 0x2F}, {30, "]", "]", XK_bracketright, 0x30},
        {42, "\\", "\\", XK_backslash, 0x31}, {41, ";", ";", XK_semicolon, 0x33},
        {39, "'", "'", XK_apostrophe, 0x34}, {50, "`", "`", XK_grave, 0x35},
        {43, ",", ",", XK_comma, 0x36}, {47, ".", ".", XK_period, 0x37},
        {44, "/", "/", XK_slash, 0x38}, {10, "\u00a7", "\u00a7", XK_section, 0x64},
        // Function keys.
        {122, "F1", "F1", XK_F1, 0x3A}, {120, "F2", "F2", XK_F2, 0x3B}, {99, "F3", "F3", XK_F3, 0x3C},
        {118, "F4", "F4", XK_F4, 0x3D}, {96, "F5", "F5", XK_F5, 0x3E}, {97, "F6", "F6", XK_F6, 0x3F},
        {98, "F7", "F7", XK_F7, 0x40}, {100, "F8", "F8", XK_F8, 0x41}, {101, "F9", "F9", XK_F9, 0x42},
        {109, "F10", "F10", XK_F10, 0x43}, {103, "F11", "F11", XK_F11, 0x44},
        {111, "F12", "F12", XK_F12, 0x45}, {105, "F13", "F13", XK_F13, 0x68},
        {107, "F14", "F14", XK_F14, 0x69}, {113, "F15", "F15", XK_F15, 0x6A},
        {106, "F16", "F16", XK_F16, 0x6B}, {64, "F17", "F17", XK_F17, 0x6C},
        {79, "F18", "F18", XK_F18, 0x6D}, {80, "F19", "F19", XK_F19, 0x6E},
        {90, "F20", "F20", XK_F20, 0x6F},
        // Numeric keypad.
        {82, "NumPad 0", "NumPad 0", XK_KP_0, 0x62}, {83, "NumPad 1", "NumPad 1", XK_KP_1, 0x59},
        {84, "NumPad 2", "NumPad 2", XK_KP_2, 0x5A}, {85, "NumPad 3", "NumPad 3", XK_KP_3, 0x5B},
        {86, "NumPad 4", "NumPad 4", XK_KP_4, 0x5C}, {87, "NumPad 5", "NumPad 5", XK_KP_5, 0x5D},
        {88, "NumPad 6", "NumPad 6", XK_KP_6, 0x5E}, {89, "NumPad 7", "NumPad 7", XK_KP_7, 0x5F},
        {91, "NumPad 8", "NumPad 8", XK_KP_8, 0x60}, {92, "NumPad 9", "NumPad 9", XK_KP_9, 0x61},
        {69, "NumPad +", "NumPad +", XK_KP_Add, 0x57}, {78, "NumPad -", "NumPad -", XK_KP_Subtract, 0x56},
        {67, "NumPad *", "NumPad *", XK_KP_Multiply, 0x55}, {75, "NumPad /", "NumPad /", XK_KP_Divide, 0x54},
        {65, "NumPad .", "NumPad .", XK_KP_Decimal, 0x63}, {71, "NumPad Clear", "NumPad Clear", XK_Clear, 0x53},
        {76, "NumPad Enter", "NumPad Enter", XK_KP_Enter, 0x58}, {81, "NumPad =", "NumPad =", XK_KP_Equal, 0x67},
        // Modifiers: Command is the Super key here, Option is Alt.
        {56, "Shift", "\u21e7", XK_Shift_L, 0xE1, kShift}, {59, "Control", "\u2303", XK_Control_L, 0xE0, kCtrl},
        {58, "Option", "\u2325", XK_Alt_L, 0xE2, kAlt}, {55, "Command", "\u2318", XK_Super_L, 0xE3, kGui},
        {60, "R-Shift", "R\u21e7", XK_Shift_R, 0xE5, kRShift}, {62, "R-Control", "R\u2303", XK_Control_R, 0xE4, kRCtrl},
        {61, "R-Option", "R\u2325", XK_Alt_R, 0xE6, kRAlt}, {54, "R-Command", "R\u2318", XK_Super_R, 0xE7, kRGui},
        // Keys that no keyboard report carries: simulated in software.
        {63, "Fn", "fn", 0, 0, 0, true},
        {72, "Volume Up", "Volume Up", XF86XK_AudioRaiseVolume, 0, 0, true},
        {73, "Volume Down", "Volume Down", XF86XK_AudioLowerVolume, 0, 0, true},
        {74, "Mute", "Mute", XF86XK_AudioMute, 0, 0, true},
    };
    return list;
}

struct Indexes
{
    QList<KeyCodeEntry> entries = buildEntries();
    QHash<quint16, int> byValue;
    QHash<QString, int> byName;
    QHash<QString, int> byNameFolded;
    QHash<QString, int> byDisplay;
    QHash<quint32, int> byKeysym;

    Indexes()
    {
        for (int i = 0; i < entries.size(); ++i) {
            const KeyCodeEntry &e = entries.at(i);
            byValue.insert(e.value, i);
            byName.insert(QString::fromUtf8(e.name), i);
            byNameFolded.insert(QString::fromUtf8(e.name).toCaseFolded(), i);
            byDisplay.insert(QString::fromUtf8(e.display), i);
            if (e.keysym)
                byKeysym.insert(e.keysym, i);
        }
        // Names other parts of the program and other platforms use for the same keys.
        const QList<QPair<const char *, quint16>> aliases = {
            {"Tab", 48}, {"Enter", 36}, {"Escape", 53}, {"Delete", 117}, {"Insert", 114},
            {"PageUp", 116}, {"PageDown", 121}, {"Left", 123}, {"Right", 124}, {"Up", 126},
            {"Down", 125}, {"L-Shift", 56}, {"L-Control", 59}, {"L-Ctrl", 59}, {"Ctrl", 59},
            {"L-Option", 58}, {"L-Alt", 58}, {"Alt", 58}, {"L-Command", 55}, {"L-Win", 55},
            {"Win", 55}, {"R-Ctrl", 62}, {"R-Alt", 61}, {"R-Win", 54}, {"CapsLock", 57},
            {"NumPad Equal", 81},
        };
        for (const auto &alias : aliases) {
            const int index = byValue.value(alias.second, -1);
            if (index >= 0)
                byNameFolded.insert(QString::fromUtf8(alias.first).toCaseFolded(), index);
        }
        // Keypad keysyms of the "Num Lock off" level map back to the same keys.
        const QList<QPair<quint32, quint16>> keypadTwins = {
            {XK_KP_Insert, 82}, {XK_KP_End, 83}, {XK_KP_Down, 84}, {XK_KP_Next, 85},
            {XK_KP_Left, 86}, {XK_KP_Begin, 87}, {XK_KP_Right, 88}, {XK_KP_Home, 89},
            {XK_KP_Up, 91}, {XK_KP_Prior, 92}, {XK_KP_Delete, 65}, {XK_Num_Lock, 71},
            {XK_ISO_Level3_Shift, 61}, {XK_Meta_L, 55}, {XK_Meta_R, 54}, {XK_ISO_Left_Tab, 48},
        };
        for (const auto &twin : keypadTwins) {
            const int index = byValue.value(twin.second, -1);
            if (index >= 0 && !byKeysym.contains(twin.first))
                byKeysym.insert(twin.first, index);
        }
    }

    const KeyCodeEntry *at(int index) const { return index >= 0 ? &entries.at(index) : nullptr; }
};

const Indexes &indexes()
{
    static const Indexes instance;
    return instance;
}

} // namespace

const QList<KeyCodeEntry> &KeyCodeTable::entries()
{
    return indexes().entries;
}

const KeyCodeEntry *KeyCodeTable::byValue(quint16 value)
{
    return indexes().at(indexes().byValue.value(value, -1));
}

const KeyCodeEntry *KeyCodeTable::byName(const QString &name)
{
    const Indexes &ix = indexes();
    const int exact = ix.byName.value(name, -1);
    if (exact >= 0)
        return ix.at(exact);
    return ix.at(ix.byNameFolded.value(name.trimmed().toCaseFolded(), -1));
}

const KeyCodeEntry *KeyCodeTable::byDisplay(const QString &display)
{
    return indexes().at(indexes().byDisplay.value(display, -1));
}

const KeyCodeEntry *KeyCodeTable::byKeysym(quint32 keysym)
{
    return indexes().at(indexes().byKeysym.value(keysym, -1));
}

quint32 KeyCodeTable::mediaKeysym(quint16 windowsVirtualKey)
{
    switch (windowsVirtualKey) {
    case 173: return XF86XK_AudioMute;
    case 174: return XF86XK_AudioLowerVolume;
    case 175: return XF86XK_AudioRaiseVolume;
    case 176: return XF86XK_AudioNext;
    case 177: return XF86XK_AudioPrev;
    case 178: return XF86XK_AudioStop;
    case 179: return XF86XK_AudioPlay;
    default: return 0;
    }
}

bool KeyCodeTable::isModifierValue(quint16 value)
{
    return value == 54 || value == 55 || value == 56 || (value >= 58 && value <= 62);
}
