// The run-time module loader on a real module: its path, the worker's mapping, one call of the
// entry point, and the failures it logs once.
#include "common/moduleloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// Shared because a Qt message handler is a plain function pointer and cannot carry a list of its
// own.
QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Messages of one block.
class MessagesKept
{
public:
    // Starts from an empty list, so a test counts only what was logged since this object was made.
    // A second one inside the same block would wipe the first one's messages.
    MessagesKept()
    {
        g_messages.clear();
        m_previous = qInstallMessageHandler(keepMessage);
    }
    ~MessagesKept() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous = nullptr;
};

// The last two strings end up in the log: "testing" gives "The testing module ..." and "Testing
// module loaded", and "nothing is tested" states the consequence.
ModuleLoader::Names names(const char *entry)
{
    return {"loadertestmodule.so", "TREVIX_TEST_LOADER_MODULE", entry, "testing", "nothing is tested"};
}

} // namespace

TEST(ModuleLoader, LivesBesideTheProgramUnlessTheEnvironmentNamesAnother)
{
    qunsetenv("TREVIX_TEST_LOADER_MODULE");
    ModuleLoader loader(names("trevixLoaderTestModule"));
    // cleanPath folds the "..": a program in /opt/x/bin gives
    // /opt/x/lib/trevix/loadertestmodule.so.
    EXPECT_EQ(loader.path(), QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/trevix/loadertestmodule.so"));
    qputenv("TREVIX_TEST_LOADER_MODULE", "/somewhere/else.so");
    // The same loader gives the new path, so the variable is read when the path is asked for, not
    // at construction.
    EXPECT_EQ(loader.path(), "/somewhere/else.so");
    qunsetenv("TREVIX_TEST_LOADER_MODULE");
}

TEST(ModuleLoader, MappedOnAWorkerTheModuleIsLoadedOnceAndKept)
{
    qputenv("TREVIX_TEST_LOADER_MODULE", TREVIX_LOADER_TEST_MODULE);
    // Declared before the loader, so it is destroyed after it and still catches anything logged
    // while the loader goes away.
    MessagesKept messages;
    ModuleLoader loader(names("trevixLoaderTestModule"));
    EXPECT_FALSE(loader.tried());
    loader.mapInBackground();
    // Asked for at once: waits for the worker, then resolves.
    int *calls = loader.load<int>();
    ASSERT_NE(calls, nullptr);
    // The pointer leads to the module's own count of entry point runs; it must still be 1 after
    // the second load.
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(loader.load<int>(), calls);
    EXPECT_EQ(*calls, 1) << "the entry point runs once";
    EXPECT_TRUE(loader.isLoaded());
    loader.mapInBackground(); // nothing more once loaded
    EXPECT_EQ(g_messages, QStringList{QStringLiteral("Testing module loaded: ") + TREVIX_LOADER_TEST_MODULE});
    qunsetenv("TREVIX_TEST_LOADER_MODULE");
}

TEST(ModuleLoader, AModuleThatCannotServeIsReportedOnceAndGivesNothing)
{
    struct Case
    {
        const char *file;
        const char *entry;
        const char *message;
    };
    // One file that does not exist, then a real module asked for two entries that yield nothing;
    // both of those expect the same message.
    const Case cases[] = {
        {"/nonexistent/loadertestmodule.so", "trevixLoaderTestModule", "The testing module could not be loaded; nothing is tested: "},
        {TREVIX_LOADER_TEST_MODULE, "noSuchEntry", "The testing module has no entry point; nothing is tested: "},
        {TREVIX_LOADER_TEST_MODULE, "trevixLoaderTestNothing", "The testing module has no entry point; nothing is tested: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        qputenv("TREVIX_TEST_LOADER_MODULE", c.file);
        MessagesKept messages;
        ModuleLoader loader(names(c.entry));
        loader.mapInBackground();
        EXPECT_EQ(loader.load<int>(), nullptr);
        // The failure is remembered: asking again gives null without adding a second message to
        // the count below.
        EXPECT_EQ(loader.load<int>(), nullptr);
        EXPECT_TRUE(loader.tried());
        EXPECT_FALSE(loader.isLoaded());
        ASSERT_EQ(g_messages.size(), 1) << g_messages.join('\n').toStdString();
        EXPECT_TRUE(g_messages.first().startsWith(QLatin1String(c.message))) << g_messages.first().toStdString();
        EXPECT_TRUE(g_messages.first().contains(QLatin1String(c.file))) << g_messages.first().toStdString();
    }
    qunsetenv("TREVIX_TEST_LOADER_MODULE");
}

TEST(ModuleLoader, AnInstalledImplementationIsUsedWithoutLoading)
{
    // A path that cannot load: any attempt to use it would give null and log a message, so the
    // checks below would notice.
    qputenv("TREVIX_TEST_LOADER_MODULE", "/nonexistent/loadertestmodule.so");
    MessagesKept messages;
    ModuleLoader loader(names("trevixLoaderTestModule"));
    int linked = 7;
    loader.install(&linked);
    loader.mapInBackground();
    EXPECT_EQ(loader.load<int>(), &linked);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
    qunsetenv("TREVIX_TEST_LOADER_MODULE");
}

// A relative path would be taken from the working folder: it is refused before anything of the
// file is mapped (its initialisers would run then), and the log says why.
TEST(ModuleLoader, ARelativePathIsRefusedBeforeTheFileIsMapped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    // A copy is a separate file to the dynamic linker, so the original, which another test in this
    // process may have mapped, cannot satisfy the RTLD_NOLOAD check.
    const QString copy = folder.filePath("loadertestmodule.so");
    ASSERT_TRUE(QFile::copy(TREVIX_LOADER_TEST_MODULE, copy));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // From this folder the first and third names reach the copy, so a missing file cannot explain
    // their refusal. The bare name has no slash, and dlopen would look for it in the library
    // search path.
    for (const char *relative : {"./loadertestmodule.so", "loadertestmodule.so", "sub/../loadertestmodule.so"}) {
        SCOPED_TRACE(relative);
        qputenv("TREVIX_TEST_LOADER_MODULE", relative);
        MessagesKept messages;
        ModuleLoader loader(names("trevixLoaderTestModule"));
        loader.mapInBackground();
        EXPECT_EQ(loader.load<int>(), nullptr);
        EXPECT_FALSE(loader.isLoaded());
        // RTLD_NOLOAD maps nothing itself: it returns a handle only if the file is already in the
        // process. Such a handle adds a reference, hence the dlclose.
        void *mapped = dlopen(QFile::encodeName(copy).constData(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(mapped, nullptr) << "the file was mapped";
        if (mapped)
            dlclose(mapped);
        ASSERT_EQ(g_messages.size(), 1) << g_messages.join('\n').toStdString();
        EXPECT_EQ(g_messages.first(), QStringLiteral("The testing module could not be loaded; nothing is tested: "
                                                     "TREVIX_TEST_LOADER_MODULE names \"%1\", which is not an absolute path")
                                          .arg(QLatin1String(relative)));
    }
    // The working folder belongs to the whole process, and the temporary one is deleted when this
    // test ends.
    QDir::setCurrent(before);
    qunsetenv("TREVIX_TEST_LOADER_MODULE");
}
