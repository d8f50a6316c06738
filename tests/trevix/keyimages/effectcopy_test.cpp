// A motion effect picked in the library or the file dialog is copied into the scene's
// Images folder before anything names it: when the copy fails, the key and the page keep
// the effect they had and the failure is logged.
#include "keyimagetestsupport.h"

#include "keyimages/backgroundtoolservices.h"

#include <QMutex>

using namespace KeyImageTest;

namespace {

// Qt calls the message handler on whichever thread logs, so appending to the list is locked.
QMutex capturedMutex;
QStringList captured;

// qInstallMessageHandler takes a plain function pointer, which cannot carry a fixture; that is why
// the list lives at namespace level. Messages below or above warning level are dropped here and
// not passed on to the previous handler.
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtWarningMsg)
        return;
    QMutexLocker lock(&capturedMutex);
    captured << message;
}

// Starts with a key that already names an effect whose file lies in Images, so a failed pick has a
// name, a mode and a file that must all survive.
class EffectCopy : public ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        ActionData action = KeyTest::KeyFixture::pluginAction(kUuid);
        // The random mode starts at 0 so that the library pick offering mode 1 shows up if a
        // failed copy still stores its modes.
        action.Settings = QJsonObject{{"motionEffects", "earlier.gif"}, {"motionGraphModeRandom", 0}};
        key->setThisActionData(action);
        ASSERT_TRUE(SceneTest::writeFile(imagesFolder + "/earlier.gif", "GIF89a earlier"));
        captured.clear();
        // Installed as the last step. If the assertion above ends SetUp early, previous is still
        // null, and TearDown, which GoogleTest runs all the same, then selects Qt's default
        // handler.
        previous = qInstallMessageHandler(captureWarnings);
    }

    void TearDown() override
    {
        qInstallMessageHandler(previous);
        // The services object is shared by the whole process, and the tests put lambdas in it that
        // refer to their own locals. Clearing it keeps a later test from calling into a finished
        // one.
        BackgroundToolServices::instance().openMotionGraphLibrary = nullptr;
        ImageFixture::TearDown();
    }

    QStringList imagesInFolder() const { return QDir(imagesFolder).entryList(QDir::Files, QDir::Name); }

    // The library window's route: the window offers the path and its modes; true when the
    // key then names another effect.
    bool pickInLibrary(const QString &path, int randomMode, int allOrKeyMode, bool useAll)
    {
        // Captures the parameters by reference, so the choice has to be delivered while this
        // function runs; the settings are read straight after the call below.
        BackgroundToolServices::instance().openMotionGraphLibrary =
            [&](BackgroundToolServices::MotionGraphChoice chosen) { chosen(path, randomMode, allOrKeyMode, useAll); };
        const QString before = key->getThisSettings().value("motionEffects").toString();
        key->onSelectMotionEffectsLib();
        // Compares names, not files: an effect stored under the unchanged name would count as not
        // picked.
        return key->getThisSettings().value("motionEffects").toString() != before;
    }

    QtMessageHandler previous = nullptr;
};

} // namespace

TEST_F(EffectCopy, AFailedCopyNamesNothingAndIsLogged)
{
    // A path with an accepted suffix that is no file: the copy cannot succeed.
    const QString unreadable = QFileInfo(sceneFolder).absolutePath() + "/folder.gif";
    // A directory gets past any check for suffix or existence and fails at the copy, while
    // gone.webp below fails because nothing is there.
    ASSERT_TRUE(QDir().mkpath(unreadable));
    const QString gone = QFileInfo(sceneFolder).absolutePath() + "/gone.webp";

    struct Case
    {
        const char *name;
        std::function<bool(const QString &)> pick;
    };
    // The first two differ in mode and scope: 1, 0, false offers a random mode for one key, and 0,
    // 1, true offers the effect for all keys. The third bypasses the library window.
    const Case cases[] = {
        {"library pick for this key", [this](const QString &path) { return pickInLibrary(path, 1, 0, false); }},
        {"library pick for all keys", [this](const QString &path) { return pickInLibrary(path, 0, 1, true); }},
        {"file dialog pick", [this](const QString &path) { return key->applyMotionEffectFile(path); }},
    };
    for (const Case &c : cases) {
        for (const QString &path : {unreadable, gone}) {
            SCOPED_TRACE(std::string(c.name) + " " + path.toStdString());
            // Cleared for each path, so a warning from the previous pick cannot satisfy the check
            // below.
            captured.clear();
            EXPECT_FALSE(c.pick(path));
            EXPECT_EQ(key->getThisSettings().value("motionEffects").toString(), QStringLiteral("earlier.gif"));
            // The default of -1 tells a missing member from a stored 0.
            EXPECT_EQ(key->getThisSettings().value("motionGraphModeRandom").toInt(-1), 0);
            EXPECT_EQ(imagesInFolder(), QStringList{"earlier.gif"}) << "the earlier effect stays, nothing new is named";
            EXPECT_TRUE(captured.join('\n').contains(QStringLiteral("could not be copied"))) << captured.join('\n').toStdString();
        }
    }
}

TEST_F(EffectCopy, TheLibraryRouteCopiesBeforeItNames)
{
    QString picked;
    // Holds picked by reference, so changing the string is enough to offer another path on the
    // next call.
    BackgroundToolServices::instance().openMotionGraphLibrary = [&picked](BackgroundToolServices::MotionGraphChoice chosen) {
        chosen(picked, 0, 0, false);
    };
    picked = QFileInfo(sceneFolder).absolutePath() + "/missing.gif";
    key->onSelectMotionEffectsLib();
    EXPECT_EQ(key->getThisSettings().value("motionEffects").toString(), QStringLiteral("earlier.gif"));

    // A good file replaces the earlier effect: one copy, named by the key.
    picked = QFileInfo(sceneFolder).absolutePath() + "/fresh.gif";
    ASSERT_TRUE(SceneTest::writeFile(picked, "GIF89a fresh"));
    key->onSelectMotionEffectsLib();
    const QString named = key->getThisSettings().value("motionEffects").toString();
    EXPECT_NE(named, QStringLiteral("earlier.gif"));
    // Comparing the whole listing proves two things at once: the new copy is there and earlier.gif
    // has been removed.
    EXPECT_EQ(imagesInFolder(), QStringList{named});
    EXPECT_EQ(SceneTest::readFile(imagesFolder + "/" + named), QByteArray("GIF89a fresh"));
}

TEST_F(EffectCopy, AnEarlierEffectOutsideImagesIsNeverDeleted)
{
    const QString outside = QFileInfo(sceneFolder).absolutePath() + "/keep.gif";
    ASSERT_TRUE(SceneTest::writeFile(outside, "GIF89a keep"));
    ActionData action = KeyTest::KeyFixture::pluginAction(kUuid);
    // Seen from Images, the two steps up lead to the folder that holds the scene, which is where
    // keep.gif was written. The name therefore reaches a real file, and its survival means
    // something.
    action.Settings = QJsonObject{{"motionEffects", "../../keep.gif"}};
    key->setThisActionData(action);
    const QString picked = QFileInfo(sceneFolder).absolutePath() + "/fresh.webp";
    ASSERT_TRUE(SceneTest::writeFile(picked, "RIFF fresh"));
    ASSERT_TRUE(pickInLibrary(picked, 0, 0, false));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "only names inside the scene's Images are deleted";
    // Shows that the pick really went through, so the old effect was due for replacement; the copy
    // keeps the suffix of its source.
    EXPECT_TRUE(key->getThisSettings().value("motionEffects").toString().endsWith(QLatin1String(".webp")));
}
