// The real program maps Qt Multimedia (in the module trevix_multimedia.so) only after its
// window is shown, and runs without it when the module is missing.
#include "runningtrevix.h"

#include <QProcess>

#include <gtest/gtest.h>

TEST(MultimediaModuleStart, QtMultimediaComesWithTheModuleAfterTheWindowIsShown)
{
    // Nothing the program links brings Qt Multimedia: only the module does.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {trevixPath()});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString linked = QString::fromUtf8(ldd.readAllStandardOutput());
    ASSERT_TRUE(linked.contains(QStringLiteral("libQt6Widgets"))) << linked.toStdString();
    EXPECT_FALSE(linked.contains(QStringLiteral("libQt6Multimedia"))) << linked.toStdString();

    RunningTrevix trevix;
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("Multimedia module loaded: ")); }, 60000))
        << lastRunLog().toStdString();
    const QString log = lastRunLog();
    const qsizetype shown = log.indexOf(QStringLiteral("Start timing: window shown"));
    ASSERT_GE(shown, 0) << log.toStdString();
    EXPECT_LT(shown, log.indexOf(QStringLiteral("Multimedia module loaded: "))) << "loaded after the window is shown";
    const QString maps = mapsOf(trevix.pid());
    EXPECT_TRUE(maps.contains(QStringLiteral("/trevix_multimedia.so")));
    EXPECT_TRUE(maps.contains(QStringLiteral("libQt6Multimedia")));
}

TEST(MultimediaModuleStart, WithoutTheModuleTheProgramSaysSoAndRunsOn)
{
    qputenv("TREVIX_MULTIMEDIA_MODULE", QByteArray("/nonexistent/trevix_multimedia.so"));
    RunningTrevix trevix;
    qunsetenv("TREVIX_MULTIMEDIA_MODULE");
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("deferred start work done")); }, 60000))
        << lastRunLog().toStdString();
    const QString log = lastRunLog();
    EXPECT_TRUE(log.contains(QStringLiteral("The multimedia module could not be loaded; sounds are not played:")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("/nonexistent/trevix_multimedia.so")));
    EXPECT_TRUE(trevix.isRunning());
    // Nothing else of the start brings Qt Multimedia: the window was shown without it.
    EXPECT_FALSE(mapsOf(trevix.pid()).contains(QStringLiteral("libQt6Multimedia")));
}
