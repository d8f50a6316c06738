#pragma once

#include <QString>

class QMargins;
class QPoint;
class QRect;
class QSize;
class QWidget;

// Windows keep to the screen. Windows that show a server's text (versions, errors,
// addresses) get the text cut and made breakable and are never larger than the screen's free
// area, so their buttons stay in reach whatever the server sent; and every top-level window
// stays inside its screen's available area when it is shown, placed, grows or is restored.
namespace ScreenFit {

// At most maxChars characters (then "…"), with a break opportunity (a zero-width space) in
// every run of more than kRunChars characters without a space, so that a wrapping label can
// break an address or a run of digits.
constexpr int kRunChars = 40;
QString displayText(const QString &text, int maxChars = 300);

// The window's largest size becomes its screen's available size (the primary screen's before
// it is shown), and a larger window is made to fit.
void limitToScreen(QWidget *window);

// The top-left corner that puts a window frame inside available, moved as little as
// possible; a frame wider or taller than the area starts at its left or top edge.
QPoint insidePosition(const QRect &frame, const QRect &available);

// The top-left corner of a window frame of frameSize centred on anchor and kept inside
// available (a frame larger than the area starts at its top-left corner).
QPoint centredPosition(const QRect &anchor, const QSize &frameSize, const QRect &available);

// The frame the window system drew around the window; none until it framed the window.
QMargins frameMargins(const QWidget *window);

// A window larger than available less its frame is shrunk to fit, as far as its minimum size
// allows.
void shrinkInto(QWidget *window, const QRect &available, const QMargins &frame);

// Whether a window is kept inside its screen: top-level windows with a frame (windows,
// dialogs, tool windows) and pop-ups. Frameless windows (overlays over a whole desktop, the
// splash, notifications) place themselves; maximised, full-screen and minimised windows are
// the window system's.
bool keepsInside(const QWidget *window);

// Moves the top-level window inside the available area of its screen. A window other than a
// pop-up that is larger than that area is shrunk to it first, as far as its minimum size
// allows. Windows keepsInside refuses are left alone.
void keepInside(QWidget *window);

// From now on every top-level window of the application is kept inside its screen when it
// is shown, when the program moves it, when it grows and when it is restored from minimised
// or maximised; until it is first exposed, the window system's placement is checked too.
// Once per application: later calls do nothing.
void keepWindowsInside();

} // namespace ScreenFit
