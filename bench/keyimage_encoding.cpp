// Time to compose and encode one key image of 96 x 96 pixels within 3000 bytes, the request
// the key image composition makes for most models, for three kinds of picture. Reports the
// encodes each image needed, the payload size and how many needed reduced detail. Also the
// PNG writers side by side on 80 x 80 Tazmer keys, and the key's writer on a key whose title
// changes on every call.
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/keyimageencoder.h"
#include "keyimages/keypngwriter.h"
#include "support/benchmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>


namespace {

constexpr int kSide = 96;
constexpr qint32 kBudget = 3000;

QImage photo()
{
    // Smooth shapes with fine grain, like a downscaled photograph.
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kSide);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(230, 180, 120));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(30, 35, 22);
    sun.setColorAt(0, QColor(255, 240, 200));
    sun.setColorAt(1, Qt::transparent);
    painter.fillRect(image.rect(), sun);
    painter.setBrush(QColor(30, 70, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(70, 110), 60, 45);
    painter.end();
    QRandomGenerator random(11);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const QColor c = image.pixelColor(x, y);
            const int grain = int(random.bounded(17)) - 8;
            image.setPixelColor(x, y, QColor(qBound(0, c.red() + grain, 255), qBound(0, c.green() + grain, 255),
                                             qBound(0, c.blue() + grain, 255)));
        }
    }
    return image;
}

QImage flatIcon()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(QColor(32, 32, 36));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 120, 255));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(18, 14, 60, 52), 10, 10);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(48, 40), 12, 12);
    return image;
}

QImage noise()
{
    QRandomGenerator random(5);
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    return image;
}

// The key image as the composition makes it: background picture, then the title at its foot.
QImage withTitle(const QImage &background, const QString &title)
{
    QImage key = background.copy();
    QPainter painter(&key);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(0, key.height() - 22, key.width(), 20), Qt::AlignCenter, title);
    return key;
}

QImage compose(const QImage &background)
{
    return withTitle(background, QStringLiteral("Record"));
}

void run(benchmark::State &state, const QImage &background)
{
    const KeyImageEncoder encoder;
    const KeyImageEncoder::Settings settings;
    qint64 encodes = 0, bytes = 0, reduced = 0, images = 0;
    for (auto _ : state) {
        const QImage key = compose(background);
        const KeyImageEncoder::Result result = encoder.encode(QStringLiteral("Trevix[VelkorSV3]"), key, kBudget, settings);
        benchmark::DoNotOptimize(result.bytes.constData());
        encodes += result.encodes;
        bytes += result.bytes.size();
        reduced += result.reducedDetail ? 1 : 0;
        ++images;
    }
    state.counters["encodes_per_image"] = benchmark::Counter(double(encodes) / double(qMax<qint64>(1, images)));
    state.counters["payload_bytes"] = benchmark::Counter(double(bytes) / double(qMax<qint64>(1, images)));
    state.counters["reduced_detail"] = benchmark::Counter(double(reduced) / double(qMax<qint64>(1, images)));
}

// The whole call the composition makes, with its settings-store reads (rotation records).
void BM_KeyImagePhotoThroughUtilities(benchmark::State &state)
{
    const QImage background = photo();
    qint64 bytes = 0, images = 0;
    for (auto _ : state) {
        QImage key = compose(background);
        const QByteArray payload =
            Utilities::getImageByteArrayData(QStringLiteral("Trevix[VelkorSV3]"), QStringLiteral("SN"), key, kBudget);
        benchmark::DoNotOptimize(payload.constData());
        bytes += payload.size();
        ++images;
    }
    state.counters["payload_bytes"] = benchmark::Counter(double(bytes) / double(qMax<qint64>(1, images)));
}

void BM_KeyImagePhoto(benchmark::State &state) { run(state, photo()); }
void BM_KeyImageFlatIcon(benchmark::State &state) { run(state, flatIcon()); }
void BM_KeyImageNoise(benchmark::State &state) { run(state, noise()); }

// PNG keys as a Tazmer gets them (a composed key, premultiplied ARGB, opaque): Qt's writer at
// its default against the key's own writer, the same pictures side by side. Argument: picture
// (0 flat, 1 photo, 2 noise).
QImage pngKeyPicture(int kind)
{
    const QImage background = kind == 0 ? flatIcon() : kind == 1 ? photo() : noise();
    return compose(background).scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const char *const kPngKinds[] = {"flat", "photo", "noise"};

void BM_PngKey_QtWriter(benchmark::State &state)
{
    const QImage key = pngKeyPicture(int(state.range(0)));
    state.SetLabel(kPngKinds[state.range(0)]);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray png = KeyImageEncoder::standardEncode(key, "PNG", -1);
        benchmark::DoNotOptimize(png.constData());
        bytes = png.size();
    }
    state.counters["payload_bytes"] = double(bytes);
}

void BM_PngKey_KeyPngWriter(benchmark::State &state)
{
    const QImage key = pngKeyPicture(int(state.range(0)));
    state.SetLabel(kPngKinds[state.range(0)]);
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new picture each time: nothing kept from the last one.
        state.PauseTiming();
        KeyPngWriter::forgetKeptStripes();
        state.ResumeTiming();
        const QByteArray png = KeyPngWriter::encode(key, -1);
        benchmark::DoNotOptimize(png.constData());
        bytes = png.size();
    }
    state.counters["payload_bytes"] = double(bytes);
}

// The key's own writer on a Tazmer key whose title changes on every call, a new title each
// time as a plug-in's counter sets it: the key half turned as the model takes it, so the
// title is in the top rows. The title is drawn outside the timing.
void BM_PngKey_KeyPngWriterTitleChanges(benchmark::State &state)
{
    const QImage background = pngKeyPicture(int(state.range(0)));
    state.SetLabel(kPngKinds[state.range(0)]);
    KeyPngWriter::forgetKeptStripes();
    qint64 bytes = 0, images = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QImage key = withTitle(background, QString::number(images)).mirrored(true, true);
        state.ResumeTiming();
        const QByteArray png = KeyPngWriter::encode(key, -1);
        benchmark::DoNotOptimize(png.constData());
        bytes += png.size();
        ++images;
    }
    state.counters["payload_bytes"] = double(bytes) / double(qMax<qint64>(1, images));
}

} // namespace

BENCHMARK(BM_PngKey_QtWriter)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngKey_KeyPngWriter)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngKey_KeyPngWriterTitleChanges)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyImagePhoto)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyImageFlatIcon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyImageNoise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyImagePhotoThroughUtilities)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QGuiApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
