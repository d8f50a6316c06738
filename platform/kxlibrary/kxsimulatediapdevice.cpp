#include "kxlibrary/kxsimulatediapdevice.h"

#include "kxlibrary/iapblockcrc.h"

namespace {

quint32 be32(const QByteArray &bytes, int offset)
{
    return quint32(quint8(bytes[offset])) << 24 | quint32(quint8(bytes[offset + 1])) << 16
        | quint32(quint8(bytes[offset + 2])) << 8 | quint8(bytes[offset + 3]);
}

quint16 be16(const QByteArray &bytes, int offset)
{
    return quint16(quint8(bytes[offset]) << 8 | quint8(bytes[offset + 1]));
}

}

KXSimulatedIapDevice::KXSimulatedIapDevice(const Options &options)
    : m_options(options)
    , m_bootloader(options.startInBootloader)
    , m_flash(int(options.flashSize), char(0xFF))
{
}

std::shared_ptr<KXSimulatedIapDevice> KXSimulatedIapDevice::attachToBus(const Options &options)
{
    auto device = std::make_shared<KXSimulatedIapDevice>(options);
    KXSimulatedUsbBus::instance().attach(device);
    return device;
}

bool KXSimulatedIapDevice::inBootloader() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bootloader;
}

QByteArray KXSimulatedIapDevice::flash(quint32 address, int length) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_flash.mid(int(address - m_options.applicationAddress), length);
}

QList<quint8> KXSimulatedIapDevice::commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

int KXSimulatedIapDevice::applicationStarts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_applicationStarts;
}

void KXSimulatedIapDevice::setFault(const Fault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
}

KXSimulatedUsbDescription KXSimulatedIapDevice::description() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KXSimulatedUsbDescription d;
    d.busNumber = m_options.busNumber;
    d.portNumbers = m_options.portNumbers;
    d.serialNumber = m_options.serialNumber;
    d.hasHidInterface = true;
    d.hidInterfaceNumber = 0;
    if (m_bootloader) {
        d.vendorId = 0x5548;
        d.productId = 0x1019;
        d.releaseNumber = 0x0200;
        d.product = QStringLiteral("Simulated IAP boot loader");
    } else {
        d.vendorId = m_options.applicationVendorId;
        d.productId = m_options.applicationProductId;
        d.releaseNumber = 0x0100;
        d.product = QStringLiteral("Simulated IAP device");
    }
    return d;
}

bool KXSimulatedIapDevice::isPresent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_presence.isPresent();
}

void KXSimulatedIapDevice::onEnumerated()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.onEnumerated())
        return;
    m_bootloader = m_returnToBootloader;
    if (!m_bootloader)
        ++m_applicationStarts;
}

bool KXSimulatedIapDevice::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.isPresent())
        return false;
    m_output.clear();
    m_hung = false;
    m_block.clear();
    return true;
}

void KXSimulatedIapDevice::leaveFor(bool bootloader)
{
    m_presence.leave(m_options.absentEnumerations);
    m_returnToBootloader = bootloader;
    m_output.clear();
}

void KXSimulatedIapDevice::answer(quint8 code, quint32 value, bool accepted)
{
    QByteArray frame(64, '\0');
    frame[0] = char(0x5A);
    frame[1] = char(code);
    frame[2] = char(accepted ? 0xFF : 0x01);
    for (int i = 0; i < 4; ++i)
        frame[4 + i] = char(value >> (24 - 8 * i));
    if (m_options.reportIdInFront)
        frame.prepend('\0');
    m_output.push_back(frame);
}

void KXSimulatedIapDevice::handle(const QByteArray &command)
{
    const quint8 code = quint8(command[1]);
    m_commands.append(code);
    if (m_fault.kind != Fault::Kind::None && m_fault.atCommand == code && m_fault.skip-- <= 0) {
        const Fault fault = m_fault;
        m_fault = {};
        switch (fault.kind) {
        case Fault::Kind::NoAnswer:
            m_hung = true;
            return;
        case Fault::Kind::Refuse:
            answer(code, 0, false);
            return;
        case Fault::Kind::Unplug:
            // Plugged back in, the boot loader starts again and waits for a new download.
            leaveFor(m_bootloader);
            return;
        case Fault::Kind::WrongCrc:
            m_corruptCrc = true; // taken by the CRC answer below
            break;
        case Fault::Kind::None:
            break;
        }
    }
    if (!m_bootloader) {
        if (code == 0xA0 && m_options.acknowledgesEnterIap) {
            answer(0xA0);
            m_leaveAfterAnswer = true;
        } else if (code == 0xA0) {
            leaveFor(true);
        }
        return; // the application knows no other IAP command
    }
    const quint32 base = m_options.applicationAddress;
    switch (code) {
    case 0xA7:
        answer(code, base);
        return;
    case 0xA1:
    case 0xA4:
        answer(code);
        return;
    case 0xA2: {
        const quint32 address = be32(command, 2);
        const bool inside = address >= base && address - base + 1024 <= quint32(m_flash.size());
        m_blockAddress = address;
        m_block.clear();
        answer(code, 0, inside);
        return;
    }
    case 0xA3: {
        const int length = be16(command, 2);
        if (length < 1 || length > 60)
            return;
        m_block.append(command.mid(4, length));
        if (m_block.size() >= 1024) {
            m_flash.replace(int(m_blockAddress - base), 1024, m_block.left(1024));
            m_block.clear();
            answer(code);
        }
        return;
    }
    case 0xA5: {
        const quint32 address = be32(command, 2);
        const int blocks = be16(command, 6);
        quint32 crc = IapBlockCrc::compute(m_flash.mid(int(address - base), blocks * 1024));
        if (m_corruptCrc) {
            m_corruptCrc = false;
            crc ^= 1;
        }
        answer(code, crc);
        return;
    }
    case 0xA6:
        answer(code);
        m_leaveAfterAnswer = true;
        return;
    default:
        answer(code, 0, false);
        return;
    }
}

int KXSimulatedIapDevice::hidWrite(const QByteArray &report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.isPresent())
        return -1;
    if (report.size() != 65 || report[0] != 0)
        return -1;
    if (m_hung)
        return report.size();
    const QByteArray command = report.mid(1);
    if (quint8(command[0]) == 0x5A)
        handle(command);
    return m_presence.isPresent() ? int(report.size()) : -1;
}

int KXSimulatedIapDevice::hidRead(QByteArray &out, int maxLength)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.isPresent())
        return -1;
    if (m_hung || m_output.empty())
        return 0;
    out = m_output.front().left(maxLength);
    m_output.pop_front();
    if (m_leaveAfterAnswer && m_output.empty()) {
        m_leaveAfterAnswer = false;
        leaveFor(!m_bootloader); // the application enters its boot loader, the boot loader starts the application
    }
    return 1;
}
