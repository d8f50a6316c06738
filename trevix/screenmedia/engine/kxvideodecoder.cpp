/*
 * Plays a video with two threads that meet at m_queue: the decoder loop takes frames from the core
 * and appends them, the pacer loop pops them, waits on the engine clock and calls the frame
 * handler. Flags under m_queueLock tell the pacer about range end, end of stream and failure. A
 * range change raises m_restartRequested, and the decoder loop then clears the queue, raises
 * m_generation and seeks. m_controlLock guards start, stop and the last error; where both locks
 * are held it is taken before m_queueLock. Two static helpers work outside these loops, each on a
 * core of its own.
 */
#include "kxvideodecoder.h"

#include <chrono>
#include <exception>
#include <system_error>

namespace {

// Bounds the decoder loop's sleeps. requestRestart signals m_controlCondition and not
// m_queueCondition, so a decoder thread waiting for room notices a restart when this wait runs
// out.
constexpr auto kRoomWait = std::chrono::milliseconds(10);
constexpr int64_t kPauseMs = 10;

} // namespace

KxVideoDecoder::KxVideoDecoder()
    : m_core(std::make_unique<KxVideoDecoderCore>())
    , m_clock(KxEngineClock::steady())
{
    m_core->setPoolDepth(1);
}

KxVideoDecoder::~KxVideoDecoder()
{
    // Both loops use m_core, so they have to end before it is destroyed.
    stop();
    m_core.reset();
}

void KxVideoDecoder::setClock(std::shared_ptr<KxEngineClock> clock)
{
    // The pacer calls m_clock without a null check, so a null argument selects the steady clock
    // instead.
    m_clock = clock ? std::move(clock) : KxEngineClock::steady();
}

void KxVideoDecoder::setWatchdogClock(std::shared_ptr<KxEngineClock> clock)
{
    m_core->setClock(std::move(clock));
}

bool KxVideoDecoder::open(const std::string &path, KxVideoOutputFormat format, std::string *err)
{
    // The loops must be out of the core before it opens another file. The key is copied first so
    // that m_controlLock is not held during the open; a key set later reaches the core with the
    // next open.
    stop();
    std::string key;
    {
        std::lock_guard<std::mutex> guard(m_controlLock);
        key = m_decryptionKey;
    }
    return m_core->open(path, format, key, err);
}

bool KxVideoDecoder::isOpen()
{
    return m_core->isOpen();
}

void KxVideoDecoder::close()
{
    stop();
    m_core->close();
}

void KxVideoDecoder::setDecryptionKey(const std::string &key)
{
    std::lock_guard<std::mutex> guard(m_controlLock);
    m_decryptionKey = key;
}

KxVideoInfo KxVideoDecoder::info()
{
    return m_core->info();
}

bool KxVideoDecoder::setViewfinder(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    return m_core->setViewfinder(width, height, red, green, blue);
}

void KxVideoDecoder::clearViewfinder()
{
    m_core->clearViewfinder();
}

bool KxVideoDecoder::setVideoRect(int x, int y, int width, int height)
{
    return m_core->setVideoRect(x, y, width, height);
}

void KxVideoDecoder::requestRestart()
{
    // The restart flag goes up before the abort, so a decodeNext cut short by the abort finds the
    // flag set and leaves the abort for the restart branch to clear. Notifying under the lock
    // closes the gap between the pacer testing the flags and falling asleep, in which a wake-up
    // would be lost.
    m_restartRequested.store(true);
    m_core->setAbortRequested(true);
    std::lock_guard<std::mutex> guard(m_controlLock);
    m_controlCondition.notify_all();
}

bool KxVideoDecoder::setPlaybackRange(int64_t startMs, int64_t endMs, KxPlaybackEndMode mode)
{
    // The start belongs to the range and the end does not, so an empty range such as 500 to 500 is
    // refused and the previous one stays in force.
    if (startMs < 0 || startMs >= endMs)
        return false;
    {
        std::lock_guard<std::mutex> guard(m_rangeLock);
        m_rangeSet = true;
        m_rangeStart = startMs;
        m_rangeEnd = endMs;
        m_endMode = mode;
    }
    requestRestart();
    return true;
}

void KxVideoDecoder::clearPlaybackRange()
{
    {
        std::lock_guard<std::mutex> guard(m_rangeLock);
        // Without a range the restart does not seek: queued frames are dropped and decoding goes
        // on from where the core stands.
        m_rangeSet = false;
    }
    requestRestart();
}

void KxVideoDecoder::setFrameHandler(FrameHandler handler)
{
    // After the swap wrapped holds the old handler. It is declared before the guard and so
    // destroyed after the unlock, which keeps the destructors of the handler's captures out of
    // m_handlerLock. A call already under way on the pacer holds its own reference and can still
    // finish after this returns.
    auto wrapped = std::make_shared<FrameHandler>(std::move(handler));
    std::lock_guard<std::mutex> guard(m_handlerLock);
    m_frameHandler.swap(wrapped);
}

void KxVideoDecoder::setEventHandler(EventHandler handler)
{
    auto wrapped = std::make_shared<EventHandler>(std::move(handler));
    std::lock_guard<std::mutex> guard(m_handlerLock);
    m_eventHandler.swap(wrapped);
}

void KxVideoDecoder::setPacingEnabled(bool enabled)
{
    m_pacingEnabled.store(enabled);
}

void KxVideoDecoder::setBufferedFrames(int count)
{
    // The result lies between 1 and 8: 12 becomes 8, while 1, 0 and -3 become 1. The core's pool
    // gets the same depth as the queue.
    const int clamped = count > 8 ? 8 : (count < 2 ? 1 : count);
    m_bufferedFrames = clamped;
    m_core->setPoolDepth(clamped);
}

bool KxVideoDecoder::onWorkerThread()
{
    // m_workerThread holds the pacer's id from the beginning of pacerLoop until leaveLoop. Outside
    // that time it is the default id, which matches no running thread.
    std::lock_guard<std::mutex> guard(m_controlLock);
    return m_workerThread == std::this_thread::get_id();
}

std::string KxVideoDecoder::lastError()
{
    {
        std::lock_guard<std::mutex> guard(m_controlLock);
        if (!m_lastError.empty())
            return m_lastError;
    }
    return m_core->lastError();
}

void KxVideoDecoder::applyRangeOnDecoder()
{
    bool set = false;
    int64_t startMs = 0;
    {
        std::lock_guard<std::mutex> guard(m_rangeLock);
        set = m_rangeSet;
        startMs = m_rangeStart;
    }
    // The seek runs on a copy of the range, so setPlaybackRange does not have to wait for it. The
    // abort raised by requestRestart is lowered last, after the seek, to let decodeNext run again.
    if (set)
        m_core->seekMs(startMs);
    m_core->setAbortRequested(false);
}

void KxVideoDecoder::clearQueueLocked()
{
    // Frames go back to their pool through their deleters.
    m_queue.clear();
}

bool KxVideoDecoder::start(std::string *err)
{
    std::lock_guard<std::mutex> control(m_controlLock);
    if (m_running.load())
        return true;
    if (!m_core->isOpen()) {
        m_lastError = "decoder not open";
        if (err)
            *err = m_lastError;
        return false;
    }
    // A run that ended by itself, at the end of the file for instance, leaves joinable threads
    // behind, and assigning to a joinable std::thread terminates the program. With m_running false
    // both loops have been through leaveLoop, so neither needs the lock held here.
    if (m_pacerThread.joinable())
        m_pacerThread.join();
    if (m_decoderThread.joinable())
        m_decoderThread.join();

    // The state of the last run is reset before the new threads exist. m_restartRequested is left
    // as it is, so a range set before start is applied by the first pass of the decoder loop.
    m_stopRequested.store(false);
    m_lastError.clear();
    {
        std::lock_guard<std::mutex> queue(m_queueLock);
        clearQueueLocked();
        m_rangeEnded = false;
        m_endOfFile = false;
        m_failed = false;
        m_pacerExited = false;
        m_queueReset = false;
    }
    m_exitCount = 0;
    m_anchored = false;
    m_core->setAbortRequested(false);
    // Set before the threads are created: set afterwards, it could overwrite the false of loops
    // that ended at once, and stop would wait without end.
    m_running.store(true);

    try {
        m_pacerThread = std::thread(&KxVideoDecoder::pacerLoop, this);
    } catch (const std::system_error &) {
        m_running.store(false);
        m_lastError = "worker thread spawn failed";
        if (err)
            *err = m_lastError;
        return false;
    }
    try {
        m_decoderThread = std::thread(&KxVideoDecoder::decoderLoop, this);
    } catch (const std::system_error &) {
        m_stopRequested.store(true);
        m_core->setAbortRequested(true);
        m_controlCondition.notify_all();
        {
            std::lock_guard<std::mutex> queue(m_queueLock);
            m_queueCondition.notify_all();
        }
        m_running.store(false);
        m_pacerThread.join();
        m_lastError = "decoder thread spawn failed";
        if (err)
            *err = m_lastError;
        return false;
    }
    return true;
}

void KxVideoDecoder::stop()
{
    std::thread::id worker;
    {
        std::lock_guard<std::mutex> guard(m_controlLock);
        worker = m_workerThread;
    }
    // The flags are raised first, then each condition is signalled under its own mutex, so a
    // thread that has just tested the flags and is about to sleep is still woken.
    auto signalStop = [this] {
        m_stopRequested.store(true);
        m_core->setAbortRequested(true);
        {
            std::lock_guard<std::mutex> guard(m_controlLock);
            m_controlCondition.notify_all();
        }
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_queueCondition.notify_all();
    };
    if (worker == std::this_thread::get_id()) {
        // From a handler on the pacer thread: the pacer leaves once the handler returns; a
        // later stop, start or the destructor on another thread joins.
        signalStop();
        return;
    }
    signalStop();
    std::unique_lock<std::mutex> control(m_controlLock);
    // Raised again because a start in progress may have reset the flag after the first signal.
    // start keeps m_controlLock until it returns, so it cannot do that between here and the wait.
    m_stopRequested.store(true);
    m_controlCondition.notify_all();
    {
        std::lock_guard<std::mutex> queue(m_queueLock);
        m_queueCondition.notify_all();
    }
    // The wait gives up m_controlLock, which both loops need in leaveLoop, and returns at once
    // when nothing is running.
    m_controlCondition.wait(control, [this] { return !m_running.load(); });
    std::thread pacer = std::move(m_pacerThread);
    std::thread decoder = std::move(m_decoderThread);
    if (pacer.joinable())
        pacer.join();
    if (decoder.joinable())
        decoder.join();
    std::lock_guard<std::mutex> queue(m_queueLock);
    clearQueueLocked();
}

void KxVideoDecoder::leaveLoop(bool pacer)
{
    // Each loop calls this as its last act. The first caller finds m_exitCount at 0 and the second
    // at 1, so m_running drops when both are out, whichever is first.
    std::lock_guard<std::mutex> guard(m_controlLock);
    if (m_exitCount++ >= 1)
        m_running.store(false);
    if (pacer)
        m_workerThread = std::thread::id();
    m_controlCondition.notify_all();
}

void KxVideoDecoder::decoderLoop()
{
    while (!m_stopRequested.load()) {
        try {
            // The order matters: the queue is emptied before m_generation rises, and this thread
            // pushes new frames after that. A frame the pacer popped earlier carries the old
            // number, by which waitUntilDue rejects it while pacing is on. m_queueReset asks the
            // pacer to drop its clock anchor, which belongs to that thread. The exchange clears
            // the request up front, so one that arrives meanwhile gets another pass.
            if (m_restartRequested.exchange(false)) {
                {
                    std::lock_guard<std::mutex> queue(m_queueLock);
                    clearQueueLocked();
                    m_rangeEnded = false;
                    m_endOfFile = false;
                    m_queueReset = true;
                }
                {
                    std::lock_guard<std::mutex> control(m_controlLock);
                    ++m_generation;
                    m_controlCondition.notify_all();
                }
                applyRangeOnDecoder();
                m_queueCondition.notify_all();
                continue;
            }

            {
                std::unique_lock<std::mutex> queue(m_queueLock);
                if (m_pacerExited)
                    break;
                // Range end and end of file count as full: decoding rests until the pacer has
                // played out the queue and either seeks back and clears the flag, or leaves.
                auto full = [this] {
                    return m_rangeEnded || m_endOfFile || static_cast<int>(m_queue.size()) >= m_bufferedFrames;
                };
                if (full()) {
                    m_queueCondition.wait_for(queue, kRoomWait, [&] {
                        return m_stopRequested.load() || m_pacerExited || !full();
                    });
                    continue;
                }
            }

            KxFramePtr frame;
            const KxDecodeStatus status = m_core->decodeNext(frame);
            switch (status) {
            case KxDecodeStatus::Frame: {
                bool set = false;
                int64_t endMs = 0;
                KxPlaybackEndMode mode = KxPlaybackEndMode::Loop;
                {
                    std::lock_guard<std::mutex> range(m_rangeLock);
                    set = m_rangeSet;
                    endMs = m_rangeEnd;
                    mode = m_endMode;
                }
                {
                    std::lock_guard<std::mutex> queue(m_queueLock);
                    // With a range ending at 2000 ms, a frame at 1960 is queued and one at 2000 is
                    // dropped and ends the pass. A frame with a negative time is queued whatever
                    // the range. In Stop mode the range end is treated like the end of the file.
                    if (set && frame->ptsMs() >= 0 && frame->ptsMs() >= endMs) {
                        frame.reset();
                        if (mode != KxPlaybackEndMode::Loop)
                            m_endOfFile = true;
                        else
                            m_rangeEnded = true;
                    } else {
                        m_queue.push_back(std::move(frame));
                    }
                }
                m_queueCondition.notify_all();
                break;
            }
            case KxDecodeStatus::EndOfStream: {
                {
                    std::lock_guard<std::mutex> queue(m_queueLock);
                    m_endOfFile = true;
                }
                m_queueCondition.notify_all();
                break;
            }
            case KxDecodeStatus::Interrupted:
                // An abort with no restart pending can be a late one: the loop served the restart
                // flag and lowered the abort before requestRestart had raised it. It is lowered
                // here, or decodeNext would go on being interrupted. With a restart pending it
                // stays up for the restart branch.
                if (m_stopRequested.load() || !m_core->isOpen())
                    goto leave;
                if (!m_restartRequested.load())
                    m_core->setAbortRequested(false);
                break;
            case KxDecodeStatus::NoFreeSlot: {
                std::unique_lock<std::mutex> queue(m_queueLock);
                // The pacer notifies when a handler has returned its frame, so the next
                // picture is decoded at once rather than at the next poll.
                m_queueCondition.wait_for(queue, kRoomWait, [this] {
                    return m_stopRequested.load() || m_pacerExited || m_restartRequested.load()
                        || m_core->pool()->freeSlotCount() > 0;
                });
                break;
            }
            case KxDecodeStatus::Failed: {
                // The text is stored before m_failed goes up, because the pacer reads m_lastError
                // as soon as it sees the flag.
                const std::string error = m_core->lastError();
                if (!error.empty()) {
                    std::lock_guard<std::mutex> control(m_controlLock);
                    m_lastError = error;
                }
                {
                    std::lock_guard<std::mutex> queue(m_queueLock);
                    m_failed = true;
                }
                m_queueCondition.notify_all();
                goto leave;
            }
            }
        } catch (const std::exception &exception) {
            // An exception that left the thread function would terminate the process. It becomes a
            // recorded error plus m_failed, which the pacer turns into the Error event.
            recordError(std::string("decoder internal exception: ") + exception.what());
            {
                std::lock_guard<std::mutex> queue(m_queueLock);
                m_failed = true;
            }
            m_queueCondition.notify_all();
            break;
        } catch (...) {
            recordError("decoder internal exception (unknown)");
            {
                std::lock_guard<std::mutex> queue(m_queueLock);
                m_failed = true;
            }
            m_queueCondition.notify_all();
            break;
        }
    }
leave:
    leaveLoop(false);
}

void KxVideoDecoder::shiftClock(int64_t rangeStart, int64_t rangeEnd)
{
    // Moves the anchor back by one range length, so the next pass follows the last without a gap.
    // With the wall anchor at 50000, the media anchor at 1000 and a range of 1000 to 3000, the
    // frame at 2960 is due at 51960. The media anchor then becomes -1000, and the frame at 1000 is
    // due at 52000.
    if (m_anchored)
        m_anchorPtsMs += rangeStart - rangeEnd;
}

void KxVideoDecoder::pacerLoop()
{
    {
        std::lock_guard<std::mutex> control(m_controlLock);
        m_workerThread = std::this_thread::get_id();
    }
    // These keep a range that yields nothing from looping for ever: emptyWraps counts wraps
    // without a delivered frame, eofWrapDone allows one seek back at end of stream until another
    // frame is delivered, and wrapFailures counts failed seeks in a row.
    bool deliveredSinceWrap = true;
    int emptyWraps = 0;
    bool eofWrapDone = false;
    int wrapFailures = 0;
    bool leave = false;

    enum class Step { None, Leave, Error, Deliver, Wrap, End };

    while (!m_stopRequested.load() && !leave) {
        KxFramePtr frame;
        try {
            Step step = Step::None;
            uint64_t generation = 0;
            {
                std::unique_lock<std::mutex> queue(m_queueLock);
                m_queueCondition.wait(queue, [this] {
                    return m_stopRequested.load() || !m_queue.empty() || m_rangeEnded || m_endOfFile || m_failed;
                });
                // The order of the tests is the priority: stop, then failure, which passes over
                // frames still queued, then the queue. The end flags count once the queue is
                // empty, so frames before a range end are played first.
                if (m_stopRequested.load()) {
                    step = Step::Leave;
                } else if (m_failed) {
                    step = Step::Error;
                } else if (!m_queue.empty()) {
                    frame = std::move(m_queue.front());
                    m_queue.pop_front();
                    // Read in the same locked section as the pop. Read later, it could already be
                    // the number of a new range while the frame is from the old one.
                    generation = m_generation.load();
                    // The first frame after a restart begins a new timeline: without an anchor,
                    // waitUntilDue makes it due at once.
                    if (m_queueReset) {
                        m_queueReset = false;
                        m_anchored = false;
                        eofWrapDone = false;
                        deliveredSinceWrap = true;
                        wrapFailures = 0;
                    }
                    step = Step::Deliver;
                } else if (m_rangeEnded) {
                    step = Step::Wrap;
                } else if (m_endOfFile) {
                    step = Step::End;
                }
            }
            m_queueCondition.notify_all();

            switch (step) {
            case Step::None:
                break;
            case Step::Leave:
                leave = true;
                break;
            case Step::Deliver: {
                if (waitUntilDue(frame->ptsMs(), generation)) {
                    std::shared_ptr<FrameHandler> handler;
                    {
                        // The handler runs on a shared copy with no lock held, so it may replace
                        // the handlers or call stop from inside itself. An empty std::function is
                        // stored behind a non-null pointer, hence the double test.
                        std::lock_guard<std::mutex> guard(m_handlerLock);
                        handler = m_frameHandler;
                    }
                    if (handler && *handler) {
                        try {
                            (*handler)(std::move(frame));
                        } catch (const std::exception &exception) {
                            failLoop(std::string("frame handler exception: ") + exception.what());
                            leave = true;
                            break;
                        } catch (...) {
                            failLoop("frame handler exception (unknown)");
                            leave = true;
                            break;
                        }
                    }
                    {
                        std::lock_guard<std::mutex> queue(m_queueLock);
                        m_queueCondition.notify_all();
                    }
                    emptyWraps = 0;
                    deliveredSinceWrap = true;
                    eofWrapDone = false;
                    wrapFailures = 0;
                }
                break;
            }
            case Step::Wrap: {
                int64_t startMs = 0;
                int64_t endMs = 0;
                {
                    std::lock_guard<std::mutex> range(m_rangeLock);
                    startMs = m_rangeStart;
                    endMs = m_rangeEnd;
                }
                const uint64_t generationBefore = m_generation.load();
                if (m_restartRequested.load())
                    break;
                std::string seekError;
                if (!m_core->seekMs(startMs, &seekError)) {
                    // Two failures in a row are retried after a short pause, the third ends
                    // playback. m_rangeEnded is still set, so the next pass arrives at this step
                    // again.
                    if (wrapFailures < 2) {
                        interruptiblePause();
                        ++wrapFailures;
                        break;
                    }
                    const std::string text = "playback range wrap failed: " + seekError;
                    recordError(seekError.empty() ? std::string() : text);
                    emitEvent(KxVideoEvent::Error, text);
                    leave = true;
                    break;
                }
                if (m_restartRequested.load())
                    break;
                // The decoder thread served a restart during this seek, so the seek may have moved
                // the core away from the new position. Another restart makes the decoder thread
                // seek again.
                if (m_generation.load() != generationBefore) {
                    m_restartRequested.store(true);
                    m_queueCondition.notify_all();
                    break;
                }
                // deliveredSinceWrap starts out true, so the first wrap is not counted. If no
                // frame arrives, the second and third raise emptyWraps to 2 and the fourth reports
                // the error.
                if (!deliveredSinceWrap) {
                    if (emptyWraps++ >= 2) {
                        const std::string text = "no frames inside playback range (endless wrap)";
                        recordError(text);
                        emitEvent(KxVideoEvent::Error, text);
                        leave = true;
                        break;
                    }
                }
                shiftClock(startMs, endMs);
                {
                    // Clearing the flag lets the decoder thread go on, so it has to come after the
                    // seek.
                    std::lock_guard<std::mutex> queue(m_queueLock);
                    m_rangeEnded = false;
                }
                m_queueCondition.notify_all();
                deliveredSinceWrap = false;
                wrapFailures = 0;
                break;
            }
            case Step::End: {
                bool set = false;
                int64_t startMs = 0;
                int64_t endMs = 0;
                KxPlaybackEndMode mode = KxPlaybackEndMode::Loop;
                {
                    std::lock_guard<std::mutex> range(m_rangeLock);
                    set = m_rangeSet;
                    startMs = m_rangeStart;
                    endMs = m_rangeEnd;
                    mode = m_endMode;
                }
                if (m_restartRequested.load())
                    break;
                bool seekTried = false;
                std::string seekError;
                // Reached when the stream ends before a looping range does. The clock moves by the
                // full range length, so the next pass begins where the range end would have been.
                // A second end of stream with no frame delivered in between goes on to Finished.
                if (set && mode == KxPlaybackEndMode::Loop && !eofWrapDone) {
                    seekTried = true;
                    if (m_core->seekMs(startMs, &seekError)) {
                        if (!m_restartRequested.load()) {
                            shiftClock(startMs, endMs);
                            {
                                std::lock_guard<std::mutex> queue(m_queueLock);
                                m_endOfFile = false;
                            }
                            m_queueCondition.notify_all();
                            eofWrapDone = true;
                        }
                        break;
                    }
                }
                if (m_restartRequested.load())
                    break;
                if (m_stopRequested.load()) {
                    leave = true;
                    break;
                }
                {
                    // A restart may have been served since this step was chosen, and it clears
                    // m_endOfFile. Playback then continues and Finished is not sent.
                    std::lock_guard<std::mutex> queue(m_queueLock);
                    if (m_restartRequested.load() || !m_endOfFile)
                        break;
                }
                emitEvent(KxVideoEvent::Finished, seekTried ? "eof wrap seek failed: " + seekError : std::string());
                leave = true;
                break;
            }
            case Step::Error: {
                std::string text;
                {
                    std::lock_guard<std::mutex> control(m_controlLock);
                    text = m_lastError;
                }
                emitEvent(KxVideoEvent::Error, text);
                leave = true;
                break;
            }
            }
        } catch (const std::exception &exception) {
            failLoop(std::string("worker internal exception: ") + exception.what());
            leave = true;
        } catch (...) {
            failLoop("worker internal exception (unknown)");
            leave = true;
        }
    }
    {
        // Set on each way out of the loop. After Finished or an error m_stopRequested may be
        // unset, and this flag is what ends the decoder loop.
        std::lock_guard<std::mutex> queue(m_queueLock);
        m_pacerExited = true;
    }
    m_queueCondition.notify_all();
    leaveLoop(true);
}

bool KxVideoDecoder::waitUntilDue(int64_t ptsMs, uint64_t generation)
{
    if (!m_pacingEnabled.load())
        return true;
    // The first frame sets the anchor and is due at once. With anchors of 50000 wall and 1000
    // media, a frame at 1040 is due at 50040, and one timed before the anchor is due immediately.
    // A false result makes the pacer drop the frame.
    if (!m_anchored) {
        m_anchorWallMs = m_clock->nowMs();
        m_anchorPtsMs = std::max<int64_t>(ptsMs, 0);
        m_anchored = true;
    }
    const int64_t due = m_anchorWallMs + std::max<int64_t>(ptsMs - m_anchorPtsMs, 0);
    std::unique_lock<std::mutex> control(m_controlLock);
    auto interrupted = [&] {
        return m_stopRequested.load() || m_restartRequested.load() || m_generation.load() != generation;
    };
    m_clock->waitUntil(control, m_controlCondition, due, interrupted);
    if (m_stopRequested.load() || m_restartRequested.load())
        return false;
    return m_generation.load() == generation;
}

bool KxVideoDecoder::interruptiblePause()
{
    std::unique_lock<std::mutex> control(m_controlLock);
    return m_clock->waitUntil(control, m_controlCondition, m_clock->nowMs() + kPauseMs,
                              [this] { return m_stopRequested.load() || m_restartRequested.load(); });
}

void KxVideoDecoder::emitEvent(KxVideoEvent event, const std::string &text)
{
    std::shared_ptr<EventHandler> handler;
    {
        std::lock_guard<std::mutex> guard(m_handlerLock);
        handler = m_eventHandler;
    }
    if (!handler || !*handler)
        return;
    // Exceptions from the event handler are dropped. failLoop gets here from catch blocks of
    // pacerLoop, where a further exception would leave the thread function and terminate the
    // process.
    try {
        (*handler)(event, text);
    } catch (...) {
    }
}

void KxVideoDecoder::failLoop(const std::string &text)
{
    recordError(text);
    emitEvent(KxVideoEvent::Error, text);
}

void KxVideoDecoder::recordError(const std::string &text)
{
    if (text.empty())
        return;
    std::lock_guard<std::mutex> guard(m_controlLock);
    m_lastError = text;
}

KxFramePtr KxVideoDecoder::decodeOneFrame(const std::string &path, KxVideoOutputFormat format, const std::string &key,
                                          int64_t positionMs, std::string *err)
{
    KxVideoDecoderCore core;
    core.setPoolDepth(1);
    std::string error;
    if (!core.open(path, format, key, &error)) {
        if (err)
            *err = error;
        return nullptr;
    }
    bool seekOk = true;
    // Positions of 0 and below skip the seek and take the first picture. After a failed seek the
    // loop below drops pictures before positionMs instead: for 500, those at 440 and 480 go and
    // 520 is returned.
    if (positionMs >= 1)
        seekOk = core.seekMs(positionMs);
    KxFramePtr frame;
    KxDecodeStatus status = KxDecodeStatus::Failed;
    for (;;) {
        // Declared inside the loop so that a rejected picture is released before the next
        // decodeNext; the pool is one deep.
        KxFramePtr next;
        status = core.decodeNext(next);
        if (status != KxDecodeStatus::Frame)
            break;
        if (seekOk || next->ptsMs() < 0 || next->ptsMs() >= positionMs) {
            frame = std::move(next);
            break;
        }
    }
    const std::string coreError = core.lastError();
    core.close();
    // An empty picture counts as a failure and gets the text of the last branch. On success err is
    // left untouched.
    if (frame && !frame->isEmpty())
        return frame;
    if (err) {
        if (status == KxDecodeStatus::Interrupted)
            *err = "decode interrupted";
        else if (status == KxDecodeStatus::EndOfStream)
            *err = positionMs > 0 ? "no frame at/after requested position" : "no decodable frame in stream";
        else
            *err = coreError.empty() ? "decode failed" : coreError;
    }
    return nullptr;
}

bool KxVideoDecoder::probeInfo(const std::string &path, const std::string &key, KxVideoInfo *out, std::string *err)
{
    if (!out) {
        if (err)
            *err = "out is null";
        return false;
    }
    KxVideoDecoderCore core;
    if (!core.open(path, KxVideoOutputFormat::Rgb24, key, err))
        return false;
    *out = core.info();
    core.close();
    return true;
}
