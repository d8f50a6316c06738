#pragma once

#include <QtGlobal>

#include "pluginserver/audio/audiocaptureengine.h"

// One engine result as a plain record; it and its arrays live only during the callback.
struct AudioSpectrumDataC
{
    const float *leftValues = nullptr;
    const float *rightValues = nullptr;
    qint32 count = 0;
    float sampleRate = 0;
    quint32 channels = 0;
    quint32 fftSize = 0;
    float maxFrequency = 0;
    double timestamp = 0;
};

using AudioSpectrumCallback = void (*)(const AudioSpectrumDataC *data);

// Owns one engine and hands each of its results to a plain function.
class AudioCaptureWrapper
{
public:
    AudioCaptureWrapper();

    AudioCaptureEngine &engine() { return m_engine; }
    void setSpectrumCallback(AudioSpectrumCallback callback) { m_callback = callback; }
    void handleSpectrumInfo(const AudioSpectrumInfo &info) const;

private:
    AudioCaptureEngine m_engine;
    AudioSpectrumCallback m_callback = nullptr;
};

// The plain function interface over the wrapper; every function tolerates a null handle.
void *createAudioCaptureEngine();
void destroyAudioCaptureEngine(void *handle);
void startAudioCapture(void *handle);
void stopAudioCapture(void *handle);
void setAudioSpectrumCallback(void *handle, AudioSpectrumCallback callback);
void configureFFT(void *handle, int fftSize, int bandCount);
