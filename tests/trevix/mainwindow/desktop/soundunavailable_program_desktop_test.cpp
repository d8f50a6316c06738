// The real program on the test's X server with no sound server to reach: a press of a sound
// key on the simulated device plays nothing and tells the user so, once; every press says it
// in the log.
#include "../runningtrevix.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "desktoptestsupport.h"
#include "mediatools.h"
#include "programwindows.h"
#include "underwindowmanager.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

TEST(SoundsWithoutASoundServer, APressTellsTheUserOnceThatNoSoundCanPlay)
{
    REQUIRE_X_DISPLAY();
    for (const char *tool : {"xdotool", "xprop", "xwininfo", "openbox", "ffmpeg"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/packages.txt)";
    }
    const QString model = QStringLiteral("Tazmer");
    const QStringList simulated{QStringLiteral("--simulate-device"), model};
    ASSERT_NO_FATAL_FAILURE(startOnceForScenes(simulated, model));
    QTemporaryDir folder;
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", tone}));
    // The device's first key (0,0) plays the tone.
    addToScenes(model, QJsonObject{{"0,0", QJsonObject{{"UUID", "com.quenby.trevix.soundboard.playaudio"},
                                                       {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                       {"Name", "Play audio"},
                                                       {"State", 0},
                                                       {"States", QJsonArray{QJsonObject{}, QJsonObject{}}},
                                                       {"Settings", QJsonObject{{"path", tone}, {"volume", 80}}}}}});
    KXUserInfoAndDeviceInfoUpload::setConsent(false); // the first-start question was answered
    UnderWindowManager::WindowManager manager;
    ASSERT_TRUE(manager.start());

    QProcessEnvironment environment = trevixEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A sound server that is not there: nothing answers on its socket.
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + folder.filePath(QStringLiteral("none")));
    RunningTrevix trevix(simulated, environment);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    QString window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(window = ProgramWindows::mainWindowOf(trevix.pid())).isEmpty(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastRunLog().contains("Open USB device successfully"); }, 30000));
    EXPECT_EQ(ProgramWindows::otherManaged(trevix.pid(), window), QStringList()) << "nothing is said before a sound";

    const auto refusals = [] { return lastRunLog().count(QStringLiteral("The sound is not played: there is no sound output")); };
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        ASSERT_EQ(simulateKey(QStringLiteral("0"), environment), QStringLiteral("ok"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return refusals() == press; }, 20000)) << lastRunLog().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramWindows::otherManaged(trevix.pid(), window).size() == 1; }, 20000))
            << "the user is told once";
    }
    EXPECT_TRUE(trevix.isRunning());
}
