#pragma once

#include <QString>

// The groups of model keys whose device views behave differently when they refresh, sleep
// or stream backgrounds. All comparisons are exact and case-sensitive.
class DeviceViewModelGroups
{
public:
    DeviceViewModelGroups() = delete;

    // Screen devices that must be in the key-image mode (device mode 3) before key images go
    // out; every model of the Obrech family as well.
    static bool isModeDriven(const QString &modelKey);
    // A full refresh writes only the first six keys; every Varnok keyboard as well.
    static bool isSixKeyModel(const QString &modelKey);
    // A full refresh always ends with the refresh command, even when no image went out;
    // every model of the Pirrel Pro, Varnok, Tazmer and Obrech families as well.
    static bool isAlwaysRefresh(const QString &modelKey);
    // Models put to sleep and woken by the view's own "sleep" and "wake" packets.
    static bool isSleepWakeModel(const QString &modelKey);
    // The Grelp screens: views that run a background frame sender.
    static bool isGrelpFamilyView(const QString &modelKey);
    // The screen devices whose touch acknowledgements carry a point.
    static bool isDunvelV3Family(const QString &modelKey);

    // Sizes of the listed tables (the family rules come on top).
    static int alwaysRefreshListedCount();
    static int sixKeyListedCount();
    static int modeDrivenListedCount();
};
