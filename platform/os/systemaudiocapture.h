#pragma once

#include <QObject>
#include <QVector>

struct pa_stream;

// Captures what the computer plays: the monitor of the default loudspeaker of the sound server,
// as 32-bit float stereo frames at 44100 Hz. Blocks of samples arrive through sigSamples on the
// thread of the receiver (queued).
class SystemAudioCapture : public QObject
{
    Q_OBJECT
public:
    explicit SystemAudioCapture(QObject *parent = nullptr);
    ~SystemAudioCapture() override;

    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    bool start();
    void stop();
    bool isCapturing() const { return m_stream != nullptr; }

signals:
    // Interleaved left/right samples, -1 to 1.
    void sigSamples(const QVector<float> &interleaved);

private:
    static void onRead(pa_stream *stream, size_t bytes, void *self);
    pa_stream *m_stream = nullptr;
};
