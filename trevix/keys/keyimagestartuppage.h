#pragma once

#include <QString>

#include <memory>
#include <vector>

class KXActionCanvasLabel;
class KXDevice;
struct KXSimulatedDeviceModel;

// The keys of one device showing its current scene, each key's image written once. This
// stands in for the device view's first refresh until the view builds its own keys: it
// makes one key per grid location of the model, installs the actions of the scene the
// device shows (its device configuration record), and sends every key once. Keys without
// an action compose to nothing and write nothing.
class KeyImageStartupPage
{
public:
    explicit KeyImageStartupPage(KXDevice *device);
    ~KeyImageStartupPage();

    // A device object opened on the simulated device of that description; null (and a
    // warning) when it does not open.
    static std::unique_ptr<KXDevice> openSimulated(const KXSimulatedDeviceModel &model, const QString &edition);

    // Builds the keys and writes the image of every key with an action; returns how many
    // keys were sent.
    int showCurrentScene();
    const std::vector<std::unique_ptr<KXActionCanvasLabel>> &keys() const { return m_keys; }
    QString sceneFolder() const { return m_sceneFolder; }

private:
    KXDevice *m_device = nullptr;
    QString m_sceneName;
    QString m_sceneFolder;
    std::vector<std::unique_ptr<KXActionCanvasLabel>> m_keys;
};
