#include "mediaplayer.h"

#include "capture/audioenumgate.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace {

constexpr const char *kPlayableSuffixes[] = {".mp3", ".wav", ".mp4", ".m4a", ".m4b", ".m4p", ".mov", ".aiff", ".flac"};

} // namespace

bool MediaPlayer::isPlayableFile(const QString &path)
{
    const QString lower = path.toLower();
    return std::any_of(std::begin(kPlayableSuffixes), std::end(kPlayableSuffixes),
                       [&lower](const char *suffix) { return lower.endsWith(QLatin1String(suffix)); });
}

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent)
{
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    applyOutputVolume();
    m_fadeTimer.setInterval(kDefaultFadeTickMs);
    connect(&m_fadeTimer, &QTimer::timeout, this, &MediaPlayer::onFadeTick);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) { onPlaybackStateChanged(int(state)); });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        m_failed = true;
        qWarning("Sound %s: %s", qPrintable(m_path), qPrintable(text));
        emit sigPlaybackError(text);
    });
}

MediaPlayer::~MediaPlayer()
{
    // No reports from a player that goes away; its decoding and output end before it does.
    m_player->disconnect(this);
    m_fadeTimer.stop();
    m_player->stop();
}

void MediaPlayer::setSource(const QString &path)
{
    // Setting the same file again must not stop it: a second press of a playing sound decides
    // by the player's state what happens.
    if (path == m_path)
        return;
    m_path = path;
    m_player->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
}

void MediaPlayer::setLoops(int loops)
{
    m_loops = loops < 0 ? int(QMediaPlayer::Infinite) : std::max(loops, 1);
    m_player->setLoops(m_loops);
}

int MediaPlayer::loops() const
{
    return m_loops;
}

void MediaPlayer::setVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    applyOutputVolume();
}

float MediaPlayer::outputVolume() const
{
    return m_output->volume();
}

void MediaPlayer::setFadeType(int type)
{
    m_fadeType = std::clamp(type, 0, 3);
}

void MediaPlayer::setFadeDuration(int seconds)
{
    m_fadeDuration = std::clamp(seconds, 1, 5);
}

void MediaPlayer::setAudioDevice(const QAudioDevice &device)
{
    const QAudioDevice chosen = device.isNull() ? AudioEnumGate::defaultAudioOutput() : device;
    if (chosen == m_output->device())
        return;
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    if (playing)
        m_player->pause();
    m_output->setDevice(chosen);
    if (playing)
        m_player->play();
}

QAudioDevice MediaPlayer::audioDevice() const
{
    return m_output->device();
}

qint64 MediaPlayer::position() const
{
    return m_player->position();
}

int MediaPlayer::currentPlaybackState() const
{
    return m_loopRestartPending ? int(QMediaPlayer::PlayingState) : int(m_player->playbackState());
}

void MediaPlayer::play()
{
    if (!isPlayableFile(m_path)) {
        const QString message = QStringLiteral("not a sound file: %1").arg(m_path);
        qWarning("Sound %s", qPrintable(message));
        emit sigPlaybackError(message);
        return;
    }
    m_fadeTimer.stop();
    m_fade = Fade::None;
    m_stopRequested = false;
    m_failed = false;
    if (m_player->playbackState() != QMediaPlayer::PlayingState && (m_fadeType == 1 || m_fadeType == 3)) {
        m_fade = Fade::In;
        m_fadeTick = 0;
        m_fadeTimer.start();
    }
    applyOutputVolume();
    m_player->play();
}

void MediaPlayer::replay()
{
    m_player->setPosition(0);
    play();
}

void MediaPlayer::stop()
{
    m_stopRequested = true;
    const bool loopRestartPending = std::exchange(m_loopRestartPending, false);
    m_fadeTimer.stop();
    m_fade = Fade::None;
    m_player->stop();
    applyOutputVolume();
    // Between the end of a loop and its restart the back end has stopped already and reports
    // nothing more: the stop is reported here.
    if (loopRestartPending)
        onPlaybackStateChanged(int(QMediaPlayer::StoppedState));
}

void MediaPlayer::fadeStop()
{
    if (m_player->playbackState() != QMediaPlayer::PlayingState || (m_fadeType != 2 && m_fadeType != 3)) {
        stop();
        return;
    }
    if (m_fade == Fade::Out)
        return;
    // A fade-out that starts during a fade-in goes down from where the fade-in stood.
    const int total = m_fadeDuration * kFadeTicksPerSecond;
    m_fadeTick = m_fade == Fade::In ? total - m_fadeTick : 0;
    m_fade = Fade::Out;
    m_fadeTimer.start();
}

void MediaPlayer::onFadeTick()
{
    const int total = m_fadeDuration * kFadeTicksPerSecond;
    m_fadeTick = std::min(m_fadeTick + 1, total);
    applyOutputVolume();
    if (m_fadeTick < total)
        return;
    m_fadeTimer.stop();
    const bool fadedOut = m_fade == Fade::Out;
    m_fade = Fade::None;
    if (fadedOut)
        stop();
    else
        applyOutputVolume();
}

void MediaPlayer::applyOutputVolume()
{
    const int total = m_fadeDuration * kFadeTicksPerSecond;
    float factor = 1.0f;
    if (m_fade == Fade::In)
        factor = float(m_fadeTick) / float(total);
    else if (m_fade == Fade::Out)
        factor = float(total - m_fadeTick) / float(total);
    m_output->setVolume(m_volume * factor);
}

void MediaPlayer::onPlaybackStateChanged(int state)
{
    const int previous = m_lastState;
    m_lastState = state;
    if (state == QMediaPlayer::PlayingState && previous != QMediaPlayer::PlayingState) {
        emit sigStartPlaying(m_actionID);
        return;
    }
    if (state == QMediaPlayer::StoppedState && previous != QMediaPlayer::StoppedState) {
        // Not every back end loops by itself (Qt 6.4's FFmpeg one stops at the end): an end
        // nobody asked for starts an endless sound again, without reporting a stop.
        if (m_loops == int(QMediaPlayer::Infinite) && !m_stopRequested && !m_failed) {
            m_loopRestartPending = true;
            QMetaObject::invokeMethod(this, [this] {
                if (!m_loopRestartPending)
                    return;
                m_loopRestartPending = false;
                m_lastState = int(QMediaPlayer::PlayingState);
                m_player->setPosition(0);
                m_player->play();
            }, Qt::QueuedConnection);
            m_lastState = int(QMediaPlayer::PlayingState);
            return;
        }
        m_fadeTimer.stop();
        m_fade = Fade::None;
        applyOutputVolume();
        if (!m_overlap)
            emit sigStopPlaying(m_actionID);
        emit sigPlaybackEnded(this);
    }
}
