#pragma once

class QWidget;

// The window a box speaks for, and the box kept above it. A box opened while the user works
// in one of the program's windows speaks for that window, whichever object asks for it: the
// box is made transient for that window (the window manager keeps the box above it and
// raises no other window with it), and once the box is gone that window is raised and made
// active again, so the window manager hands neither the focus nor the top to another window
// of the program.
class BoxOwner
{
public:
    BoxOwner() = delete;

    // The window a box opened now speaks for: the program's active window (for a box just
    // answered, the window that box spoke for), else the window of fallback when it is shown;
    // null when there is none.
    static QWidget *windowFor(QWidget *fallback = nullptr);
    // Makes the top-level box, once shown, transient for owner, and brings owner back when
    // the box is hidden. Nothing without an owner or when the box is the owner.
    static void standAbove(QWidget *box, QWidget *owner);
    // The window standAbove gave the box; null for any other widget.
    static QWidget *ownerOf(const QWidget *box);
};
