// The real program maps Qt Multimedia (in the module trevix_multimedia.so) only after its
// window is shown and plays a sound key pressed as soon as it runs (without the module:
// missingmodule_test.cpp).
#include "runningtrevix.h"

#include "devicemodels/utilities_devicemodels.h"
#include "mediatools.h"

#include <QJsonArray>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

TEST(MultimediaModuleStart, QtMultimediaComesWithTheModuleAfterTheWindowIsShown)
{
    // Nothing the program links brings Qt Multimedia: only the module does.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {trevixPath()});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString linked = QString::fromUtf8(ldd.readAllStandardOutput());
    ASSERT_TRUE(linked.contains(QStringLiteral("libQt6Widgets"))) << linked.toStdString();
    EXPECT_FALSE(linked.contains(QStringLiteral("libQt6Multimedia"))) << linked.toStdString();

    RunningTrevix trevix;
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("Multimedia module loaded: ")); }, 60000))
        << lastRunLog().toStdString();
    const QString log = lastRunLog();
    const qsizetype shown = log.indexOf(QStringLiteral("Start timing: window shown"));
    ASSERT_GE(shown, 0) << log.toStdString();
    EXPECT_LT(shown, log.indexOf(QStringLiteral("Multimedia module loaded: "))) << "loaded after the window is shown";
    const QString maps = mapsOf(trevix.pid());
    EXPECT_TRUE(maps.contains(QStringLiteral("/trevix_multimedia.so")));
    EXPECT_TRUE(maps.contains(QStringLiteral("libQt6Multimedia")));
}

TEST(MultimediaModuleStart, ASoundKeyPressedAtOnceSoundsThroughTheModule)
{
    if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_PULSE"))
        GTEST_SKIP() << "needs the private sound server of scripts/test.sh";
    const QStringList simulated{QStringLiteral("--simulate-device"), QStringLiteral("Tazmer")};
    // A first start makes the device's scenes; a sound action then goes on the first key, as a
    // user would have placed it in an earlier run.
    ASSERT_NO_FATAL_FAILURE(startOnceForScenes(simulated, QStringLiteral("Tazmer")));
    const QString tone = MediaTools::makeTone(TestEnvironment::currentHome() + QStringLiteral("/long.wav"), 30);
    ASSERT_FALSE(tone.isEmpty());
    const QPoint cell = Utilities::getCoordinatesByLocation(QStringLiteral("Tazmer"),
                                                            Utilities::mapToDeviceLocation(QStringLiteral("Tazmer"), 0));
    for (const QString &manifest : sceneManifests(QStringLiteral("Tazmer"))) {
        QJsonObject scene = QJsonDocument::fromJson(TestEnvironment::readFile(manifest)).object();
        QJsonObject actions = scene.value(QStringLiteral("Actions")).toObject();
        actions.insert(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()),
                       QJsonObject{{"UUID", "com.quenby.trevix.soundboard.playaudio"},
                                   {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                   {"Name", "Sound key"},
                                   {"Controller", "Keypad"},
                                   {"State", 0},
                                   {"States", QJsonArray{QJsonObject{{"Image", ""}}, QJsonObject{{"Image", ""}}}},
                                   {"Settings", QJsonObject{{"path", tone}, {"volume", 50}, {"actionType", 0},
                                                            {"fadeType", 0}, {"fadeDuration", 1}, {"outputType", ""}}}});
        scene.insert(QStringLiteral("Actions"), actions);
        TestEnvironment::writeFile(manifest, QJsonDocument(scene).toJson());
    }

    RunningTrevix trevix(simulated);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    // Pressed as soon as the device takes presses: the module may still be loading.
    ASSERT_TRUE(QTest::qWaitFor([] { return simulateKey(QStringLiteral("0")) == QStringLiteral("ok"); }, 30000))
        << lastRunLog().toStdString();
    const QString stream = QStringLiteral("application.process.id = \"%1\"").arg(trevix.pid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return MediaTools::pactl({"list", "sink-inputs"}).contains(stream); }, 30000))
        << lastRunLog().toStdString();
    const QString log = lastRunLog();
    const qsizetype loaded = log.indexOf(QStringLiteral("Multimedia module loaded: "));
    ASSERT_GE(loaded, 0) << log.toStdString();
    // A scene with sound keys does not load it before the window either.
    EXPECT_LT(log.indexOf(QStringLiteral("Start timing: window shown")), loaded);
    EXPECT_FALSE(log.contains(QStringLiteral("Cannot play a sound")));
}
