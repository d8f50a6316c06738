#include "os/pulseaudiosession.h"

#include <QList>
#include <QPair>
#include <QtGlobal>

#include <pulse/pulseaudio.h>

#include <cmath>

namespace {

const char *deviceName(PulseAudioSession::Device device)
{
    return device == PulseAudioSession::Device::Speakers ? "@DEFAULT_SINK@" : "@DEFAULT_SOURCE@";
}

struct InfoRequest
{
    pa_threaded_mainloop *mainloop = nullptr;
    PulseAudioSession::DeviceState state;
    pa_cvolume volume{};
    bool done = false;
};

template <typename Info>
void fillState(InfoRequest *request, const Info *info, int eol)
{
    if (eol || !info) {
        request->done = true;
        pa_threaded_mainloop_signal(request->mainloop, 0);
        return;
    }
    request->state.valid = true;
    request->state.name = QString::fromUtf8(info->name);
    request->state.muted = info->mute != 0;
    request->state.channels = info->volume.channels;
    request->volume = info->volume;
    for (unsigned i = 0; i < info->volume.channels; ++i)
        request->state.channelVolumes.append(info->volume.values[i]);
    request->state.volumePercent = static_cast<int>(
        std::lround(double(pa_cvolume_max(&info->volume)) * 100.0 / double(PA_VOLUME_NORM)));
}

void onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *userdata)
{
    fillState(static_cast<InfoRequest *>(userdata), info, eol);
}

void onSourceInfo(pa_context *, const pa_source_info *info, int eol, void *userdata)
{
    fillState(static_cast<InfoRequest *>(userdata), info, eol);
}

struct SuccessRequest
{
    pa_threaded_mainloop *mainloop = nullptr;
    bool success = false;
};

void onSuccess(pa_context *, int success, void *userdata)
{
    auto *request = static_cast<SuccessRequest *>(userdata);
    request->success = success != 0;
    pa_threaded_mainloop_signal(request->mainloop, 0);
}

// Waits for an operation with the main-loop lock held; false when the connection went away.
bool waitFor(pa_threaded_mainloop *mainloop, pa_context *context, pa_operation *operation)
{
    if (!operation)
        return false;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
            pa_operation_cancel(operation);
            break;
        }
        pa_threaded_mainloop_wait(mainloop);
    }
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

} // namespace

PulseAudioSession &PulseAudioSession::shared()
{
    static PulseAudioSession instance;
    return instance;
}

PulseAudioSession::~PulseAudioSession()
{
    if (m_mainloop) {
        pa_threaded_mainloop_lock(m_mainloop);
        dropContextLocked();
        pa_threaded_mainloop_unlock(m_mainloop);
        pa_threaded_mainloop_stop(m_mainloop);
        pa_threaded_mainloop_free(m_mainloop);
    }
}

void PulseAudioSession::onContextState(pa_context *, void *self)
{
    pa_threaded_mainloop_signal(static_cast<PulseAudioSession *>(self)->m_mainloop, 0);
}

void PulseAudioSession::onSubscription(pa_context *, int, unsigned, void *self)
{
    // Called with the listener lock held, so a listener being removed is never called after
    // its removal returned; listeners only post work elsewhere.
    auto *session = static_cast<PulseAudioSession *>(self);
    QMutexLocker locker(&session->m_listenerMutex);
    for (const auto &entry : qAsConst(session->m_listeners))
        entry.second();
}

void PulseAudioSession::dropContextLocked()
{
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
}

bool PulseAudioSession::connectLocked()
{
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return true;
    dropContextLocked();
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Trevix");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "com.quenby.trevix");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_mainloop), "Trevix", props);
    pa_proplist_free(props);
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, &PulseAudioSession::onContextState, this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropContextLocked();
        return false;
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            dropContextLocked();
            return false;
        }
        pa_threaded_mainloop_wait(m_mainloop);
    }
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context *c, pa_subscription_event_type_t t, uint32_t i, void *self) {
            onSubscription(c, int(t), i, self);
        },
        this);
    pa_operation *op = pa_context_subscribe(
        m_context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER),
        nullptr, nullptr);
    if (op)
        pa_operation_unref(op);
    return true;
}

bool PulseAudioSession::lockConnected()
{
    {
        QMutexLocker locker(&m_setupMutex);
        if (!m_mainloop) {
            m_mainloop = pa_threaded_mainloop_new();
            if (!m_mainloop || pa_threaded_mainloop_start(m_mainloop) < 0) {
                if (m_mainloop)
                    pa_threaded_mainloop_free(m_mainloop);
                m_mainloop = nullptr;
                return false;
            }
        }
    }
    pa_threaded_mainloop_lock(m_mainloop);
    if (connectLocked()) {
        m_warned = false;
        return true;
    }
    if (!m_warned) {
        m_warned = true;
        qWarning("Sound: no PulseAudio server answers; volume control and system-audio capture are off");
    }
    pa_threaded_mainloop_unlock(m_mainloop);
    return false;
}

void PulseAudioSession::unlock()
{
    pa_threaded_mainloop_unlock(m_mainloop);
}

bool PulseAudioSession::isConnected()
{
    if (!lockConnected())
        return false;
    unlock();
    return true;
}

PulseAudioSession::DeviceState PulseAudioSession::state(Device device)
{
    if (!lockConnected())
        return {};
    InfoRequest request;
    request.mainloop = m_mainloop;
    pa_operation *op = device == Device::Speakers
        ? pa_context_get_sink_info_by_name(m_context, deviceName(device), onSinkInfo, &request)
        : pa_context_get_source_info_by_name(m_context, deviceName(device), onSourceInfo, &request);
    waitFor(m_mainloop, m_context, op);
    unlock();
    return request.state;
}

bool PulseAudioSession::setVolumePercent(Device device, int percent)
{
    const DeviceState current = state(device);
    if (!current.valid || current.channels <= 0)
        return false;
    if (!lockConnected())
        return false;
    const int clamped = qBound(0, percent, 100);
    const auto target = static_cast<pa_volume_t>(std::lround(double(clamped) * PA_VOLUME_NORM / 100.0));
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    volume.channels = static_cast<uint8_t>(qMin(current.channelVolumes.size(), int(PA_CHANNELS_MAX)));
    for (int i = 0; i < volume.channels; ++i)
        volume.values[i] = current.channelVolumes.at(i);
    // Scaling keeps the left/right balance; a fully silent device gets every channel set.
    if (pa_cvolume_max(&volume) == PA_VOLUME_MUTED || !pa_cvolume_valid(&volume))
        pa_cvolume_set(&volume, static_cast<unsigned>(current.channels), target);
    else
        pa_cvolume_scale(&volume, target);
    SuccessRequest request;
    request.mainloop = m_mainloop;
    pa_operation *op = device == Device::Speakers
        ? pa_context_set_sink_volume_by_name(m_context, deviceName(device), &volume, onSuccess, &request)
        : pa_context_set_source_volume_by_name(m_context, deviceName(device), &volume, onSuccess, &request);
    const bool done = waitFor(m_mainloop, m_context, op);
    unlock();
    return done && request.success;
}

bool PulseAudioSession::setMuted(Device device, bool muted)
{
    if (!lockConnected())
        return false;
    SuccessRequest request;
    request.mainloop = m_mainloop;
    pa_operation *op = device == Device::Speakers
        ? pa_context_set_sink_mute_by_name(m_context, deviceName(device), muted, onSuccess, &request)
        : pa_context_set_source_mute_by_name(m_context, deviceName(device), muted, onSuccess, &request);
    const bool done = waitFor(m_mainloop, m_context, op);
    unlock();
    return done && request.success;
}

int PulseAudioSession::addChangeListener(std::function<void()> listener)
{
    QMutexLocker locker(&m_listenerMutex);
    const int id = m_nextListenerId++;
    m_listeners.append({id, std::move(listener)});
    return id;
}

void PulseAudioSession::removeChangeListener(int id)
{
    QMutexLocker locker(&m_listenerMutex);
    for (int i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners.at(i).first == id) {
            m_listeners.removeAt(i);
            return;
        }
    }
}
