#include "aiccrc32.h"

#include <array>

namespace {

using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables makeTables()
{
    CrcTables tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        tables[0][byte] = crc;
    }
    for (std::size_t slice = 1; slice < 8; ++slice) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const std::uint32_t previous = tables[slice - 1][byte];
            tables[slice][byte] = (previous >> 8) ^ tables[0][previous & 0xFFu];
        }
    }
    return tables;
}

constexpr CrcTables kTables = makeTables();

}

std::uint32_t AicCrc32::compute(const void *data, std::size_t length)
{
    return update(0, data, length);
}

std::uint32_t AicCrc32::update(std::uint32_t crc, const void *data, std::size_t length)
{
    const auto *bytes = static_cast<const std::uint8_t *>(data);
    std::uint32_t value = ~crc;
    while (length >= 8) {
        const std::uint32_t low = value ^ (std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8)
                                              | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24));
        value = kTables[7][low & 0xFFu] ^ kTables[6][(low >> 8) & 0xFFu] ^ kTables[5][(low >> 16) & 0xFFu]
            ^ kTables[4][low >> 24] ^ kTables[3][bytes[4]] ^ kTables[2][bytes[5]] ^ kTables[1][bytes[6]]
            ^ kTables[0][bytes[7]];
        bytes += 8;
        length -= 8;
    }
    while (length--)
        value = (value >> 8) ^ kTables[0][(value ^ *bytes++) & 0xFFu];
    return ~value;
}
