// The command header and the two transaction wrappers, byte for byte and as a device parses them.
#include "aiccommandblockwrapper.h"
#include "aiccommandheader.h"
#include "aiccommandstatuswrapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <std::size_t N>
std::vector<std::uint8_t> toVector(const std::array<std::uint8_t, N> &bytes)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> withZeros(std::vector<std::uint8_t> bytes, std::size_t zeros)
{
    bytes.insert(bytes.end(), zeros, 0);
    return bytes;
}

}

TEST(AicCommandHeader, BuildsTheKnownHeaders)
{
    EXPECT_EQ(toVector(AicCommandHeader::build(0x11, 0)),
              (std::vector<std::uint8_t>{0x55, 0x50, 0x47, 0x43, 0x01, 0x01, 0x11, 0x00, 0, 0, 0, 0, 0x56, 0x51, 0x58, 0x43}));
    EXPECT_EQ(toVector(AicCommandHeader::build(0x10, 512)),
              (std::vector<std::uint8_t>{0x55, 0x50, 0x47, 0x43, 0x01, 0x01, 0x10, 0x00, 0x00, 0x02, 0, 0, 0x56, 0x53, 0x57, 0x43}));
    const auto query = AicCommandHeader::build(0x00, 0);
    EXPECT_EQ(AicCommandHeader::checksum(query.data()), 0x43475156u);
}

TEST(AicCommandHeader, ChecksumWrapsModulo32Bits)
{
    const auto header = AicCommandHeader::build(0x12, 0xFFFFFFFFu);
    EXPECT_EQ(AicCommandHeader::checksum(header.data()), std::uint32_t(0x43475055u + 0x00120101u + 0xFFFFFFFFu));
    const auto fields = AicCommandHeader::parse(header.data(), header.size());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->command, 0x12);
    EXPECT_EQ(fields->dataLength, 0xFFFFFFFFu);
}

// The checksum covers command and length, so a flipped bit anywhere is caught.
TEST(AicCommandHeader, ParseRefusesEveryCorruptedHeader)
{
    const auto good = AicCommandHeader::build(0x0A, 36);
    ASSERT_TRUE(AicCommandHeader::parse(good.data(), good.size()));
    EXPECT_FALSE(AicCommandHeader::parse(good.data(), 15));
    for (std::size_t index = 0; index < good.size(); ++index) {
        auto bad = good;
        bad[index] ^= 0x01;
        EXPECT_FALSE(AicCommandHeader::parse(bad.data(), bad.size())) << "byte " << index;
    }
}

TEST(AicCommandBlockWrapper, BuildsTheKnownWrappers)
{
    EXPECT_EQ(toVector(AicCommandBlockWrapper::build(0, 16, AicCommandBlockWrapper::Direction::Out)),
              withZeros({0x55, 0x53, 0x42, 0x43, 0, 0, 0, 0, 0x10, 0, 0, 0, 0x00, 0x00, 0x01, 0x01}, 15));
    EXPECT_EQ(toVector(AicCommandBlockWrapper::build(1, 16, AicCommandBlockWrapper::Direction::In)),
              withZeros({0x55, 0x53, 0x42, 0x43, 1, 0, 0, 0, 0x10, 0, 0, 0, 0x80, 0x00, 0x01, 0x02}, 15));
}

TEST(AicCommandBlockWrapper, ParseReturnsTheFieldsAndRefusesInconsistentBlocks)
{
    const auto in = AicCommandBlockWrapper::build(0xA1B2C3D4u, 0x10000, AicCommandBlockWrapper::Direction::In);
    const auto fields = AicCommandBlockWrapper::parse(in.data(), in.size());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->tag, 0xA1B2C3D4u);
    EXPECT_EQ(fields->dataLength, 0x10000u);
    EXPECT_EQ(fields->direction, AicCommandBlockWrapper::Direction::In);

    struct Corruption
    {
        std::size_t index;
        std::uint8_t value;
        const char *what;
    };
    const Corruption corruptions[] = {
        {0, 'X', "signature"}, {12, 0x40, "flags"}, {13, 1, "LUN"}, {14, 2, "command block length"},
        {15, 0x01, "command byte disagrees with IN"},
    };
    for (const Corruption &c : corruptions) {
        auto bad = in;
        bad[c.index] = c.value;
        EXPECT_FALSE(AicCommandBlockWrapper::parse(bad.data(), bad.size())) << c.what;
    }
    EXPECT_FALSE(AicCommandBlockWrapper::parse(in.data(), 30));
}

TEST(AicCommandStatusWrapper, RoundTripsAndNeedsSignatureAndLength)
{
    const auto block = AicCommandStatusWrapper::build(7, 16, 1);
    EXPECT_EQ(toVector(block), (std::vector<std::uint8_t>{0x55, 0x53, 0x42, 0x53, 7, 0, 0, 0, 16, 0, 0, 0, 1}));
    const auto fields = AicCommandStatusWrapper::parse(block.data(), block.size());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->tag, 7u);
    EXPECT_EQ(fields->residue, 16u);
    EXPECT_EQ(fields->status, 1);
    EXPECT_FALSE(AicCommandStatusWrapper::parse(block.data(), 12));
    auto bad = block;
    bad[3] = 'C';
    EXPECT_FALSE(AicCommandStatusWrapper::parse(bad.data(), bad.size()));
}
