#include "os/inputmonitorprobe.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

TEST(InputMonitorProbe, ThePrivateDisplayOffersXTestAndXInput2)
{
    if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DISPLAY"))
        GTEST_SKIP() << "needs the private X display of the test run";
    const InputMonitorProbe::Result result = InputMonitorProbe::check();
    EXPECT_TRUE(result.xtest) << result.text.toStdString();
    EXPECT_TRUE(result.xinput2) << result.text.toStdString();
    EXPECT_TRUE(result.text.startsWith(QStringLiteral("Input monitoring: XTest "))) << result.text.toStdString();
    EXPECT_TRUE(InputMonitorProbe::probe());
}

TEST(InputMonitorProbe, WithoutADisplayItSaysSo)
{
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4711");
    const InputMonitorProbe::Result missing = InputMonitorProbe::check();
    qunsetenv("DISPLAY");
    const InputMonitorProbe::Result unset = InputMonitorProbe::check();
    if (saved.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", saved);
    for (const auto &result : {missing, unset}) {
        EXPECT_FALSE(result.xtest || result.xinput2);
        EXPECT_TRUE(result.text.contains(QStringLiteral("no X display"))) << result.text.toStdString();
    }
    EXPECT_TRUE(missing.text.contains(QStringLiteral(":4711")));
}
