#include "common/utilities.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(UtilitiesUserToken, SealedAtRestAndReadBack)
{
    EXPECT_TRUE(Utilities::getUserToken().isEmpty());
    const QString token = QStringLiteral("satoken-3f9c2a71-secret");
    ASSERT_TRUE(Utilities::saveUserToken(token));
    EXPECT_EQ(Utilities::getUserTokenDecryptECB(), token);
    EXPECT_EQ(Utilities::getUserToken(), token);

    QFile settings(Utilities::getTrevixConfigFilePath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains("3f9c2a71")) << "the token is not in the settings file in the clear";

    const QString keyFile = QDir(Utilities::getTrevixConfigPath()).filePath(QStringLiteral("UserToken.key"));
    EXPECT_EQ(QFile::permissions(keyFile) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions()) << "only the owner may read the key";

    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("second")));
    EXPECT_EQ(Utilities::getUserToken(), QStringLiteral("second"));
    ASSERT_TRUE(Utilities::saveUserToken(QString()));
    EXPECT_TRUE(Utilities::getUserToken().isEmpty());
}

TEST(UtilitiesUserToken, AlteredRecordOrLostKeyReadsEmpty)
{
    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("abc")));
    QByteArray sealed = QByteArray::fromBase64(Utilities::settingsValue(QStringLiteral("UserToken/token")).toString().toLatin1());
    sealed[sealed.size() - 1] = char(sealed[sealed.size() - 1] ^ 1);
    Utilities::setSettingsValue(QStringLiteral("UserToken/token"), QString::fromLatin1(sealed.toBase64()));
    EXPECT_TRUE(Utilities::getUserToken().isEmpty());

    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("abc")));
    QFile::remove(QDir(Utilities::getTrevixConfigPath()).filePath(QStringLiteral("UserToken.key")));
    EXPECT_TRUE(Utilities::getUserToken().isEmpty());
    ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("new")));
    EXPECT_EQ(Utilities::getUserToken(), QStringLiteral("new"));
}
