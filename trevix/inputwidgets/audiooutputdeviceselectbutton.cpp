#include "inputwidgets/audiooutputdeviceselectbutton.h"

#include "inputwidgets/uitext.h"
#include "capture/audioenumgate.h"

#include <QAction>
#include <QMenu>

AudioOutputDeviceSelectButton::AudioOutputDeviceSelectButton(QWidget *parent)
    : DropDownButton(parent, MenuParent::None, OpenRules{false, 64, false}, false, false)
{
    setToolTip(uiText(QStringLiteral("SelectAudioOutputDevice"), QStringLiteral("选择音频输出设备")));
}

AudioOutputDevice AudioOutputDeviceSelectButton::getDefaultAudioOutputDevice()
{
    return AudioEnumGate::defaultAudioOutput();
}

AudioOutputDevice AudioOutputDeviceSelectButton::findAudioOutputDeviceByName(const QString &name)
{
    const AudioOutputDevice standard = AudioEnumGate::defaultAudioOutput();
    if (!standard.isNull() && standard.description() == name)
        return standard;
    for (const AudioOutputDevice &device : AudioEnumGate::audioOutputs()) {
        if (device.description() == name)
            return device;
    }
    return AudioOutputDevice();
}

void AudioOutputDeviceSelectButton::setCurrentDevice(const QString &name)
{
    setText(name.isEmpty() ? AudioEnumGate::defaultAudioOutput().description() : name);
}

void AudioOutputDeviceSelectButton::updateMenu()
{
    QMenu *entries = menu();
    entries->clear();
    entries->addAction(AudioEnumGate::defaultAudioOutput().description());
    entries->addSeparator();
    for (const AudioOutputDevice &device : AudioEnumGate::audioOutputs()) {
        const QString description = device.description();
        // The separator's empty text counts as listed, so a nameless output is left out.
        bool listed = description.isEmpty();
        for (const QAction *entry : entries->actions())
            listed = listed || entry->text() == description;
        if (!listed)
            entries->addAction(description);
    }
    markEntry(firstEntryWithText(text()));
}

void AudioOutputDeviceSelectButton::onEntryPicked(int, QAction *entry)
{
    if (entry->text() == text())
        return;
    setText(entry->text());
    emit audioOutputDeviceChanged(findAudioOutputDeviceByName(entry->text()));
}

int findAudioOutputDeviceIndexByInfo(const AudioOutputDevice &device)
{
    const QList<AudioOutputDevice> outputs = AudioEnumGate::audioOutputs();
    for (int i = 0; i < outputs.size(); ++i) {
        if (outputs.at(i) == device)
            return i;
    }
    return -1;
}
