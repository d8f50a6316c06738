/*
 * Checks which category label a plug-in or action gets, and in which order the sources are asked.
 * Folder names known as built-in give a fixed, translated label, whatever the second argument
 * holds. Other plug-ins get theirs from files below the plug-ins root, or from a category handed
 * in where the root would go. The fixture puts the shared language state to English before each
 * test, because the expected labels are compared as translated text.
 */
#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "testenvironment.h"

namespace {

using TestEnvironment::writeFile;

// The shipped tables in English, and the user's stored choice English too (Quenby index 1).
class PluginCategories : public ::testing::Test
{
protected:
    // The cached language is dropped before index 1 is stored, so a value left by an earlier test
    // cannot answer for the new one. The tables are loaded first and the language chosen
    // afterwards.
    void SetUp() override
    {
        Utilities::forgetCachedLanguage();
        Utilities::saveLanguage(1);
        LanguageUtilities::instance()->initLanguage(QStringLiteral("Quenby"));
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        // Only the path is set here. Tests that need the root on disk create it by writing below
        // it.
        root = TestEnvironment::currentHome() + QStringLiteral("/plugins");
    }
    // The language cache outlives the fixture object, so it is emptied here too for tests outside
    // this fixture.
    void TearDown() override { Utilities::forgetCachedLanguage(); }
    QString root;
};

} // namespace

TEST_F(PluginCategories, BuiltInFoldersHaveFixedCategories)
{
    // The edition is part of the input: the brightness folder is asked for under QARNDovrin and
    // yields Trevix, while the other rows use Quenby.
    const struct
    {
        const char *folder;
        const char *edition;
        const char *expected;
    } cases[] = {
        {"com.quenby.trevix.page.doVideva", "Quenby", "Core"},
        {"com.quenby.trevix.device.brightness.doVideva", "QARNDovrin", "Trevix"},
        {"com.quenby.trevix.system.hotkey.doVideva", "Quenby", "Toolbox"},
        {"com.quenby.trevix.mouse.event.doVideva", "Quenby", "Toolbox"},
        {"com.quenby.trevix.soundboard.doVideva", "Quenby", "Audio Player"},
        {"com.quenby.trevix.system.KnobOperatingGroup.doVideva", "Quenby", "Multi Action"},
        {"com.quenby.trevix.device.varnokproLED+-.doVideva", "Quenby", "LED"},
        {"com.quenby.trevix.vmix.doVideva", "Quenby", "vMix"},
        {"com.quenby.trevix.youtube.doVideva", "Quenby", "YouTube"},
    };
    for (const auto &c : cases) {
        // Built-in categories do not depend on a plug-ins root.
        EXPECT_EQ(Utilities::getPluginCategory(QString::fromUtf8(c.folder), QString(), QStringLiteral("Core"),
                                               QString::fromUtf8(c.edition)),
                  QString::fromUtf8(c.expected))
            << c.folder;
    }
    // The label follows the language in force at the time of the call, so the same kind of lookup
    // now gives the Chinese text. The next SetUp switches back to English.
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("zh_CN"));
    EXPECT_EQ(Utilities::getPluginCategory(QStringLiteral("com.quenby.trevix.network.doVideva"), root, QString(),
                                           QStringLiteral("Quenby")),
              QStringLiteral("网络"));
}

TEST_F(PluginCategories, InstalledPluginsUseTheirLanguageFileThenManifest)
{
    const QString translated = QStringLiteral("com.example.weather.doVideva");
    // The two files disagree on purpose: Weather can only come from en.json and Wetter only from
    // the manifest, so the result shows which one was used.
    writeFile(root + QLatin1Char('/') + translated + QStringLiteral("/en.json"), R"({"Category": "Weather"})");
    writeFile(root + QLatin1Char('/') + translated + QStringLiteral("/manifest.json"), R"({"Category": "Wetter"})");
    const QString manifestOnly = QStringLiteral("com.example.clock.doVideva");
    writeFile(root + QLatin1Char('/') + manifestOnly + QStringLiteral("/manifest.json"), R"({"Category": "Clock"})");
    // The folder exists but holds neither a language file nor a manifest, which is the case that
    // ends in Custom.
    const QString bare = QStringLiteral("com.example.bare.doVideva");
    QDir().mkpath(root + QLatin1Char('/') + bare);

    EXPECT_EQ(Utilities::getPluginCategory(translated, root, QStringLiteral("Core"), QStringLiteral("Quenby")), QStringLiteral("Weather"));
    EXPECT_EQ(Utilities::getPluginCategory(manifestOnly, root, QStringLiteral("Core"), QStringLiteral("Quenby")), QStringLiteral("Clock"));
    EXPECT_EQ(Utilities::getPluginCategory(bare, root, QStringLiteral("Core"), QStringLiteral("Quenby")), QStringLiteral("Custom"));
    // With an empty second argument there is nowhere to look, and the answer is an empty string
    // instead of Custom.
    EXPECT_TRUE(Utilities::getPluginCategory(bare, QString(), QStringLiteral("Core"), QStringLiteral("Quenby")).isEmpty());
    // A name that only looks built-in is an ordinary plug-in.
    EXPECT_EQ(Utilities::getPluginCategory(QStringLiteral("com.quenby.trevix.page"), root, QStringLiteral("Core"),
                                           QStringLiteral("Quenby")),
              QStringLiteral("Custom"));

    // The plug-in manager's form: the manifest's category in place of the root.
    EXPECT_EQ(Utilities::getPluginCategory(manifestOnly, QStringLiteral("Clock"), QStringLiteral("Core"),
                                           QStringLiteral("Quenby")),
              QStringLiteral("Clock"));
    // No folder of this name was created, so Weather can only be the second argument handed back.
    EXPECT_EQ(Utilities::getPluginCategory(QStringLiteral("com.example.elsewhere.doVideva"), QStringLiteral("Weather"),
                                           QStringLiteral("Core"), QStringLiteral("Quenby")),
              QStringLiteral("Weather"));
    // A built-in folder name wins over the category passed in: Audio Player comes back, not Sound.
    EXPECT_EQ(Utilities::getPluginCategory(QStringLiteral("com.quenby.trevix.soundboard.doVideva"), QStringLiteral("Sound"),
                                           QStringLiteral("Core"), QStringLiteral("Quenby")),
              QStringLiteral("Audio Player"));
    // A root that does not exist yet is still a root.
    EXPECT_EQ(Utilities::getPluginCategory(bare, root + QStringLiteral("/missing"), QStringLiteral("Core"),
                                           QStringLiteral("Quenby")),
              QStringLiteral("Custom"));

    // Here the second argument is the plug-in's own folder, not the root above it, and the label
    // comes from the manifest inside.
    EXPECT_EQ(Utilities::getActionCategory(QStringLiteral("com.example.clock.show"), root + QLatin1Char('/') + manifestOnly,
                                           QStringLiteral("Core"), QStringLiteral("Quenby")),
              QStringLiteral("Clock"));
}

TEST_F(PluginCategories, ActionsOfBuiltInPlugins)
{
    // Rows with an empty folder leave the action's identifier as the only source. An identifier
    // that matches nothing built-in, such as com.example.unknown.action, falls back to Custom. The
    // page row names a folder this test does not create, yet still expects Core.
    const struct
    {
        const char *action;
        const char *folder;
        const char *expected;
    } cases[] = {
        {"com.quenby.trevix.multiactions.routine", "", "Multi Action"},
        {"com.quenby.trevix.system.super.hotkey", "", "Toolbox"},
        {"com.quenby.trevix.profile.rotate", "", "Core"},
        {"com.quenby.trevix.page.next", "/opt/trevix/plugins/com.quenby.trevix.page.doVideva", "Core"},
        {"com.example.unknown.action", "", "Custom"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Utilities::getActionCategory(QString::fromUtf8(c.action), QString::fromUtf8(c.folder),
                                               QStringLiteral("Core"), QStringLiteral("Quenby")),
                  QString::fromUtf8(c.expected))
            << c.action;
    }
}
