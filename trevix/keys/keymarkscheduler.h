#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

class KXActionCanvasLabel;

// Shows a plug-in's alert or confirmation on a key for a while: the key's warning (or OK)
// mark is set and the key sent, and when the time is up the mark is cleared and the key
// sent again. One mark at a time per key; a request while one runs changes nothing. The
// wait is a single-shot timer on the scheduler's (GUI) thread, so nothing outlives the
// canvas that owns the scheduler: destroyed early, the key stays marked and busy until
// clearThisImgStatus clears its flags.
class KeyMarkScheduler : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultDurationMs = 5001;

    explicit KeyMarkScheduler(QObject *parent = nullptr);

    void setDuration(int ms) { m_durationMs = ms; }

    // False when the key was busy with a mark already (nothing changes then).
    bool sendWarning(KXActionCanvasLabel *key);
    bool sendOk(KXActionCanvasLabel *key);
    // The key's picture with a mark (the alert or OK picture) drawn over the whole of it: what
    // the window and the device show while a mark is on.
    static QImage markedImage(const QImage &key, const QImage &mark);

private:
    bool show(KXActionCanvasLabel *key, bool warning);

    int m_durationMs = kDefaultDurationMs;
};
