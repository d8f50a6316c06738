// The first start's default scenes: forty archives of 2 MB each (a manifest and a key image
// that hardly compresses) unpacked on the global pool and listed under free names. Goal:
// under 3 s for all of them.
#include "common/utilities.h"
#include "scenes/kxprofilemanager.h"
#include "support/benchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <zip.h>

namespace {

// A scene archive of about 2 MB written with libzip.
void writeSceneArchive(const QString &path, const QByteArray &image)
{
    int error = 0;
    // ZIP_TRUNCATE drops the contents of an archive already at this path, so the entries below are
    // the only ones.
    zip_t *archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const QByteArray manifest = QJsonDocument(QJsonObject{{"Actions", QJsonObject()}, {"DeviceUUID", "Trevix-Pexley"},
                                                          {"Name", "Office"}, {"Version", "1.0"}})
                                    .toJson();
    // The last argument 0 tells libzip not to free the buffer. It does not copy it either, so the
    // manifest and the image must stay alive and unchanged until zip_close.
    zip_file_add(archive, "manifest.json", zip_source_buffer(archive, manifest.constData(), zip_uint64_t(manifest.size()), 0),
                 ZIP_FL_ENC_UTF_8);
    zip_file_add(archive, "Images/background.png", zip_source_buffer(archive, image.constData(), zip_uint64_t(image.size()), 0),
                 ZIP_FL_ENC_UTF_8);
    // The entries are read, compressed and written only here; the calls above just register them.
    zip_close(archive);
}

void BM_FortyDefaultArchives(benchmark::State &state)
{
    BenchSupport::PrivateHome home;
    QByteArray image(2 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    // 2097152 / 4 = 524288 words fill the image. All forty archives share this one image.
    generator.fillRange(reinterpret_cast<quint32 *>(image.data()), image.size() / 4);
    QStringList folders;
    for (int i = 0; i < 40; ++i) {
        // The trailing slash matters, as the file name is appended directly, here and in the
        // archive's path below.
        const QString folder = Utilities::getAppDataLocation() + QStringLiteral("/defaultData/defaultProfiles/F%1/en/").arg(i);
        QDir().mkpath(folder);
        writeSceneArchive(folder + QStringLiteral("Word.trevixProfile"), image);
        folders.append(folder);
    }
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The order matters: the old store goes before its files are deleted, and the new one is
        // created after that, so it starts with no scenes from the previous iteration.
        KXProfileManager::release();
        QDir(Utilities::getTrevixProfilePath()).removeRecursively();
        KXProfileManager *store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        state.ResumeTiming();
        // The one file name is looked for in each of the forty folders.
        store->extractDefaultProfiles(folders, {QStringLiteral("Word.trevixProfile")});
        // The key is the DeviceUUID written into every archive's manifest. All forty scenes are
        // named Office, so the count reaches 40 only if each gets an entry of its own.
        listed = int(store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).size());
    }
    if (listed != 40)
        state.SkipWithError("not every scene was listed");
    state.counters["scenes"] = listed;
    KXProfileManager::release();
}
BENCHMARK(BM_FortyDefaultArchives)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
    QCoreApplication::setApplicationName(QStringLiteral("Trevix"));
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
