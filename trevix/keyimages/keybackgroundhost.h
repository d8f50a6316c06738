#pragma once

#include <QList>
#include <QString>

class KXActionCanvasLabel;
class KXDevice;
class QObject;

// What removing a device's background needs of the device view that holds the key (the
// view is the parent object of the key's KXDevice and implements this).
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
    // The clear-background command for an area (2: the whole screen), under the view's lock.
    virtual void sendClearBackground(int area, KXDevice *device) = 0;
    // The object whose life bounds the delayed clear command.
    virtual QObject *backgroundContext() = 0;
};
