#pragma once

#include "capture/multimediamodule.h"

#include <QObject>

class QtSoundEngine;

// SoundPlayback with a QMediaPlayer that lives on the module's sound thread (QtSoundEngine):
// video plays into a sink nobody shows, sound into its own QAudioOutput (none for a silent
// playback). Calls return at once; what they change is seen at once here (the state a play,
// pause or stop gives, a new source, a position), and the player's own reports (its end, its
// errors, positions, durations) arrive on this thread through the handlers, except those that
// a later command has made out of date.
class QtSoundPlayback : public SoundPlayback
{
public:
    QtSoundPlayback(const AudioOutputDevice &device, bool withOutput);
    ~QtSoundPlayback() override;

    void setEvents(const Events &events) override;
    // Loads the file anew each time, the same one too.
    void setSource(const QUrl &url) override;
    QUrl source() const override { return m_source; }
    void play() override;
    void pause() override;
    void stop() override;
    void setPosition(qint64 position) override;
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    State state() const override { return m_state; }
    Status status() const override { return m_status; }
    Error error() const override { return m_error; }
    QString errorString() const override { return m_errorString; }
    void setLoops(int loops) override;
    void setPlaybackRate(float rate) override;
    bool hasVideo() const override { return m_hasVideo; }
    void setVolume(float volume) override;
    float volume() const override { return m_volume; }
    void setDevice(const AudioOutputDevice &device) override;
    AudioOutputDevice device() const override { return m_device; }

private:
    // Runs the call on the sound thread, after every call sent before it.
    template<typename Call>
    void send(Call call);
    // A command that changes what plays; the reports of earlier ones are dropped from now on.
    int nextCommand() { return ++m_command; }
    // States and positions: only the reports after the last command count. What the player
    // learns of the file (its status, length, video, errors): those after the last source.
    bool isCurrent(int command) const { return command == m_command; }
    bool isAboutSource(int command) const { return command >= m_sourceCommand; }
    void changeState(State state);
    void changeStatus(Status status);

    // Context of the report connections: they end with it.
    QObject m_owner;
    QtSoundEngine *m_engine = nullptr;
    bool m_withOutput = false;
    Events m_events;
    int m_command = 0;
    int m_sourceCommand = 0;
    QUrl m_source;
    State m_state = StoppedState;
    Status m_status = NoMedia;
    Error m_error = NoError;
    QString m_errorString;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    bool m_hasVideo = false;
    float m_volume = 1.0f;
    AudioOutputDevice m_device;
};
