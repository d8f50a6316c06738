#pragma once

#include <QString>

class QWidget;

// Windows that show a server's text (versions, errors, addresses) keep to the screen: the
// text is cut and made breakable, and the window is never larger than the screen's free area,
// so its buttons stay in reach whatever the server sent.
namespace ScreenFit {

// At most maxChars characters (then "…"), with a break opportunity (a zero-width space) in
// every run of more than kRunChars characters without a space, so that a wrapping label can
// break an address or a run of digits.
constexpr int kRunChars = 40;
QString displayText(const QString &text, int maxChars = 300);

// The window's largest size becomes its screen's available size (the primary screen's before
// it is shown), and a larger window is made to fit.
void limitToScreen(QWidget *window);

} // namespace ScreenFit
