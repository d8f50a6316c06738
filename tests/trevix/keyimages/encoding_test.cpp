// The key output's own encoding steps: the quality search by halves, the direct JPEG
// writer, and the caches of decoded pictures and encoder settings, which must never show
// a stale picture or a stale rotation.
#include "keyimagetestsupport.h"

#include "devicemodels/keyimageencoder.h"
#include "keyimages/keyencodersettingscache.h"
#include "keyimages/keyimagefilecache.h"
#include "keyimages/keyimagefiles.h"
#include "keyimages/keyimagedecorations.h"
#include "keyimages/keyjpegwriter.h"

#include <QThread>

using namespace KeyImageTest;

namespace {

QImage grain(int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int base = 60 + (x + y);
            const int noise = int(seed >> 28);
            image.setPixel(x, y, qRgb(qBound(0, base + noise * 4, 255), qBound(0, base, 255), qBound(0, 200 - noise * 6, 255)));
        }
    return image;
}

struct Counting
{
    QList<int> qualities;
    KeyImageEncoder encoder()
    {
        return KeyImageEncoder([this](const QImage &image, const char *format, int quality) {
            qualities.append(quality);
            return KeyJpegWriter::encodeForKey(image, format, quality);
        });
    }
};

} // namespace

TEST(KeyQualitySearch, FindsTheHighestFittingQualityInFewEncodings)
{
    const QImage picture = grain(96, 3);
    for (int budget : {2500, 4000, 6000}) {
        Counting walk;
        const KeyImageEncoder::Result linear = walk.encoder().encode("NoSuchModel", picture, budget, {});
        Counting halves;
        const KeyImageEncoder::Result searched = halves.encoder().encode("NoSuchModel", picture, budget, {}, -1);
        ASSERT_TRUE(linear.fitted && searched.fitted) << budget;
        EXPECT_LE(searched.bytes.size(), budget);
        EXPECT_LE(halves.qualities.size(), 8) << "by halves, not 50 steps";
        EXPECT_NEAR(searched.quality, linear.quality, 4) << "the same quality as the walk down, give or take";

        Counting again;
        const KeyImageEncoder::Result hinted = again.encoder().encode("NoSuchModel", picture, budget, {}, searched.quality);
        EXPECT_LE(again.qualities.size(), 2) << "started where the last encode ended";
        EXPECT_EQ(hinted.quality, searched.quality);
        EXPECT_EQ(hinted.bytes, searched.bytes);
    }
    Counting flat;
    const KeyImageEncoder::Result easy = flat.encoder().encode("NoSuchModel", filled({96, 96}, Qt::blue), 9000, {}, -1);
    EXPECT_EQ(flat.qualities, QList<int>{100}) << "a picture that fits at once costs one encoding";
    EXPECT_EQ(easy.quality, 100);
}

TEST(KeyQualitySearch, AStaleHintStillFindsTheBest)
{
    const QImage picture = grain(96, 9);
    Counting first;
    const KeyImageEncoder::Result best = first.encoder().encode("NoSuchModel", picture, 4000, {}, -1);
    for (int hint : {2, 40, 98, 100, 7, 1000}) {
        Counting hinted;
        const KeyImageEncoder::Result result = hinted.encoder().encode("NoSuchModel", picture, 4000, {}, hint);
        EXPECT_EQ(result.quality, best.quality) << "hint " << hint;
        EXPECT_LE(hinted.qualities.size(), 9);
    }
}

TEST(KeyJpegWriting, WritesDecodableJpegOfEveryPixelFormat)
{
    QImage picture = filled({40, 30}, Qt::red);
    QPainter(&picture).fillRect(QRect(20, 0, 20, 30), Qt::blue);
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32,
                                  QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        const QByteArray bytes = KeyJpegWriter::encode(picture.convertToFormat(format), 90);
        ASSERT_TRUE(bytes.startsWith("\xFF\xD8")) << format;
        const QImage decoded = QImage::fromData(bytes, "JPG");
        ASSERT_EQ(decoded.size(), QSize(40, 30)) << format;
        if (format != QImage::Format_Grayscale8) {
            EXPECT_TRUE(near(decoded.pixelColor(5, 15), Qt::red, 30)) << format;
            EXPECT_TRUE(near(decoded.pixelColor(35, 15), Qt::blue, 30)) << format;
        }
    }
    EXPECT_TRUE(KeyJpegWriter::encode(QImage(), 90).isEmpty());
    EXPECT_LT(KeyJpegWriter::encode(grain(96, 1), 20).size(), KeyJpegWriter::encode(grain(96, 1), 95).size());
    EXPECT_TRUE(KeyJpegWriter::encodeForKey(picture, "PNG", -1).startsWith("\x89PNG"));
}

class KeyImageCaches : public ImageFixture
{
};

TEST_F(KeyImageCaches, AReplacedPictureIsReadAgain)
{
    const QString path = imagesFolder + "/swap.png";
    ASSERT_TRUE(savePng(path, filled({50, 50}, Qt::red)));
    EXPECT_TRUE(near(KeyImageFiles::load(path).pixelColor(1, 1), Qt::red, 0));
    EXPECT_TRUE(near(KeyImageFiles::load(path).pixelColor(1, 1), Qt::red, 0));
    // Same second, other content and size: a new entry all the same.
    ASSERT_TRUE(savePng(path, filled({60, 60}, Qt::green)));
    EXPECT_TRUE(near(KeyImageFiles::load(path).pixelColor(1, 1), Qt::green, 0));
    QFile::remove(path);
    EXPECT_TRUE(KeyImageFiles::load(path).isNull()) << "a deleted picture is gone at once";

    install(*key, {"swap.png"});
    ASSERT_TRUE(savePng(path, filled({96, 96}, Qt::blue)));
    EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::blue, 8));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray yellow = png(filled({96, 96}, Qt::yellow));
    file.resize(0);
    file.write(yellow);
    file.close();
    EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::yellow, 8)) << "the key shows the new picture";
}

TEST_F(KeyImageCaches, FittedPicturesFollowTheirSource)
{
    const QString path = imagesFolder + "/fit.png";
    ASSERT_TRUE(savePng(path, filled({200, 100}, Qt::red)));
    QImage first = KeyImageFiles::load(path);
    KeyImageDecorations::fitProportionally(first, {96, 96}, QImage());
    EXPECT_EQ(first.size(), QSize(96, 96));
    EXPECT_EQ(first.pixelColor(48, 10), QColor(Qt::black)) << "a picture without alpha goes on black";
    EXPECT_EQ(first.pixelColor(48, 48), QColor(Qt::red));
    QImage other = KeyImageFiles::load(path);
    KeyImageDecorations::fitProportionally(other, {50, 50}, QImage());
    EXPECT_EQ(other.size(), QSize(50, 50)) << "each size its own entry";
}

TEST_F(KeyImageCaches, RotationSettingsAreReadAgainWhenTheStoreChanges)
{
    KeyEncoderSettingsCache::clear();
    const QString model = QStringLiteral("Trevix[VelkorSV3]");
    Utilities::setSettingsValue(QStringLiteral("RotationAngle/angle"), 0);
    EXPECT_EQ(KeyEncoderSettingsCache::settings(model, "S1").globalAngle, 0);
    Utilities::setSettingsValue(QStringLiteral("RotationAngle/angle"), 180);
    EXPECT_EQ(KeyEncoderSettingsCache::settings(model, "S1").globalAngle, 180);
    Utilities::setSettingsValue(QStringLiteral("RotationAngle/") + model + "S1", 90);
    EXPECT_EQ(KeyEncoderSettingsCache::settings(model, "S1").deviceAngle, 90);
    EXPECT_EQ(KeyEncoderSettingsCache::settings(model, "S2").deviceAngle, 0) << "per device";
}
