#pragma once

#include <QList>
#include <QObject>
#include <QString>

class MediaPlayer;

// One press of a sound action, as the key or multi-action item stores it.
struct SoundRequest
{
    QString actionID;
    QString path;
    int volume = 50;
    QString outputName;
    int playType = 0;
    int fadeType = 0;
    int fadeDuration = 1;
};

// The canvas's sound players: one current player, which the keys' playing look follows, and
// the detached players that still sound (overlapping presses, restarted sounds fading out).
// Play types: 0 play or stop, 1 overlap, 2 restart, 3 loop.
class SoundboardPlayers : public QObject
{
    Q_OBJECT

public:
    explicit SoundboardPlayers(QObject *parent = nullptr);

    // The build edition whose play type chooser has no overlap entry ("pelbrix_Tollmere",
    // buildEditionId) counts one type further: 1 becomes 2, 2 and 3 become 3, negative
    // types 0.
    static int effectivePlayType(int playType, const QString &editionId);
    // The fade tick of every player made from now on (tests shorten it).
    void setFadeTickInterval(int ms);

    void start(const SoundRequest &request);
    // Changes the volume of the current player when it plays that action.
    void adjustVolume(const QString &actionID, double volume);
    // An empty id, or the current player's: stops the current player and drops every
    // detached one. Any other id: nothing.
    void stop(const QString &actionID);
    // Whether the current player plays that action (an empty current id counts as its).
    bool isPlaying(const QString &actionID) const;

    // Made on first use (the first sound, or this call).
    MediaPlayer *currentPlayer();
    QList<MediaPlayer *> detachedPlayers() const { return m_detached; }

    // Why no sound can play now (no multimedia module, no sound output: the sound server does
    // not answer); empty when sounds can play.
    static QString unavailableReason();

signals:
    void sigStartPlaying(const QString &actionID);
    void sigStopPlaying(const QString &actionID);
    // A press found no way to sound (the reason, for the user): nothing was played.
    void sigSoundUnavailable(const QString &reason);

private:
    MediaPlayer *makeCurrentPlayer();
    void detach(MediaPlayer *player);
    void configure(MediaPlayer *player, const SoundRequest &request) const;
    void onDetachedEnded(MediaPlayer *player);

    MediaPlayer *m_current = nullptr;
    QList<MediaPlayer *> m_detached;
    QString m_editionId; // the built edition, whose play types are read
    int m_fadeTickMs = 0;
};
