// Framed serial throughput of Burnlet's UART layer over a pseudo-terminal pair, the device
// end acknowledging each frame: the host-side cost of framing, CRC-16 and the byte-wise
// acknowledgement, without the line rate of a real port.
#include "../support/benchmain.h"

#include "simuartlink.h"

#include <uart/libuart.h>

#include <QCoreApplication>

#include <vector>

namespace {

void BM_UartSend(benchmark::State &state)
{
    SimUartLink link;
    link.start();
    burnlet::uart_conn *conn = burnlet::libuart_open(link.slavePath().c_str(), nullptr);
    if (!conn) {
        state.SkipWithError("port did not open");
        return;
    }
    const std::vector<std::uint8_t> data(std::size_t(state.range(0)), 0x5A);
    for (auto _ : state) {
        if (burnlet::libuart_send(conn, data.data(), int(data.size())) != int(data.size()))
            state.SkipWithError("send failed");
        std::lock_guard<std::mutex> lock(link.mutex());
        link.received.clear();
        link.framesReceived.clear();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    burnlet::libuart_close(conn);
    link.stop();
}
BENCHMARK(BM_UartSend)->Arg(176)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
