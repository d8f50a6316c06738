#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

// The model families of the full-screen background editor and their fixed geometry: the
// target area on the canvas, the key-cell grid drawn over it, and the size in device pixels
// of what Apply produces. Only data; the editor reads it.
namespace BackgroundEditorFamily {

enum class Family { Grelp, Tazmer, Tolvane, Jorsk, Other };

Family familyOf(const QString &modelKey);
// The Grelp and Tazmer families, Tolvane and Jorsk: always edited as the whole screen.
bool isFullScreen(Family family);
inline bool isFullScreenModel(const QString &modelKey) { return isFullScreen(familyOf(modelKey)); }

// 1920 x 462 for "Zebrun", 1920 x 408 for every other Jorsk model.
QSize jorskScreenSize(const QString &modelKey);

// The target area in window pixels for the area flags.
QSizeF targetSize(const QString &modelKey, bool keyArea, bool fullScreen);
// The device pixels of the image or video that Apply makes.
QSize deviceAreaSize(const QString &modelKey, bool keyArea, bool fullScreen);

// The key cells of the full-screen layout: columns, rows and the vertical gap rule (0 for
// the computed gap, otherwise that fixed gap); no cells for Tolvane and Jorsk.
struct CellGrid
{
    int columns = 0;
    int rows = 0;
    int fixedGap = 0;
    bool strip = false; // the strip under the keys of other models
};
CellGrid cellGrid(Family family);

} // namespace BackgroundEditorFamily
