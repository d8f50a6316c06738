/*
 * Plays one sound file with volume, fades, seeking and looping on top of a SoundPlayback made by
 * the multimedia module. Commands go to the back end, and its events come back through the on...
 * handlers, which turn them into signals and volume changes. The volume sent out is the set volume
 * times a fade factor, which comes from the position envelope or, during fadeStop, from a timer.
 * The flags for a requested stop, a failure and a pending restart decide whether a stop is final
 * or an endless sound starts again. Without the module there is no player, and play only reports
 * an error.
 */
#include "mediaplayer.h"

#include "capture/audioenumgate.h"

#include <QEventLoop>
#include <QTimer>
#include <QtDebug>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

constexpr const char *kPlayableSuffixes[] = {".mp3", ".wav", ".mp4", ".m4a", ".m4b", ".m4p", ".mov", ".aiff", ".flac"};

} // namespace

// Judges by the file name alone, ignoring case; the file is not opened and need not exist.
bool MediaPlayer::isPlayableFile(const QString &path)
{
    const QString lower = path.toLower();
    return std::any_of(std::begin(kPlayableSuffixes), std::end(kPlayableSuffixes),
                       [&lower](const char *suffix) { return lower.endsWith(QLatin1String(suffix)); });
}

// Types 1 and 3 fade in, 2 and 3 fade out. With type 3, a 5 s fade and a 60 s sound, position 1000
// gives 0.2, 30000 gives 1 and 58000 gives 0.4. In a sound too short for both, the smaller factor
// wins. The fade duration must not be 0, as it is the divisor.
double MediaPlayer::envelopeFactor(int fadeType, int fadeDurationSeconds, qint64 position, qint64 duration)
{
    const double span = double(fadeDurationSeconds) * 1000.0;
    double factor = 1.0;
    if (fadeType == 1 || fadeType == 3)
        factor = std::min(1.0, double(position) / span);
    // While the duration is still unknown (0) there is no fade-out; otherwise the sound would be
    // muted.
    if ((fadeType == 2 || fadeType == 3) && duration > 0)
        factor = std::min(factor, double(duration - position) / span);
    return std::clamp(factor, 0.0, 1.0);
}

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent)
{
    // Only the interval is set here; the timer runs solely during a fadeStop.
    m_fadeTimer.setInterval(kDefaultFadeTickMs);
    connect(&m_fadeTimer, &QTimer::timeout, this, &MediaPlayer::onFadeStopTimeout);
    MultimediaModule *module = MultimediaModule::instance();
    if (!module)
        return;
    // Sound on the default output; video files play into a sink nobody shows.
    m_player = module->createPlayback(AudioEnumGate::defaultAudioOutput(), true);
    // The back end gets the volume before anything can play.
    writeOutputVolume();
    SoundPlayback::Events events;
    events.stateChanged = [this](SoundPlayback::State state) { onPlaybackStateChanged(state); };
    events.positionChanged = [this](qint64 position) { onPositionChanged(position); };
    events.statusChanged = [this](SoundPlayback::Status status) { onMediaStatusChanged(status); };
    events.errorOccurred = [this](SoundPlayback::Error error) { onErrorOccurred(error); };
    m_player->setEvents(events);
}

MediaPlayer::~MediaPlayer()
{
    m_fadeTimer.stop();
    if (!m_player)
        return;
    // No reports from a player that goes away; its decoding and output end before it does.
    m_player->setEvents({});
    m_player->stop();
}

void MediaPlayer::setLoops(int loops)
{
    // A negative count means endless, and 0 becomes 1.
    m_loops = loops < 0 ? SoundPlayback::kInfinite : std::max(loops, 1);
    if (m_player)
        m_player->setLoops(m_loops);
}

void MediaPlayer::setVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    writeOutputVolume();
}

float MediaPlayer::currentVolume() const
{
    // Reads back what the back end has; without a player it computes the value that would be sent.
    return m_player ? m_player->volume() : float(double(m_volume) * m_fadeFactor);
}

void MediaPlayer::writeOutputVolume()
{
    // Volume 0.8 at fade factor 0.5 sends 0.4. The set volume itself is never altered by a fade,
    // so it returns when the factor does.
    if (m_player)
        m_player->setVolume(float(double(m_volume) * m_fadeFactor));
}

void MediaPlayer::setFadeType(int type)
{
    m_fadeType = std::clamp(type, 0, 3);
}

void MediaPlayer::setFadeDuration(int seconds)
{
    // Yields 1 to 5 seconds, so a duration set here is never 0 and the fade divisions stay valid.
    m_fadeDuration = seconds > 5 ? 5 : (seconds < 2 ? 1 : seconds);
}

void MediaPlayer::setAudioDevice(const AudioOutputDevice &device)
{
    // A null device stands for the system's default output at this moment; a later change of the
    // default is not followed here.
    const AudioOutputDevice wanted = device.isNull() ? AudioEnumGate::defaultAudioOutput() : device;
    m_audioDevice = wanted;
    if (!m_player || m_player->device() == wanted)
        return;
    // Switched in place: GStreamer moves a playing stream to the new sink once data flows
    // past its switch point, so pausing first (no data flows then) would wait for ever.
    m_player->setDevice(m_audioDevice);
}

AudioOutputDevice MediaPlayer::audioDevice() const
{
    return m_player ? m_player->device() : AudioOutputDevice();
}

void MediaPlayer::setPlaybackRate(float rate)
{
    if (m_player)
        m_player->setPlaybackRate(rate);
}

qint64 MediaPlayer::position() const
{
    return m_player ? m_player->position() : 0;
}

int MediaPlayer::currentPlaybackState() const
{
    // In the gap before an endless sound restarts, the back end is stopped, but the sound still
    // counts as playing. fadeStop relies on this to act in the gap as well.
    if (m_loopRestartPending)
        return int(SoundPlayback::PlayingState);
    return m_player ? int(m_player->state()) : int(SoundPlayback::StoppedState);
}

bool MediaPlayer::hasPlayerSource() const
{
    return m_player && !m_player->source().toString().isEmpty();
}

void MediaPlayer::play()
{
    if (m_path.isEmpty()) {
        qCritical().noquote() << "No media file set";
        emit sigPlaybackError(QStringLiteral("no sound file set"));
        return;
    }
    if (!isPlayableFile(m_path)) {
        qCritical().noquote() << "Cannot play a media file of this format:" << m_path;
        emit sigPlaybackError(QStringLiteral("not a sound file: %1").arg(m_path));
        return;
    }
    if (!m_player) {
        qCritical().noquote() << "Cannot play a sound without the multimedia module:" << m_path;
        emit sigPlaybackError(QStringLiteral("no sound output: %1").arg(m_path));
        return;
    }
    // Ends a running fadeStop, whose next tick would otherwise lower and finally stop the new
    // playback.
    m_fadeTimer.stop();
    // Both flags must be cleared, or an endless sound would not restart after its next end.
    m_stopRequested = false;
    m_failed = false;
    // Loaded anew, the same file too: a start plays from the beginning.
    m_player->setSource(QUrl::fromLocalFile(m_path));
    // A sound that fades in starts silent, because the envelope is first applied when a position
    // report arrives.
    m_fadeFactor = (m_fadeType == 1 || m_fadeType == 3) ? 0.0 : 1.0;
    writeOutputVolume();
    m_player->play();
}

void MediaPlayer::play(const QString &path)
{
    if (path.isEmpty()) {
        // Unlike play without an argument, an empty path here emits no error signal, and the
        // earlier path is kept.
        qCritical().noquote() << "No media file set";
        return;
    }
    m_path = path;
    play();
}

void MediaPlayer::replay()
{
    play();
}

void MediaPlayer::resume()
{
    // Continues the loaded source without loading it again, unlike replay, which starts from the
    // beginning.
    if (hasPlayerSource())
        m_player->play();
}

void MediaPlayer::pause()
{
    if (hasPlayerSource())
        m_player->pause();
}

void MediaPlayer::stop()
{
    // Set before the back end is stopped, because its report may arrive during that call and would
    // otherwise restart an endless sound.
    m_stopRequested = true;
    // Clearing the flag also cancels the queued restart, which checks it before doing anything.
    const bool loopRestartPending = std::exchange(m_loopRestartPending, false);
    m_fadeTimer.stop();
    m_fadeFactor = 1.0;
    if (hasPlayerSource())
        m_player->stop();
    // Between the end of a loop and its restart the back end has stopped already and reports
    // nothing more: the stop is reported here.
    if (loopRestartPending)
        onPlaybackStateChanged(SoundPlayback::StoppedState);
}

void MediaPlayer::fadeStop()
{
    // A second call during a fade is ignored, so it cannot begin the fade anew.
    if (m_fadeTimer.isActive() || currentPlaybackState() != int(SoundPlayback::PlayingState))
        return;
    // Without a fade-out type the sound stops at once.
    if (m_fadeType != 2 && m_fadeType != 3) {
        stop();
        return;
    }
    m_fadeElapsed = 0;
    // The fade starts from the present loudness: a sound caught at 0.4 in its fade-in goes down
    // from 0.4 and does not jump to full volume.
    m_fadeStartFactor = m_fadeFactor;
    m_fadeTimer.start();
}

void MediaPlayer::onFadeStopTimeout()
{
    const int span = m_fadeDuration * 1000;
    // Time is counted in fixed steps per tick, not measured by a clock.
    m_fadeElapsed += kFadeStepMs;
    // With a 2 s fade, 500 ms counted and a start factor of 0.8, the factor is 0.75 * 0.8 = 0.6.
    m_fadeFactor = std::max(0.0, 1.0 - double(m_fadeElapsed) / double(span)) * m_fadeStartFactor;
    writeOutputVolume();
    if (m_fadeElapsed < span)
        return;
    stop();
}

void MediaPlayer::onPositionChanged(qint64 position)
{
    // During a fadeStop the timer owns the factor; the envelope would set it back up with each
    // report.
    if (m_fadeTimer.isActive())
        return;
    m_fadeFactor = envelopeFactor(m_fadeType, m_fadeDuration, position, m_player->duration());
    writeOutputVolume();
}

void MediaPlayer::seek(qint64 seconds)
{
    // The back end counts in milliseconds.
    if (hasPlayerSource())
        m_player->setPosition(seconds * 1000);
}

void MediaPlayer::fastForward()
{
    // The end of the sound is not checked here, while rewind stops at 0.
    if (hasPlayerSource())
        m_player->setPosition(m_player->position() + m_interval);
}

void MediaPlayer::rewind()
{
    if (hasPlayerSource())
        m_player->setPosition(std::max<qint64>(0, m_player->position() - m_interval));
}

// Plays the file in a temporary player and waits in a local event loop until the answer is known
// or the time is up. The caller is blocked, but its thread goes on handling events, so other slots
// can run before this returns.
bool MediaPlayer::hasVideoData(const QString &file)
{
    MultimediaModule *module = MultimediaModule::instance();
    if (!module)
        return false;
    // No audio output: the probe is silent.
    const std::unique_ptr<SoundPlayback> probe = module->createPlayback(AudioOutputDevice(), false);
    QEventLoop loop;
    bool result = false;
    const auto finish = [&] {
        // Once video has been seen the result stays true, even if the player later reports none.
        result = result || probe->hasVideo();
        // The callbacks may fire while the source is being set, before the loop runs; then there
        // is nothing to quit.
        if (loop.isRunning())
            loop.quit();
    };
    // The answer is known once video shows up, once the streams are loaded and playing, or
    // once the file failed; the time-out ends every other wait.
    SoundPlayback::Events events;
    events.hasVideoChanged = [&](bool video) {
        if (video)
            finish();
    };
    events.stateChanged = [&](SoundPlayback::State state) {
        if (state == SoundPlayback::StoppedState)
            finish();
    };
    events.statusChanged = [&](SoundPlayback::Status status) {
        if (status == SoundPlayback::BufferedMedia || status == SoundPlayback::EndOfMedia
            || status == SoundPlayback::InvalidMedia)
            finish();
    };
    events.errorOccurred = [&](SoundPlayback::Error) { finish(); };
    probe->setEvents(events);
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::PreciseTimer);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QUrl url(file, QUrl::TolerantMode);
    // A scheme of one letter is a Windows drive, as in C:/clip.mp4, so the text is taken as a
    // local path; so is anything without a scheme.
    probe->setSource(url.isRelative() || url.scheme().size() <= 1 ? QUrl::fromLocalFile(file) : url);
    probe->play();
    timeout.start(kProbeTimeoutMs);
    // Checked before waiting, because an event that already fired will not come again and the loop
    // would then run until the time-out.
    const bool known = probe->hasVideo() || probe->error() != SoundPlayback::NoError
                       || probe->status() == SoundPlayback::InvalidMedia;
    if (!known)
        loop.exec();
    result = result || probe->hasVideo();
    timeout.stop();
    // The callbacks refer to local variables, so they are removed before stop can trigger another
    // one.
    probe->setEvents({});
    probe->stop();
    return result;
}

void MediaPlayer::onPlaybackStateChanged(SoundPlayback::State state)
{
    // The last state is stored before any signal goes out, and a repeated state is dropped, so
    // each change is reported once.
    const SoundPlayback::State previous = std::exchange(m_lastState, state);
    if (state == previous)
        return;
    switch (state) {
    case SoundPlayback::PlayingState:
        emit sigStartPlaying(m_actionID);
        return;
    case SoundPlayback::PausedState:
        emit sigPausePlay(m_actionID);
        return;
    case SoundPlayback::StoppedState:
        break;
    }
    // Not every back end loops by itself: an end nobody asked for starts an endless sound
    // again, without reporting a stop.
    if (m_loops == SoundPlayback::kInfinite && !m_stopRequested && !m_failed) {
        // The restart is queued so that the source is not replaced from inside the back end's own
        // report. Until it runs, stop can still cancel it.
        m_loopRestartPending = true;
        QMetaObject::invokeMethod(this, [this] {
            if (!m_loopRestartPending)
                return;
            m_loopRestartPending = false;
            // Noted as playing beforehand, so that the new start is not announced by another
            // sigStartPlaying.
            m_lastState = SoundPlayback::PlayingState;
            m_player->setSource(QUrl::fromLocalFile(m_path));
            m_player->play();
        }, Qt::QueuedConnection);
        // Listeners were told of no stop, so the state remains "playing". A stop during the gap
        // then counts as a change and is reported.
        m_lastState = SoundPlayback::PlayingState;
        return;
    }
    m_fadeTimer.stop();
    // Overlap suppresses only this signal; sigPlaybackEnded is sent for every final stop.
    if (!m_overlap)
        emit sigStopPlaying(m_actionID);
    emit sigPlaybackEnded(this);
}

void MediaPlayer::onErrorOccurred(SoundPlayback::Error error)
{
    // The player's failures are errors of the sound the user chose; "no error" is no news.
    static const char *const texts[] = {
        "Sound player: no error",
        "Sound player: the media resource cannot be resolved",
        "Sound player: the media format is not (fully) supported; sound or picture may be missing",
        "Sound player: network error",
        "Sound player: no permission to play the media resource",
    };
    // Keeps onPlaybackStateChanged from restarting an endless sound that has failed, which could
    // otherwise fail over and over.
    if (error != SoundPlayback::NoError)
        m_failed = true;
    // The number is the index into the texts. One beyond them is not logged, but it still counts
    // as a failure and is signalled below.
    if (int(error) >= 0 && int(error) < int(std::size(texts))) {
        if (error == SoundPlayback::NoError)
            qDebug().noquote() << texts[int(error)];
        else
            qCritical().noquote() << texts[int(error)] << m_path;
    }
    if (error != SoundPlayback::NoError)
        emit sigPlaybackError(m_player->errorString());
}

void MediaPlayer::onMediaStatusChanged(SoundPlayback::Status status)
{
    // Loading, buffering and reaching the end are a sound's ordinary course: debug lines. A
    // stall is worth an information line, media that cannot be played a warning.
    static const char *const texts[] = {
        "Sound player: no media; the player is stopped",
        "Sound player: loading the media",
        "Sound player: media loaded; the player is stopped",
        "Sound player: playback stalled (buffer ran short or was interrupted)",
        "Sound player: buffering, with enough data to go on playing",
        "Sound player: media fully buffered",
        "Sound player: end of the media; the player is stopped",
        "Sound player: the media cannot be played; the player is stopped",
    };
    // The status number selects the text, so the texts must keep the order of the enumeration; a
    // number outside them is ignored.
    if (int(status) < 0 || int(status) >= int(std::size(texts)))
        return;
    switch (status) {
    case SoundPlayback::StalledMedia:
        qInfo().noquote() << texts[int(status)];
        break;
    case SoundPlayback::InvalidMedia:
        qWarning().noquote() << texts[int(status)] << m_path;
        break;
    default:
        qDebug().noquote() << texts[int(status)];
        break;
    }
}
