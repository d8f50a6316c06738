#pragma once

#include <QList>

class KXActionCanvasLabel;
class QMimeData;

// What a key needs of the view that holds it. The device view implements it and is the
// owner of the key's device (DeviceController::owner); a key finds its host there, so a key
// without a device (previews, the virtual device) or on a device without a view has none
// and skips these steps.
class KeyHost
{
public:
    virtual ~KeyHost() = default;

    // The keyboard lighting state of the device view ("led_info": brightness, mode, speed).
    struct LedState
    {
        int brightness = 0;
        int mode = 0;
        int speed = 0;
    };

    // True while key functions are disabled (screen saver or background mode).
    virtual bool isKeyFunctionDisabled() const = 0;
    // Every key of every view of the canvas loses its selected look.
    virtual void clearClickStateOfAllKeys() = 0;
    // Ends the canvas's full-screen image mode when one key owns it.
    virtual void exitFullScreenImageMode() = 0;
    virtual LedState ledState() const = 0;
    virtual void setLedState(const LedState &state) = 0;
    // The main scene the view's page bar shows is a keyboard scene ("IsKeyBoard" in its
    // manifest); false when the page bar names no main scene.
    virtual bool showsKeyboardScene() const { return false; }
    // The main window's list of copied keys that the key's Copy and Paste commands use;
    // null when the view belongs to no window.
    virtual QList<QMimeData *> *keyCopyList() { return nullptr; }
    // True while the view installs a page's actions into its keys and composes each key's
    // picture once, for the window and the device together, when it sends the page: an
    // installed action then leaves the key's picture to it.
    virtual bool composesKeyPicturesAfterLoad() const { return false; }
};
