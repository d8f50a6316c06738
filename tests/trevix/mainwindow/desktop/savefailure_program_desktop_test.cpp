// The real program under a window manager (openbox on the test's X server), typed into with
// xdotool as the user types: a title typed while its scene folder cannot be written keeps
// every letter, the main window keeps the keyboard while the box that tells the failed save
// stands above it, and the whole title reaches the disk once the folder can be written again.
#include "../runningtrevix.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "desktoptestsupport.h"
#include "scenetestsupport.h"
#include "underwindowmanager.h"
#include "unwritablefolder.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

const QString kModel = QStringLiteral("Tazmer");

// What xdotool prints for the command on the test's X server; empty on a failure.
QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return out.isEmpty() ? QStringLiteral("ok") : out;
}

// The program's main window (its title names the program and the device state).
QString mainWindowId()
{
    const QString found = xdotool({"search", "--onlyvisible", "--name", "^Trevix - "});
    return found == QLatin1String("ok") ? QString() : found.section(QLatin1Char('\n'), 0, 0);
}

QString storedTitle(const QString &manifest)
{
    const QJsonObject action = SceneTest::readJson(manifest).value("Actions").toObject().value("0,0").toObject();
    return action.value("States").toArray().at(0).toObject().value("Title").toString();
}

} // namespace

TEST(SaveFailureInTheProgram, LettersTypedWhileTheSceneCannotBeSavedAllReachTheTitle)
{
    REQUIRE_X_DISPLAY();
    for (const char *tool : {"xdotool", "openbox"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/packages.txt)";
    }
    const QStringList simulated{QStringLiteral("--simulate-device"), kModel};
    // A first start makes the device's scenes; the first key then holds a brightness action
    // without a title, as a drop from the action list leaves it.
    ASSERT_NO_FATAL_FAILURE(startOnceForScenes(simulated, kModel));
    addToScenes(kModel, QJsonObject{{"0,0", QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"},
                                                        {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                        {"Name", "Brightness"},
                                                        {"State", 0},
                                                        {"States", QJsonArray{QJsonObject{{"Title", ""}}}},
                                                        {"Settings", QJsonObject{{"actionIdx", 1}}}}}});
    KXUserInfoAndDeviceInfoUpload::setConsent(false); // the first-start question was answered
    UnderWindowManager::WindowManager manager;
    ASSERT_TRUE(manager.start());

    QProcessEnvironment environment = trevixEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    RunningTrevix trevix(simulated, environment);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    QString window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(window = mainWindowId()).isEmpty(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return xdotool({"getwindowfocus"}) == window; }, 20000))
        << "the main window is the active one";
    QTest::qWait(1500); // the device's view and the panes settle after the first show
    const QStringList manifests = sceneManifests(kModel);
    ASSERT_FALSE(manifests.isEmpty());
    QString manifest; // the shown scene's: the one the typed title reaches
    const auto typedInto = [&](const QString &title) {
        for (const QString &candidate : manifests) {
            if (storedTitle(candidate) == title) {
                manifest = candidate;
                return true;
            }
        }
        return false;
    };

    // The user clicks the first key, then into its title field, and types "Ab" (saved). The
    // places are those of the window at its first size, inside the window (below its frame).
    const auto click = [&](int x, int y) {
        return xdotool({"mousemove", "--sync", "--window", window, QString::number(x), QString::number(y), "click", "1"});
    };
    ASSERT_FALSE(click(334, 148).isEmpty());
    QTest::qWait(1000);
    ASSERT_FALSE(click(642, 603).isEmpty());
    QTest::qWait(500);
    ASSERT_FALSE(xdotool({"type", "--delay", "150", "Ab"}).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return typedInto(QStringLiteral("Ab")); }, 10000))
        << "the title field took the letters: " << lastRunLog().toStdString();

    // The scene folder cannot be written; the user types on at 150 ms a letter.
    const QMap<QString, QByteArray> before = SceneTest::fileChecksums();
    UnwritableFolder locked(QFileInfo(manifest).path());
    if (!locked.made())
        GTEST_SKIP() << locked.reason().toStdString();
    ASSERT_FALSE(xdotool({"type", "--delay", "150", "cdefghij"}).isEmpty());
    QTest::qWait(500);
    EXPECT_EQ(xdotool({"getwindowfocus"}), window) << "the main window keeps the keyboard";
    EXPECT_TRUE(lastRunLog().contains(QStringLiteral("the scene could not be written; the edit waits")))
        << "the failed save is told";
    EXPECT_EQ(SceneTest::fileChecksums(), before) << "nothing was written into the locked scene";

    // Writable again: every letter reaches the disk.
    locked.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedTitle(manifest) == QLatin1String("Abcdefghij"); }, 20000))
        << "the manifest holds " << storedTitle(manifest).toStdString();
    EXPECT_TRUE(trevix.isRunning());
}
