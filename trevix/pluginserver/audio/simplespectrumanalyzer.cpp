/*
 * Turns the engine's plain callback back into a Qt signal. The callback carries no object, so
 * onSpectrumData finds its target through s_currentInstance, which the constructor sets and the
 * destructor clears if it still points to that object.
 */
#include "pluginserver/audio/simplespectrumanalyzer.h"

#include <QDebug>

#include "pluginserver/audio/audiocapturewrapper.h"

SimpleSpectrumAnalyzer *SimpleSpectrumAnalyzer::s_currentInstance = nullptr;

SimpleSpectrumAnalyzer::SimpleSpectrumAnalyzer(QObject *parent)
    : QObject(parent), m_engine(createAudioCaptureEngine())
{
    if (!m_engine) {
        qWarning() << "Cannot create the audio capture engine";
        return;
    }
    s_currentInstance = this;
    setAudioSpectrumCallback(m_engine, &SimpleSpectrumAnalyzer::onSpectrumData);
}

SimpleSpectrumAnalyzer::~SimpleSpectrumAnalyzer()
{
    if (m_engine) {
        ::stopAudioCapture(m_engine);
        destroyAudioCaptureEngine(m_engine);
        m_engine = nullptr;
    }
    // A newer analyser may have taken the pointer over, and it must keep receiving.
    if (s_currentInstance == this)
        s_currentInstance = nullptr;
}

void SimpleSpectrumAnalyzer::startCapture()
{
    if (m_engine)
        ::startAudioCapture(m_engine);
}

void SimpleSpectrumAnalyzer::stopCapture()
{
    if (m_engine)
        ::stopAudioCapture(m_engine);
}

void SimpleSpectrumAnalyzer::configureFFT(int fftSize, int bandCount)
{
    if (m_engine)
        ::configureFFT(m_engine, fftSize, bandCount);
}

void SimpleSpectrumAnalyzer::onSpectrumData(const AudioSpectrumDataC *data)
{
    if (s_currentInstance)
        s_currentInstance->handleSpectrumData(data);
}

void SimpleSpectrumAnalyzer::handleSpectrumData(const AudioSpectrumDataC *data)
{
    if (!data || data->count < 1)
        return;
    // Copies, because the record's arrays are gone after the callback, while a receiver on a
    // queued connection reads the lists later.
    const QList<float> left(data->leftValues, data->leftValues + data->count);
    const QList<float> right(data->rightValues, data->rightValues + data->count);
    emit spectrumDataUpdated(left, right, data->sampleRate, int(data->fftSize));
}
