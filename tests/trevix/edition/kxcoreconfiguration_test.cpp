/*
 * Checks the settings that KXCoreConfiguration reads from an edition's JSON file, the edition
 * compiled into this build, the edition folders in the source tree and the suffix trimming of
 * extractName. The fixture tests first point the static configuration path at a file and then call
 * static getters, so that path is state shared by the whole process, and the fixture resets it
 * after each test. The folder check goes round KXCoreConfiguration and parses each edition's files
 * itself, which covers editions this build does not contain.
 */
#include "editionfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using EditionConfiguration = EditionTest;

TEST_F(EditionConfiguration, ReadsEveryValueOfACompleteFile)
{
    useEdition(QStringLiteral("full-edition.json"));
    EXPECT_EQ(KXCoreConfiguration::getSoftwareUUID(), QStringLiteral("TestEdition"));
    // The values come from the running edition's own entry, not from the first one.
    EXPECT_EQ(KXCoreConfiguration::getSoftwareName(), QStringLiteral("Test Deck"));
    EXPECT_EQ(KXCoreConfiguration::getCategory(), QStringLiteral("Test Deck Core"));
    EXPECT_EQ(KXCoreConfiguration::getSoftwareIcon(), QStringLiteral("testdeck.png"));
    EXPECT_EQ(KXCoreConfiguration::getSplashImage_Mac(), QStringLiteral(":/edition/images/splash.png"));
    // False is the telling value here: a missing key reads as true, so a true in the fixture could
    // not be told from the fallback.
    EXPECT_FALSE(KXCoreConfiguration::getSplashDrawTextEnableFlags());
    EXPECT_EQ(KXCoreConfiguration::getSplashCentreText(), QStringLiteral("Centre"));
    EXPECT_EQ(KXCoreConfiguration::getUpdateInformationUrl_Mac(), QStringLiteral("https://update.test.example/update.json"));
    // QStringList compares element by element, so the devices must come back complete and in this
    // order.
    EXPECT_EQ(KXCoreConfiguration::getSupportDevice(),
              (QStringList{QStringLiteral("Tebbin"), QStringLiteral("Trevix VelkorS"), QStringLiteral("Pirrel PRO")}));
    EXPECT_EQ(KXCoreConfiguration::getSupportedDefaultDevice(), QStringLiteral("Tebbin"));
    EXPECT_EQ(KXCoreConfiguration::getSupportValue(QStringLiteral("ForumHost")), QStringLiteral("https://forum.test.example"));
    // A number is not a support value, nor a key the edition does not give.
    EXPECT_EQ(KXCoreConfiguration::getSupportValue(QStringLiteral("QQGroupCode")), QString());
    EXPECT_EQ(KXCoreConfiguration::getSupportValue(QStringLiteral("WeChatCode")), QString());
}

// Missing keys, values of the wrong type and another edition's entry all read as missing.
TEST_F(EditionConfiguration, MissingOrMistypedFieldsGiveEmptyValues)
{
    useEdition(QStringLiteral("missing-fields.json"));
    // The id is still read, so the empty values below come from the single fields and not from a
    // file that failed to load.
    EXPECT_EQ(KXCoreConfiguration::getSoftwareUUID(), QStringLiteral("Sparse"));
    // QString's comparison treats null and empty as equal, so these checks accept either.
    EXPECT_EQ(KXCoreConfiguration::getSoftwareName(), QString());
    EXPECT_EQ(KXCoreConfiguration::getCategory(), QString());
    EXPECT_EQ(KXCoreConfiguration::getSoftwareIcon(), QString());
    EXPECT_EQ(KXCoreConfiguration::getSplashImage_Mac(), QString());
    // Unlike the text getters, the flag does not fall back to an empty value: without a usable
    // entry it is true.
    EXPECT_TRUE(KXCoreConfiguration::getSplashDrawTextEnableFlags());
    EXPECT_EQ(KXCoreConfiguration::getSplashCentreText(), QString());
    EXPECT_EQ(KXCoreConfiguration::getUpdateInformationUrl_Mac(), QString());
    EXPECT_TRUE(KXCoreConfiguration::getSupportDevice().isEmpty());
    EXPECT_EQ(KXCoreConfiguration::getSupportedDefaultDevice(), QString());
    EXPECT_EQ(KXCoreConfiguration::getSupportValue(QStringLiteral("ForumHost")), QString());
}

TEST_F(EditionConfiguration, UnreadableFilesGiveEmptyValues)
{
    // This test never creates the second file, so the loop covers a failed open as well as the
    // invalid fixture.
    const QString missing = TestEnvironment::currentHome() + QStringLiteral("/no-such-file.json");
    for (const QString &path : {TestEnvironment::fixturePath(QStringLiteral("trevix/edition/fixtures/invalid.json")), missing}) {
        SCOPED_TRACE(path.toStdString());
        // The path is set directly because useEdition() would put the fixture folder in front of
        // it.
        KXCoreConfiguration::setCoreConfigurationFilePath(path);
        EXPECT_EQ(KXCoreConfiguration::getSoftwareUUID(), QString());
        EXPECT_EQ(KXCoreConfiguration::getSoftwareName(), QString());
        EXPECT_EQ(KXCoreConfiguration::getCategory(), QString());
        EXPECT_TRUE(KXCoreConfiguration::getSplashDrawTextEnableFlags());
        EXPECT_EQ(KXCoreConfiguration::getSupportedDefaultDevice(), QString());
    }
}

// The file is read anew on every call: a changed file shows at the next call.
TEST_F(EditionConfiguration, ReadsTheFileAgainOnEveryCall)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/edition.json");
    // The QFile is local to the lambda, so it is flushed and closed before the next getter reads
    // the path. A failed ASSERT leaves only the lambda, not the test. The id goes into the JSON
    // unescaped and must hold no quotes or backslashes.
    auto write = [&path](const QByteArray &uuid) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"SoftwareUUID\": \"" + uuid + "\"}");
    };
    // Set once, before this test writes the file, so neither setting the path nor the first read
    // may fix the value.
    KXCoreConfiguration::setCoreConfigurationFilePath(path);
    write("First");
    EXPECT_EQ(KXCoreConfiguration::getSoftwareUUID(), QStringLiteral("First"));
    write("Second");
    EXPECT_EQ(KXCoreConfiguration::getSoftwareUUID(), QStringLiteral("Second"));
}

// Sets no path of its own and so relies on the reset in TearDown() after earlier tests.
TEST_F(EditionConfiguration, BuiltEditionComesFromTheResources)
{
    EXPECT_EQ(KXCoreConfiguration::getCoreConfigurationFilePath(), QStringLiteral(":/edition/CoreConfiguration.json"));
    // TREVIX_EDITION must expand to a plain string literal, since QStringLiteral takes nothing
    // else.
    EXPECT_EQ(KXCoreConfiguration::buildEditionId(), QStringLiteral(TREVIX_EDITION));
    EXPECT_FALSE(KXCoreConfiguration::getSoftwareUUID().isEmpty());
    EXPECT_FALSE(KXCoreConfiguration::getSoftwareName().isEmpty());
    EXPECT_FALSE(KXCoreConfiguration::getSupportedDefaultDevice().isEmpty());
    EXPECT_TRUE(QFile::exists(KXCoreConfiguration::getSplashImage_Mac()));
    EXPECT_TRUE(QFile::exists(KXCoreConfiguration::getEditionResourcePath(QStringLiteral("styles/edition.qss"))));
    // A leading slash is accepted and not doubled: "/styles/edition.qss" gives the same form of
    // path as "styles/edition.qss".
    EXPECT_EQ(KXCoreConfiguration::getEditionResourcePath(QStringLiteral("/styles/edition.qss")),
              QStringLiteral(":/edition/styles/edition.qss"));
}

// Every edition folder must build: a valid configuration with its own software entry and a
// resource list naming files that exist.
TEST(EditionFolders, EveryEditionIsComplete)
{
    const QDir editions(TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/editions"));
    const QStringList ids = editions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A wrong source path would give an empty list, and the loop would then pass without checking
    // anything.
    ASSERT_GE(ids.size(), 20);
    ASSERT_TRUE(ids.contains(QStringLiteral("Quenby")));
    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        const QString folder = editions.filePath(id);
        QFile file(folder + QStringLiteral("/CoreConfiguration.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonObject configuration = QJsonDocument::fromJson(file.readAll(), &error).object();
        // A failed parse leaves an empty object, so the error is checked before any value is
        // judged. An ASSERT here ends the whole test, and the remaining editions go unchecked.
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        const QString uuid = configuration.value(QStringLiteral("SoftwareUUID")).toString();
        ASSERT_FALSE(uuid.isEmpty());
        // A missing key or wrong type turns into an empty object at each step, so a broken chain
        // shows up as an empty name below.
        const QJsonObject own = configuration.value(QStringLiteral("Software")).toObject().value(uuid).toObject();
        EXPECT_FALSE(own.value(QStringLiteral("SoftwareName")).toString().isEmpty());
        EXPECT_FALSE(own.value(QStringLiteral("Category")).toString().isEmpty());
        EXPECT_FALSE(configuration.value(QStringLiteral("SupportDevices")).toArray().isEmpty());

        QFile qrc(folder + QStringLiteral("/edition.qrc"));
        ASSERT_TRUE(qrc.open(QIODevice::ReadOnly));
        const QString list = QString::fromUtf8(qrc.readAll());
        EXPECT_TRUE(list.contains(QStringLiteral("prefix=\"/edition\"")));
        // Matches only the bare tag; an entry with attributes is neither checked nor counted.
        static const QRegularExpression entry(QStringLiteral("<file>([^<]+)</file>"));
        int files = 0;
        // it.next() in the body is what advances the loop, while the header only counts the
        // matches.
        for (auto it = entry.globalMatch(list); it.hasNext(); ++files)
            EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + it.next().captured(1)));
        // Also catches a list in which the pattern matches nothing.
        EXPECT_GE(files, 3);
    }
}

TEST(ExtractName, DropsOnlyATrailingUnderscoreAndFourLettersOrDigits)
{
    // The suffix is exactly five characters at the end: "Tebbin_AB12" has 11 and keeps its first
    // 6. Nothing else is trimmed, so "Trevix Velkor _9z9Z" keeps the space before the underscore.
    const struct
    {
        const char *name;
        const char *expected;
    } cases[] = {
        {"Tebbin_AB12", "Tebbin"},
        {"Trevix Velkor _9z9Z", "Trevix Velkor "},
        {"Tebbin_AB1", "Tebbin_AB1"},       // three characters
        {"Tebbin_AB123", "Tebbin_AB123"},   // five characters
        {"Tebbin_AB-1", "Tebbin_AB-1"},     // not a letter or digit
        {"KovrelRavlin_QZV", "KovrelRavlin_QZV"},
        {"A_B_CDEF", "A_B"},                // only the last suffix
        {"_ABCD", ""},
        {"Tebbin", "Tebbin"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KXCoreConfiguration::extractName(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

} // namespace
