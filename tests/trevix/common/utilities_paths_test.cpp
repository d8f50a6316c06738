#include "common/utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <functional>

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

TEST(UtilitiesPaths, TheDataLocationFollowsWhatItIsFoundThrough)
{
    // The location is kept between calls; each thing it derives from still moves it.
    const QString before = Utilities::getAppDataLocation();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const bool testMode = QStandardPaths::isTestModeEnabled();
    const struct
    {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"data home", [] { qputenv("XDG_DATA_HOME", "/tmp/trevix-paths-test/data"); }},
        {"home", [] { qunsetenv("XDG_DATA_HOME"); qputenv("HOME", "/tmp/trevix-paths-test/home"); }},
        {"organization", [] { QCoreApplication::setOrganizationName(QStringLiteral("Elsewhere")); }},
        {"application", [] { QCoreApplication::setApplicationName(QStringLiteral("Other")); }},
        {"test mode", [] { QStandardPaths::setTestModeEnabled(!QStandardPaths::isTestModeEnabled()); }},
    };
    for (const auto &c : cases) {
        c.change();
        const QString expected = QDir::toNativeSeparators(
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        EXPECT_NE(expected, before) << c.name;
        EXPECT_EQ(Utilities::getAppDataLocation(), expected) << c.name;
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        qputenv("HOME", home);
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
        QStandardPaths::setTestModeEnabled(testMode);
        EXPECT_EQ(Utilities::getAppDataLocation(), before) << c.name;
    }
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
