#pragma once

#include <cstddef>
#include <cstdint>

// Every multi-byte integer of the ArtInChip wire format is little-endian.
class AicLittleEndian
{
public:
    static std::uint32_t read32(const std::uint8_t *bytes)
    {
        return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16)
            | (std::uint32_t(bytes[3]) << 24);
    }

    static void write32(std::uint8_t *bytes, std::uint32_t value)
    {
        bytes[0] = std::uint8_t(value);
        bytes[1] = std::uint8_t(value >> 8);
        bytes[2] = std::uint8_t(value >> 16);
        bytes[3] = std::uint8_t(value >> 24);
    }
};
