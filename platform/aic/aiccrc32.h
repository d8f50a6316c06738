#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of IEEE 802.3 / zlib (reflected polynomial 0xEDB88320, initial value and final
// complement 0xFFFFFFFF) that AIC.FW images carry per component and the boot loader reports
// back. Table driven, eight bytes per step, so a whole image is checked at memory speed.
class AicCrc32
{
public:
    static std::uint32_t compute(const void *data, std::size_t length);

    // Continues a running CRC: start from 0 and feed the chunks in order; the result after
    // the last chunk equals compute() over their concatenation.
    static std::uint32_t update(std::uint32_t crc, const void *data, std::size_t length);
};
