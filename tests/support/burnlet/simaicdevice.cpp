#include "simaicdevice.h"

#include <aiccommandblockwrapper.h>
#include <aiccommandheader.h>
#include <aiccommandstatuswrapper.h>
#include <aiclittleendian.h>

#include <algorithm>
#include <cstring>

namespace {

std::string metaText(const std::vector<std::uint8_t> &meta, std::size_t offset, std::size_t size)
{
    const char *begin = reinterpret_cast<const char *>(meta.data() + offset);
    return std::string(begin, strnlen(begin, size));
}

} // namespace

SimAicDevice::SimAicDevice() = default;

void SimAicDevice::restart(std::uint8_t newStage)
{
    stage = newStage;
    m_buffer.clear();
    m_inPacket = false;
    m_inCommand = false;
    m_packet.clear();
    m_commandData.clear();
    m_answer.clear();
    m_meta.clear();
    m_out.clear();
    m_restartDue = false;
    m_delegated = false;
    m_shared.restart();
    m_shared.setStage(newStage == 0 ? KXSimulatedAicCommandSet::Stage::BootRom : KXSimulatedAicCommandSet::Stage::Updater);
    ++restarts;
}

std::size_t SimAicDevice::pendingOutBytes() const
{
    if (!m_inPacket)
        return AicCommandBlockWrapper::kSize;
    return m_packetLength - m_packet.size();
}

void SimAicDevice::feed(const std::uint8_t *data, std::size_t length)
{
    m_buffer.insert(m_buffer.end(), data, data + length);
    std::size_t used = 0;
    while (used < m_buffer.size()) {
        if (!m_inPacket) {
            if (m_buffer.size() - used < AicCommandBlockWrapper::kSize)
                break;
            onWrapper(m_buffer.data() + used);
            used += AicCommandBlockWrapper::kSize;
            continue;
        }
        const std::size_t take = std::min<std::size_t>(m_packetLength - m_packet.size(), m_buffer.size() - used);
        m_packet.insert(m_packet.end(), m_buffer.begin() + long(used), m_buffer.begin() + long(used + take));
        used += take;
        if (m_code == 0x12 && m_inCommand) {
            componentDataBytes += take;
            if (unplugAfterDataBytes && componentDataBytes >= unplugAfterDataBytes) {
                m_unplugDue = true;
                unplugAfterDataBytes = 0;
            }
        }
        if (m_packet.size() == m_packetLength)
            onPacketComplete();
    }
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + long(used));
}

std::optional<SimAicDevice::Segment> SimAicDevice::nextSegment()
{
    if (m_out.empty())
        return std::nullopt;
    Segment s = m_out.front();
    m_out.erase(m_out.begin());
    return s;
}

void SimAicDevice::queue(std::vector<std::uint8_t> bytes)
{
    m_out.push_back(Segment{std::move(bytes), false});
}

void SimAicDevice::onWrapper(const std::uint8_t *bytes)
{
    const auto cbw = AicCommandBlockWrapper::parse(bytes, AicCommandBlockWrapper::kSize);
    if (!cbw)
        return; // not a wrapper: the device ignores it
    m_tag = cbw->tag;
    if (cbw->direction == AicCommandBlockWrapper::Direction::In) {
        onInPacket(cbw->dataLength);
        return;
    }
    m_inPacket = true;
    m_packetLength = cbw->dataLength;
    m_packet.clear();
    if (m_packetLength == 0)
        onPacketComplete();
}

void SimAicDevice::onPacketComplete()
{
    m_inPacket = false;
    if (!m_inCommand) {
        startCommand(m_packet);
    } else if (m_delegated) {
        m_shared.out(QByteArray(reinterpret_cast<const char *>(m_packet.data()), int(m_packet.size())));
        m_received += std::uint32_t(m_packet.size());
        if (m_code == 0x10)
            m_meta = m_packet;
        if (m_code == 0x0B && m_packet.size() == 32)
            endRecord = int(AicLittleEndian::read32(m_packet.data()));
        // Component data ends when the host asks for the answer; other payloads by length.
        if (m_code != 0x12 && m_received >= m_commandLength)
            m_inCommand = false;
    } else {
        m_commandData.insert(m_commandData.end(), m_packet.begin(), m_packet.end());
        if (m_commandData.size() >= m_commandLength)
            finishCommand();
    }
    const auto csw = AicCommandStatusWrapper::build(m_tag, 0, 0);
    queue(std::vector<std::uint8_t>(csw.begin(), csw.end()));
}

void SimAicDevice::onInPacket(std::uint32_t length)
{
    if (m_inCommand && m_code == 0x12)
        finishComponentData();
    std::vector<std::uint8_t> data(length, 0);
    if (m_delegated) {
        if (const auto answer = m_shared.in(int(length)))
            std::copy(answer->begin(), answer->begin() + std::min<qsizetype>(answer->size(), qsizetype(length)), data.begin());
    } else {
        const std::size_t take = std::min<std::size_t>(length, m_answer.size());
        std::copy(m_answer.begin(), m_answer.begin() + long(take), data.begin());
        m_answer.erase(m_answer.begin(), m_answer.begin() + long(take));
    }
    queue(data);
    if (m_restartDue) {
        m_out.push_back(Segment{{}, true});
        m_restartDue = false;
        return;
    }
    const auto csw = AicCommandStatusWrapper::build(m_tag, 0, 0);
    queue(std::vector<std::uint8_t>(csw.begin(), csw.end()));
}

void SimAicDevice::startCommand(const std::vector<std::uint8_t> &header)
{
    const auto fields = AicCommandHeader::parse(header.data(), header.size());
    if (!fields)
        return;
    m_code = fields->command;
    m_commandLength = fields->dataLength;
    m_commandData.clear();
    m_answer.clear();
    commands.push_back(m_code);
    m_inCommand = true;
    m_delegated = sharedCommand(m_code);
    if (m_delegated) {
        KXSimulatedAicCommandSet::Settings settings = m_shared.settings();
        settings.blockSize = blockSize;
        settings.burnResult = burnResult;
        settings.keepFlash = keepComponentData;
        settings.zeroTargetCrc = zeroTargetCrc;
        m_shared.setSettings(settings);
        if (m_code == 0x13 && crcCorruptions > 0) {
            --crcCorruptions;
            m_shared.corruptNextCrc();
        }
        if (m_code == 0x0A)
            ++configCount;
        if (m_code == 0x12)
            componentDataBytes = 0;
        m_received = 0;
        m_shared.out(QByteArray(reinterpret_cast<const char *>(header.data()), int(header.size())));
        if (m_commandLength == 0 && m_code != 0x12)
            m_inCommand = false;
        return;
    }
    if (m_commandLength == 0)
        finishCommand();
}

bool SimAicDevice::sharedCommand(std::uint8_t code)
{
    switch (code) {
    case 0x0A:
    case 0x0B:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x15:
        return true;
    default:
        return false;
    }
}

void SimAicDevice::finishComponentData()
{
    m_inCommand = false;
    const std::string name = m_meta.size() >= 72 ? metaText(m_meta, 8, 64) : std::string();
    const std::string attributes = m_meta.size() >= 512 ? metaText(m_meta, 152, 360) : std::string();
    const QString key = QString::fromStdString(name);
    const QByteArray data = m_shared.flash().value(key);
    const std::uint32_t size = m_meta.size() >= 144 ? AicLittleEndian::read32(m_meta.data() + 140) : 0;
    components.push_back(Written{name, std::vector<std::uint8_t>(data.begin(), data.end()), size,
                                 m_shared.flashCrc().value(key)});
    // Burnlet's rule: "run" anywhere in the attributes makes the device run what it got.
    if (attributes.find("run") != std::string::npos)
        m_restartDue = true;
}

void SimAicDevice::respond(std::uint8_t status, const std::vector<std::uint8_t> &data)
{
    std::uint8_t header[16] = {'U', 'P', 'G', 'R', 1, 1, m_code, status};
    AicLittleEndian::write32(header + 8, std::uint32_t(data.size()));
    AicLittleEndian::write32(header + 12, AicCommandHeader::checksum(header));
    m_answer.assign(header, header + 16);
    m_answer.insert(m_answer.end(), data.begin(), data.end());
}

void SimAicDevice::finishCommand()
{
    m_inCommand = false;
    const std::vector<std::uint8_t> &d = m_commandData;
    auto word = [&d](std::size_t offset) {
        return d.size() >= offset + 4 ? AicLittleEndian::read32(d.data() + offset) : 0u;
    };
    auto value = [](std::uint32_t v) {
        std::vector<std::uint8_t> bytes(4);
        AicLittleEndian::write32(bytes.data(), v);
        return bytes;
    };
    switch (m_code) {
    case 0x00: {
        std::vector<std::uint8_t> info(108, 0);
        std::memcpy(info.data(), "HWINFO", 6);
        info[40] = stage;
        info[41] = flags;
        info[42] = 1;
        info[43] = 2;
        info[44] = hwinfoMarker;
        respond(0, info);
        break;
    }
    case 0x02:
        writeMemory(word(0), d.data() + 8, std::min<std::uint32_t>(word(4), std::uint32_t(d.size() - 8)));
        respond(0, {});
        break;
    case 0x03:
        respond(0, readMemory(word(0), word(4)));
        break;
    case 0x04:
        execAddresses.push_back(word(0));
        respond(0, {});
        break;
    case 0x05:
        shellCommands.emplace_back(reinterpret_cast<const char *>(d.data()) + 4, d.size() - 4);
        respond(0, {});
        break;
    case 0x0C:
        respond(0, value(std::uint32_t(deviceLog.size())));
        break;
    case 0x0D:
        respond(0, std::vector<std::uint8_t>(deviceLog.begin(), deviceLog.begin() + long(std::min<std::size_t>(word(0), deviceLog.size()))));
        break;
    case 0x19:
        uartRates.push_back(word(0));
        respond(0, {});
        break;
    default:
        respond(1, {});
        break;
    }
}

std::vector<std::uint8_t> SimAicDevice::readMemory(std::uint32_t address, std::uint32_t length) const
{
    std::vector<std::uint8_t> out(length, 0);
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto it = m_memory.find(address + i);
        if (it != m_memory.end())
            out[i] = it->second;
    }
    return out;
}

void SimAicDevice::writeMemory(std::uint32_t address, const std::uint8_t *data, std::uint32_t length)
{
    for (std::uint32_t i = 0; i < length; ++i)
        m_memory[address + i] = data[i];
}

std::vector<std::uint8_t> SimAicDevice::componentData(const std::string &name) const
{
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (it->name == name)
            return it->data;
    return {};
}
