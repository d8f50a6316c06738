// Flashwright's firmware download: 64 MiB in ten byte-range segments from a loopback HTTP
// server, merged into one file, and the MD5 of that file read in 1 MiB pieces.
#include "download/md5check.h"
#include "download/threadfiledownloader.h"
#include "support/benchmain.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <thread>

namespace {

constexpr qint64 kSize = 64 * 1024 * 1024;

// Built on the first call and shared afterwards. Initialisation of a function-local static is
// thread-safe, which matters because the server's handlers call this from their own threads.
const std::string &content()
{
    static const std::string bytes = [] {
        std::string data(std::size_t(kSize), '\0');
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = char((i * 31) >> 3);
        return data;
    }();
    return bytes;
}

void BM_DownloadTenSegments(benchmark::State &state)
{
    httplib::Server server;
    server.Get("/fw.img", [](const httplib::Request &, httplib::Response &response) {
        // The handler offers the whole body; httplib itself cuts out the byte range that a request
        // asks for.
        response.set_content(content(), "application/octet-stream");
    });
    // Binding before the thread starts means the port is already known when the URL is put
    // together.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&server] { server.listen_after_bind(); });
    QTemporaryDir folder;
    for (auto _ : state) {
        ThreadFileDownloader downloader;
        downloader.url = QStringLiteral("http://127.0.0.1:%1/fw.img").arg(port);
        downloader.targetPath = folder.filePath(QStringLiteral("dev.img"));
        if (!downloader.TestDownload(10))
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    // listen_after_bind returns only after stop, so the join would wait forever if it came first.
    server.stop();
    thread.join();
}
BENCHMARK(BM_DownloadTenSegments)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FileMd5(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dev.img"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content().data(), kSize);
    file.close();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state)
        benchmark::DoNotOptimize(md5Check::instance().fileMd5(path));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is a high-water mark, in KiB on Linux, and never falls. The difference shows only
    // what hashing added above the earlier peak, which already includes the 64 MiB of content.
    state.counters["peakRssGrowthKiB"] = double(after.ru_maxrss - before.ru_maxrss);
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_FileMd5)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
