#pragma once

#include <QList>

// The width classes of the Tolvane card strip's keys: device widths on the 1680 x 176 strip and
// the editor widths at one third of the device scale.
struct TolvaneConstants
{
    static const QList<int> TolvaneWidth;      // {108, 231, 354, 477}
    static const QList<int> TolvaneLabelWidth; // {36, 77, 118, 159}

    // The class of a device width: its index in TolvaneWidth, else width / 108 capped at 3.
    static int widthClass(int deviceWidth);
    // The TolvaneWidth value nearest to width (the first one on a tie).
    static int nearestWidth(int deviceWidth);
    // The editor width of a class: 41 x class + 36.
    static int editorWidth(int widthClass) { return 41 * widthClass + 36; }
};
