/*
 * Turns the sound the computer plays into band levels. Samples arrive through a direct connection,
 * so processAudioData and its transforms run on the thread that delivers them; notifySpectrumData
 * posts each finished result to the engine's thread, where the handler runs. Left samples collect
 * in m_audioBuffer under m_bufferLock, while the plan, its buffers, the window and the magnitudes
 * are shared under m_fftLock. processAudioData takes m_fftLock while it holds m_bufferLock, so
 * code that holds m_fftLock must not ask for m_bufferLock. Until configureFFT has run, a transform
 * gives an empty list; the constructor sees to that.
 */
#include "pluginserver/audio/audiocaptureengine.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fftw3.h>

#include "os/systemaudiocapture.h"

QString AudioSpectrumInfo::description() const
{
    return QString::asprintf("SpectrumInfo: %lu bands, %.0f Hz, %u channels, FFT: %u",
                             static_cast<unsigned long>(spectrumData.size()), double(maxFrequency), channels,
                             fftSize);
}

AudioCaptureEngine::AudioCaptureEngine(QObject *parent)
    : QObject(parent)
{
    configureFFT();
}

AudioCaptureEngine::~AudioCaptureEngine()
{
    // Capture ends before the plan and its buffers are freed, because blocks are transformed on
    // another thread.
    stopCapture();
    cleanupFFT();
}

void AudioCaptureEngine::configureFFTWithSize(quint64 size)
{
    m_fftSize = size;
    configureFFT();
}

void AudioCaptureEngine::configureFFT()
{
    // cleanupFFT takes m_fftLock itself and QMutex is not recursive, so it has to run before the
    // locker below.
    if (m_fftConfigured)
        cleanupFFT();
    QMutexLocker locker(&m_fftLock);
    // The plan gets at least 2 points even for a size of 0 or 1; computeSpectrumFromAudioData
    // returns an empty list for those sizes.
    const quint64 n = qMax<quint64>(2, m_fftSize);
    m_input = fftwf_alloc_real(n);
    // A real transform of n values gives n / 2 + 1 complex bins: 512 samples give 257 bins, read
    // later as 514 floats, real part first.
    m_output = reinterpret_cast<float *>(fftwf_alloc_complex(n / 2 + 1));
    m_plan = fftwf_plan_dft_r2c_1d(int(n), m_input, reinterpret_cast<fftwf_complex *>(m_output), FFTW_ESTIMATE);
    m_window.resize(qsizetype(m_fftSize));
    // Periodic Hann window, divided by the size and not by size - 1: with 512 points it is 0 at
    // index 0, 0.5 at 128 and 1 at 256.
    for (quint64 i = 0; i < m_fftSize; ++i)
        m_window[qsizetype(i)] = float(0.5 * (1.0 - std::cos(2.0 * M_PI * double(i) / double(m_fftSize))));
    m_magnitudes.resize(qsizetype(m_fftSize / 2));
    m_requiredSamples = m_fftSize;
    m_fftConfigured = true;
    qInfo().noquote() << QStringLiteral("FFT configured with size: %1").arg(m_fftSize);
}

void AudioCaptureEngine::cleanupFFT()
{
    QMutexLocker locker(&m_fftLock);
    // The plan refers to both buffers, so it goes first. The cleared pointers let the destructor
    // run this again after an explicit cleanup without freeing anything twice.
    if (m_plan)
        fftwf_destroy_plan(static_cast<fftwf_plan>(m_plan));
    fftwf_free(m_input);
    fftwf_free(m_output);
    m_plan = nullptr;
    m_input = nullptr;
    m_output = nullptr;
    m_window.clear();
    m_magnitudes.clear();
    m_fftConfigured = false;
}

bool AudioCaptureEngine::startCapture()
{
    m_shortBlockLogged = false;
    // Created and connected once, then reused: a second connection would deliver each block twice.
    if (!m_capture) {
        m_capture = new SystemAudioCapture(this);
        // Blocks are cut and transformed on the sound server's thread; only results are posted.
        connect(m_capture, &SystemAudioCapture::sigSamples, this,
                [this](const QVector<float> &samples) { onInterleavedSamples(samples); }, Qt::DirectConnection);
    }
    if (m_capture->isCapturing())
        return true;
    if (!m_capture->start()) {
        qWarning() << "Capture start error: the sound server did not open the monitor of the default loudspeaker";
        if (m_errorHandler)
            m_errorHandler(QStringLiteral("Failed to start capture"));
        return false;
    }
    qInfo() << "Capture started successfully";
    return true;
}

void AudioCaptureEngine::stopCapture()
{
    if (m_capture && m_capture->isCapturing()) {
        m_capture->stop();
        qInfo() << "Audio capture stopped";
    }
    // The unfinished remainder is dropped, so the next capture does not join old samples to new
    // ones in one block.
    QMutexLocker locker(&m_bufferLock);
    m_audioBuffer.clear();
}

qsizetype AudioCaptureEngine::bufferedSampleCount() const
{
    QMutexLocker locker(&m_bufferLock);
    return m_audioBuffer.size();
}

void AudioCaptureEngine::onInterleavedSamples(const QVector<float> &interleaved)
{
    // The default flags already say interleaved floats. With two channels, 960 floats become 480
    // frames of 8 bytes; the division cuts off a trailing partial frame.
    AudioStreamFormat format;
    format.channels = SystemAudioCapture::kChannels;
    format.bytesPerFrame = quint32(sizeof(float)) * format.channels;
    format.sampleRate = SystemAudioCapture::kSampleRate;
    processAudioData(reinterpret_cast<const char *>(interleaved.constData()),
                     interleaved.size() * qsizetype(sizeof(float)), format,
                     quint32(interleaved.size() / qsizetype(format.channels)));
}

void AudioCaptureEngine::processAudioData(const char *data, qsizetype length, const AudioStreamFormat &format,
                                          quint32 frameCount)
{
    // Zero channels would divide by zero at the stride below.
    if (!data || !format.linearPCM || frameCount == 0 || format.channels == 0 || format.bytesPerFrame == 0)
        return;
    QVector<float> left;
    QVector<float> right;
    left.reserve(frameCount);
    right.reserve(frameCount);
    const bool nonInterleaved = format.flags & AudioStreamFormat::kFlagIsNonInterleaved;
    const bool isFloat = format.flags & AudioStreamFormat::kFlagIsFloat;
    const quint64 channelStride = format.bytesPerFrame / format.channels;
    const quint32 usedChannels = qMin<quint32>(format.channels, 2);
    for (quint64 f = 0; f < frameCount; ++f) {
        for (quint32 c = 0; c < usedChannels; ++c) {
            // Planar data holds the channels one after the other as 4-byte samples: with 512
            // frames, frame 3 of channel 1 starts at (512 + 3) * 4 = 2060. Interleaved stereo
            // floats have a stride of 4, so the same sample starts at 3 * 8 + 4 = 28.
            const quint64 offset = nonInterleaved ? (quint64(c) * frameCount + f) * 4
                                                  : f * format.bytesPerFrame + c * channelStride;
            if (offset + 4 > quint64(length))
                continue;
            float sample;
            if (nonInterleaved || isFloat) {
                std::memcpy(&sample, data + offset, sizeof(float));
            } else {
                qint16 value;
                std::memcpy(&value, data + offset, sizeof(value));
                // Scales 16-bit samples to the float range: -32768 becomes -1.0 and 16384 becomes
                // 0.5.
                sample = float(value) * (1.0f / 32768.0f);
            }
            // One NaN or infinity would spread through the transform into the other bins, so such
            // a sample is left out, which makes the channel one sample shorter.
            if (!std::isfinite(sample))
                continue;
            (c == 0 ? left : right).append(sample);
        }
    }
    // Both channel spectra come from the first m_fftSize samples of this block alone, not from the
    // buffer. A shorter block, or a mono one for the right side, gives an empty list while the
    // buffered spectrum can still be complete.
    const QVector<float> leftSpectrum = computeSpectrumFromSamples(left);
    const QVector<float> rightSpectrum = computeSpectrumFromSamples(right);

    QMutexLocker locker(&m_bufferLock);
    m_audioBuffer.append(left);
    // Every full block is taken, so the buffer never holds more than one block's remainder.
    const qsizetype required = qsizetype(m_requiredSamples);
    qsizetype taken = 0;
    // With 512 required, 100 samples left over and 1024 new ones, two results go out, both with
    // the same left and right spectra, and 100 samples stay. The test for a positive size prevents
    // an endless loop when the FFT size is 0.
    while (required > 0 && m_audioBuffer.size() - taken >= required) {
        AudioSpectrumInfo info;
        info.spectrumData = computeSpectrumFromAudioData(m_audioBuffer.constData() + taken, required);
        info.sampleRate = quint32(format.sampleRate);
        info.channels = format.channels;
        info.fftSize = quint32(m_fftSize);
        info.maxFrequency = float(format.sampleRate * 0.5);
        info.leftSpectrumData = leftSpectrum;
        info.rightSpectrumData = rightSpectrum;
        info.timestamp = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        notifySpectrumData(info);
        taken += required;
    }
    if (taken > 0)
        m_audioBuffer.remove(0, taken);
}

QVector<float> AudioCaptureEngine::computeSpectrumFromSamples(const QVector<float> &samples)
{
    if (quint64(samples.size()) < m_fftSize) {
        // A short block is normal at the start and end of a stream; it is reported once per capture.
        if (!m_shortBlockLogged.exchange(true)) {
            qInfo().noquote() << QStringLiteral("Not enough samples: %1, need %2").arg(samples.size()).arg(m_fftSize);
        }
        return {};
    }
    return computeSpectrumFromAudioData(samples.constData(), qsizetype(m_fftSize));
}

QVector<float> AudioCaptureEngine::computeSpectrumFromAudioData(const float *samples, qsizetype count)
{
    // Held to the end because m_input, m_output and m_magnitudes are scratch space shared between
    // calls.
    QMutexLocker locker(&m_fftLock);
    const qsizetype n = qsizetype(m_fftSize);
    if (!m_fftConfigured || !samples || count < n || n < 2 || m_bandCount < 1)
        return {};
    for (qsizetype i = 0; i < n; ++i)
        m_input[i] = samples[i] * m_window[i];
    fftwf_execute(static_cast<fftwf_plan>(m_plan));
    // Packed as the radix-2 real transform delivers it: element 0 carries DC and Nyquist,
    // and every value is twice the mathematical transform.
    const qsizetype half = n / 2;
    const float *bins = m_output;
    const float dcReal = 2.0f * bins[0];
    // For an even size the last bin is Nyquist and sits at float index n, so 512 samples read
    // bins[512]. DC and Nyquist are both real, which is why one element can carry the two.
    const float nyquistReal = 2.0f * bins[2 * half];
    m_magnitudes[0] = dcReal * dcReal + nyquistReal * nyquistReal;
    for (qsizetype k = 1; k < half; ++k) {
        const float re = 2.0f * bins[2 * k];
        const float im = 2.0f * bins[2 * k + 1];
        m_magnitudes[k] = re * re + im * im;
    }
    // A power of 1 is 0 dB and 0.01 is -20 dB. A power of 0 gives minus infinity, which the
    // average and the clamp turn into -120 for its band.
    for (qsizetype k = 0; k < half; ++k)
        m_magnitudes[k] = 10.0f * std::log10(m_magnitudes[k] / 1.0f);

    const qsizetype bands = qsizetype(m_bandCount);
    // Bands get whole bins: 256 bins in 64 bands are 4 each, so band 3 averages bins 12 to 15.
    // With 100 bands the width is 2 and bins 200 to 255 are not used; with more bands than bins it
    // is 0 and the bands read -120.
    const qsizetype width = half / bands;
    QVector<float> result(bands);
    for (qsizetype b = 0; b < bands; ++b) {
        const qsizetype start = b * width;
        const qsizetype end = std::min(start + width, half);
        float value = -120.0f;
        if (start < end) {
            float sum = 0;
            for (qsizetype k = start; k < end; ++k)
                sum += m_magnitudes[k];
            value = sum / float(end - start);
        }
        double clamped = std::isnan(value) ? 0.0 : std::min(double(value), 0.0);
        clamped = std::max(clamped, -120.0);
        result[b] = float(clamped);
    }
    return result;
}

void AudioCaptureEngine::notifySpectrumData(const AudioSpectrumInfo &info)
{
    if (!m_spectrumHandler)
        return;
    // The lambda keeps its own copy of the result, since the caller's may be gone when it runs.
    // With the engine as context, calls still queued are dropped when it is destroyed. The handler
    // is tested again because it may have been cleared meanwhile.
    QMetaObject::invokeMethod(
        this, [this, info] {
            if (m_spectrumHandler)
                m_spectrumHandler(info);
        },
        Qt::QueuedConnection);
}
