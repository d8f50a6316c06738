/*
 * Plays a USB device that is either a boot loader, reached by HID reports or bulk transfers, or an
 * application that can be switched to the boot loader. Host writes reach takeOut, which starts a
 * transaction from a command block or collects its data; m_commands carries out the command, and
 * data and status wait in m_inQueue for hidRead or bulkRead. A restart goes through leave, which
 * notes in m_return what to come back as, and onEnumerated completes it. The calls from outside
 * lock m_mutex, a plain mutex, so the helpers behind them run with it held and must not lock it
 * again.
 */
#include "kxlibrary/kxsimulatedaicbootloader.h"

#include "aiccommandblockwrapper.h"
#include "aiccommandstatuswrapper.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QDir>
#include <QSaveFile>

namespace {
constexpr int kReportSize = 1024;
// Negative results of bulkWrite and bulkRead, where 0 is success. kNoDevice is also the usual
// failure code passed to leave.
constexpr int kNoDevice = -4;
constexpr int kTimeout = -7;
constexpr int kPipe = -9;
}

KXSimulatedAicBootloader::KXSimulatedAicBootloader(const Options &options)
    : m_options(options)
    , m_commands(options.commands)
{
    // The USB link turns this on whatever the caller chose; setSettings does the same, so later
    // settings cannot turn it off.
    if (options.link == Link::Usb)
        m_options.commands.refuseTargetsInBootRom = true;
    m_commands.setSettings(m_options.commands);
    m_commands.setStage(options.initialStage);
    m_application = options.startInApplication;
}

std::shared_ptr<KXSimulatedAicBootloader> KXSimulatedAicBootloader::attachToBus(const Options &options)
{
    auto device = std::make_shared<KXSimulatedAicBootloader>(options);
    KXSimulatedUsbBus::instance().attach(device);
    return device;
}

QMap<QString, QByteArray> KXSimulatedAicBootloader::flash() const
{
    // Returned as a copy taken under the lock, so the caller can examine it while the host side
    // goes on.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands.flash();
}

QMap<QString, quint32> KXSimulatedAicBootloader::flashCrc() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands.flashCrc();
}

QList<int> KXSimulatedAicBootloader::commandLog() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands.commandLog();
}

QList<QByteArray> KXSimulatedAicBootloader::configurations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands.configurations();
}

QList<QByteArray> KXSimulatedAicBootloader::applicationReports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_applicationReports;
}

bool KXSimulatedAicBootloader::isApplication() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_application;
}

KXSimulatedAicCommandSet::Stage KXSimulatedAicBootloader::stage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands.stage();
}

int KXSimulatedAicBootloader::transactionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transactions;
}

int KXSimulatedAicBootloader::bytesWritten() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytesWritten;
}

void KXSimulatedAicBootloader::setFault(const KXSimulatedAicFault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
}

void KXSimulatedAicBootloader::setSettings(const KXSimulatedAicCommandSet::Settings &settings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options.commands = settings;
    if (m_options.link == Link::Usb)
        m_options.commands.refuseTargetsInBootRom = true;
    m_commands.setSettings(m_options.commands);
}

void KXSimulatedAicBootloader::removeFromBus()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unlike leave, this sets no m_return, as no comeback is planned.
    m_presence.leaveForGood();
    m_failureCode = kNoDevice;
}

KXSimulatedUsbDescription KXSimulatedAicBootloader::description() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KXSimulatedUsbDescription description;
    description.busNumber = m_options.busNumber;
    description.portNumbers = m_options.portNumbers;
    // The same object describes itself as two different devices, so a host that waits for the
    // switch has to look for other ids after the restart.
    if (m_application) {
        description.vendorId = m_options.applicationVendorId;
        description.productId = m_options.applicationProductId;
        description.serialNumber = m_options.applicationSerial;
        description.product = QStringLiteral("Simulated application");
        description.hasHidInterface = true;
        description.hidInterfaceNumber = m_options.applicationInterface;
        description.reportDescriptor = m_options.applicationReportDescriptor;
        return description;
    }
    description.vendorId = 0x33C3;
    description.product = QStringLiteral("Simulated ArtInChip boot loader");
    if (m_options.link == Link::Hid) {
        description.productId = 0x8899;
        description.hasHidInterface = true;
    } else {
        description.productId = 0x6677;
        description.hasVendorBulkInterface = true;
    }
    return description;
}

bool KXSimulatedAicBootloader::isPresent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_presence.isPresent();
}

void KXSimulatedAicBootloader::onEnumerated()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_presence decides whether this enumeration is the one at which the device is back; until
    // then its role and stage stay untouched.
    if (!m_presence.onEnumerated())
        return;
    m_failureCode = 0;
    // Returning as the application leaves the stage of m_commands as it was; only the two boot
    // loader roles set it.
    m_application = m_return == Return::Application;
    if (m_return == Return::Updater)
        m_commands.setStage(KXSimulatedAicCommandSet::Stage::Updater);
    else if (m_return == Return::BootRom)
        m_commands.setStage(KXSimulatedAicCommandSet::Stage::BootRom);
    m_return = Return::None;
    restartSession();
}

bool KXSimulatedAicBootloader::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.isPresent())
        return false;
    // Each opening gives the boot loader a fresh session: a half-received command, unread answers
    // and a simulated hang are all dropped. The application has no session to restart.
    if (!m_application)
        restartSession();
    return true;
}

void KXSimulatedAicBootloader::restartSession()
{
    m_phase = Phase::CommandBlock;
    m_expectedTag = 0;
    // With tagsFromZeroAfterOpen the first command must carry tag 0; otherwise the first tag is
    // free and sets the count for those after it.
    m_anyNextTag = !m_options.tagsFromZeroAfterOpen;
    m_inQueue.clear();
    m_outData.clear();
    m_hung = false;
    m_leaveWhenDrained = false;
    m_commands.restart();
}

void KXSimulatedAicBootloader::leave(Return comeBackAs, int failureCode)
{
    // The device stays away for absentEnumerations enumerations as m_presence counts them. Until
    // it is back, bulk transfers fail with failureCode, while HID calls return -1.
    m_presence.leave(m_options.absentEnumerations);
    m_return = comeBackAs;
    m_failureCode = failureCode;
    // Answers not yet read are lost, so a caller must not use a reference into the queue after
    // this.
    m_inQueue.clear();
}

bool KXSimulatedAicBootloader::checkFault(bool atTransaction)
{
    if (m_fault.kind == KXSimulatedAicFault::Kind::None)
        return false;
    // Compared with >= because the byte count grows in steps: a fault at byte 1500 is not due at
    // 1024 but is at 2048. Transactions count from 1, so atTransaction 3 strikes at the third
    // command block.
    const bool due = atTransaction ? (m_fault.atTransaction > 0 && m_transactions >= m_fault.atTransaction)
                                   : (m_fault.atByte >= 0 && m_commands.dataBytesReceived() >= m_fault.atByte);
    if (!due)
        return false;
    // Copied and cleared before it acts, so a fault strikes once and a repeated attempt by the
    // host can succeed.
    const KXSimulatedAicFault fault = m_fault;
    m_fault = {};
    switch (fault.kind) {
    case KXSimulatedAicFault::Kind::NoAnswer:
        m_hung = true;
        break;
    case KXSimulatedAicFault::Kind::Unplug:
        // Plugged back in, the device starts over in its boot ROM; what was written stays.
        leave(Return::BootRom, fault.unplugCode);
        break;
    case KXSimulatedAicFault::Kind::BadStatus:
        // Only noted here; queueStatus uses it for the next status block. A fault due at a
        // transaction thus spoils that command's own status, while one due at a byte count spoils
        // the next command's, since the current status is already queued.
        m_forcedStatus = 1;
        break;
    case KXSimulatedAicFault::Kind::WrongCrc:
        m_commands.corruptNextCrc();
        break;
    case KXSimulatedAicFault::Kind::None:
        break;
    }
    return true;
}

void KXSimulatedAicBootloader::queueStatus(quint8 status, quint32 residue)
{
    // The forced status replaces the real one in a single block; the command itself has still been
    // carried out.
    if (m_forcedStatus) {
        status = m_forcedStatus;
        m_forcedStatus = 0;
    }
    const auto block = AicCommandStatusWrapper::build(m_tag, residue, status);
    m_inQueue.emplace_back(reinterpret_cast<const char *>(block.data()), int(block.size()));
}

void KXSimulatedAicBootloader::beginTransaction(const QByteArray &block)
{
    const auto fields = AicCommandBlockWrapper::parse(reinterpret_cast<const std::uint8_t *>(block.constData()),
                                                      std::size_t(block.size()));
    // Counted, and checked for a fault, before the block is judged, so malformed blocks count too.
    ++m_transactions;
    checkFault(true);
    // Unplugged or hung by the fault just now: the command is neither carried out nor answered.
    if (!m_presence.isPresent() || m_hung)
        return;
    // Without a valid block there is no tag to return and no data stage to wait for, so status 2
    // goes out with tag 0 and the next write is again taken as a command block.
    if (!fields || block.size() != int(AicCommandBlockWrapper::kSize)) {
        m_tag = 0;
        queueStatus(2, 0);
        return;
    }
    m_tag = fields->tag;
    // A wrong tag does not break off the transaction: its data stage still runs, but the command
    // is not carried out and the status is 1. The count then follows the host: if 6 was expected
    // and 9 came, 10 is expected next.
    m_tagOk = m_anyNextTag || fields->tag == m_expectedTag;
    m_anyNextTag = false;
    m_expectedTag = fields->tag + 1;
    m_length = fields->dataLength;
    m_outData.clear();
    if (fields->direction == AicCommandBlockWrapper::Direction::Out) {
        m_phase = Phase::DataOut;
        // No data will follow, so no later write would finish the command.
        if (m_length == 0)
            finishOut();
        return;
    }
    // IN: the data stage and the status block, ready for the host's reads.
    std::optional<QByteArray> data;
    if (m_tagOk)
        data = m_commands.in(int(m_length));
    const quint32 residue = m_options.inResidueIsLength ? m_length : 0;
    // A refused command still gets its full data length in zeros, so the host's data read
    // completes and the status block behind it is found where expected.
    m_inQueue.push_back(data ? *data : QByteArray(int(m_length), '\0'));
    queueStatus(data ? 0 : 1, residue);
    m_phase = Phase::CommandBlock;
    // Must come after queueStatus, because the updater case takes that status block off the queue
    // again.
    handleEvents();
}

void KXSimulatedAicBootloader::finishOut()
{
    // With a wrong tag m_commands does not see the data at all.
    const bool accepted = m_tagOk && m_commands.out(m_outData);
    m_outData.clear();
    m_phase = Phase::CommandBlock;
    queueStatus(accepted ? 0 : 1, 0);
    handleEvents();
}

void KXSimulatedAicBootloader::handleEvents()
{
    switch (m_commands.takeEvent()) {
    case KXSimulatedAicCommandSet::Event::UpdaterStarted:
        if (m_options.link == Link::Usb) {
            // The updater takes over before the status block of the answer goes out.
            m_inQueue.pop_back();
            m_leaveWhenDrained = true;
            m_return = Return::Updater;
        } else {
            // Over HID the stage changes in place, with no absence, and the status block stays
            // queued.
            m_commands.setStage(KXSimulatedAicCommandSet::Stage::Updater);
        }
        break;
    case KXSimulatedAicCommandSet::Event::ResetReceived:
        saveFlash();
        if (m_options.link == Link::Usb) {
            // Restarts at once: the status block of the reset text never arrives.
            leave(Return::Application, kNoDevice);
        }
        break;
    case KXSimulatedAicCommandSet::Event::ResetAnswered:
        // The device stays until the host has read the answer, so the host sees the reset
        // confirmed before the device disappears.
        m_leaveWhenDrained = true;
        m_return = Return::Application;
        break;
    case KXSimulatedAicCommandSet::Event::None:
        break;
    }
}

void KXSimulatedAicBootloader::saveFlash() const
{
    if (m_options.flashFolder.isEmpty())
        return;
    QDir().mkpath(m_options.flashFolder);
    const QMap<QString, QByteArray> flash = m_commands.flash();
    for (auto it = flash.cbegin(); it != flash.cend(); ++it) {
        // One file per flash entry, named by its key. QSaveFile replaces an existing file only on
        // commit, so a failed write keeps the old contents.
        QSaveFile file(QDir(m_options.flashFolder).filePath(it.key()));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(it.value());
            file.commit();
        }
    }
}

void KXSimulatedAicBootloader::takeOut(const QByteArray &bytes)
{
    // In this phase one write is one whole command block; blocks are not put together from several
    // writes.
    if (m_phase == Phase::CommandBlock) {
        beginTransaction(bytes);
        return;
    }
    m_outData.append(bytes);
    // The command runs only when all its data is there; until then writes just collect.
    if (quint32(m_outData.size()) >= m_length) {
        m_outData.truncate(int(m_length));
        finishOut();
    }
}

int KXSimulatedAicBootloader::hidWrite(const QByteArray &report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.isPresent())
        return -1;
    if (m_application)
        return applicationWrite(report);
    if (m_options.link != Link::Hid)
        return -1;
    // A report is the id byte 0 followed by exactly 1024 bytes; anything else is refused before it
    // counts as written.
    if (report.size() != kReportSize + 1 || report.at(0) != 0)
        return -1;
    m_bytesWritten += report.size();
    // Writes to a hung HID device still succeed and the host merely gets no answer, whereas
    // bulkWrite reports a timeout.
    if (m_hung)
        return report.size();
    QByteArray payload = report.mid(1);
    // Reports have a fixed size, so the padding is cut off here: a command block to its own size,
    // data to what is still missing. 2500 bytes of data arrive as 1024, 1024 and 452.
    if (m_phase == Phase::CommandBlock) {
        payload.truncate(int(AicCommandBlockWrapper::kSize));
    } else {
        const quint32 missing = m_length - quint32(m_outData.size());
        payload.truncate(int(qMin<quint32>(missing, kReportSize)));
    }
    // The byte fault is checked only if this write moved the count, so a command block without
    // data does not set it off.
    const qint64 before = m_commands.dataBytesReceived();
    takeOut(payload);
    if (m_commands.dataBytesReceived() != before && checkFault(false) && !m_presence.isPresent())
        return -1; // unplugged while this report went out
    return report.size();
}

int KXSimulatedAicBootloader::applicationWrite(const QByteArray &report)
{
    static const QByteArray command = DeviceProtocol::bootloaderSwitch();
    // Logged before the check, so the switch command itself appears in applicationReports too.
    m_applicationReports.append(report);
    // Accepts the command with or without a report id byte in front. The write still returns its
    // full size, as the device took the report before it left.
    if (report.startsWith(command) || report.mid(1).startsWith(command))
        leave(Return::BootRom, kNoDevice);
    return int(report.size());
}

int KXSimulatedAicBootloader::hidRead(QByteArray &out, int maxLength)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.isPresent())
        return -1;
    // 0 means no report yet, for an application or a hung device as well; -1 is kept for a device
    // that is gone.
    if (m_application || m_hung || m_inQueue.empty())
        return 0;
    QByteArray &front = m_inQueue.front();
    // Each report comes from one queue entry, so data and status never share one. A 1500 byte
    // answer goes out as 1024 bytes, then 476 bytes filled up with 548 zeros.
    out = front.left(kReportSize);
    front.remove(0, kReportSize);
    if (front.isEmpty())
        m_inQueue.pop_front();
    out.append(QByteArray(kReportSize - out.size(), '\0'));
    out.truncate(qMin(maxLength, kReportSize));
    // The report just read was the last one, so the device leaves now, and this read still
    // succeeds.
    if (m_inQueue.empty() && m_leaveWhenDrained) {
        m_leaveWhenDrained = false;
        leave(m_return, kNoDevice);
    }
    return 1;
}

int KXSimulatedAicBootloader::bulkWrite(quint8 endpoint, const QByteArray &data, int *transferred)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *transferred = 0;
    if (!m_presence.isPresent())
        return m_failureCode ? m_failureCode : kNoDevice;
    if (m_options.link != Link::Usb || endpoint != 0x02)
        return kPipe;
    if (m_hung)
        return kTimeout;
    // More data than the command block announced: the transfer is refused as a whole and the
    // transaction ends with status 1, which the host can read after the pipe error.
    if (m_phase == Phase::DataOut && quint32(m_outData.size() + data.size()) > m_length) {
        queueStatus(1, 0);
        m_phase = Phase::CommandBlock;
        return kPipe;
    }
    const qint64 before = m_commands.dataBytesReceived();
    takeOut(data);
    if (m_commands.dataBytesReceived() != before && checkFault(false) && !m_presence.isPresent()) {
        *transferred = data.size() / 2;
        return m_failureCode;
    }
    m_bytesWritten += data.size();
    *transferred = data.size();
    if (!m_presence.isPresent())
        return 0; // the device took the data and left before answering
    return 0;
}

int KXSimulatedAicBootloader::bulkRead(quint8 endpoint, int length, QByteArray &out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out.clear();
    if (!m_presence.isPresent())
        return m_failureCode ? m_failureCode : kNoDevice;
    if (m_options.link != Link::Usb || endpoint != 0x81)
        return kPipe;
    if (m_hung)
        return kTimeout;
    if (m_inQueue.empty()) {
        // Over USB the device leaves at the first read that finds nothing more. After the updater
        // start that is the host's read for the missing status block.
        if (m_leaveWhenDrained) {
            m_leaveWhenDrained = false;
            leave(m_return, kNoDevice);
            return kNoDevice;
        }
        return kTimeout;
    }
    QByteArray &front = m_inQueue.front();
    // Takes at most length bytes from one entry and keeps the rest: a read of 512 from 600 leaves
    // 88 for the next, and the status block needs a read of its own.
    out = front.left(length);
    front.remove(0, out.size());
    if (front.isEmpty())
        m_inQueue.pop_front();
    return 0;
}
