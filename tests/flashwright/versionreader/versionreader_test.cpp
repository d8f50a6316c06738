// The version reader with a real child copy of Flashwright on the simulated bus, and with
// stand-in children that hang, crash or print several result lines.
#include "versionreader.h"
#include "versionreaderhelper.h"

#include "qstringprinter.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

class VersionReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(QStringLiteral("VersionReader"));
        m_program = TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright");
        ASSERT_TRUE(QFile::exists(m_program)) << m_program.toStdString();
    }

    void TearDown() override { qunsetenv("TREVIX_SIMULATED_USB_BUS"); }

    // The bus the child will find.
    static void bus(const QByteArray &devices) { qputenv("TREVIX_SIMULATED_USB_BUS", devices); }

    QString read(const QString &path, const QString &serial, QString *error, int vendorId = 21832, int productId = 4136)
    {
        VersionReaderLimits limits;
        limits.program = m_program;
        return readSelectedDeviceFirmwareVersion(vendorId, productId, path, serial, 4, error, limits);
    }

    // Runs the child with these arguments and returns its one output line and exit code.
    QPair<QByteArray, int> child(const QStringList &arguments)
    {
        QProcess process;
        process.start(m_program, arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        return {process.readAllStandardOutput(), process.exitCode()};
    }

    QString script(const QString &name, const QByteArray &body)
    {
        const QString path = TestEnvironment::writeFile(TestEnvironment::currentHome() + QLatin1Char('/') + name, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString m_program;
};

}

TEST_F(VersionReaderTest, TheChildReadsTheVersionOfTheSelectedDevice)
{
    bus("kx@1:5?vid=21832&pid=4136&serial=SIM42&version=%20V3.0.1.7%20");
    QString error = QStringLiteral("untouched");
    EXPECT_EQ(read(QStringLiteral("sim-hid:1:5:0"), QString(), &error), QStringLiteral("V3.0.1.7"));
    EXPECT_EQ(error, QStringLiteral("untouched")) << "left alone on success";
    EXPECT_EQ(read(QStringLiteral("sim-hid:1:5:0"), QStringLiteral("SIM42"), &error), QStringLiteral("V3.0.1.7"));

    const auto [line, code] = child(versionHelperArguments(21832, 4136, QStringLiteral("sim-hid:1:5:0"), QString(), 4));
    EXPECT_EQ(line, QByteArray("KX_VERSION_RESULT:{\"error\":\"\",\"version\":\"V3.0.1.7\"}\n"));
    EXPECT_EQ(code, 0);
}

TEST_F(VersionReaderTest, DevicesThatCannotBeIdentifiedOrDoNotAnswer)
{
    bus("kx@1:5?serial=SIM42&version=V1;"
        "kx@1:6?serial=TWIN&interface=0&version=V2;kx@1:6?serial=TWIN&interface=1&version=V2;"
        "kx@1:7?serial=PAGE&interface=0&usagePage=65440&version=V3;kx@1:7?serial=PAGE&interface=1&usagePage=65281&version=V3;"
        "kx@1:8?version=V4;kx@1:9?serial=QUIET");
    const QString unidentified = QStringLiteral("Selected HID device cannot be identified uniquely by KXLibrary.");
    struct Case
    {
        const char *what;
        QString path;
        QString serial;
        QString version;
        QString error;
    };
    const QList<Case> cases = {
        {"serial differs by case", "sim-hid:1:5:0", "sim42", {}, unidentified},
        {"serial differs", "sim-hid:1:5:0", "SIM43", {}, unidentified},
        {"two interfaces alike", "sim-hid:1:6:1", {}, {}, unidentified},
        {"told apart by usage page", "sim-hid:1:7:0", {}, "V3", {}},
        {"no serial number", "sim-hid:1:8:0", {}, {}, unidentified},
        {"not present", "sim-hid:1:4:0", {}, {}, unidentified},
        {"empty path", {}, {}, {}, "Selected HID path is unavailable."},
        {"no answer", "sim-hid:1:9:0", {}, {}, "KXLibrary did not return a firmware version within 5 seconds."},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_EQ(read(c.path, c.serial, &error), c.version) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST_F(VersionReaderTest, TheChildChecksItsArguments)
{
    bus("1");
    const QString invalid = QStringLiteral("Invalid KXLibrary version reader arguments.");
    const QString unidentified = QStringLiteral("Selected HID device cannot be identified uniquely by KXLibrary.");
    struct Case
    {
        QStringList arguments;
        QString error;
    };
    const QString helper = QString::fromLatin1(VersionHelper::kSwitch);
    const QList<Case> cases = {
        {{helper, "65535", "1", "p", "", "255"}, unidentified},
        {{helper, "65536", "1", "p", "", "4"}, invalid},
        {{helper, "1", "1", "p", "", "256"}, invalid},
        {{helper, "0x10", "1", "p", "", "4"}, invalid},
        {{helper, "-1", "1", "p", "", "4"}, invalid},
        {{helper, "1", "1", "p", ""}, invalid},
        {{helper, "1", "1", "p", "", "4", "extra"}, invalid},
    };
    for (const Case &c : cases) {
        const auto [line, code] = child(c.arguments);
        ASSERT_TRUE(line.startsWith("KX_VERSION_RESULT:")) << line.toStdString();
        ASSERT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1);
        const QJsonObject body = QJsonDocument::fromJson(line.mid(18)).object();
        EXPECT_EQ(body.value("error").toString(), c.error) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(body.value("version").toString(), QString());
        EXPECT_EQ(code, 2);
    }
}

TEST_F(VersionReaderTest, ThePartJudgesTheChildsEndAndItsLastResultLine)
{
    struct Case
    {
        const char *what;
        QByteArray body;
        QString version;
        QString error;
    };
    const QList<Case> cases = {
        {"last line wins", "echo 'KX_VERSION_RESULT:{\"error\":\"\",\"version\":\"old\"}'\necho noise\n"
                           "printf 'KX_VERSION_RESULT: {\"error\":\"\",\"version\":\" V9 \"} \\nafter\\n'\n", "V9", {}},
        {"version but exit code 2", "echo 'KX_VERSION_RESULT:{\"error\":\"\",\"version\":\"V1\"}'\nexit 2\n", {},
         "KXLibrary did not return a firmware version."},
        {"error passed through", "echo 'KX_VERSION_RESULT:{\"error\":\"busy\",\"version\":\"\"}'\nexit 2\n", {}, "busy"},
        {"no result line", "echo hello\n", {}, "KXLibrary version reader returned invalid data."},
        {"an array", "echo 'KX_VERSION_RESULT:[1]'\n", {}, "KXLibrary version reader returned invalid data."},
        {"crash", "kill -SEGV $$\n", {}, "KXLibrary version reader crashed."},
        {"hang", "exec sleep 30\n", {}, "KXLibrary version reader timed out."},
    };
    for (const Case &c : cases) {
        VersionReaderLimits limits;
        limits.program = script(QStringLiteral("child.sh"), c.body);
        limits.finishTimeoutMs = 2000;
        QString error;
        EXPECT_EQ(readSelectedDeviceFirmwareVersion(1, 2, "p", "s", 4, &error, limits), c.version) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    VersionReaderLimits missing;
    missing.program = TestEnvironment::currentHome() + QStringLiteral("/no-such-program");
    QString error;
    EXPECT_EQ(readSelectedDeviceFirmwareVersion(1, 2, "p", "s", 4, &error, missing), QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not start KXLibrary version reader: "))) << error.toStdString();
    EXPECT_EQ(versionHelperArguments(65535, 1, "path", "", 255),
              (QStringList{"--kx-version-helper", "65535", "1", "path", "", "255"}));
}
