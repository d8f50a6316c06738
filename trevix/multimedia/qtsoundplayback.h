#pragma once

#include "capture/multimediamodule.h"

#include <QObject>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// SoundPlayback with a QMediaPlayer: video plays into a sink nobody shows, sound into its own
// QAudioOutput (none for a silent playback).
class QtSoundPlayback : public SoundPlayback
{
public:
    QtSoundPlayback(const AudioOutputDevice &device, bool withOutput);
    ~QtSoundPlayback() override;

    void setEvents(const Events &events) override;
    void setSource(const QUrl &url) override;
    QUrl source() const override;
    void play() override;
    void pause() override;
    void stop() override;
    void setPosition(qint64 position) override;
    qint64 position() const override;
    qint64 duration() const override;
    State state() const override;
    Status status() const override;
    Error error() const override;
    QString errorString() const override;
    void setLoops(int loops) override;
    void setPlaybackRate(float rate) override;
    bool hasVideo() const override;
    void setVolume(float volume) override;
    float volume() const override;
    void setDevice(const AudioOutputDevice &device) override;
    AudioOutputDevice device() const override;

private:
    // Parent of the Qt objects and context of their connections.
    QObject m_owner;
    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_videoSink = nullptr;
    QAudioOutput *m_output = nullptr;
    float m_volume = 1.0f;
    Events m_events;
};
