/*
 * Translates between Qt's audio devices and the plain records the rest of the program uses, and
 * makes playbacks, all through one object for the whole process. The id is the key for the way
 * back: toQt() asks the system again, so a stored record may outlive its device.
 */
#include "multimedia/qtmultimediamodule.h"

#include "capture/audioenumgate.h"
#include "multimedia/qtsoundplayback.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMutexLocker>

// Built on the first call, which C++ makes safe across threads. The object is static, so callers
// must not delete it.
QtMultimediaModule *QtMultimediaModule::implementation()
{
    static QtMultimediaModule module;
    return &module;
}

AudioOutputDevice QtMultimediaModule::fromQt(const QAudioDevice &device)
{
    return {device.id(), device.description(), device.isDefault()};
}

QAudioDevice QtMultimediaModule::toQt(const AudioOutputDevice &device)
{
    // QtSoundPlayback calls this directly, so the lock is taken here; the two listing methods
    // below leave it to their caller.
    QMutexLocker lock(&AudioEnumGate::enumMutex());
    const QAudioDevice standard = QMediaDevices::defaultAudioOutput();
    // Answers the common case without listing the outputs.
    if (device.isNull() || standard.id() == device.id())
        return standard;
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    for (const QAudioDevice &output : outputs) {
        if (output.id() == device.id())
            return output;
    }
    return standard;
}

// AudioEnumGate holds its lock around these.
AudioOutputDevice QtMultimediaModule::defaultAudioOutput()
{
    return fromQt(QMediaDevices::defaultAudioOutput());
}

QList<AudioOutputDevice> QtMultimediaModule::audioOutputs()
{
    QList<AudioOutputDevice> outputs;
    for (const QAudioDevice &device : QMediaDevices::audioOutputs())
        outputs.append(fromQt(device));
    return outputs;
}

std::unique_ptr<SoundPlayback> QtMultimediaModule::createPlayback(const AudioOutputDevice &device, bool withOutput)
{
    return std::make_unique<QtSoundPlayback>(device, withOutput);
}
