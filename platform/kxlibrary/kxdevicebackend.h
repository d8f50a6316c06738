#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QString>

#include <functional>

// What KXDevice asks of the interface it opens.
struct KXDeviceOpenRequest
{
    int vendorId = 0;
    int productId = 0;
    QString serialNumber;
    int usagePage = -1; // -1: any
    int usage = -1;     // -1: any
    quint8 reportId = 0;
    int mode = 1;
    int maxPacketFallback = 0;  // report size when the interface does not tell it
    uint reservedReportBytes = 0; // bytes at the end of every output report that carry no payload
};

// The transport under one KXDevice: a real HID interface or a simulated device.
// open/close run on the thread that owns the KXDevice; writeRecord and the version queries
// run on the device's writer thread, readReport on its reader thread, at the same time.
class KXDeviceBackend
{
public:
    enum class WriteStatus { Sent, Cancelled, Failed };
    enum class ReadStatus { Report, Timeout, Failed };
    using CancelCheck = std::function<bool()>;

    virtual ~KXDeviceBackend() = default;

    virtual bool open(const KXDeviceOpenRequest &request) = 0;
    virtual void close() = 0;
    virtual QString errorText() const = 0;
    // What the interface itself reports after opening.
    virtual QString serialNumber() const = 0;
    virtual int outputReportSize() const = 0;
    virtual bool canWrite() const = 0;

    // Sends one record; checks cancelled() between reports and stops when it turns true.
    virtual WriteStatus writeRecord(const ImageStruct &record, bool flag,
                                    const CancelCheck &cancelled) = 0;
    // Waits up to timeoutMs for one input report (without report id byte); a negative timeoutMs
    // waits until a report comes, the device fails or interruptRead is called (Timeout).
    virtual ReadStatus readReport(QByteArray &report, int timeoutMs) = 0;
    // Ends the wait of readReport on the reader thread, also one that has not begun yet; callable
    // from any thread. Cleared by open.
    virtual void interruptRead() = 0;

    // Asks the device; empty when it does not answer.
    virtual QString queryFirmwareVersion() = 0;
    virtual QString queryHardwareVersion() = 0;
};
