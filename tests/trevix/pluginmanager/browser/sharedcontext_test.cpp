// The browser's shared OpenGL context waits for the window: with Trevix's start order no
// OpenGL driver is loaded by the application object or by a shown window, and a page made
// afterwards still draws through the GPU path. Qt WebEngine's own order, beside it, loads
// the driver inside the application object: the check sees the difference.
#include "testenvironment.h"

#include <QHash>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct HelperRun
{
    QHash<QString, QString> values;
    QStringList warnings;
    QString output;
};

HelperRun runHelper(const QStringList &arguments)
{
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The other tests of this program run the browser without the GPU; this one is about it.
    environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    helper.setProcessEnvironment(environment);
    helper.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_browsercontext_helper"), arguments);
    HelperRun run;
    if (!helper.waitForFinished(90000)) {
        helper.kill();
        helper.waitForFinished(5000);
    }
    run.output = QString::fromUtf8(helper.readAllStandardOutput());
    for (const QString &line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        const QString value = line.section(QLatin1Char(' '), 1);
        if (name == QLatin1String("warning"))
            run.warnings.append(value);
        else
            run.values.insert(name, value);
    }
    return run;
}

struct Order
{
    const char *name;
    QStringList arguments;
    const char *contextWithApplication;
    const char *driverWithApplication;
};

TEST(SharedContextTest, WaitsForTheWindowAndPagesStillDrawWithIt)
{
    const Order orders[] = {
        {"Trevix's order", {}, "0", "0"},
        {"Qt WebEngine's own order", {QStringLiteral("--not-deferred")}, "1", "1"},
    };
    for (const Order &order : orders) {
        SCOPED_TRACE(order.name);
        const HelperRun run = runHelper(order.arguments);
        ASSERT_TRUE(run.values.contains(QStringLiteral("drawn"))) << run.output.toStdString();
        if (run.values.value(QStringLiteral("made")) != QLatin1String("1")) {
            GTEST_SKIP() << "this display has no OpenGL";
        }
        EXPECT_EQ(run.values.value(QStringLiteral("application-context")), QLatin1String(order.contextWithApplication));
        EXPECT_EQ(run.values.value(QStringLiteral("application-driver")), QLatin1String(order.driverWithApplication));
        if (order.arguments.isEmpty()) {
            EXPECT_EQ(run.values.value(QStringLiteral("window-driver")), QLatin1String("0"));
        }
        // Qt WebEngine's views keep their OpenGL resources when they move to another window.
        EXPECT_EQ(run.values.value(QStringLiteral("attribute")), QLatin1String("1"));
        EXPECT_EQ(run.values.value(QStringLiteral("gl")), QLatin1String("desktop")) << run.output.toStdString();
        EXPECT_EQ(run.values.value(QStringLiteral("loaded")), QLatin1String("1"));
        EXPECT_EQ(run.values.value(QStringLiteral("drawn")), QLatin1String("1"));
        // Neither Qt WebEngine nor Qt finds the context missing or the attribute late.
        for (const QString &warning : run.warnings) {
            EXPECT_FALSE(warning.contains(QLatin1String("OpenGL")) || warning.contains(QLatin1String("WebEngine"))
                         || warning.contains(QLatin1String("AA_ShareOpenGLContexts")))
                << warning.toStdString();
        }
    }
}

} // namespace
