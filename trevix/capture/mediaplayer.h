#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>

class QAudioOutput;
class QMediaPlayer;

// The player of one sound action: a QMediaPlayer with its own audio output and a fade timer.
// Fade types: 0 none, 1 fade in at the start, 2 fade out at a stop, 3 both. A fade runs in a
// fixed number of ticks per second; the tick interval is injectable so tests run it quickly.
class MediaPlayer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFadeTicksPerSecond = 20;
    static constexpr int kDefaultFadeTickMs = 1000 / kFadeTicksPerSecond;

    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    // The extensions play() accepts (lower case, with the dot).
    static bool isPlayableFile(const QString &path);

    void setActionID(const QString &actionID) { m_actionID = actionID; }
    QString getActionID() const { return m_actionID; }
    void setSource(const QString &path);
    QString source() const { return m_path; }
    // 1 plays once, -1 endlessly.
    void setLoops(int loops);
    int loops() const;
    void setVolume(float volume);
    float volume() const { return m_volume; }
    // What the output plays at now: the volume times the fade's factor.
    float outputVolume() const;
    void setFadeType(int type);
    int fadeType() const { return m_fadeType; }
    void setFadeDuration(int seconds);
    int fadeDuration() const { return m_fadeDuration; }
    // A null device selects the default output; a switch while playing pauses, switches and
    // resumes.
    void setAudioDevice(const QAudioDevice &device);
    QAudioDevice audioDevice() const;
    void setAudioActionType(int type) { m_actionType = type; }
    int audioActionType() const { return m_actionType; }
    // An overlapping player does not report its stop (sigStopPlaying).
    void setOverlap(bool overlap) { m_overlap = overlap; }
    bool isOverlap() const { return m_overlap; }
    void setFadeTickInterval(int ms) { m_fadeTimer.setInterval(std::max(ms, 1)); }
    bool isFading() const { return m_fadeTimer.isActive(); }
    // Milliseconds into the file.
    qint64 position() const;

    // QMediaPlayer::PlaybackState: 0 stopped, 1 playing, 2 paused.
    int currentPlaybackState() const;

    void play();
    void replay();
    void stop();
    // With fade type 2 or 3 while playing: fades out, then stops; otherwise stops at once.
    void fadeStop();

signals:
    void sigStartPlaying(const QString &actionID);
    void sigStopPlaying(const QString &actionID);
    // Every end of playback, overlapping or not: the owner of a detached player lets it go.
    void sigPlaybackEnded(MediaPlayer *player);
    // The file could not be played (its name or its decoding).
    void sigPlaybackError(const QString &message);

private:
    enum class Fade { None, In, Out };
    void onPlaybackStateChanged(int state);
    void onFadeTick();
    void applyOutputVolume();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QTimer m_fadeTimer;
    QString m_actionID;
    QString m_path;
    float m_volume = 0.5f;
    int m_fadeType = 0;
    int m_fadeDuration = 1;
    int m_actionType = 0;
    bool m_overlap = false;
    Fade m_fade = Fade::None;
    int m_fadeTick = 0;
    int m_lastState = 0;
    int m_loops = 1;
    bool m_stopRequested = false;
    bool m_failed = false;
    bool m_loopRestartPending = false;
};
