// What a start does with the marker an unclean start left: the integrity check of scene and
// plug-in packages, the move to the exception folder, and the phases that repair nothing.
#include "mainwindow/startphaserecovery.h"

#include "common/utilities.h"
#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using TestEnvironment::writeFile;

namespace {

QString scenes() { return Utilities::getTrevixProfilePath(); }
QString plugins() { return Utilities::getTrevixPluginsPath(); }

// Writes just the manifest, never the code file it may name. A test that wants an intact plug-in
// with a CodePath has to add the entry itself, as the "bin/main" case does.
QString plugin(const QString &name, const QByteArray &manifest)
{
    const QString folder = plugins() + QLatin1Char('/') + name;
    writeFile(folder + QStringLiteral("/manifest.json"), manifest);
    return folder;
}

// One row of the integrity table. `make` runs inside the loop, so a package appears on disk at its
// own turn, and it returns the path to check.
struct PackageCase
{
    const char *name;
    // Handed to isPackageDamaged to choose between the scene check and the plug-in check.
    bool scene;
    std::function<QString()> make;
    bool damaged;
    // Compared as a prefix, so a row can leave out a variable tail such as the path after "does
    // not exist: ". An intact row leaves it empty, and the test then wants no reason at all.
    const char *reason;
};

} // namespace

TEST(StartPhaseRecovery, IntegrityCheckOfScenesAndPlugins)
{
    // Nothing is removed between rows, so each one uses a folder name of its own; a shared name
    // would let files of an earlier row decide a later one.
    const std::vector<PackageCase> cases = {
        {"missing folder", true, [] { return scenes() + QStringLiteral("/gone"); }, true, "package directory does not exist"},
        {"a file, not a folder", true, [] { return writeFile(scenes() + QStringLiteral("/file"), "x"); }, true,
         "package directory does not exist"},
        {"no manifest", true, [] { QDir().mkpath(scenes() + QStringLiteral("/empty")); return scenes() + QStringLiteral("/empty"); },
         true, "manifest file does not exist"},
        {"unreadable manifest", true,
         [] { writeFile(scenes() + QStringLiteral("/bad/manifest.json"), "{not json"); return scenes() + QStringLiteral("/bad"); },
         true, "manifest file cannot be parsed"},
        {"intact scene with pages", true,
         [] {
             writeFile(scenes() + QStringLiteral("/good/manifest.json"), R"({"Name":"A"})");
             writeFile(scenes() + QStringLiteral("/good/Profiles/p1/manifest.json"), R"({"Name":"page"})");
             return scenes() + QStringLiteral("/good");
         },
         false, ""},
        {"plug-in without code path", false, [] { return plugin(QStringLiteral("a.doVideva"), R"({"Name":"A"})"); }, false, ""},
        {"plug-in code with .js appended", false,
         [] {
             // The manifest says "bin/main" but the disk holds bin/main.js, so the check must also
             // try the name with .js added.
             const QString folder = plugin(QStringLiteral("b.doVideva"), R"({"CodePath":"bin/main"})");
             writeFile(folder + QStringLiteral("/bin/main.js"), "//");
             return folder;
         },
         false, ""},
        {"CodePathMac wins over CodePath", false,
         [] {
             // x.html exists and mac/run does not. The expected damage shows that CodePathMac is
             // the path looked up, with no fall back to the CodePath that would have passed.
             const QString folder = plugin(QStringLiteral("c.doVideva"), R"({"CodePath":"x.html","CodePathMac":"mac/run"})");
             writeFile(folder + QStringLiteral("/x.html"), "<p>");
             return folder;
         },
         true, "plugin entry file does not exist: "},
        {"plug-in .app entry", false,
         [] {
             const QString folder = plugin(QStringLiteral("d.doVideva"), R"({"CodePath":"Run"})");
             // The entry is a directory here: "Run" is met by the folder Run.app, so a check for
             // plain files alone would fail this row.
             QDir().mkpath(folder + QStringLiteral("/Run.app"));
             return folder;
         },
         false, ""},
    };
    for (const PackageCase &c : cases) {
        const QString path = c.make();
        // Fresh for each row, so a reason left by a damaged package cannot reach the emptiness
        // check of an intact one.
        QString reason;
        EXPECT_EQ(StartPhaseRecovery::isPackageDamaged(path, c.scene, &reason), c.damaged) << c.name;
        if (c.damaged)
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason))) << c.name << ": " << reason.toStdString();
        else
            EXPECT_TRUE(reason.isEmpty()) << c.name;
    }
}

TEST(StartPhaseRecovery, DamagedNestedSceneMovesAndASecondOneGetsATimeStamp)
{
    // Round 0 moves the scene under its own name, S1. Round 1 builds it again and finds that name
    // taken in the exception folder, which forces the time stamp.
    for (int round = 0; round < 2; ++round) {
        writeFile(scenes() + QStringLiteral("/S1/manifest.json"), R"({"Name":"S"})");
        // The scene's own manifest is valid and just the page below Profiles is broken, so the
        // move depends on the check going down into the pages.
        writeFile(scenes() + QStringLiteral("/S1/Profiles/page/manifest.json"), "{broken");
        StartPhaseRecovery::recover(3, QStringLiteral("S1"));
        EXPECT_FALSE(QFileInfo::exists(scenes() + QStringLiteral("/S1"))) << round;
    }
    // Sorting by name puts S1 ahead of S1_..., which the two index checks below rely on.
    const QStringList moved = QDir(StartPhaseRecovery::exceptionFolder(QStringLiteral("Profiles")))
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved.at(0), QStringLiteral("S1"));
    EXPECT_TRUE(moved.at(1).startsWith(QStringLiteral("S1_")));
    // The digits differ from run to run, so the length is compared: 3 for "S1_", then 8 + 1 + 6 +
    // 1 + 3, makes 22 characters.
    EXPECT_EQ(moved.at(1).size(), QStringLiteral("S1_yyyyMMdd_hhmmss_zzz").size());
}

TEST(StartPhaseRecovery, PluginWithoutEntryMovesIntactOneStays)
{
    const QString broken = plugin(QStringLiteral("broken.doVideva"), R"({"CodePath":"main.js"})");
    const QString intact = plugin(QStringLiteral("intact.doVideva"), R"({"Name":"no code"})");
    // Phase 4 is given the plug-in's full path, whereas phase 3 above is given a scene's folder
    // name.
    StartPhaseRecovery::recover(4, broken);
    StartPhaseRecovery::recover(4, intact);
    EXPECT_FALSE(QFileInfo::exists(broken));
    // Looking for the manifest at the new place tells a move of the whole folder from a deletion.
    EXPECT_TRUE(QFileInfo::exists(StartPhaseRecovery::exceptionFolder(QStringLiteral("Plugins")) + QStringLiteral("/broken.doVideva/manifest.json")));
    EXPECT_TRUE(QFileInfo::exists(intact));
}

// The marker is only a setting: it must not carry off built-in plug-ins or any other folder.
TEST(StartPhaseRecovery, PackagesOutsideTheirRootsAreLeftAlone)
{
    const QString outside = TestEnvironment::currentHome() + QStringLiteral("/Resources/plugins/builtin.doVideva");
    // The named code file is absent, so this package would count as damaged; its location is what
    // must keep it in place.
    writeFile(outside + QStringLiteral("/manifest.json"), R"({"CodePath":"missing.js"})");
    StartPhaseRecovery::recover(4, outside);
    EXPECT_TRUE(QFileInfo::exists(outside));

    const QString escaped = TestEnvironment::currentHome() + QStringLiteral("/Documents");
    writeFile(escaped + QStringLiteral("/notes.txt"), "mine");
    // The same rule against a relative name that climbs out of the scene root, then against an
    // absolute path. Documents has no manifest, so the integrity check alone would not spare it.
    StartPhaseRecovery::recover(3, QStringLiteral("../../../../Documents"));
    StartPhaseRecovery::recover(3, escaped);
    EXPECT_TRUE(QFileInfo::exists(escaped + QStringLiteral("/notes.txt")));
    EXPECT_FALSE(QFileInfo::exists(StartPhaseRecovery::exceptionFolder(QStringLiteral("Profiles"))));
}

TEST(StartPhaseRecovery, PhaseOneDeletesTheDataFolderPhasesZeroAndTwoRepairNothing)
{
    const QString data = Utilities::getAppDataLocation() + QStringLiteral("/data/cache.json");
    writeFile(data, "{}");
    // Broken on purpose: phases 0 and 2 get a scene that phase 3 would move, so its survival shows
    // that they do no repair.
    writeFile(scenes() + QStringLiteral("/S/manifest.json"), "{broken");
    StartPhaseRecovery::recover(0, QStringLiteral("S"));
    StartPhaseRecovery::recover(2, QStringLiteral("S"));
    EXPECT_TRUE(QFileInfo::exists(data));
    EXPECT_TRUE(QFileInfo::exists(scenes() + QStringLiteral("/S")));
    StartPhaseRecovery::recover(1, QStringLiteral("whatever"));
    EXPECT_FALSE(QFileInfo::exists(Utilities::getAppDataLocation() + QStringLiteral("/data")));
    // An empty name joined to the scene root would mean the root itself, which has no manifest.
    // Nothing may move, not even the broken scene S inside it.
    StartPhaseRecovery::recover(3, QString());
    EXPECT_TRUE(QFileInfo::exists(scenes() + QStringLiteral("/S")));
}

TEST(StartPhaseRecovery, MovingAGonePackageFails)
{
    QString moved;
    EXPECT_FALSE(StartPhaseRecovery::movePackageToExceptionFolder(scenes() + QStringLiteral("/none"),
                                                                  QStringLiteral("Profiles"), &moved));
    // On failure the out parameter stays empty, so a caller gets no path to a package that was
    // never moved.
    EXPECT_TRUE(moved.isEmpty());
}
