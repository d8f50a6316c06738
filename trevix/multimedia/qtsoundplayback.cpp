#include "multimedia/qtsoundplayback.h"

#include "multimedia/qtmultimediamodule.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoSink>

QtSoundPlayback::QtSoundPlayback(const AudioOutputDevice &device, bool withOutput)
{
    m_player = new QMediaPlayer(&m_owner);
    m_videoSink = new QVideoSink(&m_owner);
    m_player->setVideoOutput(m_videoSink);
    if (withOutput) {
        m_output = new QAudioOutput(QtMultimediaModule::toQt(device), &m_owner);
        m_player->setAudioOutput(m_output);
    }
    // The handlers are read at each report, so setEvents may replace them at any time.
    QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, &m_owner, [this](QMediaPlayer::PlaybackState state) {
        if (m_events.stateChanged)
            m_events.stateChanged(State(state));
    });
    QObject::connect(m_player, &QMediaPlayer::positionChanged, &m_owner, [this](qint64 position) {
        if (m_events.positionChanged)
            m_events.positionChanged(position);
    });
    QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, &m_owner, [this](QMediaPlayer::MediaStatus status) {
        if (m_events.statusChanged)
            m_events.statusChanged(Status(status));
    });
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, &m_owner, [this](QMediaPlayer::Error error, const QString &) {
        if (m_events.errorOccurred)
            m_events.errorOccurred(Error(error));
    });
    QObject::connect(m_player, &QMediaPlayer::hasVideoChanged, &m_owner, [this](bool video) {
        if (m_events.hasVideoChanged)
            m_events.hasVideoChanged(video);
    });
}

QtSoundPlayback::~QtSoundPlayback()
{
    // Nothing reports while the Qt objects go (m_owner deletes them after this body).
    m_player->disconnect(&m_owner);
    m_player->stop();
}

void QtSoundPlayback::setEvents(const Events &events)
{
    m_events = events;
}

void QtSoundPlayback::setSource(const QUrl &url)
{
    m_player->setSource(url);
}

QUrl QtSoundPlayback::source() const
{
    return m_player->source();
}

void QtSoundPlayback::play()
{
    m_player->play();
}

void QtSoundPlayback::pause()
{
    m_player->pause();
}

void QtSoundPlayback::stop()
{
    m_player->stop();
}

void QtSoundPlayback::setPosition(qint64 position)
{
    m_player->setPosition(position);
}

qint64 QtSoundPlayback::position() const
{
    return m_player->position();
}

qint64 QtSoundPlayback::duration() const
{
    return m_player->duration();
}

SoundPlayback::State QtSoundPlayback::state() const
{
    return State(m_player->playbackState());
}

SoundPlayback::Status QtSoundPlayback::status() const
{
    return Status(m_player->mediaStatus());
}

SoundPlayback::Error QtSoundPlayback::error() const
{
    return Error(m_player->error());
}

QString QtSoundPlayback::errorString() const
{
    return m_player->errorString();
}

void QtSoundPlayback::setLoops(int loops)
{
    m_player->setLoops(loops == kInfinite ? int(QMediaPlayer::Infinite) : loops);
}

void QtSoundPlayback::setPlaybackRate(float rate)
{
    m_player->setPlaybackRate(rate);
}

bool QtSoundPlayback::hasVideo() const
{
    return m_player->hasVideo();
}

void QtSoundPlayback::setVolume(float volume)
{
    m_volume = volume;
    if (m_output)
        m_output->setVolume(volume);
}

float QtSoundPlayback::volume() const
{
    return m_output ? m_output->volume() : m_volume;
}

void QtSoundPlayback::setDevice(const AudioOutputDevice &device)
{
    if (m_output)
        m_output->setDevice(QtMultimediaModule::toQt(device));
}

AudioOutputDevice QtSoundPlayback::device() const
{
    return m_output ? QtMultimediaModule::fromQt(m_output->device()) : AudioOutputDevice();
}
