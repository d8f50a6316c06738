#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QUrl>

class QAudioOutput;
class QMediaPlayer;
class QThread;
class QVideoSink;

// The QMediaPlayer of one QtSoundPlayback, on the module's sound thread: the back end's start,
// its loading and its waits never hold the thread that plays the sounds (the GUI thread). Every
// call arrives from there queued, with the number of the last command that changes what plays;
// every report goes back with the number of the last such command done, so the caller can tell
// a report about an earlier command from one about the present.
//
// Qt 6.4's GStreamer player stays silent when it plays a file again after a stop or after the
// end (its rewind in the paused pipeline): every start loads the file anew, and loops are run
// here (the end of a pass loads and plays the file again) instead of by the player's own loop,
// which rewinds the same way.
class QtSoundEngine : public QObject
{
    Q_OBJECT

public:
    // Made on the caller's thread and moved to the sound thread; start() makes the player there.
    QtSoundEngine(const QAudioDevice &device, bool withOutput);
    ~QtSoundEngine() override;

    // The module's one sound thread, started on first use and ended with the application.
    static QThread *soundThread();

    void start();
    void setSource(const QUrl &url, int command);
    void play(int command);
    void pause(int command);
    void stop(int command);
    void setPosition(qint64 position, int command);
    // 1 plays once, a negative count endlessly.
    void setLoops(int loops);
    void setPlaybackRate(float rate);
    void setVolume(float volume);
    void setDevice(const QAudioDevice &device);

signals:
    void sigStateChanged(int command, int state);
    void sigStatusChanged(int command, int status);
    void sigPositionChanged(int command, qint64 position);
    void sigDurationChanged(int command, qint64 duration);
    void sigErrorOccurred(int command, int error, const QString &text);
    void sigHasVideoChanged(int command, bool video);

private:
    void onStateChanged(int state);
    void onStatusChanged(int status);
    // A stop nobody asked for: the end of a pass, which a loop plays again, or a failure.
    void settleEnd();
    void restartPass();
    // Loads the file anew: the player's rewind leaves the pipeline silent.
    void load(const QUrl &url);
    bool looping() const { return m_loops < 0 || m_passesLeft > 1; }
    // Does a command: the player's reports meanwhile answer it (and, for all but a seek, end
    // a stop nobody asked for that was not told yet).
    template<typename Call>
    void runCommand(int command, bool endsPendingStop, Call call);

    QAudioDevice m_device;
    bool m_withOutput = false;
    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_videoSink = nullptr;
    QAudioOutput *m_output = nullptr;
    float m_volume = 1.0f;
    QUrl m_source;
    int m_command = 0;   // the last command done
    int m_loops = 1;
    int m_passesLeft = 1;
    bool m_inCommand = false;  // the player's reports now answer a command
    bool m_endPending = false; // a stop nobody asked for, not yet told
    bool m_restarting = false; // a loop's next pass is being loaded
};
