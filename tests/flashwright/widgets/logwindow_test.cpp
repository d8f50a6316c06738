// The log window and "UPDLog.txt": entries shown as plain text, lines with a fixed clock.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QStandardPaths>
#include <QTextEdit>

#include "controller/bringtoforeground.h"
#include "controller/flashwrightpaths.h"
#include "testenvironment.h"
#include "widgets/textwindow.h"

namespace {

const QDateTime kFixedTime(QDate(2024, 3, 5), QTime(14, 7, 9));

TEST(LogWindow, EntryIsShownPlainAndWrittenWithItsTimeStamp)
{
    ControllerEnvironment environment;
    environment.clock = [] { return kFixedTime; };
    environment.statusOutput = [](const QByteArray &) {};
    FlashwrightController controller(false, true, false, -1, -1, QStringLiteral("Lubrec"), QString(), QString(), true,
                                     environment);
    bringToForeground window(nullptr, controller);
    const QString logFile = FlashwrightPaths::writableLogFilePath(QStringLiteral("UPDLog.txt"));
    QFile::remove(logFile);

    window.AppendLog(window.logWindow, QStringLiteral("abc"));
    window.AppendLog(window.logWindow, QStringLiteral("<b>device %1 %2</b>\nsecond"));
    EXPECT_EQ(window.logWindow->textArea()->toPlainText(), "abc\n<b>device %1 %2</b>\nsecond");
    EXPECT_EQ(TestEnvironment::readFile(logFile), "[2024-03-05 14:07:09] abc\n[2024-03-05 14:07:09] <b>device %1 %2</b>\nsecond\n");
}

TEST(LogWindow, TheWindowsOwnEntriesGoToTheSameFile)
{
    TextWindow window;
    window.setClock([] { return kFixedTime; });
    window.AppendLog(QStringLiteral("ERR: x"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    EXPECT_EQ(TestEnvironment::readFile(QDir(folder).filePath(QStringLiteral("UPDLog.txt"))), "[2024-03-05 14:07:09] ERR: x\n");
}

TEST(LogWindow, AMissingFolderIsMadeAndAnUnwritableOneLosesOnlyTheLine)
{
    const QString nested = TestEnvironment::currentHome() + QStringLiteral("/a/b/UPDLog.txt");
    EXPECT_TRUE(FlashwrightController::appendToFile(nested, QStringLiteral("one")));
    EXPECT_EQ(TestEnvironment::readFile(nested), "one\n");

    const QString blocker = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/file"), "x");
    EXPECT_FALSE(FlashwrightController::appendToFile(blocker + QStringLiteral("/UPDLog.txt"), QStringLiteral("two")));
    EXPECT_EQ(TestEnvironment::readFile(blocker), "x");
}

TEST(LogWindow, ClosingItUnchecksTheLogBox)
{
    TextWindow window;
    QCheckBox box;
    box.setChecked(true);
    window.setLogCheckBox(&box);
    window.show();
    window.close();
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(window.isVisible());
}

TEST(LastFolder, IsTrimmedAndKeptInTheUsersCacheFolder)
{
    ControllerEnvironment environment;
    environment.statusOutput = [](const QByteArray &) {};
    FlashwrightController controller(false, true, false, -1, -1, QStringLiteral("Lubrec"), QString(), QString(), true,
                                     environment);
    EXPECT_TRUE(controller.lastFolderFilePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    EXPECT_TRUE(controller.loadLastDir().isEmpty());
    TestEnvironment::writeFile(controller.lastFolderFilePath(), "  /home/user/images \r\n");
    EXPECT_EQ(controller.loadLastDir(), "/home/user/images");
    controller.saveLastDir(QStringLiteral("/tmp/x"));
    EXPECT_EQ(TestEnvironment::readFile(controller.lastFolderFilePath()), "/tmp/x");
}

} // namespace
