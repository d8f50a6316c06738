#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class KXDeviceBackend;
class KXSimulatedMacroKeyboard;

// What a simulated device reports of itself.
struct KXSimulatedDeviceModel
{
    QString modelKey;
    int vendorId = 0x5548;
    int productId = 0x1028;
    QString serialNumber = QStringLiteral("SIM000001");
    int usagePage = 0xFFA0;
    int usage = 1;
    int interfaceNumber = 0;
    int releaseNumber = 0x0100;
    QString productString = QStringLiteral("Simulated stream controller");
    QString manufacturerString = QStringLiteral("Trevix");
    QString firmwareVersion = QStringLiteral("V3.0.1.1");
    QString hardwareVersion = QStringLiteral("V3");
    int reportSize = 512;
    bool writable = true;
    // How the model reports touches: the strips' "TP" reports, the card screens'
    // "ACK\0\0touch" reports, or the acknowledgement of a touch on a full-screen picture
    // ("ACK\0ARX" and the point) of the screens that report one, once per touch.
    enum class TouchReports { Strip, Screen, ScreenClick };
    TouchReports touchReports = TouchReports::Strip;
    // A dial pad's receiver answers its status request ("KEY" with "ST") with the link state of
    // its dial on code 0: 'C', connected, as a dial beside its receiver is.
    bool answersDialStatus = false;
};

// One request as the simulated device received it.
struct KXSimulatedRequest
{
    qint64 sequence = 0;
    ImageStruct record;
    bool flag = false;
    bool completed = false; // false: the transfer was stopped part-way
    qint64 receivedAtMs = 0; // monotonic clock (QDeadlineTimer::current) when it arrived
    qint64 receivedAtNs = 0; // the same clock in nanoseconds
    qint64 payloadSize = 0;  // bytes of the payload as it arrived
    bool payloadKept = true; // false: dropped to keep the record within its limits (record.payload empty)
};

// A device that lives in memory: records every request in order, answers queries and the
// command packets that devices acknowledge, and lets tests inject reports and unplug it.
// Thread-safe: the device's writer and reader threads and the test's thread use it at once.
class KXSimulatedDevice
{
public:
    explicit KXSimulatedDevice(const KXSimulatedDeviceModel &model);

    const KXSimulatedDeviceModel &model() const { return m_model; }
    bool isOpen() const;
    bool isUnplugged() const;

    // ---- The record ----
    QList<KXSimulatedRequest> requests() const;
    // Whether a request carried exactly this payload.
    bool hasReceived(const QByteArray &payload) const;
    qint64 requestCount() const;
    // Of those, the key images that arrived whole (counted with records kept or not).
    qint64 keyImageCount() const;
    void clearRequests();
    // Off: only count requests (long benchmark runs).
    void setKeepRecords(bool keep);
    // Bounds for a device that runs for long (the running program's): at most maxRequests
    // records, the oldest dropped first, and at most maxPayloadBytes of their payloads, the
    // oldest payloads dropped first (the record stays, payloadKept false). Negative: no bound.
    void setRecordLimits(int maxRequests, qint64 maxPayloadBytes);
    // Records dropped from the front by the limit since the last clear.
    qint64 droppedRequestCount() const;
    // One line per request, in order: the byte-exact account of what it received.
    QByteArray transcript() const;
    static QByteArray transcriptLine(const KXSimulatedRequest &request);
    // Waits until at least count requests have arrived; false on time-out.
    bool waitForRequests(qint64 count, int timeoutMs) const;

    // ---- Pacing: a held device takes no further report until released ----
    void holdWrites(bool hold);
    // Waits until a transfer is stopped at the hold; false on time-out.
    bool waitUntilWriteHeld(int timeoutMs) const;

    // ---- Input ----
    void injectReport(const QByteArray &report);
    void injectKeyEvent(int code, int value);
    void injectKnobEvent(int code, int value);
    // A touch in the model's own report form (touchReports): kind 0 pressed, 1 moved,
    // 2 released, 3 cancelled; x and y as the device counts them. A screen reports neither
    // time nor touch identifier; a full-screen click screen reports only the press.
    void injectTouch(int kind, int x, int y, quint32 deviceTime, quint16 touchId);
    void injectLinkStatus(int status);
    // Waits until the reader took every report injected so far.
    bool waitUntilInputTaken(int timeoutMs) const;
    // The device goes away: reads and writes fail with this text.
    void unplug(const QString &error = QStringLiteral("The device was unplugged."));
    // Plugged in again after unplug: it opens again, with what it kept (its records, its
    // macros, the layout it was told).
    void plugIn();

    // Reports the device sends after a command packet with this tag ("CHECK", "INFO", ...).
    void setReply(const QByteArray &tag, const QList<QByteArray> &reports);
    void setVersions(const QString &firmware, const QString &hardware);
    // Makes the device a keyboard with on-board macros in that transfer form (0 binary,
    // 1 JSON): it answers the macro packets from then on. Returns its macro slots.
    std::shared_ptr<KXSimulatedMacroKeyboard> enableMacroKeyboard(int mode);
    std::shared_ptr<KXSimulatedMacroKeyboard> macroKeyboard() const;

    // ---- Backend side ----
    bool attachBackend(QString *error);
    void detachBackend();
    enum class Outcome { Sent, Cancelled, Failed };
    Outcome receive(const ImageStruct &record, bool flag, const std::function<bool()> &cancelled);
    // 1: report, 0: time-out or interrupted, -1: failed. A negative timeoutMs waits until a report
    // comes, the device is unplugged or *interrupted turns true (wakeReaders tells the wait).
    int nextReport(QByteArray &report, int timeoutMs, const std::atomic<bool> *interrupted = nullptr);
    void wakeReaders();
    QString error() const;
    QString firmwareVersion() const;
    QString hardwareVersion() const;

private:
    // Drops what the record limits leave no room for; with the mutex held.
    void trimRecords();
    void answer(const ImageStruct &record);
    // The keyboard's answer to "INFO": its lights, key-cap style and the layout last set.
    QByteArray keyboardConfiguration() const;

    KXSimulatedDeviceModel m_model;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<KXSimulatedRequest> m_requests;
    qint64 m_requestCount = 0;
    qint64 m_keyImageCount = 0;
    bool m_keepRecords = true;
    int m_maxRequests = -1;
    qint64 m_maxPayloadBytes = -1;
    qint64 m_keptPayloadBytes = 0;
    int m_firstKeptPayload = 0; // index of the oldest record whose payload is kept
    qint64 m_droppedRequests = 0;
    bool m_held = false;
    int m_waitingAtHold = 0;
    bool m_open = false;
    bool m_unplugged = false;
    QString m_error;
    std::deque<QByteArray> m_input;
    QMap<QByteArray, QList<QByteArray>> m_replies;
    QString m_firmware;
    QString m_hardware;
    std::shared_ptr<KXSimulatedMacroKeyboard> m_macroKeyboard;
    // The layout a keyboard takes from "CPOS" ("W" or "M"); Windows until told.
    bool m_keyboardLayoutWindows = true;
    bool m_configurationReplaced = false; // a test gave its own "INFO" answer
};

// The simulated devices of this process. KXDevice opens one of them when its ids match, and
// KXDevice::getAllConnectedDevices lists them next to the real ones.
class KXSimulatedDeviceHub : public QObject
{
    Q_OBJECT

public:
    static KXSimulatedDeviceHub &instance();

    // Settings key that names the model to simulate at start ("" or missing: none).
    static QString settingKey() { return QStringLiteral("Device/SimulateDevice"); }
    // Command-line option that names the model to simulate.
    static QString commandLineOption() { return QStringLiteral("--simulate-device"); }
    // The models asked for, in order: each "--simulate-device <model>" or
    // "--simulate-device=<model>" (the option may be given more than once, one device each)
    // wins over the setting's value. Empty when neither names one; an empty value names none.
    static QStringList requestedModels(const QStringList &arguments, const QString &settingValue);
    // The first of them, or empty.
    static QString requestedModel(const QStringList &arguments, const QString &settingValue);
    // The value of the first "<option> <value>" or "<option>=<value>" among the arguments;
    // found tells whether the option is there at all.
    static QString optionValue(const QStringList &arguments, const QString &option, bool *found = nullptr);
    // The values of every occurrence, in order.
    static QStringList optionValues(const QStringList &arguments, const QString &option);

    std::shared_ptr<KXSimulatedDevice> attach(const KXSimulatedDeviceModel &model);
    // Unplugs a device and emits sigDeviceRemoved (as a USB removal reports it).
    void detach(const std::shared_ptr<KXSimulatedDevice> &device);
    // A detached device plugged in again (the same object, so it keeps its records and
    // state): listed and openable again, and sigDeviceArrived is emitted. Nothing when it is
    // attached already.
    void reattach(const std::shared_ptr<KXSimulatedDevice> &device);
    void detachAll();
    std::shared_ptr<KXSimulatedDevice> find(int vendorId, int productId, const QString &serialNumber) const;
    QList<std::shared_ptr<KXSimulatedDevice>> devices() const;

    // A backend on the matching simulated device, or nullptr when none matches.
    std::unique_ptr<KXDeviceBackend> createBackend(int vendorId, int productId, const QString &serialNumber) const;
    QList<QJsonObject> enumerationEntries() const;

signals:
    void sigDeviceArrived(int vendorId, int productId, const QString &serialNumber);
    void sigDeviceRemoved(int vendorId, int productId, const QString &serialNumber);

private:
    KXSimulatedDeviceHub() = default;
    mutable std::mutex m_mutex;
    QList<std::shared_ptr<KXSimulatedDevice>> m_devices;
};
