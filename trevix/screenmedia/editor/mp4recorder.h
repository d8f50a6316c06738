#pragma once

#include <QString>

class QImage;
struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;
struct SwsContext;

// Writes equally sized RGB32 pictures as Motion JPEG into the container the file name
// chooses. A picture is placed by its frame number on the frame rate's timeline (a number
// skipped is a frame missing, the next one shown longer), by a time stamp in milliseconds,
// or, without either, after the previous one. The time base holds both exactly (a
// thousandth of a frame), so a file of numbered frames has exactly the frame rate. Every
// failure is a warning line and a false result.
class MP4Recorder
{
public:
    MP4Recorder() = default;
    ~MP4Recorder();
    MP4Recorder(const MP4Recorder &) = delete;
    MP4Recorder &operator=(const MP4Recorder &) = delete;

    bool initialize(const QString &path, int width, int height, int frameRate);
    bool addFrame(const QImage &image);
    // Stamps the picture at timestampMs (raised to one past the previous stamp if needed).
    bool addFrame(const QImage &image, qint64 timestampMs);
    // Places the picture at frameIndex of the frame rate (raised past the previous one).
    bool addFrameAt(const QImage &image, qint64 frameIndex);
    bool writePackets(AVPacket *packet);
    bool finalize();


private:
    bool encode(const QImage &image, qint64 pts);

    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_encoder = nullptr;
    SwsContext *m_converter = nullptr;
    AVStream *m_stream = nullptr;
    qint64 m_frames = 0;
    qint64 m_lastPts = -1;
    int m_frameRate = 24;
    bool m_initialized = false;
    bool m_error = false;
    bool m_lastResult = false;
};
