// The real screenshot tool on the X server: a drag made with xdotool cuts the region into
// the output file (private, of the dragged size, in the key's proportions when asked), and
// Esc cancels with exit code 2.
#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString toolPath()
{
    return qEnvironmentVariable("TREVIX_TEST_BINARY_DIR") + QStringLiteral("/trevix/trevix-screenshot");
}

void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Waits until the tool's window is mapped (xdotool finds it by its class name).
bool waitForWindow()
{
    return TestEnvironment::processEventsUntil(
        [] {
            QProcess search;
            search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--class"), QStringLiteral("trevix-screenshot")});
            search.waitForFinished(2000);
            return !search.readAllStandardOutput().trimmed().isEmpty();
        },
        15000);
}

class ScreenshotTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is needed";
        ASSERT_TRUE(QFileInfo(toolPath()).isExecutable()) << toolPath().toStdString();
        output = dir.filePath(QStringLiteral("grab.png"));
    }

    void start(const QStringList &options)
    {
        tool.start(toolPath(), QStringList{"-language", "en", "-softwareUUID", "Test"} + options
                                   + QStringList{"-output", output});
        ASSERT_TRUE(tool.waitForStarted());
        ASSERT_TRUE(waitForWindow());
    }

    int finish()
    {
        EXPECT_TRUE(tool.waitForFinished(15000));
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    void dragFrom(QPoint from, QPoint to)
    {
        xdotool({"mousemove", QString::number(from.x()), QString::number(from.y())});
        xdotool({"mousedown", "1"});
        xdotool({"mousemove", QString::number((from.x() + to.x()) / 2), QString::number((from.y() + to.y()) / 2)});
        xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
        xdotool({"mouseup", "1"});
    }

    QTemporaryDir dir;
    QString output;
    QProcess tool;
};

} // namespace

TEST_F(ScreenshotTool, ADragWritesTheRegionToAPrivateFile)
{
    start({"-targetQSize", "72,72", "-isRoundRect", "false", "-isKXScale", "false", "-isEllipse", "false"});
    dragFrom(QPoint(100, 100), QPoint(260, 180));
    ASSERT_EQ(finish(), 0);
    const QImage image(output);
    EXPECT_EQ(image.size(), QSize(160, 80));
    EXPECT_EQ(QFileInfo(output).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(ScreenshotTool, ProportionsAndTheCircleFollowTheOptions)
{
    start({"-targetQSize", "100,50", "-isRoundRect", "false", "-isKXScale", "true", "-isEllipse", "true"});
    dragFrom(QPoint(50, 50), QPoint(250, 300));
    ASSERT_EQ(finish(), 0);
    const QImage image = QImage(output).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(100, 50)), 255);
}

TEST_F(ScreenshotTool, EscCancelsAndAnExistingFileIsNotOverwritten)
{
    start({"-targetQSize", "72,72"});
    xdotool({"key", "Escape"});
    EXPECT_EQ(finish(), 2);
    EXPECT_FALSE(QFile::exists(output));

    // A file planted at the output path is refused, not followed or replaced.
    QFile planted(output);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("planted");
    planted.close();
    start({"-targetQSize", "72,72"});
    dragFrom(QPoint(100, 100), QPoint(200, 200));
    EXPECT_EQ(finish(), 1);
    QFile read(output);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), QByteArray("planted"));
}
