#include "common/packagecipher.h"
#include "common/utilities.h"
#include "kxlibrary/qtaeshandler.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kTokenKey = QStringLiteral("UserToken/token");

// The key file form, so that the run does not depend on a keyring on the test bus.
class UtilitiesUserToken : public ::testing::Test
{
protected:
    void SetUp() override { QtAESHandler::setSecretServiceEnabled(false); }
    void TearDown() override { QtAESHandler::setSecretServiceEnabled(true); }

    static QString legacyKeyFile()
    {
        return QDir(Utilities::getTrevixConfigPath()).filePath(QStringLiteral("UserToken.key"));
    }

    // A record as earlier versions stored it: sealed under config/UserToken.key.
    static void storeLegacyRecord(const QString &token)
    {
        const QByteArray key(32, '\x5a');
        QDir().mkpath(Utilities::getTrevixConfigPath());
        QFile file(legacyKeyFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(key);
        file.close();
        const QByteArray sealed = PackageCipher::encrypt(token.toUtf8(), PackageCipher::Kind::Token, key);
        ASSERT_FALSE(sealed.isEmpty());
        Utilities::setSettingsValue(kTokenKey, QString::fromLatin1(sealed.toBase64()));
    }
};

} // namespace

TEST_F(UtilitiesUserToken, SealedAtRestAndReadBack)
{
    EXPECT_TRUE(Utilities::getUserToken().isEmpty());
    EXPECT_TRUE(Utilities::getUserTokenDecryptECB().isEmpty());
    const QString token = QStringLiteral("satoken-3f9c2a71-secret");
    ASSERT_TRUE(Utilities::saveUserToken(token));
    EXPECT_EQ(Utilities::getUserTokenDecryptECB(), token);
    // The stored form, which the token store's decipher routine opens.
    const QString stored = Utilities::getUserToken();
    EXPECT_TRUE(QtAESHandler::isStoredForm(stored));
    EXPECT_EQ(QtAESHandler::decryptECB(stored), token);

    Utilities::flushSettings(); // the file is written in the background
    QFile settings(Utilities::getTrevixConfigFilePath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains("3f9c2a71")) << "the token is not in the settings file in the clear";

    const QString keyFile = QtAESHandler::keyFilePath();
    ASSERT_TRUE(QFile::exists(keyFile));
    EXPECT_EQ(QFile::permissions(keyFile) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions()) << "only the owner may read the key";
    EXPECT_FALSE(QFile::exists(legacyKeyFile()));

    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("second")));
    EXPECT_EQ(Utilities::getUserTokenDecryptECB(), QStringLiteral("second"));
    ASSERT_TRUE(Utilities::saveUserToken(QString()));
    EXPECT_TRUE(Utilities::getUserToken().isEmpty());
    EXPECT_TRUE(Utilities::getUserTokenDecryptECB().isEmpty());
}

TEST_F(UtilitiesUserToken, AlteredRecordOrLostKeyReadsEmpty)
{
    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("abc")));
    const QString stored = Utilities::settingsValue(kTokenKey).toString();
    QByteArray raw = QByteArray::fromBase64(stored.mid(5).toLatin1());
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    Utilities::setSettingsValue(kTokenKey, stored.left(5) + QString::fromLatin1(raw.toBase64()));
    EXPECT_TRUE(Utilities::getUserTokenDecryptECB().isEmpty());

    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("abc")));
    QFile::remove(QtAESHandler::keyFilePath());
    EXPECT_TRUE(Utilities::getUserTokenDecryptECB().isEmpty());
    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("new")));
    EXPECT_EQ(Utilities::getUserTokenDecryptECB(), QStringLiteral("new"));
}

TEST_F(UtilitiesUserToken, EarlierRecordReadsOnceAndIsSealedAgain)
{
    storeLegacyRecord(QStringLiteral("satoken-legacy"));
    EXPECT_EQ(Utilities::getUserTokenDecryptECB(), QStringLiteral("satoken-legacy"));
    const QString resealed = Utilities::settingsValue(kTokenKey).toString();
    EXPECT_TRUE(QtAESHandler::isStoredForm(resealed));
    EXPECT_FALSE(QFile::exists(legacyKeyFile())) << "the earlier key is no longer needed";
    EXPECT_EQ(Utilities::getUserTokenDecryptECB(), QStringLiteral("satoken-legacy"));

    // Asking for the stored form carries an earlier record over as well.
    storeLegacyRecord(QStringLiteral("second-legacy"));
    const QString stored = Utilities::getUserToken();
    EXPECT_TRUE(QtAESHandler::isStoredForm(stored));
    EXPECT_EQ(QtAESHandler::decryptECB(stored), QStringLiteral("second-legacy"));
    EXPECT_FALSE(QFile::exists(legacyKeyFile()));
}

TEST_F(UtilitiesUserToken, EarlierRecordWithoutItsKeyReadsEmpty)
{
    storeLegacyRecord(QStringLiteral("lost"));
    QFile::remove(legacyKeyFile());
    EXPECT_TRUE(Utilities::getUserTokenDecryptECB().isEmpty());
    EXPECT_TRUE(Utilities::getUserToken().isEmpty());
    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("fresh")));
    EXPECT_EQ(Utilities::getUserTokenDecryptECB(), QStringLiteral("fresh"));
}
