#pragma once

#include <QPixmap>

class QScreen;

// The picture a capture overlay freezes when it opens.
class ScreenGrab
{
public:
    // The whole screen once the windows hidden just before (the menu whose entry opened the
    // overlay) are gone from it: without a compositor their pixels stay on the screen until
    // the windows beneath have redrawn. Null without a screen.
    static QPixmap settled(QScreen *screen);
};
