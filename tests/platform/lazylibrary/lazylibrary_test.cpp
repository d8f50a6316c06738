#include "library/lazytestlibrary.h"
#include "lazylibrary/lazylibrary.h"
#include "testenvironment.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kSoname[] = "libtrevix_lazytest.so.1";

bool loaded(const char *soname)
{
    void *handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

int triple(int value)
{
    return value * 3;
}

// What each call of one round must give; every argument has a weight of its own, so an
// argument that arrives in another's place, or not at all, changes the answer.
std::vector<std::string> oneRound(int salt)
{
    std::vector<std::string> faults;
    const auto expect = [&faults](bool ok, const std::string &what) {
        if (!ok)
            faults.push_back(what);
    };
    expect(lazytest_weighted_sum(1 + salt, 2, 3, 4, 5, 6, 7, 8) == 204 + salt, "integers past the registers");
    char out[16];
    expect(lazytest_copy_reversed("stub", out, sizeof out) == 4 && std::strcmp(out, "buts") == 0, "pointers");
    expect(lazytest_copy_reversed("too long for it", out, 4) == 0, "a refusal");
    expect(lazytest_mixed(1, 0.5, 2, 0.25, 0.5f, 1, 2, 3, 4, 5, 6, 7 + salt) == 1 + 1 + 6 + 1 + 2.5 + 6 + 14 + 24 + 36 + 50 + 66 + 12 * (7 + salt),
           "doubles mixed with integers and past the vector registers");
    expect(lazytest_sum_doubles(3, 1.5, 2.5, 0.5 + salt) == 1.5 + 5 + 3 * (0.5 + salt), "a variadic list of doubles");
    const LazyTestRecord record = lazytest_make_record(10 + salt, 2.5, "record");
    expect(record.values[0] == 10 + salt && record.values[4] == 5 * (10 + salt) && record.scale == 2.5
               && std::strcmp(record.label, "record") == 0,
           "a large structure returned through memory");
    expect(lazytest_apply(triple, 4 + salt) == 3 * (4 + salt) + 1, "a callback");
    return faults;
}

TEST(LazyLibraryTest, TheLibraryLoadsAtTheFirstCallWhateverThreadsMakeItAndEveryArgumentArrives)
{
#ifdef TREVIX_NO_LAZY_STUBS
    GTEST_SKIP() << "no stubs on this architecture";
#endif
    ASSERT_FALSE(loaded(kSoname)) << "the program does not load the library with itself";

    // Eight threads make the first call of every function at once.
    constexpr int threads = 8;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::vector<std::string>> faults(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&, i] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            faults[i] = oneRound(i);
        });
    while (ready.load() < threads)
        std::this_thread::yield();
    go = true;
    for (auto &thread : running)
        thread.join();
    for (int i = 0; i < threads; ++i)
        for (const std::string &fault : faults[i])
            ADD_FAILURE() << "thread " << i << ": " << fault;

    EXPECT_TRUE(loaded(kSoname));
    // Later calls go straight to the loaded functions.
    EXPECT_TRUE(oneRound(100).empty());
}

// A library that cannot be loaded ends the program with a message that names it, on stderr
// and through the failure report (the program's log).
TEST(LazyLibraryTest, ALibraryThatCannotBeLoadedEndsTheProgramWithAMessageNamingIt)
{
#ifdef TREVIX_NO_LAZY_STUBS
    GTEST_SKIP() << "no stubs on this architecture";
#endif
    QProcess helper;
    helper.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_lazylibrary_helper"));
    ASSERT_TRUE(helper.waitForFinished(20000));
    const QString out = QString::fromUtf8(helper.readAllStandardOutput());
    const QString err = QString::fromUtf8(helper.readAllStandardError());
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit) << out.toStdString() << err.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("returned"))) << out.toStdString();
    const QString message = QStringLiteral("Trevix could not load libtrevix_lazymissing.so.1 (package trevix-lazymissing): "
                                           "libtrevix_lazymissing.so.1: cannot open shared object file: No such file or directory");
    EXPECT_TRUE(err.contains(message)) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("report: ") + message)) << out.toStdString();
}

// A program that sets a failure exit ends through it after the report, not by the abort (so
// no crash handler runs and no dump is kept).
TEST(LazyLibraryTest, AFailureExitEndsTheProgramAfterTheReportInPlaceOfTheAbort)
{
#ifdef TREVIX_NO_LAZY_STUBS
    GTEST_SKIP() << "no stubs on this architecture";
#endif
    QProcess helper;
    helper.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_lazylibrary_helper"), {"exit"});
    ASSERT_TRUE(helper.waitForFinished(20000));
    const QString out = QString::fromUtf8(helper.readAllStandardOutput());
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(helper.exitCode(), 3);
    const qsizetype report = out.indexOf(QStringLiteral("report: Trevix could not load libtrevix_lazymissing.so.1"));
    const qsizetype exit = out.indexOf(QStringLiteral("exit after: Trevix could not load libtrevix_lazymissing.so.1"));
    EXPECT_GE(report, 0) << out.toStdString();
    EXPECT_GT(exit, report) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("returned"))) << out.toStdString();
}

// A program lists the libraries it links through stubs, with their packages; the check loads
// each one and names those that cannot be loaded, before anything calls them.
TEST(LazyLibraryTest, TheCheckNamesEachLibraryThatCannotBeLoadedWithItsPackage)
{
#ifdef TREVIX_NO_LAZY_STUBS
    GTEST_SKIP() << "no stubs on this architecture";
#else
    const std::vector<LazyLibrary::Library> libraries = LazyLibrary::libraries();
    ASSERT_EQ(libraries.size(), 1u);
    EXPECT_EQ(libraries.front().soname, kSoname);
    EXPECT_EQ(libraries.front().package, "trevix-lazytest");
    const std::vector<LazyLibrary::Checked> checked = LazyLibrary::check();
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked.front().reason, "");
    EXPECT_EQ(QFileInfo(QString::fromStdString(checked.front().file)).fileName(), kSoname);

    QProcess helper;
    helper.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_lazylibrary_helper"), {"check"});
    ASSERT_TRUE(helper.waitForFinished(20000));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(helper.readAllStandardOutput()),
              QStringLiteral("libtrevix_lazymissing.so.1 trevix-lazymissing: libtrevix_lazymissing.so.1: cannot open "
                             "shared object file: No such file or directory\n"));
#endif
}

// A module whose constructor makes a first call through a stub (the dynamic loader holds its
// lock meanwhile) while another thread makes a first call of the same library: both return.
// In a process of its own, so a deadlock fails here instead of hanging the tests.
TEST(LazyLibraryTest, AFirstCallFromAModuleConstructorAndOneFromAnotherThreadBothReturn)
{
#ifdef TREVIX_NO_LAZY_STUBS
    GTEST_SKIP() << "no stubs on this architecture";
#else
    QProcess helper;
    helper.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_lazyconstructor_helper"),
                 {QStringLiteral(TREVIX_LAZY_FIRST_CALL_MODULE)});
    const bool finished = helper.waitForFinished(20000);
    if (!finished) {
        helper.kill();
        helper.waitForFinished(5000);
    }
    ASSERT_TRUE(finished) << "the two first calls wait for each other";
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(helper.readAllStandardOutput()), QStringLiteral("constructor 36, other thread 3\n"));
#endif
}

} // namespace
