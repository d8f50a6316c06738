/*
 * Turns parec's output into counts of loud and quiet chunks. start() launches the process and
 * succeeds once a whole chunk has been judged; after that onReadyRead() updates the counters as
 * the event loop delivers data, and the two waits test them.
 */
#include "sinkmonitor.h"

#include "testenvironment.h"

#include <QtEndian>

#include <cmath>

namespace {

constexpr int kRate = 8000;
// 8000 * 50 / 1000 = 400 samples, which is 800 bytes of 16-bit mono.
constexpr int kSamplesPerChunk = kRate * SinkMonitor::kChunkMs / 1000;
// A tone at a tenth of full scale is loud; the null sink's silence is all zeros.
constexpr double kLoudRms = 300.0;

} // namespace

SinkMonitor::~SinkMonitor()
{
    if (m_parec.state() != QProcess::NotRunning) {
        m_parec.kill();
        m_parec.waitForFinished(5000);
    }
}

bool SinkMonitor::start(QString *why)
{
    if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_PULSE")) {
        *why = QStringLiteral("needs the private sound server of scripts/test.sh");
        return false;
    }
    connect(&m_parec, &QProcess::readyReadStandardOutput, this, &SinkMonitor::onReadyRead);
    m_parec.start(QStringLiteral("parec"),
                  {QStringLiteral("--device=%1.monitor").arg(QLatin1String(kSink)), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                   QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=%1").arg(kChunkMs)});
    if (!m_parec.waitForStarted(10000)) {
        *why = QStringLiteral("parec does not start: ") + m_parec.errorString();
        return false;
    }
    // Listening once the first chunk of the monitor's silence arrives.
    if (!TestEnvironment::processEventsUntil([this] { return m_quietRun > 0 || m_loudChunks > 0; }, 20000)) {
        *why = QStringLiteral("parec hears nothing of the sink: ") + QString::fromUtf8(m_parec.readAllStandardError());
        return false;
    }
    reset();
    return true;
}

// Leaves m_pending alone: it may end in half a sample, and dropping an odd number of bytes would
// misalign all later ones.
void SinkMonitor::reset()
{
    m_loudChunks = 0;
    m_quietRun = 0;
    m_loudRun = 0;
    m_longestLoudRun = 0;
}

void SinkMonitor::onReadyRead()
{
    // A read can end anywhere: of 1000 pending bytes, 800 are judged and 200 wait for the next
    // call.
    m_pending += m_parec.readAllStandardOutput();
    constexpr int chunkBytes = kSamplesPerChunk * 2;
    while (m_pending.size() >= chunkBytes) {
        const auto *samples = reinterpret_cast<const uchar *>(m_pending.constData());
        double sum = 0;
        for (int i = 0; i < kSamplesPerChunk; ++i) {
            const double value = qFromLittleEndian<qint16>(samples + 2 * i);
            sum += value * value;
        }
        m_pending.remove(0, chunkBytes);
        // The root mean square of a sine with amplitude 3276 is about 2317, well above the limit.
        if (std::sqrt(sum / kSamplesPerChunk) >= kLoudRms) {
            ++m_loudChunks;
            ++m_loudRun;
            m_longestLoudRun = std::max(m_longestLoudRun, m_loudRun);
            m_quietRun = 0;
        } else {
            ++m_quietRun;
            m_loudRun = 0;
        }
    }
}

// Counts the total, not one unbroken run: two separate 100 ms sounds satisfy 200.
bool SinkMonitor::waitForSound(int ms, int limitMs)
{
    return TestEnvironment::processEventsUntil([this, ms] { return loudMs() >= ms; }, limitMs);
}

// Quiet from before the call counts too, while a single loud chunk starts the run again from zero.
bool SinkMonitor::waitForQuiet(int ms, int limitMs)
{
    return TestEnvironment::processEventsUntil([this, ms] { return quietForMs() >= ms; }, limitMs);
}
