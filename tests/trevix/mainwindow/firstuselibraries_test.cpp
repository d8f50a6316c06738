// The libraries the real program loads on first use: each is named with the package that
// installs it; one that cannot be loaded is named to the user (log and message) once the
// window is shown, and a first call that fails all the same is shown before the program ends.
#include "mainwindow/firstuselibrarycheck.h"
#include "runningtrevix.h"
#include "scenes/kxprofilemanager.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Listed
{
    QString soname;
    QString package;
    QString file;
};

QList<Listed> listedLibraries(const QByteArray &output)
{
    QList<Listed> listed;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4 && fields.at(0) == "library")
            listed.append({QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2)), QString::fromUtf8(fields.at(3))});
    }
    return listed;
}

// The package dpkg says installed the file, empty without dpkg or when none did.
QString owningPackage(const QString &file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    QStringList candidates{canonical, file};
    // Merged /usr: the package may have installed it under the other prefix.
    for (const QString &path : QStringList(candidates)) {
        if (path.startsWith(QLatin1String("/usr/lib/")))
            candidates << path.mid(4);
        else if (path.startsWith(QLatin1String("/lib/")))
            candidates << QStringLiteral("/usr") + path;
    }
    for (const QString &path : candidates) {
        QProcess dpkg;
        dpkg.start(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), path});
        if (!dpkg.waitForFinished(20000) || dpkg.exitCode() != 0)
            continue;
        const QString owner = QString::fromUtf8(dpkg.readAllStandardOutput()).section(QLatin1Char(':'), 0, 0).trimmed();
        if (!owner.isEmpty())
            return owner;
    }
    return QString();
}

QMessageBox *shownBox(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return qobject_cast<QMessageBox *>(widget);
    }
    return nullptr;
}

} // namespace

TEST(FirstUseLibraries, EachIsNamedWithThePackageThatInstallsIt)
{
#ifndef TREVIX_LAZY_LIBRARIES_ON
    GTEST_SKIP() << "the program links its libraries";
#else
    QProcess copy;
    copy.setProcessEnvironment(trevixEnvironment());
    copy.start(trevixPath(), {QLatin1String(FirstUseLibraryCheck::kOption)});
    ASSERT_TRUE(copy.waitForFinished(60000));
    ASSERT_EQ(copy.exitCode(), 0);
    const QByteArray output = copy.readAllStandardOutput();
    EXPECT_TRUE(FirstUseLibraryCheck::parse(output).isEmpty()) << output.toStdString();
    const QList<Listed> listed = listedLibraries(output);
    QStringList names;
    for (const Listed &library : listed)
        names << library.soname.section(QStringLiteral(".so"), 0, 0);
    for (const char *expected : {"libzip", "libarchive", "libcrypto", "libsqlite3", "libudev", "libpulse", "libXi",
                                 "libXtst", "libcpp-httplib", "libcurl", "libavcodec", "libhidapi-hidraw", "libsecret-1"})
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected << " in " << names.join(' ').toStdString();
    const bool dpkg = !QStandardPaths::findExecutable(QStringLiteral("dpkg-query")).isEmpty();
    for (const Listed &library : listed) {
        SCOPED_TRACE(library.soname.toStdString());
        EXPECT_FALSE(library.package.isEmpty());
        if (dpkg)
            EXPECT_EQ(owningPackage(library.file), library.package) << library.file.toStdString();
    }
#endif
}

TEST(FirstUseLibraries, OneThatCannotBeLoadedIsNamedWithItsPackageOnceTheWindowIsShown)
{
#ifndef TREVIX_LAZY_LIBRARIES_ON
    GTEST_SKIP() << "the program links its libraries";
#else
    const QByteArray before = qgetenv("LD_LIBRARY_PATH");
    qputenv("LD_LIBRARY_PATH", TREVIX_UNLOADABLE_LIBRARIES);
    RunningTrevix trevix;
    qputenv("LD_LIBRARY_PATH", before);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    const QString line = QStringLiteral("A library Trevix needs cannot be loaded: libzip.so.4 (package libzip4): "
                                        "libtrevix_lazytest.so.1: cannot open shared object file: No such file or directory");
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastRunLog().contains(line); }, 60000)) << lastRunLog().toStdString();
    EXPECT_EQ(lastRunLog().count(QStringLiteral("A library Trevix needs cannot be loaded")), 1) << lastRunLog().toStdString();
    EXPECT_TRUE(trevix.isRunning());
#endif
}

TEST(FirstUseLibraries, TheMessageNamesTheLibrariesAndThePackagesToInstall)
{
    const QList<FirstUseLibraryCheck::Missing> missing =
        FirstUseLibraryCheck::parse("library\tlibudev.so.1\tlibudev1\t/usr/lib/libudev.so.1\n"
                                    "missing\tlibzip.so.4\tlibzip4\tlibzip.so.4: cannot open shared object file\n"
                                    "missing\tlibarchive.so.13\tlibarchive13\tinvalid ELF header\n");
    ASSERT_EQ(missing.size(), 2);
    EXPECT_EQ(missing.at(0), (FirstUseLibraryCheck::Missing{"libzip.so.4", "libzip4", "libzip.so.4: cannot open shared object file"}));
    QWidget window;
    QMessageBox *box = FirstUseLibraryCheck::showMissing(missing, &window);
    ASSERT_TRUE(box);
    EXPECT_EQ(shownBox(QStringLiteral("missingLibraries")), box);
    EXPECT_TRUE(box->text().contains(QLatin1String("libzip.so.4 (package libzip4)\nlibarchive.so.13 (package libarchive13)")))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QLatin1String("sudo apt install libzip4 libarchive13"))) << box->text().toStdString();
    EXPECT_TRUE(box->detailedText().contains(QLatin1String("libarchive.so.13: invalid ELF header")));
    EXPECT_FALSE(box->isModal());
    box->close();
}

// A first call that cannot be loaded on a worker: the GUI thread shows the message, and the
// worker (whose program then ends) waits until the user closed it; a GUI thread that does not
// take it up in time (it may be waiting for that worker) leaves the worker to end the program.
TEST(FirstUseLibraries, AFailedFirstCallOnAWorkerIsShownBeforeTheProgramEnds)
{
    const char *message = "Trevix could not load libzip.so.4 (package libzip4): libzip.so.4: cannot open shared object file";
    std::atomic<bool> returned{false};
    QString shownText;
    bool returnedWhileShown = true;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QMessageBox *box = shownBox(QStringLiteral("libraryLoadFailure"))) {
            shownText = box->text();
            returnedWhileShown = returned.load();
            box->reject();
        }
    });
    closer.start();
    std::thread worker([&] {
        FirstUseLibraryCheck::reportFailure(message);
        returned = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 20000));
    worker.join();
    EXPECT_TRUE(shownText.startsWith(QLatin1String(message))) << shownText.toStdString();
    EXPECT_FALSE(returnedWhileShown);

    // The GUI thread busy (here: waiting for the worker): the worker goes on after the wait,
    // and no message comes later.
    FirstUseLibraryCheck::setGuiWait(100);
    shownText.clear();
    std::thread busy([&] { FirstUseLibraryCheck::reportFailure(message); });
    busy.join();
    FirstUseLibraryCheck::setGuiWait(3000);
    QTest::qWait(200);
    EXPECT_TRUE(shownText.isEmpty());
}

// The end itself, from a worker whose call failed: the window's last work (its pending edits)
// runs on the GUI thread, then the clean-exit mark is written, then the process ends with 1.
TEST(FirstUseLibraries, TheEndAfterAFailedFirstCallWritesTheEditsThenMarksACleanExit)
{
    struct Ended
    {
        int code;
    };
    const QString state = sceneBackupsDirectory() + QStringLiteral("/state.ini");
    QDir().mkpath(sceneBackupsDirectory());
    QSettings(state, QSettings::IniFormat).setValue(QStringLiteral("cleanExit"), false);
    bool markedBeforeWork = true;
    QThread *workThread = nullptr;
    FirstUseLibraryCheck::setLastWork([&] {
        workThread = QThread::currentThread();
        markedBeforeWork = QSettings(state, QSettings::IniFormat).value(QStringLiteral("cleanExit")).toBool();
    });
    bool markedAtEnd = false;
    FirstUseLibraryCheck::setEnd([&](int code) {
        markedAtEnd = QSettings(state, QSettings::IniFormat).value(QStringLiteral("cleanExit")).toBool();
        throw Ended{code};
    });
    std::atomic<int> code{-1};
    std::thread worker([&] {
        try {
            FirstUseLibraryCheck::endAfterFailure("Trevix could not load libzip.so.4 (package libzip4): missing");
        } catch (const Ended &ended) {
            code = ended.code;
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return code.load() != -1; }, 20000));
    worker.join();
    FirstUseLibraryCheck::setLastWork({});
    FirstUseLibraryCheck::setEnd({});
    EXPECT_EQ(code.load(), 1);
    EXPECT_EQ(workThread, QCoreApplication::instance()->thread());
    EXPECT_FALSE(markedBeforeWork);
    EXPECT_TRUE(markedAtEnd);
}

// The copy is started with standard input, output and error only: a descriptor the program
// holds open without close-on-exec (as libraries' files, sockets and pipes may be) does not
// reach it. The copy here lists its own descriptors in the check's "missing" lines.
TEST(FirstUseLibraries, TheCopyStartsWithTheStandardDescriptorsOnly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString lister = TestEnvironment::writeFile(
        TestEnvironment::currentHome() + QStringLiteral("/descriptorlister"),
        "#!/usr/bin/env python3\n"
        "import os\n"
        "for fd in sorted(os.listdir('/proc/self/fd'), key=int):\n"
        "    try:\n"
        "        target = os.readlink('/proc/self/fd/' + fd)\n"
        "    except OSError:\n"
        "        continue\n"
        "    if int(fd) > 2 and not target.startswith('/proc/'):\n"
        "        print('missing\\tfd ' + fd + '\\tnone\\t' + target)\n");
    ASSERT_TRUE(QFile::setPermissions(lister, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Held open as a library or a socket pair would be: inheritable.
    const int file = ::open(QFile::encodeName(lister).constData(), O_RDONLY);
    int pair[2] = {-1, -1};
    ASSERT_GE(file, 0);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);

    FirstUseLibraryCheck check;
    QList<FirstUseLibraryCheck::Missing> listed;
    bool checked = false;
    QObject::connect(&check, &FirstUseLibraryCheck::sigChecked, [&](const QList<FirstUseLibraryCheck::Missing> &missing) {
        listed = missing;
        checked = true;
    });
    check.start(lister);
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked; }, 20000));
    ::close(file);
    ::close(pair[0]);
    ::close(pair[1]);
    QStringList descriptors;
    for (const FirstUseLibraryCheck::Missing &descriptor : listed)
        descriptors << descriptor.soname + QStringLiteral(" ") + descriptor.reason;
    EXPECT_TRUE(descriptors.isEmpty()) << descriptors.join(QStringLiteral(", ")).toStdString();
}
