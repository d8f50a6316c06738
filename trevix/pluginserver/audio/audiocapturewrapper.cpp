/*
 * Puts a capture engine behind an opaque handle and plain functions. The wrapper subscribes to its
 * engine in the constructor; results then reach handleSpectrumInfo on the engine's thread, which
 * lays them out as a flat record and calls the one registered function. A handle comes from
 * createAudioCaptureEngine and must go to destroyAudioCaptureEngine once, since the casts from a
 * void pointer check nothing.
 */
#include "pluginserver/audio/audiocapturewrapper.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include "os/systemaudiocapture.h"

AudioCaptureWrapper::AudioCaptureWrapper()
{
    m_engine.setAudioSpectrumHandler([this](const AudioSpectrumInfo &info) { handleSpectrumInfo(info); });
}

void AudioCaptureWrapper::handleSpectrumInfo(const AudioSpectrumInfo &info) const
{
    if (!m_callback)
        return;
    // The left channel sets the length. It is 0 when the captured block was shorter than the FFT
    // size, and the callback still runs with that count.
    const qsizetype count = info.leftSpectrumData.size();
    // A right channel with fewer usable samples than the left one reads as silence.
    QVector<float> right(count, -120.0f);
    for (qsizetype i = 0; i < qMin(count, info.rightSpectrumData.size()); ++i)
        right[i] = info.rightSpectrumData.at(i);
    AudioSpectrumDataC record;
    record.leftValues = info.leftSpectrumData.constData();
    // Points into the local vector, which therefore has to outlive the callback below.
    record.rightValues = right.constData();
    record.count = qint32(count);
    record.sampleRate = float(info.sampleRate);
    record.channels = info.channels;
    record.fftSize = info.fftSize;
    record.maxFrequency = info.maxFrequency;
    record.timestamp = info.timestamp;
    m_callback(&record);
}

void *createAudioCaptureEngine() { return new AudioCaptureWrapper; }

void destroyAudioCaptureEngine(void *handle) { delete static_cast<AudioCaptureWrapper *>(handle); }

void startAudioCapture(void *handle)
{
    if (!handle) {
        qWarning() << "Invalid audio engine reference";
        return;
    }
    qInfo() << "Starting audio capture...";
    if (QGuiApplication::screens().isEmpty()) {
        qWarning() << "No usable display found";
        return;
    }
    qInfo().noquote() << QStringLiteral("Audio capture: sample rate %1, channels %2")
                             .arg(SystemAudioCapture::kSampleRate)
                             .arg(SystemAudioCapture::kChannels);
    static_cast<AudioCaptureWrapper *>(handle)->engine().startCapture();
}

void stopAudioCapture(void *handle)
{
    if (handle)
        static_cast<AudioCaptureWrapper *>(handle)->engine().stopCapture();
}

void setAudioSpectrumCallback(void *handle, AudioSpectrumCallback callback)
{
    if (handle)
        static_cast<AudioCaptureWrapper *>(handle)->setSpectrumCallback(callback);
}

void configureFFT(void *handle, int fftSize, int bandCount)
{
    if (!handle)
        return;
    AudioCaptureEngine &engine = static_cast<AudioCaptureWrapper *>(handle)->engine();
    // A value of 0 or less leaves its setting as it is, so (0, 32) changes only the bands. The
    // test also keeps a negative number from becoming a huge unsigned size.
    if (fftSize > 0)
        engine.configureFFTWithSize(quint64(fftSize));
    if (bandCount > 0)
        engine.setSpectrumBandCount(quint64(bandCount));
    qInfo().noquote() << QStringLiteral("FFT: size=%1, bands=%2").arg(fftSize).arg(bandCount);
}
