#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

// Records a rectangle of the primary screen into a Motion-JPEG file, about 24 pictures a
// second, until told to stop. The screen is grabbed on the GUI thread (where Qt's screen
// grabbing belongs); this thread prepares and encodes each picture and stamps it with the
// time it was taken, so the file plays at the speed it was recorded. With the circle flag
// everything outside the inscribed ellipse is black.
class grabProgram : public QThread
{
public:
    // Takes the picture of a screen rectangle; runs on the GUI thread.
    using Grabber = std::function<QImage(const QRect &rect)>;
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    static constexpr int kMinPassMs = 41;

    grabProgram(const QRect &rect, const QString &outputPath, bool circle);
    ~grabProgram() override;

    void setDone(bool done) { m_done.store(done); }
    bool succeeded() const { return m_succeeded.load(); }
    // Before start (tests and benchmarks).
    void setGrabber(Grabber grabber) { m_grabber = std::move(grabber); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    static QPixmap toCircle(const QPixmap &picture, int width, int height);
    // A grabbed picture made ready for the encoder: exactly width x height (a screen with a
    // device pixel ratio of 2 gives twice the pixels), RGB32, masked when asked.
    static QImage preparePicture(const QImage &grabbed, int width, int height, bool circle);
    // Where the recording toolbars write: "CAP.mov" in the temporary folder.
    static QString defaultOutputPath();

protected:
    void run() override;

private:
    QImage requestGrab();

    QRect m_rect;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_succeeded{false};
    QString m_outputPath;
    bool m_circle = false;
    Grabber m_grabber;
    Clock m_clock;
};
