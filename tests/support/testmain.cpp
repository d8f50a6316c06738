// Shared main of every Qt test program: a QApplication on the offscreen platform (or the
// X server the test script started, for folders that need one), a temporary folder and a
// runtime folder of the program's own, and a fresh application data location for every test.
#include "privatetemporaryfolder.h"
#include "skipreport.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The programs built with TREVIX_TEST_KXAPPLICATION run under Trevix's own application object,
// so that what it notices of the user (a mouse press) reaches the window as in the program.
#ifdef TREVIX_TEST_KXAPPLICATION
#include "edition/kxapplication.h"
using TestApplication = KXApplication;
#else
using TestApplication = QApplication;
#endif

namespace {

class IsolatedDataListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        TestEnvironment::beginIsolatedTest(QString::fromUtf8(info.test_suite_name()) + QLatin1Char('_')
                                           + QString::fromUtf8(info.name()));
    }
};

// The user's runtime folder holds the sockets of a running Trevix (its single-instance and
// key press sockets) and the user's own session services: the code under test gets a folder
// of its own instead, short enough for socket paths.
void usePrivateRuntimeFolder(const PrivateTemporaryFolder &temporary)
{
    const QString runtime = QFile::decodeName(temporary.path().c_str()) + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

} // namespace

int main(int argc, char **argv)
{
    // First of all: everything below, child processes included, writes its temporary files
    // into this program's own folder, which goes when the program ends.
    const PrivateTemporaryFolder temporary("trevix-tests");
    if (temporary.isValid())
        usePrivateRuntimeFolder(temporary);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object reads HOME while it starts: give it an isolated one too.
    TestEnvironment::beginIsolatedTest(QStringLiteral("startup"));

    int result = 0;
    {
        QApplication::setOrganizationName(QStringLiteral("Quenby"));
        QApplication::setApplicationName(QStringLiteral("Trevix"));
        TestApplication app(argc, argv);
        TestEnvironment::keepConnectionsOnLoopback();

        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new IsolatedDataListener);
        result = TestOutcome::reportSkips(RUN_ALL_TESTS(), argv[0]);
    }
    return result;
}
