/*
 * Reads and changes the volume and mute state of the loudspeaker and microphone through the shared
 * PulseAudioSession. The controller classes are stateless wrappers around helpers that take the
 * device as a parameter and fetch its state anew on each call. VolumeMonitor works in the other
 * direction: the session's change callback is queued to the monitor's thread, where refresh reads
 * the loudspeaker again and emits a signal only if something differs from the last report.
 */
#include "kxlibrary/volumecontroller.h"

#include "os/pulseaudiosession.h"

#include <QMetaObject>
#include <QPointer>
#include <QtGlobal>

namespace {

using Device = PulseAudioSession::Device;

int volumeOf(Device device)
{
    const PulseAudioSession::DeviceState state = PulseAudioSession::shared().state(device);
    // -1 lies outside 0 to 100, so callers can tell an unreadable device from a silent one.
    return state.valid ? state.volumePercent : -1;
}

bool muteOf(Device device)
{
    const PulseAudioSession::DeviceState state = PulseAudioSession::shared().state(device);
    // An unreadable device counts as not muted, so false alone does not prove that sound is on.
    return state.valid && state.muted;
}

bool step(Device device, int delta)
{
    const int current = volumeOf(device);
    if (current < 0)
        return false;
    // The sum is clamped before it is written: 97 + 6 gives 100, and 4 - 6 gives 0. At either end
    // the same value is written again, and the result is still the session's answer.
    return PulseAudioSession::shared().setVolumePercent(device, qBound(0, current + delta, 100));
}

bool toggle(Device device)
{
    const PulseAudioSession::DeviceState state = PulseAudioSession::shared().state(device);
    // Without a valid state there is nothing to invert, so no write is tried.
    return state.valid && PulseAudioSession::shared().setMuted(device, !state.muted);
}

} // namespace

int VolumeController::getLoudspeakerVolume() const { return volumeOf(Device::Speakers); }
bool VolumeController::setLoudspeakerVolume(int volume) { return PulseAudioSession::shared().setVolumePercent(Device::Speakers, volume); }
bool VolumeController::isLoudspeakerMute() const { return muteOf(Device::Speakers); }
bool VolumeController::setLoudspeakerMute(bool mute) { return PulseAudioSession::shared().setMuted(Device::Speakers, mute); }
bool VolumeController::toggleLoudspeakerMute() { return toggle(Device::Speakers); }
// qAbs lets the method name alone decide the direction: an amount of -5 still raises the volume by
// 5.
bool VolumeController::increaseLoudspeakerVolume(int amount) { return step(Device::Speakers, qAbs(amount)); }
bool VolumeController::decreaseLoudspeakerVolume(int amount) { return step(Device::Speakers, -qAbs(amount)); }

int VolumeController::getMicrophoneVolume() const { return volumeOf(Device::Microphone); }
bool VolumeController::setMicrophoneVolume(int volume) { return PulseAudioSession::shared().setVolumePercent(Device::Microphone, volume); }
bool VolumeController::isMicrophoneMute() const { return muteOf(Device::Microphone); }
bool VolumeController::setMicrophoneMute(bool mute) { return PulseAudioSession::shared().setMuted(Device::Microphone, mute); }
bool VolumeController::toggleMicrophoneMute() { return toggle(Device::Microphone); }
bool VolumeController::increaseMicrophoneVolume(int amount) { return step(Device::Microphone, qAbs(amount)); }
bool VolumeController::decreaseMicrophoneVolume(int amount) { return step(Device::Microphone, -qAbs(amount)); }

float VolumeControllerMac::getSystemVolume()
{
    const int volume = volumeOf(Device::Speakers);
    // The -1 of an unreadable device becomes 0, and a volume of 45 becomes 0.45. The upper bound
    // holds the scalar at 1 should the session report more than 100 percent.
    return volume < 0 ? 0.0f : qBound(0.0f, float(volume) / 100.0f, 1.0f);
}

bool VolumeControllerMac::isSystemMuted()
{
    return muteOf(Device::Speakers);
}

VolumeMonitor::VolumeMonitor(QObject *parent)
    : QObject(parent)
{
    QPointer<VolumeMonitor> self(this);
    // The session calls back on its own thread, which must not query it: hop to ours first.
    m_listenerId = PulseAudioSession::shared().addChangeListener([self] {
        if (self)
            QMetaObject::invokeMethod(self.data(), [self] { if (self) self->refresh(); }, Qt::QueuedConnection);
    });
    PulseAudioSession::shared().isConnected();
}

VolumeMonitor::~VolumeMonitor()
{
    PulseAudioSession::shared().removeChangeListener(m_listenerId);
}

void VolumeMonitor::refresh()
{
    const PulseAudioSession::DeviceState state = PulseAudioSession::shared().state(Device::Speakers);
    // A lost state is not reported. The last values stay, so once the device is readable again a
    // signal follows only if they differ.
    if (!state.valid)
        return;
    // m_lastVolume starts at -2, outside the volume range, so the first valid reading is reported.
    // After that, two callbacks in a row with 40 and unmuted give one signal.
    if (state.volumePercent == m_lastVolume && state.muted == m_lastMuted)
        return;
    m_lastVolume = state.volumePercent;
    m_lastMuted = state.muted;
    emit sigVolumeChanged(state.volumePercent, state.muted);
}
