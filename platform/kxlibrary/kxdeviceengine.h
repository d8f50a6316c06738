#pragma once

#include "kxlibrary/imagestruct.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class KXDevice;
class KXDeviceBackend;

// The send queue and the two threads of one open KXDevice. Records are queued in batches
// (one submit call, one batch) and sent by the writer thread in queue order; the reader
// thread polls for input reports. Results reach the KXDevice as calls posted to its thread.
class KXDeviceEngine
{
public:
    explicit KXDeviceEngine(KXDevice *owner);
    ~KXDeviceEngine();

    // Starts both threads on an open backend.
    void start(std::unique_ptr<KXDeviceBackend> backend);
    // Stops the threads: waits up to drainMs for queued records to go out (0: none), then
    // cancels the running transfer, drops the rest and closes the backend. Owner's thread only.
    void stop(int drainMs);
    // Counts the starts: a failure reported for an earlier connection carries an older number.
    quint64 session() const { return m_session; }

    // Returns false when the engine does not run (the records are dropped). A batch that is
    // one key's image (replaceKey: that key, -1: any other batch) takes the place of a batch
    // for the same key still waiting in the queue, so a key that changes faster than the
    // device is written shows its latest image without the ones in between.
    bool enqueue(const QList<ImageStruct> &records, bool flag, bool upload, bool direct, int replaceKey = -1);
    // As enqueue, for one key's image whose payload is made on the writer thread when the
    // batch's turn comes (encoding off the caller's thread, in queue order): encode gives the
    // first record's payload; an empty one sends nothing of the batch. A batch replaced while
    // it waits is never encoded. expectedBytes counts against the queue limit until then.
    bool enqueueEncoded(const QList<ImageStruct> &records, std::function<QByteArray()> encode, qint64 expectedBytes,
                        int replaceKey);
    // Runs a job on the writer thread in queue order (device queries).
    bool enqueueTask(std::function<void(KXDeviceBackend &)> task);

    // True when it dropped a record or stopped a running transfer.
    bool clear();
    void cancelUploads();
    void resetOverflow();
    int pendingRecords() const;
    bool busy() const;

    void setQueueLimitBytes(qint64 bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queueLimitBytes = bytes;
    }
    void setKeyEventsEnabled(bool on) { m_keyEvents = on; }
    void setReadReportsEnabled(bool on) { m_readReports = on; }

private:
    struct Batch
    {
        QList<ImageStruct> records;
        bool flag = false;
        bool upload = false;
        quint64 generation = 0;
        quint64 uploadGeneration = 0;
        qint64 bytes = 0;
        int replaceKey = -1;
        std::function<void(KXDeviceBackend &)> task;
        // Makes the first record's payload on the writer thread (enqueueEncoded).
        std::function<QByteArray()> encode;
    };

    void writerLoop();
    void readerLoop();
    void runBatch(const Batch &batch);
    void failUpload(const QString &message);
    bool push(Batch batch, bool direct);
    // Under m_mutex: puts the batch in the place of a waiting one for the same key.
    bool replaceWaiting(Batch &batch);
    // Signals are emitted on the owner's thread: every result is posted there, in order.
    template <typename Function>
    void post(Function &&function)
    {
        QMetaObject::invokeMethod(m_owner, std::forward<Function>(function), Qt::QueuedConnection);
    }

    KXDevice *m_owner;
    std::unique_ptr<KXDeviceBackend> m_backend;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Batch> m_queue;
    qint64 m_queuedBytes = 0;
    qint64 m_queueLimitBytes = 64ll * 1024 * 1024;
    bool m_overflowLatched = false;
    bool m_transferRunning = false;
    bool m_accepting = false;
    std::atomic<bool> m_stopWriter{false};
    std::atomic<bool> m_stopReader{false};
    std::atomic<bool> m_failed{false};
    std::atomic<quint64> m_generation{0};
    std::atomic<quint64> m_uploadGeneration{0};
    std::atomic<quint64> m_session{0};
    std::atomic<bool> m_keyEvents{false};
    std::atomic<bool> m_readReports{true};
    bool m_running = false;
    std::thread m_writer;
    std::thread m_reader;
};
