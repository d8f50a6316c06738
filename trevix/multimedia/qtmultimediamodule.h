#pragma once

#include "capture/multimediamodule.h"

class QAudioDevice;

// The multimedia module's implementation: sound playback and the output lists with Qt
// Multimedia.
class QtMultimediaModule : public MultimediaModule
{
public:
    static QtMultimediaModule *implementation();

    AudioOutputDevice defaultAudioOutput() override;
    QList<AudioOutputDevice> audioOutputs() override;
    std::unique_ptr<SoundPlayback> createPlayback(const AudioOutputDevice &device, bool withOutput) override;

    static AudioOutputDevice fromQt(const QAudioDevice &device);
    // The system's output with that id (asked through AudioEnumGate's lock); the default output
    // for a null device or one that is gone.
    static QAudioDevice toQt(const AudioOutputDevice &device);
};
