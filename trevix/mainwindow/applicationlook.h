#pragma once

class QApplication;

// The program's dark look for every window, also for those no style sheet reaches: the
// standard dialogs (colour, file, message boxes) and the dialogs opened without a parent.
// The Fusion style with a dark palette; the main window's style sheet draws on top of it.
class ApplicationLook
{
public:
    ApplicationLook() = delete;
    static void apply(QApplication &application);
};
