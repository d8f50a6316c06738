#pragma once

#include <QString>

#include <memory>
#include <vector>

class KXActionCanvasLabel;
class DeviceController;

// The keys of one device showing its current scene, each key's image written once. This
// stands in for the device view's first refresh until the view builds its own keys: it
// makes one key per grid location of the model, installs the actions of the scene the
// device shows (its device configuration record), and sends every key once. Keys without
// an action compose to nothing and write nothing.
class KeyImageStartupPage
{
public:
    explicit KeyImageStartupPage(DeviceController *controller);
    ~KeyImageStartupPage();

    // Builds the keys and writes the image of every key with an action; returns how many
    // keys were sent.
    int showCurrentScene();
    const std::vector<std::unique_ptr<KXActionCanvasLabel>> &keys() const { return m_keys; }
    QString sceneFolder() const { return m_sceneFolder; }

private:
    DeviceController *m_device = nullptr;
    QString m_sceneName;
    QString m_sceneFolder;
    std::vector<std::unique_ptr<KXActionCanvasLabel>> m_keys;
};
