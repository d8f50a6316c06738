#include "audiooutputdeviceselectbutton.h"


#include <QMediaDevices>

QAudioDevice AudioOutputDeviceSelectButton::findAudioOutputDeviceByName(const QString &name)
{
    if (name.isEmpty())
        return QAudioDevice();
    const QAudioDevice standard = QMediaDevices::defaultAudioOutput();
    if (!standard.isNull() && standard.description() == name)
        return standard;
    for (const QAudioDevice &device : QMediaDevices::audioOutputs()) {
        if (device.description() == name)
            return device;
    }
    return QAudioDevice();
}

int findAudioOutputDeviceIndexByInfo(const QAudioDevice &device)
{
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    for (int i = 0; i < outputs.size(); ++i) {
        if (outputs.at(i) == device)
            return i;
    }
    return -1;
}
