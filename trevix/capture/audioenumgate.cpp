#include "capture/audioenumgate.h"

#include <QMediaDevices>
#include <QMutex>
#include <QMutexLocker>

QMutex &AudioEnumGate::enumMutex()
{
    static QMutex *mutex = new QMutex; // outlives every static that might still ask at exit
    return *mutex;
}

QAudioDevice AudioEnumGate::defaultAudioOutput()
{
    QMutexLocker lock(&enumMutex());
    return QMediaDevices::defaultAudioOutput();
}

QList<QAudioDevice> AudioEnumGate::audioOutputs()
{
    QMutexLocker lock(&enumMutex());
    return QMediaDevices::audioOutputs();
}
