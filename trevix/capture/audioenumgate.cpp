/*
 * Both queries fetch the multimedia module before they take the shared mutex, and the lock lasts
 * until the result is built, so a missing module returns an empty value without ever waiting.
 */
#include "capture/audioenumgate.h"

#include <QMutex>
#include <QMutexLocker>

QMutex &AudioEnumGate::enumMutex()
{
    static QMutex *mutex = new QMutex; // outlives every static that might still ask at exit
    return *mutex;
}

AudioOutputDevice AudioEnumGate::defaultAudioOutput()
{
    MultimediaModule *module = MultimediaModule::instance();
    if (!module)
        return {};
    QMutexLocker lock(&enumMutex());
    return module->defaultAudioOutput();
}

QList<AudioOutputDevice> AudioEnumGate::audioOutputs()
{
    MultimediaModule *module = MultimediaModule::instance();
    if (!module)
        return {};
    QMutexLocker lock(&enumMutex());
    return module->audioOutputs();
}
