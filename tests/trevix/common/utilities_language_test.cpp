#include "common/editionlanguageorder.h"
#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include "testenvironment.h"

namespace {

// Every test has a new settings store; the process copy of the language must not carry over.
class UtilitiesLanguage : public ::testing::Test
{
protected:
    void SetUp() override { Utilities::forgetCachedLanguage(); }
    void TearDown() override { Utilities::forgetCachedLanguage(); }
};

using TestEnvironment::writeFile;

struct EditionCase
{
    const char *edition;
    const char *codes; // index 0 first
    int english, russian, simplified, traditional;
};

const EditionCase editionCases[] = {
    {"Quenby", "zh_CN en pt es it de fr ja ru ko zh_HK", 1, 8, 0, 10},
    {"VONTREL", "zh_CN zh_HK en pt es it de fr ja ru ko", 2, 9, 0, 1},
    {"CORVASH", "zh_CN en pt es it de fr ja ru ko zh_HK", 1, 8, 0, 10},
    {"pelbrix", "zh_CN en pt es it de fr ja ru", 1, 8, 0, -1},
    {"Karvash", "zh_CN en pt es it de fr ja ru ar", 1, 8, 0, -1},
    {"QARNDovrin", "zh_CN en pt es it de fr ja zh_HK ko", 1, -1, 0, 8},
    {"ESCARO", "zh_CN en pt es it de fr ja ko", 1, -1, 0, -1},
    {"Lochvale", "zh_CN en pt es it de fr ja ko", 1, -1, 0, -1},
    {"VENTIK-ONE", "en pt es it fr de", 0, -1, -1, -1},
    {"sovane", "en de fr ja it es", 0, -1, -1, -1},
    {"GRAVOS_DECK", "ko en", 1, -1, -1, -1},
    {"Bexlin", "ko en", 1, -1, -1, -1},
    {"Kobbel", "ru en", 1, 0, -1, -1},
    {"Olvestra", "ru en", 1, 0, -1, -1},
    {"VONTREL_ru", "ru", -1, 0, -1, -1},
    {"VONTREL_zh_CN", "zh_CN zh_HK", -1, -1, 0, 1},
    {"OrvoRavlinTC", "zh_HK en ja", 1, -1, -1, 0},
    {"QuenbyQOVW", "zh_CN", -1, -1, 0, -1},
    {"TROSKEL", "pl en", 1, -1, -1, -1},
    {"trevixRavlin", "zh_CN en ja", 1, -1, 0, -1},
    {"QUEMO", "ja en", 1, -1, -1, -1},
    {"BARSKO", "en", 0, -1, -1, -1},
    {"PELTRIN_TM_GRID", "en", 0, -1, -1, -1},
    {"IBRECDeck", "tr", -1, -1, -1, -1},
    {"Ondavis", "zh_CN en pt es it de fr ja", 1, -1, 0, -1},   // no list of its own
    {"quenby", "zh_CN en pt es it de fr ja", 1, -1, 0, -1},    // ids are case-sensitive
};

} // namespace

TEST_F(UtilitiesLanguage, EditionOrdersAndLanguageIndexes)
{
    for (const EditionCase &c : editionCases) {
        const QString edition = QString::fromUtf8(c.edition);
        const QStringList codes = QString::fromUtf8(c.codes).split(QLatin1Char(' '));
        SCOPED_TRACE(c.edition);
        EXPECT_EQ(EditionLanguageOrder::codes(edition), codes);
        EXPECT_EQ(Utilities::getEnglishCode(edition), c.english);
        EXPECT_EQ(Utilities::getRussianCode(edition), c.russian);
        EXPECT_EQ(Utilities::getSimplifiedChineseCode(edition), c.simplified);
        EXPECT_EQ(Utilities::getTraditionalChinesesCode(edition), c.traditional);

        // Every stored index reads back as the edition's code; one past the list is English.
        for (int index = 0; index <= codes.size(); ++index) {
            Utilities::saveLanguage(index);
            const QString expected = index < codes.size() ? codes.at(index) : QStringLiteral("en");
            EXPECT_EQ(Utilities::getLanguageString(edition), expected) << "index " << index;
            EXPECT_EQ(Utilities::getTranslatedFileName(edition),
                      expected == QLatin1String("tr") ? QStringLiteral("en") : expected)
                << "index " << index;
        }
    }
}

TEST_F(UtilitiesLanguage, NativeNamesFollowTheChooser)
{
    QStringList names;
    for (const auto &entry : EditionLanguageOrder::entries(QStringLiteral("VONTREL")))
        names.append(entry.nativeName);
    EXPECT_EQ(names.first(), QStringLiteral("中文简体"));
    EXPECT_EQ(names.at(1), QStringLiteral("中文繁体"));
    EXPECT_EQ(EditionLanguageOrder::entries(QStringLiteral("Quenby")).last().nativeName, QStringLiteral("繁体中文"));
    EXPECT_EQ(EditionLanguageOrder::entries(QStringLiteral("Karvash")).last().nativeName, QStringLiteral("العربية"));
}

TEST_F(UtilitiesLanguage, SavedLanguageIsReadBackAndKeptForTheProcess)
{
    Utilities::saveLanguage(3);
    Utilities::flushSettings(); // the file is written in the background
    EXPECT_EQ(QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat)
                  .value(QStringLiteral("TrevixLanguage/language"))
                  .toInt(),
              3);
    EXPECT_EQ(Utilities::getLanguage(QStringLiteral("Quenby")), 3);
    EXPECT_EQ(Utilities::getLanguageString(QStringLiteral("Quenby")), QStringLiteral("es"));
    EXPECT_EQ(Utilities::getLanguageString(QStringLiteral("VONTREL")), QStringLiteral("pt"));

    // A later start reads the stored value from the file.
    Utilities::forgetCachedLanguage();
    EXPECT_EQ(Utilities::getLanguage(QStringLiteral("Quenby")), 3);

    // Within one process the value is read once: a change behind its back is not seen.
    Utilities::setSettingsValue(QStringLiteral("TrevixLanguage/language"), 5);
    EXPECT_EQ(Utilities::getLanguage(QStringLiteral("Quenby")), 3);
}

TEST_F(UtilitiesLanguage, WithoutAChoiceTheSystemLocaleDecides)
{
    EXPECT_FALSE(Utilities::containsSettingsValue(QStringLiteral("TrevixLanguage/language")));
    EXPECT_EQ(Utilities::getLanguage(QStringLiteral("Quenby")),
              EditionLanguageOrder::defaultIndex(QStringLiteral("Quenby"), QLocale::system()));
    EXPECT_FALSE(Utilities::containsSettingsValue(QStringLiteral("TrevixLanguage/language")))
        << "reading must not store a choice";

    // A stored value that is not a number counts as no choice.
    Utilities::setSettingsValue(QStringLiteral("TrevixLanguage/language"), QStringLiteral("garbage"));
    Utilities::forgetCachedLanguage();
    EXPECT_EQ(Utilities::getLanguage(QStringLiteral("VONTREL")),
              EditionLanguageOrder::defaultIndex(QStringLiteral("VONTREL"), QLocale::system()));

    struct Case
    {
        const char *locale;
        const char *edition;
        const char *code;
        int index;
    } cases[] = {
        {"zh_CN", "Quenby", "zh_CN", 0},      {"zh_TW", "Quenby", "zh_HK", 10},  {"zh_HK", "VONTREL", "zh_HK", 1},
        {"zh_SG", "VONTREL", "zh_CN", 0},     {"de_DE", "Quenby", "de", 5},      {"fr_CA", "sovane", "fr", 2},
        {"pt_BR", "VENTIK-ONE", "pt", 1},     {"nl_NL", "Quenby", "en", 1},      {"ru_RU", "pelbrix", "ru", 8},
        {"ru_RU", "Ondavis", "ru", 1},        {"ko_KR", "QuenbyQOVW", "ko", 0},  {"C", "IBRECDeck", "en", 0},
    };
    for (const Case &c : cases) {
        const QLocale locale(QString::fromUtf8(c.locale));
        EXPECT_EQ(EditionLanguageOrder::codeForLocale(locale), QString::fromUtf8(c.code)) << c.locale;
        EXPECT_EQ(EditionLanguageOrder::defaultIndex(QString::fromUtf8(c.edition), locale), c.index)
            << c.locale << " in " << c.edition;
    }
}

TEST_F(UtilitiesLanguage, TranslatedFilePathFallsBackToEnglish)
{
    const QString root = TestEnvironment::currentHome() + QStringLiteral("/plugins");
    const QString plugin = root + QStringLiteral("/com.example.tool.doVideva");
    writeFile(plugin + QStringLiteral("/de.json"), "{}");
    writeFile(plugin + QStringLiteral("/en.json"), "{}");
    QDir().mkpath(plugin + QStringLiteral("/ja.json")); // a folder is not a language file

    Utilities::saveLanguage(5); // Quenby: German
    EXPECT_EQ(Utilities::getTranslatedFilePath(QStringLiteral("Quenby"), plugin), plugin + QStringLiteral("/de.json"));
    EXPECT_EQ(Utilities::getTranslatedFilePath(QStringLiteral("Quenby"), root, QStringLiteral("com.example.tool.doVideva")),
              plugin + QStringLiteral("/de.json"));
    EXPECT_EQ(Utilities::getTranslatedFilePath(QStringLiteral("Quenby"), root + QStringLiteral("/"), QStringLiteral("com.example.tool.doVideva/")),
              plugin + QStringLiteral("/de.json"));
    Utilities::saveLanguage(7); // Quenby: Japanese, whose "file" is a folder
    EXPECT_EQ(Utilities::getTranslatedFilePath(QStringLiteral("Quenby"), plugin), plugin + QStringLiteral("/en.json"));
    Utilities::saveLanguage(2); // Quenby: Portuguese, no file
    EXPECT_EQ(Utilities::getTranslatedFilePath(QStringLiteral("Quenby"), plugin), plugin + QStringLiteral("/en.json"));
    // Nothing there at all: still the English path, which readers treat as an empty file.
    const QString empty = root + QStringLiteral("/missing");
    EXPECT_EQ(Utilities::getTranslatedFilePath(QStringLiteral("Quenby"), empty), empty + QStringLiteral("/en.json"));
    EXPECT_TRUE(Utilities::getPluginOrLocalizationTranslatedText(empty + QStringLiteral("/en.json"), QStringLiteral("Name")).isEmpty());

    // A Turkish file is used where it exists, although plug-ins are told "en".
    writeFile(plugin + QStringLiteral("/tr.json"), "{}");
    Utilities::saveLanguage(0);
    EXPECT_EQ(Utilities::getTranslatedFilePath(QStringLiteral("IBRECDeck"), plugin), plugin + QStringLiteral("/tr.json"));
    EXPECT_EQ(Utilities::getTranslatedFileName(QStringLiteral("IBRECDeck")), QStringLiteral("en"));
}

TEST_F(UtilitiesLanguage, PluginLanguageFileTexts)
{
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/lang");
    const QString good = folder + QStringLiteral("/de.json");
    writeFile(good, R"({"Name": "Werkzeug", "Category": "Werkzeuge", "Count": 3,
                        "com.example.tool.action": {"Name": "Aktion", "Tooltip": "Tipp"},
                        "com.example.tool.empty": {}})");
    writeFile(folder + QStringLiteral("/broken.json"), R"({"Name": "Werkzeug")");
    writeFile(folder + QStringLiteral("/array.json"), R"(["Name"])");

    EXPECT_EQ(Utilities::getPluginOrLocalizationTranslatedText(good, QStringLiteral("Name")), QStringLiteral("Werkzeug"));
    EXPECT_EQ(Utilities::getPluginOrLocalizationTranslatedText(good, QStringLiteral("Category")), QStringLiteral("Werkzeuge"));
    EXPECT_EQ(Utilities::getActionTranslatedText(good, QStringLiteral("com.example.tool.action"), QStringLiteral("Tooltip")),
              QStringLiteral("Tipp"));

    const struct
    {
        QString file, uuid, key;
    } emptyActionTexts[] = {
        {good, QStringLiteral("com.example.tool.action"), QStringLiteral("Missing")},
        {good, QStringLiteral("com.example.tool.empty"), QStringLiteral("Name")},
        {good, QStringLiteral("com.example.tool.other"), QStringLiteral("Name")},
        {good, QStringLiteral("Name"), QStringLiteral("Name")}, // a string, not an object
        {folder + QStringLiteral("/broken.json"), QStringLiteral("com.example.tool.action"), QStringLiteral("Name")},
        {folder + QStringLiteral("/missing.json"), QStringLiteral("com.example.tool.action"), QStringLiteral("Name")},
    };
    for (const auto &c : emptyActionTexts)
        EXPECT_TRUE(Utilities::getActionTranslatedText(c.file, c.uuid, c.key).isEmpty()) << qPrintable(c.uuid);

    for (const QString &name : {QStringLiteral("broken.json"), QStringLiteral("array.json"), QStringLiteral("missing.json")})
        EXPECT_TRUE(Utilities::getPluginOrLocalizationTranslatedText(folder + QLatin1Char('/') + name, QStringLiteral("Name")).isEmpty())
            << qPrintable(name);
    EXPECT_TRUE(Utilities::getPluginOrLocalizationTranslatedText(good, QStringLiteral("Count")).isEmpty()) << "not a string";
}

TEST_F(UtilitiesLanguage, SceneNamesGoThroughTheUiTexts)
{
    const QString root = TestEnvironment::currentHome() + QStringLiteral("/tables");
    writeFile(root + QStringLiteral("/en.json"), R"({"DefaultScene": "Default Scene"})");
    writeFile(root + QStringLiteral("/de.json"), R"({"DefaultScene": "Standardszene"})");
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QString(), root);
    texts->setLanguageString(QStringLiteral("en"));

    EXPECT_TRUE(Utilities::isSceneNameExist(QStringLiteral("DefaultScene"), QStringLiteral("Standardszene")));
    EXPECT_FALSE(Utilities::isSceneNameExist(QStringLiteral("DefaultScene"), QStringLiteral("My scene")));
    EXPECT_EQ(Utilities::getCurrentLanguageSceneName(QStringLiteral("DefaultScene"), QStringLiteral("默认场景")),
              QStringLiteral("Default Scene"));
    EXPECT_EQ(Utilities::getCurrentLanguageSceneName(QStringLiteral("Theme"), QStringLiteral("主题")), QStringLiteral("主题"));

    texts->initLanguage(QStringLiteral(TREVIX_EDITION));
}
