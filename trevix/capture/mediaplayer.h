#pragma once

#include "capture/multimediamodule.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <memory>

// The player of one sound action: a media player with its own audio output (SoundPlayback, made
// by the multimedia module, which the first player loads), a volume, a loop count and a volume
// envelope. Without the module a player plays nothing and reports each play as an error. Fade types: 0 none, 1 fade in at the start, 2 fade out at the
// end and at a stop, 3 both; the fade lasts 1 to 5 s. The envelope follows the position the
// player reports; a fade-out stop steps down every 100 ms of fade time on its own timer (its
// real interval is injectable, so tests run or drive it themselves). Video files play without
// showing anything. Every signal carries the action id.
class MediaPlayer : public QObject
{
    Q_OBJECT

public:
    // Fade time one step of a fade-out stop accounts for.
    static constexpr int kFadeStepMs = 100;
    static constexpr int kDefaultFadeTickMs = kFadeStepMs;
    static constexpr int kProbeTimeoutMs = 1000;

    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    // The names play() accepts: .mp3, .wav, .mp4, .m4a, .m4b, .m4p, .mov, .aiff, .flac, any case.
    static bool isPlayableFile(const QString &path);
    // The envelope's factor at that position (ms) of a file that long (0 when unknown).
    static double envelopeFactor(int fadeType, int fadeDurationSeconds, qint64 position, qint64 duration);

    void setActionID(const QString &actionID) { m_actionID = actionID; }
    QString getActionID() const { return m_actionID; }
    // Only stored: play() loads it.
    void setSource(const QString &path) { m_path = path; }
    QString source() const { return m_path; }
    // 1 plays once, -1 (SoundPlayback::kInfinite) endlessly.
    void setLoops(int loops);
    int loops() const { return m_loops; }
    void setVolume(float volume);
    float volume() const { return m_volume; }
    // What the output plays at now: the volume times the fade factor.
    float currentVolume() const;
    float outputVolume() const { return currentVolume(); }
    double fadeFactor() const { return m_fadeFactor; }
    void setFadeType(int type);
    int fadeType() const { return m_fadeType; }
    void setFadeDuration(int seconds);
    int fadeDuration() const { return m_fadeDuration; }
    // A null device selects the system default; a switch while playing pauses, switches and
    // resumes; the device in use already changes nothing.
    void setAudioDevice(const AudioOutputDevice &device);
    AudioOutputDevice currentAudioDevice() const { return m_audioDevice; }
    // The device the output plays on.
    AudioOutputDevice audioDevice() const;
    void setAudioActionType(const int &type) { m_actionType = type; }
    int getAudioActionType() const { return m_actionType; }
    // An overlapping player does not report its stop (sigStopPlaying).
    void setOverlap(bool overlap) { m_overlap = overlap; }
    void setPlaybackRate(float rate);
    void setInterval(qint64 ms) { m_interval = ms; }
    // The real interval of the fade-out stop's timer; each tick still counts 100 ms of fade.
    void setFadeTickInterval(int ms) { m_fadeTimer.setInterval(std::max(ms, 1)); }
    bool isFading() const { return m_fadeTimer.isActive(); }
    // Milliseconds into the file.
    qint64 position() const;

    // SoundPlayback::State: 0 stopped, 1 playing, 2 paused.
    int currentPlaybackState() const;

    void play();
    void play(const QString &path);
    void replay();
    void resume();
    void pause();
    void stop();
    // Fade types 2 and 3 fade out from the level reached, then stop; 0 and 1 stop at once.
    // Nothing while a fade-out runs or when not playing.
    void fadeStop();
    void beginFadeStop() { fadeStop(); }
    void seek(qint64 seconds);
    void fastForward();
    void rewind();
    void previous() {}
    void next() {}

    // Whether the file carries video: a silent probe player, at most about a second in a
    // nested event loop (callers keep guarded pointers across it). False for audio-only and
    // unplayable files.
    bool hasVideoData(const QString &file);

public slots:
    void onFadeStopTimeout();
    void onPositionChanged(qint64 position);

signals:
    void sigStartPlaying(const QString &actionID);
    void sigPausePlay(const QString &actionID);
    void sigStopPlaying(const QString &actionID);
    // Every end of playback, overlapping or not: the owner of a detached player lets it go.
    void sigPlaybackEnded(MediaPlayer *player);
    // The file could not be played (its name or its decoding).
    void sigPlaybackError(const QString &message);

private:
    void onPlaybackStateChanged(SoundPlayback::State state);
    void onErrorOccurred(SoundPlayback::Error error);
    void onMediaStatusChanged(SoundPlayback::Status status);
    void writeOutputVolume();
    bool hasPlayerSource() const;

    // Null without the multimedia module.
    std::unique_ptr<SoundPlayback> m_player;
    AudioOutputDevice m_audioDevice;
    QString m_path;
    bool m_overlap = false;
    qint64 m_interval = 5000;
    int m_actionType = 0;
    int m_fadeType = 0;
    int m_fadeDuration = 1;
    float m_volume = 1.0f;
    QTimer m_fadeTimer;
    double m_fadeFactor = 1.0;
    double m_fadeStartFactor = 1.0;
    int m_fadeElapsed = 0;
    QString m_actionID;

    int m_loops = 1;
    SoundPlayback::State m_lastState = SoundPlayback::StoppedState;
    bool m_stopRequested = false;
    bool m_failed = false;
    bool m_loopRestartPending = false;
};
