// The real Flashwright executable: exit codes, the exact status lines on standard output and
// silence on standard error for every hidden start.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#include "testenvironment.h"

namespace {

QString flashwrightPath()
{
    return TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright");
}

struct FlashwrightRun
{
    int exitCode = -1;
    bool exited = false;
    QByteArray out;
    QByteArray err;
    qint64 pid = 0;
};

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Runs Flashwright until it exits, or until it has written `linesBeforeKill` lines and is
// then stopped (a start that waits for its device runs until it is told to end).
FlashwrightRun runFlashwright(const QStringList &arguments, int linesBeforeKill = -1)
{
    QProcess process;
    process.setProcessEnvironment(childEnvironment());
    process.start(flashwrightPath(), arguments);
    FlashwrightRun run;
    if (!process.waitForStarted(10000))
        return run;
    run.pid = process.processId();
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        if (linesBeforeKill >= 0) {
            run.out += process.readAllStandardOutput();
            if (run.out.count('\n') >= linesBeforeKill)
                break;
        }
        process.waitForReadyRead(200);
    }
    if (process.state() == QProcess::Running && linesBeforeKill >= 0) {
        process.kill();
        process.waitForFinished(5000);
    } else {
        process.waitForFinished(5000);
        run.exited = process.exitStatus() == QProcess::NormalExit;
        run.exitCode = process.exitCode();
    }
    run.out += process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

struct HiddenCase
{
    QStringList arguments;
    // -1: the process keeps running (waiting for its device) after these lines.
    int exitCode;
    QStringList lines;
};

QString withPid(QString line, qint64 pid)
{
    return line.replace(QStringLiteral("%PID%"), QString::number(pid));
}

class HiddenStart : public ::testing::TestWithParam<HiddenCase>
{
};

TEST_P(HiddenStart, WritesExactlyItsLinesAndNothingToStandardError)
{
    const HiddenCase &expected = GetParam();
    const FlashwrightRun run = runFlashwright(expected.arguments, expected.exitCode < 0 ? static_cast<int>(expected.lines.size()) : -1);
    if (expected.exitCode >= 0) {
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.exitCode, expected.exitCode);
    }
    QStringList expectedLines;
    for (const QString &line : expected.lines)
        expectedLines.append(withPid(line, run.pid));
    const QString joined = expectedLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), joined.toStdString());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
}

const QString kReadyPidOnly = QStringLiteral(R"({"pid":"%PID%","protocol":1,"type":"ready"})");

INSTANTIATE_TEST_SUITE_P(
    CommandLine, HiddenStart,
    ::testing::Values(
        HiddenCase{{"TrevixUpDate", "Lubrec", "hide"}, -1, {kReadyPidOnly}},
        HiddenCase{{"TrevixUpDate", "Lubrec", "HIDE"}, -1, {kReadyPidOnly}},
        HiddenCase{{"TrevixUpDate", "Lubrec", "de", "hide"},
                   -1,
                   {R"({"pid":"%PID%","protocol":1,"serial":"de","type":"ready"})"}},
        HiddenCase{{"LubrecUpDate", "ignored", "hide"}, -1, {kReadyPidOnly}},
        HiddenCase{{"--KX-VERSION-HELPER", "hide"}, -1, {kReadyPidOnly}},
        HiddenCase{{"DovrinUpDate", "4117", "21832", "SN7", "hide"},
                   -1,
                   {R"({"command":"DovrinUpDate","device":"Hadrix","pid":"%PID%","protocol":1,"serial":"SN7","type":"ready","usb_pid":"4117","usb_vid":"21832"})"}},
        HiddenCase{{"DovrinUpDate", "96", "12610", "SN7", "hide"},
                   2,
                   {R"({"command":"DovrinUpDate","device":"","pid":"%PID%","protocol":1,"serial":"SN7","type":"ready","usb_pid":"96","usb_vid":"12610"})",
                    R"({"code":"AMBIGUOUS_VPID","message":"Decimal PID=96, VID=12610 maps to multiple firmware devices: Halvu, HalvuPro.","protocol":1,"success":false,"type":"result","usb_pid":"96","usb_vid":"12610"})"}},
        HiddenCase{{"DovrinUpDate", "1", "1", "SN7", "hide"},
                   2,
                   {R"({"command":"DovrinUpDate","device":"","pid":"%PID%","protocol":1,"serial":"SN7","type":"ready","usb_pid":"1","usb_vid":"1"})",
                    R"({"code":"UNSUPPORTED_VPID","message":"No firmware device mapping for decimal PID=1, VID=1.","protocol":1,"success":false,"type":"result","usb_pid":"1","usb_vid":"1"})"}},
        HiddenCase{{"TrevixUpDate", "", "hide"},
                   2,
                   {R"({"code":"INVALID_ARGUMENT","message":"TrevixUpDate requires a device name.","protocol":1,"success":false,"type":"result"})"}},
        HiddenCase{{"TrevixUpDate", "Lubrec", "  ", "hide"},
                   2,
                   {R"({"code":"INVALID_ARGUMENT","message":"TrevixUpDate serial number cannot be empty.","protocol":1,"success":false,"type":"result"})"}},
        HiddenCase{{"TrevixUpDate", "Lubrec", "SN", "de", "hide"},
                   2,
                   {R"({"code":"INVALID_ARGUMENT","message":"TrevixUpDate format is: device [serial] [hide|language].","protocol":1,"success":false,"type":"result"})"}},
        HiddenCase{{"TrevixUpDate", "Lubrec", "hide", "SN", "hide"},
                   2,
                   {R"({"code":"INVALID_ARGUMENT","message":"hide must be the last TrevixUpDate argument.","protocol":1,"success":false,"type":"result"})"}},
        HiddenCase{{"DovrinUpDate", "0x1015", "21832", "SN", "hide"},
                   2,
                   {R"({"code":"INVALID_VPID","message":"DovrinUpDate requires decimal PID and VID arguments.","protocol":1,"success":false,"type":"result"})"}},
        HiddenCase{{"DovrinUpDate", "65536", "hide", "SN", "hide"},
                   2,
                   {R"({"code":"INVALID_VPID","message":"DovrinUpDate requires decimal PID and VID arguments.","protocol":1,"success":false,"type":"result"})"}},
        HiddenCase{{"DovrinUpDate", "4117", "21832", "hide"},
                   2,
                   {R"({"code":"INVALID_ARGUMENT","message":"DovrinUpDate requires a device serial number.","protocol":1,"success":false,"type":"result"})"}}));

TEST(Executable, AClosedOutputCostsTheLinesAndNothingElse)
{
    // The reader is gone before Flashwright writes its first line: every write meets a
    // broken pipe, and the configuration error still ends the process with its own code.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    QProcess process;
    process.setProcessEnvironment(childEnvironment());
    const int writeEnd = fds[1];
    process.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(flashwrightPath(), {"DovrinUpDate", "96", "12610", "SN7", "hide"});
    ASSERT_TRUE(process.waitForStarted(10000));
    ::close(writeEnd);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
}

} // namespace
