#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class KXActionCanvasLabel;

// The warning ("showAlert") and OK ("showOk") marks a plug-in puts on a key for a while.
// A key shows one mark at a time: a request while one shows changes nothing. The wait is a
// single-shot GUI timer bound to the key and owned by this object, so no job outlives the
// canvas or the key; the durations are injectable. At the start and at the end the key is
// written again, so the key image output, which asks markOf, shows the mark and then the
// key's own picture.
class PluginKeyMarks : public QObject
{
    Q_OBJECT

public:
    enum class Mark { None, Warning, Ok };
    // A warning stays about 5 to 6 s (1 s steps past 5001 ms), an OK about 5 s (0.1 s steps).
    static constexpr int kWarningDurationMs = 6000;
    static constexpr int kOkDurationMs = 5100;

    explicit PluginKeyMarks(QObject *parent = nullptr) : QObject(parent) {}

    void setDurations(int warningMs, int okMs)
    {
        m_warningMs = warningMs;
        m_okMs = okMs;
    }
    // False when the key already shows a mark (or is null).
    bool show(KXActionCanvasLabel *key, Mark mark);
    Mark markOf(const KXActionCanvasLabel *key) const { return m_marks.value(key, Mark::None); }
    bool isBusy(const KXActionCanvasLabel *key) const { return m_marks.contains(key); }

signals:
    // A key's mark changed (Mark::None when it ended); the key was written already.
    void sigMarkChanged(KXActionCanvasLabel *key, PluginKeyMarks::Mark mark);

private:
    void finish(const QPointer<KXActionCanvasLabel> &key);

    QHash<const KXActionCanvasLabel *, Mark> m_marks;
    int m_warningMs = kWarningDurationMs;
    int m_okMs = kOkDurationMs;
};
