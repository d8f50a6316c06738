#include "kxlibrary/kxdeviceengine.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxdevicebackend.h"
#include "kxlibrary/protocol/kxreportcodec.h"
#include "kxlibrary/urgentcall.h"

#include <QMetaObject>

#include <chrono>

namespace {

const QString kUploadCancelled = QStringLiteral("The upload was cancelled.");
const QString kUploadInterrupted = QStringLiteral("The device was closed during the upload.");

qint64 payloadBytes(const QList<ImageStruct> &records)
{
    qint64 total = 0;
    for (const ImageStruct &record : records)
        total += record.payload.size() + record.extraData1.size();
    return total;
}

} // namespace


KXDeviceEngine::KXDeviceEngine(KXDevice *owner) : m_owner(owner) {}

KXDeviceEngine::~KXDeviceEngine()
{
    stop(0);
}

void KXDeviceEngine::start(std::unique_ptr<KXDeviceBackend> backend)
{
    stop(0);
    m_backend = std::move(backend);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_queuedBytes = 0;
        m_overflowLatched = false;
        m_accepting = true;
        m_stopWriter = false;
    }
    m_stopReader = false;
    m_failed = false;
    ++m_session;
    m_running = true;
    m_writer = std::thread([this] { writerLoop(); });
    m_reader = std::thread([this] { readerLoop(); });
}

void KXDeviceEngine::stop(int drainMs)
{
    if (!m_running)
        return;
    std::deque<Batch> dropped;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_accepting = false;
        if (drainMs > 0 && !m_failed) {
            m_idle.wait_for(lock, std::chrono::milliseconds(drainMs),
                            [this] { return m_queue.empty() && !m_transferRunning; });
        }
        m_stopWriter = true;
        dropped.swap(m_queue);
        m_queuedBytes = 0;
        ++m_generation;
    }
    m_wake.notify_all();
    m_stopReader = true;
    if (m_backend)
        m_backend->interruptRead();
    if (m_writer.joinable())
        m_writer.join();
    if (m_reader.joinable())
        m_reader.join();
    for (const Batch &batch : dropped) {
        if (batch.upload)
            failUpload(kUploadInterrupted);
    }
    if (m_backend)
        m_backend->close();
    m_running = false;
}

bool KXDeviceEngine::push(Batch batch, bool direct)
{
    bool overflow = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_accepting || m_failed)
            return false;
        batch.generation = m_generation;
        batch.uploadGeneration = m_uploadGeneration;
        if (direct) {
            m_queuedBytes += batch.bytes;
            m_queue.push_front(std::move(batch));
        } else if (!replaceWaiting(batch)) {
            m_queuedBytes += batch.bytes;
            m_queue.push_back(std::move(batch));
        }
        if (m_queuedBytes > m_queueLimitBytes && !m_overflowLatched) {
            m_overflowLatched = true;
            overflow = true;
        }
    }
    m_wake.notify_one();
    if (overflow)
        post([owner = m_owner] { emit owner->sigTooMuchDataWaitingToBeSent(); });
    return true;
}

bool KXDeviceEngine::replaceWaiting(Batch &batch)
{
    if (batch.replaceKey < 0 || batch.upload || batch.task)
        return false;
    // Walking back over other keys' images only: moving this image ahead of them changes
    // nothing they show. Anything else (a command, a list, a task) keeps its place before
    // this image. The full-screen picture covers every key, so it is passed over by none.
    for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
        if (it->replaceKey < 0 || it->upload || it->task)
            return false;
        if (it->replaceKey == batch.replaceKey) {
            m_queuedBytes += batch.bytes - it->bytes;
            *it = std::move(batch);
            return true;
        }
        if (it->replaceKey == kFullScreenKeyIndex || batch.replaceKey == kFullScreenKeyIndex)
            return false;
    }
    return false;
}

bool KXDeviceEngine::enqueue(const QList<ImageStruct> &records, bool flag, bool upload, bool direct, int replaceKey)
{
    if (records.isEmpty())
        return m_running;
    Batch batch;
    batch.records = records;
    batch.flag = flag;
    batch.upload = upload;
    batch.bytes = payloadBytes(records);
    batch.replaceKey = (flag || upload || direct) ? -1 : replaceKey;
    return push(std::move(batch), direct);
}

bool KXDeviceEngine::enqueueEncoded(const QList<ImageStruct> &records, std::function<QByteArray()> encode,
                                    qint64 expectedBytes, int replaceKey)
{
    if (records.isEmpty() || !encode)
        return m_running;
    Batch batch;
    batch.records = records;
    batch.encode = std::move(encode);
    batch.bytes = expectedBytes;
    batch.replaceKey = replaceKey;
    return push(std::move(batch), false);
}

bool KXDeviceEngine::enqueueTask(std::function<void(KXDeviceBackend &)> task)
{
    Batch batch;
    batch.task = std::move(task);
    return push(std::move(batch), false);
}

bool KXDeviceEngine::clear()
{
    int droppedUploads = 0;
    bool dropped = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped = !m_queue.empty() || m_transferRunning;
        for (const Batch &batch : m_queue)
            droppedUploads += batch.upload ? 1 : 0;
        m_queue.clear();
        m_queuedBytes = 0;
        m_overflowLatched = false;
        ++m_generation; // the running transfer sees this and stops
    }
    m_idle.notify_all();
    for (int i = 0; i < droppedUploads; ++i)
        failUpload(kUploadCancelled);
    return dropped;
}

void KXDeviceEngine::cancelUploads()
{
    int droppedUploads = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->upload) {
                m_queuedBytes -= it->bytes;
                it = m_queue.erase(it);
                ++droppedUploads;
            } else {
                ++it;
            }
        }
        ++m_uploadGeneration;
    }
    for (int i = 0; i < droppedUploads; ++i)
        failUpload(kUploadCancelled);
}

void KXDeviceEngine::resetOverflow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_overflowLatched = false;
}

int KXDeviceEngine::pendingRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const Batch &batch : m_queue)
        count += batch.task ? 1 : int(batch.records.size());
    return count;
}

bool KXDeviceEngine::busy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_queue.empty() || m_transferRunning;
}

void KXDeviceEngine::failUpload(const QString &message)
{
    post([owner = m_owner, message] { emit owner->sigLogoUploadError(message); });
}

void KXDeviceEngine::writerLoop()
{
    post([owner = m_owner] { emit owner->sigWriteThreadHasStarted(); });
    for (;;) {
        Batch batch;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopWriter || !m_queue.empty(); });
            if (m_stopWriter)
                break;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
            m_queuedBytes -= batch.bytes;
            if (m_queue.empty())
                m_overflowLatched = false;
            m_transferRunning = true;
        }
        runBatch(batch);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_transferRunning = false;
        }
        m_idle.notify_all();
    }
}

void KXDeviceEngine::runBatch(const Batch &batch)
{
    if (m_failed) {
        if (batch.upload)
            failUpload(kUploadInterrupted);
        return;
    }
    if (batch.task) {
        batch.task(*m_backend);
        return;
    }
    if (batch.encode) {
        if (m_generation != batch.generation)
            return; // dropped (cleared or stopped) before its turn: not worth encoding
        Batch encoded = batch;
        encoded.encode = nullptr;
        encoded.records.first().payload = batch.encode();
        if (encoded.records.first().payload.isEmpty())
            return; // nothing fits: the key keeps what it shows, and nothing is written for it
        runBatch(encoded);
        return;
    }
    auto cancelled = [this, &batch] {
        return m_generation != batch.generation
            || (batch.upload && m_uploadGeneration != batch.uploadGeneration);
    };
    const int steps = int(batch.records.size());
    // The size limit guards the uploads handed over as such (boot logos, flag true); the
    // video records of the other uploads carry different send parameters, and their windows
    // check the size themselves.
    if (batch.upload && batch.flag) {
        const qint64 limit = batch.records.first().sendParameters[ImageStruct::UploadSizeLimit];
        if (limit > 0 && batch.bytes > limit) {
            // This signal is the batch's outcome on its own: the upload windows show their
            // size message for it, which a following error would overwrite.
            post([owner = m_owner] { emit owner->sigExceededLogoSizeLimit(); });
            return;
        }
    }
    if (batch.upload)
        post([owner = m_owner, steps] { emit owner->sigSetUploadProgressMaxSize(steps); });
    for (int i = 0; i < steps; ++i) {
        if (cancelled()) {
            if (batch.upload)
                failUpload(m_stopWriter ? kUploadInterrupted : kUploadCancelled);
            return;
        }
        const ImageStruct &record = batch.records.at(i);
        if (!record.isEmpty()) {
            const auto started = std::chrono::steady_clock::now();
            const auto status = m_backend->writeRecord(record, batch.flag, cancelled);
            const qint64 tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - started).count();
            const qint64 slowMs = record.sendParameters[ImageStruct::SlowWriteMs];
            if (status == KXDeviceBackend::WriteStatus::Sent && slowMs > 0 && tookMs > slowMs) {
                const QString text = QStringLiteral("Writing one record took %1 ms (command %2, %3 bytes).")
                                         .arg(tookMs).arg(record.command).arg(record.payload.size());
                post([owner = m_owner, text] { emit owner->sigErrorIOPending(text); });
            }
            if (status == KXDeviceBackend::WriteStatus::Cancelled) {
                if (batch.upload)
                    failUpload(m_stopWriter ? kUploadInterrupted : kUploadCancelled);
                return;
            }
            if (status == KXDeviceBackend::WriteStatus::Failed) {
                m_failed = true;
                const QString error = m_backend->errorText();
                if (batch.upload)
                    failUpload(error);
                post([owner = m_owner, error, session = quint64(m_session)] {
                    owner->handleTransportFailure(session, error);
                });
                return;
            }
        }
        if (batch.upload) {
            const int done = i + 1;
            post([owner = m_owner, done] { emit owner->sigUpdateLogoUploadProgress(done); });
        }
    }
    if (batch.upload)
        post([owner = m_owner] { emit owner->sigLogoUploaded(); });
}

void KXDeviceEngine::readerLoop()
{
    QByteArray report;
    while (!m_stopReader) {
        // Blocks until a report, a failure or stop's interruption: an idle device costs no wake-ups.
        const auto status = m_backend->readReport(report, -1);
        if (m_stopReader)
            break;
        if (status == KXDeviceBackend::ReadStatus::Timeout)
            continue;
        if (status == KXDeviceBackend::ReadStatus::Failed) {
            if (!m_failed.exchange(true)) {
                const QString error = m_backend->errorText();
                post([owner = m_owner, error, session = quint64(m_session)] {
                    owner->handleTransportFailure(session, error);
                });
            }
            m_wake.notify_all();
            return;
        }
        const QByteArray data = report;
        const bool forward = m_readReports;
        int code = 0, value = 0, link = 0;
        const bool isKey = m_keyEvents && KXReportCodec::decodeKeyEvent(data, &code, &value);
        const bool isLink = KXReportCodec::decodeLinkStatus(data, &link);
        // Input goes ahead of the GUI thread's queued work (repaints, queued calls), in its own
        // order: a key press must not wait for the pictures composed meanwhile.
        UrgentCall::post(m_owner, [owner = m_owner, data, forward, isKey, code, value, isLink, link] {
            if (forward)
                emit owner->sigReadData(data);
            if (isKey)
                emit owner->sigHandleKeyEvents(code, value);
            if (isLink)
                emit owner->sigNearLinkConnectStatus(link);
        });
    }
}
