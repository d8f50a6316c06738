#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

#include "screenmedia/editor/grabprogram.h"

// The recording thread of a recording toolbar, stopped without blocking the GUI thread:
// stop() only raises the thread's stop flag, and stopped() follows once the file is closed.
// A recording replaced by a new one goes on closing its file on its own and deletes itself
// when done. Destruction stops every recording still alive and waits for each a bounded
// time; one that has not ended by then is logged and deletes itself when it ends.
class RegionRecording : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<grabProgram *(const QRect &rect, const QString &path, bool circle)>;

    static constexpr int kDefaultDestructionWaitMs = 3000;

    explicit RegionRecording(QObject *parent = nullptr);
    ~RegionRecording() override;

    // Makes the recording threads (tests: one that is slow to stop); empty: grabProgram.
    static void setFactory(Factory factory);
    // How long destruction waits for a recording to end.
    static void setDestructionWaitMs(int ms);

    // Starts recording rect into path; a recording running still is stopped first.
    void start(const QRect &rect, const QString &path, bool circle);
    // Asks the current recording to stop and returns at once; no-op without one.
    void stop();
    // A recording was started and not yet asked to stop.
    bool isRecording() const { return m_current && !m_stopping; }
    // The current recording (running or closing its file), null without one.
    grabProgram *current() const { return m_current.data(); }
    // Recordings not yet ended (the current one and replaced ones).
    int aliveCount() const;

signals:
    // The current recording has ended: its file is closed (succeeded: finalised well).
    void stopped(bool succeeded);

private:
    // A recording nobody waits for any more deletes itself when it ends.
    void leaveToEnd(grabProgram *recorder);

    QPointer<grabProgram> m_current;
    QList<QPointer<grabProgram>> m_alive;
    bool m_stopping = false;
};
