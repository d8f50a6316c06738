/*
 * Plays a GIF by stepping a timer through frames that were decoded beforehand. setGifSource shows
 * a still picture and starts the decoding; the tool's finished signal stores the frames and calls
 * startDisplay, and each timer tick then draws one.
 */
#include "screenmedia/kxgifdisplaylabel.h"

#include <QMovie>
#include <QPixmap>

KXGifDisplayLabel::KXGifDisplayLabel(QWidget *parent)
    : QLabel(parent), m_gifTool(new KXGIFTool(this)), m_frameTimer(new QTimer(this))
{
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    connect(m_gifTool, &KXGIFTool::sigGifDecodeFinished, this, &KXGifDisplayLabel::onGifDecoded);
    connect(m_frameTimer, &QTimer::timeout, this, &KXGifDisplayLabel::showNextFrame);
    setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 255); border: 1px solid rgb(71, 71, 71); }"));
}

KXGifDisplayLabel::~KXGifDisplayLabel()
{
    m_frameTimer->stop();
    setPixmap(QPixmap());
}

bool KXGifDisplayLabel::setGifSource(const QString &path)
{
    // The comparison is case-sensitive, so a name ending in ".GIF" is refused.
    if (!path.endsWith(QLatin1String(".gif")))
        return false;
    QMovie movie(path);
    if (!movie.isValid())
        return false;
    m_gifSource = path;
    setPixmap(QPixmap(path));
    m_gifTool->getWorkThreadDecodeGif(path, false);
    return true;
}

void KXGifDisplayLabel::setGifInfo(const GifInfo &info)
{
    m_gifInfo = info;
}

void KXGifDisplayLabel::startDisplay()
{
    // An interval of 0 would make the timer fire on every pass of the event loop, so unusable data
    // leaves the timer as it was.
    if (m_gifInfo.interval_ms <= 0 || m_gifInfo.frames.isEmpty())
        return;
    m_currentFrameIndex = 0;
    m_frameTimer->stop();
    m_frameTimer->setInterval(m_gifInfo.interval_ms);
    m_frameTimer->start();
}

void KXGifDisplayLabel::stopDisplay()
{
    // The timer stops before the picture is cleared; a later tick would draw a frame again.
    m_frameTimer->stop();
    setPixmap(QPixmap());
}

void KXGifDisplayLabel::onGifDecoded(const GifInfo &info)
{
    m_gifInfo = info;
    startDisplay();
}

void KXGifDisplayLabel::showNextFrame()
{
    const int count = int(m_gifInfo.frames.size());
    // setGifInfo can swap in a shorter list without resetting the index, so the range is checked
    // before at().
    if (count == 0 || m_currentFrameIndex >= count)
        return;
    setPixmap(QPixmap::fromImage(m_gifInfo.frames.at(m_currentFrameIndex)));
    // The index names the frame to draw next, and wraps: three frames give 0, 1, 2, 0.
    m_currentFrameIndex = (m_currentFrameIndex + 1) % count;
}
