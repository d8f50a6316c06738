#include "aiccommandstatuswrapper.h"

#include "aiclittleendian.h"

#include <cstring>

namespace {
constexpr std::uint8_t kSignature[4] = {'U', 'S', 'B', 'S'};
}

AicCommandStatusWrapper::Bytes AicCommandStatusWrapper::build(std::uint32_t tag, std::uint32_t residue, std::uint8_t status)
{
    Bytes block{};
    std::memcpy(block.data(), kSignature, 4);
    AicLittleEndian::write32(block.data() + 4, tag);
    AicLittleEndian::write32(block.data() + 8, residue);
    block[12] = status;
    return block;
}

std::optional<AicCommandStatusWrapper::Fields> AicCommandStatusWrapper::parse(const std::uint8_t *bytes, std::size_t length)
{
    if (length < kSize || std::memcmp(bytes, kSignature, 4) != 0)
        return std::nullopt;
    return Fields{AicLittleEndian::read32(bytes + 4), AicLittleEndian::read32(bytes + 8), bytes[12]};
}
