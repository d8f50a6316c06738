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
#include "keyimages/keypngwriter.h"

#include <QBuffer>
#include <QRandomGenerator>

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

// A key whose picture grew a little since its last encode (the hint one step too high) finds
// the quality of the walk down with one more encoding, not a new search.
TEST(KeyQualitySearch, AHintOneStepTooHighCostsOneMoreEncoding)
{
    const QImage picture = grain(96, 5);
    for (int budget : {3000, 5000}) {
        const KeyImageEncoder::Result best = Counting().encoder().encode("NoSuchModel", picture, budget, {});
        ASSERT_TRUE(best.fitted && best.quality < 98) << budget;
        Counting hinted;
        const KeyImageEncoder::Result result = hinted.encoder().encode("NoSuchModel", picture, budget, {}, best.quality + 2);
        EXPECT_EQ(result.quality, best.quality) << budget;
        EXPECT_EQ(result.bytes, best.bytes) << budget;
        EXPECT_EQ(hinted.qualities, (QList<int>{best.quality + 2, best.quality})) << budget;
    }
}

// 32-bit pictures go to the encoder without a copy where their pixels allow it; the bytes are
// the ones the picture gives as plain RGB32 (translucent premultiplied pixels undone first).
TEST(KeyJpegWriting, EveryThirtyTwoBitFormatGivesTheBytesOfItsRgbPicture)
{
    QImage translucent = grain(48, 2).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 48; ++x)
        translucent.setPixel(x, 40, qRgba(200, 100, 50, 128));
    const struct
    {
        const char *name;
        QImage picture;
    } cases[] = {
        {"opaque premultiplied", grain(48, 1).convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"translucent premultiplied", translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"translucent straight", translucent},
        {"rgb32", grain(48, 3)},
    };
    for (const auto &c : cases) {
        const QByteArray reference = KeyJpegWriter::encode(c.picture.convertToFormat(QImage::Format_RGB32), 90);
        ASSERT_TRUE(reference.startsWith("\xFF\xD8")) << c.name;
        EXPECT_EQ(KeyJpegWriter::encode(c.picture, 90), reference) << c.name;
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

TEST(KeyJpegWriting, AKeptCompressorWritesWhatAFreshOneWrites)
{
    // The compressor lives on between encodes: after pictures of other sizes, layouts,
    // qualities and densities, each picture's bytes are those of a thread's first encode.
    QImage withDensity = grain(40, 7);
    withDensity.setDotsPerMeterX(2835);
    withDensity.setDotsPerMeterY(5670);
    QImage withoutDensity = grain(40, 7);
    withoutDensity.setDotsPerMeterX(0);
    withoutDensity.setDotsPerMeterY(0);
    const struct
    {
        const char *name;
        QImage picture;
        int quality;
    } cases[] = {
        {"rgb32 at 90", grain(96, 1), 90},
        {"grey at 20", grain(48, 2).convertToFormat(QImage::Format_Grayscale8), 20},
        {"rgb888 at 100", grain(72, 3).convertToFormat(QImage::Format_RGB888), 100},
        {"density", withDensity, 90},
        {"no density", withoutDensity, 90},
        {"default quality", grain(96, 4), -1},
        {"rgb32 at 90 again", grain(96, 1), 90},
    };
    for (const auto &c : cases) {
        QByteArray fresh;
        QThread *thread = QThread::create([&] { fresh = KeyJpegWriter::encode(c.picture, c.quality); });
        thread->start();
        thread->wait();
        delete thread;
        ASSERT_TRUE(fresh.startsWith("\xFF\xD8")) << c.name;
        EXPECT_EQ(KeyJpegWriter::encode(c.picture, c.quality), fresh) << c.name;
    }
}

namespace {

QByteArray qtPng(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

// A composed key as the composition leaves it: premultiplied ARGB, a gradient, noise and a
// round translucent patch (when asked), and antialiased edges.
QImage composedKey(bool translucent)
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(230, 180, 120));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(QRect(int(random.bounded(80)), int(random.bounded(80)), 1, 1), QColor::fromRgb(random.generate()));
    if (translucent) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setBrush(QColor(255, 30, 30, 90));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(40, 40), 25, 25);
        painter.fillRect(QRect(0, 0, 10, 10), Qt::transparent);
    }
    return image;
}

int pngColourType(const QByteArray &bytes) { return bytes.size() > 25 ? int(quint8(bytes.at(25))) : -1; }

} // namespace

// The key's PNG bytes must decode to exactly the pixels Qt's writer gives for the same picture,
// for every pixel format the composition and the budget steps hand over, at the fast default
// and at the qualities of the budget search; an opaque picture is stored without alpha.
TEST(KeyPngWriting, DecodesToTheSamePixelsAsQtsWriter)
{
    struct Case
    {
        const char *name;
        QImage picture;
        bool opaque;
    };
    QImage indexed = composedKey(false).convertToFormat(QImage::Format_Indexed8);
    const std::vector<Case> cases = {
        {"opaque premultiplied", composedKey(false), true},
        {"translucent premultiplied", composedKey(true), false},
        {"translucent straight", composedKey(true).convertToFormat(QImage::Format_ARGB32), false},
        {"reduced colours", composedKey(true).convertToFormat(QImage::Format_ARGB4444_Premultiplied), false},
        {"opaque rgb32", composedKey(false).convertToFormat(QImage::Format_RGB32), true},
        {"rgb888", composedKey(false).convertToFormat(QImage::Format_RGB888), true},
        {"grey", composedKey(false).convertToFormat(QImage::Format_Grayscale8), true},
        {"indexed", indexed, true},
        {"noise", grain(96, 9).convertToFormat(QImage::Format_ARGB32_Premultiplied), true},
        {"fully transparent", QImage(16, 16, QImage::Format_ARGB32_Premultiplied), false},
        {"one pixel", composedKey(true).copy(40, 40, 1, 1), false},
    };
    const_cast<QImage &>(cases[9].picture).fill(Qt::transparent);
    for (const Case &c : cases) {
        for (int quality : {-1, 50, 0}) {
            const QByteArray ours = KeyPngWriter::encode(c.picture, quality);
            ASSERT_TRUE(ours.startsWith("\x89PNG\r\n\x1a\n")) << c.name << quality;
            EXPECT_EQ(pngColourType(ours), c.opaque ? 2 : 6) << c.name << quality;
            const QImage decoded = QImage::fromData(ours, "PNG").convertToFormat(QImage::Format_ARGB32);
            const QImage reference = QImage::fromData(qtPng(c.picture, quality), "PNG").convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(decoded.size(), c.picture.size()) << c.name << quality;
            EXPECT_TRUE(decoded == reference) << c.name << " quality " << quality;
        }
    }
    EXPECT_TRUE(KeyPngWriter::encode(QImage()).isEmpty());
    EXPECT_TRUE(KeyPngWriter::isOpaque(composedKey(false)));
    EXPECT_FALSE(KeyPngWriter::isOpaque(composedKey(true)));
}

// A model that takes PNG keys gets them through the fast writer; a noisy opaque key fits the
// still budget as RGB (the Tazmer's screen is mounted turned half way round), and a picture only the strongest level fits still keeps all its colours.
TEST(KeyPngWriting, PngModelsFitTheirBudgetWithoutLosingColours)
{
    const KeyImageEncoder encoder(KeyJpegWriter::encodeForKey);
    const QImage noisy = grain(80, 4).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const KeyImageEncoder::Result still = encoder.encode("Tazmer", noisy, 9000, {}, -1);
    ASSERT_TRUE(still.fitted);
    EXPECT_EQ(still.format, QByteArray("PNG"));
    EXPECT_EQ(pngColourType(still.bytes), 2);
    EXPECT_EQ(still.encodes, 1);
    EXPECT_TRUE(QImage::fromData(still.bytes, "PNG").convertToFormat(QImage::Format_RGB32) == noisy.convertToFormat(QImage::Format_RGB32).mirrored(true, true));

    // Between the fast level's size and the strongest level's size: one step up, same pixels.
    const QImage smooth = composedKey(false);
    const int fast = KeyPngWriter::encode(smooth.mirrored(true, true), -1).size();
    const int strongest = KeyPngWriter::encode(smooth.mirrored(true, true), 0).size();
    ASSERT_LT(strongest, fast);
    const KeyImageEncoder tight([&](const QImage &image, const char *format, int quality) {
        const QByteArray bytes = KeyJpegWriter::encodeForKey(image, format, quality);
        return bytes.size() <= strongest ? bytes : bytes + QByteArray(29000, '\0');
    });
    const KeyImageEncoder::Result stepped = tight.encode("Tazmer", smooth, 9000, {}, -1);
    ASSERT_TRUE(stepped.fitted);
    EXPECT_FALSE(stepped.reducedDetail);
    EXPECT_EQ(stepped.quality, 0);
    EXPECT_TRUE(QImage::fromData(stepped.bytes, "PNG").convertToFormat(QImage::Format_RGB32) == smooth.convertToFormat(QImage::Format_RGB32).mirrored(true, true));
}

namespace {

// The key with a title, as a plug-in's clock or counter changes it: the rows under the title
// stay, the title's rows change. top: the title in the top rows, as the half-turned Tazmer
// picture has it.
QImage titled(const QImage &background, const QString &title, bool top)
{
    QImage key = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&key);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(0, top ? 2 : key.height() - 20, key.width(), 18), Qt::AlignCenter, title);
    painter.end();
    return key;
}

QImage decodedPng(const QByteArray &bytes) { return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32); }

QImage filledKey(const QColor &colour)
{
    QImage key(80, 80, QImage::Format_ARGB32_Premultiplied);
    key.fill(colour);
    return key;
}

} // namespace

// A key whose title changes reuses the stripes it showed before: every picture still decodes
// to its own pixels, wherever the title is and whatever lies under it, and the kept stripes
// are taken from the second title on.
TEST(KeyPngStripes, ATitleThatChangesReusesTheRestAndDecodesExactly)
{
    struct Case
    {
        const char *name;
        QImage background;
        bool top;
        bool kept; // noise goes through libdeflate whole
    };
    const QImage flat = titled(filledKey(QColor(30, 90, 160)), QString(), false);
    const std::vector<Case> cases = {
        {"flat, title at the bottom", flat, false, true},
        {"flat, title at the top", flat, true, true},
        {"icon, title at the top", composedKey(false), true, true},
        {"translucent icon, title at the bottom", composedKey(true), false, true},
        {"noise, title at the bottom", grain(80, 12), false, false},
    };
    for (const Case &c : cases) {
        KeyPngWriter::forgetKeptStripes();
        const quint64 before = KeyPngWriter::reusedStripes();
        for (int step = 0; step < 6; ++step) {
            const QImage key = titled(c.background, QString::number(100 + step * 7), c.top);
            const QByteArray bytes = KeyPngWriter::encode(key);
            ASSERT_TRUE(decodedPng(bytes) == key.convertToFormat(QImage::Format_ARGB32)) << c.name << " step " << step;
        }
        // The first two pictures are new, the rest reuse the unchanged stripes.
        if (c.kept)
            EXPECT_GE(KeyPngWriter::reusedStripes() - before, 4u * 4u) << c.name;
        else
            EXPECT_EQ(KeyPngWriter::reusedStripes(), before) << c.name;
    }
}

// A kept stripe is only reused for the very same bytes: a change anywhere under the title,
// a picture of another width or format, or the thread's stripes forgotten, and the bytes
// decode to the new picture.
TEST(KeyPngStripes, AChangedStripeIsCompressedAgain)
{
    KeyPngWriter::forgetKeptStripes();
    const QImage background = composedKey(false);
    for (int step = 0; step < 3; ++step)
        KeyPngWriter::encode(titled(background, QString::number(step), false));

    QImage touched = titled(background, QStringLiteral("7"), false);
    touched.setPixel(40, 30, qRgb(1, 2, 3));
    touched.setPixel(3, 5, qRgb(250, 0, 9));
    const quint64 before = KeyPngWriter::reusedStripes();
    EXPECT_TRUE(decodedPng(KeyPngWriter::encode(touched)) == touched.convertToFormat(QImage::Format_ARGB32));
    EXPECT_GT(KeyPngWriter::reusedStripes(), before) << "the stripes without the change are still kept";

    const QImage wider = titled(background.scaled(81, 80), QStringLiteral("7"), false);
    EXPECT_TRUE(decodedPng(KeyPngWriter::encode(wider)) == wider.convertToFormat(QImage::Format_ARGB32));
    QImage translucent = titled(background, QStringLiteral("8"), false);
    translucent.setPixel(0, 0, qRgba(0, 0, 0, 0));
    EXPECT_TRUE(decodedPng(KeyPngWriter::encode(translucent)) == translucent.convertToFormat(QImage::Format_ARGB32));

    KeyPngWriter::forgetKeptStripes();
    const quint64 forgotten = KeyPngWriter::reusedStripes();
    const QImage again = titled(background, QStringLiteral("9"), false);
    EXPECT_TRUE(decodedPng(KeyPngWriter::encode(again)) == again.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(KeyPngWriter::reusedStripes(), forgotten) << "nothing kept after forgetting";
}

// New rows between kept ones are written with deflate's fixed codes: runs of every length,
// repeats of the row above cut anywhere, every byte value, the new rows at the top, in the
// middle and at the bottom; each picture decodes to its own pixels.
TEST(KeyPngStripes, NewRowsOfEveryKindDecodeExactly)
{
    QRandomGenerator random(21);
    QImage background(120, 120, QImage::Format_ARGB32_Premultiplied);
    background.fill(QColor(200, 40, 90));
    for (int top : {0, 40, 104}) {
        KeyPngWriter::forgetKeptStripes();
        for (int step = 0; step < 12; ++step) {
            QImage key = background.copy();
            for (int y = top; y < top + 16; ++y) {
                auto *row = reinterpret_cast<QRgb *>(key.scanLine(y));
                const int run = int(random.bounded(121));
                const QRgb flat = qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)));
                for (int x = 0; x < 120; ++x)
                    row[x] = x < run ? flat : qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)));
                if (y > top && random.bounded(2) == 0) { // part of the row above again
                    const int from = int(random.bounded(120)), to = from + int(random.bounded(120 - from));
                    const auto *above = reinterpret_cast<const QRgb *>(key.constScanLine(y - 1));
                    for (int x = from; x < to; ++x)
                        row[x] = above[x];
                }
            }
            const QByteArray bytes = KeyPngWriter::encode(key);
            ASSERT_TRUE(decodedPng(bytes) == key.convertToFormat(QImage::Format_ARGB32)) << "rows from " << top << " step " << step;
        }
        EXPECT_GT(KeyPngWriter::reusedStripes(), 0u);
    }
}

// One picture always gives the same bytes, whatever the thread kept before: the device and
// the tests may compare a key's payloads.
TEST(KeyPngStripes, OnePictureAlwaysGivesTheSameBytes)
{
    const std::vector<std::pair<const char *, QImage>> pictures = {
        {"flat", titled(filledKey(QColor(10, 160, 60)), QStringLiteral("42"), true)},
        {"icon", titled(composedKey(false), QStringLiteral("42"), false)},
        {"translucent icon", titled(composedKey(true), QStringLiteral("42"), true)},
        {"noise", titled(grain(80, 3), QStringLiteral("42"), false)},
    };
    for (const auto &[name, picture] : pictures) {
        KeyPngWriter::forgetKeptStripes();
        const QByteArray cold = KeyPngWriter::encode(picture);
        for (int title = 0; title < 3; ++title) // the rows under the title kept
            KeyPngWriter::encode(titled(picture, QString::number(title), true));
        EXPECT_EQ(KeyPngWriter::encode(picture), cold) << name;
        EXPECT_EQ(KeyPngWriter::encode(picture), cold) << name << " (all its stripes kept)";
        QByteArray otherThread;
        QThread *thread = QThread::create([&] { otherThread = KeyPngWriter::encode(picture); });
        thread->start();
        thread->wait();
        delete thread;
        EXPECT_EQ(otherThread, cold) << name << " (another thread)";
    }
}

// Kept stripes cost the device little: a titled key made of them stays close to the one-piece
// size and far inside the PNG budget of the Tazmer (29000 bytes).
TEST(KeyPngStripes, KeptStripesKeepThePayloadSmall)
{
    KeyPngWriter::forgetKeptStripes();
    const QImage background = composedKey(false);
    const int onePiece = KeyPngWriter::encode(titled(background, QStringLiteral("1"), true)).size();
    int striped = 0;
    for (int step = 2; step < 6; ++step)
        striped = KeyPngWriter::encode(titled(background, QString::number(step), true)).size();
    EXPECT_LE(striped, onePiece * 5 / 4 + 256) << "one piece " << onePiece;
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

// A picture read a few times is taken from the cache without looking at the disk, and every
// change of it is still seen by the very next read: rewritten in place with the same size and
// its modification time set back, replaced, removed, put back as a link, the link's target
// rewritten, and in a folder reached through a link.
TEST_F(KeyImageCaches, EveryChangeOfAKeptPictureIsSeenByTheNextRead)
{
    const QString path = imagesFolder + "/kept.png";
    const QString elsewhere = sceneFolder + "/elsewhere";
    QDir().mkpath(elsewhere);
    const QString target = elsewhere + "/target.png";
    const QString linkedFolder = imagesFolder + "/linked";
    ASSERT_TRUE(QFile::link(elsewhere, linkedFolder));
    const auto rewriteInPlace = [](const QString &file, const QImage &picture) {
        QFile out(file);
        const QDateTime modified = QFileInfo(file).lastModified();
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        out.resize(0);
        out.write(png(picture));
        out.close();
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        out.setFileTime(modified, QFileDevice::FileModificationTime); // the time set back
    };
    struct Step
    {
        const char *what;
        std::function<void()> change;
        QString read;
        QColor expected; // invalid: no picture
    };
    const std::vector<Step> steps = {
        {"written", [&] { ASSERT_TRUE(savePng(path, filled({50, 50}, Qt::red))); }, path, Qt::red},
        {"rewritten in place, time set back", [&] { rewriteInPlace(path, filled({50, 50}, Qt::green)); }, path, Qt::green},
        {"replaced", [&] { ASSERT_TRUE(savePng(path, filled({50, 50}, Qt::blue))); }, path, Qt::blue},
        {"removed", [&] { QFile::remove(path); }, path, QColor()},
        {"a link in its place",
         [&] {
             ASSERT_TRUE(savePng(target, filled({50, 50}, Qt::yellow)));
             ASSERT_TRUE(QFile::link(target, path));
         },
         path, Qt::yellow},
        {"the link's target rewritten", [&] { rewriteInPlace(target, filled({50, 50}, Qt::cyan)); }, path, Qt::cyan},
        {"read through a linked folder", [] {}, linkedFolder + "/target.png", Qt::cyan},
        {"rewritten behind the linked folder", [&] { rewriteInPlace(target, filled({50, 50}, Qt::magenta)); },
         linkedFolder + "/target.png", Qt::magenta},
    };
    for (const Step &step : steps) {
        step.change();
        for (int read = 0; read < 4; ++read) {
            const QImage picture = KeyImageFiles::load(step.read);
            if (!step.expected.isValid())
                EXPECT_TRUE(picture.isNull()) << step.what;
            else
                EXPECT_TRUE(!picture.isNull() && near(picture.pixelColor(1, 1), step.expected, 0)) << step.what << " read " << read;
        }
    }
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
