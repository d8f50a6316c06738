#include "screenmedia/editor/regionrecording.h"

#include "screenmedia/editor/grabprogram.h"

#include <QDeadlineTimer>
#include <QDebug>

namespace {

RegionRecording::Factory &factory()
{
    static RegionRecording::Factory f;
    return f;
}

int &destructionWait()
{
    static int ms = RegionRecording::kDefaultDestructionWaitMs;
    return ms;
}

} // namespace

RegionRecording::RegionRecording(QObject *parent) : QObject(parent) {}

RegionRecording::~RegionRecording()
{
    for (const QPointer<grabProgram> &recorder : std::as_const(m_alive)) {
        if (recorder)
            recorder->setDone(true);
    }
    const QDeadlineTimer deadline(destructionWait());
    for (const QPointer<grabProgram> &recorder : std::as_const(m_alive)) {
        if (!recorder)
            continue;
        if (recorder->wait(deadline)) {
            delete recorder.data();
            continue;
        }
        // Never an endless wait on the GUI thread: it goes when it ends.
        leaveToEnd(recorder);
        qWarning().noquote() << "Screen recording still closing" << recorder->outputPath() << "after"
                             << destructionWait() << "ms; it is left to end on its own";
    }
}

void RegionRecording::setFactory(Factory f)
{
    factory() = std::move(f);
}

void RegionRecording::setDestructionWaitMs(int ms)
{
    destructionWait() = ms;
}

int RegionRecording::aliveCount() const
{
    int count = 0;
    for (const QPointer<grabProgram> &recorder : m_alive)
        count += recorder ? 1 : 0;
    return count;
}

void RegionRecording::leaveToEnd(grabProgram *recorder)
{
    disconnect(recorder, nullptr, this, nullptr);
    connect(recorder, &QThread::finished, recorder, &QObject::deleteLater);
    if (recorder->isFinished()) // ended before the connection
        recorder->deleteLater();
}

void RegionRecording::start(const QRect &rect, const QString &path, bool circle)
{
    stop();
    // A replaced recording closes its file without telling anybody.
    if (m_current)
        leaveToEnd(m_current);
    m_alive.removeAll(QPointer<grabProgram>());
    grabProgram *recorder = factory() ? factory()(rect, path, circle) : new grabProgram(rect, path, circle);
    m_current = recorder;
    m_stopping = false;
    m_alive.append(recorder);
    // Deleted here (not by a connection of its own), so it is still there to be asked.
    connect(recorder, &QThread::finished, this, [this, recorder] {
        const bool succeeded = recorder->succeeded();
        recorder->deleteLater();
        if (recorder != m_current)
            return;
        m_current.clear();
        m_stopping = false;
        emit stopped(succeeded);
    });
    recorder->start(QThread::InheritPriority);
}

void RegionRecording::stop()
{
    if (!m_current || m_stopping)
        return;
    m_stopping = true;
    m_current->setDone(true);
}
