#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The 16-byte "UPGC" header that opens every command of the ArtInChip upgrade protocol:
// magic, 01 01, the command code, 00, the announced data length and a checksum that is the
// sum, modulo 2^32, of the three words before it.
class AicCommandHeader
{
public:
    static constexpr std::size_t kSize = 16;
    using Bytes = std::array<std::uint8_t, kSize>;

    struct Fields
    {
        std::uint8_t command = 0;
        std::uint32_t dataLength = 0;
    };

    static Bytes build(std::uint8_t command, std::uint32_t dataLength);

    // The checksum over the first twelve bytes of a header.
    static std::uint32_t checksum(const std::uint8_t *header);

    // A header as the boot loader accepts it: at least 16 bytes, the magic, the fixed bytes
    // and a matching checksum; otherwise nothing.
    static std::optional<Fields> parse(const std::uint8_t *bytes, std::size_t length);
};
