#include "kxlibrary/kxgiftool.h"

#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int kShortestDelayMs = 10;
constexpr int kDefaultDelayMs = 100;

int shownDelay(int delay)
{
    return delay <= kShortestDelayMs ? kDefaultDelayMs : delay;
}

} // namespace

KXGIFTool::KXGIFTool(QObject *parent) : QObject(parent), m_stop(std::make_shared<std::atomic_bool>(false))
{
    qRegisterMetaType<GifInfo>("GifInfo");
}

KXGIFTool::~KXGIFTool()
{
    m_stop->store(true);
    for (QFutureWatcher<GifInfo> *watcher : std::as_const(m_running)) {
        watcher->disconnect(this);
        watcher->waitForFinished();
    }
}

GifInfo KXGIFTool::decodeGifInRealTime(const QString &path, bool firstFrameOnly)
{
    return decode(path, firstFrameOnly, nullptr);
}

GifInfo KXGIFTool::decode(const QString &path, bool firstFrameOnly, const std::atomic_bool *stop)
{
    GifInfo info;
    info.path = path;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        info.error = reader.errorString();
        return info;
    }
    while (info.frames.size() < maxFrames) {
        if (stop && stop->load())
            break;
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        info.frames.append(frame);
        info.delays_ms.append(shownDelay(reader.nextImageDelay()));
        if (firstFrameOnly || !reader.canRead())
            break;
    }
    if (info.frames.isEmpty()) {
        info.error = reader.errorString();
        return info;
    }
    info.size = info.frames.first().size();
    info.interval_ms = info.delays_ms.first();
    return info;
}

int KXGIFTool::forEachFrame(const QString &path, int maxFrames,
                            const std::function<bool(const QImage &frame, int index)> &onFrame)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    int handed = 0;
    while (handed < maxFrames && reader.canRead()) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        const bool more = onFrame(frame, handed);
        ++handed;
        if (!more)
            break;
    }
    return handed;
}

int KXGIFTool::frameCount(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return 0;
    const int count = reader.imageCount();
    return qBound(0, count > 0 ? count : 1, maxFrames);
}

void KXGIFTool::getWorkThreadDecodeGif(const QString &path, bool firstFrameOnly)
{
    auto *watcher = new QFutureWatcher<GifInfo>(this);
    m_running.append(watcher);
    connect(watcher, &QFutureWatcher<GifInfo>::finished, this, [this, watcher] {
        m_running.removeOne(watcher);
        const GifInfo info = watcher->result();
        watcher->deleteLater();
        emit sigGifDecodeFinished(info);
    });
    const auto stop = m_stop;
    watcher->setFuture(QtConcurrent::run([path, firstFrameOnly, stop] { return decode(path, firstFrameOnly, stop.get()); }));
}
