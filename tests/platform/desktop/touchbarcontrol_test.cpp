/*
 * Calls the touch bar functions and checks each group by the effect it has outside the class.
 * Locking and the screen saver must reach a fake D-Bus service, volume keys must change the
 * private sound server, and media and brightness functions must arrive as key presses in a focused
 * window. Functions without a Linux counterpart must log a message, which a temporary Qt message
 * handler collects.
 */
#include "desktoptestsupport.h"
#include "probewindow.h"

#include "kxlibrary/touchbarcontrol.h"
#include "kxlibrary/volumecontroller.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's screen saver on the private session bus and records the calls.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
public slots:
    void Lock() { calls << QStringLiteral("Lock"); }
    bool SetActive(bool active)
    {
        // The argument is part of the record, so switching the saver on can be told from switching
        // it off.
        calls << QStringLiteral("SetActive %1").arg(active ? "true" : "false");
        return true;
    }
};

// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList g_logged;

void recordMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_logged << message;
}

} // namespace

TEST(TouchBarControl, LockAndScreenSaverGoThroughTheSessionScreenSaver)
{
    REQUIRE_PRIVATE_SESSION_BUS();
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    FakeScreenSaver saver;
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots));

    TouchBarControl().screenLock();
    TouchBarControl().desktopSaver();
    // Waits for both calls; the comparison after it also fixes their order.
    EXPECT_TRUE(waitUntil([&] { return saver.calls.size() >= 2; }));
    EXPECT_EQ(saver.calls, (QStringList{"Lock", "SetActive true"}));

    bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

TEST(TouchBarControl, MacOnlyFunctionsSayTheyAreNotAvailable)
{
    g_logged.clear();
    qInstallMessageHandler(recordMessages);
    TouchBarControl control;
    control.dispatchCenter();
    control.focusOnSearch();
    control.siri();
    control.notificationCenter();
    control.doNotDisturbMode();
    control.dictation();
    control.inputMethod();
    control.launchpad();
    // Puts Qt's default handler back before the checks, because a failing ASSERT leaves the test
    // at once and would otherwise keep the recorder installed.
    qInstallMessageHandler(nullptr);
    // Eight calls were made, and each must log exactly one message.
    ASSERT_EQ(g_logged.size(), 8);
    for (const QString &line : qAsConst(g_logged))
        EXPECT_TRUE(line.contains(QLatin1String("not available on Linux"))) << line.toStdString();
    // The message also has to name the function that was called.
    EXPECT_TRUE(g_logged.first().contains(QLatin1String("dispatchCenter")));
}

TEST(TouchBarControl, VolumeKeysStepUnmuteAndToggle)
{
    REQUIRE_PRIVATE_SOUND_SERVER();
    VolumeController volume;
    ASSERT_TRUE(volume.setLoudspeakerVolume(50));
    // Starting muted lets one volumeUp() show both effects, the step and the unmuting.
    ASSERT_TRUE(volume.setLoudspeakerMute(true));
    TouchBarControl().volumeUp();
    EXPECT_EQ(volume.getLoudspeakerVolume(), 50 + TouchBarControl::volumeStep());
    EXPECT_FALSE(volume.isLoudspeakerMute());
    TouchBarControl().volumeDown();
    TouchBarControl().volumeDown();
    // One step up and two down end one step below the start: with a step of 5 that would be 50 + 5
    // - 10 = 45.
    EXPECT_EQ(volume.getLoudspeakerVolume(), 50 - TouchBarControl::volumeStep());
    TouchBarControl().mute();
    EXPECT_TRUE(volume.isLoudspeakerMute());
    TouchBarControl().mute();
    EXPECT_FALSE(volume.isLoudspeakerMute());
}

TEST(TouchBarControl, MediaAndBrightnessFunctionsArriveAsKeys)
{
    REQUIRE_X_DISPLAY();
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    TouchBarControl control;
    control.previousTrack();
    control.playpause();
    control.nextTrack();
    control.fastRewind();
    control.fastForward();
    control.increaseScreenBrightness();
    control.decreaseScreenBrightness();
    control.screenshot();
    // One key for each call, in the order of the calls above; a missing, extra or swapped key
    // makes the lists differ.
    const QList<int> expected = {Qt::Key_MediaPrevious, Qt::Key_MediaPlay, Qt::Key_MediaNext, Qt::Key_AudioRewind,
                                 Qt::Key_AudioForward, Qt::Key_MonBrightnessUp, Qt::Key_MonBrightnessDown, Qt::Key_Print};
    ASSERT_TRUE(waitUntil([&] { return probe.pressedKeys().size() >= expected.size(); }));
    EXPECT_EQ(probe.pressedKeys(), expected);
}

#include "touchbarcontrol_test.moc"
