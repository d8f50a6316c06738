/*
 * Follows a key picture from the size its key needs, through the choice of format, quality, byte
 * budget and orientation, to the encoded bytes, which are decoded again to check size and colours.
 * Pictures are made on the spot: four coloured quadrants show how a picture was turned, and noise
 * that compresses badly forces the encoder to try again. The fixture hands out an encoder that
 * logs its attempts in a list and still does the real encoding. Firmware versions live in a
 * singleton shared by the whole process, which the fixture clears after each of its tests. Turns
 * and directions are tested twice, once with settings passed in directly and once through the
 * settings store.
 */
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/keyimageencoder.h"
#include "devicemodels/keyimagesize.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>
#include <QTransform>

#include <gtest/gtest.h>

#include "testenvironment.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Four solid quadrants: top-left red, top-right green, bottom-left blue, bottom-right yellow.
QImage quadrants(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    // The right and lower quadrants take the remainder of an odd size, so a width of 97 splits
    // into 48 and 49. Every pixel must be painted, because a new QImage starts with undefined
    // contents.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

// Random pixels from a fixed seed: the same picture on every run, and one that JPEG and PNG can
// hardly shrink, which is what drives the encoder through its fallbacks.
QImage noise(int width, int height, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The alpha byte is forced to 255, so the noise stays fully opaque when a test converts it
        // to a format with alpha.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    return image;
}

// The colour nearest the pixel at the centre of the top-left quadrant.
QString topLeftColour(const QImage &decoded)
{
    // The middle of the quadrant is far from the borders, where JPEG and scaling mix neighbouring
    // colours.
    const QColor c = decoded.pixelColor(decoded.width() / 4, decoded.height() / 4);
    const QList<QPair<QString, QColor>> named = {{"red", Qt::red}, {"green", Qt::green}, {"blue", Qt::blue},
                                                 {"yellow", Qt::yellow}};
    QString best;
    int bestDistance = INT_MAX;
    for (const auto &n : named) {
        // The sum of the channel differences tolerates lossy encoding: a decoded (250, 10, 5) is
        // 20 away from red but 500 from green.
        const int d = qAbs(c.red() - n.second.red()) + qAbs(c.green() - n.second.green()) + qAbs(c.blue() - n.second.blue());
        if (d < bestDistance) {
            bestDistance = d;
            best = n.first;
        }
    }
    return best;
}

// One attempt of the encoder, as it was asked for. The format name is copied, so the entry does
// not depend on the pointer passed to the callback.
struct EncodeCall
{
    QByteArray format;
    int quality;
    QImage::Format pixelFormat;
    QSize size;
};

class KeyImageTest : public ::testing::Test
{
protected:
    // The flags outlive the fixture; without this a firmware version recorded in one test would
    // change sizes and turns in the next.
    void TearDown() override { DeviceFirmwareFlags::instance().clear(); }

    // An encoder that logs each attempt and then really encodes, so its results are the usual
    // ones. It holds a pointer to the fixture and must not outlive it. Encoders made in one test
    // append to the same log, so a test that uses a second one clears the log first if it wants to
    // look at the first entry.
    KeyImageEncoder countingEncoder()
    {
        return KeyImageEncoder([this](const QImage &image, const char *format, int quality) {
            m_calls.append({QByteArray(format), quality, image.format(), image.size()});
            return KeyImageEncoder::standardEncode(image, format, quality);
        });
    }

    QList<EncodeCall> m_calls;
};

} // namespace

using KeyImageSizes = KeyImageTest;

// The size depends on model, controller, widget size and strip together, and the rows vary one of
// them at a time where it matters.
TEST_F(KeyImageSizes, PerModelControllerAndStrip)
{
    struct Case
    {
        QString model;
        QString controller;
        QSize widget;
        int strip;
        QSize expected;
    };
    // Jorsk shows the interplay: a 186x50 keypad gives 96x96 with strip 0 but 558x150 with strip
    // 1. The trailing space in one Orvo-Tebbin row is deliberate, as that name gets 64x64 where
    // the plain one gets 60x60. Unknown and empty models fall back to 96x96.
    const QList<Case> cases = {
        {"Orvo-Pirrel", "Knob", {72, 72}, 0, {176, 112}},
        {"Orvo-Pirrel", "Knob", {72, 72}, 1, {200, 112}},
        {"Orvo-Pirrel", "Keypad", {72, 72}, 1, {144, 144}},
        {"Orvo-Pirrel", "Keypad", {72, 72}, 0, {112, 112}},
        {"Tolvane", "Keypad", {186, 50}, 0, {560, 150}},
        {"Tolvane", "Keypad", {72, 72}, 0, {216, 216}},
        {"Jorsk", "Card", {186, 50}, 0, {558, 150}},
        {"Jorsk", "Keypad", {186, 50}, 1, {558, 150}},
        {"Jorsk", "Keypad", {186, 50}, 0, {96, 96}},
        {"Orvo-Lorva", "Keypad", {36, 36}, 0, {80, 80}},
        {"Orvo-Lorva", "Keypad", {36, 100}, 0, {96, 96}},
        {"Trevix[VelkorS]", "Information", {72, 72}, 0, {80, 80}},
        {"Trevix[VelkorS]", "Keypad", {72, 72}, 0, {85, 85}},
        {"Treggo_1V3", "Keypad", {72, 72}, 0, {96, 96}},
        {"Orvo-Tebbin", "Keypad", {72, 72}, 0, {60, 60}},
        {"Orvo-Tebbin ", "Keypad", {72, 72}, 0, {64, 64}},
        {"TazmerMini", "Keypad", {72, 72}, 0, {64, 64}},
        {"Tazmer", "Keypad", {72, 72}, 0, {80, 80}},
        {"QARNTazmer", "Keypad", {72, 72}, 0, {80, 80}},
        {"KeldrunDevice", "Keypad", {72, 72}, 0, {80, 80}},
        {"Brodvak", "Keypad", {72, 72}, 0, {74, 74}},
        {"Kolsvar", "Keypad", {72, 72}, 0, {70, 70}},
        {"Dumbre", "Keypad", {72, 72}, 0, {60, 60}},
        {"Pascol", "SecondaryScreen", {300, 100}, 0, {100, 100}},
        {"Hennox PRO", "Keypad", {72, 72}, 0, {64, 64}},
        {"NoSuchModel", "Knob", {300, 300}, 1, {96, 96}},
        {"", "", {}, 0, {96, 96}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utilities::getDeviceSize(c.model, c.controller, c.widget, c.strip), c.expected)
            << c.model.toStdString() << " " << c.controller.toStdString();
}

TEST_F(KeyImageSizes, LargeIconsAndFirmwarePerDevice)
{
    EXPECT_EQ(Utilities::getDeviceSize("Trevix[Velkor]", "Keypad", {72, 72}, 0), QSize(100, 100));
    Utilities::saveUseLargeIconFlags(true);
    EXPECT_EQ(Utilities::getDeviceSize("Trevix[Velkor]", "Keypad", {72, 72}, 0), QSize(126, 126));

    // Asked before any version is recorded, to pin the size a device has while its firmware is
    // unknown.
    EXPECT_EQ(Utilities::getDeviceSize("Trevix[Mundrik]", "Keypad", {72, 72}, 0, "A1"), QSize(70, 70));
    DeviceFirmwareFlags::instance().recordFirmwareVersion("Trevix[Mundrik]", "A1", "v3.0.2");
    // B2 has to be recorded after A1: the lookup without a serial number below follows the latest
    // record, and in the other order it would give 64x64.
    DeviceFirmwareFlags::instance().recordFirmwareVersion("Trevix[Mundrik]", "B2", "V2.1");
    EXPECT_EQ(Utilities::getDeviceSize("Trevix[Mundrik]", "Keypad", {72, 72}, 0, "A1"), QSize(64, 64));
    EXPECT_EQ(Utilities::getDeviceSize("Trevix[Mundrik]", "Keypad", {72, 72}, 0, "B2"), QSize(70, 70))
        << "two devices with different firmware keep their own answer";
    EXPECT_EQ(Utilities::getDeviceSize("Trevix[Mundrik]", "Keypad", {72, 72}, 0), QSize(70, 70))
        << "without a serial number the device recorded last decides";
}

TEST_F(KeyImageSizes, FirmwareFlagsAcrossThreads)
{
    // Four threads read while this one writes. What the readers get is not checked, since it
    // depends on timing; the loop is there to expose crashes and data races, and the exact answers
    // are tested once the readers have ended.
    DeviceFirmwareFlags &flags = DeviceFirmwareFlags::instance();
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        // The lambdas use stop and flags by reference, so the threads have to be joined before
        // this function leaves.
        readers.emplace_back([&] {
            while (!stop.load()) {
                (void)KeyImageSize::forKey("DunvelV3", "Keypad", {72, 72}, 0, "S1");
                (void)flags.isNewFirmware("DunvelV3", QString::number(QRandomGenerator::global()->bounded(50)));
            }
        });
    }
    // Readers and writer share the serial numbers 0 to 49, so they meet on the same entries. As 50
    // is even, a number keeps its value on each round: 1 and 51 both write false for serial number
    // 1.
    for (int i = 0; i < 2000; ++i)
        flags.setNewFirmware("DunvelV3", QString::number(i % 50), i % 2 == 0);
    // Must come before the joins, as the readers loop until they see it.
    stop = true;
    for (auto &reader : readers)
        reader.join();
    flags.setNewFirmware("DunvelV3", "S1", true);
    // Written last on purpose, so that the fallback for an unknown serial number is false while S1
    // says true.
    flags.setNewFirmware("DunvelV3", "S2", false);
    EXPECT_TRUE(flags.isNewFirmware("DunvelV3", "S1"));
    EXPECT_FALSE(flags.isNewFirmware("DunvelV3", "never-seen")) << "falls back to the device recorded last";
    flags.setNewFirmware("Trevix[Mundrik]", QString(), true); // a writer that names the model only
    // The answer for DunvelV3 turns although the write named another model, so the fallback is
    // shared between models. S2 has an entry of its own and keeps it.
    EXPECT_TRUE(flags.isNewFirmware("DunvelV3", "never-seen"));
    EXPECT_FALSE(flags.isNewFirmware("DunvelV3", "S2"));
}

using KeyImageEncoding = KeyImageTest;

TEST_F(KeyImageEncoding, FormatAndBudgetPerModel)
{
    const QImage opaque = quadrants(96, 96);
    // Every pixel is opaque here too; only the format has an alpha channel, and that alone is
    // enough to choose the PNG route.
    const QImage transparent = quadrants(96, 96, QImage::Format_ARGB32);
    const KeyImageEncoder::Settings settings;
    struct Case
    {
        QString model;
        bool alpha;
        qint32 budget;
        QByteArray format;
        int quality;
        qint32 finalBudget;
    };
    // The budget asked for is not always the one used: an opaque Tazmer picture goes from 3000
    // down to 2040, a PirrelPro one with alpha from 9000 up to 29000. An unknown model stays with
    // JPG even for a picture with alpha.
    const QList<Case> cases = {
        {"Tazmer", false, 3000, "JPG", 100, 2040},  {"QARNTazmer", false, 9000, "JPG", 100, 9000},
        {"Tazmer", true, 3000, "PNG", 50, 20000},   {"PirrelPro", true, 9000, "PNG", -1, 29000},
        {"PirrelPro", false, 9000, "JPG", 100, 9000}, {"Grelp", true, 3000, "PNG", 50, 20000},
        {"Tolvane", false, 3000, "PNG", -1, 1000000}, {"NoSuchModel", true, 2560, "JPG", 100, 2560},
    };
    for (const Case &c : cases) {
        const KeyImagePlan plan = KeyImageEncoder::plan(c.model, c.alpha ? transparent : opaque, c.budget, settings);
        EXPECT_EQ(plan.format, c.format) << c.model.toStdString();
        EXPECT_EQ(plan.quality, c.quality) << c.model.toStdString();
        EXPECT_EQ(plan.budget, c.finalBudget) << c.model.toStdString();
        // Colours are reduced beforehand in exactly those rows whose final budget is 20000.
        EXPECT_EQ(plan.reduceColours, c.finalBudget == 20000) << c.model.toStdString();
    }
}

TEST_F(KeyImageEncoding, DecodedPayloadsKeepSizeOrientationAndBudget)
{
    // The sides differ, so a quarter turn shows in the size, while a half turn or mirroring shows
    // only in the corner colour. Turned clockwise by 90 the top-left corner becomes blue, by 180
    // yellow and by 270 green.
    const QImage picture = quadrants(100, 60);
    struct Case
    {
        QString model;
        int globalAngle;
        int direction;
        bool newFirmware;
        QString topLeft;
        QSize size;
    };
    // In the second row the turn by 90 puts green at the bottom right, and mirroring both ways
    // then brings it to the top left. Done without the mirroring, the corner would be blue.
    const QList<Case> cases = {
        {"VelkorV3", 0, 0, false, "yellow", {100, 60}},       // mirrored both ways
        {"VelkorV3", 90, 0, false, "green", {60, 100}},       // turned 90, then mirrored
        {"VelkorV3", -90, 0, false, "yellow", {100, 60}},     // a negative angle turns nothing
        {"Trevix[Velkor]", 90, 0, false, "red", {100, 60}},   // not in any row
        {"Marvek", 0, 0, false, "red", {100, 60}},            // turned by 0
        {"Trevix[VelkorS]", 0, 0, false, "green", {60, 100}}, // 270
        {"Treggo-1", 0, 0, false, "blue", {60, 100}},         // 90
        {"Orvo-Tebbin ", 0, 0, false, "blue", {60, 100}},
        {"Orvo-Tebbin", 0, 0, false, "red", {100, 60}},
        {"Kolsvar", 0, 0, false, "yellow", {100, 60}},        // 180
        {"Sorvand", 0, 0, false, "yellow", {100, 60}},
        {"Sor-vand", 0, 0, false, "green", {60, 100}},
        {"VarnokProEU", 0, 0, false, "blue", {60, 100}},
        {"Gravlo", 0, 0, false, "red", {100, 60}},
        {"Gravlo", 0, 1, false, "yellow", {100, 60}},
        {"DunvelV3", 0, 0, false, "red", {100, 60}},
        {"DunvelV3", 0, 0, true, "green", {60, 100}},
    };
    const KeyImageEncoder encoder;
    for (const Case &c : cases) {
        // Fresh settings for each case, so no angle or direction carries over from the row before.
        KeyImageEncoder::Settings settings;
        settings.globalAngle = c.globalAngle;
        settings.direction = c.direction;
        settings.newFirmware = c.newFirmware;
        const KeyImageEncoder::Result result = encoder.encode(c.model, picture, 9000, settings);
        ASSERT_TRUE(result.fitted) << c.model.toStdString();
        EXPECT_LE(result.bytes.size(), 9000);
        EXPECT_TRUE(result.bytes.startsWith("\xFF\xD8")) << "JPEG signature for " << c.model.toStdString();
        const QImage decoded = QImage::fromData(result.bytes);
        // Checked before the colour is read, because a null image has no pixel to sample.
        ASSERT_FALSE(decoded.isNull()) << c.model.toStdString();
        EXPECT_EQ(decoded.size(), c.size) << c.model.toStdString() << " angle " << c.globalAngle;
        EXPECT_EQ(topLeftColour(decoded), c.topLeft) << c.model.toStdString() << " angle " << c.globalAngle;
    }
}

TEST_F(KeyImageEncoding, SettingsStoreDrivesTheTurns)
{
    QImage picture = quadrants(100, 60);
    // The same turn as the VelkorV3 row with angle 90 in the table test, this time read from the
    // store.
    Utilities::setSettingsValue("RotationAngle/angle", 90);
    QImage decoded = QImage::fromData(Utilities::getImageByteArrayData("VelkorV3", "SN1", picture, 9000));
    EXPECT_EQ(decoded.size(), QSize(60, 100));
    EXPECT_EQ(topLeftColour(decoded), QStringLiteral("green"));

    // The per-device turn stretches the picture back to its size.
    Utilities::setSettingsValue("RotationAngle/NoSuchModelSN1", 90);
    decoded = QImage::fromData(Utilities::getImageByteArrayData("NoSuchModel", "SN1", picture, 9000));
    // Blue in the corner proves the turn by 90, the unchanged size that the result was stretched
    // from 60x100 back to 100x60.
    EXPECT_EQ(decoded.size(), QSize(100, 60));
    EXPECT_EQ(topLeftColour(decoded), QStringLiteral("blue"));
    // The stored key is the model name followed by the serial number, so SN2 has no turn of its
    // own. The global angle is still 90 here and does not touch this model.
    decoded = QImage::fromData(Utilities::getImageByteArrayData("NoSuchModel", "SN2", picture, 9000));
    EXPECT_EQ(topLeftColour(decoded), QStringLiteral("red"));

    // For Gravlo, direction 1 is a half turn, which keeps 100x60 and is visible in the colour
    // only.
    Utilities::setSettingsValue("Direction", 1);
    decoded = QImage::fromData(Utilities::getImageByteArrayData("Gravlo", "SN1", picture, 9000));
    EXPECT_EQ(topLeftColour(decoded), QStringLiteral("yellow"));

    DeviceFirmwareFlags::instance().recordFirmwareVersion("PennoxE", "P2", "FW_V2_01");
    // P1 is recorded last, so asking for P2 afterwards shows that its own entry is used and not
    // the latest one.
    DeviceFirmwareFlags::instance().recordFirmwareVersion("PennoxE", "P1", "FW_V25_01");
    decoded = QImage::fromData(Utilities::getImageByteArrayData("PennoxE", "P1", picture, 9000));
    EXPECT_EQ(topLeftColour(decoded), QStringLiteral("green"));
    decoded = QImage::fromData(Utilities::getImageByteArrayData("PennoxE", "P2", picture, 9000));
    EXPECT_EQ(topLeftColour(decoded), QStringLiteral("red")) << "another device of the model keeps its own firmware";
    EXPECT_EQ(picture.size(), QSize(100, 60)) << "the caller's image is never changed";
}

TEST_F(KeyImageEncoding, QualityFallsUntilThePayloadFits)
{
    const QImage photoLike = noise(96, 96);
    const KeyImageEncoder encoder = countingEncoder();
    const KeyImageEncoder::Result result = encoder.encode("NoSuchModel", photoLike, 3000, {});
    // At least two attempts are needed for a step in quality to exist; it also protects the
    // first() below.
    ASSERT_GE(m_calls.size(), 2);
    // Quality drops by 2 from one attempt to the next, 100, 98, 96 and so on. The comparison stops
    // before the attempt with quality -1, which belongs to the fallback after the JPEG steps.
    for (int i = 0; i + 1 < m_calls.size() && m_calls.at(i + 1).quality != -1; ++i)
        EXPECT_EQ(m_calls.at(i).quality - 2, m_calls.at(i + 1).quality);
    EXPECT_EQ(m_calls.first().quality, 100);
    EXPECT_EQ(result.encodes, m_calls.size());
    // Both outcomes are allowed, but nothing in between: either the payload is within the budget
    // or there is none.
    if (result.fitted)
        EXPECT_LE(result.bytes.size(), 3000);
    else
        EXPECT_TRUE(result.bytes.isEmpty());
}

TEST_F(KeyImageEncoding, ReducedColoursForTheTransparentPngRoute)
{
    const QImage transparent = noise(96, 96).convertToFormat(QImage::Format_ARGB32);
    const KeyImageEncoder::Result result = countingEncoder().encode("Tazmer", transparent, 3000, {});
    ASSERT_FALSE(m_calls.isEmpty());
    EXPECT_EQ(m_calls.first().format, QByteArray("PNG"));
    EXPECT_EQ(m_calls.first().quality, 50);
    // The picture comes in with 8 bits per channel and already has 4 when the first attempt is
    // made, so the reduction happens before encoding and not as a fallback.
    EXPECT_EQ(m_calls.first().pixelFormat, QImage::Format_ARGB4444_Premultiplied);
    EXPECT_EQ(result.budget, 20000);
    // Whether noise fits into 20000 bytes is left open; if it does, it must be a PNG of the full
    // size.
    if (!result.bytes.isEmpty()) {
        EXPECT_LE(result.bytes.size(), 20000);
        EXPECT_TRUE(result.bytes.startsWith("\x89PNG"));
        EXPECT_EQ(QImage::fromData(result.bytes).size(), QSize(96, 96));
    }

    // The second encoder writes to the same log, and first() would otherwise still show the Tazmer
    // attempt.
    m_calls.clear();
    countingEncoder().encode("PirrelPro", transparent, 9000, {});
    EXPECT_EQ(m_calls.first().quality, -1);
    EXPECT_EQ(m_calls.first().pixelFormat, transparent.format()) << "only the 20000-byte route reduces colours first";
}

TEST_F(KeyImageEncoding, OversizedPicturesAreNeverReturnedAsFitting)
{
    const QImage picture = noise(96, 96);
    // Small enough that full detail never fits, large enough for a smoothed picture.
    const KeyImageEncoder::Result reduced = countingEncoder().encode("NoSuchModel", picture, 900, {});
    EXPECT_GE(reduced.encodes, 51) << "50 JPEG qualities and the reduced-colour try come first";
    // The qualities run from 100 down to 2 in steps of 2, which makes 50 attempts; the one at
    // index 49 has 100 - 2 * 49 = 2.
    EXPECT_EQ(m_calls.at(49).quality, 2);
    EXPECT_EQ(m_calls.at(50).quality, -1);
    EXPECT_EQ(m_calls.at(50).pixelFormat, QImage::Format_ARGB4444_Premultiplied);
    ASSERT_TRUE(reduced.fitted);
    // Getting below 900 bytes costs detail, and the flag tells the caller so, although the pixel
    // size is the same.
    EXPECT_TRUE(reduced.reducedDetail);
    EXPECT_LE(reduced.bytes.size(), 900);
    EXPECT_EQ(QImage::fromData(reduced.bytes).size(), QSize(96, 96)) << "the device still gets its pixel size";

    // Emptied so that the count of the next result can be compared with the log alone.
    m_calls.clear();
    const KeyImageEncoder::Result impossible = countingEncoder().encode("NoSuchModel", picture, 10, {});
    EXPECT_FALSE(impossible.fitted);
    EXPECT_TRUE(impossible.bytes.isEmpty()) << "an empty payload makes the caller skip the key";
    EXPECT_EQ(impossible.encodes, m_calls.size());
    // Caps the whole search: after the 51 attempts above, at most 9 more may go into reducing
    // detail before the encoder gives up.
    EXPECT_LE(impossible.encodes, 60);
}

namespace {

// A Qt message handler is a plain function and cannot capture anything, so the list has to be
// reachable without an object. It lives as long as the process, and a test clears it before use.
QStringList &capturedMessages()
{
    static QStringList messages;
    return messages;
}

// Nothing is passed on to the previous handler, so messages do not reach the console while this
// one is installed.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message) { capturedMessages().append(message); }

} // namespace

TEST_F(KeyImageEncoding, APictureFarLargerThanItsKeyIsScaledToTheKeyFirst)
{
    const QImage huge = noise(4000, 4000);
    const QSize key = KeyImageSize::forKey(QStringLiteral("VelkorV3"), QStringLiteral("Keypad"), QSize(), 0);
    // An empty size would make the comparisons below meaningless.
    ASSERT_FALSE(key.isEmpty());
    const KeyImageEncoder::Result result = countingEncoder().encode(QStringLiteral("VelkorV3"), huge, 9000, {});
    ASSERT_TRUE(result.fitted);
    // VelkorV3 only mirrors when no angle is set, so width and height are not swapped and the key
    // size can be compared directly.
    EXPECT_EQ(QImage::fromData(result.bytes).size(), key);
    ASSERT_FALSE(m_calls.isEmpty());
    EXPECT_EQ(m_calls.first().size, key) << "not one encoding at full size";

    KeyImageEncoder::Settings settings;
    // The unknown model would get 96x96 by itself, so 50x40 can only come from the settings. A
    // square picture becomes 50x40 as well, which means it is stretched and does not keep its
    // proportions.
    settings.keySize = QSize(50, 40);
    const KeyImageEncoder::Result sized = KeyImageEncoder().encode(QStringLiteral("NoSuchModel"), huge, 9000, settings);
    ASSERT_TRUE(sized.fitted);
    EXPECT_EQ(QImage::fromData(sized.bytes).size(), QSize(50, 40));
}

TEST_F(KeyImageEncoding, ANullOrEmptyPictureIsNotFitted)
{
    // Qt turns a size with a zero width into a null image, so both pictures have no pixels,
    // although the second was given a format and a height.
    for (const QImage &picture : {QImage(), QImage(0, 10, QImage::Format_RGB32)}) {
        m_calls.clear();
        const KeyImageEncoder::Result result = countingEncoder().encode(QStringLiteral("VelkorV3"), picture, 9000, {});
        EXPECT_FALSE(result.fitted);
        EXPECT_TRUE(result.bytes.isEmpty());
        // The picture is turned down before the encoder is called at all, not after a failed
        // attempt.
        EXPECT_EQ(result.encodes, 0);
        EXPECT_TRUE(m_calls.isEmpty());
    }
}

TEST_F(KeyImageEncoding, OversizedPicturesAreLogged)
{
    capturedMessages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const KeyImageEncoder::Result result = KeyImageEncoder().encode("NoSuchModel", noise(96, 96), 10, {});
    // The handler applies to the whole process, so it is put back before the first check, where an
    // ASSERT could leave the test with it still installed.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(result.bytes.isEmpty());
    // The exact count also protects the two at() calls; any other Qt message during the encoding
    // would make it fail.
    ASSERT_EQ(capturedMessages().size(), 2);
    EXPECT_TRUE(capturedMessages().at(0).startsWith(QStringLiteral("Key image size sent to the device:")));
    // The line reports the last attempt, which has quality -1 and is still a JPG.
    EXPECT_TRUE(capturedMessages().at(0).endsWith(QStringLiteral(":: -1 :: JPG")));
    EXPECT_TRUE(capturedMessages().at(1).contains(QStringLiteral("nothing is sent")));
}

TEST_F(KeyImageEncoding, TurnedEncoderOfOneModel)
{
    QImage picture = quadrants(100, 60);
    // A model this encoder does not handle gives no bytes, even with a turn requested and a
    // generous budget.
    EXPECT_TRUE(Utilities::getImageByteArrayDataFormat("Tolvane", picture, 1, 9000).isEmpty());
    const QImage turned = QImage::fromData(Utilities::getImageByteArrayDataFormat("TULKARO", picture, 1, 9000));
    EXPECT_EQ(turned.size(), QSize(60, 100));
    // Green in the corner means a turn by 270; the swapped size alone would fit 90 as well.
    EXPECT_EQ(topLeftColour(turned), QStringLiteral("green"));
    const QImage straight = QImage::fromData(Utilities::getImageByteArrayDataFormat("TULKARO", picture, 0, 9000));
    EXPECT_EQ(straight.size(), QSize(100, 60));
    EXPECT_EQ(topLeftColour(straight), QStringLiteral("red"));
}

TEST_F(KeyImageEncoding, SmallHelpers)
{
    const QImage picture = noise(64, 64);
    // A result above the limit is dropped as a whole: 64x64 noise can't fit into 100 bytes, but it
    // does fit into 1 << 20, which is 1048576.
    EXPECT_TRUE(tryCompressWithFormat(picture, "PNG", -1, 100).isEmpty());
    EXPECT_TRUE(tryCompressWithFormat(picture, "PNG", -1, 1 << 20).startsWith("\x89PNG"));

    QByteArray bytes("payload");
    const QString missing = TestEnvironment::currentHome() + QStringLiteral("/no/such/folder/file.bin");
    writeByteArrayToFile(missing, bytes);
    // Writing into a missing folder neither creates the folder nor reports an error to the caller;
    // the file is simply not there.
    EXPECT_FALSE(QFile::exists(missing));
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/file.bin");
    writeByteArrayToFile(path, bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// The quarter turns of the key pictures give exactly the pixels and metadata of Qt's own turn,
// for the 32-bit formats the composition hands over, at sizes that do and do not fill whole
// tiles; other formats keep Qt's turn.
TEST(KeyImageQuarterTurn, GivesThePixelsOfQtsTurn)
{
    for (int angle : {90, 270}) {
        for (const QSize size : {QSize(96, 96), QSize(97, 95), QSize(80, 83), QSize(3, 2), QSize(1, 9), QSize(144, 112)}) {
            for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                          QImage::Format_RGB888}) {
                // The seed changes with width and angle, so a mix-up between cases can't pass by
                // comparing equal pictures.
                QImage picture = noise(size.width(), size.height(), quint32(size.width() * 31 + angle)).convertToFormat(format);
                // The two resolutions differ so that exchanging them would be noticed.
                picture.setDotsPerMeterX(3780);
                picture.setDotsPerMeterY(2835);
                picture.setText(QStringLiteral("Source"), QStringLiteral("key"));
                KeyImagePlan plan;
                // The plan is filled in by hand with the rotation switched on, so the turn is
                // tested for each angle and format without depending on what some model asks for.
                plan.orientation = {true, angle, false};
                const QImage ours = KeyImageEncoder::prepare(picture, plan, {});
                QTransform transform;
                transform.rotate(angle);
                const QImage reference = picture.transformed(transform, Qt::SmoothTransformation);
                // A quarter turn swaps the sides, 97x95 becoming 95x97. Checked first and with
                // ASSERT, as comparing pixels of different sizes would say little.
                ASSERT_EQ(ours.size(), QSize(size.height(), size.width())) << angle << " " << format;
                EXPECT_EQ(ours.format(), reference.format()) << angle << " " << format;
                EXPECT_TRUE(ours == reference) << angle << " " << size.width() << "x" << size.height() << " " << format;
                EXPECT_EQ(ours.dotsPerMeterX(), reference.dotsPerMeterX());
                EXPECT_EQ(ours.dotsPerMeterY(), reference.dotsPerMeterY());
                EXPECT_EQ(ours.text(QStringLiteral("Source")), reference.text(QStringLiteral("Source")));
            }
        }
    }
}

// A turned picture whose pixels are all opaque goes to the encoder as RGB32 (the same pixels,
// no second look at every alpha); one translucent pixel anywhere, in a whole tile or in the
// rows and columns past the last tile, keeps it premultiplied. Either way the encoder gets
// the pixels of the turn.
TEST_F(KeyImageEncoding, ATurnedPictureIsOpaqueOnlyWhenEveryPixelIs)
{
    const QString model = QStringLiteral("Trevix[VelkorSV3]");
    // If this model stopped turning its pictures, the cases below would no longer reach the code
    // they are meant for.
    ASSERT_TRUE(KeyImageEncoder::plan(model, noise(96, 96), 9000, {}).orientation.rotate);
    const struct
    {
        const char *name;
        QSize size;
        QPoint translucent; // (-1, -1): none
    } cases[] = {
        {"opaque", {96, 96}, {-1, -1}},
        {"inside a tile", {96, 96}, {41, 17}},
        {"last corner", {96, 96}, {95, 95}},
        {"first corner", {96, 96}, {0, 0}},
        {"column past the tiles", {95, 94}, {94, 10}},
        {"row past the tiles", {95, 94}, {10, 93}},
        {"column of the narrow tiles", {95, 94}, {4, 10}},
        {"narrow tiles, row past them", {95, 94}, {4, 93}},
        {"opaque, partial tiles", {95, 94}, {-1, -1}},
    };
    for (const auto &c : cases) {
        QImage picture = noise(c.size.width(), c.size.height()).convertToFormat(QImage::Format_ARGB32);
        if (c.translucent.x() >= 0)
            picture.setPixel(c.translucent, qRgba(200, 100, 50, 128));
        // The translucent pixel is set before this conversion, so its colour is scaled by its
        // alpha: a red of 200 at alpha 128 becomes about 100. Set afterwards, it would not be a
        // valid premultiplied value.
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const KeyImageEncoder::Settings settings;
        // The turned picture as prepare gives it, before the encoder decides whether it may go out
        // as opaque.
        const QImage expected = KeyImageEncoder::prepare(picture, KeyImageEncoder::plan(model, picture, 9000, settings), settings);
        QList<QImage> seen;
        // The shared counting encoder keeps only format and size, while here the pixels themselves
        // are needed. The list is captured by reference and so is declared first.
        const KeyImageEncoder encoder([&](const QImage &image, const char *format, int quality) {
            seen.append(image);
            return KeyImageEncoder::standardEncode(image, format, quality);
        });
        encoder.encode(model, picture, 9000, settings);
        ASSERT_FALSE(seen.isEmpty()) << c.name;
        const bool opaque = c.translucent.x() < 0;
        EXPECT_EQ(seen.first().format(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied) << c.name;
        // QImage compares the format too, so an RGB32 picture is converted back first. That loses
        // nothing, as its alpha simply becomes 255 everywhere.
        EXPECT_TRUE(seen.first().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected) << c.name;
        EXPECT_EQ(seen.first().dotsPerMeterX(), expected.dotsPerMeterX()) << c.name;
    }
}
