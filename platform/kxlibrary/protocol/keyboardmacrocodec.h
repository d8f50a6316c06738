#pragma once

#include <QString>

#include <cstdint>

// The macros a keyboard keeps in its six slots: one record per macro, its binary form
// (little-endian, 16 + 8 x steps bytes) and its JSON form, the head that announces a JSON
// record, and the key names. Plain functions on byte buffers; failure is -1.

struct MacroAction
{
    uint16_t keyCode = 0;
    uint8_t isKeyDown = 0;
    uint8_t reserved = 0;
    uint32_t timeInterval = 0; // ms before this step
};
static_assert(sizeof(MacroAction) == 8, "a macro step is 8 bytes");

constexpr int kMacroMaxActions = 500;
constexpr int kMacroMaxBindKeys = 8;
constexpr int kMacroHeaderBytes = 16;
constexpr int kMacroMaxBinaryBytes = kMacroHeaderBytes + 8 * kMacroMaxActions; // 4016

struct MacroRecord
{
    uint8_t macroId = 0; // slot 1..6 (M1..M6); 0 unset
    uint8_t bindKeyCount = 0;
    uint8_t bindKeys[kMacroMaxBindKeys] = {};
    uint16_t actionCount = 0;
    uint8_t reserved[4] = {};
    MacroAction actions[kMacroMaxActions] = {};
};

enum MacroMode { MacroModeBinary = 0, MacroModeJson = 1 };

struct MacroHead
{
    int32_t size = 0;
    uint8_t event = 0; // 1: a record follows
};

// Bytes written (JSON: the text plus its zero byte when it fitted, else capacity - 1), or -1.
int macro_encode(const MacroRecord *record, int format, char *out, int capacity);
// 0 or -1. Every scan stays within length: nothing past it is read.
int macro_decode(const char *in, int length, int format, MacroRecord *record);
int macro_decode_head(const char *in, int length, int format, MacroHead *head);

// The editor's readers, on Qt's JSON document; a format other than JSON goes to macro_decode.
int readMacroRecord(const char *in, int length, int format, MacroRecord *record);
int readMacroHead(const char *in, int length, MacroHead *head);

// The display name of a key code ("Ctrl(R)"), "K<code>" for codes without one.
QString macroKeyCodeToName(uint16_t keyCode);
// The name the JSON writer gives a key code ("ControlRight"), "K<code>" without one.
QString macroKeyCodeToJsonName(uint16_t keyCode);
