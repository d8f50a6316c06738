// The sound keys' play types on real players and the private sound server: the player
// states, the detached players and the keys' playing look.
#include "soundboardtestsupport.h"

#include "devicemodels/utilities_devicemodels.h"


using namespace SoundTest;

// Drives real players through the canvas and checks what a further press does under each stored
// play type: 0 stops, 1 overlaps, 2 restarts and 3 loops until a press stops it. A press enters
// through startAudioPlay(), which works on the current player or moves it to the detached list so
// that a new one can take its place. What a press does at once is checked straight after the call;
// what takes time is awaited with waitFor(). Players that were detached or replaced are deleted
// later, so the tests hold them by QPointer and call flushDeletions() before they expect null.
class SoundPlayTypes : public SoundFixture
{
};

TEST_F(SoundPlayTypes, PlayOrStopShowsThePlayingLookInBetween)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    for (const int fadeType : {0, 1}) { // neither fades out: the second press stops at once
        SCOPED_TRACE(fadeType);
        // Each round has its own action ID, A-0 and then A-1, so the second round begins as a new
        // sound and not as one more press of the first.
        KXActionCanvasLabel *key = soundKey(0, QStringLiteral("A-%1").arg(fadeType), soundSettings(tone, 0, fadeType));
        canvas->startAudioPlay(key, -1);
        ASSERT_TRUE(waitFor([&] { return key->getState(-2) == 1; }));
        EXPECT_TRUE(playing(players->currentPlayer()));
        EXPECT_EQ(players->currentPlayer()->getActionID(), key->getActionID());
        canvas->startAudioPlay(key, -1);
        // There is no wait here on purpose: a stop without a fade has to be complete when the call
        // returns. The key's state on the next line may follow later.
        EXPECT_FALSE(playing(players->currentPlayer()));
        EXPECT_TRUE(waitFor([&] { return key->getState(-2) == 0; }));
        EXPECT_TRUE(players->detachedPlayers().isEmpty());
    }
}

TEST_F(SoundPlayTypes, PlayOrStopWithAFadeOutFadesBeforeItStops)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    // Fade type 2 fades out only, and the stored volume of 80 becomes a player level of 0.8.
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(tone, 0, 2, 80));
    canvas->startAudioPlay(key, -1);
    // The pointer is kept for the whole test because play type 0 stops and starts the same player,
    // which the comparison after the fade confirms.
    MediaPlayer *player = players->currentPlayer();
    ASSERT_TRUE(waitFor([&] { return key->getState(-2) == 1; }));
    EXPECT_FLOAT_EQ(player->outputVolume(), 0.8f);
    canvas->startAudioPlay(key, -1);
    EXPECT_TRUE(playing(player)) << "a fade-out keeps playing at first";
    EXPECT_TRUE(player->isFading());
    // The level is seen falling before the stop is awaited; an immediate stop would leave it at
    // 0.8 and fail here.
    ASSERT_TRUE(waitFor([&] { return player->outputVolume() < 0.8f; }));
    ASSERT_TRUE(waitFor([&] { return !playing(player); }));
    EXPECT_TRUE(waitFor([&] { return key->getState(-2) == 0; }));
    EXPECT_EQ(players->currentPlayer(), player);
    EXPECT_FLOAT_EQ(player->outputVolume(), 0.0f) << "the output keeps the faded level until the next start";
    canvas->startAudioPlay(key, -1);
    ASSERT_TRUE(waitFor([&] { return playing(player); }));
    // Fade type 2 has no fade-in, so the full 0.8 is expected as soon as the player runs. Without
    // a reset at the start, the sound would play on at the faded level of 0.
    EXPECT_FLOAT_EQ(player->outputVolume(), 0.8f) << "the next play starts at the key's volume";
}

// The whole road: the device reports the key's presses, the first plays into the private
// sound server's null sink, the second fades the sound out.
TEST_F(SoundPlayTypes, ASoundKeyPressedOnTheDevicePlaysIntoTheNullSinkAndFadesOutOnTheSecondPress)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    const int code = 5;
    // The device reports a key code while the labels are found by their place on the canvas, so
    // the code is translated first.
    const int location = Utilities::mapToSoftwareLocation("Tazmer", code);
    KXActionCanvasLabel *key = nullptr;
    // The loop ends at the first label with that location. If none has it, key stays null and the
    // assertion below ends the test.
    for (int i = 0; i < labels.size() && !key; ++i)
        if (labels[i]->getLocation() == location)
            key = soundKey(i, "P-1", soundSettings(tone, 0, 2, 80));
    ASSERT_TRUE(key);
    // A press is two reports, down and then up, as a real key sends them.
    const auto pressOnDevice = [&] {
        press(code, 1);
        press(code, 0);
    };
    // The sink inputs on the sound server's "trevix_speakers" sink.
    const auto streamsOnTheNullSink = [] {
        const auto pactl = [](const QStringList &arguments) {
            return MediaTools::pactl(arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        // The short listing has tab-separated columns with the sink's index first. When no sink
        // has that name, value(0) yields an empty string and so does section().
        const QString sink = pactl({"list", "short", "sinks"}).filter("trevix_speakers").value(0).section('\t', 0, 0);
        int count = 0;
        // Column 1 of a sink input is the index of the sink it plays to, so comparing it with the
        // index found above counts just the streams on that sink. An empty index counts nothing.
        for (const QString &line : pactl({"list", "short", "sink-inputs"}))
            count += !sink.isEmpty() && line.section('\t', 1, 1) == sink ? 1 : 0;
        return count;
    };

    pressOnDevice();
    MediaPlayer *player = players->currentPlayer();
    // A position above 0 shows that the sound advances, which the playing state alone would not.
    ASSERT_TRUE(waitFor([&] { return playing(player) && player->position() > 0; }));
    EXPECT_TRUE(waitFor([&] { return key->getState(-2) == 1; }));
    // The named sink is expected only when this variable is set; elsewhere the sound goes to some
    // other output and only the player is checked.
    if (!qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_PULSE")) {
        EXPECT_TRUE(waitFor([&] { return streamsOnTheNullSink() > 0; })) << "the sound reaches the null sink";
    }
    EXPECT_FLOAT_EQ(player->outputVolume(), 0.8f);

    pressOnDevice();
    EXPECT_TRUE(player->isFading()) << "the second press fades out";
    EXPECT_TRUE(playing(player));
    ASSERT_TRUE(waitFor([&] { return player->outputVolume() < 0.8f; }));
    ASSERT_TRUE(waitFor([&] { return !playing(player); }));
    EXPECT_TRUE(waitFor([&] { return key->getState(-2) == 0; }));
}

TEST_F(SoundPlayTypes, OverlapPressesSoundTogetherAndOneStopEndsThemAll)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(tone, 1));
    // The first press plays on the current player, and each later one detaches the running player
    // and starts another: three presses leave two detached players and one current.
    for (int press = 0; press < 3; ++press)
        canvas->startAudioPlay(key, -1);
    ASSERT_EQ(players->detachedPlayers().size(), 2);
    // QPointer turns null when its object is deleted, so the list can outlive the stop below
    // without dangling pointers.
    QList<QPointer<MediaPlayer>> all;
    for (MediaPlayer *player : players->detachedPlayers())
        all.append(player);
    all.append(players->currentPlayer());
    // All three must play at the same moment; one after another would not count as overlap.
    ASSERT_TRUE(waitFor([&] { return std::all_of(all.begin(), all.end(), [](auto &p) { return playing(p); }); }));
    EXPECT_EQ(key->getState(-2), 1);

    canvas->stopAudioPlay(key->getActionID());
    EXPECT_TRUE(players->detachedPlayers().isEmpty());
    EXPECT_FALSE(playing(players->currentPlayer()));
    EXPECT_EQ(players->currentPlayer()->getActionID(), key->getActionID()) << "the current player stays";
    // The list empties at once, but the players are deleted through posted events, which have to
    // be delivered before the pointers can be null.
    flushDeletions();
    // Entries 0 and 1 are the detached players. Entry 2 is the current one, which stays alive.
    EXPECT_TRUE(!all[0] && !all[1]);
    EXPECT_TRUE(waitFor([&] { return key->getState(-2) == 0; }));
}

TEST_F(SoundPlayTypes, FinishedOverlapPlayersLeaveTheListWithoutTouchingTheKey)
{
    const QString shortTone = makeTone(folder, "short.wav", 0.3);
    const QString longTone = makeTone(folder, "long.wav", 30);
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(shortTone, 1));
    canvas->startAudioPlay(key, -1);
    // The first sound must be running before the second press, so that the press finds a playing
    // sound to detach.
    ASSERT_TRUE(waitFor([&] { return playing(players->currentPlayer()); }));
    canvas->startAudioPlay(key, -1);
    ASSERT_EQ(players->detachedPlayers().size(), 1);
    QPointer<MediaPlayer> first = players->detachedPlayers().first();
    // The newest press plays the long tone, so the key's look stays with it.
    key->setActionData(soundRecord("A-1", soundSettings(longTone, 1)));
    canvas->startAudioPlay(key, -1);
    // value(1) gives null instead of failing if the first 0.3 second tone has already ended and
    // left the list, which shifts the indexes. The checks below hold in that case too.
    QPointer<MediaPlayer> second = players->detachedPlayers().value(1);
    ASSERT_TRUE(waitFor([&] { return players->detachedPlayers().isEmpty(); })) << "finished players pile up";
    flushDeletions();
    EXPECT_TRUE(!first && !second);
    EXPECT_TRUE(playing(players->currentPlayer()));
    EXPECT_EQ(key->getState(-2), 1) << "a detached player's end is not the key's";
}

TEST_F(SoundPlayTypes, RestartFadesTheRunningSoundOutAndStartsAgain)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    // Play type 2 with fade type 2: the old sound needs a player of its own to fade on while the
    // new one starts.
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(tone, 2, 2));
    canvas->startAudioPlay(key, -1);
    QPointer<MediaPlayer> old = players->currentPlayer();
    // More than 100 ms of progress gives the later comparison of positions a clear margin over a
    // sound that has just started.
    ASSERT_TRUE(waitFor([&] { return playing(old) && old->position() > 100; }));
    canvas->startAudioPlay(key, -1);
    // The list holds exactly the old player, so the restart detached it once and did not put the
    // fresh one there.
    ASSERT_EQ(players->detachedPlayers(), QList<MediaPlayer *>{old.data()});
    EXPECT_TRUE(old->isFading());
    MediaPlayer *fresh = players->currentPlayer();
    EXPECT_NE(fresh, old.data());
    ASSERT_TRUE(waitFor([&] { return playing(fresh); }));
    EXPECT_LT(fresh->position(), old->position()) << "the new sound starts from the beginning";
    // The end of the fade takes the old player off the list; the 30 second tone would not end by
    // itself so soon.
    ASSERT_TRUE(waitFor([&] { return players->detachedPlayers().isEmpty(); }));
    flushDeletions();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(playing(fresh));
    EXPECT_EQ(key->getState(-2), 1);
}

TEST_F(SoundPlayTypes, RestartOfAFinishedSoundPlaysItFromTheStart)
{
    const QString tone = makeTone(folder, "short.wav", 0.3);
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(tone, 2));
    canvas->startAudioPlay(key, -1);
    MediaPlayer *player = players->currentPlayer();
    ASSERT_TRUE(waitFor([&] { return key->getState(-2) == 1; }));
    // State 0 is also the state before the first press, so the test waits for 1 first; otherwise
    // this wait could pass before anything had played.
    ASSERT_TRUE(waitFor([&] { return key->getState(-2) == 0; }));
    canvas->startAudioPlay(key, -1);
    // A finished sound has nothing left to fade, so the same player starts again and none is
    // detached.
    EXPECT_EQ(players->currentPlayer(), player);
    EXPECT_TRUE(players->detachedPlayers().isEmpty());
    EXPECT_TRUE(waitFor([&] { return key->getState(-2) == 1; }));
}

TEST_F(SoundPlayTypes, LoopPlaysPastTheEndUntilPressedAgain)
{
    const QString tone = makeTone(folder, "short.wav", 0.3);
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(tone, 3));
    canvas->startAudioPlay(key, -1);
    MediaPlayer *player = players->currentPlayer();
    // In Qt Multimedia, -1 loops means without end.
    EXPECT_EQ(player->loops(), -1);
    qint64 furthest = 0;
    // The position goes back to the start at the end of the file while the sound goes on.
    ASSERT_TRUE(waitFor([&] {
        // The highest position so far is remembered, and a drop of more than 100 ms below it
        // counts as a wrap. With the 300 ms tone, a peak of 280 followed by a position of 20
        // passes, while small jitter does not.
        furthest = std::max(furthest, player->position());
        return furthest > 200 && player->position() < furthest - 100;
    }));
    EXPECT_TRUE(playing(player));
    EXPECT_EQ(key->getState(-2), 1);
    canvas->startAudioPlay(key, -1);
    EXPECT_TRUE(waitFor([&] { return key->getState(-2) == 0; }));
}

TEST_F(SoundPlayTypes, ADifferentSoundStopsTheFirstAtOnce)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    KXActionCanvasLabel *first = soundKey(0, "A-1", soundSettings(tone, 0));
    KXActionCanvasLabel *second = soundKey(1, "B-1", soundSettings(tone, 0));
    canvas->startAudioPlay(first, -1);
    QPointer<MediaPlayer> old = players->currentPlayer();
    ASSERT_TRUE(waitFor([&] { return first->getState(-2) == 1; }));
    canvas->startAudioPlay(second, -1);
    EXPECT_NE(players->currentPlayer(), old.data());
    // The old player has stopped but still exists, since its deletion waits for the event loop;
    // flushDeletions() then completes it.
    EXPECT_TRUE(old && !playing(old)) << "stopped at once, deleted later";
    flushDeletions();
    EXPECT_TRUE(old.isNull());
    ASSERT_TRUE(waitFor([&] { return second->getState(-2) == 1; }));
    EXPECT_EQ(first->getState(-2), 0);
    first->setState(1); // a look left behind
    // The check derives the state from what is playing: A-1 no longer plays, so its forced 1
    // returns to 0, while the running B-1 keeps its 1.
    canvas->updateSomeActionStatus(first);
    EXPECT_EQ(first->getState(-2), 0) << "the status check puts it right";
    canvas->updateSomeActionStatus(second);
    EXPECT_EQ(second->getState(-2), 1);
}

TEST_F(SoundPlayTypes, PressesThatPlayNothing)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    KXActionCanvasLabel *routine = labels[0];
    ActionData record;
    record.UUID = QStringLiteral("com.quenby.trevix.multiactions.routine");
    record.ActionID = QStringLiteral("R-1");
    // The second step carries full sound settings under another UUID, so only the UUID can be the
    // reason it stays silent.
    record.Actions = QJsonArray{
        QJsonObject{{"UUID", "com.quenby.trevix.soundboard.playaudio"}, {"ActionID", "R-1-0"},
                    {"Settings", soundSettings(tone, 0)}},
        QJsonObject{{"UUID", "com.quenby.trevix.system.volume"}, {"ActionID", "R-1-1"}, {"Settings", soundSettings(tone, 0)}}};
    record.States = QJsonArray{QJsonObject{}};
    routine->setActionData(record);
    KXActionCanvasLabel *emptyPath = soundKey(1, "E-1", soundSettings(QString(), 0));
    KXActionCanvasLabel *hotkey = labels[2];
    ActionData other = soundRecord("H-1", soundSettings(tone, 0));
    other.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
    hotkey->setActionData(other);

    // The current player is available before any sound has started, still without an action ID.
    // That gives the refused presses a player to be compared against.
    MediaPlayer *player = players->currentPlayer();
    canvas->startAudioPlay(nullptr, -1);
    for (const int index : {-1, 2, 1}) // out of range, past the end, not a sound
        canvas->startAudioPlay(routine, index);
    canvas->startAudioPlay(emptyPath, -1);
    canvas->startAudioPlay(hotkey, -1);
    EXPECT_EQ(players->currentPlayer(), player);
    EXPECT_TRUE(player->getActionID().isEmpty());
    EXPECT_FALSE(playing(player));

    canvas->startAudioPlay(routine, 0);
    // The player takes the ID of the step, R-1-0, not that of the routine, R-1.
    EXPECT_EQ(player->getActionID(), "R-1-0");
    EXPECT_TRUE(waitFor([&] { return playing(player); }));
    // E-1 is a different sound and would normally replace the running one, so the empty path has
    // to be noticed before the current player is touched.
    canvas->startAudioPlay(emptyPath, -1);
    EXPECT_EQ(players->currentPlayer(), player) << "an empty path keeps the current player";
    EXPECT_TRUE(playing(player));
}

TEST_F(SoundPlayTypes, VolumeChangesReachOnlyTheCurrentPlayerOfThatSound)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(tone, 1, 0, 40));
    canvas->startAudioPlay(key, -1);
    canvas->startAudioPlay(key, -1);
    ASSERT_EQ(players->detachedPlayers().size(), 1);
    // Settings store the volume from 0 to 100, but this call takes a fraction: the current player
    // goes to 0.9 while the detached one keeps the 0.4 it started with.
    canvas->adjustAudioPlayVolume(key, "A-1", 0.9);
    EXPECT_FLOAT_EQ(players->currentPlayer()->volume(), 0.9f);
    EXPECT_FLOAT_EQ(players->detachedPlayers().first()->volume(), 0.4f);
    canvas->adjustAudioPlayVolume(key, "other", 0.1);
    canvas->adjustAudioPlayVolume(nullptr, "A-1", 0.1);
    EXPECT_FLOAT_EQ(players->currentPlayer()->volume(), 0.9f);
    // A value above 1 is capped, so 3.0 becomes 1.0.
    canvas->adjustAudioPlayVolume(key, "A-1", 3.0);
    EXPECT_FLOAT_EQ(players->currentPlayer()->volume(), 1.0f);
}

TEST_F(SoundPlayTypes, StopWithAnotherIdChangesNothingAndAnEmptyIdStopsEverything)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(tone, 1));
    canvas->startAudioPlay(key, -1);
    canvas->startAudioPlay(key, -1);
    ASSERT_TRUE(waitFor([&] { return playing(players->currentPlayer()); }));
    // An ID that matches no sound must leave both the detached and the current player running.
    canvas->stopAudioPlay("other");
    EXPECT_EQ(players->detachedPlayers().size(), 1);
    EXPECT_TRUE(playing(players->currentPlayer()));
    canvas->stopAudioPlay(QString());
    EXPECT_TRUE(players->detachedPlayers().isEmpty());
    EXPECT_FALSE(playing(players->currentPlayer()));
}

TEST_F(SoundPlayTypes, TheTouchStripItemsPlayThroughTheCanvas)
{
    const QString tone = makeTone(folder, "long.wav", 30);
    ActionData record = soundRecord("T-1", soundSettings(tone, 0));
    KXDeviceDisplayWidget *strip = show("PirrelPro");
    ASSERT_TRUE(strip);
    auto *touchBar = qobject_cast<KXActionTouchBarWidget *>(strip->getTouchBarWidget());
    ASSERT_TRUE(touchBar);
    KXActionCanvasLabel *item = touchBar->appendItem(record);
    ASSERT_TRUE(item);
    // The signals are emitted by hand, so this passes only if the canvas is connected to items
    // added to the strip after it was shown.
    emit item->sigStartAudioPlay(item, -1);
    EXPECT_EQ(players->currentPlayer()->getActionID(), "T-1");
    EXPECT_TRUE(waitFor([&] { return playing(players->currentPlayer()); }));
    emit item->sigStopAudioPlay("T-1");
    EXPECT_FALSE(playing(players->currentPlayer()));
}

// A shown canvas holds no media player (and so no multimedia back end) until a key sounds;
// asking and stopping before that changes nothing, and the first press plays at once.
TEST_F(SoundPlayTypes, NoPlayerBeforeTheFirstSoundThenTheFirstPressPlays)
{
    // The children are counted because asking for currentPlayer() would itself bring a player into
    // being.
    EXPECT_TRUE(players->findChildren<MediaPlayer *>().isEmpty());
    EXPECT_FALSE(players->isPlaying(QStringLiteral("A-1")));
    players->adjustVolume(QStringLiteral("A-1"), 0.3);
    canvas->stopAudioPlay();
    EXPECT_TRUE(players->findChildren<MediaPlayer *>().isEmpty());

    const QString tone = makeTone(folder, "long.wav", 30);
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(tone, 0));
    canvas->startAudioPlay(key, -1);
    ASSERT_TRUE(waitFor([&] { return key->getState(-2) == 1; }));
    EXPECT_EQ(players->findChildren<MediaPlayer *>().size(), 1);
    EXPECT_TRUE(players->isPlaying(QStringLiteral("A-1")));
}
