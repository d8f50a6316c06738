#include "aiccrc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

TEST(AicCrc32, MatchesTheZlibCheckValues)
{
    struct Case
    {
        const char *text;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AicCrc32::compute(c.text, std::strlen(c.text)), c.crc) << c.text;
}

TEST(AicCrc32, ChunkedUpdatesEqualOneRunAtEveryAlignmentAndTailLength)
{
    std::vector<std::uint8_t> data(4099);
    std::mt19937 random(7);
    for (auto &byte : data)
        byte = std::uint8_t(random());
    const std::uint32_t whole = AicCrc32::compute(data.data(), data.size());
    for (std::size_t split = 0; split <= 17; ++split) {
        std::uint32_t crc = AicCrc32::update(0, data.data(), split);
        crc = AicCrc32::update(crc, data.data() + split, data.size() - split);
        EXPECT_EQ(crc, whole) << "split at " << split;
    }
    // A bitwise reference over an unaligned slice catches a wrong slicing table.
    std::uint32_t reference = 0xFFFFFFFFu;
    for (std::size_t i = 3; i < 1030; ++i) {
        reference ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            reference = (reference & 1u) ? (reference >> 1) ^ 0xEDB88320u : reference >> 1;
    }
    EXPECT_EQ(AicCrc32::compute(data.data() + 3, 1027), ~reference);
}
