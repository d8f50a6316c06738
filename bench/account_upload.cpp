// The object-storage upload: a 256 MiB file streamed in one signed PUT to an HTTPS store on
// loopback that reads and discards the body. Reports the throughput and how much the peak
// resident memory grew, which stays flat because the file is never held whole.
#include "account/objectstorageclient.h"
#include "../tests/support/httpsstandin.h"
#include "support/benchmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <atomic>

namespace {

// A whole multiple of the 1 MiB chunk below, so the file ends at exactly this size after 256
// writes.
constexpr qint64 kSize = 256 * 1024 * 1024;

// The returned path is good only while the caller's folder object lives, since QTemporaryDir
// deletes its directory when it is destroyed.
QString writeSourceFile(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("upload.bin"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    // Fills the uninitialised chunk with a repeatable pattern: i = 8 gives 248 >> 3 = 31, and
    // larger results are cut to their low byte. The largest product, 1048575 * 31, still fits an
    // int.
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char((i * 31) >> 3);
    for (qint64 written = 0; written < kSize; written += chunk.size())
        file.write(chunk);
    return path;
}

void BM_StreamedPutToLoopback(benchmark::State &state)
{
    if (!HttpsStandIn::available()) {
        state.SkipWithError("openssl is needed to make the test certificate");
        return;
    }
    HttpsStandIn::trust();
    HttpsStandIn store;
    // Atomic because httplib runs the handler on a server thread while the benchmark's thread
    // reads the total.
    std::atomic<qint64> received{0};
    store.server().Put(R"(/bench/.*)", [&received](const httplib::Request &, httplib::Response &,
                                                   const httplib::ContentReader &reader) {
        // The reader hands over the body piece by piece. Returning true asks for the next piece;
        // false would end the reading and fail the upload.
        reader([&received](const char *, size_t length) {
            received += qint64(length);
            return true;
        });
    });
    store.start();
    QTemporaryDir folder;
    const QString path = writeSourceFile(folder);
    StorageCredentials credentials;
    credentials.endpoint = store.base();
    credentials.bucket = QStringLiteral("bench");
    credentials.accessKeyId = QStringLiteral("id");
    credentials.accessKeySecret = QStringLiteral("secret");
    credentials.securityToken = QStringLiteral("token");
    const ObjectStorageClient client(credentials);

    rusage before{};
    // Sampled after the source file is written, so that work is already in the baseline. ru_maxrss
    // is a high-water mark that never falls, so the difference shows only what the uploads add
    // above the earlier peak.
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        QString error;
        if (!client.putFile(QStringLiteral("big file.bin"), path, 600000, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["peakRssGrowthKiB"] = double(after.ru_maxrss - before.ru_maxrss);
    // The total runs over all iterations: three complete uploads give 768, not 256.
    state.counters["receivedMiB"] = double(received.load()) / (1024.0 * 1024.0);
    state.SetBytesProcessed(state.iterations() * kSize);
}
// Wall-clock time is the basis for the rate, because part of the work is waiting for the server's
// thread, which this thread's CPU time would miss. The count is fixed at three uploads.
BENCHMARK(BM_StreamedPutToLoopback)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Declared before the application object, so it is destroyed after it.
    BenchSupport::PrivateHome home;
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
