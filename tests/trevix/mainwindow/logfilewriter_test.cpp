/*
 * Drives LogFileWriter through its message handler, outputMessage, and judges it by the files it
 * leaves in a log folder under the test home. The fixture sets the folder and the run's base name
 * before each test, and its helpers feed in messages, read lines back or fake large files. The
 * tests cover filtering, line format, rotation, the limit on kept files and two threads writing at
 * once. The last test installs outputMessage as the Qt handler and sends it what a KXTcpServer
 * reports under a simulated minute of bad input. The writer's settings are static, so they outlive
 * each fixture object.
 */
#include "kxlibrary/kxtcpserver.h"
#include "mainwindow/logfilewriter.h"
#include "testenvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class LogFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = TestEnvironment::currentHome() + QStringLiteral("/logs");
        LogFileWriter::setLogFolder(m_folder);
        LogFileWriter::setLogFileName(QStringLiteral("2026-01-02-03-04-05"));
        LogFileWriter::resetForTests();
    }
    void TearDown() override { LogFileWriter::setLogFolder(QString()); }

    // Calls the handler directly, so these tests need no installed Qt message handler and pass the
    // level themselves.
    static void log(QtMsgType type, const QString &text) { outputMessage(type, QMessageLogContext(), text); }
    QString file(const QString &name) const { return m_folder + QLatin1Char('/') + name; }
    // Skipping empty parts drops the piece after the final line ending, so size() counts the
    // written lines.
    QStringList lines(const QString &name) const
    {
        return QString::fromUtf8(TestEnvironment::readFile(file(name))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // WriteOnly truncates what the file held before resize sets the length. An ASSERT here leaves
    // only this helper; the calling test goes on.
    void presize(const QString &name, qint64 size) const
    {
        QDir().mkpath(m_folder);
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }

    QString m_folder;
};

TEST_F(LogFileWriterTest, DebugOnlyRunCreatesNothing)
{
    // SetUp only names the folder, so its absence shows that a debug message does not even create
    // the directory.
    log(QtDebugMsg, QStringLiteral("quiet"));
    EXPECT_FALSE(QDir(m_folder).exists());
}

TEST_F(LogFileWriterTest, LinesCarryTimeLevelAndTextWithPlaceholdersKept)
{
    // The text holds %1 itself: a writer that filled its own placeholders after inserting the text
    // would replace it.
    log(QtWarningMsg, QStringLiteral("disk %1 full"));
    log(QtInfoMsg, QStringLiteral("started"));
    log(QtCriticalMsg, QStringLiteral("bad"));
    const QStringList written = lines(QStringLiteral("log-2026-01-02-03-04-05.txt"));
    ASSERT_EQ(written.size(), 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] Warning: disk %1 full$)"))
                    .match(written.at(0)).hasMatch()) << written.at(0).toStdString();
    // The leading bracket ties the level directly to the end of the time stamp.
    EXPECT_TRUE(written.at(1).endsWith(QStringLiteral("] Info: started")));
    EXPECT_TRUE(written.at(2).endsWith(QStringLiteral("] Critical: bad")));
    // Reads the raw bytes, because lines() would hide a missing final line ending.
    EXPECT_TRUE(TestEnvironment::readFile(file(QStringLiteral("log-2026-01-02-03-04-05.txt"))).endsWith("\r\n"));
}

TEST_F(LogFileWriterTest, KnownLibraryNoiseIsDroppedButNotItsVariants)
{
    log(QtWarningMsg, QStringLiteral("libpng warning: known incorrect sRGB profile"));
    log(QtWarningMsg, QStringLiteral("libpng warning: iCCP: known incorrect sRGB profile"));
    log(QtCriticalMsg, QStringLiteral("Critical: WebSocket is already in CLOSING or CLOSED state."));
    // One added character keeps this line in the log, so the filter has to compare the whole text
    // and not just its beginning.
    log(QtWarningMsg, QStringLiteral("libpng warning: known incorrect sRGB profile!"));
    const QStringList written = lines(QStringLiteral("log-2026-01-02-03-04-05.txt"));
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.at(0).endsWith(QStringLiteral("profile!")));
}

TEST_F(LogFileWriterTest, RotatesAtTenMebibytes)
{
    const QString first = QStringLiteral("log-2026-01-02-03-04-05.txt");
    // The size is checked before the write: at one byte under the limit the line still goes into
    // this file and takes it past the limit. The next line then opens continuation one, so a file
    // may overshoot by its last line.
    presize(first, LogFileWriter::kRotationSize - 1);
    log(QtInfoMsg, QStringLiteral("still first"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("log-2026-01-02-03-04-05-1.txt"))));
    EXPECT_EQ(LogFileWriter::logFileIndex(), 1);

    log(QtInfoMsg, QStringLiteral("into continuation one"));
    log(QtInfoMsg, QStringLiteral("stays in one"));
    EXPECT_EQ(lines(QStringLiteral("log-2026-01-02-03-04-05-1.txt")).size(), 2);
    EXPECT_EQ(LogFileWriter::logFileIndex(), 2);

    // Exactly the limit already counts as full, so the next line moves on to continuation two.
    presize(QStringLiteral("log-2026-01-02-03-04-05-1.txt"), LogFileWriter::kRotationSize);
    log(QtInfoMsg, QStringLiteral("into continuation two"));
    EXPECT_EQ(lines(QStringLiteral("log-2026-01-02-03-04-05-2.txt")).size(), 1);
    EXPECT_EQ(LogFileWriter::logFileIndex(), 3);
}

// Files of earlier runs and continuations of this one: the folder keeps the newest, the file
// in use always among them, so a flood of lines cannot fill the disk.
TEST_F(LogFileWriterTest, TheFolderKeepsTheNewestFilesOnly)
{
    // Starting 30 days back keeps the prepared files older than those the test writes now, even
    // with a minute added per file.
    const QDateTime base = QDateTime::currentDateTime().addDays(-30);
    QStringList earlier;
    for (int i = 0; i < LogFileWriter::kKeptFiles + 2; ++i) {
        const QString name = QStringLiteral("log-2025-12-%1-00-00-00.txt").arg(i + 1, 2, 10, QLatin1Char('0'));
        presize(name, LogFileWriter::kRotationSize);
        QFile f(file(name));
        // ReadWrite keeps the prepared size, and the time is set last because resizing would renew
        // it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(base.addSecs(i * 60), QFileDevice::FileModificationTime));
        earlier << name;
    }
    const auto names = [&] { return QDir(m_folder).entryList({QStringLiteral("log-*.txt")}, QDir::Files, QDir::Name); };

    const QString first = QStringLiteral("log-2026-01-02-03-04-05.txt");
    log(QtInfoMsg, QStringLiteral("first line of the run"));
    // kKeptFiles + 2 old files plus the new one are three too many with the limit counting the
    // current file: the three oldest go, leaving kKeptFiles - 1 old ones and this one.
    QStringList expected = earlier.mid(3);
    expected << first;
    EXPECT_EQ(names(), expected);

    presize(first, LogFileWriter::kRotationSize);
    log(QtInfoMsg, QStringLiteral("into continuation one"));
    expected = earlier.mid(4);
    // The continuation comes first because '-' sorts before '.' in the names.
    expected << QStringLiteral("log-2026-01-02-03-04-05-1.txt") << first;
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(lines(QStringLiteral("log-2026-01-02-03-04-05-1.txt")).size(), 1);
}

TEST_F(LogFileWriterTest, TwoThreadsWriteWholeLines)
{
    // The inner lambda copies the tag, since the temporary string passed in is gone before the
    // thread runs.
    auto writer = [](const QString &tag) {
        return QThread::create([tag] {
            for (int i = 0; i < 300; ++i)
                outputMessage(QtInfoMsg, QMessageLogContext(), QStringLiteral("%1-%2-end").arg(tag).arg(i));
        });
    };
    QThread *a = writer(QStringLiteral("alpha"));
    QThread *b = writer(QStringLiteral("beta"));
    a->start();
    b->start();
    // Both threads must have ended before the deletes, as destroying a running QThread aborts the
    // program.
    a->wait();
    b->wait();
    delete a;
    delete b;
    const QStringList written = lines(QStringLiteral("log-2026-01-02-03-04-05.txt"));
    // Two threads with 300 lines each give 600. Lines may interleave in any order, but a torn or
    // merged one fails the count or the pattern.
    ASSERT_EQ(written.size(), 600);
    for (const QString &line : written)
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[[^\]]+\] Info: (alpha|beta)-\d+-end$)")).match(line).hasMatch())
            << line.toStdString();
}

} // namespace

// Another user of the computer floods the network-device server for a minute (simulated):
// each socket from an address of its own, each sending more bad lines than its own budget,
// every line as long as the protocol allows. The log folder grows by little, and a line the
// program writes meanwhile is in the log.
TEST_F(LogFileWriterTest, ANetworkDeviceFloodFillsLittleAndTheProgramsLinesGetIn)
{
    const auto folderBytes = [&] {
        qint64 total = 0;
        for (const QFileInfo &info : QDir(m_folder).entryInfoList(QDir::Files))
            total += info.size();
        return total;
    };
    log(QtInfoMsg, QStringLiteral("before the flood"));
    const qint64 before = folderBytes();
    const QtMessageHandler previous = qInstallMessageHandler(outputMessage);
    // Declared outside the block so that it outlives the server whose clock reads it.
    qint64 now = 0;
    {
        KXTcpServer server;
        server.setLogClock([&] { return now; });
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        // As the canvas forwards the server's lines.
        QObject::connect(&server, &KXTcpServer::sigPrintLog, [](const QString &text) { qInfo().noquote() << text; });
        const QByteArray badLine = "{\"event\":\"" + QByteArray(32 * 1024, 'x') + "\"}\n";
        // Each socket introduces itself after its bad lines: once it is reported, they have been handled.
        int introduced = 0;
        QObject::connect(&server, &KXTcpServer::sigClientConnected, [&] { ++introduced; });
        constexpr int kSockets = 30;
        // One more at the end of the minute: the count of what was left out comes with it.
        for (int i = 0; i <= kSockets; ++i) {
            QTcpSocket client;
            // Binding first gives each client its own loopback source address; with 31 sockets
            // only the last part changes, from 1 to 31.
            ASSERT_TRUE(client.bind(QHostAddress(QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250))));
            client.connectToHost(QHostAddress::LocalHost, server.serverPort());
            ASSERT_TRUE(client.waitForConnected(5000));
            for (int line = 0; line < 21; ++line)
                client.write(badLine);
            client.write("{\"event\":\"connect\",\"VID\":\"1\",\"PID\":\"2\",\"DeviceID\":\"flood\"}\n");
            // Client and server share this thread, so this wait also runs the event loop that
            // sends and handles the buffered lines.
            ASSERT_TRUE(QTest::qWaitFor([&] { return introduced == i + 1; }, 10000));
            client.abort();
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectedClients().isEmpty(); }, 10000));
            if (i == kSockets / 2)
                qWarning().noquote() << "the program's own line during the flood";
            // Each round advances the clock by 60000 / 30 = 2000 ms, so the extra socket, i = 30,
            // arrives at 60000.
            now += 60000 / kSockets;
        }
    }
    qInstallMessageHandler(previous);
    // The input is 31 × 21 = 651 lines of about 32 KiB, some 20 MiB, so logging it all in full
    // would break this bound.
    EXPECT_LE(folderBytes() - before, 10 * 1024 * 1024);
    QByteArray written;
    // Joins all files, since the expected lines may lie on either side of a rotation.
    for (const QFileInfo &info : QDir(m_folder).entryInfoList(QDir::Files))
        written += TestEnvironment::readFile(info.filePath());
    EXPECT_TRUE(written.contains("Warning: the program's own line during the flood"));
    EXPECT_TRUE(written.contains("Network device server: ")) << "the count of lines left out";
}
