// Shared main of every Qt test program: a QApplication on the offscreen platform (or the
// X server the test script started, for folders that need one) and a fresh application
// data location for every test.
#include "testenvironment.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

namespace {

class IsolatedDataListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        TestEnvironment::beginIsolatedTest(QString::fromUtf8(info.test_suite_name()) + QLatin1Char('_')
                                           + QString::fromUtf8(info.name()));
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object reads HOME while it starts: give it an isolated one too.
    TestEnvironment::beginIsolatedTest(QStringLiteral("startup"));

    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new IsolatedDataListener);
    return RUN_ALL_TESTS();
}
