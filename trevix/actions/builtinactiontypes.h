#pragma once

#include <QString>
#include <QStringList>

// The action types Trevix runs itself. Every other type id belongs to a plug-in.
class BuiltinActionTypes
{
public:
    // The common prefix of the built-in ids; the knob hotkeys use kKnobPrefix.
    static constexpr const char *kPrefix = "com.quenby.trevix.";
    static constexpr const char *kKnobPrefix = "com.belmora.trevix.knob.";

    // The built-in type ids (the hotkey families by their prefix id).
    static const QStringList &allIds();
    // True for a listed id and for ids of the hotkey prefixes ("com.quenby.trevix.hotkey",
    // "com.belmora.trevix.knob.hotkey", "com.quenby.trevix.super.hotkey").
    static bool isBuiltin(const QString &uuid);
    // True when the id lies in the built-in namespace (either prefix).
    static bool isBuiltinNamespace(const QString &uuid);

    // The hotkey prefix families.
    static bool isCrossPlatformHotkey(const QString &uuid);   // the three prefixes of the "_Mac" fields
    static bool isHotkeyPrefix(const QString &uuid);          // "com.quenby.trevix.hotkey", knob hotkey
    static bool isSuperHotkeyPrefix(const QString &uuid);     // "com.quenby.trevix.super.hotkey"
};
