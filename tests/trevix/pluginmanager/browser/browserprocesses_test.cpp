// The restart leaves no browser helper process behind: a child program opens a page and ends
// the browser's helper processes as the window does before it starts itself again; every
// helper it had is gone before it exits, ended by that call and not by the exit.
#include "browserenvironment.h"
#include "pluginmanager/webenginestartup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

const char kChild[] = "TREVIX_BROWSER_PROCESSES_CHILD";

bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

TEST(BrowserProcessesChild, OpensAPageAndEndsTheHelpersBeforeExiting)
{
    if (!qEnvironmentVariableIsSet(kChild))
        GTEST_SKIP() << "runs only as the child of the restart test";
    ASSERT_TRUE(BrowserEnvironment::prepared());
    auto *view = new QWebEngineView;
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    view->resize(200, 100);
    view->show();
    view->setHtml(QStringLiteral("<p>page</p>"));
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !WebEngineStartup::browserProcesses().isEmpty(); }, 10000));
    QStringList helpers;
    for (const qint64 pid : WebEngineStartup::browserProcesses())
        helpers.append(QString::number(pid));
    std::printf("helpers:%s\n", helpers.join(QLatin1Char(',')).toLatin1().constData());
    std::fflush(stdout);
    delete view;
    const int left = WebEngineStartup::endBrowserProcesses(std::chrono::milliseconds(3000));
    std::printf("left:%d\n", left);
    std::fflush(stdout);
    // The helpers are gone before the next instance would start.
    for (const QString &pid : helpers) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z "))
            ::_exit(4);
    }
    // Gone at once, as a process that started its successor and ends.
    ::_exit(left == 0 ? 0 : 3);
}

TEST(BrowserProcesses, NoHelperOfAnInstanceThatRestartsOutlivesIt)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BrowserProcessesChild.*"});
    ASSERT_TRUE(child.waitForFinished(90000));
    const QString output = QString::fromLatin1(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    const int at = output.indexOf(QStringLiteral("helpers:"));
    ASSERT_GE(at, 0) << output.toStdString();
    const QStringList helpers =
        output.mid(at + 8, output.indexOf(QLatin1Char('\n'), at) - at - 8).split(QLatin1Char(','), Qt::SkipEmptyParts);
    ASSERT_FALSE(helpers.isEmpty()) << "the page ran in a helper process";
    for (const QString &pid : helpers)
        EXPECT_FALSE(isRunning(pid.toLongLong())) << "helper " << pid.toStdString() << " outlived its instance";
}
