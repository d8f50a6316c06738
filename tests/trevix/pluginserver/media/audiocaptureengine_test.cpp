#include "pluginserver/audio/audiocaptureengine.h"
#include "pluginserver/audio/audiocapturewrapper.h"
#include "pluginserver/audio/simplespectrumanalyzer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>

namespace {

constexpr int kBlock = 512;

QVector<float> sine(int count, double frequency, double amplitude, double rate = 44100)
{
    QVector<float> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = float(amplitude * std::sin(2 * M_PI * frequency * i / rate));
    return samples;
}

// The band levels written out from their definition: Hann window, DFT of the whole block in
// double precision, the radix-2 packing (DC and Nyquist share bin 0) with its doubled values,
// decibels, band averages, clamp.
QVector<float> referenceBands(const QVector<float> &samples, int bands)
{
    const int n = samples.size();
    std::vector<std::complex<double>> spectrum(n / 2 + 1);
    for (int k = 0; k <= n / 2; ++k) {
        std::complex<double> sum;
        for (int i = 0; i < n; ++i) {
            const double window = 0.5 * (1 - std::cos(2 * M_PI * i / n));
            sum += samples[i] * window * std::polar(1.0, -2 * M_PI * k * i / n);
        }
        spectrum[k] = 2.0 * sum;
    }
    std::vector<double> power(n / 2);
    power[0] = std::norm(spectrum[0].real()) + std::norm(spectrum[n / 2].real());
    for (int k = 1; k < n / 2; ++k)
        power[k] = std::norm(spectrum[k]);
    const int width = (n / 2) / bands;
    QVector<float> result;
    for (int b = 0; b < bands; ++b) {
        double sum = 0;
        for (int k = b * width; k < (b + 1) * width; ++k)
            sum += 10 * std::log10(power[k]);
        result << float(std::clamp(sum / width, -120.0, 0.0));
    }
    return result;
}

int loudestBand(const QVector<float> &bands)
{
    return int(std::max_element(bands.begin(), bands.end()) - bands.begin());
}

bool waitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

QByteArray bytesOf(const QVector<float> &samples)
{
    return QByteArray(reinterpret_cast<const char *>(samples.constData()), samples.size() * 4);
}

QVector<float> interleave(const QVector<float> &left, const QVector<float> &right)
{
    QVector<float> frames;
    for (int i = 0; i < left.size(); ++i)
        frames << left[i] << right[i];
    return frames;
}

struct RecordingEngine
{
    RecordingEngine()
    {
        engine.setAudioSpectrumHandler([this](const AudioSpectrumInfo &info) { results << info; });
    }
    void feedStereo(const QVector<float> &left, const QVector<float> &right)
    {
        const QByteArray data = bytesOf(interleave(left, right));
        engine.processAudioData(data.constData(), data.size(), AudioStreamFormat(), quint32(left.size()));
    }
    AudioCaptureEngine engine;
    QList<AudioSpectrumInfo> results;
};

} // namespace

TEST(AudioCaptureEngine, BandsMatchTheTransformOfTheWholeWindowedBlock)
{
    QRandomGenerator random(7);
    QVector<float> noise(kBlock);
    for (float &sample : noise)
        sample = float(random.bounded(2.0) - 1.0) * 0.002f;
    const QVector<float> cases[] = {noise, sine(kBlock, 3000, 0.001), sine(kBlock, 15000, 0.0005)};
    AudioCaptureEngine engine;
    for (const QVector<float> &block : cases) {
        const QVector<float> bands = engine.computeSpectrumFromAudioData(block.constData(), block.size());
        const QVector<float> expected = referenceBands(block, 64);
        ASSERT_EQ(bands.size(), 64);
        for (int b = 0; b < 64; ++b)
            EXPECT_NEAR(bands[b], expected[b], 0.02) << "band " << b;
    }
}

TEST(AudioCaptureEngine, ToneLandsInItsBandAndLevelsStayBetweenMinus120And0)
{
    AudioCaptureEngine engine;
    // 42 bins of 86.13 Hz: band 10 (bins 40 to 43).
    const QVector<float> quiet = sine(kBlock, 42 * 44100.0 / kBlock, 0.001);
    const QVector<float> bands = engine.computeSpectrumFromAudioData(quiet.constData(), kBlock);
    EXPECT_EQ(loudestBand(bands), 10);
    EXPECT_LT(bands[10], 0);

    const QVector<float> silence(kBlock, 0.0f);
    for (float value : engine.computeSpectrumFromAudioData(silence.constData(), kBlock))
        EXPECT_EQ(value, -120.0f) << "zero power is minus infinity decibels, clamped";

    const QVector<float> loud = sine(kBlock, 42 * 44100.0 / kBlock, 0.9);
    EXPECT_EQ(engine.computeSpectrumFromAudioData(loud.constData(), kBlock)[10], 0.0f)
        << "power is not divided by the block length, so loud bands are clamped at 0";

    EXPECT_TRUE(engine.computeSpectrumFromAudioData(quiet.constData(), kBlock - 1).isEmpty());
    engine.cleanupFFT();
    EXPECT_TRUE(engine.computeSpectrumFromAudioData(quiet.constData(), kBlock).isEmpty());
}

TEST(AudioCaptureEngine, ShortBuffersAccumulateIntoOneBlockWithEmptyChannelSpectra)
{
    RecordingEngine recorder;
    const QVector<float> half = sine(256, 1000, 0.01);
    recorder.feedStereo(half, half);
    EXPECT_EQ(recorder.engine.bufferedSampleCount(), 256);
    recorder.feedStereo(half, half);
    ASSERT_TRUE(waitUntil([&] { return recorder.results.size() == 1; }));
    const AudioSpectrumInfo &info = recorder.results.first();
    EXPECT_EQ(info.spectrumData.size(), 64);
    EXPECT_TRUE(info.leftSpectrumData.isEmpty());
    EXPECT_TRUE(info.rightSpectrumData.isEmpty());
    EXPECT_EQ(info.sampleRate, 44100u);
    EXPECT_EQ(info.channels, 2u);
    EXPECT_EQ(info.fftSize, 512u);
    EXPECT_EQ(info.maxFrequency, 22050.0f);
    EXPECT_EQ(info.description(), QStringLiteral("SpectrumInfo: 64 bands, 22050 Hz, 2 channels, FFT: 512"));
    EXPECT_EQ(recorder.engine.bufferedSampleCount(), 0);
}

TEST(AudioCaptureEngine, EveryFullBlockOfALongBufferIsTakenSoTheBufferStaysBounded)
{
    RecordingEngine recorder;
    const QVector<float> left = sine(3 * kBlock + 100, 1000, 0.01);
    const QVector<float> right = sine(3 * kBlock + 100, 5000, 0.01);
    recorder.feedStereo(left, right);
    EXPECT_EQ(recorder.engine.bufferedSampleCount(), 100);
    ASSERT_TRUE(waitUntil([&] { return recorder.results.size() == 3; }));
    const AudioSpectrumInfo &info = recorder.results.first();
    EXPECT_EQ(loudestBand(info.leftSpectrumData), loudestBand(referenceBands(left.mid(0, kBlock), 64)));
    EXPECT_EQ(loudestBand(info.rightSpectrumData), loudestBand(referenceBands(right.mid(0, kBlock), 64)));
    EXPECT_NE(loudestBand(info.leftSpectrumData), loudestBand(info.rightSpectrumData));
    recorder.engine.stopCapture();
    EXPECT_EQ(recorder.engine.bufferedSampleCount(), 0);
}

TEST(AudioCaptureEngine, SampleLayoutsReadTheSameSignal)
{
    const QVector<float> left = sine(kBlock, 3000, 0.25);
    const QVector<float> right = sine(kBlock, 8000, 0.25);
    RecordingEngine asFloat;
    asFloat.feedStereo(left, right);

    // 16-bit interleaved, scaled by 1/32768.
    QByteArray pcm16;
    QVector<float> left16;
    for (int i = 0; i < kBlock; ++i) {
        const qint16 l = qint16(std::lround(left[i] * 32768));
        const qint16 r = qint16(std::lround(right[i] * 32768));
        pcm16.append(reinterpret_cast<const char *>(&l), 2).append(reinterpret_cast<const char *>(&r), 2);
        left16 << float(l) / 32768.0f;
    }
    RecordingEngine as16;
    AudioStreamFormat format16;
    format16.flags = 0;
    format16.bytesPerFrame = 4;
    as16.engine.processAudioData(pcm16.constData(), pcm16.size(), format16, kBlock);

    // Planar float: every left sample, then every right one.
    const QByteArray planar = bytesOf(left + right);
    RecordingEngine asPlanar;
    AudioStreamFormat planarFormat;
    planarFormat.flags = AudioStreamFormat::kFlagIsFloat | AudioStreamFormat::kFlagIsNonInterleaved;
    planarFormat.bytesPerFrame = 4;
    asPlanar.engine.processAudioData(planar.constData(), planar.size(), planarFormat, kBlock);

    // Mono: no right spectrum.
    const QByteArray mono = bytesOf(left);
    RecordingEngine asMono;
    AudioStreamFormat monoFormat;
    monoFormat.channels = 1;
    monoFormat.bytesPerFrame = 4;
    asMono.engine.processAudioData(mono.constData(), mono.size(), monoFormat, kBlock);

    ASSERT_TRUE(waitUntil([&] {
        return asFloat.results.size() == 1 && as16.results.size() == 1 && asPlanar.results.size() == 1
               && asMono.results.size() == 1;
    }));
    EXPECT_EQ(asPlanar.results[0].leftSpectrumData, asFloat.results[0].leftSpectrumData);
    EXPECT_EQ(asPlanar.results[0].rightSpectrumData, asFloat.results[0].rightSpectrumData);
    AudioCaptureEngine reference;
    EXPECT_EQ(as16.results[0].leftSpectrumData, reference.computeSpectrumFromSamples(left16));
    EXPECT_EQ(asMono.results[0].leftSpectrumData, asFloat.results[0].leftSpectrumData);
    EXPECT_TRUE(asMono.results[0].rightSpectrumData.isEmpty());
    EXPECT_EQ(asMono.results[0].channels, 1u);
}

TEST(AudioCaptureEngine, SamplesOutsideTheDataOrNotFiniteAreSkipped)
{
    RecordingEngine recorder;
    QVector<float> frames = interleave(sine(kBlock, 1000, 0.1), sine(kBlock, 1000, 0.1));
    frames[0] = std::numeric_limits<float>::quiet_NaN();
    frames[2] = std::numeric_limits<float>::infinity();
    const QByteArray data = bytesOf(frames);
    // Two frames more than the data holds.
    recorder.engine.processAudioData(data.constData(), data.size(), AudioStreamFormat(), kBlock + 2);
    EXPECT_EQ(recorder.engine.bufferedSampleCount(), kBlock - 2);
    AudioStreamFormat notPcm;
    notPcm.linearPCM = false;
    recorder.engine.processAudioData(data.constData(), data.size(), notPcm, kBlock);
    EXPECT_EQ(recorder.engine.bufferedSampleCount(), kBlock - 2);
}

TEST(SpectrumAnalyzerBridge, RecordsReachTheSignalAsListsOfTheLeftLength)
{
    SimpleSpectrumAnalyzer analyzer;
    EXPECT_EQ(SimpleSpectrumAnalyzer::s_currentInstance, &analyzer);
    QSignalSpy updates(&analyzer, &SimpleSpectrumAnalyzer::spectrumDataUpdated);

    AudioCaptureWrapper wrapper;
    wrapper.setSpectrumCallback(&SimpleSpectrumAnalyzer::onSpectrumData);
    AudioSpectrumInfo info;
    info.sampleRate = 44100;
    info.fftSize = 512;
    info.leftSpectrumData = {-10, -20, -30};
    info.rightSpectrumData = {-40};
    wrapper.handleSpectrumInfo(info);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0][0].value<QList<float>>(), (QList<float>{-10, -20, -30}));
    EXPECT_EQ(updates[0][1].value<QList<float>>(), (QList<float>{-40, -120, -120}))
        << "missing right values read as silence";
    EXPECT_EQ(updates[0][2].toFloat(), 44100.0f);
    EXPECT_EQ(updates[0][3].toInt(), 512);

    info.leftSpectrumData.clear();
    wrapper.handleSpectrumInfo(info);
    EXPECT_EQ(updates.size(), 1) << "an empty left spectrum is not emitted";
    SimpleSpectrumAnalyzer::onSpectrumData(nullptr);
    EXPECT_EQ(updates.size(), 1);
}

TEST(SpectrumAnalyzerBridge, ConfigureKeepsSettingsForNonPositiveValuesAndNullHandlesDoNothing)
{
    void *handle = createAudioCaptureEngine();
    auto *wrapper = static_cast<AudioCaptureWrapper *>(handle);
    configureFFT(handle, 1024, 32);
    EXPECT_EQ(wrapper->engine().fftSize(), 1024u);
    EXPECT_EQ(wrapper->engine().spectrumBandCount(), 32u);
    configureFFT(handle, 0, -1);
    EXPECT_EQ(wrapper->engine().fftSize(), 1024u);
    EXPECT_EQ(wrapper->engine().spectrumBandCount(), 32u);
    const QVector<float> block = sine(1024, 3000, 0.001);
    EXPECT_EQ(wrapper->engine().computeSpectrumFromAudioData(block.constData(), 1024).size(), 32);
    destroyAudioCaptureEngine(handle);

    configureFFT(nullptr, 512, 64);
    startAudioCapture(nullptr);
    stopAudioCapture(nullptr);
    setAudioSpectrumCallback(nullptr, nullptr);
    destroyAudioCaptureEngine(nullptr);
}
