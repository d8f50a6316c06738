#pragma once

// Runs one media job at a time over MediaConversion (re-encoding with a scale factor,
// copying into another container, still images into a video, a GIF into a video), turns
// progress into signals and reports the end of every job. stop() ends the running job; a
// job that starts later runs normally again.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QThread;

class QAVTranscoder : public QObject
{
    Q_OBJECT

public:
    explicit QAVTranscoder(QObject *parent = nullptr);
    ~QAVTranscoder() override;

    Q_INVOKABLE bool mp4Compressed(double scale, QString input, QString output, int fps, int bitrate);
    Q_INVOKABLE bool videoTranscoding(QString input, QString output);
    // id is an FFmpeg codec id; 12 is MPEG-4 Part 2.
    Q_INVOKABLE bool imagesToMp4(QList<QByteArray> images, QString output, int width, int height, int fps,
                                 int bitrate, int id = 12);
    Q_INVOKABLE bool gifToMp4(QString input, QString output, int fps, int bitrate);

    // Runs mp4Compressed on a thread of its own; false only while the previous one runs.
    bool startMp4Compressed(double scale, const QString &input, const QString &output, int fps, int bitrate);
    void stop();
    bool detectedFormatInfo(QString path);
    bool execute(const std::function<bool()> &job);

signals:
    void decodeFinished(bool success);
    void compressionFinished(bool success);
    void uploadDecodeProcess(int value);
    void uploadEncodeProcess(int value);
    void sigImagesToMp4Complete(QString outputFile, int errorCode);

private:
    bool runJob(const std::function<bool()> &job, bool clearStop);
    bool compress(double scale, const QString &input, const QString &output, int fps, int bitrate, bool clearStop);

    std::atomic<bool> stopRequested{false};
    std::atomic<bool> m_destroying{false};
    QThread *workerThread = nullptr;
};
