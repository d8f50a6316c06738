#include "common/utilities.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "testenvironment.h"

TEST(UtilitiesPaths, LieBelowTheIsolatedDataLocation)
{
    const QString root = Utilities::getAppDataLocation();
    EXPECT_TRUE(root.startsWith(TestEnvironment::currentHome()));
    EXPECT_TRUE(root.endsWith(QStringLiteral("Quenby/Trevix")));
    EXPECT_EQ(Utilities::getTrevixConfigFilePath(), root + QStringLiteral("/config/TrevixConfig.plist"));
    EXPECT_FALSE(QDir(root).exists()) << "path getters must not create folders";
}

TEST(UtilitiesSettings, StoresInTheIniFile)
{
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Group/key"), 7).toInt(), 7);
    Utilities::setSettingsValue(QStringLiteral("Group/key"), 42);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Group/key")).toInt(), 42);
    Utilities::flushSettings(); // the file is written in the background
    EXPECT_TRUE(QFile::exists(Utilities::getTrevixConfigFilePath()));
    Utilities::removeSettingsValue(QStringLiteral("Group/key"));
    EXPECT_FALSE(Utilities::containsSettingsValue(QStringLiteral("Group/key")));
}
