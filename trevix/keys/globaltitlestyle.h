#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// The title style one device draws with where a key's state carries none.
struct FontStyleGlobalData
{
    QString TitleColor;
    QString FontFamily;
    int FontSize = 0;
    QString FontStyle;
    bool FontUnderline = false;
    QString TitleAlignment;
    bool ShowTitle = false;
};

// The per-device global title styles, shared by all keys, keyed by the model key followed
// directly by the serial number. Each entry is read from the settings store group
// "<model>-<serial>-TitleStyle" the first time a key needs it; the style editor writes that
// group and reloads the entry.
class GlobalTitleStyleTable
{
public:
    // The entry for the device, loading it when absent.
    static FontStyleGlobalData styleFor(const QString &modelKey, const QString &serialNumber);
    // (Re)reads the device's entry from the settings store, replacing one already there.
    static void insertDeviceFontStyleGlobal(const QString &modelKey, const QString &serialNumber);
    static bool contains(const QString &modelKey, const QString &serialNumber);
    // Forgets every entry (tests; the store was replaced).
    static void clear();
};
