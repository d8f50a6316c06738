#pragma once

#include "kxlibrary/kxsimulatedaiccommandset.h"
#include "kxlibrary/kxsimulatedpresence.h"
#include "kxlibrary/kxsimulatedusbbus.h"

#include <deque>

// A fault the simulated boot loader produces once, at the n-th transaction (1-based count of
// command blocks since the device was made) or when its component data passes a byte count.
struct KXSimulatedAicFault
{
    enum class Kind { None, NoAnswer, Unplug, BadStatus, WrongCrc };
    Kind kind = Kind::None;
    int atTransaction = -1;
    qint64 atByte = -1;
    // The libusb code of an unplug: -1 I/O error, -4 no device, -9 pipe error.
    int unplugCode = -4;
};

// An ArtInChip boot loader on the simulated bus, byte-exact on the device side: HID 33C3:8899
// with 1024-byte reports, or USB 33C3:6677 with interface 0 of class 0xFF and bulk endpoints
// 0x02 and 0x81. It checks the command blocks (tags in sequence from each open, lengths) and
// the UPGC checksums, answers with UPGR and status blocks, and leaves the bus where the real
// one does: after "image.updater.spl" over USB (back in the updater stage on the same port)
// and after a reset (back as the application device).
class KXSimulatedAicBootloader : public KXSimulatedUsbDevice
{
public:
    enum class Link { Hid, Usb };

    struct Options
    {
        Link link = Link::Usb;
        int busNumber = 1;
        QList<int> portNumbers{2};
        KXSimulatedAicCommandSet::Settings commands;
        KXSimulatedAicCommandSet::Stage initialStage = KXSimulatedAicCommandSet::Stage::BootRom;
        // The HID boot loader reports the whole length as residue of an IN transaction.
        bool inResidueIsLength = true;
        // Enumerations the device stays away when it re-enumerates.
        int absentEnumerations = 1;
        // Tags start from 0 after each open; off, the first tag after an open may be any
        // number (a host that keeps counting across opens, as Burnlet does).
        bool tagsFromZeroAfterOpen = true;
        quint16 applicationVendorId = 0x5548;
        quint16 applicationProductId = 0x1028;
        QString applicationSerial = QStringLiteral("SIMAPP0001");
        int applicationInterface = 0;
        QByteArray applicationReportDescriptor;
        // Starts as the application device; a switch report (DeviceProtocol::bootloaderSwitch,
        // with or without a report id in front) sends it to its boot loader on
        // the same port.
        bool startInApplication = false;
        // When set, the reset that ends a burn writes each component the device holds into
        // this folder, one file named after the component, so another process can read what
        // the device got.
        QString flashFolder;
    };

    explicit KXSimulatedAicBootloader(const Options &options);
    static std::shared_ptr<KXSimulatedAicBootloader> attachToBus(const Options &options);

    // ---- What the device holds ----
    QMap<QString, QByteArray> flash() const;
    QMap<QString, quint32> flashCrc() const;
    QList<int> commandLog() const;
    QList<QByteArray> configurations() const;
    bool isApplication() const;
    // The HID reports the application device received, in order.
    QList<QByteArray> applicationReports() const;
    KXSimulatedAicCommandSet::Stage stage() const;
    int transactionCount() const;
    int bytesWritten() const;

    // ---- Faults and control ----
    void setFault(const KXSimulatedAicFault &fault);
    void setSettings(const KXSimulatedAicCommandSet::Settings &settings);
    // Off the bus for good (a cable pulled and not put back).
    void removeFromBus();

    // ---- KXSimulatedUsbDevice ----
    KXSimulatedUsbDescription description() const override;
    bool isPresent() const override;
    void onEnumerated() override;
    bool open() override;
    int hidWrite(const QByteArray &report) override;
    int hidRead(QByteArray &out, int maxLength) override;
    int bulkWrite(quint8 endpoint, const QByteArray &data, int *transferred) override;
    int bulkRead(quint8 endpoint, int length, QByteArray &out) override;

private:
    bool m_anyNextTag = false;
    enum class Phase { CommandBlock, DataOut, DataIn };
    enum class Return { None, Updater, BootRom, Application };

    // One OUT piece: a command block or data; false when the device refuses it.
    void takeOut(const QByteArray &bytes);
    void beginTransaction(const QByteArray &block);
    void finishOut();
    void queueStatus(quint8 status, quint32 residue);
    void handleEvents();
    int applicationWrite(const QByteArray &report);
    void leave(Return comeBackAs, int failureCode);
    bool checkFault(bool atTransaction);
    void restartSession();
    void saveFlash() const;

    Options m_options;
    mutable std::mutex m_mutex;
    KXSimulatedAicCommandSet m_commands;
    KXSimulatedAicFault m_fault;

    KXSimulatedPresence m_presence;
    bool m_application = false;
    QList<QByteArray> m_applicationReports;
    Return m_return = Return::None;
    int m_failureCode = 0;
    bool m_hung = false;
    bool m_leaveWhenDrained = false;

    Phase m_phase = Phase::CommandBlock;
    quint32 m_expectedTag = 0;
    quint32 m_tag = 0;
    bool m_tagOk = true;
    quint32 m_length = 0;
    QByteArray m_outData;
    quint8 m_forcedStatus = 0;
    std::deque<QByteArray> m_inQueue;
    int m_transactions = 0;
    int m_bytesWritten = 0;
};
