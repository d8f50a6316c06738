// The store's downloader: 64 MiB from a loopback HTTP server in four ranged parts, written
// into one partial file and renamed over the target.
#include "store/download/downloader.h"
#include "support/benchmain.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

namespace {

// 67,108,864 bytes, so each of the four parts is 16 MiB if they are equal.
constexpr qint64 kSize = 64 * 1024 * 1024;

void BM_StoreDownloadFourParts(benchmark::State &state)
{
    const std::string content = [] {
        std::string data(std::size_t(kSize), '\0');
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = char((i * 31) >> 3);
        return data;
    }();
    httplib::Server server;
    server.Get("/file", [&content](const httplib::Request &, httplib::Response &response) {
        // Tells the client that byte ranges are served; httplib itself cuts the requested range
        // out of the full content.
        response.set_header("Accept-Ranges", "bytes");
        response.set_content(content, "application/octet-stream");
    });
    // Binding here, before the thread starts, makes the free port known for the URL. Listening
    // blocks, so it gets its own thread.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("file.bin"));
    const QString url = QStringLiteral("http://127.0.0.1:%1/file").arg(port);
    for (auto _ : state) {
        Downloader downloader;
        QEventLoop loop;
        bool ok = false;
        // Both outcomes leave the event loop, but only completion sets ok.
        QObject::connect(&downloader, &Downloader::sigDownloadCompleted, &loop, [&] { ok = true; loop.quit(); });
        QObject::connect(&downloader, &Downloader::sigDownloadError, &loop, [&] { loop.quit(); });
        downloader.readyToDownload(url, target, 4, true);
        loop.exec();
        // A file of the right size is not enough: a download that was not ranged would measure
        // something else, so it counts as a failure.
        if (!ok || QFileInfo(target).size() != kSize || !downloader.lastDownloadWasRanged()) {
            state.SkipWithError("download failed");
            // Leaves the loop rather than the function, because the server must still be stopped
            // and its thread joined; destroying a joinable std::thread ends the program.
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    server.stop();
    thread.join();
}
// Other threads do part of the work while this one waits, so wall time is the useful measure, not
// this thread's CPU time.
BENCHMARK(BM_StoreDownloadFourParts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
