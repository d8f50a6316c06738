#pragma once

class QApplication;
class QFont;
class QString;

// The program's dark look for every window, also for those no style sheet reaches: the
// standard dialogs (colour, file, message boxes) and the dialogs opened without a parent.
// The Fusion style with a dark palette; the main window's style sheet draws on top of it.
class ApplicationLook
{
public:
    ApplicationLook() = delete;
    static void apply(QApplication &application);

    // The application font: the family at 12 pixels, held as the point size that makes 12
    // pixels on the primary screen. Qt's SVG text scales by the painter font's point size,
    // which a pixel-sized font lacks: icons of applications drawn with one lost their text.
    static QFont applicationFont(const QString &family);
};
