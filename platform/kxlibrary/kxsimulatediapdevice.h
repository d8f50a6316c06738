#pragma once

#include "kxlibrary/kxsimulatedpresence.h"
#include "kxlibrary/kxsimulatedusbbus.h"

#include <deque>

// A device with an IAP boot loader, on the simulated bus. In its application it answers 0xA0
// and re-enumerates on the same port as the boot loader 5548:1019 (release 0x0200), which
// takes the 0x5A commands: application address, begin, block address, 60-byte data reports
// with one answer per 1024-byte block, end, CRC-32/MPEG-2 over two blocks, and 0xA6, after
// which it returns to the application with the new image.
class KXSimulatedIapDevice : public KXSimulatedUsbDevice
{
public:
    struct Options
    {
        int busNumber = 1;
        QList<int> portNumbers{8};
        quint16 applicationVendorId = 0x5548;
        quint16 applicationProductId = 0x1001;
        QString serialNumber = QStringLiteral("IAP0001");
        quint32 applicationAddress = 0x08004000;
        quint32 flashSize = 0x40000;
        bool startInBootloader = false;
        int absentEnumerations = 1;
        // The application answers 0xA0 before it restarts (off: it restarts silently).
        bool acknowledgesEnterIap = true;
        // Answers with a report id byte 0x00 in front, as some hidapi back ends deliver.
        bool reportIdInFront = false;
    };

    struct Fault
    {
        enum class Kind { None, NoAnswer, Refuse, WrongCrc, Unplug };
        Kind kind = Kind::None;
        quint8 atCommand = 0; // the command with this code after the fault is set...
        int skip = 0;         // ...that follows this many others of that code
    };

    explicit KXSimulatedIapDevice(const Options &options);
    static std::shared_ptr<KXSimulatedIapDevice> attachToBus(const Options &options);

    bool inBootloader() const;
    QByteArray flash(quint32 address, int length) const;
    QList<quint8> commands() const;
    int applicationStarts() const;
    void setFault(const Fault &fault);

    KXSimulatedUsbDescription description() const override;
    bool isPresent() const override;
    void onEnumerated() override;
    bool open() override;
    int hidWrite(const QByteArray &report) override;
    int hidRead(QByteArray &out, int maxLength) override;

private:
    void answer(quint8 code, quint32 value = 0, bool accepted = true);
    void leaveFor(bool bootloader);
    void handle(const QByteArray &command);

    Options m_options;
    mutable std::mutex m_mutex;
    Fault m_fault;
    KXSimulatedPresence m_presence;
    bool m_bootloader = false;
    bool m_returnToBootloader = false;
    bool m_leaveAfterAnswer = false;
    bool m_hung = false;
    bool m_corruptCrc = false;
    quint32 m_blockAddress = 0;
    QByteArray m_block;
    QByteArray m_flash;
    QList<quint8> m_commands;
    std::deque<QByteArray> m_output;
    int m_applicationStarts = 0;
};
