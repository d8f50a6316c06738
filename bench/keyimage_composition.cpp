// CPU time of a key's image from its state picture to the device payload: the 144 x 144
// state picture read and scaled into the key, the title drawn, the record encoded within the
// still limit, for three kinds of picture, on the Tazmer (80 x 80 keys, PNG: a composed key has
// an alpha channel) and on a JPEG model (Trevix[VelkorSV3], 96 x 96). Three kinds of run:
//  - _NewTitle: the title a plug-in sets changes on every call, as a counter or a clock does
//    (bench/keyimage_vs_pillow.sh sets its flat and noise cases beside the same work in Pillow;
//    the counter "quality" is the JPEG quality the last payload was fitted at, -1 for PNG);
//  - _ColdCaches: the decoded pictures, titles and glyphs are dropped before every call;
//  - _CacheHit: the same title again, every cache warm.
// A page of 32 different keys (each with a new title); the cached variant of the key image,
// hit against miss; and the title alone (also known glyphs in a colour never drawn).
#include "devicemodels/keyimageencoder.h"
#include "keyimages/keyimagefilecache.h"
#include "keyimages/keyjpegwriter.h"
#include "../tests/support/devicecontrollertestsupport.h"
#include "keyimages/keytitlepainter.h"
#include "keyimages/pluginimagedecoder.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <memory>

namespace {

constexpr int kSide = 144;
constexpr int kStillLimit = 9000; // the byte budget of a key's still image
const QString kTazmer = QStringLiteral("Tazmer");              // 80 x 80 keys, PNG
const QString kJpegModel = QStringLiteral("Trevix[VelkorSV3]"); // 96 x 96 keys, JPEG

QImage flat(int seed)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(QColor(32, 32, 36));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((seed * 37) % 360, 220, 240));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(27, 21, 90, 78), 15, 15);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(72, 60), 18, 18);
    return image;
}

QImage photo(int seed)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kSide);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(230, 180, 120));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(45, 52, 33);
    sun.setColorAt(0, QColor(255, 240, 200));
    sun.setColorAt(1, Qt::transparent);
    painter.fillRect(image.rect(), sun);
    painter.setBrush(QColor(30, 70, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(105, 165), 90, 68);
    painter.end();
    QRandomGenerator random(quint32(11 + seed));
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

QImage noise(int seed)
{
    QRandomGenerator random(quint32(5 + seed));
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// A scene folder with the pictures and keys of the model that show them, titled.
class Page
{
public:
    Page(const QString &folder, const QString &model)
        : m_folder(folder)
    {
        QDir().mkpath(m_folder + QStringLiteral("/Images"));
        m_device.setCurrentDeviceUUID(model);
    }

    // The key's state title; an empty one shows the title a plug-in sets (setTmpDisplayString).
    KXActionCanvasLabel &addKey(const QImage &picture, int location, bool ownTitle = true)
    {
        const QString name = QStringLiteral("key%1.png").arg(location);
        picture.save(m_folder + QStringLiteral("/Images/") + name, "PNG");
        auto key = std::make_unique<KXActionCanvasLabel>(ControllerTest::controllerOf(&m_device));
        key->setLocation(location);
        key->setCurrentProfilePath(m_folder);
        ActionData action;
        action.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
        action.States = QJsonArray{QJsonObject{{"Image", name}, {"Title", ownTitle ? QStringLiteral("Key %1").arg(location) : QString()},
                                               {"FontFamily", "DejaVu Sans"}, {"FontSize", 10}}};
        key->setActionData(action);
        m_keys.push_back(std::move(key));
        return *m_keys.back();
    }

    std::vector<std::unique_ptr<KXActionCanvasLabel>> &keys() { return m_keys; }

private:
    QString m_folder;
    KXDevice m_device;
    std::vector<std::unique_ptr<KXActionCanvasLabel>> m_keys;
};

QString benchFolder(const char *name)
{
    return QDir::tempPath() + QStringLiteral("/trevix-bench-%1-%2").arg(QString::fromLatin1(name)).arg(QCoreApplication::applicationPid());
}

enum class Run { NewTitle, ColdCaches, CacheHit };

void dropCaches()
{
    KeyImageFileCache::instance().clear();
    KeyTitlePainter::forgetCachedTitles();
    PluginImageDecoder::forgetDecodedPictures();
}

void composeAndEncode(benchmark::State &state, QImage (*picture)(int), const char *name, const QString &model, Run run)
{
    const QString folder = benchFolder(name) + model.left(6);
    Page page(folder, model);
    KXActionCanvasLabel &key = page.addKey(picture(0), 1, run == Run::CacheHit);
    qint64 bytes = 0, records = 0, count = 0;
    for (auto _ : state) {
        if (run == Run::ColdCaches)
            dropCaches();
        if (run != Run::CacheHit)
            static_cast<DeviceViewSceneKey &>(key).setTmpDisplayString(QStringLiteral("Count %1").arg(++count));
        const ImageStruct record = static_cast<DeviceViewSceneKey &>(key).getThisImageDataStruct(nullptr);
        benchmark::DoNotOptimize(record.payload.constData());
        bytes += record.payload.size();
        ++records;
    }
    state.counters["payload_bytes"] = benchmark::Counter(double(bytes) / double(qMax<qint64>(1, records)));
    // The quality the key's last image was fitted at (outside the timing): the key keeps it
    // to itself, so its picture is fitted once more the way the key fits it.
    const KeyImageEncoder::Result fitted = KeyImageEncoder(KeyJpegWriter::encodeForKey)
                                               .encode(model, key.getThisImage(true), kStillLimit, KeyImageEncoder::Settings());
    state.counters["quality"] = fitted.format == "PNG" ? -1.0 : double(fitted.quality);
    QDir(folder).removeRecursively();
}

QImage (*const kPictures[])(int) = {flat, photo, noise};
const char *const kPictureNames[] = {"flat", "photo", "noise"};

// Arguments: picture (0 flat, 1 photo, 2 noise), model (0 Tazmer, 1 JPEG model).
template <Run run>
void BM_ComposeAndEncodeKey(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString model = state.range(1) == 0 ? kTazmer : kJpegModel;
    state.SetLabel(QStringLiteral("%1 %2").arg(QLatin1String(kPictureNames[kind]), model).toStdString());
    composeAndEncode(state, kPictures[kind], kPictureNames[kind], model, run);
}

void BM_ComposeAndEncodeKey_NewTitle(benchmark::State &state) { BM_ComposeAndEncodeKey<Run::NewTitle>(state); }
void BM_ComposeAndEncodeKey_ColdCaches(benchmark::State &state) { BM_ComposeAndEncodeKey<Run::ColdCaches>(state); }
void BM_ComposeAndEncodeKey_CacheHit(benchmark::State &state) { BM_ComposeAndEncodeKey<Run::CacheHit>(state); }

// 32 keys, each its own picture (flat, photo and noise in turn) and a new title each time, the
// records of a page. Argument: model (0 Tazmer, 1 JPEG model).
void BM_PreparePage32_NewTitles(benchmark::State &state)
{
    const QString model = state.range(0) == 0 ? kTazmer : kJpegModel;
    state.SetLabel(model.toStdString());
    const QString folder = benchFolder("page") + model.left(6);
    Page page(folder, model);
    QImage (*const kinds[])(int) = {flat, photo, flat, noise};
    for (int i = 0; i < 32; ++i)
        page.addKey(kinds[i % 4](i), i + 1, false);
    int count = 0;
    for (auto _ : state) {
        ++count;
        for (auto &key : page.keys()) {
            static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString(QStringLiteral("%1 %2").arg(key->getLocation()).arg(count));
            const ImageStruct record = static_cast<DeviceViewSceneKey &>(*key).getThisImageDataStruct(nullptr);
            benchmark::DoNotOptimize(record.payload.constData());
        }
    }
    QDir(folder).removeRecursively();
}

// The title alone on a 96 x 96 key: a title never drawn before (a counter: its glyphs are
// known after the first calls), a title of glyphs never drawn before (caches dropped), and the
// same title again.
void drawTitle(benchmark::State &state, Run run)
{
    KeyTitleStyle style;
    style.family = QStringLiteral("DejaVu Sans");
    style.pointSize = 10;
    QImage key(96, 96, QImage::Format_ARGB32_Premultiplied);
    key.fill(QColor(30, 60, 90));
    int count = 0;
    for (auto _ : state) {
        if (run == Run::ColdCaches)
            KeyTitlePainter::forgetCachedTitles();
        const QString text = run == Run::CacheHit ? QStringLiteral("Record") : QStringLiteral("Count %1").arg(++count);
        KeyTitlePainter::draw(&key, text, style, true, KeyTitlePainter::OutlineKind::Inverse);
        benchmark::DoNotOptimize(key.constBits());
    }
}

// Glyphs drawn before, but in a title colour never drawn (as when a key's title colour is
// changed in the editor, or a plug-in's key turns red): the glyph outlines are known, their
// strokes and faces in the new colours are not.
void BM_DrawTitle_KnownGlyphsNewColour(benchmark::State &state)
{
    KeyTitleStyle style;
    style.family = QStringLiteral("DejaVu Sans");
    style.pointSize = 10;
    QImage key(96, 96, QImage::Format_ARGB32_Premultiplied);
    key.fill(QColor(30, 60, 90));
    KeyTitlePainter::forgetCachedTitles();
    KeyTitlePainter::draw(&key, QStringLiteral("Record"), style, true, KeyTitlePainter::OutlineKind::Inverse);
    quint32 count = 0;
    for (auto _ : state) {
        ++count;
        style.colour = QColor::fromRgb(0xFF000000u | ((count * 2654435761u) & 0xFFFFFFu));
        KeyTitlePainter::draw(&key, QStringLiteral("Record"), style, true, KeyTitlePainter::OutlineKind::Inverse);
        benchmark::DoNotOptimize(key.constBits());
    }
}

void BM_DrawTitle_New(benchmark::State &state) { drawTitle(state, Run::NewTitle); }
void BM_DrawTitle_ColdGlyphs(benchmark::State &state) { drawTitle(state, Run::ColdCaches); }
void BM_DrawTitle_CacheHit(benchmark::State &state) { drawTitle(state, Run::CacheHit); }

// The cached variant: a pushed picture composed once, then returned from the key's cache.
// A key with a pushed photo, asked for its cached picture; a miss composes what getBaseImage
// gives, a hit returns the stored picture.
void cachedKeyImage(benchmark::State &state, bool hit)
{
    Page page(benchFolder(hit ? "hit" : "miss"), kJpegModel);
    KXActionCanvasLabel &key = page.addKey(flat(1), 1);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo(1).save(&buffer, "PNG");
    key.setTmpDisplayImageData(png);
    key.getOptimizedImage(true);
    for (auto _ : state)
        benchmark::DoNotOptimize((hit ? key.getOptimizedImage(true) : key.getBaseImage(true)).constBits());
    QDir(benchFolder(hit ? "hit" : "miss")).removeRecursively();
}

void BM_CachedKeyImage_Hit(benchmark::State &state) { cachedKeyImage(state, true); }
void BM_CachedKeyImage_Miss(benchmark::State &state) { cachedKeyImage(state, false); }

} // namespace

BENCHMARK(BM_ComposeAndEncodeKey_NewTitle)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeAndEncodeKey_ColdCaches)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeAndEncodeKey_CacheHit)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreparePage32_NewTitles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTitle_New)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTitle_ColdGlyphs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTitle_KnownGlyphsNewColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTitle_CacheHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedKeyImage_Hit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedKeyImage_Miss)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
