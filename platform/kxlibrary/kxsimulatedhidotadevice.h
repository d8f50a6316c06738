#pragma once

#include "kxlibrary/kxsimulatedpresence.h"
#include "kxlibrary/kxsimulatedusbbus.h"

#include <deque>

// A device that upgrades itself over HID OTA, on the simulated bus: its vendor interface
// (3 unless set) takes 65-byte reports, echoes the handshake, answers the five commands over
// an A area (the running image) and a B area of 4 KiB pages, checks the body CRC on Finish,
// then leaves the bus and comes back running the new image, on a new hidraw node.
class KXSimulatedHidOtaDevice : public KXSimulatedUsbDevice
{
public:
    struct Options
    {
        int busNumber = 1;
        QList<int> portNumbers{6};
        quint16 vendorId = 0x6603;
        quint16 productId = 0x1022;
        QString serialNumber;
        int interfaceNumber = 3;
        quint8 reportId = 0;
        quint32 version = 0x01020304;
        quint32 startAddress = 0x00040000;
        quint32 areaSize = 0x40000;
        int absentEnumerations = 2;
        // Off: the device answers Finish but never restarts (stays on the bus).
        bool restartsAfterFinish = true;
    };

    // Once, at the n-th frame after the handshake (1-based).
    struct Fault
    {
        enum class Kind { None, NoAnswer, Unplug, Refuse, WrongEcho };
        Kind kind = Kind::None;
        int atFrame = -1;
    };

    explicit KXSimulatedHidOtaDevice(const Options &options);
    static std::shared_ptr<KXSimulatedHidOtaDevice> attachToBus(const Options &options);

    QByteArray runningImage() const;
    QByteArray areaB() const;
    int restarts() const;
    QList<quint8> opcodes() const;
    void setFault(const Fault &fault);
    void setRunningImage(const QByteArray &image);

    KXSimulatedUsbDescription description() const override;
    bool isPresent() const override;
    void onEnumerated() override;
    bool open() override;
    int hidWrite(const QByteArray &report) override;
    int hidRead(QByteArray &out, int maxLength) override;

private:
    void answer(quint8 result, quint8 opcode, const QByteArray &payload);
    void handle(const QByteArray &frame);

    Options m_options;
    mutable std::mutex m_mutex;
    Fault m_fault;
    KXSimulatedPresence m_presence;
    bool m_hung = false;
    bool m_leaveAfterAnswer = false;
    int m_node = 0;
    int m_frames = 0;
    int m_restarts = 0;
    QByteArray m_running;
    QByteArray m_areaB;
    QList<bool> m_erased;
    std::deque<QByteArray> m_output;
    QList<quint8> m_opcodes;
};
