#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>
#include <atomic>
#include <functional>

class SystemAudioCapture;

// How the bytes of one block of captured audio are laid out.
struct AudioStreamFormat
{
    static constexpr quint32 kFlagIsFloat = 0x1;
    static constexpr quint32 kFlagIsNonInterleaved = 0x20;

    bool linearPCM = true;
    quint32 flags = kFlagIsFloat;
    quint32 channels = 2;
    quint32 bytesPerFrame = 8;
    double sampleRate = 44100;
};

// One result of the engine: the band levels of the accumulated left channel and of both
// channels of the block that completed it, in decibels from -120 to 0.
struct AudioSpectrumInfo
{
    quint32 sampleRate = 0;
    quint32 channels = 0;
    quint32 fftSize = 0;
    float maxFrequency = 0;
    QVector<float> spectrumData;
    QVector<float> leftSpectrumData;
    QVector<float> rightSpectrumData;
    double timestamp = 0;

    QString description() const;
};

// Captures what the computer plays, cuts the left channel into blocks of fftSize samples and
// turns each block into spectrumBandCount band levels (Hann window, real FFT, power in
// decibels, band averages, clamped to -120..0). Blocks are processed on the sound server's
// thread; results reach the handler on the engine's own (GUI) thread.
class AudioCaptureEngine : public QObject
{
    Q_OBJECT
public:
    using SpectrumHandler = std::function<void(const AudioSpectrumInfo &)>;
    using ErrorHandler = std::function<void(const QString &)>;

    explicit AudioCaptureEngine(QObject *parent = nullptr);
    ~AudioCaptureEngine() override;

    void configureFFTWithSize(quint64 size);
    void configureFFT();
    void cleanupFFT();
    bool isFFTConfigured() const { return m_fftConfigured; }
    quint64 fftSize() const { return m_fftSize; }
    quint64 spectrumBandCount() const { return m_bandCount; }
    void setSpectrumBandCount(quint64 count) { m_bandCount = qMax<quint64>(1, count); }

    void setAudioSpectrumHandler(SpectrumHandler handler) { m_spectrumHandler = std::move(handler); }
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }

    // Starts reading the monitor of the default loudspeaker; false when the sound server
    // does not answer.
    bool startCapture();
    void stopCapture();

    // One block of captured audio; may run on any thread.
    void processAudioData(const char *data, qsizetype length, const AudioStreamFormat &format, quint32 frameCount);
    QVector<float> computeSpectrumFromSamples(const QVector<float> &samples);
    QVector<float> computeSpectrumFromAudioData(const float *samples, qsizetype count);
    qsizetype bufferedSampleCount() const;

private:
    void notifySpectrumData(const AudioSpectrumInfo &info);
    void onInterleavedSamples(const QVector<float> &interleaved);

    quint64 m_fftSize = 512;
    quint64 m_bandCount = 64;
    quint64 m_requiredSamples = 512;
    bool m_fftConfigured = false;
    void *m_plan = nullptr;   // fftwf_plan
    float *m_input = nullptr;
    float *m_output = nullptr;   // fftwf_complex[N/2 + 1]
    QVector<float> m_window;
    QVector<float> m_magnitudes;
    QMutex m_fftLock;

    mutable QMutex m_bufferLock;
    QVector<float> m_audioBuffer;
    std::atomic<bool> m_shortBlockLogged{false};

    SystemAudioCapture *m_capture = nullptr;
    SpectrumHandler m_spectrumHandler;
    ErrorHandler m_errorHandler;
};
