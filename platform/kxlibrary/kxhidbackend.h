#pragma once

#include "kxlibrary/kxdevicebackend.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <mutex>

struct hid_device_info;

// Report sizes read from a HID report descriptor.
class KXHidReportDescriptor
{
public:
    enum class Kind { Input, Output, Feature };

    static KXHidReportDescriptor parse(const QByteArray &descriptor);
    // The descriptor of a hidraw node (/dev/hidrawN), read from sysfs; invalid when unreadable.
    static KXHidReportDescriptor forHidrawNode(const QString &devicePath);

    bool isValid() const { return m_valid; }
    // Bytes of the data of one report (without report id byte); 0 when there is none.
    int reportBytes(Kind kind, quint8 reportId) const;
    // Largest report of that kind over all report ids.
    int largestReportBytes(Kind kind) const;
    bool usesReportIds() const { return m_usesReportIds; }

private:
    bool m_valid = false;
    bool m_usesReportIds = false;
    QMap<QPair<int, int>, int> m_bits; // (kind, report id) -> bits
};

// A real device interface: chosen among hidapi's enumeration, then driven on its hidraw node
// with plain read, write, poll and ioctl calls. (hidapi keeps one error text per device that
// its read and write calls both replace, which is not safe from two threads at once.)
class KXHidBackend : public KXDeviceBackend
{
public:
    KXHidBackend() = default;
    ~KXHidBackend() override;

    bool open(const KXDeviceOpenRequest &request) override;
    void close() override;
    QString errorText() const override;
    QString serialNumber() const override { return m_serialNumber; }
    int outputReportSize() const override { return m_outputSize; }
    bool canWrite() const override { return m_outputSize > 0; }
    WriteStatus writeRecord(const ImageStruct &record, bool flag, const CancelCheck &cancelled) override;
    ReadStatus readReport(QByteArray &report, int timeoutMs) override;
    void interruptRead() override;
    QString queryFirmwareVersion() override;
    QString queryHardwareVersion() override;

    // Opens the node of an interface already chosen (what open does after the choice).
    bool openNode(const QString &nodePath, const KXDeviceOpenRequest &request);

    // Which enumerated interface an open request selects: the serial number must match when
    // given, usage page and usage when not -1; with neither given a vendor-defined usage page
    // is preferred. Returns nullptr when none fits.
    static const hid_device_info *selectInterface(const hid_device_info *list,
                                                  const KXDeviceOpenRequest &request);

    // Starts hidapi once per process; shutdown() ends it (after the event loop).
    static bool initializeLibrary();
    static void shutdownLibrary();

private:
    QString queryFeatureText(quint8 reportId);
    void setError(const QString &text) const;

    int m_fd = -1;
    int m_wakeFd = -1; // eventfd polled beside the device node: interruptRead ends a blocked read
    quint8 m_reportId = 0;
    bool m_numberedInput = false;
    int m_outputSize = 0;
    int m_inputSize = 0;
    uint m_reservedBytes = 0;
    QString m_serialNumber;
    QString m_path;
    mutable std::mutex m_errorMutex;
    mutable QString m_error;
};
