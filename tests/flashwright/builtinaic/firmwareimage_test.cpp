// AIC.FW reading: every refusal of the header, the META table and the components, the size
// limit before reading, and the three partition filters.
#include "builtinaic/firmwareimage.h"
#include "builtinaic/upgradeerror.h"
#include "kxlibrary/kxaicimagebuilder.h"
#include "qstringprinter.h"
#include "upgradeerrortext.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <functional>

using BuiltinAic::UpgradeError;
using BuiltinAic::detail::FirmwareImage;

namespace {

// Overwrites four bytes that must already exist, lowest byte first, so 0x7FF at 332 becomes FF 07
// 00 00. The tests patch 332 and 336 for the offset and size of the META area. Inside a 512-byte
// entry they patch 136, 140 and 144 for the data offset, length and CRC32.
void put32(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (8 * i));
}


// Order and sizes matter to the tests that patch the built bytes. Entry n, counted from zero,
// starts at 0x800 + n * 512, so os sits at 0xA00 and data at 0xC00. The last 100 bytes of the file
// belong to data and the bytes just before them to os.
KXAicImageBuilder threeComponents()
{
    KXAicImageBuilder builder;
    builder.add(QStringLiteral("image.updater.spl"), QStringLiteral("ram"), KXAicImageBuilder::pattern(700, 1), QStringLiteral("boot; Run ;x"))
        .add(QStringLiteral("image.target.os"), QStringLiteral("os"), KXAicImageBuilder::pattern(3000, 2), QStringLiteral("running"))
        .add(QStringLiteral("image.target.data"), QStringLiteral("data"), KXAicImageBuilder::pattern(100, 3));
    return builder;
}

class FirmwareImageTest : public ::testing::Test
{
protected:
    void SetUp() override { TestEnvironment::beginIsolatedTest(QStringLiteral("FirmwareImage")); }
    // Only joins a name to the home of the running test and creates nothing. It relies on SetUp
    // having started the isolated test first.
    QString path(const QString &name) const { return TestEnvironment::currentHome() + QLatin1Char('/') + name; }
};

}

TEST_F(FirmwareImageTest, ReadsComponentsInMetaOrderWithChecksumsAndRunFlags)
{
    const KXAicImageBuilder builder = threeComponents();
    const QByteArray bytes = builder.build();
    const FirmwareImage image = FirmwareImage::fromFile(TestEnvironment::writeFile(path(QStringLiteral("a.fw")), bytes));
    ASSERT_EQ(image.partitions.size(), 3);
    EXPECT_EQ(image.partitions[0].name, QStringLiteral("image.updater.spl"));
    EXPECT_TRUE(image.partitions[0].run);   // "boot; Run ;x": a word match ignoring case and blanks
    EXPECT_FALSE(image.partitions[1].run);  // "running" is not "run"
    EXPECT_EQ(image.partitions[1].target, QStringLiteral("os"));
    // The second entry is kept whole, all 512 bytes from 0xA00, not just the fields read out of
    // it.
    EXPECT_EQ(image.partitions[1].meta, bytes.mid(0x800 + 512, 512));
    // The sum of the payloads alone, 700 + 3000 + 100, without header or META area.
    EXPECT_EQ(image.totalSize, 3800u);
    // The digest covers the complete file, header and META included, so it differs from any
    // checksum of a component.
    EXPECT_EQ(image.sha256, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(image.partitions[1].crc, FirmwareImage::crc32(builder.components()[1].data));
    // The standard check value of CRC-32, which pins polynomial, bit order and final inversion
    // independently of the image builder.
    EXPECT_EQ(FirmwareImage::crc32(QByteArrayLiteral("123456789")), 0xCBF43926u);
    EXPECT_EQ(FirmwareImage::crc32(QByteArray()), 0u);
    // Copies share the one buffer.
    const FirmwareImage copy = image.withoutTargetPartitions({});
    // constData() does not detach, so equal pointers prove that the partition filter copied no
    // payload. An empty list of names is accepted and filters nothing.
    EXPECT_EQ(copy.data.constData(), image.data.constData());
}

TEST_F(FirmwareImageTest, RefusesEveryMalformedFile)
{
    // Each case patches its own copy of this image. The first write to the copy detaches it, so no
    // case sees the damage of another.
    const QByteArray good = threeComponents().build();
    // The magic is judged before the length: 100 bytes with a wrong first letter give the magic
    // text, while the six correct letters alone give this one.
    const QString header = QStringLiteral("Not a complete AIC.FW image (the header needs at least 0x800 bytes).");
    const QString magic = QStringLiteral("Not an AIC.FW image: the file does not begin with the magic \"AIC.FW\".");
    // One text serves every bad META area: an offset inside the header, a size of zero, a size
    // that is no multiple of 512, a size above 0x200000, and an area that leaves the file.
    const QString metaArea = QStringLiteral("The firmware META area is incomplete, empty or of invalid length.");
    struct Case
    {
        const char *what;
        // Builds the damaged file only when the loop calls it. The lambdas hold good by reference,
        // so the table must not outlive this test.
        std::function<QByteArray()> bytes;
        QString error;
    };
    // Limits are missed by the smallest step where possible. An area at size - 1023 with 1024
    // bytes ends one byte past the file, and so does a component at size - 99 with 100 bytes. Size
    // 0x200200 is one entry above the limit, with the file lengthened so that only the limit can
    // refuse it. Offset 0xFFFFFE00 plus 0x400 wraps to 0x200 in 32 bits, which would look like a
    // place inside the file. Entry numbers in the messages count from one.
    const QList<Case> cases = {
        {"2047 bytes", [&] { return good.left(2047); }, header},
        {"wrong magic", [&] { QByteArray b = good; b[5] = 'X'; return b; }, magic},
        {"wrong magic, short", [&] { QByteArray b = good.left(100); b[0] = 'B'; return b; }, magic},
        {"magic only", [&] { return good.left(6); }, header},
        {"meta offset 0x7FF", [&] { QByteArray b = good; put32(b, 332, 0x7FF); return b; }, metaArea},
        {"meta size 0", [&] { QByteArray b = good; put32(b, 336, 0); return b; }, metaArea},
        {"meta size 0x300", [&] { QByteArray b = good; put32(b, 336, 0x300); return b; }, metaArea},
        {"meta area past the end", [&] { QByteArray b = good; put32(b, 332, quint32(b.size()) - 1024 + 1); put32(b, 336, 1024); return b; }, metaArea},
        {"meta size 0x200200", [&] { QByteArray b = good; b.append(QByteArray(0x200200, '\0')); put32(b, 336, 0x200200); return b; }, metaArea},
        {"meta offset overflows", [&] { QByteArray b = good; put32(b, 332, 0xFFFFFE00u); put32(b, 336, 0x400); return b; }, metaArea},
        {"second entry magic", [&] { QByteArray b = good; b[0x800 + 512 + 3] = 'X'; return b; },
         QStringLiteral("META entry 2 has an invalid tag; refusing a partial burn.")},
        {"size 0", [&] { QByteArray b = good; put32(b, 0x800 + 512 + 140, 0); return b; },
         QStringLiteral("Partition image.target.os has an invalid name, offset or length.")},
        {"data one byte past the end", [&] { QByteArray b = good; put32(b, 0x800 + 1024 + 136, quint32(b.size()) - 99); return b; },
         QStringLiteral("Partition image.target.data has an invalid name, offset or length.")},
        {"empty name", [&] { QByteArray b = good; b[0x800 + 8] = 0; return b; }, QStringLiteral("Partition  has an invalid name, offset or length.")},
        {"one flipped bit", [&] { QByteArray b = good; b[b.size() - 150] = char(b[b.size() - 150] ^ 0x10); return b; },
         QStringLiteral("Partition image.target.os failed its local CRC32 check.")},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = c.bytes();
        // Both ways in must give the same text, so the bytes are judged once from memory and once
        // through a file.
        EXPECT_EQ(errorOf([&] { FirmwareImage::parse(bytes); }), c.error) << c.what;
        const QString file = TestEnvironment::writeFile(path(QStringLiteral("case.fw")), bytes);
        EXPECT_EQ(errorOf([&] { FirmwareImage::fromFile(file); }), c.error) << c.what << " (from file)";
    }
}

TEST_F(FirmwareImageTest, AcceptsTheLargestMetaAreaAndAnyBytesAfterTheMagic)
{
    QByteArray bytes = threeComponents().build();
    // The magic is six letters long; the two bytes behind it may hold any value without a refusal.
    bytes[6] = char(0xEE);
    bytes[7] = char(0x01);
    EXPECT_EQ(FirmwareImage::parse(bytes).partitions.size(), 3);

    // 0x200000 bytes of META: 4096 entries, all of them components over one data block.
    const int entries = 0x200000 / 512;
    // Header, META area and one shared block of 16 bytes, 2099216 bytes in all. The zero fill also
    // ends each name written below.
    QByteArray big(0x800 + 0x200000 + 16, '\0');
    big.replace(0, 6, "AIC.FW");
    put32(big, 332, 0x800);
    put32(big, 336, 0x200000);
    const QByteArray data = KXAicImageBuilder::pattern(16, 9);
    big.replace(big.size() - 16, 16, data);
    for (int i = 0; i < entries; ++i) {
        const int entry = 0x800 + i * 512;
        big.replace(entry, 4, "META");
        // The names run from c0x to c9x and then repeat, so parsing accepts duplicate names.
        // Refusing duplicates is left to the partition filters.
        big.replace(entry + 8, 3, "c" + QByteArray::number(i % 10) + "x");
        // All entries point at the same last 16 bytes. Overlapping data ranges are therefore no
        // reason for parse to refuse an image.
        put32(big, entry + 136, quint32(big.size() - 16));
        put32(big, entry + 140, 16);
        put32(big, entry + 144, FirmwareImage::crc32(data));
    }
    EXPECT_EQ(FirmwareImage::parse(big).partitions.size(), entries);
}

TEST_F(FirmwareImageTest, SizeLimitIsJudgedBeforeReadingAndOpenFailuresAreReported)
{
    const QString tooBig = path(QStringLiteral("big.fw"));
    {
        QFile file(tooBig);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused.
        ASSERT_TRUE(file.resize(FirmwareImage::kMaximumFileSize + 1)); // sparse: nothing is stored
    }
    EXPECT_EQ(errorOf([&] { FirmwareImage::fromFile(tooBig); }), QStringLiteral("The firmware is larger than 512 MiB; check the chosen file."));
    {
        QFile file(tooBig);
        // Resizing works by file name without opening the file, and here cuts off the one extra
        // byte.
        ASSERT_TRUE(file.resize(FirmwareImage::kMaximumFileSize)); // exactly 512 MiB is read
    }
    // The magic text proves that the size check was passed: the resized file holds only zeros, so
    // reading it fails at its first bytes.
    EXPECT_EQ(errorOf([&] { FirmwareImage::fromFile(tooBig); }), QStringLiteral("Not an AIC.FW image: the file does not begin with the magic \"AIC.FW\"."));
    // Removed at once, since the file has an apparent size of 512 MiB.
    QFile::remove(tooBig);

    // Only the fixed start of the message is compared, not the reason that follows it.
    EXPECT_TRUE(errorOf([&] { FirmwareImage::fromFile(path(QStringLiteral("missing.fw"))); }).startsWith(QStringLiteral("Cannot read the firmware: ")));
}

TEST_F(FirmwareImageTest, DataAndSplFiltersKeepOnlyCleanImages)
{
    using Filter = FirmwareImage (FirmwareImage::*)() const;
    struct Case
    {
        const char *what;
        QList<KXAicImageBuilder::Component> components;
        // A pointer to a const member function, so one table can drive both filters.
        Filter filter;
        QString error; // empty: the result keeps only os
    };
    // Every component carries these same 64 bytes, which makes the total after filtering easy to
    // tell: 64 for one component left.
    const QByteArray d = KXAicImageBuilder::pattern(64, 4);
    auto c = [&](const char *name, const char *target, const char *attributes = "") {
        return KXAicImageBuilder::Component{QString::fromLatin1(name), QString::fromLatin1(target), d, QString::fromLatin1(attributes)};
    };
    const Filter data = &FirmwareImage::withoutDataPartition;
    const Filter spl = &FirmwareImage::withoutSplPartition;
    // Targets are compared in two ways. Another component's "env; data" is split at the semicolon
    // and trimmed, so it counts as writing data. The component to be left out must match exactly,
    // so " spl" with its leading blank is refused. Having only data and having no data share one
    // text, because both a component to leave out and one to burn are needed.
    const QList<Case> cases = {
        {"data left out", {c("image.target.data", "data"), c("image.target.os", "os")}, data, {}},
        {"data with two targets", {c("image.target.data", "data;env"), c("image.target.os", "os")}, data,
         QStringLiteral("The data component's target or attributes do not allow keeping it; refusing to write.")},
        {"data with run", {c("image.target.data", "data", "run"), c("image.target.os", "os")}, data,
         QStringLiteral("The data component's target or attributes do not allow keeping it; refusing to write.")},
        {"another targets data", {c("image.target.data", "data"), c("image.target.os", "os"), c("image.target.mix", "env; data")}, data,
         QStringLiteral("Component image.target.mix also points at data; refusing a partial burn.")},
        {"only data", {c("image.target.data", "data")}, data,
         QStringLiteral("Keeping data needs an image with exactly one image.target.data and other upgradable components.")},
        {"no data", {c("image.target.os", "os")}, data,
         QStringLiteral("Keeping data needs an image with exactly one image.target.data and other upgradable components.")},
        {"spl left out", {c("image.target.spl", "spl"), c("image.target.os", "os")}, spl, {}},
        {"spl trimmed target is not exact", {c("image.target.spl", " spl"), c("image.target.os", "os")}, spl,
         QStringLiteral("The target or attributes of target.spl are unclear; refusing the verification upgrade that skips SPL.")},
        {"two spl", {c("image.target.spl", "spl"), c("image.target.spl", "spl"), c("image.target.os", "os")}, spl,
         QStringLiteral("Skipping SPL needs an image with exactly one image.target.spl and other upgradable components.")},
    };
    for (const Case &test : cases) {
        KXAicImageBuilder builder;
        for (const auto &component : test.components)
            builder.add(component);
        // Parsed outside errorOf, so an image that parse itself refuses fails the test instead of
        // passing as a filter refusal.
        const FirmwareImage image = FirmwareImage::parse(builder.build());
        if (test.error.isEmpty()) {
            const FirmwareImage filtered = (image.*test.filter)();
            // An assertion that ends the test, because the next line reads the first partition.
            ASSERT_EQ(filtered.partitions.size(), 1) << test.what;
            EXPECT_EQ(filtered.partitions[0].name, QStringLiteral("image.target.os")) << test.what;
            // The total is computed anew for the result: 128 bytes before, 64 after.
            EXPECT_EQ(filtered.totalSize, 64u);
            EXPECT_EQ(image.partitions.size(), test.components.size()) << "the original is unchanged";
        } else {
            EXPECT_EQ(errorOf([&] { (image.*test.filter)(); }), test.error) << test.what;
        }
    }
}

TEST_F(FirmwareImageTest, ServerPartitionListLeavesOutExactlyTheNamedTargets)
{
    const QByteArray d = KXAicImageBuilder::pattern(32, 5);
    // Builds and parses an image from pairs of name and target, each with the same 32 bytes and no
    // attributes.
    auto image = [&](QList<QPair<const char *, const char *>> components) {
        KXAicImageBuilder builder;
        for (const auto &[name, target] : components)
            builder.add(QString::fromLatin1(name), QString::fromLatin1(target), d);
        return FirmwareImage::parse(builder.build());
    };
    const FirmwareImage withEnv = image({{"image.target.env", "env;env_r"}, {"image.target.os", "os"}});
    // Naming env_r alone removes the whole component that writes env and env_r. That pair is
    // tolerated, whereas "env;os" in the table below is refused, because leaving it out would also
    // drop os.
    const FirmwareImage kept = withEnv.withoutTargetPartitions({QStringLiteral("env_r")});
    ASSERT_EQ(kept.partitions.size(), 1);
    EXPECT_EQ(kept.partitions[0].name, QStringLiteral("image.target.os"));

    struct Case
    {
        const char *what;
        FirmwareImage image;
        QStringList names;
        QString error;
    };
    // Every requested name needs a component: os is present, but the missing data refuses the
    // whole list. An unsupported name is refused even beside a supported one. A component that
    // stays must not write a kept partition, so the updater with "ram;env" is refused too.
    const QList<Case> cases = {
        {"unsupported name", withEnv, {QStringLiteral("env"), QStringLiteral("boot")}, QStringLiteral("Excluding the target partition boot is not supported.")},
        {"no component of its own", withEnv, {QStringLiteral("os"), QStringLiteral("data")},
         QStringLiteral("The partitions the server asks to keep were not all found in the image; refusing to go on.")},
        {"updater also writes env", image({{"image.target.env", "env"}, {"image.updater.spl", "ram;env"}}), {QStringLiteral("env")},
         QStringLiteral("Component image.updater.spl also writes a partition that must be kept; refusing to go on.")},
        {"left-out component writes more", image({{"image.target.env", "env;os"}, {"image.target.os", "os"}}), {QStringLiteral("env")},
         QStringLiteral("The target, attributes or duplicate entries of component image.target.env do not allow keeping partitions.")},
        {"defined twice", image({{"image.target.env", "env"}, {"image.target.env", "env"}}), {QStringLiteral("env")},
         QStringLiteral("The target, attributes or duplicate entries of component image.target.env do not allow keeping partitions.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf([&] { c.image.withoutTargetPartitions(c.names); }), c.error) << c.what;

    // Everything may be left out; the burn refuses the empty result later.
    EXPECT_TRUE(image({{"image.target.os", "os"}}).withoutTargetPartitions({QStringLiteral("os")}).partitions.isEmpty());
}
