#pragma once

#include <QList>
#include <QObject>

struct AudioSpectrumDataC;

// Owns one capture engine through the plain function interface and emits each of its results
// as two lists of band levels. Only the last analyser created receives results.
class SimpleSpectrumAnalyzer : public QObject
{
    Q_OBJECT
public:
    explicit SimpleSpectrumAnalyzer(QObject *parent = nullptr);
    ~SimpleSpectrumAnalyzer() override;

    void startCapture();
    void stopCapture();
    void configureFFT(int fftSize, int bandCount);
    void handleSpectrumData(const AudioSpectrumDataC *data);
    static void onSpectrumData(const AudioSpectrumDataC *data);

    static SimpleSpectrumAnalyzer *s_currentInstance;

signals:
    void spectrumDataUpdated(const QList<float> &left, const QList<float> &right, float sampleRate, int fftSize);

private:
    void *m_engine = nullptr;
};
