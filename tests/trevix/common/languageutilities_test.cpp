#include "common/languageutilities.h"
#include "settings/kxsetting.h"

#include <QCheckBox>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include "testenvironment.h"

namespace {

using TestEnvironment::writeFile;

// Tables on disk: English complete, German missing one key and holding one empty text,
// Japanese broken; an edition folder overrides one English text.
QString writeTables()
{
    const QString root = TestEnvironment::currentHome() + QStringLiteral("/tables");
    writeFile(root + QStringLiteral("/en.json"),
              R"({"Cancel": "Cancel", "Tips": "Tips", "DefaultScene": "Default Scene", "Only": "English only"})");
    writeFile(root + QStringLiteral("/de.json"),
              R"({"Cancel": "Abbrechen", "Tips": "", "DefaultScene": "Standardszene"})");
    writeFile(root + QStringLiteral("/ja.json"), "{ not json");
    writeFile(root + QStringLiteral("/Brand/en.json"), R"({"Tips": "Brand tips"})");
    return root;
}

class LanguageTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texts = LanguageUtilities::instance();
        texts->initLanguage(QStringLiteral("Quenby"), writeTables());
        texts->setLanguageString(QStringLiteral("en"));
    }
    void TearDown() override
    {
        // Leave the process-wide object as the program starts it.
        texts->initLanguage(QStringLiteral("Quenby"));
        texts->setLanguageString(QStringLiteral("en"));
    }
    LanguageUtilities *texts = nullptr;
};

} // namespace

TEST_F(LanguageTables, LookupFallsBackToEnglishThenToTheDefault)
{
    ASSERT_TRUE(texts->setLanguageString(QStringLiteral("de")));
    struct Case
    {
        const char *key;
        const char *language;
        const char *expected;
    } cases[] = {
        {"Cancel", "", "Abbrechen"},       // current language
        {"Cancel", "en", "Cancel"},        // language given explicitly
        {"Only", "", "English only"},      // key missing in German: English
        {"Tips", "", "Tips"},              // empty German text: English
        {"Missing", "", "默认"},           // missing everywhere: the default
        {"Cancel", "ja", "默认"},          // broken table counts as not loaded
        {"Cancel", "fr", "默认"},          // no table at all
    };
    for (const Case &c : cases) {
        EXPECT_EQ(texts->getTranslation(QString::fromUtf8(c.key), QStringLiteral("默认"), QString::fromUtf8(c.language)),
                  QString::fromUtf8(c.expected))
            << c.key << " in '" << c.language << "'";
    }
}

TEST_F(LanguageTables, OnlyLoadedLanguagesBecomeCurrent)
{
    EXPECT_EQ(texts->loadedLanguages(), (QStringList{QStringLiteral("de"), QStringLiteral("en")}));
    ASSERT_TRUE(texts->setLanguageString(QStringLiteral("de")));
    EXPECT_FALSE(texts->setLanguageString(QStringLiteral("ja")));
    EXPECT_FALSE(texts->setLanguageString(QStringLiteral("xx")));
    EXPECT_EQ(texts->getLanguageString(), QStringLiteral("de"));
}

TEST_F(LanguageTables, EditionTablesOverrideSingleKeys)
{
    texts->initLanguage(QStringLiteral("Brand"), TestEnvironment::currentHome() + QStringLiteral("/tables"));
    EXPECT_EQ(texts->getTranslation(QStringLiteral("Tips"), QString(), QStringLiteral("en")), QStringLiteral("Brand tips"));
    EXPECT_EQ(texts->getTranslation(QStringLiteral("Cancel"), QString(), QStringLiteral("en")), QStringLiteral("Cancel"));
}

TEST_F(LanguageTables, TranslationExistsInAnyLoadedLanguageExactly)
{
    EXPECT_TRUE(texts->isTranslationExist(QStringLiteral("DefaultScene"), QStringLiteral("Standardszene")));
    EXPECT_TRUE(texts->isTranslationExist(QStringLiteral("DefaultScene"), QStringLiteral("Default Scene")));
    EXPECT_FALSE(texts->isTranslationExist(QStringLiteral("DefaultScene"), QStringLiteral("default scene")));
    EXPECT_FALSE(texts->isTranslationExist(QStringLiteral("Cancel"), QStringLiteral("Standardszene")));

    texts->initLanguage(QString(), TestEnvironment::currentHome() + QStringLiteral("/nothing-here"));
    EXPECT_TRUE(texts->loadedLanguages().isEmpty());
    EXPECT_FALSE(texts->isTranslationExist(QStringLiteral("DefaultScene"), QStringLiteral("Default Scene")));
    EXPECT_EQ(texts->getTranslation(QStringLiteral("DefaultScene"), QStringLiteral("默认场景")), QStringLiteral("默认场景"));
}

// The worker reads the tables in the background; a lookup of a table it has read already
// must not wait while it reads another. The Arabic table is a pipe: the worker stays inside
// it until this test writes it, and the English lookup happens meanwhile.
TEST_F(LanguageTables, LookupDoesNotWaitForTheTableTheWorkerReads)
{
    const QString root = TestEnvironment::currentHome() + QStringLiteral("/piped-tables");
    writeFile(root + QStringLiteral("/en.json"), R"({"Cancel": "Cancel"})");
    const QByteArray pipePath = QFile::encodeName(root + QStringLiteral("/ar.json"));
    ASSERT_EQ(::mkfifo(pipePath.constData(), 0600), 0);
    texts->initLanguage(QString(), root);

    // Opening the write end without blocking succeeds once the worker opened the reading one.
    int writeEnd = -1;
    for (int attempt = 0; attempt < 2000 && writeEnd < 0; ++attempt) {
        writeEnd = ::open(pipePath.constData(), O_WRONLY | O_NONBLOCK);
        if (writeEnd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(writeEnd, 0) << "the worker never reached the Arabic table";

    // Whatever happens, the worker gets its table: at once after the lookup, or when a
    // lookup that waits for the worker has clearly hung.
    std::promise<void> looked;
    std::atomic<bool> releasedWhileWaiting{false};
    std::thread release([&, future = looked.get_future()] {
        if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
            releasedWhileWaiting = true;
        EXPECT_EQ(::write(writeEnd, "{}", 2), 2);
        ::close(writeEnd);
    });
    const QString text = texts->getTranslation(QStringLiteral("Cancel"), QString(), QStringLiteral("en"));
    looked.set_value();
    release.join();
    EXPECT_EQ(text, QStringLiteral("Cancel"));
    EXPECT_FALSE(releasedWhileWaiting) << "the English lookup waited for the worker's Arabic table";
    EXPECT_TRUE(texts->loadedLanguages().contains(QStringLiteral("ar")));
}

TEST(LanguageSingleton, StartsInEnglishAndIsMadeAgainAfterDeletion)
{
    LanguageUtilities *first = LanguageUtilities::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LanguageUtilities::instance(), first);
    delete first;
    LanguageUtilities *second = LanguageUtilities::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getLanguageString(), QStringLiteral("en"));
    EXPECT_TRUE(second->loadedLanguages().isEmpty());
    second->initLanguage(QStringLiteral("Quenby"));
}

// The tables the program ships: all fourteen load, and every one holds the same keys, so a
// text added to one language is never forgotten in another.
TEST(ShippedLanguageTables, AllLoadWithTheSameKeys)
{
    const QStringList codes = LanguageUtilities::supportedLanguageCodes();
    ASSERT_EQ(codes.size(), 14);
    QSet<QString> englishKeys;
    {
        QFile file(QStringLiteral(":/languages/en.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject en = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = en.begin(); it != en.end(); ++it) {
            englishKeys.insert(it.key());
            EXPECT_FALSE(it.value().toString().isEmpty()) << qPrintable(it.key());
        }
    }
    ASSERT_FALSE(englishKeys.isEmpty());
    for (const QString &code : codes) {
        QFile file(QStringLiteral(":/languages/%1.json").arg(code));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(code);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << qPrintable(code) << qPrintable(error.errorString());
        const QStringList keys = document.object().keys();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), englishKeys) << qPrintable(code);
    }

    // Keys whose default must show in every language have no entry anywhere.
    for (const char *key : {"Theme", "DefaultTheme"})
        EXPECT_FALSE(englishKeys.contains(QString::fromUtf8(key))) << key;

    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QStringLiteral(TREVIX_EDITION));
    EXPECT_EQ(texts->loadedLanguages(), codes);
    EXPECT_EQ(texts->getTranslation(QStringLiteral("Cancel"), QString(), QStringLiteral("zh_CN")), QStringLiteral("取消"));
    EXPECT_EQ(texts->getTranslation(QStringLiteral("Cancel"), QString(), QStringLiteral("zh_HK")), QStringLiteral("取消"));
    EXPECT_EQ(texts->getTranslation(QStringLiteral("DefaultScene"), QString(), QStringLiteral("en")), QStringLiteral("Default Scene"));
    EXPECT_EQ(texts->getTranslation(QStringLiteral("Theme"), QStringLiteral("主题"), QStringLiteral("en")), QStringLiteral("主题"));
    // Line breaks are real line breaks, not escaped text.
    EXPECT_TRUE(texts->getTranslation(QStringLiteral("ProfileBackupRestoredDetails"), QString(), QStringLiteral("en")).contains(QLatin1Char('\n')));
}

TEST(ShippedLanguageTables, EnglishUsesAsciiPunctuationAndChineseKeepsItsOwn)
{
    const auto table = [](const QString &code) {
        QFile file(QStringLiteral(":/languages/%1.json").arg(code));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(code);
        return QJsonDocument::fromJson(file.readAll()).object();
    };
    // Full-width comma, full stop, colon, question and exclamation marks, and curly quotes.
    const QString fullWidth = QString::fromUtf8("，。：？！“”");
    const auto hasFullWidth = [&](const QString &text) {
        return std::any_of(fullWidth.cbegin(), fullWidth.cend(), [&](QChar c) { return text.contains(c); });
    };
    const QJsonObject english = table(QStringLiteral("en"));
    for (auto it = english.begin(); it != english.end(); ++it)
        EXPECT_FALSE(hasFullWidth(it.value().toString())) << qPrintable(it.key()) << ": " << qPrintable(it.value().toString());
    EXPECT_EQ(english.value(QStringLiteral("Setting")).toString(), QStringLiteral("Settings"));
    EXPECT_EQ(english.value(QStringLiteral("SelectActionTips")).toString(),
              QStringLiteral("Select The Key Whose Action You Want To Configure."));
    EXPECT_EQ(english.value(QStringLiteral("RemoveSceneToolTips")).toString(),
              QStringLiteral("Are You Sure You Want To Delete Scene \"%1\"?"));
    for (const char *code : {"zh_CN", "zh_HK"}) {
        const QJsonObject chinese = table(QString::fromLatin1(code));
        EXPECT_TRUE(hasFullWidth(chinese.value(QStringLiteral("SelectActionTips")).toString())) << code;
        EXPECT_TRUE(hasFullWidth(chinese.value(QStringLiteral("Brightness_")).toString())) << code;
    }
}

TEST(SettingsWindowTexts, TheTouchChoicesShowTheirLabelsNotTheirKeys)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QStringLiteral("Quenby"));
    const QString language = texts->getLanguageString();
    for (const char *code : {"en", "zh_CN"}) {
        texts->setLanguageString(QString::fromLatin1(code));
        KXSetting settings;
        for (const char *key : {"TouchSlide", "TouchClick"}) {
            auto *box = settings.findChild<QCheckBox *>(QString::fromLatin1(key));
            ASSERT_NE(box, nullptr) << key;
            EXPECT_NE(box->text(), QString::fromLatin1(key)) << code;
            EXPECT_EQ(box->text(), texts->getTranslation(QString::fromLatin1(key), QString())) << code;
        }
        EXPECT_EQ(settings.windowTitle(), texts->getTranslation(QStringLiteral("Setting"), QString())) << code;
    }
    texts->setLanguageString(language);
}

// Captions take the colon of the language: full width in Chinese, ":" (and a space before a
// value) in every other; a caption that has a colon keeps it.
TEST(ShippedLanguageTables, CaptionsTakeTheColonOfTheLanguage)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QStringLiteral("Quenby"));
    const QString before = texts->getLanguageString();
    const struct
    {
        const char *language;
        const char *caption;
        const char *value;
        const char *shown;
    } cases[] = {
        {"en", "Toolbox", "", "Toolbox:"},
        {"en", "Toolbox", "Hotkey", "Toolbox: Hotkey"},
        {"en", "Global font settings:", "", "Global font settings:"},
        {"de", "RGB ", "", "RGB:"},
        {"zh_CN", "工具箱", "热键", "工具箱：热键"},
        {"zh_HK", "旋转", "", "旋转："},
        {"zh_CN", "全局字体设置：", "", "全局字体设置："},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(texts->setLanguageString(QString::fromLatin1(c.language)));
        EXPECT_EQ(LanguageUtilities::withColon(QString::fromUtf8(c.caption), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.shown))
            << c.language << " " << c.caption;
    }
    // Keys written with a full-width colon are found (the lookup reads them as UTF-8).
    texts->setLanguageString(QStringLiteral("en"));
    EXPECT_EQ(LanguageUtilities::text("Led：", QStringLiteral("Led：")), QStringLiteral("Led:"));
    EXPECT_EQ(LanguageUtilities::text("LongPress", QStringLiteral("长按")), QStringLiteral("Long Press"));
    texts->setLanguageString(before);
}
