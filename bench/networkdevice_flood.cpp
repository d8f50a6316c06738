// Network devices beside a flood: a local program keeps opening silent sockets to the
// network-device server as fast as it can, and a device connects and introduces itself.
// Reports the time from the device's connect to its admission (the goal: within 2 s), for a
// device on another address and one on the flood's own address.
#include "kxlibrary/kxtcpserver.h"
#include "support/benchmain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Opens non-blocking sockets in a loop, keeping the newest 200 open.
class SilentFlood
{
public:
    explicit SilentFlood(quint16 port)
        : m_thread([this, port] {
              std::deque<int> open;
              sockaddr_in address{};
              address.sin_family = AF_INET;
              address.sin_port = htons(port);
              address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
              while (!m_stop.load()) {
                  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                  if (fd < 0)
                      break;
                  ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
                  open.push_back(fd);
                  m_opened.fetch_add(1);
                  while (open.size() > 200) {
                      ::close(open.front());
                      open.pop_front();
                  }
                  ::usleep(100);
              }
              for (int fd : open)
                  ::close(fd);
          })
    {
    }
    ~SilentFlood()
    {
        m_stop.store(true);
        m_thread.join();
    }
    int opened() const { return m_opened.load(); }

private:
    std::atomic_bool m_stop{false};
    std::atomic_int m_opened{0};
    std::thread m_thread;
};

QByteArray hello(int serial)
{
    return QJsonDocument(QJsonObject{{"event", "connect"}, {"VID", "5548"}, {"PID", "6670"},
                                     {"DeviceID", QStringLiteral("Net-%1").arg(serial)}})
               .toJson(QJsonDocument::Compact)
        + '\n';
}

void admitBesideFlood(benchmark::State &state, bool sameAddress)
{
    KXTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("the server could not listen");
        return;
    }
    SilentFlood flood(server.serverPort());
    QElapsedTimer warmUp;
    warmUp.start();
    while (flood.opened() < 500 && warmUp.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    double longestMs = 0;
    int serial = 0;
    for (auto _ : state) {
        // The flood runs on between the devices (not measured).
        QElapsedTimer between;
        between.start();
        while (between.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        int admitted = 0;
        const QMetaObject::Connection counted = QObject::connect(
            &server, &KXTcpServer::sigClientConnected, &server,
            [&](QTcpSocket *, const QString &, const QString &, const QString &) { ++admitted; });
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QTcpSocket> device;
        // A device connects again when its socket is closed, as real ones do.
        while (admitted == 0 && clock.elapsed() < 30000) {
            if (!device || device->state() == QAbstractSocket::UnconnectedState) {
                device = std::make_unique<QTcpSocket>();
                if (!sameAddress)
                    device->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
                device->connectToHost(QHostAddress::LocalHost, server.serverPort());
                // A device sends its line as soon as it is connected; here, beside the server
                // on one thread, only a flush sends it before the server's next turn.
                if (device->waitForConnected(5000)) {
                    device->write(hello(++serial));
                    device->flush();
                }
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        QObject::disconnect(counted);
        if (admitted == 0) {
            state.SkipWithError("the device was not admitted");
            return;
        }
        longestMs = std::max(longestMs, ms);
        state.SetIterationTime(ms / 1000.0);
        device->abort();
        QCoreApplication::processEvents();
    }
    state.counters["longest_admission_ms"] = longestMs;
    state.counters["flood_sockets"] = flood.opened();
}

void BM_DeviceOnAnotherAddressBesideAFlood(benchmark::State &state)
{
    admitBesideFlood(state, false);
}
BENCHMARK(BM_DeviceOnAnotherAddressBesideAFlood)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_DeviceOnTheFloodsAddress(benchmark::State &state)
{
    admitBesideFlood(state, true);
}
BENCHMARK(BM_DeviceOnTheFloodsAddress)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
