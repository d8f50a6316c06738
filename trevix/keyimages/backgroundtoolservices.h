#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

class DeviceController;
class QWidget;

// The windows that a key's background menu opens for its device, made by the screen media
// tools: the background editor, the background libraries, the selection overlay and the
// region capture tool. Each hook is empty until those tools install it; the key then opens
// nothing for it.
struct BackgroundToolServices
{
    // The library's choice: a path, its kind (0 a picture or video file, 1 an interactive
    // plug-in background) and, for kind 1, the plug-in manifest's entry of that action.
    using LibraryChoice = std::function<void(const QString &path, int kind, const QJsonObject &action)>;

    // A hidden background editor for the device (a BackgroundEditor, backgroundeditor.h). The
    // caller owns it.
    std::function<QWidget *(DeviceController *controller)> createBackgroundEditor;
    // Opens and shows the library window (grelp: the one that also lists interactive
    // backgrounds, which reports kinds 0 and 1; the other one reports kind 0). The window
    // deletes itself when closed; every choice made while it is open runs the handler.
    std::function<void(bool grelp, LibraryChoice chosen)> openBackgroundLibrary;
    // The motion graph library's choice: the file, the play mode (0 none, 1 random), 0 a key
    // effect or 1 a full-screen one, and whether it is for all keys.
    using MotionGraphChoice = std::function<void(const QString &path, int randomMode, int allOrKeyMode, bool useAll)>;
    // Opens and shows the motion graph library; its choice runs the handler.
    std::function<void(MotionGraphChoice chosen)> openMotionGraphLibrary;
    // Opens the selection overlay over the primary screen for the view (mode 0 screenshot,
    // 1 recording) with the key-area flag; it opens its own toolbar once a region is drawn.
    std::function<void(QWidget *view, int mode, bool keyArea)> openSelectionWindow;
    // Opens the region capture overlay of the Dovrin recording flow for the view.
    std::function<void(QWidget *view, bool keyArea)> openDovrinCaptureTool;

    static BackgroundToolServices &instance();
};
