/*
 * Keeps an immediate picture of a playback on the caller's thread while the player works on
 * another. A command takes a number, updates the members here, then posts the matching engine
 * call; reports come back stamped and pass a number check before they change anything. The posted
 * calls carry copies of their values, so the two threads share none of these members and need no
 * lock. The handlers run on the caller's thread, either inside a command or when a report arrives.
 */
#include "multimedia/qtsoundplayback.h"

#include "multimedia/qtmultimediamodule.h"
#include "multimedia/qtsoundengine.h"

#include <QAudioDevice>

QtSoundPlayback::QtSoundPlayback(const AudioOutputDevice &device, bool withOutput) : m_withOutput(withOutput)
{
    // The output is looked up here, where the program lists its outputs.
    const QAudioDevice output = withOutput ? QtMultimediaModule::toQt(device) : QAudioDevice();
    // Stores the output that was found, not the one asked for, so device() names the default when
    // the wanted one is gone.
    if (withOutput)
        m_device = QtMultimediaModule::fromQt(output);
    m_engine = new QtSoundEngine(output, withOutput);
    // Queued: the engine reports from the sound thread. Each handler is read when the report
    // arrives, so setEvents may replace them at any time.
    QObject::connect(m_engine, &QtSoundEngine::sigStateChanged, &m_owner, [this](int command, int state) {
        if (isCurrent(command))
            changeState(State(state));
    });
    QObject::connect(m_engine, &QtSoundEngine::sigStatusChanged, &m_owner, [this](int command, int status) {
        // If the source was command 4 and play is command 5, a status stamped 4 still counts
        // because it concerns the present file, while a state stamped 4 is dropped as older than
        // the play.
        if (isAboutSource(command))
            changeStatus(Status(status));
    });
    QObject::connect(m_engine, &QtSoundEngine::sigPositionChanged, &m_owner, [this](int command, qint64 position) {
        if (!isCurrent(command))
            return;
        m_position = position;
        if (m_events.positionChanged)
            m_events.positionChanged(position);
    });
    QObject::connect(m_engine, &QtSoundEngine::sigDurationChanged, &m_owner, [this](int command, qint64 duration) {
        if (isAboutSource(command))
            m_duration = duration;
    });
    QObject::connect(m_engine, &QtSoundEngine::sigErrorOccurred, &m_owner,
                     [this](int command, int error, const QString &text) {
                         if (!isAboutSource(command))
                             return;
                         m_error = Error(error);
                         m_errorString = text;
                         if (m_events.errorOccurred)
                             m_events.errorOccurred(m_error);
                     });
    QObject::connect(m_engine, &QtSoundEngine::sigHasVideoChanged, &m_owner, [this](int command, bool video) {
        if (!isAboutSource(command))
            return;
        m_hasVideo = video;
        if (m_events.hasVideoChanged)
            m_events.hasVideoChanged(video);
    });
    // Posted first; events for one receiver keep their order, so the player exists before any
    // later call reaches the engine.
    send([](QtSoundEngine *engine) { engine->start(); });
}

QtSoundPlayback::~QtSoundPlayback()
{
    // Nothing reports any more; the player ends on its own thread, after the calls before.
    m_engine->disconnect(&m_owner);
    // The engine lives on another thread and must not be deleted from here. Reports already queued
    // for m_owner vanish when that member is destroyed, so no handler runs on a dead playback.
    m_engine->deleteLater();
}

template<typename Call>
void QtSoundPlayback::send(Call call)
{
    // The lambda captures this copy and not the playback, which may be gone by the time the call
    // runs.
    QtSoundEngine *engine = m_engine;
    QMetaObject::invokeMethod(engine, [engine, call] { call(engine); }, Qt::QueuedConnection);
}

void QtSoundPlayback::changeState(State state)
{
    // play() has already set PlayingState when the engine's own report of it arrives, so that echo
    // raises no second event.
    if (state == m_state)
        return;
    // Stored before the handler runs, so a handler that asks state() gets the new value.
    m_state = state;
    if (m_events.stateChanged)
        m_events.stateChanged(state);
}

void QtSoundPlayback::changeStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    if (m_events.statusChanged)
        m_events.statusChanged(status);
}

void QtSoundPlayback::setEvents(const Events &events)
{
    m_events = events;
}

void QtSoundPlayback::setSource(const QUrl &url)
{
    const int command = nextCommand();
    // From here on, reports about the former file fail isAboutSource(), so they cannot refill the
    // fields cleared below. The clearing comes before the two change calls, whose handlers may
    // read these fields.
    m_sourceCommand = command;
    m_source = url;
    m_position = 0;
    m_duration = 0;
    m_hasVideo = false;
    m_error = NoError;
    m_errorString.clear();
    // As the player does: a new source stops it and starts loading.
    changeState(StoppedState);
    changeStatus(url.isEmpty() ? NoMedia : LoadingMedia);
    send([url, command](QtSoundEngine *engine) { engine->setSource(url, command); });
}

void QtSoundPlayback::play()
{
    // Returns before a number is taken: without a source the state stays as it is and no pending
    // report becomes outdated.
    if (m_source.isEmpty())
        return;
    const int command = nextCommand();
    changeState(PlayingState);
    send([command](QtSoundEngine *engine) { engine->play(command); });
}

void QtSoundPlayback::pause()
{
    const int command = nextCommand();
    changeState(PausedState);
    send([command](QtSoundEngine *engine) { engine->pause(command); });
}

void QtSoundPlayback::stop()
{
    const int command = nextCommand();
    // A position set while stopped survives another stop; only a stop from playing or paused goes
    // back to 0.
    if (m_state != StoppedState)
        m_position = 0;
    changeState(StoppedState);
    send([command](QtSoundEngine *engine) { engine->stop(command); });
}

void QtSoundPlayback::setPosition(qint64 position)
{
    // The seek takes a number so that positions reported before it, still in the queue, cannot
    // pull the value back.
    const int command = nextCommand();
    m_position = position;
    send([position, command](QtSoundEngine *engine) { engine->setPosition(position, command); });
}

void QtSoundPlayback::setLoops(int loops)
{
    // Loops, rate, volume and device take no number, since they must not make pending reports
    // outdated.
    send([loops](QtSoundEngine *engine) { engine->setLoops(loops == kInfinite ? -1 : loops); });
}

void QtSoundPlayback::setPlaybackRate(float rate)
{
    send([rate](QtSoundEngine *engine) { engine->setPlaybackRate(rate); });
}

void QtSoundPlayback::setVolume(float volume)
{
    m_volume = volume;
    send([volume](QtSoundEngine *engine) { engine->setVolume(volume); });
}

void QtSoundPlayback::setDevice(const AudioOutputDevice &device)
{
    // A silent playback has no output to switch, so device() keeps its initial value.
    if (!m_withOutput)
        return;
    const QAudioDevice output = QtMultimediaModule::toQt(device);
    m_device = QtMultimediaModule::fromQt(output);
    send([output](QtSoundEngine *engine) { engine->setDevice(output); });
}
