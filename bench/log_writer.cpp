// Every log line opens, appends to, flushes and closes the run's log file, so that nothing
// is lost when the program dies. How many lines one thread gets out per second (the goal is
// at least 20,000).
#include "mainwindow/logfilewriter.h"
#include "support/benchmain.h"

#include <QCoreApplication>

namespace {

void BM_LogLine(benchmark::State &state)
{
    BenchSupport::PrivateHome home;
    LogFileWriter::setLogFolder(home.path() + QStringLiteral("/logs"));
    LogFileWriter::setLogFileName(QStringLiteral("2026-01-01-00-00-00"));
    const QString text = QStringLiteral("Device 0x3553:0x1001 key 12 pressed, action com.quenby.trevix.hotkey");
    for (auto _ : state)
        outputMessage(QtInfoMsg, QMessageLogContext(), text);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLine)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
