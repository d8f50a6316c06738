// A full scene backup of a 1 GiB scene root: every file hashed, copied into the backup and
// the written backup verified, as the scene editor and the daily backup do. Goal: 150 MB/s
// or more of scene data.
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"
#include "support/benchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

constexpr int kScenes = 8;
constexpr int kImagesPerScene = 128;
constexpr qint64 kImageBytes = 1024 * 1024; // 8 × 128 × 1 MiB = 1 GiB

void BM_BackupAndVerifyOneGiB(benchmark::State &state)
{
    // Declared before the store is first asked for and kept in scope for the whole run; the
    // backups are written under its path too.
    BenchSupport::PrivateHome home;
    KXProfileManager *store = KXProfileManager::instance();
    store->setManifestBackupInterval(0);
    const QString model = QStringLiteral("Tazmer");
    // Two parallel lists, device names and serial numbers. SN1 is also the serial number each
    // scene is listed with below. The model is captured by value, so the function stays valid
    // after this benchmark returns.
    store->setSceneBackupDeviceListSource([model] {
        return QList<QStringList>{{KXCoreConfiguration::getDeviceInfoName(model)}, {QStringLiteral("SN1")}};
    });
    QByteArray image(int(kImageBytes), Qt::Uninitialized);
    // The fixed seed gives the same data on every run, while the generator runs on from image to
    // image, so the files differ from one another.
    QRandomGenerator generator(11);
    qint64 total = 0;
    for (int s = 0; s < kScenes; ++s) {
        // The number is padded to four digits: scene 3 becomes
        // BENC0003-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv.
        const QString name = QStringLiteral("BENC%1-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv").arg(s, 4, 10, QLatin1Char('0'));
        const QString folder = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QLatin1Char('/') + name;
        QDir().mkpath(folder + QStringLiteral("/Images"));
        QFile manifest(folder + QStringLiteral("/manifest.json"));
        manifest.open(QIODevice::WriteOnly);
        manifest.write(QJsonDocument(QJsonObject{{"Actions", QJsonObject()}, {"DeviceUUID", model}, {"Name", name}})
                           .toJson());
        manifest.close();
        for (int i = 0; i < kImagesPerScene; ++i) {
            // The count is in 32-bit words: 1048576 / 4 = 262144 fill the image exactly.
            generator.fillRange(reinterpret_cast<quint32 *>(image.data()), image.size() / 4);
            QFile out(folder + QStringLiteral("/Images/%1.png").arg(i));
            out.open(QIODevice::WriteOnly);
            out.write(image);
            // Counts image bytes only, 1073741824 in the end; the small manifests are left out of
            // the throughput.
            total += image.size();
        }
        store->insertManifestProfileName(ProfileInformation(name, folder, model, name, QString(), QStringLiteral("SN1")));
    }
    const QString destination = home.path() + QStringLiteral("/backups");
    for (auto _ : state) {
        QString path;
        QString error;
        // On failure the error text becomes the benchmark's message and the loop is left, so no
        // throughput is claimed for a backup that was not made.
        if (!store->createSceneBackup(false, QStringLiteral("manual"), &path, &error, destination)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        state.PauseTiming();
        // Removed off the clock, so the backups of the three iterations do not pile up on the
        // disk.
        QFile::remove(path);
        state.ResumeTiming();
    }
    // The library divides this by the measured time, here wall time, which gives the bytes per
    // second to hold against the goal.
    state.SetBytesProcessed(state.iterations() * total);
    KXProfileManager::release();
}
BENCHMARK(BM_BackupAndVerifyOneGiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
    QCoreApplication::setApplicationName(QStringLiteral("Trevix"));
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
