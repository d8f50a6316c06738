/*
 * Runs one media player on a shared sound thread and decides what its signals mean. Each numbered
 * command stores its number and then calls the player, whose reports go out stamped with it. A
 * stop that comes outside a command while passes remain is held back until the event loop turns,
 * then becomes either another pass or a report. start() has to run before the other calls, as they
 * use the player unchecked.
 */
#include "multimedia/qtsoundengine.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QThread>
#include <QVideoSink>

#include <algorithm>

namespace {

QThread *s_soundThread = nullptr;

// With the application object: the players still there are deleted as the thread ends.
void endSoundThread()
{
    if (!s_soundThread)
        return;
    s_soundThread->quit();
    // Destroying a QThread that still runs aborts the program, so the delete must wait for this.
    s_soundThread->wait();
    delete s_soundThread;
    s_soundThread = nullptr;
}

} // namespace

QThread *QtSoundEngine::soundThread()
{
    // The static initialiser runs once, even with several callers. The flag stays set after
    // endSoundThread(), so a later call returns null and starts no new thread.
    static const bool started = [] {
        s_soundThread = new QThread;
        s_soundThread->setObjectName(QStringLiteral("Trevix sounds"));
        s_soundThread->start();
        qAddPostRoutine(endSoundThread);
        return true;
    }();
    Q_UNUSED(started);
    return s_soundThread;
}

QtSoundEngine::QtSoundEngine(const QAudioDevice &device, bool withOutput) : m_device(device), m_withOutput(withOutput)
{
    // Qt refuses to move an object that has a parent, which is why the constructor takes none. The
    // children are made in start() so that they belong to the sound thread.
    moveToThread(soundThread());
}

QtSoundEngine::~QtSoundEngine()
{
    if (!m_player)
        return;
    // Nothing reports while the player goes; its decoding and output end before it does.
    m_player->disconnect(this);
    m_player->stop();
}

void QtSoundEngine::start()
{
    m_player = new QMediaPlayer(this);
    m_videoSink = new QVideoSink(this);
    m_player->setVideoOutput(m_videoSink);
    if (m_withOutput) {
        m_output = new QAudioOutput(m_device, this);
        m_output->setVolume(m_volume);
        m_player->setAudioOutput(m_output);
    }
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) { onStateChanged(int(state)); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { onStatusChanged(int(status)); });
    connect(m_player, &QMediaPlayer::positionChanged, this,
            [this](qint64 position) { emit sigPositionChanged(m_command, position); });
    connect(m_player, &QMediaPlayer::durationChanged, this,
            [this](qint64 duration) { emit sigDurationChanged(m_command, duration); });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
        emit sigErrorOccurred(m_command, int(error), text);
    });
    connect(m_player, &QMediaPlayer::hasVideoChanged, this,
            [this](bool video) { emit sigHasVideoChanged(m_command, video); });
}

void QtSoundEngine::load(const QUrl &url)
{
    // Emptying the source first makes the next setSource() a real change for the player, even with
    // the same url.
    if (!url.isEmpty() && m_player->source() == url)
        m_player->setSource(QUrl());
    m_player->setSource(url);
}

template<typename Call>
void QtSoundEngine::runCommand(int command, bool endsPendingStop, Call call)
{
    // The number is set before the call because the player may report while the call still runs.
    // m_inCommand marks a stop reported then as asked for, so onStateChanged() passes it on at
    // once and does not hold it as a possible end of a pass.
    m_command = command;
    if (endsPendingStop)
        m_endPending = false;
    m_inCommand = true;
    call();
    m_inCommand = false;
}

void QtSoundEngine::setSource(const QUrl &url, int command)
{
    m_source = url;
    runCommand(command, true, [&] { load(url); });
}

void QtSoundEngine::play(int command)
{
    // Each play starts the count afresh, also after an earlier run used it up.
    m_passesLeft = m_loops;
    runCommand(command, true, [&] { m_player->play(); });
}

void QtSoundEngine::pause(int command)
{
    runCommand(command, true, [&] { m_player->pause(); });
}

void QtSoundEngine::stop(int command)
{
    runCommand(command, true, [&] { m_player->stop(); });
}

void QtSoundEngine::setPosition(qint64 position, int command)
{
    // A seek does not settle a stop that is being held, so settleEnd() still has to deal with it.
    runCommand(command, false, [&] { m_player->setPosition(position); });
}

void QtSoundEngine::setLoops(int loops)
{
    // A count of 0 becomes 1 and -5 becomes -1. A change during playback counts the running pass:
    // 3 means this one and two more.
    m_loops = loops < 0 ? -1 : std::max(loops, 1);
    m_passesLeft = m_loops;
}

void QtSoundEngine::setPlaybackRate(float rate)
{
    m_player->setPlaybackRate(rate);
}

void QtSoundEngine::setVolume(float volume)
{
    m_volume = volume;
    if (m_output)
        m_output->setVolume(volume);
}

void QtSoundEngine::setDevice(const QAudioDevice &device)
{
    m_device = device;
    if (m_output)
        m_output->setDevice(device);
}

void QtSoundEngine::onStateChanged(int state)
{
    if (m_restarting)
        return;
    if (state == QMediaPlayer::StoppedState && !m_inCommand && looping()) {
        // Whether this is the end of a pass is known once the player has said why it stopped.
        m_endPending = true;
        // Queued, although it stays on this thread: the player first finishes its own update, so
        // its status and error are final when settleEnd() reads them.
        QMetaObject::invokeMethod(this, &QtSoundEngine::settleEnd, Qt::QueuedConnection);
        return;
    }
    emit sigStateChanged(m_command, state);
}

void QtSoundEngine::onStatusChanged(int status)
{
    // Nothing is lost for a held stop: settleEnd() either hides the end behind a new pass or
    // reports the player's state and status itself.
    if (m_restarting || m_endPending)
        return;
    emit sigStatusChanged(m_command, status);
}

void QtSoundEngine::settleEnd()
{
    if (!m_endPending)
        return; // a command came first
    m_endPending = false;
    // Only a clean end of the file is repeated. Without the error test a failing file could be
    // reloaded over and over by an endless loop.
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia && m_player->error() == QMediaPlayer::NoError) {
        restartPass();
        return;
    }
    emit sigStateChanged(m_command, int(m_player->playbackState()));
    emit sigStatusChanged(m_command, int(m_player->mediaStatus()));
}

void QtSoundEngine::restartPass()
{
    // With three loops the count goes from 3 to 2 at the first end and to 1 at the second;
    // looping() is then false and the third end is reported. An endless count of -1 is left alone.
    if (m_passesLeft > 1)
        --m_passesLeft;
    // Hides the stop and start that reloading causes, so the listener sees one unbroken playback.
    m_restarting = true;
    load(m_source);
    m_player->play();
    m_restarting = false;
}
