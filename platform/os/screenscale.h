#pragma once

#include <QPoint>

// Qt gives positions in device-independent pixels (QCursor::pos, widget geometry); the X server
// counts physical pixels. With a scale factor (Xft.dpi, QT_SCALE_FACTOR) the two differ by the
// screen's device pixel ratio, one ratio for the whole X screen.
namespace ScreenScale {

// The ratio: read on the GUI thread and remembered for the other threads (1 before that).
double factor();
QPoint toNative(const QPoint &logical);
QPoint toLogical(const QPoint &native);

} // namespace ScreenScale
