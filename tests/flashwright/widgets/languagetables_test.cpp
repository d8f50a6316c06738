// Flashwright's fourteen language tables and the lookups over them.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "language/languageutilities.h"

namespace {

class LanguageTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texts = LanguageUtilities::instance();
        texts->initLanguage();
        texts->setLanguageString(QStringLiteral("en"));
    }
    void TearDown() override { texts->setLanguageString(QStringLiteral("en")); }

    static QJsonObject table(const QString &code)
    {
        QFile file(QStringLiteral(":/JsonLanguage/") + code + QStringLiteral(".json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
        QByteArray data = file.readAll();
        if (data.startsWith("\xEF\xBB\xBF"))
            data.remove(0, 3);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(data, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << code.toStdString();
        return document.object();
    }

    LanguageUtilities *texts = nullptr;
};

TEST_F(LanguageTables, EveryLanguageCarriesTheKeysWithTexts)
{
    const QJsonObject en = table(QStringLiteral("en"));
    for (const QString &code : texts->languageCodes()) {
        const QJsonObject object = table(code);
        EXPECT_EQ(object.keys(), en.keys()) << code.toStdString();
        for (const QString &key : object.keys()) {
            const QString text = object.value(key).toString();
            EXPECT_FALSE(text.isEmpty()) << code.toStdString() << " " << key.toStdString();
            // A key that is no English text of its own must not show as the text.
            if (en.value(key).toString() != key)
                EXPECT_NE(text, key) << code.toStdString() << " shows the raw key " << key.toStdString();
        }
    }
}

TEST_F(LanguageTables, TheEnglishCaptionsReadAsEnglish)
{
    const struct
    {
        const char *key;
        const char *text;
    } rows[] = {{"ConnectType", "Connect:"},
                {"Flash the image", "Flash Image"},
                {"Select partition and flash", "Flash selected partitions"},
                {"Device Model", "Model: "},
                {"Server Firmware Version", "Server firmware: "},
                {"Current Status", "Status: "},
                {"Status.Ready", "Ready"},
                {"UpgradeMethod", "    Upgrade method:"},
                {"Current Status: Trying to Retrieve File...", "Downloading"},
                {"Current Status: File Downloaded Successfully", "Downloaded"},
                {"Current Status: Executing Local Flashing", "Writing"},
                {"Current Status: Upgrade Successful", "Complete"},
                {"Current Status: Upgrade Failed!", "Failed"},
                {"Current Status: md5 failed!", "MD5 failed"},
                {"Bootloader>1", "More than one bootloader"},
                {"Device", "Device:"},
                {"No device", "No device found"},
                {"IAPSet", "IAP upgrade"},
                {"Status.ReconnectUnconfirmed", "Reconnect unverified"}};
    for (const auto &row : rows)
        EXPECT_EQ(texts->getTranslation(QString::fromUtf8(row.key), QStringLiteral("x"), QStringLiteral("en")), row.text)
            << row.key;
}

TEST_F(LanguageTables, LookupsFallBackToTheDefault)
{
    EXPECT_EQ(texts->getTranslation(QStringLiteral("Status.Ready"), QStringLiteral("就绪"), QStringLiteral("fr")), "Prêt");
    EXPECT_EQ(texts->getTranslation(QStringLiteral("Status.Ready"), QStringLiteral("就绪"), QStringLiteral("zh_CN")), "就绪");
    texts->setLanguageString(QStringLiteral("ja"));
    EXPECT_EQ(texts->getTranslation(QStringLiteral("No device"), QStringLiteral("未检测到")), "デバイスが見つかりません");
    EXPECT_EQ(texts->getTranslation(QStringLiteral("NotInAnyTable"), QStringLiteral("默认")), "默认");
    EXPECT_EQ(texts->getTranslation(QStringLiteral("Status.Ready"), QString(), QStringLiteral("xx")), "");

    // Codes outside the list leave the current language alone.
    texts->setLanguageString(QStringLiteral("EN"));
    texts->setLanguageString(QStringLiteral("zh_TW"));
    EXPECT_EQ(texts->languageString(), "ja");
}

TEST_F(LanguageTables, StatusTextsLeadBackToTheirKeysInAnyLanguage)
{
    EXPECT_EQ(texts->translationKeyForText(QStringLiteral("Ready")), "Status.Ready");
    EXPECT_EQ(texts->translationKeyForText(QStringLiteral("Prêt")), "Status.Ready");
    EXPECT_EQ(texts->translationKeyForText(QStringLiteral("配置错误")), "Status.ConfigurationError");
    EXPECT_TRUE(texts->translationKeyForText(QStringLiteral("Connect:")).isEmpty());
    EXPECT_TRUE(texts->translationKeyForText(QStringLiteral("no such text")).isEmpty());
    EXPECT_TRUE(texts->isTranslationExist(QStringLiteral("ConnectType"), QStringLiteral("Connect:")));
    EXPECT_FALSE(texts->isTranslationExist(QStringLiteral("ConnectType"), QStringLiteral("Ready")));
}

TEST_F(LanguageTables, EveryCodeHasItsNativeName)
{
    for (const QString &code : texts->languageCodes())
        EXPECT_FALSE(LanguageUtilities::nativeName(code).isEmpty()) << code.toStdString();
    EXPECT_EQ(LanguageUtilities::nativeName(QStringLiteral("zh_HK")), "繁體中文");
}

} // namespace
