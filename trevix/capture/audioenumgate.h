#pragma once

#include "capture/multimediamodule.h"

#include <QList>

class QMutex;

// The one way the program asks the system for its audio outputs: each request runs alone,
// whichever thread asks, and the lock is held only around the system call itself. The
// multimedia module is loaded by the first request; without it there is no output (a null
// default, an empty list).
class AudioEnumGate
{
public:
    AudioEnumGate() = delete;

    // Created on first use and never destroyed. Not recursive.
    static QMutex &enumMutex();
    static AudioOutputDevice defaultAudioOutput();
    static QList<AudioOutputDevice> audioOutputs();
};
