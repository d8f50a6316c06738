#pragma once

#include <QAudioDevice>
#include <QString>

// The sound action's output chooser. So far only its lookup, which the players use to turn a
// stored output name back into a device.
class AudioOutputDeviceSelectButton
{
public:
    // The output whose description equals the name: the default output first, then every
    // output in system order; a null device when none matches (or the name is empty).
    static QAudioDevice findAudioOutputDeviceByName(const QString &name);
};

// The position of the device among the system's audio outputs, -1 when it is not there.
int findAudioOutputDeviceIndexByInfo(const QAudioDevice &device);
