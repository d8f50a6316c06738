// The settings file as one copy in memory, written in the background: a burst of changes is
// one write after the write interval, nothing touches the disk before it or before a flush,
// other writers of the file are read back, and a process killed while writing leaves a
// complete file with its last flushed values.
#include "common/settingsstore.h"
#include "common/startupmarker.h"
#include "common/utilities.h"
#include "testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kLongInterval = std::chrono::hours(1);

QVariant onDisk(const QString &path, const QString &key)
{
    return QSettings(path, QSettings::IniFormat).value(key);
}

} // namespace

TEST(SettingsStore, ABurstIsOneWriteAfterTheInterval)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    SettingsStore store(path, 100ms);
    for (int i = 0; i < 200; ++i)
        store.setValue(QStringLiteral("Burst/key%1").arg(i), i);
    EXPECT_EQ(store.value("Burst/key150").toInt(), 150) << "read back from memory at once";
    ASSERT_TRUE(store.waitForWrites(1, 30s));
    EXPECT_EQ(store.writeCount(), 1) << "the whole burst in one write";
    EXPECT_EQ(onDisk(path, "Burst/key0").toInt(), 0);
    EXPECT_EQ(onDisk(path, "Burst/key199").toInt(), 199);
}

TEST(SettingsStore, NothingReachesTheDiskBeforeTheIntervalOrAFlush)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    SettingsStore store(path, kLongInterval);
    store.setValue("Device/brightness", 40);
    store.setValue("Device/brightness", 60);
    EXPECT_FALSE(QFile::exists(path)) << "a change never waits for the disk";
    store.flush();
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_EQ(onDisk(path, "Device/brightness").toInt(), 60);
    store.flush();
    EXPECT_EQ(store.writeCount(), 1) << "nothing pending, nothing written";

    // A shorter interval takes effect for what is pending.
    store.setValue("Device/brightness", 80);
    store.setWriteInterval(0ms);
    ASSERT_TRUE(store.waitForWrites(2, 30s));
    EXPECT_EQ(onDisk(path, "Device/brightness").toInt(), 80);
}

TEST(SettingsStore, ChangesOfOtherWritersAreReadBackAndMerged)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    SettingsStore store(path, kLongInterval);
    store.setValue("Ours/pending", "yes");
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue("Theirs/direct", 7);
    }
    EXPECT_EQ(store.value("Theirs/direct").toInt(), 7);
    EXPECT_EQ(store.value("Ours/pending").toString(), "yes") << "our unwritten change stays on top";
    store.flush();
    EXPECT_EQ(onDisk(path, "Theirs/direct").toInt(), 7);
    EXPECT_EQ(onDisk(path, "Ours/pending").toString(), "yes");
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue("Theirs/direct", 8);
    }
    EXPECT_EQ(store.value("Theirs/direct").toInt(), 8);
}

// The file is looked at again only when its folder changed; every kind of change made between
// two reads is still seen by the second: a rewrite, a write in place, a removal, and a link
// put in its place whose target is then rewritten elsewhere. (The file is read through
// QSettings, whose own cache takes a file of the same size and millisecond as unchanged.)
TEST(SettingsStore, ChangesBetweenTwoReadsAreSeenByTheSecond)
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString path = folder.filePath("settings.ini");
    const QString target = elsewhere.filePath("linked.ini");
    const auto writeText = [](const QString &file, const QByteArray &text) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        out.write(text); // in place: same size, same file
    };
    writeText(path, "[Theirs]\nvalue=1\n");
    SettingsStore store(path, kLongInterval);
    ASSERT_EQ(store.value("Theirs/value").toInt(), 1);

    struct Step
    {
        const char *what;
        std::function<void()> change;
        int expected; // -1: no value
    };
    const std::vector<Step> steps = {
        {"rewritten by another writer", [&] { QSettings(path, QSettings::IniFormat).setValue("Theirs/value", 2); }, 2},
        {"written in place", [&] { writeText(path, "[Theirs]\nvalue=33\n"); }, 33},
        {"removed", [&] { QFile::remove(path); }, -1},
        {"a link in its place",
         [&] {
             writeText(target, "[Theirs]\nvalue=4\n");
             ASSERT_TRUE(QFile::link(target, path));
         },
         4},
        // A link is looked at by its target's size and times alone (its target's folder is not
        // watched): a rewrite of the same size within one tick of the clock is not told apart.
        {"the link's target rewritten", [&] { QFile::remove(target); writeText(target, "[Theirs]\nvalue=55\n"); }, 55},
    };
    for (const Step &step : steps) {
        for (int read = 0; read < 3; ++read)
            store.value("Theirs/value"); // reads while nothing changes
        step.change();
        EXPECT_EQ(store.value("Theirs/value", -1).toInt(), step.expected) << step.what;
    }
}

TEST(SettingsStore, RemovalTakesTheKeysBelowAndKeysAreNormalised)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    SettingsStore store(path, kLongInterval);
    store.setValue("Group/a", 1);
    store.setValue("Group\\b", 2);
    store.setValue("/Group//c/", 3);
    store.setValue("Groupie/d", 4);
    EXPECT_EQ(store.keysIn("Group"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(store.value("Group/b").toInt(), 2);
    store.flush();
    store.remove("Group");
    EXPECT_FALSE(store.contains("Group/a"));
    EXPECT_TRUE(store.contains("Groupie/d"));
    store.flush();
    QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.allKeys(), QStringList{"Groupie/d"});
}

TEST(SettingsStore, TheApplicationAccessorsGoThroughTheStore)
{
    Utilities::setSettingsValue("Press/brightness", 55);
    EXPECT_EQ(Utilities::settingsValue("Press/brightness").toInt(), 55);
    EXPECT_EQ(Utilities::settingsKeysIn("Press"), QStringList{"brightness"});
    Utilities::flushSettings();
    EXPECT_EQ(onDisk(Utilities::getTrevixConfigFilePath(), "Press/brightness").toInt(), 55);
    Utilities::removeSettingsValue("Press");
    Utilities::flushSettings();
    EXPECT_FALSE(QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat).contains("Press/brightness"));
}

// The start-up marker is set before every scene and plug-in: it never writes the settings
// file, reads what older versions stored until it has a file of its own, and is read back from
// its file by a new mapping (a dying process is covered by the main window's start tests).
TEST(StartupMarker, NeverWritesTheSettingsFileAndFallsBackToTheOlderRecords)
{
    QFile::remove(QFileInfo(Utilities::getTrevixConfigFilePath()).absolutePath() + "/TrevixLoading.marker");
    Utilities::setSettingsValue("TrevixLoadingState/LoadingState", 3);
    Utilities::setSettingsValue("TrevixLoadingErrorInfo/ErrorInfo", "Old.riDuzoziv");
    EXPECT_EQ(Utilities::getLoadingState(), 3) << "what an older version left";
    EXPECT_EQ(Utilities::getLoadingErrorInfo(), "Old.riDuzoziv");

    Utilities::flushSettings();
    const int writes = SettingsStore::application().writeCount();
    for (int i = 0; i < 200; ++i) {
        Utilities::updateLoadingState(4);
        Utilities::updateLoadingErrorInfo(QStringLiteral("/plugins/p%1").arg(i));
    }
    Utilities::updateLoadingErrorInfo(QString::fromUtf8("/plugins/\xc3\xa9t\xc3\xa9"));
    Utilities::flushSettings();
    EXPECT_EQ(SettingsStore::application().writeCount(), writes) << "nothing per scene or plug-in";
    EXPECT_EQ(Utilities::getLoadingState(), 4);
    EXPECT_EQ(Utilities::getLoadingErrorInfo(), QString::fromUtf8("/plugins/\xc3\xa9t\xc3\xa9"));
    Utilities::updateLoadingErrorInfo(QString(5000, QLatin1Char('a')));
    EXPECT_EQ(Utilities::getLoadingErrorInfo().size(), 4096 - 16) << "cut to the marker's room";
    Utilities::updateLoadingState(0);
    Utilities::updateLoadingErrorInfo(QString());
    EXPECT_EQ(Utilities::getLoadingState(), 0);
    EXPECT_TRUE(Utilities::getLoadingErrorInfo().isEmpty());
}

// The writer is tests/helpers/trevix_settingswriter_helper: it flushes a counter, its double
// and a long padding again and again, and reports each flushed count on its output.
TEST(SettingsStoreCrash, KilledWhileWritingLeavesACompleteFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    for (int round = 0; round < 5; ++round) {
        QProcess child;
        child.start(TestEnvironment::binaryDir() + "/tests/helpers/trevix_settingswriter_helper", {path});
        ASSERT_TRUE(child.waitForStarted(30000));
        int flushed = 0;
        QByteArray output;
        while (flushed < 10 + round * 7) {
            ASSERT_TRUE(child.waitForReadyRead(60000)) << "the writer stopped";
            output += child.readAllStandardOutput();
            const QList<QByteArray> lines = output.split('\n');
            for (const QByteArray &line : lines)
                flushed = qMax(flushed, line.trimmed().toInt());
        }
        child.kill(); // SIGKILL, most likely in the middle of a write
        ASSERT_TRUE(child.waitForFinished(30000));

        QSettings file(path, QSettings::IniFormat);
        ASSERT_EQ(file.status(), QSettings::NoError) << "round " << round;
        const int n = file.value("Crash/n").toInt();
        EXPECT_GE(n, flushed) << "every flushed value is on disk";
        EXPECT_EQ(file.value("Crash/double").toInt(), 2 * n) << "the file is one complete write";
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(file.value(QStringLiteral("Pad/k%1").arg(k)).toString(), QString(4000, QLatin1Char('x')) + QString::number(n))
                << "round " << round << " key " << k;
    }
}
