#include "testenvironment.h"

#include "kxlibrary/dataformatconversion.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Colours whose low bits are zero, so RGB565 holds them exactly.
const QList<QRgb> kPalette = {qRgb(0xF8, 0, 0), qRgb(0, 0xFC, 0), qRgb(0, 0, 0xF8),
                              qRgb(0xF8, 0xFC, 0xF8), qRgb(0x80, 0x40, 0x20), qRgb(0, 0, 0)};

QImage sampleImage()
{
    QImage image(3, 2, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, kPalette.at(i));
    return image;
}

// Where output pixel (x, y) comes from, written out per quarter turn (clockwise on screen),
// then the mirrors; independent of the code under test.
QRgb expectedPixel(const QImage &src, int quarterTurns, bool mirrorH, bool mirrorV, int x, int y)
{
    const int w = src.width(), h = src.height();
    const bool swapped = quarterTurns % 2 == 1;
    const int outW = swapped ? h : w, outH = swapped ? w : h;
    if (mirrorH)
        x = outW - 1 - x;
    if (mirrorV)
        y = outH - 1 - y;
    switch (quarterTurns) {
    case 1: return src.pixel(y, h - 1 - x);
    case 2: return src.pixel(w - 1 - x, h - 1 - y);
    case 3: return src.pixel(w - 1 - y, x);
    default: return src.pixel(x, y);
    }
}

QRgb decodePixel(const QByteArray &raw, QImage::Format format, int index)
{
    const auto *p = reinterpret_cast<const uchar *>(raw.constData());
    if (format == QImage::Format_RGB16) {
        const quint16 v = qFromLittleEndian<quint16>(p + index * 2);
        return qRgb((v >> 11) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3);
    }
    const uchar *px = p + index * 3;
    return format == QImage::Format_BGR888 ? qRgb(px[2], px[1], px[0]) : qRgb(px[0], px[1], px[2]);
}

struct TurnCase
{
    bool rotate;
    double angle;
    bool mirrorH, mirrorV;
    int quarterTurns; // what the case must amount to
};

TEST(DataFormatConversionTest, RawPixelsFollowTurnsAndMirrors)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/logo.png");
    ASSERT_TRUE(sampleImage().save(path));
    const QImage src = sampleImage();

    const QList<TurnCase> cases = {
        {false, 0, false, false, 0},   {false, 90, false, false, 0}, {true, 0, false, false, 0},
        {true, 90, false, false, 1},   {true, 180, false, false, 2}, {true, 270, false, false, 3},
        {true, -270, false, false, 1}, {true, -90, false, false, 3}, {true, 450.2, false, false, 1},
        {true, 89.6, false, false, 1}, {false, 0, true, true, 0},    {true, 90, true, false, 1},
        {true, 270, false, true, 3},   {false, 0, true, false, 0},
    };
    for (const QImage::Format format : {QImage::Format_RGB16, QImage::Format_BGR888, QImage::Format_RGB888}) {
        for (const TurnCase &c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << " rotate " << c.rotate << " angle " << c.angle
                                            << " mirrors " << c.mirrorH << c.mirrorV);
            const QByteArray raw = DataFormatConversion::imageToBin(path, format, c.rotate, c.angle, c.mirrorH, c.mirrorV);
            const int bpp = format == QImage::Format_RGB16 ? 2 : 3;
            ASSERT_EQ(raw.size(), 6 * bpp);
            const int outW = c.quarterTurns % 2 ? 2 : 3;
            for (int i = 0; i < 6; ++i) {
                const int x = i % outW, y = i / outW;
                EXPECT_EQ(QColor(decodePixel(raw, format, i)).name(),
                          QColor(expectedPixel(src, c.quarterTurns, c.mirrorH, c.mirrorV, x, y)).name())
                    << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(DataFormatConversionTest, RawLayoutBytesAndTransparency)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0x12, 0x34, 0x56, 0xFF));
    image.setPixel(1, 0, qRgba(0xFF, 0xFF, 0xFF, 0x00));
    EXPECT_EQ(DataFormatConversion::rawPixels(image, QImage::Format_BGR888), QByteArray("\x56\x34\x12\x00\x00\x00", 6));
    EXPECT_EQ(DataFormatConversion::rawPixels(image, QImage::Format_RGB888), QByteArray("\x12\x34\x56\x00\x00\x00", 6));
    // 0x12>>3 = 2, 0x34>>2 = 13, 0x56>>3 = 10: 00010 001101 01010 = 0x11AA, low byte first.
    EXPECT_EQ(DataFormatConversion::rawPixels(image, QImage::Format_RGB16), QByteArray("\xAA\x11\x00\x00", 4));
    EXPECT_TRUE(DataFormatConversion::imageToBin(TestEnvironment::currentHome() + QStringLiteral("/none.png"),
                                                 QImage::Format_RGB16, true, 90, false, false).isEmpty());
}

TEST(DataFormatConversionTest, GifFramesBecomeConsecutiveRawFrames)
{
    QList<QImage> frames;
    for (int i = 0; i < 3; ++i) {
        QImage frame(4, 2, QImage::Format_RGB32);
        frame.fill(kPalette.at(i));
        frame.setPixel(0, 0, kPalette.at(3));
        frames << frame;
    }
    int count = 2;
    const QByteArray two = DataFormatConversion::gifToBin(frames, count, QImage::Format_RGB16, false, true, 90.0, false, false);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(two.size(), 2 * 8 * 2);
    EXPECT_EQ(two.left(16), DataFormatConversion::imageToBin(frames.at(0), QImage::Format_RGB16, true, 90.0, false, false));
    EXPECT_EQ(two.mid(16), DataFormatConversion::imageToBin(frames.at(1), QImage::Format_RGB16, true, 90.0, false, false));
    // After a quarter turn the white corner pixel is at the top right of a 2 x 4 frame.
    EXPECT_EQ(decodePixel(two, QImage::Format_RGB16, 1), kPalette.at(3));

    count = 10;
    const QByteArray all = DataFormatConversion::gifToBin(frames, count, QImage::Format_BGR888, true, true, 180, false, false);
    EXPECT_EQ(count, 3) << "clamped to the frames there are";
    ASSERT_EQ(all.size(), 16 + 3 * 8 * 3);
    const auto *h = reinterpret_cast<const uchar *>(all.constData());
    EXPECT_EQ(qFromLittleEndian<quint32>(h), 3u);
    EXPECT_EQ(qFromLittleEndian<quint32>(h + 4), 4u);
    EXPECT_EQ(qFromLittleEndian<quint32>(h + 8), 2u);
    EXPECT_EQ(qFromLittleEndian<quint32>(h + 12), 24u);

    QList<QImage> none;
    count = 5;
    EXPECT_TRUE(DataFormatConversion::gifToBin(none, count, QImage::Format_BGR888, false, false, 0, false, false).isEmpty());
    EXPECT_EQ(count, 0);
}

TEST(DataFormatConversionTest, EncodedPicturesHonourQualityAndTurn)
{
    QImage noisy(64, 64, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    const QByteArray best = DataFormatConversion::QImageToQByteArray(noisy, "JPG", 100, false, 0, false, false);
    const QByteArray low = DataFormatConversion::QImageToQByteArray(noisy, "JPG", 20, false, 0, false, false);
    const QByteArray standard = DataFormatConversion::QImageToQByteArray(noisy, "JPG", -1, false, 0, false, false);
    ASSERT_FALSE(low.isEmpty());
    EXPECT_LT(low.size(), standard.size());
    EXPECT_LT(standard.size(), best.size());
    EXPECT_TRUE(best.startsWith("\xFF\xD8"));

    const QByteArray png = DataFormatConversion::QImageToQByteArray(sampleImage(), "PNG", -1, true, 90, true, true);
    QImage back;
    ASSERT_TRUE(back.loadFromData(png, "PNG"));
    ASSERT_EQ(back.size(), QSize(2, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(back.pixel(x, y), expectedPixel(sampleImage(), 1, true, true, x, y));

    const QByteArray fromPixmap = DataFormatConversion::QPixmapToQByteArrayUseQBuffer(QPixmap::fromImage(sampleImage()), "PNG", -1, true, 180);
    ASSERT_TRUE(back.loadFromData(fromPixmap, "PNG"));
    EXPECT_EQ(back.pixel(0, 0), sampleImage().pixel(2, 1));

    EXPECT_TRUE(DataFormatConversion::QImageToQByteArray(QImage(), "PNG", -1, false, 0, false, false).isEmpty());
    EXPECT_TRUE(DataFormatConversion::QImageToQByteArray(sampleImage(), "NO-SUCH-FORMAT", -1, false, 0, false, false).isEmpty());
}

} // namespace
