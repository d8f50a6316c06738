#pragma once

#include "capture/multimediamodule.h"
#include "inputwidgets/dropdownbutton.h"

#include <QString>

// The sound action's output chooser: the system's outputs by their descriptions, the
// default output first, listed anew each time the menu opens. The choice is the button's
// text, which the inspector stores under "outputType"; the players turn it back into a
// device with findAudioOutputDeviceByName.
class AudioOutputDeviceSelectButton : public DropDownButton
{
    Q_OBJECT

public:
    explicit AudioOutputDeviceSelectButton(QWidget *parent = nullptr);

    static AudioOutputDevice getDefaultAudioOutputDevice();
    // The output whose description equals the name: the default output first, then every
    // output in system order; a null device when none matches.
    static AudioOutputDevice findAudioOutputDeviceByName(const QString &name);

    // A non-empty name is shown as it is, also when no output has it (an unplugged device);
    // an empty name shows the default output's description. No signal.
    void setCurrentDevice(const QString &name);
    // Default output, a separator, then each other description once, in system order.
    void updateMenu();

signals:
    void audioOutputDeviceChanged(const AudioOutputDevice &device);

protected:
    void prepareMenu() override { updateMenu(); }
    QAction *entryToMark() const override { return firstEntryWithText(text()); }
    void onEntryPicked(int position, QAction *entry) override;
};

// The position of the device among the system's audio outputs, -1 when it is not there.
int findAudioOutputDeviceIndexByInfo(const AudioOutputDevice &device);
