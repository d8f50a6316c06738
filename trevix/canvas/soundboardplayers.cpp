#include "soundboardplayers.h"

#include "capture/audioenumgate.h"
#include "capture/mediaplayer.h"
#include "capture/multimediamodule.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/audiooutputdeviceselectbutton.h"
#include "inputwidgets/audioplaytypeselectbutton.h"

#include <QtDebug>

#include <algorithm>

// The current player is made with the first sound: a media player brings the multimedia
// back end up (tens of milliseconds and threads of its own), which a start does not need.
SoundboardPlayers::SoundboardPlayers(QObject *parent)
    : QObject(parent), m_editionId(KXCoreConfiguration::buildEditionId()), m_fadeTickMs(MediaPlayer::kDefaultFadeTickMs)
{
}

MediaPlayer *SoundboardPlayers::currentPlayer()
{
    if (!m_current)
        m_current = makeCurrentPlayer();
    return m_current;
}

int SoundboardPlayers::effectivePlayType(int playType, const QString &editionId)
{
    // Only a build whose chooser leaves the overlap entry out stores the later types one
    // lower; every other build (other "pelbrix" builds too) stores the positions as they are.
    if (AudioPlayTypeSelectButton::offersOverlap(editionId))
        return playType;
    return playType > 0 ? std::clamp(playType + 1, 0, 3) : 0;
}

void SoundboardPlayers::setFadeTickInterval(int ms)
{
    m_fadeTickMs = std::max(ms, 1);
    if (m_current)
        m_current->setFadeTickInterval(m_fadeTickMs);
}

MediaPlayer *SoundboardPlayers::makeCurrentPlayer()
{
    auto *player = new MediaPlayer(this);
    player->setFadeTickInterval(m_fadeTickMs);
    connect(player, &MediaPlayer::sigStartPlaying, this, &SoundboardPlayers::sigStartPlaying);
    connect(player, &MediaPlayer::sigStopPlaying, this, &SoundboardPlayers::sigStopPlaying);
    return player;
}

// A detached player no longer speaks for the keys; it leaves the list and goes away when its
// sound ends. Overlapping players report no stop to the keys, but they do end, and must not
// pile up until the next stop of everything.
void SoundboardPlayers::detach(MediaPlayer *player)
{
    if (player->currentPlaybackState() != 1) {
        // Nothing left to sound: it would never report its end.
        player->disconnect(this);
        player->deleteLater();
        return;
    }
    disconnect(player, &MediaPlayer::sigStartPlaying, this, nullptr);
    disconnect(player, &MediaPlayer::sigStopPlaying, this, nullptr);
    connect(player, &MediaPlayer::sigPlaybackEnded, this, &SoundboardPlayers::onDetachedEnded);
    m_detached.append(player);
}

void SoundboardPlayers::onDetachedEnded(MediaPlayer *player)
{
    if (m_detached.removeOne(player))
        player->deleteLater();
}

void SoundboardPlayers::configure(MediaPlayer *player, const SoundRequest &request) const
{
    player->setActionID(request.actionID);
    player->setLoops(1);
    player->setSource(request.path);
    player->setVolume(float(request.volume) / 100.0f);
    player->setFadeType(std::clamp(request.fadeType, 0, 3));
    player->setFadeDuration(std::clamp(request.fadeDuration, 1, 5));
    player->setAudioDevice(AudioOutputDeviceSelectButton::findAudioOutputDeviceByName(request.outputName));
    player->setAudioActionType(effectivePlayType(request.playType, m_editionId));
}

void SoundboardPlayers::start(const SoundRequest &request)
{
    const int playType = effectivePlayType(request.playType, m_editionId);
    if (request.actionID.isEmpty() || request.path.isEmpty())
        return;
    if (const QString reason = unavailableReason(); !reason.isEmpty()) {
        qWarning().noquote() << "The sound is not played:" << reason << request.path;
        emit sigSoundUnavailable(reason);
        return;
    }

    currentPlayer();
    const QString currentId = m_current->getActionID();
    if (!currentId.isEmpty()) {
        if (currentId == request.actionID) {
            if (playType == 1) {
                m_current->setOverlap(true);
                detach(m_current);
                m_current = makeCurrentPlayer();
            }
        } else {
            m_current->stop();
            m_current->deleteLater();
            m_current = makeCurrentPlayer();
        }
    }
    configure(m_current, request);

    const bool playing = m_current->currentPlaybackState() == 1;
    switch (playType) {
    case 0:
        playing ? m_current->fadeStop() : m_current->play();
        break;
    case 1:
        m_current->play();
        break;
    case 2:
        if (!playing) {
            m_current->replay();
            break;
        }
        detach(m_current);
        m_current->fadeStop();
        m_current = makeCurrentPlayer();
        configure(m_current, request);
        m_current->play();
        break;
    case 3:
        m_current->setLoops(-1);
        playing ? m_current->fadeStop() : m_current->play();
        break;
    default:
        break;
    }
}

QString SoundboardPlayers::unavailableReason()
{
    if (!MultimediaModule::instance())
        return QStringLiteral("the multimedia module could not be loaded.");
    // Without a sound server the system lists no output at all.
    if (AudioEnumGate::defaultAudioOutput().isNull())
        return QStringLiteral("there is no sound output; the sound server (PulseAudio or PipeWire) does not answer.");
    return QString();
}

void SoundboardPlayers::adjustVolume(const QString &actionID, double volume)
{
    if (m_current && m_current->getActionID() == actionID)
        m_current->setVolume(float(volume));
}

void SoundboardPlayers::stop(const QString &actionID)
{
    const QString currentId = m_current ? m_current->getActionID() : QString();
    if (!actionID.isEmpty() && actionID != currentId)
        return;
    if (m_current)
        m_current->stop();
    const QList<MediaPlayer *> detached = std::exchange(m_detached, {});
    for (MediaPlayer *player : detached) {
        player->stop();
        player->deleteLater();
    }
}

bool SoundboardPlayers::isPlaying(const QString &actionID) const
{
    if (!m_current)
        return false; // nothing has sounded yet
    const QString currentId = m_current->getActionID();
    return (currentId.isEmpty() || currentId == actionID) && m_current->currentPlaybackState() == 1;
}
