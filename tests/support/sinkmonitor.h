#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>

// What the private sound server's loudspeaker ("trevix_speakers", a null sink) plays, heard on
// its monitor with parec: 8000 samples a second, mono, told as loud or quiet per 50 ms of sound.
// The sound's own clock counts, not the wall clock: a slow machine hears the same. Read while
// the test's event loop runs (processEventsUntil and friends).
class SinkMonitor : public QObject
{
public:
    static constexpr int kChunkMs = 50;
    static constexpr const char *kSink = "trevix_speakers";

    ~SinkMonitor() override;

    // False (with the reason) when parec cannot listen: no private sound server, no parec.
    bool start(QString *why);
    // Forgets what was heard so far.
    void reset();
    // Milliseconds of sound heard since the last reset.
    int loudMs() const { return m_loudChunks * kChunkMs; }
    // Milliseconds since the last loud chunk (all since the reset while nothing was loud).
    int quietForMs() const { return m_quietRun * kChunkMs; }
    // The longest unbroken sound since the reset, in milliseconds.
    int longestSoundMs() const { return m_longestLoudRun * kChunkMs; }

    // Waits (the event loop running) until that much sound was heard, or until the sound has
    // been quiet for that long; false when the limit (ms of wall clock) passes first.
    bool waitForSound(int ms, int limitMs = 30000);
    bool waitForQuiet(int ms, int limitMs = 30000);

private:
    void onReadyRead();

    QProcess m_parec;
    QByteArray m_pending;
    int m_loudChunks = 0;
    int m_quietRun = 0;
    int m_loudRun = 0;
    int m_longestLoudRun = 0;
};
