#pragma once

class QTimer;

// What an animated card needs of the Tolvane card strip that manages it: the strip's shared
// precise 10 ms frame timer. The strip's send loop composes the cards' device records, so a
// card only keeps its current frame encoded and never sends itself. The card strip widget
// implements it; a key whose managing widget is such a strip animates on the strip's timer.
class KeyStripAnimationHost
{
public:
    virtual ~KeyStripAnimationHost() = default;

    virtual QTimer *stripFrameTimer() = 0;
};
