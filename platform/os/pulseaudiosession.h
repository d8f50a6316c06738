#pragma once

#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include <functional>

struct pa_threaded_mainloop;
struct pa_context;

// One shared connection to the sound server (PulseAudio, or PipeWire's PulseAudio service)
// on a threaded main loop. All operations are synchronous for the caller and safe from any
// thread; they fail (false, -1) when no server answers.
class PulseAudioSession
{
public:
    enum class Device { Speakers, Microphone };   // the default sink and the default source

    struct DeviceState
    {
        bool valid = false;
        int volumePercent = -1;   // the loudest channel, 100 = nominal full volume (as mixers show it)
        bool muted = false;
        int channels = 0;
        QString name;
        QList<quint32> channelVolumes;   // raw per-channel volumes, to keep the balance on changes
    };

    static PulseAudioSession &shared();

    bool isConnected();
    DeviceState state(Device device);
    bool setVolumePercent(Device device, int percent);
    bool setMuted(Device device, bool muted);

    // Called on the session's own thread after any change of the default sink's volume or
    // mute state, or of the default devices. Returns an id for removeChangeListener.
    int addChangeListener(std::function<void()> listener);
    void removeChangeListener(int id);

    pa_threaded_mainloop *mainloop() const { return m_mainloop; }
    pa_context *context() const { return m_context; }
    // Connects when needed; the caller then holds the main-loop lock. False: not connected.
    bool lockConnected();
    void unlock();

private:
    PulseAudioSession() = default;
    ~PulseAudioSession();
    bool connectLocked();
    void dropContextLocked();
    static void onContextState(pa_context *context, void *self);
    static void onSubscription(pa_context *context, int type, unsigned index, void *self);

    QMutex m_setupMutex;
    pa_threaded_mainloop *m_mainloop = nullptr;
    pa_context *m_context = nullptr;
    bool m_warned = false;
    QMutex m_listenerMutex;
    QList<QPair<int, std::function<void()>>> m_listeners;
    int m_nextListenerId = 1;
};
