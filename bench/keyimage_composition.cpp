// CPU time of a key's image from its state picture to the device payload: the 144 x 144
// state picture read and scaled into the 96 x 96 key, the title drawn, the record encoded
// within the still limit, for three kinds of picture; a page of 32 different keys; and the
// cached variant of the key image, hit against miss. The encoder's quality search starts
// where the key's last encode ended, so repeated keys cost about two encodings.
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
const QString kModel = QStringLiteral("Trevix[VelkorSV3]"); // 96 x 96 keys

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
    explicit Page(const QString &folder)
        : m_folder(folder)
    {
        QDir().mkpath(m_folder + QStringLiteral("/Images"));
        m_device.setCurrentDeviceUUID(kModel);
    }

    KXActionCanvasLabel &addKey(const QImage &picture, int location)
    {
        const QString name = QStringLiteral("key%1.png").arg(location);
        picture.save(m_folder + QStringLiteral("/Images/") + name, "PNG");
        auto key = std::make_unique<KXActionCanvasLabel>(&m_device);
        key->setLocation(location);
        key->setCurrentProfilePath(m_folder);
        ActionData action;
        action.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
        action.States = QJsonArray{QJsonObject{{"Image", name}, {"Title", QStringLiteral("Key %1").arg(location)},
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

void composeAndEncode(benchmark::State &state, QImage (*picture)(int), const char *name)
{
    Page page(benchFolder(name));
    KXActionCanvasLabel &key = page.addKey(picture(0), 1);
    qint64 bytes = 0, records = 0;
    for (auto _ : state) {
        const ImageStruct record = key.getThisImageDataStruct(nullptr);
        benchmark::DoNotOptimize(record.payload.constData());
        bytes += record.payload.size();
        ++records;
    }
    state.counters["payload_bytes"] = benchmark::Counter(double(bytes) / double(qMax<qint64>(1, records)));
    QDir(benchFolder(name)).removeRecursively();
}

void BM_ComposeAndEncodeKey_Flat(benchmark::State &state) { composeAndEncode(state, flat, "flat"); }
void BM_ComposeAndEncodeKey_Photo(benchmark::State &state) { composeAndEncode(state, photo, "photo"); }
void BM_ComposeAndEncodeKey_Noise(benchmark::State &state) { composeAndEncode(state, noise, "noise"); }

// 32 keys, each its own picture (flat, photo and noise in turn), the records of a page.
void BM_PreparePage32(benchmark::State &state)
{
    Page page(benchFolder("page"));
    QImage (*const kinds[])(int) = {flat, photo, flat, noise};
    for (int i = 0; i < 32; ++i)
        page.addKey(kinds[i % 4](i), i + 1);
    for (auto _ : state) {
        for (auto &key : page.keys()) {
            const ImageStruct record = key->getThisImageDataStruct(nullptr);
            benchmark::DoNotOptimize(record.payload.constData());
        }
    }
    QDir(benchFolder("page")).removeRecursively();
}

// The cached variant: a pushed picture composed once, then returned from the key's cache.
// A key with a pushed photo, asked for its cached picture; a miss composes what getBaseImage
// gives, a hit returns the stored picture.
void cachedKeyImage(benchmark::State &state, bool hit)
{
    Page page(benchFolder(hit ? "hit" : "miss"));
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

BENCHMARK(BM_ComposeAndEncodeKey_Flat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeAndEncodeKey_Photo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeAndEncodeKey_Noise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreparePage32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedKeyImage_Hit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedKeyImage_Miss)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
