/*
 * Changes the volume and mute state of a private sound server through the controller and reads
 * them back. The tests cover clamping to 0 to 100, mute as a state apart from the volume, the
 * microphone as a separate device, change signals from the monitor and the balance between
 * channels. Each test sets the values it starts from, since the server keeps its state from one
 * test to the next.
 */
#include "desktoptestsupport.h"
#include "probewindow.h"

#include "kxlibrary/volumecontroller.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

class Volume : public ::testing::Test
{
protected:
    void SetUp() override { REQUIRE_PRIVATE_SOUND_SERVER(); }
};

TEST_F(Volume, LoudspeakerVolumeIsSetReadBackAndClamped)
{
    VolumeController volume;
    // Pairs of the volume asked for and the one expected. Values out of range are no error: 150
    // becomes 100 and -20 becomes 0, and the call still returns true.
    const QList<QPair<int, int>> cases = {{40, 40}, {0, 0}, {100, 100}, {73, 73}, {150, 100}, {-20, 0}};
    for (const auto &c : cases) {
        ASSERT_TRUE(volume.setLoudspeakerVolume(c.first)) << c.first;
        // A new object per use, as the callers do: the value lives in the sound server.
        EXPECT_EQ(VolumeController().getLoudspeakerVolume(), c.second) << c.first;
    }
    ASSERT_TRUE(volume.setLoudspeakerVolume(50));
    // This interface counts from 0 to 1, so 50 percent reads as 0.5.
    EXPECT_FLOAT_EQ(VolumeControllerMac::getSystemVolume(), 0.5f);
    ASSERT_TRUE(volume.increaseLoudspeakerVolume(6));
    EXPECT_EQ(volume.getLoudspeakerVolume(), 56);
    // 56 - 60 would be -4, so the volume stops at 0.
    ASSERT_TRUE(volume.decreaseLoudspeakerVolume(60));
    EXPECT_EQ(volume.getLoudspeakerVolume(), 0);
}

TEST_F(Volume, LoudspeakerMuteTogglesAndKeepsTheVolume)
{
    VolumeController volume;
    ASSERT_TRUE(volume.setLoudspeakerVolume(35));
    ASSERT_TRUE(volume.setLoudspeakerMute(false));
    EXPECT_FALSE(volume.isLoudspeakerMute());
    ASSERT_TRUE(volume.toggleLoudspeakerMute());
    EXPECT_TRUE(volume.isLoudspeakerMute());
    EXPECT_TRUE(VolumeControllerMac::isSystemMuted());
    // Muting must leave the volume alone, so that unmuting brings back the same loudness.
    EXPECT_EQ(volume.getLoudspeakerVolume(), 35);
    ASSERT_TRUE(volume.toggleLoudspeakerMute());
    EXPECT_FALSE(volume.isLoudspeakerMute());
}

TEST_F(Volume, MicrophoneStepsStopAtTheEnds)
{
    VolumeController volume;
    ASSERT_TRUE(volume.setMicrophoneVolume(97));
    ASSERT_TRUE(volume.increaseMicrophoneVolume(2));
    EXPECT_EQ(volume.getMicrophoneVolume(), 99);
    // 99 + 2 would be 101 and stops at 100; further down, 1 - 2 stops at 0.
    ASSERT_TRUE(volume.increaseMicrophoneVolume(2));
    EXPECT_EQ(volume.getMicrophoneVolume(), 100);
    ASSERT_TRUE(volume.setMicrophoneVolume(1));
    ASSERT_TRUE(volume.decreaseMicrophoneVolume(2));
    EXPECT_EQ(volume.getMicrophoneVolume(), 0);

    ASSERT_TRUE(volume.setMicrophoneMute(false));
    ASSERT_TRUE(volume.toggleMicrophoneMute());
    EXPECT_TRUE(volume.isMicrophoneMute());
    ASSERT_TRUE(volume.toggleMicrophoneMute());
    EXPECT_FALSE(volume.isMicrophoneMute());
    // The microphone is its own device: the loudspeaker did not follow.
    ASSERT_TRUE(volume.setLoudspeakerVolume(64));
    ASSERT_TRUE(volume.setMicrophoneVolume(12));
    EXPECT_EQ(volume.getLoudspeakerVolume(), 64);
}

TEST_F(Volume, MonitorReportsChangesMadeElsewhere)
{
    VolumeController volume;
    // A known start of 20 and not muted makes both steps below real changes that have to be
    // signalled.
    ASSERT_TRUE(volume.setLoudspeakerMute(false));
    ASSERT_TRUE(volume.setLoudspeakerVolume(20));
    VolumeMonitor monitor;
    QSignalSpy spy(&monitor, &VolumeMonitor::sigVolumeChanged);
    ASSERT_TRUE(volume.setLoudspeakerVolume(45));
    ASSERT_TRUE(waitUntil([&] {
        // Looks at the latest signal, as one change may be reported more than once. Argument 0 is
        // the volume and argument 1 the mute state; the test for an empty spy must come first,
        // because last() needs an entry.
        return !spy.isEmpty() && spy.last().at(0).toInt() == 45 && !spy.last().at(1).toBool();
    }));
    ASSERT_TRUE(volume.setLoudspeakerMute(true));
    ASSERT_TRUE(waitUntil([&] { return spy.last().at(1).toBool(); }));
    EXPECT_EQ(spy.last().at(0).toInt(), 45);
}

TEST_F(Volume, ChangesKeepTheLeftRightBalance)
{
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (pactl.isEmpty())
        GTEST_SKIP() << "pactl (pulseaudio-utils) is needed to set an uneven balance";
    // Set with pactl because the controller takes a single number for the whole device and cannot
    // make the channels differ.
    ASSERT_EQ(QProcess::execute(pactl, {"set-sink-volume", "@DEFAULT_SINK@", "40%", "20%"}), 0);
    VolumeController volume;
    EXPECT_EQ(volume.getLoudspeakerVolume(), 40) << "the louder channel is the volume";
    // Going from 40 to 80 doubles the louder channel, so the other must double as well, from 20 to
    // 40.
    ASSERT_TRUE(volume.setLoudspeakerVolume(80));
    QProcess query;
    query.start(pactl, {"get-sink-volume", "@DEFAULT_SINK@"});
    ASSERT_TRUE(query.waitForFinished(10000));
    const QString levels = QString::fromUtf8(query.readAllStandardOutput());
    EXPECT_TRUE(levels.contains(QLatin1String("80%")) && levels.contains(QLatin1String("40%"))) << levels.toStdString();
}
