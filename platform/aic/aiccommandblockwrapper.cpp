#include "aiccommandblockwrapper.h"

#include "aiclittleendian.h"

#include <cstring>

namespace {
constexpr std::uint8_t kSignature[4] = {'U', 'S', 'B', 'C'};
constexpr std::uint8_t kFlagIn = 0x80;
constexpr std::uint8_t kCommandOut = 0x01;
constexpr std::uint8_t kCommandIn = 0x02;
}

AicCommandBlockWrapper::Bytes AicCommandBlockWrapper::build(std::uint32_t tag, std::uint32_t dataLength, Direction direction)
{
    Bytes block{};
    std::memcpy(block.data(), kSignature, 4);
    AicLittleEndian::write32(block.data() + 4, tag);
    AicLittleEndian::write32(block.data() + 8, dataLength);
    const bool in = direction == Direction::In;
    block[12] = in ? kFlagIn : 0x00;
    block[13] = 0;
    block[14] = 1;
    block[15] = in ? kCommandIn : kCommandOut;
    return block;
}

std::optional<AicCommandBlockWrapper::Fields> AicCommandBlockWrapper::parse(const std::uint8_t *bytes, std::size_t length)
{
    if (length < kSize || std::memcmp(bytes, kSignature, 4) != 0)
        return std::nullopt;
    const std::uint8_t flags = bytes[12];
    if ((flags != 0x00 && flags != kFlagIn) || bytes[13] != 0 || bytes[14] != 1)
        return std::nullopt;
    const bool in = flags == kFlagIn;
    if (bytes[15] != (in ? kCommandIn : kCommandOut))
        return std::nullopt;
    return Fields{AicLittleEndian::read32(bytes + 4), AicLittleEndian::read32(bytes + 8), in ? Direction::In : Direction::Out};
}
