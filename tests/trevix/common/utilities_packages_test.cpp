#include "common/packagecipher.h"
#include "common/utilities.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "testenvironment.h"

namespace {

class PackagesTest : public ::testing::Test
{
protected:
    QString folder;
    void SetUp() override
    {
        folder = TestEnvironment::currentHome() + QStringLiteral("/plugins/com.example.tool.doVideva");
        QDir().mkpath(folder);
    }
    QString file(const QString &name) const { return folder + QLatin1Char('/') + name; }
    void write(const QString &name, const QByteArray &data) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

const QJsonObject kManifest{{QStringLiteral("UUID"), QStringLiteral("com.example.tool")},
                            {QStringLiteral("Actions"), QJsonArray{QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.example.tool.a")}}}},
                            {QStringLiteral("Name"), QStringLiteral("Werkzeug ü")}};

} // namespace

TEST(PackageCipherFormat, RoundTripAndRejectsAlteredData)
{
    static const char raw[] = "some bytes \x00\x01\x02 and more";
    const QByteArray plain(raw, sizeof raw - 1);
    const QByteArray sealed = PackageCipher::encrypt(plain, PackageCipher::Kind::Package);
    ASSERT_EQ(sealed.size(), 8 + 12 + plain.size() + 16);
    EXPECT_TRUE(sealed.startsWith("TRVXPKG1"));
    EXPECT_EQ(sealed.indexOf("some bytes"), -1) << "no plain text in the container";
    EXPECT_EQ(PackageCipher::decrypt(sealed, PackageCipher::Kind::Package), plain);
    EXPECT_NE(PackageCipher::encrypt(plain, PackageCipher::Kind::Package), sealed) << "a fresh nonce each time";

    EXPECT_TRUE(PackageCipher::decrypt(sealed, PackageCipher::Kind::Animation).isEmpty()) << "kinds are not interchangeable";
    for (int position : {0, 8, 20, int(sealed.size()) - 1}) {
        QByteArray altered = sealed;
        altered[position] = char(altered[position] ^ 0x40);
        EXPECT_TRUE(PackageCipher::decrypt(altered, PackageCipher::Kind::Package).isEmpty()) << position;
    }
    EXPECT_TRUE(PackageCipher::decrypt(sealed.left(30), PackageCipher::Kind::Package).isEmpty());
    EXPECT_TRUE(PackageCipher::decrypt(QByteArray(), PackageCipher::Kind::Package).isEmpty());
}

TEST(PackageCipherFormat, KeyCanBeOverriddenInTheSettings)
{
    const QByteArray sealed = PackageCipher::encrypt("secret", PackageCipher::Kind::Package);
    Utilities::setSettingsValue(QStringLiteral("PackageCipher/key"), QString(64, QLatin1Char('a')));
    EXPECT_TRUE(PackageCipher::decrypt(sealed, PackageCipher::Kind::Package).isEmpty());
    const QByteArray resealed = PackageCipher::encrypt("secret", PackageCipher::Kind::Package);
    EXPECT_EQ(PackageCipher::decrypt(resealed, PackageCipher::Kind::Package), "secret");
    Utilities::setSettingsValue(QStringLiteral("PackageCipher/key"), QStringLiteral("too short"));
    EXPECT_EQ(PackageCipher::decrypt(sealed, PackageCipher::Kind::Package), "secret") << "a malformed key falls back";
}

TEST_F(PackagesTest, EncryptedManifestRoundTrip)
{
    EXPECT_FALSE(Utilities::isEncryptedPackage(folder));
    EXPECT_TRUE(Utilities::getManifestJsonData(folder).isEmpty());
    ASSERT_TRUE(Utilities::createLoadingPackageFile(QJsonDocument(kManifest), file(QStringLiteral("manifest.loadingPackage"))));
    EXPECT_TRUE(Utilities::isEncryptedPackage(folder));
    EXPECT_EQ(Utilities::getManifestJsonData(folder), kManifest);

    // The enciphered manifest wins over a plain one beside it.
    write(QStringLiteral("manifest.json"), R"({"UUID":"plain"})");
    EXPECT_EQ(Utilities::getManifestJsonData(folder), kManifest);
}

TEST_F(PackagesTest, PlainManifestAndEncipheredContentUnderThePlainName)
{
    write(QStringLiteral("manifest.json"), QJsonDocument(kManifest).toJson());
    EXPECT_EQ(Utilities::getManifestJsonData(folder), kManifest);

    write(QStringLiteral("manifest.json"), PackageCipher::encrypt(QJsonDocument(kManifest).toJson(), PackageCipher::Kind::Package));
    EXPECT_EQ(Utilities::getManifestJsonData(folder), kManifest);

    write(QStringLiteral("manifest.json"), "{ not json");
    EXPECT_TRUE(Utilities::getManifestJsonData(folder).isEmpty());
    write(QStringLiteral("manifest.json"), "[1,2]");
    EXPECT_TRUE(Utilities::getManifestJsonData(folder).isEmpty());
}

TEST_F(PackagesTest, DamagedEncryptedManifestReadsEmpty)
{
    ASSERT_TRUE(Utilities::createLoadingPackageFile(QJsonDocument(kManifest), file(QStringLiteral("manifest.loadingPackage"))));
    QByteArray data = read(file(QStringLiteral("manifest.loadingPackage")));
    data[data.size() / 2] = char(data[data.size() / 2] ^ 1);
    write(QStringLiteral("manifest.loadingPackage"), data);
    EXPECT_TRUE(Utilities::getManifestJsonData(folder).isEmpty());
    EXPECT_FALSE(Utilities::createLoadingPackageFile(QJsonDocument(kManifest), folder + QStringLiteral("/missing/m.loadingPackage")));
}

TEST_F(PackagesTest, IconListsPlainAndEnciphered)
{
    const QJsonArray icons{QJsonObject{{QStringLiteral("path"), QStringLiteral("icons/a.png")},
                                       {QStringLiteral("name"), QStringLiteral("A")},
                                       {QStringLiteral("tags"), QJsonArray{QStringLiteral("t")}}}};
    EXPECT_TRUE(Utilities::getIconsJsonData(folder).isEmpty());
    write(QStringLiteral("icons.json"), QJsonDocument(icons).toJson());
    EXPECT_EQ(Utilities::getIconsJsonData(folder), icons);
    write(QStringLiteral("icons.json"), R"({"not":"an array"})");
    EXPECT_TRUE(Utilities::getIconsJsonData(folder).isEmpty());

    ASSERT_TRUE(Utilities::createIconsPackageFile(icons, file(QStringLiteral("icons.loadingPackage"))));
    EXPECT_EQ(Utilities::getIconsJsonData(folder), icons);
    EXPECT_EQ(Utilities::getIconsJsonData(folder), icons) << "served from the cache";
}

TEST_F(PackagesTest, AnimationRoundTrip)
{
    // A one-pixel GIF (Qt reads GIF but does not write it).
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP8AAP///ywAAAAAAQABAAACAkQBADs=");
    ASSERT_FALSE(QImage::fromData(gif, "GIF").isNull());

    const QString mbg = file(QStringLiteral("anim.mbg"));
    ASSERT_TRUE(Utilities::createMbgFile(gif, mbg));
    EXPECT_NE(read(mbg), gif);
    const QByteArray back = Utilities::decryptImageGif(mbg);
    EXPECT_EQ(back, gif);
    EXPECT_FALSE(QImage::fromData(back, "GIF").isNull());
    EXPECT_TRUE(Utilities::decryptImageGif(file(QStringLiteral("missing.mbg"))).isEmpty());
    write(QStringLiteral("plain.mbg"), gif);
    EXPECT_TRUE(Utilities::decryptImageGif(file(QStringLiteral("plain.mbg"))).isEmpty());
}
