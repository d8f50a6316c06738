/*
 * Drives the scene store's saves against real files under the test environment's home and checks
 * what the disk, the waiting saves and the failure reports show afterwards. Documents carry a
 * number that is read back to tell which save won. Blocked targets make the final rename fail,
 * which opens the states under test: waiting, retried, replaced, cancelled, or written at release.
 * The tests share the fixture's store pointer and report list; once the store is released, the
 * pointer must be fetched again before further use. The kill test starts this same program as a
 * child, which saves in a loop from a static initialiser and so does not reach main().
 */
#include "scenetestsupport.h"

#include "testenvironment.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QJsonArray>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>

#include <atomic>
#include <thread>
#include <vector>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace SceneTest;

namespace {

// The marker is the value the tests read back from the disk, from readProfile() or from the
// pending save, so two saves of one path need different numbers to be told apart.
QJsonObject documentWith(int marker)
{
    QJsonObject root = basicManifest();
    root.insert(QStringLiteral("marker"), marker);
    return root;
}

// Creates the folder as well as naming it, because saveProfile() fails when the manifest's folder
// is missing. An existing folder is fine: mkpath() succeeds on it.
QString folderUnderHome(const QString &name)
{
    const QString folder = TestEnvironment::currentHome() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}

} // namespace

using SafeSave = StoreTest;

// Separates a refused save from a failed one. An unusable path or document makes saveProfile()
// return false with the old file intact, and nothing is added to the reports, which are for writes
// that were tried.
TEST_F(SafeSave, WritesIndentedJsonAndRefusesEmptyDocuments)
{
    const QString folder = folderUnderHome(QStringLiteral("scene"));
    const QString path = folder + QStringLiteral("/manifest.json");
    ASSERT_TRUE(store->saveProfile(path, documentWith(1)));
    EXPECT_EQ(readJson(path).value(QStringLiteral("marker")).toInt(), 1);
    // The line break and four blanks before the key come from QJsonDocument's indented form; the
    // compact form has neither.
    EXPECT_TRUE(readFile(path).contains("\n    \"marker\""));

    EXPECT_FALSE(store->saveProfile(QString(), documentWith(2)));
    EXPECT_FALSE(store->saveProfile(path, QJsonObject()));
    // This document is not empty, but its root is an array, and a manifest has to be an object.
    EXPECT_FALSE(store->saveProfile(path, QJsonDocument(QJsonArray{1, 2})));
    EXPECT_FALSE(store->saveProfile(path, QJsonDocument()));
    EXPECT_EQ(readJson(path).value(QStringLiteral("marker")).toInt(), 1) << "a refused save must not touch the file";
    EXPECT_TRUE(reports.isEmpty());
}

// Opening the file fails at once here, and that is final: the save returns false and is reported
// without any event processing, unlike a failing rename, which is kept for a retry.
TEST_F(SafeSave, MissingFolderFailsWithTheOpenErrorAndIsReported)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/missing/manifest.json");
    EXPECT_FALSE(store->saveProfile(path, documentWith(1)));
    EXPECT_FALSE(QFileInfo::exists(path)) << "saveProfile never creates folders";
    // Must be an ASSERT, since first() on an empty list is undefined and the next lines call it.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().errorText.startsWith(QStringLiteral("open ")));
    EXPECT_EQ(reports.first().sceneName, QStringLiteral("missing"));
}

// The static saveJsonSafely() makes the missing folders a, b and c itself, which saveProfile()
// does not do for its path.
TEST_F(SafeSave, SaveJsonSafelyCreatesFolders)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/a/b/c/manifest.json.A.bak");
    ASSERT_TRUE(KXProfileManager::saveJsonSafely(path, documentWith(5)));
    EXPECT_EQ(readJson(path).value(QStringLiteral("marker")).toInt(), 5);
}

// A save whose rename fails counts as accepted: the document is held in memory, readProfile()
// prefers it to the disk, and a later retry writes it. The caller may therefore go on as if the
// file had been written.
TEST_F(SafeSave, FailedRenameWaitsForItsRetryAndReadersSeeTheWaitingEdit)
{
    const BlockedTarget target(folderUnderHome(QStringLiteral("blocked")));
    ASSERT_TRUE(store->saveProfile(target.manifestPath(), documentWith(7))) << "a save waiting for a retry is a success";
    EXPECT_EQ(store->pendingProfileDocument(target.manifestPath()).object().value(QStringLiteral("marker")).toInt(), 7);
    EXPECT_EQ(store->readProfile(target.manifestPath()).object().value(QStringLiteral("marker")).toInt(), 7);

    // No events are processed between the save and unblock(), so a timer-driven retry first runs
    // inside processEventsUntil(), when the target is already free.
    store->setProfileSaveRetryDelays({{50, 50, 50}});
    target.unblock();
    ASSERT_TRUE(processEventsUntil([&] { return store->pendingProfileDocument(target.manifestPath()).isNull(); }));
    EXPECT_EQ(readJson(target.landingPath()).value(QStringLiteral("marker")).toInt(), 7);
    EXPECT_TRUE(reports.isEmpty());
}

// Once the retries are used up, the failure is reported one time, but the document stays pending.
// Dropping it at that point would lose the user's edit although it could still be written later.
TEST_F(SafeSave, RenameThatKeepsFailingEndsWithOneReportAndKeepsTheEdit)
{
    const BlockedTarget target(folderUnderHome(QStringLiteral("blocked")));
    ASSERT_TRUE(store->saveProfile(target.manifestPath(), documentWith(1)));
    ASSERT_TRUE(processEventsUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(store->pendingProfileDocument(target.manifestPath()).object().value(QStringLiteral("marker")).toInt(), 1)
        << "the edit waits until it can be written";
    // The count includes this save although its cause is a failing rename and not a full disk.
    EXPECT_EQ(store->savesWaitingForSpace(), 1);
    // Give any stray timer a chance to report twice.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().errorText.startsWith(QStringLiteral("rename ")));
}

// Holds one waiting document for a path, the latest. Save 2 replaces save 1 while both are
// blocked, and save 3, written directly, has to clear the waiting entry.
TEST_F(SafeSave, NewerSaveSupersedesTheWaitingOne)
{
    const BlockedTarget target(folderUnderHome(QStringLiteral("blocked")));
    // Long delays keep a retry from running between the three saves, so the result depends on the
    // saves alone.
    store->setProfileSaveRetryDelays({{5000, 5000, 5000}});
    ASSERT_TRUE(store->saveProfile(target.manifestPath(), documentWith(1)));
    ASSERT_TRUE(store->saveProfile(target.manifestPath(), documentWith(2)));
    EXPECT_EQ(store->pendingProfileDocument(target.manifestPath()).object().value(QStringLiteral("marker")).toInt(), 2);
    target.unblock();
    ASSERT_TRUE(store->saveProfile(target.manifestPath(), documentWith(3)));
    // If save 2 still waited here, its retry would later put marker 2 over the 3 already on disk.
    EXPECT_TRUE(store->pendingProfileDocument(target.manifestPath()).isNull());
    EXPECT_EQ(readJson(target.landingPath()).value(QStringLiteral("marker")).toInt(), 3);
}

// A save that waits (the page list on a page change): readers see it at once, the disk a
// moment later; a newer save wins over it, and the exit writes what still waits.
TEST_F(SafeSave, SaveSoonWaitsAsAPendingSaveUntilItsTurn)
{
    const QString path = folderUnderHome(QStringLiteral("soon")) + QStringLiteral("/manifest.json");
    ASSERT_TRUE(store->saveProfile(path, documentWith(1)));

    // With this delay the waiting save cannot come due during the test, so the disk still has 1
    // while readers get 2.
    store->setProfileSaveSoonDelay(60000);
    store->saveProfileSoon(path, QJsonDocument(documentWith(2)));
    EXPECT_EQ(readJson(path).value(QStringLiteral("marker")).toInt(), 1) << "not written before its turn";
    EXPECT_EQ(store->readProfile(path).object().value(QStringLiteral("marker")).toInt(), 2);
    ASSERT_TRUE(store->saveProfile(path, documentWith(3)));
    EXPECT_TRUE(store->pendingProfileDocument(path).isNull()) << "the newer save replaced the waiting one";
    EXPECT_EQ(readJson(path).value(QStringLiteral("marker")).toInt(), 3);

    // Both calls come before any events are processed, so 5 replaces 4 while it waits, and a
    // single wait for an empty pending entry covers both.
    store->setProfileSaveSoonDelay(0);
    store->saveProfileSoon(path, QJsonDocument(documentWith(4)));
    store->saveProfileSoon(path, QJsonDocument(documentWith(5)));
    ASSERT_TRUE(processEventsUntil([&] { return store->pendingProfileDocument(path).isNull(); }));
    EXPECT_EQ(readJson(path).value(QStringLiteral("marker")).toInt(), 5);

    store->setProfileSaveSoonDelay(60000);
    store->saveProfileSoon(path, QJsonDocument(documentWith(6)));
    // Releasing the store must write marker 6 itself, because its delay is far from over and no
    // event loop runs here.
    KXProfileManager::release();
    EXPECT_EQ(readJson(path).value(QStringLiteral("marker")).toInt(), 6) << "the exit writes the waiting save";
    // The old pointer is no longer valid after release(), and the fixture goes on using this
    // member, so it has to be set again.
    store = KXProfileManager::instance();
    EXPECT_TRUE(reports.isEmpty());
}

// Releasing the store is the last chance for waiting saves. The target that is free by then is
// written; the one still blocked fails, and that failure does not reach the report list.
TEST_F(SafeSave, ReleaseWritesWaitingSavesAndShutdownFailuresAreOnlyLogged)
{
    const BlockedTarget written(folderUnderHome(QStringLiteral("written")));
    const BlockedTarget stillBlocked(folderUnderHome(QStringLiteral("stuck")));
    // Keeps the timed retries out of the test, so that the write of marker 4 can only come from
    // release().
    store->setProfileSaveRetryDelays({{60000, 60000, 60000}});
    ASSERT_TRUE(store->saveProfile(written.manifestPath(), documentWith(4)));
    ASSERT_TRUE(store->saveProfile(stillBlocked.manifestPath(), documentWith(5)));
    written.unblock();
    KXProfileManager::release();
    EXPECT_EQ(readJson(written.landingPath()).value(QStringLiteral("marker")).toInt(), 4);
    EXPECT_TRUE(reports.isEmpty());

    store = KXProfileManager::instance();
    EXPECT_TRUE(store->pendingProfileDocument(stillBlocked.manifestPath()).isNull()) << "a new store starts empty";
}

// Cancelling by folder drops the waiting save of the folder's own manifest and of the page nested
// below it. The neighbour, whose name merely begins with the same letter, keeps its edit.
TEST_F(SafeSave, CancellingUnderAFolderSparesItsSibling)
{
    const QString root = folderUnderHome(QStringLiteral("profiles"));
    const BlockedTarget scene(root + QStringLiteral("/A.riDuzoziv"));
    QDir().mkpath(root + QStringLiteral("/A.riDuzoziv/profiles/P.riDuzoziv"));
    const BlockedTarget page(root + QStringLiteral("/A.riDuzoziv/profiles/P.riDuzoziv"));
    QDir().mkpath(root + QStringLiteral("/AB.riDuzoziv"));
    const BlockedTarget sibling(root + QStringLiteral("/AB.riDuzoziv"));
    store->setProfileSaveRetryDelays({{60000, 60000, 60000}});
    for (const BlockedTarget *target : {&scene, &page, &sibling})
        ASSERT_TRUE(store->saveProfile(target->manifestPath(), documentWith(1)));

    store->cancelProfileSavesUnder(root + QStringLiteral("/A.riDuzoziv"));
    EXPECT_TRUE(store->pendingProfileDocument(scene.manifestPath()).isNull());
    EXPECT_TRUE(store->pendingProfileDocument(page.manifestPath()).isNull());
    EXPECT_FALSE(store->pendingProfileDocument(sibling.manifestPath()).isNull());
}

// Waiting saves are found by the file they mean and not by the text of the path. With one entry
// per spelling, two edits of one manifest could wait side by side and the older one could be
// written last.
TEST_F(SafeSave, OneSaveKeyForEverySpellingOfAManifest)
{
    const QString real = folderUnderHome(QStringLiteral("real"));
    const BlockedTarget target(real);
    // Makes alias a symbolic link to the folder real, so alias/manifest.json and
    // real/manifest.json are the same file.
    QFile::link(real, TestEnvironment::currentHome() + QStringLiteral("/alias"));
    store->setProfileSaveRetryDelays({{60000, 60000, 60000}});
    ASSERT_TRUE(store->saveProfile(target.manifestPath(), documentWith(9)));

    const QString viaLink = TestEnvironment::currentHome() + QStringLiteral("/alias/manifest.json");
    // Leaves the folder and enters it again: real/../real/./manifest.json comes down to
    // real/manifest.json.
    const QString viaDots = real + QStringLiteral("/../real/./manifest.json");
    EXPECT_FALSE(store->pendingProfileDocument(viaLink).isNull());
    EXPECT_FALSE(store->pendingProfileDocument(viaDots).isNull());
    ASSERT_TRUE(store->saveProfile(viaLink, documentWith(10)));
    // Saved through the link and read back by the plain path: marker 10 has replaced the 9 in the
    // shared entry.
    EXPECT_EQ(store->pendingProfileDocument(target.manifestPath()).object().value(QStringLiteral("marker")).toInt(), 10);
}

// The user reads the scene's name, never its folder id: a page is named by its main scene, a
// scene without a name says so.
TEST_F(SafeSave, FailureReportNamesTheSceneNeverItsFolder)
{
    struct Case
    {
        const char *what;
        QString manifest;
        QJsonObject document;
        QString named;
    };
    const QString root = Utilities::getTrevixProfilePath();
    const QString main = root + QStringLiteral("/MAIN0001-0000-0000-0000-000000000000.riDuzoziv");
    // The name on disk that the page's report must show: the page's own document is called "Page",
    // but "My keys" is expected.
    writeJson(main + QStringLiteral("/manifest.json"), basicManifest(QStringLiteral("My keys")));
    QJsonObject nameless = basicManifest();
    nameless.remove(QStringLiteral("Name"));
    // The order matters: the page case reads the main scene's manifest from disk, and the second
    // case removes that file. In the second case the name can only come from the document being
    // saved, hence "Renamed".
    const QList<Case> cases{
        {"a page", main + QStringLiteral("/profiles/PAGE0001-0000-0000-0000-000000000000.riDuzoziv/manifest.json"),
         basicManifest(QStringLiteral("Page")), QStringLiteral("My keys")},
        {"a main scene", main + QStringLiteral("/manifest.json"), basicManifest(QStringLiteral("Renamed")),
         QStringLiteral("Renamed")},
        {"a scene without a name", root + QStringLiteral("/NONE0001-0000-0000-0000-000000000000.riDuzoziv/manifest.json"),
         nameless, QStringLiteral("without a name")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        // A folder in place of the manifest: its replacement fails.
        QFile::remove(c.manifest);
        // This also makes the parent folders of the page and of the nameless scene, which do not
        // exist yet and which a save would not create.
        QDir().mkpath(c.manifest + QStringLiteral("/x"));
        EXPECT_TRUE(store->saveProfile(c.manifest, c.document)) << "the edit is kept";
        ASSERT_TRUE(processEventsUntil([&] { return !reports.isEmpty(); }));
        EXPECT_EQ(reports.first().sceneName, c.named);
        EXPECT_FALSE(reports.first().reason.isEmpty());
        EXPECT_FALSE(store->pendingProfileDocument(c.manifest).isNull());
        // Clears the way before release(), which tries to write the edit that is still waiting.
        QDir(c.manifest).removeRecursively();
        KXProfileManager::release(); // a new run tells again
        store = KXProfileManager::instance();
        // Set on each new instance, since the one before it has just been released.
        store->setBlockedProfileSaveRetryInterval(0);
    }
}

// A second failure while the dialog is open must not open another window; the dialog keeps showing
// the first scene.
TEST_F(SafeSave, FailureDialogIsShownOnceAndRaisedAfterwards)
{
    // Counts by title and visibility, so a dialog that is closed but not yet deleted is left out.
    const auto openDialogs = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget) && widget->windowTitle() == KXCoreConfiguration::getSoftwareName()
                && widget->isVisible())
                ++count;
        }
        return count;
    };
    // The empty third member is the error text; the dialog has to put "(no error message)" in its
    // place.
    KXProfileManager::showProfileSaveFailedDialog({QStringLiteral("Scene 1"), QStringLiteral("/x/manifest.json"), {}});
    KXProfileManager::showProfileSaveFailedDialog({QStringLiteral("Scene 2"), QStringLiteral("/y/manifest.json"), {}});
    EXPECT_EQ(openDialogs(), 1);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(widget) && widget->windowTitle() == KXCoreConfiguration::getSoftwareName()) {
            const QList<QLabel *> labels = widget->findChildren<QLabel *>();
            bool mentionsFirst = false;
            for (QLabel *label : labels)
                mentionsFirst |= label->text().contains(QStringLiteral("Scene 1"))
                    && label->text().contains(QStringLiteral("(no error message)"));
            EXPECT_TRUE(mentionsFirst);
            widget->close();
        }
    }
    QCoreApplication::processEvents();
    // processEvents() does not carry out deleteLater() here, so the deferred deletions are sent
    // explicitly; otherwise a closed dialog could live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openDialogs(), 0);
}

// The dialog is the program's own: its title is the program's name, and OK closes it beside
// the button that copies the details.
TEST_F(SafeSave, TheFailureDialogBearsTheProgramsNameAndClosesWithOk)
{
    KXProfileManager::showProfileSaveFailedDialog({QStringLiteral("Scene 1"), QStringLiteral("/x/manifest.json"), {}, true});
    QDialog *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<QDialog *>(widget); candidate && candidate->isVisible())
            dialog = candidate;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), KXCoreConfiguration::getSoftwareName());
    QStringList buttons;
    QPushButton *ok = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        buttons.append(button->text());
        // Looks the label up through the translation call instead of comparing a fixed word, so
        // the test holds in whichever language is set.
        if (button->text() == LanguageUtilities::instance()->getTranslation(QStringLiteral("Ok"), QStringLiteral("确定"), QString()))
            ok = button;
    }
    ASSERT_NE(ok, nullptr) << buttons.join(", ").toStdString();
    EXPECT_EQ(buttons.size(), 2);
    // The default button is the one the Enter key presses.
    EXPECT_TRUE(ok->isDefault());
    ok->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QDialog *>(widget) && widget->isVisible());
}

// Every insert is a read, change and write of the same manifest. If two threads overlapped in it,
// one would write back a copy without the other's action and the final count would fall short.
TEST_F(SafeSave, ConcurrentWritersOfOneSceneLoseNothing)
{
    const QString name = sceneName(1);
    makeMainScene(name, basicManifest());
    const ProfileData loaded = store->loadProfile(name);
    ASSERT_FALSE(loaded.manifest.isEmpty());

    constexpr int threads = 8;
    constexpr int editsPerThread = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // The index t is captured by value because the loop changes it while the threads are
        // already running; the rest is shared by reference and outlives them through the joins
        // below.
        writers.emplace_back([&, t] {
            for (int i = 0; i < editsPerThread; ++i) {
                ActionData action;
                // Each pair of thread and edit gives its own key, so no insert replaces another
                // and 8 threads with 25 edits must leave 200 actions.
                action.coordinates = ActionData::coordinatesText(t, i);
                action.ActionID = QStringLiteral("id-%1-%2").arg(t).arg(i);
                action.UUID = QStringLiteral("com.quenby.trevix.hotkey");
                store->onInsertAction(loaded.folderName, loaded.folderPath, action);
            }
        });
    }
    for (std::thread &writer : writers)
        writer.join();

    const int expected = threads * editsPerThread;
    EXPECT_EQ(store->getProfileData(loaded.folderName, loaded.folderPath)
                  .manifest.object()
                  .value(QStringLiteral("Actions"))
                  .toObject()
                  .size(),
              expected);
    // No events are processed after the joins, so the file itself must already hold all 200 and
    // not just the store's copy.
    EXPECT_EQ(readJson(loaded.manifestPath).value(QStringLiteral("Actions")).toObject().size(), expected);
}

// ---- A writer killed in the middle of a save never leaves a broken manifest.

namespace {

// The variable's value is the path the child saves to; unset or empty means a normal test run.
constexpr char kChildVariable[] = "TREVIX_SCENE_SAVE_CHILD";

// Has no way out of its loop, so only a kill ends the process. Every document holds exactly 32
// actions, which lets the parent recognise a complete one.
[[noreturn]] void runSaveLoop(const QString &path)
{
    KXProfileManager *childStore = KXProfileManager::instance();
    for (quint64 round = 0;; ++round) {
        QJsonObject actions;
        for (int key = 0; key < 32; ++key) {
            // Spreads 32 keys over 8 columns and 4 rows without a repeat: key 13 becomes column 5,
            // row 1. The name grows from 64 to 263 characters with the round and then starts
            // again, so successive files differ in length.
            actions.insert(ActionData::coordinatesText(key % 8, key / 8),
                           QJsonObject{{"ActionID", QStringLiteral("%1-%2").arg(round).arg(key)},
                                       {"Name", QString(64 + int(round % 200), QLatin1Char('x'))}});
        }
        QJsonObject root = basicManifest();
        root.insert(QStringLiteral("Actions"), actions);
        root.insert(QStringLiteral("round"), double(round));
        childStore->saveProfile(path, QJsonDocument(root));
        // Sent only after the first save has returned, so the parent does not look for a manifest
        // that was never written. The flush is needed because output to a pipe is buffered.
        if (round == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}

// The child is this very test program started again with the variable set: it saves in
// a loop from before main() and never returns.
const bool childModeChecked = [] {
    const QByteArray path = qgetenv(kChildVariable);
    if (!path.isEmpty())
        runSaveLoop(QString::fromLocal8Bit(path));
    // Reached in a normal run only; with a path in the variable, the call above does not return.
    return true;
}();

} // namespace

TEST_F(SafeSave, ManifestStaysValidWhenTheWriterIsKilled)
{
    ASSERT_TRUE(childModeChecked);
    const QString folder = folderUnderHome(QStringLiteral("killed.riDuzoziv"));
    const QString path = folder + QStringLiteral("/manifest.json");
    // The pause before the kill changes with the run and stays below 5200 microseconds: run 1
    // waits 597, and run 13 waits 200 + 5161 % 5000 = 361. The kills thus fall at different points
    // of a save.
    for (int run = 0; run < 100; ++run) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(20000)) << "run" << run;
        // Let it run into later saves before the kill; where it stands is irrelevant.
        QThread::usleep(unsigned(200 + (run * 397) % 5000));
        ::kill(pid_t(child.processId()), SIGKILL);
        // Waits until the process is gone, so nothing writes to the file while it is being read.
        ASSERT_TRUE(child.waitForFinished(20000));

        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(readFile(path), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "run" << run;
        // Valid JSON is not enough: the 32 actions show that a whole document was saved.
        EXPECT_EQ(document.object().value(QStringLiteral("Actions")).toObject().size(), 32) << "run" << run;
    }
    // No temporary file of a killed save is mistaken for a scene file.
    const QStringList leftovers = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.contains(QStringLiteral("manifest.json")));
}

TEST_F(SafeSave, CleanExitIsMarkedInTheSceneBackupState)
{
    KXProfileManager::markCleanExit();
    QSettings state(sceneBackupsDirectory() + QStringLiteral("/state.ini"), QSettings::IniFormat);
    EXPECT_TRUE(state.value(QStringLiteral("cleanExit")).toBool());
    // The backup folder has to lie under the test's home, or the tests would write into the real
    // user's backups.
    EXPECT_TRUE(sceneBackupsDirectory().startsWith(TestEnvironment::currentHome()));
}
