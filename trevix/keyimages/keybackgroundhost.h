#pragma once

#include <QList>
#include <QString>

class KXActionCanvasLabel;
class DeviceController;
class QObject;
class QWidget;

// What removing or choosing a device's background needs of the device view that holds the
// key (the view owns the key's device, DeviceController::owner, and implements this).
class KeyBackgroundHost
{
public:
    virtual ~KeyBackgroundHost() = default;

    // Stops both background decoders and the full-screen one and empties the frame queue.
    virtual void stopBackgroundVideo() = 0;
    // The view's keys, whose background previews are blanked.
    virtual QList<KXActionCanvasLabel *> backgroundKeys() const = 0;
    // Blanks the touch strip's background and, with jorsk, the Jorsk device frame.
    virtual void clearWidgetBackgrounds(bool jorsk) = 0;
    virtual QString viewSerialNumber() const = 0;
    virtual void deleteInteractiveBackground() = 0;
    // The clear-background command for an area (2: the whole screen) on that device.
    virtual void sendClearBackground(int area, DeviceController *controller) = 0;
    // The object whose life bounds the delayed clear command.
    virtual QObject *backgroundContext() = 0;

    // The view's background editor, at most one: a new one (or null) replaces the old one,
    // which the event loop deletes later; null while there is none.
    virtual void replaceBackgroundEditor(QWidget *editor) = 0;
    virtual QWidget *backgroundEditor() const = 0;
    // The view as the parent of the capture overlays.
    virtual QWidget *viewWidget() = 0;
    // The hidden key that runs the interactive plug-in background (null while the view has
    // none) and the start of its action.
    virtual KXActionCanvasLabel *interactiveBackgroundKey() const = 0;
    virtual void startInteractiveBackground() = 0;
};
