// The program's own view of the audio outputs against Qt Multimedia's on the private sound
// server (scenes store the descriptions, so they must stay the system's), and a program whose
// multimedia module is missing.
#include "capture/audioenumgate.h"
#include "capture/mediaplayer.h"
#include "mediatools.h"
#include "multimedia/qtmultimediamodule.h"
#include "testenvironment.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using MediaTools::pactl;

// Flattens one output to a single string, so that two unrelated device types can be compared as
// plain string lists. A default output with id "a" and description "B" gives "a|B|default"; any
// other ends in a bare "|".
QString describe(const QByteArray &id, const QString &description, bool isDefault)
{
    return QStringLiteral("%1|%2|%3").arg(QString::fromUtf8(id), description, isDefault ? "default" : "");
}

} // namespace

TEST(AudioOutputList, IsTheSystemsWithItsIdsDescriptionsAndDefaultInOrder)
{
    if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_PULSE"))
        GTEST_SKIP() << "needs the private sound server of scripts/test.sh";
    // The null sink guarantees a listed output whatever hardware the machine has. The text pactl
    // returns identifies the module and is needed to unload it at the end.
    const QString module = pactl({"load-module", "module-null-sink", "sink_name=trevix_listed_speakers",
                                  "sink_properties=device.description=Trevix_Listed_Speakers"});
    ASSERT_FALSE(module.isEmpty());
    // Asks for the outputs afresh on each call, so the wait below can see the new sink arrive.
    const auto listed = [] {
        QStringList names;
        for (const AudioOutputDevice &device : AudioEnumGate::audioOutputs())
            names << describe(device.id(), device.description(), device.isDefault());
        return names;
    };
    // A timeout is only an EXPECT, so the test still goes on to unload the sink.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return listed().size() >= 2; }, 20000));
    QStringList system;
    for (const QAudioDevice &device : QMediaDevices::audioOutputs())
        system << describe(device.id(), device.description(), device.isDefault());
    EXPECT_EQ(listed(), system);
    const QAudioDevice standard = QMediaDevices::defaultAudioOutput();
    const AudioOutputDevice ours = AudioEnumGate::defaultAudioOutput();
    EXPECT_EQ(describe(ours.id(), ours.description(), ours.isDefault()),
              describe(standard.id(), standard.description(), standard.isDefault()));
    // Two empty defaults could also describe themselves alike, so the match above is not enough
    // alone.
    EXPECT_FALSE(ours.isNull());
    pactl({"unload-module", module});
}

namespace {

// A program whose multimedia module could not be loaded, for one test.
class WithoutMultimedia : public ::testing::Test
{
protected:
    // The installed module is shared by the whole process, so TearDown must put the real one back
    // for later tests; it runs even after a failed ASSERT.
    void SetUp() override { MultimediaModule::install(nullptr); }
    void TearDown() override { MultimediaModule::install(QtMultimediaModule::implementation()); }
};

} // namespace

TEST_F(WithoutMultimedia, APlayReportsThatNothingSoundsAndNoOutputIsListed)
{
    EXPECT_TRUE(AudioEnumGate::audioOutputs().isEmpty());
    EXPECT_TRUE(AudioEnumGate::defaultAudioOutput().isNull());

    // The tone is a real file, so the error expected below comes from the absent module and not
    // from a bad path.
    const QString tone = MediaTools::makeTone(TestEnvironment::currentHome() + QStringLiteral("/short.wav"), 1);
    MediaPlayer player;
    QSignalSpy errors(&player, &MediaPlayer::sigPlaybackError);
    QSignalSpy started(&player, &MediaPlayer::sigStartPlaying);
    player.setVolume(0.5f);
    player.setAudioDevice(AudioOutputDevice());
    player.play(tone);
    // No events are processed after play(), so the error has to be emitted within the call itself.
    // The ASSERT also protects first() on the next line.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.first().first().toString().contains(tone));
    EXPECT_EQ(player.currentPlaybackState(), 0);
    // Stopping after a failed play must be harmless.
    player.fadeStop();
    player.stop();
    EXPECT_FALSE(player.hasVideoData(tone));
    // A late report would arrive now.
    TestEnvironment::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(started.count(), 0);
    EXPECT_FLOAT_EQ(player.currentVolume(), 0.5f);
}
