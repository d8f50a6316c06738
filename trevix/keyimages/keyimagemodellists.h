#pragma once

#include <QString>

// The per-model lists the key image composition decides by. Model keys are compared whole
// and case-sensitively; two keys end in a blank and are distinct entries beside the same
// key without it.
class KeyImageModelLists
{
public:
    KeyImageModelLists() = delete;

    // Corner rule of the editor picture.
    static bool isLorvaList(const QString &modelKey);
    static bool isTebbinList(const QString &modelKey);
    static bool isFendolList(const QString &modelKey);
    // The Tazmer line: five keys and every model of the Tazmer family.
    static bool isTazmerList(const QString &modelKey);
    // Models whose cached key images are 140 x 140.
    static bool isLargeButtonModel(const QString &modelKey);
    // Models whose key at row 3, column 0 draws its title at twice the size; the Varnok
    // family counts with the grid of its first keyboard.
    static bool isLargeTitleKey(const QString &modelKey, int location);
    // The model that names the pressed-image grid of Grelp-family screens.
    static bool isGrelpScreen(const QString &modelKey);
};
