// Replacing an installed package folder through a staging copy: the installed folder is given
// up only for a complete copy, and comes back when the staged one cannot take its place.
#include "common/packagestaging.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "testenvironment.h"

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(PackageStaging, ACompleteCopyReplacesTheInstalledFolderAndAFailedOneLeavesIt)
{
    const QString home = TestEnvironment::currentHome();
    const QString root = home + "/packages";
    const QString installed = root + "/tool.doVideva";
    TestEnvironment::writeFile(installed + "/manifest.json", "old");
    TestEnvironment::writeFile(installed + "/only-old.txt", "old");
    TestEnvironment::writeFile(home + "/new/manifest.json", "new");
    TestEnvironment::writeFile(home + "/new/pages/index.html", "new");
    const QString staging = PackageStaging::stagingFolder(root, "tool.doVideva");
    EXPECT_EQ(staging, root + "/.tool.doVideva.staging");

    // A copy that fails half-way leaves no staging folder; the installed folder is untouched.
    const PackageStaging::Copier failing = [](const QString &, const QString &target) {
        TestEnvironment::writeFile(target + "/manifest.json", "half");
        return false;
    };
    EXPECT_FALSE(PackageStaging::stage(home + "/new", staging, failing));
    EXPECT_EQ(entries(root), QStringList{"tool.doVideva"});

    // A left-over staging folder of an earlier run goes first.
    TestEnvironment::writeFile(staging + "/stale.txt", "stale");
    ASSERT_TRUE(PackageStaging::stage(home + "/new", staging));
    EXPECT_FALSE(QFileInfo::exists(staging + "/stale.txt"));
    ASSERT_TRUE(PackageStaging::swapIn(staging, installed));
    EXPECT_EQ(entries(root), QStringList{"tool.doVideva"});
    EXPECT_EQ(entries(installed), (QStringList{"manifest.json", "pages"}));
    EXPECT_EQ(TestEnvironment::readFile(installed + "/manifest.json"), "new");

    // A staged folder that cannot take the place: the installed one comes back.
    EXPECT_FALSE(PackageStaging::swapIn(root + "/.gone.staging", installed));
    EXPECT_EQ(entries(root), QStringList{"tool.doVideva"});
    EXPECT_EQ(TestEnvironment::readFile(installed + "/manifest.json"), "new");

    // Nothing installed yet: the staged folder simply moves in.
    ASSERT_TRUE(PackageStaging::stage(home + "/new", PackageStaging::stagingFolder(root, "fresh.doVideva")));
    ASSERT_TRUE(PackageStaging::swapIn(PackageStaging::stagingFolder(root, "fresh.doVideva"), root + "/fresh.doVideva"));
    EXPECT_EQ(entries(root), (QStringList{"fresh.doVideva", "tool.doVideva"}));
}
