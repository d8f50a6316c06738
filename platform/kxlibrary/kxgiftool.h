#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// One decoded GIF: every frame as a whole picture (earlier frames already composed in) and
// how long each is shown.
struct GifInfo
{
    QString path;
    int interval_ms = 0;     // the frame interval: the first frame's delay
    QList<QImage> frames;
    QList<int> delays_ms;    // one per frame
    QSize size;
    QString error;           // empty when the file was decoded
    bool isValid() const { return !frames.isEmpty(); }
};
Q_DECLARE_METATYPE(GifInfo)

// Decodes GIF files, at once or on a worker thread. Delays of 10 ms and less count as 100 ms,
// as browsers show such files, so a player never spins with a zero interval. At most
// maxFrames frames are decoded (a longer file gives its first maxFrames).
class KXGIFTool : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxFrames = 5000;

    explicit KXGIFTool(QObject *parent = nullptr);
    // Stops waiting decodes; their results are dropped.
    ~KXGIFTool() override;

    // firstFrameOnly stops after the first frame (for a preview).
    static GifInfo decodeGifInRealTime(const QString &path, bool firstFrameOnly);

    // Decodes frame after frame and hands each to onFrame as soon as it is read, keeping none
    // (a long animation never sits in memory whole); stops after maxFrames frames or when
    // onFrame returns false. Returns how many frames were handed over.
    static int forEachFrame(const QString &path, int maxFrames,
                            const std::function<bool(const QImage &frame, int index)> &onFrame);
    // How many frames the file holds, read from its blocks without decoding them (at most
    // maxFrames); 0 for a file that cannot be read.
    static int frameCount(const QString &path);

    // Decodes on a worker thread; each call is answered by one sigGifDecodeFinished.
    void getWorkThreadDecodeGif(const QString &path, bool firstFrameOnly);

signals:
    void sigGifDecodeFinished(const GifInfo &info);

private:
    static GifInfo decode(const QString &path, bool firstFrameOnly, const std::atomic_bool *stop);
    std::shared_ptr<std::atomic_bool> m_stop;
    QList<QFutureWatcher<GifInfo> *> m_running;
};
