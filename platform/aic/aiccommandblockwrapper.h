#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The 31-byte command block wrapper ("USBC") that opens each ArtInChip transaction: the
// tag the status block echoes, the length of the data stage and its direction.
class AicCommandBlockWrapper
{
public:
    static constexpr std::size_t kSize = 31;
    using Bytes = std::array<std::uint8_t, kSize>;

    enum class Direction { Out, In };

    struct Fields
    {
        std::uint32_t tag = 0;
        std::uint32_t dataLength = 0;
        Direction direction = Direction::Out;
    };

    static Bytes build(std::uint32_t tag, std::uint32_t dataLength, Direction direction);

    // A wrapper as the boot loader accepts it: at least 31 bytes, the signature, flags 0x00
    // or 0x80, LUN 0, a one-byte command block whose byte agrees with the flags (0x01 OUT,
    // 0x02 IN); otherwise nothing.
    static std::optional<Fields> parse(const std::uint8_t *bytes, std::size_t length);
};
