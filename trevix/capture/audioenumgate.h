#pragma once

#include <QAudioDevice>
#include <QList>

class QMutex;

// The one way the program asks the system for its audio outputs: each request runs alone,
// whichever thread asks, and the lock is held only around the system call itself.
class AudioEnumGate
{
public:
    AudioEnumGate() = delete;

    // Created on first use and never destroyed. Not recursive.
    static QMutex &enumMutex();
    static QAudioDevice defaultAudioOutput();
    static QList<QAudioDevice> audioOutputs();
};
