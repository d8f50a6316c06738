#pragma once

#include <QByteArray>
#include <QString>

class QProgressDialog;

// Turns a screensaver source (animated GIF or MP4) into the video bytes a screensaver slot
// takes: Motion JPEG at 70 % size and 30 frames a second, and, for the MOV form, a second
// pass to 320 x 480 turned by 180 degrees. The passes run on a worker thread in a fresh
// temporary folder while the caller's GUI thread waits in a local event loop; the two dialogs
// show the passes' progress and cancel them. Empty on any failure or cancel.
class ScreensaverConversion
{
public:
    ScreensaverConversion() = delete;

    static QByteArray convert(const QString &sourcePath, QProgressDialog *firstDialog, QProgressDialog *secondDialog,
                              bool movForm);
    // Moves a finished working folder to the trash, or deletes it where the trash refuses
    // (a temporary folder on tmpfs has no trash of its own).
    static void disposeFolder(const QString &folder);
};
