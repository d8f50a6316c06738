// Showing and extracting AIC.FW image files.
#include "aicimagebuilder.h"
#include "logcapture.h"

#include <image/imagefile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace burnlet;

namespace {

// Each test gets its own temporary folder as the current folder, since extraction writes component
// files relative to that folder.
class ImageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        // The current folder belongs to the whole process, so the old one is kept in previous for
        // TearDown to put back.
        QDir::setCurrent(dir.path());
    }

    void TearDown() override
    {
        // Runs before the dir member is destroyed, so the process is not left standing in a folder
        // that QTemporaryDir then removes.
        QDir::setCurrent(previous);
    }

    // Built from the temporary folder and not the current one, so the result still finds the file
    // after a test changes folder.
    std::string path(const char *name) const
    {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }

    // Gives an empty array when the file cannot be opened, so comparing with non-empty expected
    // content also fails for a missing file.
    QByteArray readFile(const QString &name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString previous;
    // A fixture member, so each test starts with a new capture and a message count covers that
    // test alone.
    LogCapture log;
};

} // namespace

TEST_F(ImageFileTest, ShowsTheHeaderAndEveryComponent)
{
    const auto image = AicImageBuilder::build({{"image.updater.spl", AicImageBuilder::pattern(100, 1), "run", "spl", 0x30100000},
                                               {"image.target.kernel", AicImageBuilder::pattern(300, 2), "block", "kernel"}});
    ASSERT_TRUE(AicImageBuilder::write(path("fw.img"), image));
    testing::internal::CaptureStdout();
    EXPECT_EQ(image_display_info(path("fw.img").c_str()), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Image header:\n\tmagic      : AIC.FW\n\tplatform   : simulated\n\tproduct    : trevix-test\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\tmeta size  : 0x400\n"), std::string::npos);
    // The offset follows from the layout: a 0x800 header plus two 0x200 records puts the data at
    // 0xC00, and the first component's 100 bytes (0x64) move the second to 0xC64. Its 300 bytes
    // print as 0x12C.
    EXPECT_NE(out.find("FWC Info 1:\n\tmagic      : META\n\tname       : image.target.kernel\n"
                       "\tpartition  : kernel\n\toffset     : 0xC64\n\tsize       : 0x12C\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\tRAM        : 0x30100000\n\tAttributes : run\n"), std::string::npos);
}

// Extraction refuses the files showing refuses: a length that is not the header's writes
// no component.
TEST_F(ImageFileTest, AFileOfAnotherLengthIsRefusedForShowingAndExtracting)
{
    auto image = AicImageBuilder::build({{"kernel.bin", AicImageBuilder::pattern(64, 3)}});
    // One surplus byte is enough: 2048 header + 512 record + 64 data make 2624 bytes, and the file
    // now has 2625.
    image.push_back(0);
    ASSERT_TRUE(AicImageBuilder::write(path("long.img"), image));
    testing::internal::CaptureStdout();
    const int shown = image_display_info(path("long.img").c_str());
    const int extracted = image_extract(path("long.img").c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown, -1);
    EXPECT_EQ(extracted, -1);
    EXPECT_TRUE(log.contains("Error, file size is illegal."));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("kernel.bin")));
}

TEST_F(ImageFileTest, AWrongMagicIsRefused)
{
    auto image = AicImageBuilder::build({});
    image[6] = 'X'; // the terminating byte is part of the 7-byte magic
    ASSERT_TRUE(AicImageBuilder::write(path("bad.img"), image));
    EXPECT_EQ(image_display_info(path("bad.img").c_str()), -1);
    EXPECT_TRUE(log.contains("Error, not supported image file."));
    // A missing file also returns -1, so only the log message tells the two refusals apart.
    EXPECT_EQ(image_display_info(path("missing.img").c_str()), -1);
    EXPECT_TRUE(log.contains("Cannot open file"));
}

TEST_F(ImageFileTest, ExtractionWritesPlainNamesOnlyInTheCurrentFolder)
{
    QDir(dir.path()).mkdir("sub");
    const auto a = AicImageBuilder::pattern(5000, 4);
    const auto b = AicImageBuilder::pattern(10, 5);
    const auto image = AicImageBuilder::build({{"image.target.kernel", a},
                                               {"../escaped.bin", b},
                                               {"sub/inner.bin", b},
                                               {"..", b},
                                               {"image.target.rootfs", b}});
    ASSERT_TRUE(AicImageBuilder::write(path("fw.img"), image));
    // From inside sub, "../escaped.bin" would land in the temporary folder itself and
    // "sub/inner.bin" in sub/sub, which is where the checks below look.
    QDir::setCurrent(dir.filePath("sub"));
    testing::internal::CaptureStdout();
    // The refused names make the whole call return -1, yet image.target.rootfs, listed after them,
    // is still written: a bad name skips its component and does not stop the loop.
    EXPECT_EQ(image_extract(path("fw.img").c_str()), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    // Five records take 0xA00 bytes after the 0x800 header, so the first component starts at
    // 0x1200.
    EXPECT_NE(out.find("  image.target.kernel            from 0x1200 \tsize 5000\n"), std::string::npos) << out;
    EXPECT_EQ(readFile("sub/image.target.kernel"), QByteArray(reinterpret_cast<const char *>(a.data()), 5000));
    EXPECT_EQ(readFile("sub/image.target.rootfs").size(), 10);
    EXPECT_FALSE(QFile::exists(dir.filePath("escaped.bin")));
    EXPECT_FALSE(QFile::exists(dir.filePath("sub/sub/inner.bin")));
    EXPECT_EQ(log.count("is not a plain file name"), 3);
}

TEST_F(ImageFileTest, ExecutableComponentsAreMarkedByRunInAnyOfThreeSpellings)
{
    const struct {
        const char *attributes;
        // The match is on a substring, so "rerun" counts, while "rUn" is not one of the accepted
        // spellings and "burn" has the letters in another order.
        bool executable;
    } cases[] = {{"run", true}, {"block,Run", true}, {"RUN", true}, {"rUn", false}, {"rerun", true}, {"burn", false}, {"", false}};
    for (const auto &c : cases) {
        fwc_meta meta{};
        // The attributes start at byte 152 of the record; 359 characters at most end at byte 510,
        // so the zeroed byte 511 still terminates the text.
        std::strncpy(reinterpret_cast<char *>(meta.raw + 152), c.attributes, 359);
        EXPECT_EQ(check_is_executable_fwc(meta), c.executable) << c.attributes;
    }
}

TEST_F(ImageFileTest, ShortFilesAndMetaAreasBeyondTheFileAreRefused)
{
    auto image = AicImageBuilder::build({{"image.target.kernel", AicImageBuilder::pattern(64, 6)}});
    // One byte less than the 2048-byte header.
    const std::vector<std::uint8_t> headerOnly(image.begin(), image.begin() + 2047);
    ASSERT_TRUE(AicImageBuilder::write(path("short.img"), headerOnly));
    EXPECT_EQ(image_display_info(path("short.img").c_str()), -1);
    EXPECT_EQ(image_extract(path("short.img").c_str()), -1);

    // Stored low byte first. Adding the 2048-byte header in 32 bits would wrap to 0x600, which is
    // less than the 2624-byte file, so a size check has to hold without that wrap.
    image[336] = 0x00; // meta size 0xFFFFFE00: far more records than the file holds
    image[337] = 0xFE;
    image[338] = 0xFF;
    image[339] = 0xFF;
    ASSERT_TRUE(AicImageBuilder::write(path("huge.img"), image));
    EXPECT_EQ(image_extract(path("huge.img").c_str()), -1);
    EXPECT_TRUE(log.contains("Error, file size is illegal."));
}
