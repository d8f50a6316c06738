#include "kxlibrary/kxsimulatedhidotadevice.h"

#include "kxlibrary/hidotabodycrc.h"

namespace {

constexpr quint32 kPage = 4096;

quint32 le32(const QByteArray &bytes, int offset)
{
    if (offset < 0 || bytes.size() < offset + 4)
        return 0;
    return quint32(uchar(bytes[offset])) | quint32(uchar(bytes[offset + 1])) << 8 | quint32(uchar(bytes[offset + 2])) << 16
        | quint32(uchar(bytes[offset + 3])) << 24;
}

quint16 le16(const QByteArray &bytes, int offset)
{
    if (offset < 0 || bytes.size() < offset + 2)
        return 0;
    return quint16(uchar(bytes[offset]) | uchar(bytes[offset + 1]) << 8);
}

void put32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char(value >> (8 * i)));
}

}

KXSimulatedHidOtaDevice::KXSimulatedHidOtaDevice(const Options &options)
    : m_options(options)
    , m_areaB(int(options.areaSize), char(0xFF))
    , m_erased(int(options.areaSize / kPage), false)
{
}

std::shared_ptr<KXSimulatedHidOtaDevice> KXSimulatedHidOtaDevice::attachToBus(const Options &options)
{
    auto device = std::make_shared<KXSimulatedHidOtaDevice>(options);
    KXSimulatedUsbBus::instance().attach(device);
    return device;
}

QByteArray KXSimulatedHidOtaDevice::runningImage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

QByteArray KXSimulatedHidOtaDevice::areaB() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_areaB;
}

int KXSimulatedHidOtaDevice::restarts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_restarts;
}

QList<quint8> KXSimulatedHidOtaDevice::opcodes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opcodes;
}

void KXSimulatedHidOtaDevice::setFault(const Fault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
}

void KXSimulatedHidOtaDevice::setRunningImage(const QByteArray &image)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = image;
}

KXSimulatedUsbDescription KXSimulatedHidOtaDevice::description() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KXSimulatedUsbDescription d;
    d.busNumber = m_options.busNumber;
    d.portNumbers = m_options.portNumbers;
    d.vendorId = m_options.vendorId;
    d.productId = m_options.productId;
    d.serialNumber = m_options.serialNumber;
    d.product = QStringLiteral("Simulated HID OTA device");
    d.hasHidInterface = true;
    d.hidInterfaceNumber = m_options.interfaceNumber;
    d.hidNode = m_node;
    return d;
}

bool KXSimulatedHidOtaDevice::isPresent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_presence.isPresent();
}

void KXSimulatedHidOtaDevice::onEnumerated()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_presence.onEnumerated();
}

bool KXSimulatedHidOtaDevice::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.isPresent())
        return false;
    m_output.clear();
    m_hung = false;
    m_frames = 0;
    return true;
}

void KXSimulatedHidOtaDevice::answer(quint8 result, quint8 opcode, const QByteArray &payload)
{
    QByteArray frame;
    if (m_options.reportId != 0)
        frame.append(char(m_options.reportId));
    frame.append(char(result));
    frame.append(char(opcode));
    frame.append(char(payload.size() & 0xFF));
    frame.append(char(payload.size() >> 8));
    frame.append(payload);
    frame.append(QByteArray(64 + (m_options.reportId ? 1 : 0) - frame.size(), '\0'));
    m_output.push_back(frame);
}

void KXSimulatedHidOtaDevice::handle(const QByteArray &frame)
{
    const quint8 opcode = quint8(frame[0]);
    const quint16 length = le16(frame, 1);
    const QByteArray payload = frame.mid(3, length);
    m_opcodes.append(opcode);
    ++m_frames;
    if (m_fault.kind != Fault::Kind::None && m_fault.atFrame > 0 && m_frames >= m_fault.atFrame) {
        const Fault fault = m_fault;
        m_fault = {};
        switch (fault.kind) {
        case Fault::Kind::NoAnswer:
            m_hung = true;
            return;
        case Fault::Kind::Unplug:
            m_presence.leave(m_options.absentEnumerations);
            return;
        case Fault::Kind::Refuse:
            answer(7, opcode, {});
            return;
        default:
            break;
        }
    }
    const quint32 base = m_options.startAddress;
    QByteArray reply;
    switch (opcode) {
    case 2:
        put32(reply, m_options.version);
        answer(0, opcode, reply);
        return;
    case 1:
        put32(reply, base);
        answer(0, opcode, reply);
        return;
    case 3: {
        const quint32 address = le32(payload, 0);
        const quint32 page = (address - base) / kPage;
        if (payload.size() != 4 || address < base || address % kPage || page >= quint32(m_erased.size())) {
            answer(2, opcode, {});
            return;
        }
        m_areaB.replace(int(page * kPage), int(kPage), QByteArray(int(kPage), char(0xFF)));
        m_erased[int(page)] = true;
        put32(reply, address);
        answer(0, opcode, reply);
        return;
    }
    case 5: {
        const quint32 address = le32(payload, 0);
        const quint16 count = le16(payload, 4);
        const quint32 offset = address - base;
        const bool fits = address >= base && quint64(offset) + count <= quint64(m_areaB.size()) && count >= 1 && count <= 55
            && payload.size() == 6 + count;
        bool erased = fits;
        for (quint32 page = offset / kPage; fits && page <= (offset + count - 1) / kPage; ++page)
            erased = erased && m_erased[int(page)];
        if (!erased) {
            answer(3, opcode, {});
            return;
        }
        m_areaB.replace(int(offset), count, payload.mid(6));
        put32(reply, address);
        reply.append(char(count & 0xFF));
        reply.append(char(count >> 8));
        answer(0, opcode, reply);
        return;
    }
    case 9: {
        const quint32 size = le32(payload, 0);
        const quint32 crc = le32(payload, 4);
        if (payload.size() != 8 || size <= 256 || size > quint32(m_areaB.size())
            || HidOtaBodyCrc::compute(m_areaB.constData() + 256, qsizetype(size) - 256) != crc) {
            answer(4, opcode, {});
            return;
        }
        answer(0, opcode, {});
        if (m_options.restartsAfterFinish) {
            // Restarts into the new image once the answer is read.
            m_running = m_areaB.left(int(size));
            m_erased.fill(false);
            ++m_restarts;
            m_hung = false;
            m_leaveAfterAnswer = true;
        }
        return;
    }
    default:
        answer(1, opcode, {});
        return;
    }
}

int KXSimulatedHidOtaDevice::hidWrite(const QByteArray &report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_presence.isPresent())
        return -1;
    if (report.size() != 65 || quint8(report[0]) != m_options.reportId)
        return -1;
    if (m_hung)
        return report.size();
    const QByteArray frame = report.mid(1);
    if (frame.startsWith(QByteArray("\x0A\x00\x01", 3)) && frame.mid(3) == QByteArray(61, '\0')) {
        QByteArray echo;
        if (m_options.reportId)
            echo.append(char(m_options.reportId));
        echo.append(frame);
        if (m_fault.kind == Fault::Kind::WrongEcho) {
            m_fault = {};
            echo[echo.size() - 1] = 1;
        }
        m_output.push_back(echo);
        return report.size();
    }
    handle(frame);
    if (!m_presence.isPresent())
        return -1;
    return report.size();
}

int KXSimulatedHidOtaDevice::hidRead(QByteArray &out, int maxLength)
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
        m_presence.leave(m_options.absentEnumerations);
        ++m_node; // back on another hidraw node
    }
    return 1;
}
