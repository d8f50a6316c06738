/*
 * Records the default output's monitor through a PulseAudio stream on the shared session's context
 * and passes the samples on as signals. start() builds the stream and waits under the mainloop
 * lock until it is ready. From then on PulseAudio calls onRead on the mainloop's own thread, which
 * copies each fragment into a vector and emits it. stop() takes the same lock and detaches the
 * callbacks before it lets the stream go. A non-null m_stream is what marks the capture as
 * running.
 */
#include "os/systemaudiocapture.h"

#include "os/pulseaudiosession.h"

#include <QtGlobal>

#include <pulse/pulseaudio.h>

#include <cstring>

SystemAudioCapture::SystemAudioCapture(QObject *parent)
    : QObject(parent)
{
    // A queued connection stores a copy of the argument, so the vector type must be known to the
    // meta-object system.
    qRegisterMetaType<QVector<float>>();
}

SystemAudioCapture::~SystemAudioCapture()
{
    stop();
}

void SystemAudioCapture::onRead(pa_stream *stream, size_t, void *self)
{
    auto *capture = static_cast<SystemAudioCapture *>(self);
    const void *data = nullptr;
    size_t bytes = 0;
    // One callback may cover several fragments, so the loop drains them all. On error the size
    // comes back as the largest size_t, which passes this test; the failing peek then ends the
    // loop.
    while (pa_stream_readable_size(stream) > 0) {
        if (pa_stream_peek(stream, &data, &bytes) < 0)
            return;
        // An empty buffer must not be followed by pa_stream_drop, unlike a hole, which has a size
        // but no data.
        if (bytes == 0)
            return;   // nothing buffered
        QVector<float> samples;
        if (data) {
            samples.resize(int(bytes / sizeof(float)));
            std::memcpy(samples.data(), data, size_t(samples.size()) * sizeof(float));
        } else {
            samples.fill(0.0f, int(bytes / sizeof(float)));   // a hole in the stream is silence
        }
        // The drop invalidates data, so the copy has to be finished by now.
        pa_stream_drop(stream);
        emit capture->sigSamples(samples);
    }
}

bool SystemAudioCapture::start()
{
    if (m_stream)
        return true;
    PulseAudioSession &session = PulseAudioSession::shared();
    // Success leaves the mainloop locked until unlock() below; the failure path returns with
    // nothing to release.
    if (!session.lockConnected())
        return false;
    pa_sample_spec sampleFormat;
    sampleFormat.format = PA_SAMPLE_FLOAT32LE;
    sampleFormat.rate = kSampleRate;
    sampleFormat.channels = kChannels;
    m_stream = pa_stream_new(session.context(), "Trevix system audio", &sampleFormat, nullptr);
    bool ok = m_stream != nullptr;
    if (ok) {
        pa_stream_set_state_callback(
            m_stream, [](pa_stream *, void *mainloop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(mainloop), 0); },
            session.mainloop());
        pa_stream_set_read_callback(m_stream, &SystemAudioCapture::onRead, this);
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(-1);
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        // At 44100 Hz with two 4-byte channels this is 882 frames, or 7056 bytes. The fields set
        // to -1 are left to the server.
        attr.fragsize = uint32_t(pa_usec_to_bytes(20000, &sampleFormat));   // 20 ms blocks
        ok = pa_stream_connect_record(m_stream, "@DEFAULT_MONITOR@", &attr, PA_STREAM_ADJUST_LATENCY) == 0;
        while (ok) {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            if (state == PA_STREAM_READY)
                break;
            if (!PA_STREAM_IS_GOOD(state)) {
                ok = false;
                break;
            }
            // The wait gives up the lock while it sleeps and is woken by the state callback. The
            // state is read again after each wake-up, as a signal does not say what changed.
            pa_threaded_mainloop_wait(session.mainloop());
        }
    }
    if (!ok && m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    session.unlock();
    if (!ok)
        qWarning("System audio: the loudspeaker's monitor cannot be recorded");
    return ok;
}

void SystemAudioCapture::stop()
{
    if (!m_stream)
        return;
    PulseAudioSession &session = PulseAudioSession::shared();
    // With the lock held onRead cannot be running, so no callback can reach this object once the
    // lock is released.
    pa_threaded_mainloop_lock(session.mainloop());
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
    pa_threaded_mainloop_unlock(session.mainloop());
}
