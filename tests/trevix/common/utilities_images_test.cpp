#include "common/utilities.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

QImage corners()
{
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

QRgb topLeft(const QByteArray &png)
{
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32).pixel(0, 0) & 0xffffff;
}

} // namespace

TEST(UtilitiesImages, TurnsAndMirrorsTable)
{
    const struct {
        bool second;
        bool rotate;
        double angle;
        bool mirrorH;
        bool mirrorV;
        QRgb expectedTopLeft;
    } cases[] = {
        {false, false, 90, false, false, 0xff0000},
        {false, true, 180, false, false, 0xffffff},
        {false, true, -180, false, false, 0xffffff},
        {false, true, 540.2, false, false, 0xffffff},
        {false, true, 90, false, false, 0x0000ff},
        {true, true, 90, false, false, 0x0000ff},
        {true, true, 270, false, false, 0x00ff00},
        {true, true, -90, false, false, 0x00ff00},
        {true, true, 0, false, false, 0xff0000},
        {false, false, 0, true, false, 0x00ff00},
        {true, false, 0, false, true, 0x0000ff},
        {true, true, 180, true, false, 0x0000ff},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = c.second
            ? Utilities::QImageToQByteArray2(corners(), "PNG", -1, c.rotate, c.angle, c.mirrorH, c.mirrorV)
            : Utilities::QImageToQByteArray(corners(), "PNG", -1, c.rotate, c.angle, c.mirrorH, c.mirrorV);
        EXPECT_EQ(topLeft(bytes), c.expectedTopLeft) << c.second << " " << c.angle << " " << c.mirrorH << c.mirrorV;
    }
    EXPECT_TRUE(Utilities::QImageToQByteArray(QImage(), "PNG", -1, true, 90, false, false).isEmpty());
    EXPECT_TRUE(Utilities::QImageToQByteArray2(QImage(), "PNG", -1, true, 90, false, false).isEmpty());
    EXPECT_TRUE(Utilities::QImageToQByteArray(corners(), "NO-SUCH-FORMAT", -1, false, 0, false, false).isEmpty());
    EXPECT_TRUE(QImage::fromData(Utilities::QImageToQByteArray(corners(), "JPG", 80, false, 0, false, false), "JPG").width() == 2);
}

TEST(UtilitiesImages, DataUriTable)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    corners().save(&buffer, "PNG");
    const QString b64 = QString::fromLatin1(png.toBase64());

    const struct {
        QString uri;
        QByteArray expected;
    } cases[] = {
        {QStringLiteral("data:image/png;base64,") + b64, png},
        {QStringLiteral("data:image/jpeg;base64,") + b64, png},
        {QStringLiteral("data:image/jpg;base64,") + b64, png},
        {QStringLiteral("data:image/gif;base64,") + b64, png},
        {QStringLiteral("data:image/webp;base64,") + b64, png},
        {QStringLiteral("data:image/bmp;base64,") + b64, png},
        {QStringLiteral("data:image/x-icon;base64,") + b64, png},
        {QStringLiteral("data:image/png;charset=utf-8;base64,") + b64, png},
        {QStringLiteral("data:image/svg+xml;charset=utf8,%3Csvg%20xmlns%3D%22x%22%2F%3E"), QByteArray("<svg xmlns=\"x\"/>")},
        {QStringLiteral("data:image/svg+xml;<svg/>"), QByteArray()},
        {QStringLiteral("data:image/png;base64"), QByteArray()},
        {QStringLiteral("data:image/png;name=a.png;base64,") + b64, png},
        {QStringLiteral("data:image/png;charset=utf-8;name=a.png;BASE64,") + b64, png},
        {QStringLiteral("data:image/svg+xml;utf8,<svg/>"), QByteArray("<svg/>")},
        {QStringLiteral("data:image/svg+xml;utf8;name=x.svg,%3Csvg%2F%3E"), QByteArray("<svg/>")},
        {QStringLiteral("data:image/png;,%89PNG%0D%0A%1A%0A%00"), QByteArray("\x89PNG\r\n\x1a\n\0", 9)},
        {QStringLiteral("data:image/svg+xml;charset=utf-8,<text>%C3%A9\u00e9</text>"),
         QByteArray("<text>\xc3\xa9\xc3\xa9</text>")},
        {QStringLiteral("data:image/tiff;base64,") + b64, QByteArray()},
        {QStringLiteral("data:text/plain;base64,aGVsbG8="), QByteArray()},
        {QStringLiteral("image/png;base64,") + b64, QByteArray()},
        {QStringLiteral("data:image/png,") + b64, QByteArray()},
        {QString(), QByteArray()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utilities::getImageFromDataURIScheme(c.uri), c.expected) << c.uri.left(40).toStdString();
    EXPECT_FALSE(QImage::fromData(Utilities::getImageFromDataURIScheme(QStringLiteral("data:image/png;base64,") + b64)).isNull());
}

TEST(UtilitiesMisc, RandomStringsDrawFromTheirPools)
{
    const struct {
        bool upper, lower;
        QString pool;
    } cases[] = {
        {true, true, QStringLiteral("ABCDabcd0123EFGHefgh4567IJKLijkl8901MNOPmnop2345QRSTqrst6789UVWXuvwx0123YZyz45")},
        {true, false, QStringLiteral("ABCD0123EFGH4567IJKL8901MNOP2345QRST6789UVWX0123YZ45")},
        {false, true, QStringLiteral("abcd0123efgh4567ijkl8901mnop2345qrst6789uvwx0123yz45")},
        {false, false, QStringLiteral("0123456789")},
    };
    for (const auto &c : cases) {
        const QString text = Utilities::getRandomString(4000, c.upper, c.lower);
        ASSERT_EQ(text.size(), 4000);
        QSet<QChar> seen;
        for (QChar ch : text) {
            EXPECT_TRUE(c.pool.contains(ch)) << ch.toLatin1();
            seen.insert(ch);
        }
        // Every distinct character of the pool, the last position's included, turns up.
        EXPECT_EQ(seen.size(), QSet<QChar>(c.pool.begin(), c.pool.end()).size());
    }
    EXPECT_TRUE(Utilities::getRandomString(0, true, true).isEmpty());
    for (int i = 0; i < 200; ++i) {
        const quint16 port = Utilities::getsARandomServerPort();
        EXPECT_GE(port, 1024);
    }
}

TEST(UtilitiesMisc, VersionComparisons)
{
    const struct {
        const char *current, *candidate;
        bool newer;
    } cases[] = {
        {"1.2.3", "1.2.4", true},  {"1.2.3", "1.3.0", true},   {"1.2.3", "2.0.0", true},
        {"1.2.3", "1.2.3", false}, {"1.2.4", "1.2.3", false},  {"1.10.0", "1.9.9", false},
        {"1.2.3", "1.2.3.1", true}, {"1.2.3.1", "1.2.3.1", false}, {"1.2.3.5", "1.2.3.2", false},
        {"", "1.0.0", false},      {"1.0.0", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utilities::haveNewVersion(QString::fromLatin1(c.current), QString::fromLatin1(c.candidate)), c.newer)
            << c.current << " -> " << c.candidate;

    EXPECT_TRUE(Utilities::isVersionInRange(QStringLiteral("01.005"), QStringLiteral("00.000"), QStringLiteral("02.010"), true, true));
    EXPECT_TRUE(Utilities::isVersionInRange(QStringLiteral("02.010"), QStringLiteral("00.000"), QStringLiteral("02.010"), true, true));
    EXPECT_FALSE(Utilities::isVersionInRange(QStringLiteral("02.010"), QStringLiteral("00.000"), QStringLiteral("02.010"), true, false));
    EXPECT_FALSE(Utilities::isVersionInRange(QStringLiteral("00.000"), QStringLiteral("00.000"), QStringLiteral("02.010"), false, true));
    EXPECT_FALSE(Utilities::isVersionInRange(QStringLiteral("02.011"), QStringLiteral("00.000"), QStringLiteral("02.010"), true, true));
    EXPECT_TRUE(Utilities::isVersionInRange(QStringLiteral("V2.5"), QStringLiteral("2.0"), QStringLiteral("3.0"), true, true));
}

TEST(UtilitiesMisc, SoftwareVersionRecord)
{
    EXPECT_EQ(Utilities::getSoftwareVersion(), QStringLiteral("3.10.206.1103"));
    EXPECT_TRUE(Utilities::softwareVersionDifferent(3)) << "nothing stored yet";
    Utilities::setSettingsValue(QStringLiteral("Record/SoftVersion"), QStringLiteral("3.10.206.999"));
    EXPECT_FALSE(Utilities::softwareVersionDifferent(3));
    EXPECT_TRUE(Utilities::softwareVersionDifferent(4));
    Utilities::setSettingsValue(QStringLiteral("Record/SoftVersion"), QStringLiteral("3.9.206.1103"));
    EXPECT_TRUE(Utilities::softwareVersionDifferent(3));
    EXPECT_FALSE(Utilities::softwareVersionDifferent(1));

    Utilities::setSoftwareVersionRecord();
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Record/SoftVersion")).toString(), Utilities::getSoftwareVersion());
    Utilities::setSettingsValue(QStringLiteral("Record/SoftVersion"), QStringLiteral("1.0"));
    Utilities::setSoftwareVersionRecord();
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Record/SoftVersion")).toString(), QStringLiteral("1.0")) << "once per process";
}

TEST(UtilitiesMisc, SystemDescriptionsAndLabels)
{
    EXPECT_EQ(Utilities::getSysInfo().count(QLatin1Char(' ')) >= 1, true);
    EXPECT_FALSE(Utilities::getChipInfo().isEmpty());
    EXPECT_FALSE(Utilities::getMotherboardInfo().isEmpty());

    EXPECT_FALSE(Utilities::QLabelDisplaysTextAdaptively(nullptr));
    QLabel label;
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    policy.setHorizontalStretch(3);
    label.setSizePolicy(policy);
    EXPECT_TRUE(Utilities::QLabelDisplaysTextAdaptively(&label));
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(label.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(label.sizePolicy().horizontalStretch(), 0);
    EXPECT_TRUE(label.sizePolicy().hasHeightForWidth());
    EXPECT_TRUE(label.wordWrap());
}
