#include "mainwindow/logfilewriter.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

    static void log(QtMsgType type, const QString &text) { outputMessage(type, QMessageLogContext(), text); }
    QString file(const QString &name) const { return m_folder + QLatin1Char('/') + name; }
    QStringList lines(const QString &name) const
    {
        return QString::fromUtf8(TestEnvironment::readFile(file(name))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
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
    log(QtDebugMsg, QStringLiteral("quiet"));
    EXPECT_FALSE(QDir(m_folder).exists());
}

TEST_F(LogFileWriterTest, LinesCarryTimeLevelAndTextWithPlaceholdersKept)
{
    log(QtWarningMsg, QStringLiteral("disk %1 full"));
    log(QtInfoMsg, QStringLiteral("started"));
    log(QtCriticalMsg, QStringLiteral("bad"));
    const QStringList written = lines(QStringLiteral("log-2026-01-02-03-04-05.txt"));
    ASSERT_EQ(written.size(), 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] Warning: disk %1 full$)"))
                    .match(written.at(0)).hasMatch()) << written.at(0).toStdString();
    EXPECT_TRUE(written.at(1).endsWith(QStringLiteral("] Info: started")));
    EXPECT_TRUE(written.at(2).endsWith(QStringLiteral("] Critical: bad")));
    EXPECT_TRUE(TestEnvironment::readFile(file(QStringLiteral("log-2026-01-02-03-04-05.txt"))).endsWith("\r\n"));
}

TEST_F(LogFileWriterTest, KnownLibraryNoiseIsDroppedButNotItsVariants)
{
    log(QtWarningMsg, QStringLiteral("libpng warning: known incorrect sRGB profile"));
    log(QtWarningMsg, QStringLiteral("libpng warning: iCCP: known incorrect sRGB profile"));
    log(QtCriticalMsg, QStringLiteral("Critical: WebSocket is already in CLOSING or CLOSED state."));
    log(QtWarningMsg, QStringLiteral("libpng warning: known incorrect sRGB profile!"));
    const QStringList written = lines(QStringLiteral("log-2026-01-02-03-04-05.txt"));
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.at(0).endsWith(QStringLiteral("profile!")));
}

TEST_F(LogFileWriterTest, RotatesAtTenMebibytes)
{
    const QString first = QStringLiteral("log-2026-01-02-03-04-05.txt");
    presize(first, LogFileWriter::kRotationSize - 1);
    log(QtInfoMsg, QStringLiteral("still first"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("log-2026-01-02-03-04-05-1.txt"))));
    EXPECT_EQ(LogFileWriter::logFileIndex(), 1);

    log(QtInfoMsg, QStringLiteral("into continuation one"));
    log(QtInfoMsg, QStringLiteral("stays in one"));
    EXPECT_EQ(lines(QStringLiteral("log-2026-01-02-03-04-05-1.txt")).size(), 2);
    EXPECT_EQ(LogFileWriter::logFileIndex(), 2);

    presize(QStringLiteral("log-2026-01-02-03-04-05-1.txt"), LogFileWriter::kRotationSize);
    log(QtInfoMsg, QStringLiteral("into continuation two"));
    EXPECT_EQ(lines(QStringLiteral("log-2026-01-02-03-04-05-2.txt")).size(), 1);
    EXPECT_EQ(LogFileWriter::logFileIndex(), 3);
}

TEST_F(LogFileWriterTest, TwoThreadsWriteWholeLines)
{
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
    a->wait();
    b->wait();
    delete a;
    delete b;
    const QStringList written = lines(QStringLiteral("log-2026-01-02-03-04-05.txt"));
    ASSERT_EQ(written.size(), 600);
    for (const QString &line : written)
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[[^\]]+\] Info: (alpha|beta)-\d+-end$)")).match(line).hasMatch())
            << line.toStdString();
}

} // namespace
