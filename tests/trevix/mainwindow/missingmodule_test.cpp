// The real program started without one of its modules says why in its log, runs on, and
// never maps the Qt libraries only that module brings.
#include "runningtrevix.h"

#include <gtest/gtest.h>

namespace {

struct MissingModule
{
    const char *variable; // names the module's file in place of the installed one
    const char *file;
    const char *message;
    const char *library; // what only the module brings
};

const MissingModule kMissingModules[] = {
    {"TREVIX_WEBENGINE_MODULE", "/nonexistent/trevix_webengine.so",
     "The browser module could not be loaded; web pages are not shown:", "libQt6WebEngineCore"},
    {"TREVIX_MULTIMEDIA_MODULE", "/nonexistent/trevix_multimedia.so",
     "The multimedia module could not be loaded; sounds are not played:", "libQt6Multimedia"},
    // Taken from the working folder, whatever file lay there would run: refused unmapped.
    {"TREVIX_WEBENGINE_MODULE", "./trevix_webengine.so",
     "The browser module could not be loaded; web pages are not shown: TREVIX_WEBENGINE_MODULE names "
     "\"./trevix_webengine.so\", which is not an absolute path", "libQt6WebEngineCore"},
};

} // namespace

TEST(ModuleStart, WithoutAModuleTheProgramSaysSoAndRunsOn)
{
    for (const MissingModule &missing : kMissingModules) {
        SCOPED_TRACE(missing.variable);
        qputenv(missing.variable, QByteArray(missing.file));
        RunningTrevix trevix;
        qunsetenv(missing.variable);
        ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("deferred start work done")); }, 60000))
            << lastRunLog().toStdString();
        const QString log = lastRunLog();
        EXPECT_TRUE(log.contains(QLatin1String(missing.message))) << log.toStdString();
        EXPECT_TRUE(log.contains(QLatin1String(missing.file)));
        EXPECT_TRUE(trevix.isRunning());
        EXPECT_FALSE(mapsOf(trevix.pid()).contains(QLatin1String(missing.library)));
    }
}
