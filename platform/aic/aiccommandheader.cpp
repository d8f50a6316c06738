#include "aiccommandheader.h"

#include "aiclittleendian.h"

#include <cstring>

namespace {
constexpr std::uint8_t kMagic[4] = {'U', 'P', 'G', 'C'};
}

AicCommandHeader::Bytes AicCommandHeader::build(std::uint8_t command, std::uint32_t dataLength)
{
    Bytes header{};
    std::memcpy(header.data(), kMagic, 4);
    header[4] = 0x01;
    header[5] = 0x01;
    header[6] = command;
    header[7] = 0x00;
    AicLittleEndian::write32(header.data() + 8, dataLength);
    AicLittleEndian::write32(header.data() + 12, checksum(header.data()));
    return header;
}

std::uint32_t AicCommandHeader::checksum(const std::uint8_t *header)
{
    return AicLittleEndian::read32(header) + AicLittleEndian::read32(header + 4) + AicLittleEndian::read32(header + 8);
}

std::optional<AicCommandHeader::Fields> AicCommandHeader::parse(const std::uint8_t *bytes, std::size_t length)
{
    if (length < kSize || std::memcmp(bytes, kMagic, 4) != 0 || bytes[4] != 0x01 || bytes[5] != 0x01
        || bytes[7] != 0x00 || AicLittleEndian::read32(bytes + 12) != checksum(bytes))
        return std::nullopt;
    return Fields{bytes[6], AicLittleEndian::read32(bytes + 8)};
}
