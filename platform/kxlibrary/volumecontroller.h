#pragma once

#include <QObject>

// Volume and mute of the computer's default loudspeaker and microphone, 0 to 100. Callers
// make a fresh object per use; all objects share one sound-server connection. Reads give a
// negative value when no sound server answers, writes give false.
class VolumeController
{
public:
    VolumeController() = default;

    int getLoudspeakerVolume() const;
    bool setLoudspeakerVolume(int volume);
    bool isLoudspeakerMute() const;
    bool setLoudspeakerMute(bool mute);
    bool toggleLoudspeakerMute();

    int getMicrophoneVolume() const;
    bool setMicrophoneVolume(int volume);
    bool isMicrophoneMute() const;
    bool setMicrophoneMute(bool mute);
    bool toggleMicrophoneMute();
    bool increaseMicrophoneVolume(int step);
    bool decreaseMicrophoneVolume(int step);

    bool increaseLoudspeakerVolume(int step);
    bool decreaseLoudspeakerVolume(int step);
};

// The output volume as a scalar, for the level display of the spectrum (0 when unreadable).
class VolumeControllerMac
{
public:
    static float getSystemVolume();
    static bool isSystemMuted();
};

// Reports changes of the loudspeaker's volume or mute state, on the thread it lives in.
class VolumeMonitor : public QObject
{
    Q_OBJECT
public:
    explicit VolumeMonitor(QObject *parent = nullptr);
    ~VolumeMonitor() override;

signals:
    void sigVolumeChanged(int volume, bool muted);

private:
    void refresh();
    int m_listenerId = 0;
    int m_lastVolume = -2;
    bool m_lastMuted = false;
};
