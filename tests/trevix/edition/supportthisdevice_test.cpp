#include "editionfixture.h"

#include "common/utilities.h"
#include "logcapture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <sys/stat.h>

namespace {

class SupportThisDevice : public EditionTest
{
protected:
    void SetUp() override
    {
        useEdition(QStringLiteral("quenby-three-devices.json"));
        ASSERT_TRUE(QDir().mkpath(Utilities::getTrevixConfigPath()));
    }

    static QByteArray diagnostics()
    {
        QFile file(KXCoreConfiguration::getSupportDiagnosticsFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static ino_t diagnosticsInode()
    {
        struct stat info {};
        return ::stat(QFile::encodeName(KXCoreConfiguration::getSupportDiagnosticsFilePath()).constData(), &info) == 0
            ? info.st_ino
            : 0;
    }
};

TEST_F(SupportThisDevice, AcceptsListedHiddenAndCustomNamesExactly)
{
    ASSERT_TRUE(KXCoreConfiguration::getHiddenDevices().contains(QStringLiteral("VirtualTrevix")));
    ASSERT_FALSE(KXCoreConfiguration::getHiddenDevices().contains(QStringLiteral("Drubel Play Deck")));
    const struct
    {
        const char *name;
        bool supported;
    } cases[] = {
        {"Tebbin", true},                     // in "SupportDevices"
        {"Pirrel PRO_AB12", true},            // its part before "_"
        {"Trevix VelkorS_", true},
        {"tebbin", false},                    // case counts
        {"Pirrel PRO ", false},               // so do blanks
        {"VirtualTrevix", true},              // a hidden device of the edition
        {"VirtualTrevix_9X9X", true},
        {"Drubel Play Deck", true},           // the edition's custom support object
        {"Drubel Play Deck_0001", true},
        {"Drubel Play Deck ", false},
        {"Unknown Pad", false},
        {"", false},
        {"_Tebbin", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KXCoreConfiguration::isSupportThisDevice(QString::fromUtf8(c.name)), c.supported) << '"' << c.name << '"';
}

// With an empty list of its own the edition never asks its custom object; hidden devices
// still count.
TEST_F(SupportThisDevice, EmptyListSkipsTheCustomObject)
{
    useEdition(QStringLiteral("no-devices.json"));
    EXPECT_FALSE(KXCoreConfiguration::isSupportThisDevice(QStringLiteral("Drubel Play Deck")));
    EXPECT_TRUE(KXCoreConfiguration::isSupportThisDevice(QStringLiteral("VirtualTrevix")));
}

TEST_F(SupportThisDevice, RejectionWritesTheDiagnosticsFileOnlyWhenItChanges)
{
    EXPECT_TRUE(KXCoreConfiguration::isSupportThisDevice(QStringLiteral("Tebbin")));
    EXPECT_FALSE(QFile::exists(KXCoreConfiguration::getSupportDiagnosticsFilePath()));

    EXPECT_FALSE(KXCoreConfiguration::isSupportThisDevice(QStringLiteral("Unknown Pad")));
    const QByteArray expected = "show device :\nTebbin\nTrevix VelkorS\nPirrel PRO \nhide device :\n"
        + KXCoreConfiguration::getHiddenDevices().join(QLatin1Char('\n')).toUtf8();
    EXPECT_EQ(diagnostics(), expected);

    // The same content again: the file is left as it is (a rewrite would replace it).
    const ino_t first = diagnosticsInode();
    ASSERT_NE(first, ino_t(0));
    EXPECT_FALSE(KXCoreConfiguration::isSupportThisDevice(QStringLiteral("Another Pad")));
    EXPECT_EQ(diagnosticsInode(), first);
    EXPECT_EQ(diagnostics(), expected);

    // Other lists: the file is replaced as a whole.
    useEdition(QStringLiteral("full-edition.json"));
    EXPECT_FALSE(KXCoreConfiguration::isSupportThisDevice(QStringLiteral("Unknown Pad")));
    EXPECT_EQ(diagnostics(), QByteArray("show device :\nTebbin\nTrevix VelkorS\nPirrel PRO \nhide device :\n"));
    QDir config(Utilities::getTrevixConfigPath());
    EXPECT_EQ(config.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TrevixSupportDevice.txt")});
}

// A first start asks before the configuration folder is there: the file is written all the
// same, once, and nothing is logged.
TEST_F(SupportThisDevice, AMissingConfigurationFolderIsMadeForTheFile)
{
    LogCapture log;
    ASSERT_TRUE(QDir(Utilities::getTrevixConfigPath()).removeRecursively());
    for (int ask = 0; ask < 3; ++ask)
        EXPECT_FALSE(KXCoreConfiguration::isSupportThisDevice(QStringLiteral("Unknown Pad")));
    EXPECT_TRUE(diagnostics().startsWith("show device :\n")) << diagnostics().toStdString();
    EXPECT_TRUE(LogCapture::linesWith(QStringLiteral("TrevixSupportDevice.txt")).isEmpty());
}

// Where the folder cannot be made (a file stands in its place) the answer is still given
// and the failure only logged.
TEST_F(SupportThisDevice, AFolderThatCannotBeMadeOnlyLogs)
{
    LogCapture log;
    const QString config = Utilities::getTrevixConfigPath();
    ASSERT_TRUE(QDir(config).removeRecursively());
    TestEnvironment::writeFile(config, QByteArray("not a folder"));
    EXPECT_FALSE(KXCoreConfiguration::isSupportThisDevice(QStringLiteral("Unknown Pad")));
    const QStringList warnings = LogCapture::linesWith(QStringLiteral("TrevixSupportDevice.txt"));
    ASSERT_EQ(warnings.size(), 1);
    // The message, then the file's own error text as it stands.
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("TrevixSupportDevice.txt Failed to open file: ")))
        << warnings.first().toStdString();
    EXPECT_FALSE(warnings.first().contains(QLatin1Char('"'))) << warnings.first().toStdString();
    QFile::remove(config);
}

} // namespace
