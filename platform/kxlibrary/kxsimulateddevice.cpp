/*
 * Stands in for a HID stream controller inside the process: records written by the host are logged
 * and answered with input reports. The hub holds the attached devices and makes a
 * KXSimulatedBackend for one of them, whose writes go to receive() and whose reads come from
 * nextReport(). receive() logs a record first and then lets answer() queue the replies stored for
 * its command tag, or those of the macro keyboard. Each device guards its changing state with one
 * mutex, and one condition variable serves readers, held writes and the waitUntil methods, so code
 * that changes what they wait for has to notify it.
 */
#include "kxlibrary/kxsimulateddevice.h"

#include "kxlibrary/kxsimulatedmacrokeyboard.h"

#include "kxlibrary/kxdevicebackend.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "kxlibrary/protocol/kxreportcodec.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

#include <algorithm>
#include <chrono>

namespace {

// A held write wakes this often to ask its cancel callback, which has no way of notifying the
// condition variable.
constexpr auto kHoldPoll = std::chrono::milliseconds(2);

QByteArray padded(QByteArray report, int size)
{
    // A report that is already longer passes through uncut.
    if (report.size() < size)
        report.append(QByteArray(size - report.size(), '\0'));
    return report;
}

QByteArray commandTag(const QByteArray &payload) { return DeviceProtocol::tagOf(payload); }

// Where a command packet's parameters begin (after "CRT", two zero bytes and the padded tag).
constexpr int kParameterOffset = 10;

int reportsFor(int bytes, int capacity)
{
    // Rounds up, so 1025 bytes in reports of 1024 take 2, while an empty part takes none. The
    // capacity must be at least 1.
    return bytes <= 0 ? 0 : (bytes + capacity - 1) / capacity;
}

// The backend KXDevice uses on a simulated device.
class KXSimulatedBackend : public KXDeviceBackend
{
public:
    explicit KXSimulatedBackend(std::shared_ptr<KXSimulatedDevice> device) : m_device(std::move(device)) {}
    // Frees the device when a backend is dropped without close(); otherwise its open mark would
    // stay and refuse the next backend.
    ~KXSimulatedBackend() override { close(); }

    bool open(const KXDeviceOpenRequest &request) override
    {
        const KXSimulatedDeviceModel &model = m_device->model();
        // A negative usage page or usage in the request means that any value will do.
        if ((request.usagePage >= 0 && request.usagePage != model.usagePage)
            || (request.usage >= 0 && request.usage != model.usage)) {
            m_error = QStringLiteral("The simulated device has no interface with usage page %1 and usage %2.")
                          .arg(request.usagePage).arg(request.usage);
            return false;
        }
        // An interruption stays set until here, so a backend that was interrupted can read
        // normally after it is opened again.
        m_interrupted = false;
        m_attached = m_device->attachBackend(&m_error);
        return m_attached;
    }
    void close() override
    {
        // A backend whose own open failed must not clear the open mark that another backend holds,
        // and a second close() does nothing.
        if (m_attached)
            m_device->detachBackend();
        m_attached = false;
    }
    // A failure of this backend's open comes before the device's text, which unplug() sets.
    QString errorText() const override { return m_error.isEmpty() ? m_device->error() : m_error; }
    QString serialNumber() const override { return m_device->model().serialNumber; }
    int outputReportSize() const override { return m_device->model().writable ? m_device->model().reportSize : 0; }
    bool canWrite() const override { return m_device->model().writable; }
    WriteStatus writeRecord(const ImageStruct &record, bool flag, const CancelCheck &cancelled) override
    {
        switch (m_device->receive(record, flag, cancelled)) {
        case KXSimulatedDevice::Outcome::Sent: return WriteStatus::Sent;
        case KXSimulatedDevice::Outcome::Cancelled: return WriteStatus::Cancelled;
        case KXSimulatedDevice::Outcome::Failed: break;
        }
        return WriteStatus::Failed;
    }
    ReadStatus readReport(QByteArray &report, int timeoutMs) override
    {
        // An interrupted read with nothing queued returns 0 and so looks like a timeout to the
        // caller.
        const int result = m_device->nextReport(report, timeoutMs, &m_interrupted);
        return result > 0 ? ReadStatus::Report : result == 0 ? ReadStatus::Timeout : ReadStatus::Failed;
    }
    void interruptRead() override
    {
        // The flag is set before the wake-up, so that a reader that wakes finds it. Until the next
        // open(), later reads no longer block either: they hand out what is queued and then report
        // a timeout.
        m_interrupted = true;
        m_device->wakeReaders();
    }
    QString queryFirmwareVersion() override { return m_device->firmwareVersion(); }
    QString queryHardwareVersion() override { return m_device->hardwareVersion(); }

private:
    std::shared_ptr<KXSimulatedDevice> m_device;
    bool m_attached = false;
    QString m_error;
    std::atomic<bool> m_interrupted{false};
};

} // namespace

// ---- KXSimulatedDevice ----

KXSimulatedDevice::KXSimulatedDevice(const KXSimulatedDeviceModel &model)
    : m_model(model), m_firmware(model.firmwareVersion), m_hardware(model.hardwareVersion)
{
    const int size = m_model.reportSize;
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    const QByteArray checkAck("ACK\0ARXCHECK", 12);
    QList<QByteArray> calibration;
    // One CHECK command is answered with 16 reports in a row: 15 progress steps and the closing
    // "OK".
    for (int step = 1; step <= 15; ++step)
        calibration << padded(checkAck + char(step) + char(3), size);
    calibration << padded(checkAck + "OK", size);
    m_replies.insert("CHECK", calibration);
    m_replies.insert("INFO", {keyboardConfiguration()});
    m_replies.insert("LINK", {KXReportCodec::linkStatusReport(1, size)});
    // Without this entry a KEY query gets no reply at all, and the host runs into its timeout.
    if (m_model.answersDialStatus)
        m_replies.insert("KEY", {KXReportCodec::keyEventReport(0, 'C', size)});
    if (m_model.modelKey == QLatin1String("Tolvane"))
        m_replies.insert("DIS", {padded(QByteArray("ACK\0\0CONSUC", 11), size)});
}

// Reads the layout without locking, so it is called from the constructor or with the mutex held.
QByteArray KXSimulatedDevice::keyboardConfiguration() const
{
    const QByteArray config = QJsonDocument(QJsonObject{
        {QStringLiteral("led_info"), QJsonObject{{QStringLiteral("brightness"), 3},
                                                 {QStringLiteral("mode"), 1},
                                                 {QStringLiteral("speed"), 2}}},
        {QStringLiteral("style"), 0},
        {QStringLiteral("os"), m_keyboardLayoutWindows ? QStringLiteral("Windows") : QStringLiteral("Mac")}})
                                  .toJson(QJsonDocument::Compact);
    return padded(QByteArray("DEVCFG\0", 7) + config, m_model.reportSize);
}

bool KXSimulatedDevice::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

bool KXSimulatedDevice::isUnplugged() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unplugged;
}

// Hands out a copy, so the caller can walk through it while further writes arrive.
QList<KXSimulatedRequest> KXSimulatedDevice::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Searches the log as it stands: a payload that was dropped by the limits, or that came while
// records were not kept, is not found. Cancelled writes do count.
bool KXSimulatedDevice::hasReceived(const QByteArray &payload) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_requests.cbegin(), m_requests.cend(),
                       [&payload](const KXSimulatedRequest &request) { return request.record.payload == payload; });
}

// Counts cancelled writes and those not kept in the log too, so it can exceed the size of
// requests().
qint64 KXSimulatedDevice::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestCount;
}

qint64 KXSimulatedDevice::keyImageCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keyImageCount;
}

// The list, its byte total and the index into it have to be reset together. Sequence numbers start
// from 0 again as well, since they come from the request count.
void KXSimulatedDevice::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_requestCount = 0;
    m_keyImageCount = 0;
    m_keptPayloadBytes = 0;
    m_firstKeptPayload = 0;
    m_droppedRequests = 0;
}

void KXSimulatedDevice::setKeepRecords(bool keep)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // While off, requests are still counted and answered, but not logged.
    m_keepRecords = keep;
}

// A negative limit means no limit, and 0 keeps nothing. The new limits apply at once to what is
// already logged.
void KXSimulatedDevice::setRecordLimits(int maxRequests, qint64 maxPayloadBytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxRequests = maxRequests;
    m_maxPayloadBytes = maxPayloadBytes;
    trimRecords();
}

qint64 KXSimulatedDevice::droppedRequestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_droppedRequests;
}

// With the mutex held.
void KXSimulatedDevice::trimRecords()
{
    // First whole requests go, oldest first, until the count fits; their payloads leave the byte
    // total with them.
    while (m_maxRequests >= 0 && m_requests.size() > m_maxRequests) {
        if (m_requests.first().payloadKept)
            m_keptPayloadBytes -= m_requests.first().record.payload.size();
        m_requests.removeFirst();
        // m_firstKeptPayload is a position in the list, the oldest request that may still hold its
        // payload, so it moves down by one with each removal from the front.
        m_firstKeptPayload = qMax(0, m_firstKeptPayload - 1);
        ++m_droppedRequests;
    }
    // Then payloads go while their requests stay. With a limit of 100 bytes and payloads of 60, 50
    // and 40, dropping the first leaves 90 and ends the loop. The index never returns to requests
    // already emptied, so trimming does not rescan the log on each write.
    while (m_maxPayloadBytes >= 0 && m_keptPayloadBytes > m_maxPayloadBytes && m_firstKeptPayload < m_requests.size()) {
        KXSimulatedRequest &oldest = m_requests[m_firstKeptPayload++];
        if (!oldest.payloadKept)
            continue;
        m_keptPayloadBytes -= oldest.record.payload.size();
        oldest.record.payload = QByteArray();
        oldest.payloadKept = false;
    }
}

// Fields at their default are left out, which keeps lines short and comparable. A plain request
// reads "3 cmd=2 key=5 flag=0/0 payload=01ff"; the two flags are the record's own and the one
// passed with the write. A dropped payload prints as empty.
QByteArray KXSimulatedDevice::transcriptLine(const KXSimulatedRequest &request)
{
    const ImageStruct &r = request.record;
    QByteArray line = QByteArray::number(request.sequence);
    line += " cmd=" + QByteArray::number(r.command);
    line += " key=" + QByteArray::number(r.keyIndex);
    line += " flag=" + QByteArray::number(int(r.flag)) + "/" + QByteArray::number(int(request.flag));
    if (!r.targetRect.isNull())
        line += " rect=" + QByteArray::number(r.targetRect.x()) + "," + QByteArray::number(r.targetRect.y())
              + "," + QByteArray::number(r.targetRect.width()) + "," + QByteArray::number(r.targetRect.height());
    if (r.extraValue1 || r.extraValue2)
        line += " extra=" + QByteArray::number(r.extraValue1) + "," + QByteArray::number(r.extraValue2);
    bool defaults = r.sendParameters == ImageStruct::kDefaultSendParameters;
    if (!defaults) {
        line += " params=";
        for (int i = 0; i < 9; ++i)
            line += (i ? "," : "") + QByteArray::number(r.sendParameters[size_t(i)]);
    }
    if (!r.extraData1.isEmpty())
        line += " data1=" + r.extraData1.toHex();
    if (!r.extraData2.isEmpty())
        line += " data2=" + r.extraData2.toHex();
    line += " payload=" + r.payload.toHex();
    if (!request.completed)
        line += " stopped";
    return line + "\n";
}

QByteArray KXSimulatedDevice::transcript() const
{
    QByteArray text;
    // Works on the copy from requests(), so the device is not locked while the text is built.
    for (const KXSimulatedRequest &request : requests())
        text += transcriptLine(request);
    return text;
}

// False after the timeout. The count rises before answer() runs, so the replies to the last
// request may not be queued yet when this returns.
bool KXSimulatedDevice::waitForRequests(qint64 count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_requestCount >= count; });
}

void KXSimulatedDevice::holdWrites(bool hold)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = hold;
    }
    // Lets a held write go on at once instead of at its next poll.
    m_changed.notify_all();
}

// True once a writer is parked in receive(); false when the timeout passes first.
bool KXSimulatedDevice::waitUntilWriteHeld(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_waitingAtHold > 0; });
}

// An empty queue means the reader has taken the last report, not that it has finished handling it.
// With nothing queued this returns true immediately.
bool KXSimulatedDevice::waitUntilInputTaken(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_input.empty(); });
}

// The queue accepts reports while no backend is open, but the next attachBackend() empties it, so
// inject after opening.
void KXSimulatedDevice::injectReport(const QByteArray &report)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input.push_back(report);
    }
    m_changed.notify_all();
}

void KXSimulatedDevice::injectKeyEvent(int code, int value)
{
    injectReport(KXReportCodec::keyEventReport(code, value, m_model.reportSize));
}

void KXSimulatedDevice::injectKnobEvent(int code, int value)
{
    // Knobs report through the same key-event reports, with the family's knob codes.
    injectKeyEvent(code, value);
}

void KXSimulatedDevice::injectTouch(int kind, int x, int y, quint32 deviceTime, quint16 touchId)
{
    // The model decides which report a touch becomes. The device time and touch id go into strip
    // reports and are ignored for the others.
    switch (m_model.touchReports) {
    case KXSimulatedDeviceModel::TouchReports::Screen:
        injectReport(KXReportCodec::screenTouchReport(kind, x, y, m_model.reportSize));
        break;
    case KXSimulatedDeviceModel::TouchReports::ScreenClick:
        // The screen acknowledges the touch once, when the finger comes down.
        if (kind == 0)
            injectReport(KXReportCodec::screenClickReport(x, y, m_model.reportSize));
        break;
    case KXSimulatedDeviceModel::TouchReports::Strip:
        injectReport(KXReportCodec::touchReport(kind, x, y, deviceTime, touchId, m_model.reportSize));
        break;
    }
}

void KXSimulatedDevice::injectLinkStatus(int status)
{
    injectReport(KXReportCodec::linkStatusReport(status, m_model.reportSize));
}

// Wakes readers and held writes, which then fail. Reports still queued are not delivered, because
// nextReport() looks at the unplugged state first.
void KXSimulatedDevice::unplug(const QString &error)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_unplugged = true;
        m_error = error;
    }
    m_changed.notify_all();
}

void KXSimulatedDevice::plugIn()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The open mark is left as it was: a backend that stayed open can carry on, and a new one
        // is refused until that one closes.
        m_unplugged = false;
        m_error.clear();
    }
    m_changed.notify_all();
}

// An empty list removes the reply, so the device stays silent for that tag. Reports already queued
// are unaffected.
void KXSimulatedDevice::setReply(const QByteArray &tag, const QList<QByteArray> &reports)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // From now on a layout command no longer rebuilds the INFO reply, which would overwrite the
    // one given here.
    if (tag == "INFO")
        m_configurationReplaced = true;
    if (reports.isEmpty())
        m_replies.remove(tag);
    else
        m_replies.insert(tag, reports);
}

void KXSimulatedDevice::setVersions(const QString &firmware, const QString &hardware)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firmware = firmware;
    m_hardware = hardware;
}

// One backend at a time. An unplugged device is reported with its unplug text, even if it is also
// still open.
bool KXSimulatedDevice::attachBackend(QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unplugged) {
        *error = m_error;
        return false;
    }
    if (m_open) {
        *error = QStringLiteral("The simulated device is already open.");
        return false;
    }
    m_open = true;
    // Reports left from an earlier session must not reach the new one.
    m_input.clear();
    return true;
}

void KXSimulatedDevice::detachBackend()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    m_changed.notify_all();
}

KXSimulatedDevice::Outcome KXSimulatedDevice::receive(const ImageStruct &record, bool flag,
                                                      const std::function<bool()> &cancelled)
{
    // Keeps the division in reportsFor() valid for a model with a report size of 0.
    const int capacity = qMax(1, m_model.reportSize);
    // Header and body start in reports of their own, so each is rounded up separately: 16 and 2050
    // bytes in reports of 1024 take 1 + 3 = 4.
    const int reports = reportsFor(int(KXReportCodec::recordHeader(record).size()), capacity)
                      + reportsFor(int(KXReportCodec::recordBody(record).size()), capacity);
    bool completed = true;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Each report is a point at which the write can be held, cancelled or cut off by an
        // unplug.
        for (int i = 0; i < reports && completed; ++i) {
            // The cancel callback runs with the mutex held, so it must not call methods of this
            // device that lock it; the mutex is not recursive.
            while (m_held && !m_unplugged && !(cancelled && cancelled())) {
                ++m_waitingAtHold;
                m_changed.notify_all();
                m_changed.wait_for(lock, kHoldPoll);
                --m_waitingAtHold;
            }
            // A write cut off by an unplug leaves no trace in the log or the counters, unlike a
            // cancelled one, which is logged as not completed.
            if (m_unplugged)
                return Outcome::Failed;
            if (cancelled && cancelled())
                completed = false;
        }
        KXSimulatedRequest request;
        request.sequence = m_requestCount++;
        request.flag = flag;
        request.completed = completed;
        // Both times come from a single clock reading, so they describe the same moment.
        const QDeadlineTimer now = QDeadlineTimer::current();
        request.receivedAtMs = now.deadline();
        request.receivedAtNs = now.deadlineNSecs();
        // Stored apart from the record, so the size is still known after trimRecords() has dropped
        // the payload.
        request.payloadSize = record.payload.size();
        if (completed && record.command == ImageStructCommand::KeyImage)
            ++m_keyImageCount;
        if (m_keepRecords) {
            request.record = record;
            m_requests.append(request);
            m_keptPayloadBytes += record.payload.size();
            trimRecords();
        }
    }
    m_changed.notify_all();
    if (!completed)
        return Outcome::Cancelled;
    // Has to run after the lock is released, because answer() takes the same mutex. A cancelled
    // write never gets here and so has no reply.
    answer(record);
    return Outcome::Sent;
}

// Any mode other than MacroModeJson gives the binary keyboard. A second call replaces the
// keyboard, and one returned earlier no longer receives commands.
std::shared_ptr<KXSimulatedMacroKeyboard> KXSimulatedDevice::enableMacroKeyboard(int mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_macroKeyboard = std::make_shared<KXSimulatedMacroKeyboard>(
        m_model.reportSize, mode == MacroModeJson ? MacroModeJson : MacroModeBinary);
    return m_macroKeyboard;
}

std::shared_ptr<KXSimulatedMacroKeyboard> KXSimulatedDevice::macroKeyboard() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_macroKeyboard;
}

void KXSimulatedDevice::answer(const ImageStruct &record)
{
    if (record.command != ImageStructCommand::CommandPacket)
        return;
    // The macro keyboard sees each command packet first; the stored replies are used when it does
    // not take the packet. The local shared pointer keeps it alive if it is replaced meanwhile,
    // and take() runs without the device's mutex.
    if (const std::shared_ptr<KXSimulatedMacroKeyboard> macros = macroKeyboard()) {
        QList<QByteArray> reports;
        if (macros->take(record.payload, &reports)) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (const QByteArray &report : reports)
                    m_input.push_back(report);
            }
            m_changed.notify_all();
            return;
        }
    }
    const QByteArray tag = commandTag(record.payload);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A keyboard keeps the layout it was told and reports it in its configuration.
        if (tag == "CPOS" && record.payload.size() > kParameterOffset) {
            // The byte after the tag field holds the layout: 'M' selects Mac and any other value
            // Windows. The size test above guarantees that byte 10 exists.
            m_keyboardLayoutWindows = record.payload.at(kParameterOffset) != 'M';
            if (!m_configurationReplaced)
                m_replies.insert("INFO", {keyboardConfiguration()});
        }
        // A tag without a stored reply is left unanswered, as is a packet without a tag.
        const auto it = m_replies.constFind(tag);
        if (tag.isEmpty() || it == m_replies.cend())
            return;
        // All reports of a reply are queued under one lock, so an injected report cannot land
        // between them.
        for (const QByteArray &report : it.value())
            m_input.push_back(report);
    }
    m_changed.notify_all();
}

void KXSimulatedDevice::wakeReaders()
{
    // interruptRead() sets its flag outside this mutex. Taking the mutex before notifying closes
    // the gap in which a reader has checked the flag but is not waiting yet and would miss the
    // wake-up.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

// Returns 1 with a report, 0 when the time ran out or the read was interrupted, and -1 when
// unplugged. A negative timeout waits without limit.
int KXSimulatedDevice::nextReport(QByteArray &report, int timeoutMs, const std::atomic<bool> *interrupted)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto ready = [&] { return m_unplugged || !m_input.empty() || (interrupted && *interrupted); };
    if (timeoutMs < 0)
        m_changed.wait(lock, ready);
    else
        m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    if (m_unplugged)
        return -1;
    // Tested after the wait rather than relying on its outcome, so a queued report is still
    // delivered after an interruption.
    if (m_input.empty())
        return 0;
    report = m_input.front();
    m_input.pop_front();
    // Wakes waitUntilInputTaken(), which waits for the queue to run empty.
    m_changed.notify_all();
    return 1;
}

QString KXSimulatedDevice::error() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

QString KXSimulatedDevice::firmwareVersion() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firmware;
}

QString KXSimulatedDevice::hardwareVersion() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hardware;
}

// ---- KXSimulatedDeviceHub ----

KXSimulatedDeviceHub &KXSimulatedDeviceHub::instance()
{
    // Built on first use; C++ makes this initialisation safe when several threads arrive at once.
    static KXSimulatedDeviceHub hub;
    return hub;
}

// Accepts both "option value" and "option=value", in the order given. An option at the very end
// yields an empty value, so the caller can tell it was present.
QStringList KXSimulatedDeviceHub::optionValues(const QStringList &arguments, const QString &option)
{
    QStringList values;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == option) {
            values.append(i + 1 < arguments.size() ? arguments.at(i + 1).trimmed() : QString());
            // The value is skipped so that it is not examined as an option itself.
            ++i;
        } else if (argument.startsWith(option + QLatin1Char('='))) {
            values.append(argument.mid(option.size() + 1).trimmed());
        }
    }
    return values;
}

QString KXSimulatedDeviceHub::optionValue(const QStringList &arguments, const QString &option, bool *found)
{
    const QStringList values = optionValues(arguments, option);
    // Separates an option given with an empty value from one not given, as both return an empty
    // string.
    if (found)
        *found = !values.isEmpty();
    return values.isEmpty() ? QString() : values.first();
}

QStringList KXSimulatedDeviceHub::requestedModels(const QStringList &arguments, const QString &settingValue)
{
    const QStringList given = optionValues(arguments, commandLineOption());
    QStringList models;
    // The setting counts when the option is absent. An option given with an empty value therefore
    // overrides the setting and yields no models.
    for (const QString &model : given.isEmpty() ? QStringList{settingValue.trimmed()} : given) {
        if (!model.isEmpty())
            models.append(model);
    }
    return models;
}

QString KXSimulatedDeviceHub::requestedModel(const QStringList &arguments, const QString &settingValue)
{
    return requestedModels(arguments, settingValue).value(0);
}

std::shared_ptr<KXSimulatedDevice> KXSimulatedDeviceHub::attach(const KXSimulatedDeviceModel &model)
{
    auto device = std::make_shared<KXSimulatedDevice>(model);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_devices.append(device);
    }
    // Emitted after the device is listed and the lock released, so a directly connected slot can
    // already find it and call the hub.
    emit sigDeviceArrived(model.vendorId, model.productId, model.serialNumber);
    return device;
}

void KXSimulatedDeviceHub::detach(const std::shared_ptr<KXSimulatedDevice> &device)
{
    if (!device)
        return;
    bool removed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Decides about the signal below: detaching the same device twice announces its removal
        // once.
        removed = m_devices.removeAll(device) > 0;
    }
    // A device that was unplugged earlier keeps the error text it was given then.
    if (!device->isUnplugged())
        device->unplug();
    if (removed)
        emit sigDeviceRemoved(device->model().vendorId, device->model().productId, device->model().serialNumber);
}

void KXSimulatedDeviceHub::reattach(const std::shared_ptr<KXSimulatedDevice> &device)
{
    if (!device)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A device still in the list is left alone, even if it was unplugged there directly;
        // plugIn() is the way back for that one.
        if (m_devices.contains(device))
            return;
        // Takes the device's mutex while the hub's is held. Code that took them in the opposite
        // order could deadlock.
        device->plugIn();
        m_devices.append(device);
    }
    emit sigDeviceArrived(device->model().vendorId, device->model().productId, device->model().serialNumber);
}

void KXSimulatedDeviceHub::detachAll()
{
    // Loops over a copy, since detach() changes the list and locks the hub's mutex itself.
    for (const auto &device : devices())
        detach(device);
}

std::shared_ptr<KXSimulatedDevice> KXSimulatedDeviceHub::find(int vendorId, int productId,
                                                              const QString &serialNumber) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &device : m_devices) {
        const KXSimulatedDeviceModel &model = device->model();
        // An empty serial number matches any device of that vendor and product, and the first one
        // attached wins.
        if (model.vendorId == vendorId && model.productId == productId
            && (serialNumber.isEmpty() || model.serialNumber == serialNumber))
            return device;
    }
    return nullptr;
}

QList<std::shared_ptr<KXSimulatedDevice>> KXSimulatedDeviceHub::devices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices;
}

std::unique_ptr<KXDeviceBackend> KXSimulatedDeviceHub::createBackend(int vendorId, int productId,
                                                                     const QString &serialNumber) const
{
    auto device = find(vendorId, productId, serialNumber);
    if (!device)
        return nullptr;
    // The backend shares ownership, so the device outlives its removal from the hub, and reads
    // then fail instead of touching freed memory. It still has to be opened.
    return std::make_unique<KXSimulatedBackend>(device);
}

QList<QJsonObject> KXSimulatedDeviceHub::enumerationEntries() const
{
    QList<QJsonObject> entries;
    // Lists what is attached to the hub, including a device that was unplugged without being
    // detached. Paths are built from the serial number, so devices sharing one also share a path.
    for (const auto &device : devices()) {
        const KXSimulatedDeviceModel &model = device->model();
        entries << QJsonObject{
            {QStringLiteral("VID"), model.vendorId},
            {QStringLiteral("PID"), model.productId},
            {QStringLiteral("UsagePage"), model.usagePage},
            {QStringLiteral("Usage"), model.usage},
            {QStringLiteral("InterfaceNumber"), model.interfaceNumber},
            {QStringLiteral("ReleaseNumber"), model.releaseNumber},
            {QStringLiteral("SerialNumber"), model.serialNumber},
            {QStringLiteral("ProductString"), model.productString},
            {QStringLiteral("ManufacturerString"), model.manufacturerString},
            {QStringLiteral("Path"), QStringLiteral("simulated:%1").arg(model.serialNumber)},
            {QStringLiteral("Simulated"), true},
        };
    }
    return entries;
}
