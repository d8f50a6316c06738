/*
 * The constructor registers one route, binds a free loopback port and runs the listen loop on a
 * thread of its own, returning once the server is up. Each request then passes through serve(),
 * which logs the method and Range header and picks the answer by the current mode. Server threads
 * and the test share the mode, the release flag and the log, hence the atomics and the mutex. Set
 * the mode before starting the download it is meant for. Destruction releases stalled answers,
 * stops the server and joins the thread, in that order.
 */
#pragma once

// A loopback file server for the downloader's tests and benchmark: serves one file at
// "/file" in one of several behaviours (ranges answered, ignored, refused, missing, stalled)
// and counts what it was asked.

#include <httplib.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DownloadStandIn
{
public:
    enum class Mode {
        Ranges,       // 206 with Content-Range for every Range request
        IgnoresRange, // the whole file with 200 whatever the Range
        Refuses416,   // Range requests get 416
        WrongRange,   // 206 but with the Content-Range of another range
        NotFound,     // 404 for everything
        Stalls,       // headers and the first KiB, then nothing
    };

    // A server passed in is owned from here on and keeps its own routes, so it can be a TLS server
    // with extra handlers; without one, plain http is served.
    explicit DownloadStandIn(QByteArray content, std::unique_ptr<httplib::Server> server = nullptr)
        : m_content(content.toStdString()), m_server(server ? std::move(server) : std::make_unique<httplib::Server>())
    {
        // Captures this, so the object must stay at its address; the mutex, which can be neither
        // copied nor moved, sees to that.
        m_server->Get("/file", [this](const httplib::Request &request, httplib::Response &response) { serve(request, response); });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // A client, or the destructor, may act right after construction and must meet a running
        // server.
        while (!m_server->is_running())
            std::this_thread::yield();
    }
    ~DownloadStandIn()
    {
        // Set first, so a stalling answer leaves its loop. The join comes last because destroying
        // a joinable std::thread terminates the program.
        m_release = true;
        m_server->stop();
        m_thread.join();
    }

    httplib::Server &server() { return *m_server; }
    int port() const { return m_port; }
    QString url(const QString &scheme = QStringLiteral("http")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/file").arg(scheme).arg(m_port);
    }
    std::vector<std::string> requests() const
    {
        // Returns a copy made under the lock, as server threads may still be adding entries.
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    int rangedRequests() const
    {
        int count = 0;
        // rfind() at position 0 tests for a prefix, and the bool adds 0 or 1: "GET bytes=0-250"
        // counts, "GET " does not.
        for (const std::string &request : requests())
            count += request.rfind("GET bytes=", 0) == 0;
        return count;
    }

    std::atomic<Mode> mode{Mode::Ranges};

private:
    void serve(const httplib::Request &request, httplib::Response &response)
    {
        const std::string range = request.get_header_value("Range");
        {
            // The inner scope releases the lock before the answer is prepared; the request is
            // logged whatever the mode.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request.method + " " + range);
        }
        // Sent in every mode, so a client cannot tell from this header whether its ranges will be
        // honoured.
        response.set_header("Accept-Ranges", "bytes");
        switch (mode.load()) {
        case Mode::NotFound:
            response.status = 404;
            response.set_content("missing", "text/plain");
            return;
        case Mode::Stalls:
            // Announces the full length but sends at most one byte less: 1024 bytes of a 200 KiB
            // file, 18 of a 19 byte one. The download can therefore never complete.
            response.set_content_provider(m_content.size(), "application/octet-stream",
                                          [this](size_t offset, size_t, httplib::DataSink &sink) {
                                              if (offset == 0)
                                                  return sink.write(m_content.data(), std::min<size_t>(1024, m_content.size() - 1));
                                              while (!m_release)
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                              return false;
                                          });
            return;
        case Mode::Refuses416:
            // Only ranged requests are refused; a plain GET drops out of the switch and gets the
            // whole file, which lets a fallback succeed.
            if (!range.empty()) {
                response.status = 416;
                return;
            }
            break;
        case Mode::IgnoresRange:
            if (!range.empty()) {
                // Without a length the library leaves the Range alone: the whole file, 200.
                response.status = 200;
                const std::string body = m_content;
                response.set_chunked_content_provider("application/octet-stream", [body](size_t, httplib::DataSink &sink) {
                    sink.write(body.data(), body.size());
                    sink.done();
                    return true;
                });
                return;
            }
            break;
        case Mode::WrongRange:
            if (!range.empty()) {
                response.status = 206;
                // Claims bytes 0 to 9 and sends those ten, whatever range was asked for.
                response.set_header("Content-Range", "bytes 0-9/" + std::to_string(m_content.size()));
                const std::string body = m_content.substr(0, 10);
                response.set_chunked_content_provider("application/octet-stream", [body](size_t, httplib::DataSink &sink) {
                    sink.write(body.data(), body.size());
                    sink.done();
                    return true;
                });
                return;
            }
            break;
        default:
            break;
        }
        // The library answers a Range itself: 206, Content-Range and the slice.
        response.set_content(m_content, "application/octet-stream");
    }

    // Not changed after construction, so server threads read it without the lock.
    std::string m_content;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
    std::atomic_bool m_release{false};
    // Mutable so that the const requests() can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
};
