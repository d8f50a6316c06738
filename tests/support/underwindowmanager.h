#pragma once

// A window manager (openbox) on the test's own X server for the length of a test, and what
// the tests read of it: whether it framed a window, where it stacks the windows, which one is
// active and whom a window is transient for.
//
// A program connected to the X server before the window manager ran, and Qt reads what the
// window manager offers once, at the connection: the windows are shown by a copy of the test
// program started once the window manager runs (runTestUnderWindowManager).

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace UnderWindowManager {

// Set in the copy of the program that runs under the window manager.
inline constexpr char kVariable[] = "TREVIX_TEST_UNDER_WINDOW_MANAGER";

inline bool inCopy() { return !qEnvironmentVariableIsEmpty(kVariable); }

// What xprop prints for the property, of the root window when window is 0; empty when the
// window does not exist.
inline QByteArray property(WId window, const char *name)
{
    QStringList arguments;
    if (window == 0)
        arguments << QStringLiteral("-root");
    else
        arguments << QStringLiteral("-id") << QString::number(window);
    arguments << QString::fromLatin1(name);
    QProcess query;
    query.start(QStringLiteral("xprop"), arguments);
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return QByteArray();
    return query.readAllStandardOutput();
}

// The window ids a property lists, in its order.
inline QList<WId> windowIds(const QByteArray &text)
{
    QList<WId> ids;
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(QString::fromLatin1(text)); it.hasNext();)
        ids << WId(it.next().captured().toULongLong(nullptr, 16));
    return ids;
}

// The windows the window manager manages, bottom first.
inline QList<WId> stacking() { return windowIds(property(0, "_NET_CLIENT_LIST_STACKING")); }

inline WId activeWindow()
{
    const QList<WId> ids = windowIds(property(0, "_NET_ACTIVE_WINDOW"));
    return ids.isEmpty() ? 0 : ids.first();
}

// The window the window is transient for; 0 when none.
inline WId transientFor(const QWidget &window)
{
    const QList<WId> ids = windowIds(property(window.winId(), "WM_TRANSIENT_FOR"));
    return ids.isEmpty() ? 0 : ids.first();
}

// Whether upper is stacked above lower (both managed).
inline bool stackedAbove(const QWidget &upper, const QWidget &lower)
{
    const QList<WId> order = stacking();
    const qsizetype up = order.indexOf(upper.winId());
    const qsizetype low = order.indexOf(lower.winId());
    return up >= 0 && low >= 0 && up > low;
}

// The window manager framed the window (as the native window knows it: the widget's copy of
// its frame is refreshed only when it moves).
inline bool framed(const QWidget &window)
{
    return window.windowHandle() && !window.windowHandle()->frameMargins().isNull();
}

// A reparenting window manager on the test's X server, stopped at the end.
class WindowManager
{
public:
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (program.isEmpty())
            return false;
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--sm-disable")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        // Running once it announces itself on the root window (a window mapped before that
        // would be framed only later).
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::Running && announced(); }, 10000);
    }
    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

private:
    // The root window names the window manager's own window, and that window exists: the
    // name alone may be left from a window manager that ran before.
    static bool announced()
    {
        const QList<WId> named = windowIds(property(0, "_NET_SUPPORTING_WM_CHECK"));
        return !named.isEmpty() && !property(named.first(), "_NET_SUPPORTING_WM_CHECK").isEmpty();
    }

    QProcess m_process;
};

} // namespace UnderWindowManager

namespace UnderWindowManager {

// In the copy under the window manager: true, the test goes on with its windows. Otherwise
// starts openbox and runs the test (filter: "Suite.Case") in a copy of the program, which must
// pass, and returns false; skip says why it could not (no private X server, no openbox).
inline bool runInCopy(const QString &filter, QString *skip)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DISPLAY")) {
        *skip = QStringLiteral("needs the private X server of scripts/test.sh");
        return false;
    }
    if (inCopy())
        return true;
    WindowManager manager;
    if (!manager.start()) {
        *skip = QStringLiteral("openbox is not installed (scripts/packages.txt)");
        return false;
    }
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kVariable), QStringLiteral("1"));
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    EXPECT_TRUE(copy.waitForFinished(240000));
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.exitCode(), 0) << "the windows' part failed (its output is above)";
    return false;
}

} // namespace UnderWindowManager
