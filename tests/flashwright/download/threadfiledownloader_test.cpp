// The firmware download against a loopback HTTP server: ranges, resume, the size from
// Content-Range, local files, no size, a segment failing for good and a server that sends
// the wrong bytes.
#include <gtest/gtest.h>

#include "controller/flashwrightpaths.h"
#include "download/md5check.h"
#include "download/threadfiledownloader.h"
#include "testenvironment.h"

#include "qstringprinter.h"

#include <httplib.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrl>

#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

namespace {

// Serves one file with byte ranges; what it does wrong is chosen per test.
class FileServer
{
public:
    explicit FileServer(QByteArray content)
        : m_content(std::move(content))
    {
        m_server.Get("/fw.img", [this](const httplib::Request &request, httplib::Response &response) { serve(request, response); });
        // One request per connection, so stopping the server waits for no idle connection.
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FileServer()
    {
        // The server has to be stopped before the join, because the thread sits in the listening
        // loop until then.
        m_server.stop();
        m_thread.join();
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/fw.img").arg(m_port); }
    // A multiset keeps repeated requests, which lets tests count retries. It is returned as a copy
    // made under the lock, since handler threads may still be inserting.
    std::multiset<std::string> ranges() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ranges;
    }

    // These switches are read by the handler threads without a lock, so set them before the
    // download starts.
    bool sizeOnlyInContentRange = false;
    bool announcesNoSize = false;
    // Compared with the whole header text, for example "bytes=300-399". Left empty it fails
    // nothing, because a request without a range is answered before this check.
    std::string failingRange;
    bool sendsWholeFileForRanges = false;

private:
    // The order of the checks matters: requests without a range ask for the size and are settled
    // first, then the failing range, then the wrong answer, and what remains is served properly.
    void serve(const httplib::Request &request, httplib::Response &response)
    {
        const std::string range = request.get_header_value("Range");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A request without a Range header is recorded under the word "size", so tests can
            // count it apart from the segments.
            m_ranges.insert(range.empty() ? "size" : range);
        }
        // The providers below capture this copy by value because they run after this method has
        // returned.
        const std::string body(m_content.constData(), std::size_t(m_content.size()));
        if (range.empty()) {
            if (announcesNoSize || sizeOnlyInContentRange) {
                // The total stands behind the slash: a file of 2048 bytes gives "bytes 0-0/2048".
                if (sizeOnlyInContentRange)
                    response.set_header("Content-Range", "bytes 0-0/" + std::to_string(body.size()));
                // A chunked answer has no Content-Length. One byte of body is enough, and its
                // count must not be mistaken for the size of the file.
                response.set_chunked_content_provider("application/octet-stream", [body](size_t, httplib::DataSink &sink) {
                    sink.write(body.data(), 1);
                    sink.done();
                    return true;
                });
                return;
            }
            response.set_content(body, "application/octet-stream");
            return;
        }
        if (range == failingRange) {
            response.status = 500;
            return;
        }
        if (sendsWholeFileForRanges) {
            // Without a length the library leaves the range alone: the whole file comes back.
            response.set_chunked_content_provider("application/octet-stream", [body](size_t, httplib::DataSink &sink) {
                sink.write(body.data(), body.size());
                sink.done();
                return true;
            });
            return;
        }
        // The library answers the Range itself: 206 with Content-Range and the slice.
        response.set_content(body, "application/octet-stream");
    }

    QByteArray m_content;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::multiset<std::string> m_ranges;
};

// The i / 256 term shifts each block of 256 bytes by one: byte 0 is 0 and byte 256 is 1. Without
// it the content would repeat every 256 bytes, and segments merged in the wrong place could go
// unnoticed.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    return bytes;
}

class Download : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name selects its own home folder, so segment files left by one test
        // cannot be resumed by another.
        TestEnvironment::beginIsolatedTest(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        downloader.targetPath = TestEnvironment::currentHome() + QStringLiteral("/dl/dev.img");
        // The second value is the number of retries: with 2, a range that keeps failing is
        // requested three times.
        downloader.setWaits(1500, 2, 10);
        downloader.setLog([this](const QString &line) { logs << line; });
    }

    ThreadFileDownloader downloader;
    QStringList logs;
};

}

TEST(DownloadRanges, TheLastSegmentCarriesTheRest)
{
    // 1005 / 10 gives 100 for each of the first nine segments, and the last one takes the
    // remaining 105. The second number of a pair is the end and is itself not included.
    const auto ranges = ThreadFileDownloader::segmentRanges(1005, 10);
    ASSERT_EQ(ranges.size(), 10);
    EXPECT_EQ(ranges.first(), qMakePair(qint64(0), qint64(100)));
    EXPECT_EQ(ranges.at(8), qMakePair(qint64(800), qint64(900)));
    EXPECT_EQ(ranges.last(), qMakePair(qint64(900), qint64(1005)));
}

TEST_F(Download, TenRangesAreFetchedAndMerged)
{
    const QByteArray content = pattern(1005);
    FileServer server(content);
    downloader.url = server.url();
    // The spy is attached before the download so that it catches the progress from the first
    // signal on.
    QSignalSpy progress(&downloader, &ThreadFileDownloader::setProgressBarValue);
    ASSERT_TRUE(downloader.TestDownload(10)) << logs.join('\n').toStdString();
    EXPECT_EQ(TestEnvironment::readFile(downloader.targetPath), content);
    std::multiset<std::string> expected{"size"};
    // HTTP ranges include their last byte, so the segment from 0 to 100 is requested as 0-99 and
    // the last one as 900-1004.
    for (int i = 0; i < 9; ++i)
        expected.insert("bytes=" + std::to_string(i * 100) + "-" + std::to_string(i * 100 + 99));
    expected.insert("bytes=900-1004");
    // Comparing the whole multiset also rules out a repeated or additional request.
    EXPECT_EQ(server.ranges(), expected);
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
    // The value 100 is kept for the very end; whatever is reported before the last signal must
    // stay at 99 or below.
    for (int i = 0; i < progress.size() - 1; ++i)
        EXPECT_LE(progress.at(i).at(0).toInt(), 99);
    // The segment files lie next to the target and have to be gone after the merge, or a later
    // download would resume from them.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(QFile::exists(downloader.targetPath + QStringLiteral("packet_%1").arg(i)));
    EXPECT_TRUE(logs.contains(QStringLiteral("AllDownloadFileSize: 1005")));
}

TEST_F(Download, SegmentsResumeFromTheirFiles)
{
    const QByteArray content = pattern(1005);
    FileServer server(content);
    downloader.url = server.url();
    // Segment 2 covers 200 to 299 and already has 40 bytes, so its request has to begin at 240.
    TestEnvironment::writeFile(downloader.targetPath + QStringLiteral("packet_2"), content.mid(200, 40));
    // Segment 5 is complete with 100 bytes and must not be requested at all.
    TestEnvironment::writeFile(downloader.targetPath + QStringLiteral("packet_5"), content.mid(500, 100));
    ASSERT_TRUE(downloader.TestDownload(10)) << logs.join('\n').toStdString();
    EXPECT_EQ(TestEnvironment::readFile(downloader.targetPath), content);
    const auto ranges = server.ranges();
    EXPECT_EQ(ranges.count("bytes=240-299"), 1u);
    EXPECT_EQ(ranges.count("bytes=200-299"), 0u);
    EXPECT_EQ(ranges.count("bytes=500-599"), 0u);
}

TEST_F(Download, TheSizeMayComeFromContentRangeAlone)
{
    // Ten segments of 2048 bytes are nine of 204 and a last one of 212, so a wrong total would
    // change the merged file.
    const QByteArray content = pattern(2048);
    FileServer server(content);
    server.sizeOnlyInContentRange = true;
    downloader.url = server.url();
    ASSERT_TRUE(downloader.TestDownload(10)) << logs.join('\n').toStdString();
    EXPECT_EQ(TestEnvironment::readFile(downloader.targetPath), content);
    // Once the size is known the fetcher's own abort starts no second request.
    EXPECT_EQ(server.ranges().count("size"), 1u);
}

TEST_F(Download, NoSizeEndsAfterTheWait)
{
    FileServer server(pattern(100));
    server.announcesNoSize = true;
    downloader.url = server.url();
    // The answer has neither a Content-Length nor a Content-Range, so no segments can be planned
    // and the call gives up without making the target.
    EXPECT_FALSE(downloader.TestDownload(10));
    EXPECT_TRUE(logs.contains(QStringLiteral("wait server return timeout!")));
    EXPECT_FALSE(QFile::exists(downloader.targetPath));
}

TEST_F(Download, ASegmentFailingForGoodEndsTheDownloadAtOnce)
{
    FileServer server(pattern(1005));
    // This is the fourth of the ten segments; the others are served normally.
    server.failingRange = "bytes=300-399";
    downloader.url = server.url();
    EXPECT_FALSE(downloader.TestDownload(10));
    EXPECT_EQ(server.ranges().count("bytes=300-399"), 3u); // the first try and two retries
    // Segments that did arrive are not enough: without all ten no target file may appear.
    EXPECT_FALSE(QFile::exists(downloader.targetPath));
    EXPECT_TRUE(logs.contains(QStringLiteral("Download failed.")));
}

TEST_F(Download, WrongBytesForARangeAreNotMerged)
{
    FileServer server(pattern(1005));
    // Each range request now brings the whole file. The first segment ends up with 1005 bytes
    // where 100 belong, and the check of its length has to stop the merge.
    server.sendsWholeFileForRanges = true;
    downloader.url = server.url();
    EXPECT_FALSE(downloader.TestDownload(10));
    EXPECT_FALSE(QFile::exists(downloader.targetPath));
    EXPECT_TRUE(logs.contains(QStringLiteral("Segment 0 holds 1005 bytes instead of 100.")));
}

TEST_F(Download, LocalFilesAreCopied)
{
    const QString source = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/local.img"), "IMAGE");
    downloader.url = QUrl::fromLocalFile(source).toString();
    ASSERT_TRUE(downloader.TestDownload(10));
    EXPECT_EQ(TestEnvironment::readFile(downloader.targetPath), "IMAGE");

    // The target itself: nothing to copy.
    downloader.url = QUrl::fromLocalFile(downloader.targetPath).toString();
    // Source and target are the same file here. The call must succeed and leave the content alone;
    // a copy that first removed the target would lose it.
    EXPECT_TRUE(downloader.TestDownload(10));
    EXPECT_EQ(TestEnvironment::readFile(downloader.targetPath), "IMAGE");

    downloader.url = QUrl::fromLocalFile(TestEnvironment::currentHome() + QStringLiteral("/missing.img")).toString();
    EXPECT_FALSE(downloader.TestDownload(10));
    // An empty address is refused with its own log line, unlike the missing file above it.
    downloader.url.clear();
    EXPECT_FALSE(downloader.TestDownload(10));
    EXPECT_TRUE(logs.contains(QStringLiteral("ERR: Json url is null")));
}

TEST(Md5Check, FileDigestAndCaseInsensitiveMatch)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("Md5Check"));
    const QString path = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/f.bin"), "abc");
    const QString md5 = md5Check::instance().fileMd5(path);
    // This is the well-known MD5 of the three bytes "abc", in lower-case hex.
    EXPECT_EQ(md5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_TRUE(md5Check::sameMd5(md5, QStringLiteral("900150983CD24FB0D6963F7D28E17F72")));
    // Blanks around the expected digest are ignored, as is its case; the changed last digit in the
    // next check still counts.
    EXPECT_TRUE(md5Check::sameMd5(md5, QStringLiteral(" 900150983cd24fb0d6963f7d28e17f72 ")));
    EXPECT_FALSE(md5Check::sameMd5(md5, QStringLiteral("900150983cd24fb0d6963f7d28e17f73")));
    // An empty expected digest is a mismatch, so a document without an md5 cannot pass a file.
    EXPECT_FALSE(md5Check::sameMd5(md5, QString()));
    // A file that cannot be read gives an empty digest, which callers have to treat as a failure.
    EXPECT_TRUE(md5Check::instance().fileMd5(TestEnvironment::currentHome() + QStringLiteral("/missing")).isEmpty());
}

TEST(PrivateFolder, IsMadeForTheUserAloneAndAPlantedLinkIsRefused)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("PrivateFolder"));
    // The user's own folder, and inside it one download folder per running Flashwright.
    EXPECT_TRUE(FlashwrightPaths::userTempFolderPath().endsWith(QStringLiteral("FlashwrightTmpPath-%1").arg(::getuid())));
    // The process id keeps two running programs of one user apart, as the user id does for two
    // users.
    EXPECT_EQ(FlashwrightPaths::downloadTempDirectoryPath(),
              FlashwrightPaths::userTempFolderPath() + QStringLiteral("/run-%1").arg(::getpid()));
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/tmpdl");
    ASSERT_TRUE(FlashwrightPaths::ensurePrivateFolder(folder));
    // The mask picks the read and write bits of group and others, and none of them may be set.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // An existing folder open to others is narrowed.
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
    // All owner, user, group and other bits were just set, so success here means that the folder
    // was tightened and not merely accepted.
    ASSERT_TRUE(FlashwrightPaths::ensurePrivateFolder(folder));
    EXPECT_FALSE(QFileInfo(folder).permissions() & QFile::WriteOther);

    const QString planted = TestEnvironment::currentHome() + QStringLiteral("/planted");
    ASSERT_TRUE(QFile::link(folder, planted));
    // The link leads to the folder that was accepted a moment ago, so it can be refused only for
    // being a link.
    EXPECT_FALSE(FlashwrightPaths::ensurePrivateFolder(planted));
    TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/afile"), "x");
    EXPECT_FALSE(FlashwrightPaths::ensurePrivateFolder(TestEnvironment::currentHome() + QStringLiteral("/afile")));
}

TEST_F(Download, AFolderOfAnotherKindIsRefused)
{
    // The target is dl/dev.img, so a plain file named dl stands where its folder would have to be
    // made.
    TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/dl"), "not a folder");
    downloader.url = QStringLiteral("http://127.0.0.1:9/fw.img");
    EXPECT_FALSE(downloader.TestDownload(10));
    // The address would fail as well, so the return value alone proves little; this line shows
    // that the folder was the reason.
    EXPECT_TRUE(logs.contains(QStringLiteral("Could not create firmware download directory")));
}
