// The link-loss log on real files with a clock the test moves.
#include "deviceview/linklosslogger.h"

#include "devicecontrol/devicecontroller.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Each logger built here takes its time from the fixture's now, so a test moves the clock by
// assigning to that member, without waiting. The log is a real file, which lets a test prepare,
// shorten or read it independently of the logger.
class LinkLossLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = TestEnvironment::currentHome() + QStringLiteral("/data/linkloss/loss.txt");
        now = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0));
    }
    void TearDown() override { KXSimulatedDeviceHub::instance().detachAll(); }

    // The clock lambda reads now through this on each call, so time moved after construction still
    // reaches the logger, and a logger must not outlive the fixture. Two loggers made here are
    // separate objects that share only the file.
    std::unique_ptr<LinkLossLogger> logger()
    {
        return std::make_unique<LinkLossLogger>(path, [this] { return now; });
    }

    // An open device whose model key and serial number the lines carry.
    std::unique_ptr<DeviceController> device(const QString &serial = QStringLiteral("SN%1"))
    {
        KXSimulatedDeviceModel model;
        model.serialNumber = serial;
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        QSharedPointer<KXDevice> d(new KXDevice);
        d->setCurrentDeviceUUID(QStringLiteral("Tazmer"));
        d->setOpenFlag(false);
        d->openHidDevice(model.vendorId, model.productId, model.serialNumber, -1, -1, 0);
        return std::make_unique<DeviceController>(d);
    }

    // Every entry ends in a newline, so the split yields one empty piece after the last entry; it
    // is dropped to make the list size equal the number of entries. An empty file gives an empty
    // list.
    QList<QByteArray> lines() const
    {
        QList<QByteArray> all = TestEnvironment::readFile(path).split('\n');
        if (!all.isEmpty() && all.last().isEmpty())
            all.removeLast();
        return all;
    }

    // The lines are numbered from 1, so the text of a surviving line tells exactly where a trim
    // cut.
    void writeLines(int count)
    {
        QByteArray content;
        for (int i = 1; i <= count; ++i)
            content += "old line " + QByteArray::number(i) + "\n";
        TestEnvironment::writeFile(path, content);
    }

    QString path;
    QDateTime now;
    std::shared_ptr<KXSimulatedDevice> simulated;
};

} // namespace

TEST_F(LinkLossLoggerTest, LinesCarryTheDeviceAndTheKindOfLoss)
{
    auto log = logger();
    // The serial number holds a %1 on purpose: if the line were built by chained QString::arg
    // calls, a later argument would land inside it.
    auto d = device(QStringLiteral("A%1B"));
    log->logNormalDisconnect(d.get());
    log->logUnexpectedDisconnect(d.get(), QStringLiteral("read failed: 100% gone\nsecond line"));
    log->logUnexpectedDisconnect(d.get(), QString());
    // Calls without a controller write nothing, so five calls leave three lines. The line break in
    // the reason is written as a backslash and an n, which keeps one entry on one line.
    log->logNormalDisconnect(nullptr);
    log->logUnexpectedDisconnect(nullptr, QStringLiteral("x"));
    EXPECT_EQ(lines(), (QList<QByteArray>{
                           "[2026-03-01 12:00:00] [NORMAL] uuid: Tazmer serialNumber: A%1B",
                           "[2026-03-01 12:00:00] [UNEXPECTED] uuid: Tazmer serialNumber: A%1B error: read failed: "
                           "100% gone\\nsecond line",
                           "[2026-03-01 12:00:00] [UNEXPECTED] uuid: Tazmer serialNumber: A%1B error: ",
                       }));
    EXPECT_EQ(log->lineCount(), 3);
    EXPECT_EQ(logger()->lineCount(), 3); // counted again from the file
}

TEST_F(LinkLossLoggerTest, TheHundredAndFirstLineInTenMinutesBecomesOneMarker)
{
    auto log = logger();
    auto d = device();
    // The hundred admitted lines are stamped 12:00:00 to 12:01:39, and the clock is left at
    // 12:01:40, the time the marker carries.
    for (int i = 0; i < 100; ++i) {
        log->logNormalDisconnect(d.get());
        now = now.addMSecs(1000);
    }
    for (int i = 0; i < 50; ++i)
        log->logNormalDisconnect(d.get());
    QList<QByteArray> all = lines();
    ASSERT_EQ(all.size(), 101);
    EXPECT_EQ(all.last(), "[2026-03-01 12:01:40] [RATE_LIMITED]");
    EXPECT_EQ(log->lineCount(), 101);

    // The first admitted line is exactly 600000 ms old: it still counts.
    now = QDateTime(QDate(2026, 3, 1), QTime(12, 10, 0));
    log->logNormalDisconnect(d.get());
    EXPECT_EQ(lines().size(), 101);
    // One more millisecond and it has left the window.
    now = now.addMSecs(1);
    // The first line has left the window, so 99 admitted lines remain and this one fits as the
    // hundredth. The marker and the refused calls do not count towards the limit, or this line
    // would be refused too.
    log->logNormalDisconnect(d.get());
    all = lines();
    ASSERT_EQ(all.size(), 102);
    EXPECT_TRUE(all.last().contains("[NORMAL]"));
    // The window is full again: a new marker, once.
    log->logNormalDisconnect(d.get());
    log->logNormalDisconnect(d.get());
    all = lines();
    ASSERT_EQ(all.size(), 103);
    EXPECT_TRUE(all.last().endsWith("[RATE_LIMITED]"));
}

TEST_F(LinkLossLoggerTest, TenThousandLinesAreTrimmedToTheLastFiveThousandFirst)
{
    writeLines(10000);
    auto log = logger();
    EXPECT_EQ(log->lineCount(), 10000);
    auto d = device();
    log->logNormalDisconnect(d.get());
    const QList<QByteArray> all = lines();
    ASSERT_EQ(all.size(), 5001);
    EXPECT_EQ(all.first(), "old line 5001");
    EXPECT_EQ(all.at(4999), "old line 10000");
    EXPECT_TRUE(all.last().contains("[NORMAL]"));
    EXPECT_EQ(log->lineCount(), 5001);
    // Nothing but the log is left in its folder.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("loss.txt")});
}

TEST_F(LinkLossLoggerTest, AMarkerIsWrittenAtTheLimitAndTheTrimWaitsForTheNextLine)
{
    writeLines(9900);
    auto log = logger();
    auto d = device();
    // The last of these calls finds 9999 lines and brings the file to 10000 without a trim. It
    // also fills the window, so the next call is refused.
    for (int i = 0; i < 100; ++i)
        log->logNormalDisconnect(d.get());
    EXPECT_EQ(log->lineCount(), 10000);
    log->logNormalDisconnect(d.get()); // refused: the marker goes on top of the full file
    EXPECT_EQ(log->lineCount(), 10001);
    EXPECT_EQ(lines().size(), 10001);
    EXPECT_TRUE(lines().last().endsWith("[RATE_LIMITED]"));

    // All hundred lines share one time, so this step empties the whole window at once.
    now = now.addMSecs(LinkLossLogger::kWindowMs + 1);
    log->logNormalDisconnect(d.get());
    const QList<QByteArray> all = lines();
    ASSERT_EQ(all.size(), 5001);
    EXPECT_TRUE(all.at(4999).endsWith("[RATE_LIMITED]"));
    EXPECT_TRUE(all.last().contains("[NORMAL]"));
}

TEST_F(LinkLossLoggerTest, AFileShortenedByHandIsStartedAnew)
{
    writeLines(10000);
    auto log = logger();
    // The logger counted 10000 lines when it was built and still goes by that number. The next
    // line therefore triggers a trim, which finds only 30 lines, fewer than the 5000 to keep, and
    // starts the file again with the new line alone.
    writeLines(30);
    auto d = device();
    log->logNormalDisconnect(d.get());
    const QList<QByteArray> all = lines();
    ASSERT_EQ(all.size(), 1);
    EXPECT_TRUE(all.first().contains("[NORMAL]"));
    EXPECT_EQ(log->lineCount(), 1);
}

TEST_F(LinkLossLoggerTest, TheProgramsLoggerLivesUnderTheApplicationData)
{
    EXPECT_TRUE(QDir::fromNativeSeparators(LinkLossLogger::instance().path()).endsWith(QStringLiteral("/linkloss/loss.txt")));
    EXPECT_EQ(&LinkLossLogger::instance(), &LinkLossLogger::instance());
}
