// Byte ranges of ranged downloads: the cut into parts and what a server's Content-Range
// header may say.
#include "os/httpranges.h"

#include <gtest/gtest.h>

TEST(HttpRanges, PartsCoverTheFileOnceWithTheRestInTheLast)
{
    const auto ranges = HttpRanges::split(1005, 4);
    ASSERT_EQ(ranges.size(), 4);
    EXPECT_EQ(ranges.first(), qMakePair(qint64(0), qint64(251)));
    EXPECT_EQ(ranges.last(), qMakePair(qint64(753), qint64(1005)));
    for (int i = 1; i < ranges.size(); ++i)
        EXPECT_EQ(ranges.at(i).first, ranges.at(i - 1).second);
    EXPECT_TRUE(HttpRanges::split(0, 4).isEmpty());
    EXPECT_TRUE(HttpRanges::split(10, 0).isEmpty());
    EXPECT_EQ(HttpRanges::requestValue(753, 1005), QByteArray("bytes=753-1004"));
}

TEST(HttpRanges, ContentRangeTable)
{
    const struct
    {
        const char *header;
        bool valid;
        qint64 first, last, total;
    } cases[] = {
        {"bytes 0-250/1005", true, 0, 250, 1005},
        {" bytes 753-1004/1005 ", true, 753, 1004, 1005},
        {"bytes 0-9/*", true, 0, 9, -1},
        {"bytes 10-5/1005", false, 0, 0, 0},
        {"bytes 0-1005/1005", false, 0, 0, 0},
        {"bytes */1005", false, 0, 0, 0},
        {"items 0-9/10", false, 0, 0, 0},
        {"bytes -1-9/10", false, 0, 0, 0},
        {"bytes 0-9/ten", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        HttpRanges::ContentRange range;
        ASSERT_EQ(HttpRanges::parseContentRange(c.header, &range), c.valid) << c.header;
        if (c.valid) {
            EXPECT_EQ(range.first, c.first) << c.header;
            EXPECT_EQ(range.last, c.last) << c.header;
            EXPECT_EQ(range.total, c.total) << c.header;
        }
    }
    EXPECT_EQ(HttpRanges::totalOfContentRange("bytes */1005"), 1005);
    EXPECT_EQ(HttpRanges::totalOfContentRange("bytes 0-9/*"), -1);
}
