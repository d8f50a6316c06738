#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Tazmer pads: a key grid and two rows of three side buttons, one for scenes and one for
// pages. A toggle switch on the pad swaps the two rows.
class TazmerPadDriver : public DeviceDriver
{
public:
    static constexpr int kFirstSideButton = 33;
    // Scene row: previous, first, next scene. Page row: previous, first, next page.
    static constexpr int kScenePrevious = 33;
    static constexpr int kSceneFirst = 34;
    static constexpr int kSceneNext = 35;
    static constexpr int kPagePrevious = 36;
    static constexpr int kPageFirst = 37;
    static constexpr int kPageNext = 38;

    QString familyName() const override { return QStringLiteral("Tazmer pads"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;

    static bool isSideButton(int code) { return code >= kFirstSideButton; }
    // The side button a code stands for, with the rows swapped when the toggle is on.
    static int sideButton(int code, bool rowsSwapped)
    {
        return rowsSwapped ? kFirstSideButton + ((code - 30) % 6) : code;
    }
};
