#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

// Records a rectangle of the primary screen into a Motion-JPEG file at 24 pictures a second,
// until told to stop. The screen is grabbed on the GUI thread (where Qt's screen grabbing
// belongs); this thread keeps the pace and prepares and encodes each picture. Picture n is
// taken at n / 24 s and placed at frame n, so the file has exactly 24 frames a second and
// plays at the speed it was recorded; a picture that could not be taken in its frame's time
// leaves that frame out (counted as dropped: the previous picture stays on longer). With the
// circle flag everything outside the inscribed ellipse is black. The stop flag also ends a
// wait for the GUI thread, so the GUI thread may wait for this thread without a deadlock;
// finished() follows the closed file.
class grabProgram : public QThread
{
public:
    // Takes the picture of a screen rectangle; runs on the GUI thread.
    using Grabber = std::function<QImage(const QRect &rect)>;
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    static constexpr int kFrameRate = 24;

    grabProgram(const QRect &rect, const QString &outputPath, bool circle);
    ~grabProgram() override;

    void setDone(bool done) { m_done.store(done); }
    bool succeeded() const { return m_succeeded.load(); }
    // Pictures written, and frames of the timeline left out because their picture was late.
    qint64 framesWritten() const { return m_written.load(); }
    qint64 framesDropped() const { return m_dropped.load(); }
    QString outputPath() const { return m_outputPath; }
    bool circle() const { return m_circle; }
    // Before start (tests and benchmarks).
    void setGrabber(Grabber grabber) { m_grabber = std::move(grabber); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    static QPixmap toCircle(const QPixmap &picture, int width, int height);
    // A grabbed picture made ready for the encoder: exactly width x height (a screen with a
    // device pixel ratio of 2 gives twice the pixels), RGB32, masked when asked.
    static QImage preparePicture(const QImage &grabbed, int width, int height, bool circle);
    // Where the recording toolbars write: "CAP.mov" in the application data folder (made
    // when missing), never the working directory.
    static QString defaultOutputPath();

protected:
    void run() override;

private:
    QImage requestGrab();

    QRect m_rect;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_succeeded{false};
    std::atomic<qint64> m_written{0};
    std::atomic<qint64> m_dropped{0};
    QString m_outputPath;
    bool m_circle = false;
    Grabber m_grabber;
    Clock m_clock;
};
