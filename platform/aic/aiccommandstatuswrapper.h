#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The 13-byte command status wrapper ("USBS") that closes each ArtInChip transaction: the
// echoed tag, the residue (bytes of the announced length not moved) and the status byte.
class AicCommandStatusWrapper
{
public:
    static constexpr std::size_t kSize = 13;
    using Bytes = std::array<std::uint8_t, kSize>;

    struct Fields
    {
        std::uint32_t tag = 0;
        std::uint32_t residue = 0;
        std::uint8_t status = 0;
    };

    static Bytes build(std::uint32_t tag, std::uint32_t residue, std::uint8_t status);

    // The fields of the first 13 bytes when they carry the signature; otherwise nothing.
    // Judging tag, residue and status is the caller's: the two hosts accept different sets.
    static std::optional<Fields> parse(const std::uint8_t *bytes, std::size_t length);
};
