#pragma once

#include <memory>

class KeyActionSettings;
class KeyActionRunner;
class KeyDeviceOutput;
class KeyImageComposer;

// The key without its widget: the action record, the composition of the key's picture, what
// runs its action (timers, multi-action, carousel, knob handling) and the output to its
// device's controller. Each part owns its state and offers operations; the widget
// (KXActionCanvasLabel) shows the model and forwards to it.
class KeyModel
{
public:
    KeyModel();
    ~KeyModel();
    KeyModel(const KeyModel &) = delete;
    KeyModel &operator=(const KeyModel &) = delete;

    KeyActionSettings &settings() const { return *m_settings; }
    KeyDeviceOutput &output() const { return *m_output; }
    KeyImageComposer &image() const { return *m_image; }
    KeyActionRunner &runner() const { return *m_runner; }

private:
    // Made in this order and gone in the reverse: the runner first (its workers read the
    // action), the action record last.
    std::unique_ptr<KeyActionSettings> m_settings;
    std::unique_ptr<KeyDeviceOutput> m_output;
    std::unique_ptr<KeyImageComposer> m_image;
    std::unique_ptr<KeyActionRunner> m_runner;
};
