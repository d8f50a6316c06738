// Closing into the tray or, without one, quitting; the exit question, a real restart of a real process, and SIGTERM.
#include "mainwindowfixture.h"

#include "common/languageutilities.h"
#include "capture/kxuploaddialog.h"
#include "settings/kxsetting.h"
#include "store/download/downloader.h"
#include "store/updates/updater.h"
#include "storewindow/kxstore.h"
#include "updatestandin.h"
#include "mainwindow/kxsystemtrayicon.h"
#include "mainwindow/startwarmup.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/hook.h"

#include <QSignalSpy>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <csignal>

namespace {

// The tests that end a whole program run it as this separate helper, so a restart or a signal ends
// the helper's process and not the test's.
QString helperPath() { return TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_mainwindow_helper"); }

// Removing the empty entries makes last() the last line really printed: "a\n\nb\n" splits into
// "a", "", "b", "" and becomes "a", "b". Without it the newline at the end of the output would
// leave an empty string in last place.
QStringList nonEmptyLines(const QByteArray &output)
{
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

} // namespace

TEST_F(MainWindowTest, ClosingHidesIntoTheTray)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The answer is given by the test, so the outcome does not depend on whether the desktop it
    // runs on has a tray.
    window->setTrayAvailableQuery([] { return true; });
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 0) << "closing into the tray never quits";
}

// Without a tray a hidden window could never come back: closing quits as the tray's Exit
// does, at once or after its question; declined, the window stays where it was, shown.
TEST_F(MainWindowTest, ClosingWithoutATrayQuitsAsTheTraysExitDoes)
{
    makeWindow();
    int exits = 0;
    // Counting in place of a real exit lets one window go through three closes in the same
    // process. The count runs 0, 1 (not asked), 1 (declined), 2 (accepted).
    window->setApplicationExit([&exits](int) { ++exits; });
    window->setTrayAvailableQuery([] { return false; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // With the question off, close() has to reach the exit before it returns: both counts are read
    // right after it, with no events processed in between.
    Utilities::setShowQueryExitApplicationDialogFlag(false);
    window->close();
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 1);
    EXPECT_EQ(exits, 1);

    Utilities::setShowQueryExitApplicationDialogFlag(true);
    // Quitting has taken the window off the screen, so it is shown again before the next close.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->close();
    // A QPointer turns null when the dialog is deleted, which is what the wait after the click
    // looks for. A plain pointer would be left dangling there.
    QPointer<QDialog> dialog = window->exitDialog();
    ASSERT_TRUE(dialog) << "asked as the tray's Exit asks";
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return dialog.isNull(); }, kWaitMs));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(exits, 1) << "declined: the program runs on";

    // No show() is needed here, because the declined close left the window visible. The dialog has
    // to be fetched again, as the declined one is deleted by now.
    window->close();
    dialog = window->exitDialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("exitButton")), Qt::LeftButton);
    // Both counts go from 1 to 2, which also proves that the declined close added to neither.
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 2);
    EXPECT_EQ(exits, 2);
}

TEST_F(MainWindowTest, TheFirstCloseIntoTheTraySaysSoOnce)
{
    // The flag is a stored setting, so it is cleared first. Left over as true from an earlier run,
    // it would keep even the first close silent.
    Utilities::setCloseToTrayNoticeShown(false);
    makeWindow();
    // The tray icon need not exist as soon as the window does, so events are processed until it is
    // there. The spy on the next line needs the object.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->trayIcon() != nullptr; }, kWaitMs));
    QSignalSpy notices(window->trayIcon(), &KXSystemTrayIcon::sigClosedToTrayNotice);
    window->setTrayAvailableQuery([] { return true; });
    for (int close = 0; close < 3; ++close) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
    // Asserted rather than expected, because first() on the next line must not be called on an
    // empty list.
    ASSERT_EQ(notices.size(), 1) << "only the first close tells";
    EXPECT_TRUE(notices.first().at(1).toString().contains(KXCoreConfiguration::getSoftwareName()));
    EXPECT_TRUE(Utilities::getCloseToTrayNoticeShown()) << "remembered for the next start";

    // Without a tray the close quits and nothing speaks of a tray.
    Utilities::setCloseToTrayNoticeShown(false);
    // The question is turned off so that the close quits at once and no dialog is left waiting for
    // a click.
    Utilities::setShowQueryExitApplicationDialogFlag(false);
    window->showNormal();
    window->setTrayAvailableQuery([] { return false; });
    window->close();
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 1);
    // Still the one notice from the loop. The flag cleared above also has to stay false, so the
    // notice is kept for the first close that really goes into a tray.
    EXPECT_EQ(notices.size(), 1);
    EXPECT_FALSE(Utilities::getCloseToTrayNoticeShown());
}

// The start reads the icon's picture on a worker: the application's icon is still the file's
// picture at the file's size.
TEST_F(MainWindowTest, TheIconReadAtTheStartIsTheFilesPicture)
{
    StartWarmUp warmUp;
    warmUp.startImagePlugins();
    const QString path = KXSystemTrayIcon::applicationIconPath();
    const QImage file(path);
    ASSERT_FALSE(file.isNull());
    // Both images are brought to one format because QImage compares images of different formats as
    // unequal, even when they show the same picture.
    EXPECT_EQ(KXSystemTrayIcon::readIconImage(path).convertToFormat(QImage::Format_ARGB32),
              file.convertToFormat(QImage::Format_ARGB32));
    const QIcon icon = warmUp.applicationIcon();
    // Exactly one size, the file's own, means that the picture was not scaled on the way: a file
    // of 256 by 256 has to give a list holding only 256 by 256.
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{file.size()});
    EXPECT_EQ(icon.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              file.convertToFormat(QImage::Format_ARGB32));
    // A path without a file gives a null image, which callers can test for.
    EXPECT_TRUE(KXSystemTrayIcon::readIconImage(path + QStringLiteral(".missing")).isNull());
}

TEST_F(MainWindowTest, ALeftClickOrDoubleClickOnTheTrayIconBringsTheWindowBack)
{
    makeWindow();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->trayIcon() != nullptr; }, kWaitMs));
    KXSystemTrayIcon *tray = window->trayIcon();
    // The build puts the edition's icon beside the program, where the tray looks first.
    EXPECT_FALSE(KXSystemTrayIcon::applicationIconPath().startsWith(QLatin1Char(':')))
        << KXSystemTrayIcon::applicationIconPath().toStdString();
    EXPECT_TRUE(QFileInfo(KXSystemTrayIcon::applicationIconPath()).isFile());
    // The icon is the file's picture at the file's size.
    const QImage file(KXSystemTrayIcon::applicationIconPath());
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(KXSystemTrayIcon::applicationIcon().availableSizes(), QList<QSize>{file.size()});
    EXPECT_EQ(KXSystemTrayIcon::applicationIcon().pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              file.convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(tray->icon().isNull()) << "the tray icon is never blank";
    // A QIcon made from a file name is not null even if the file cannot be read, so a pixmap is
    // asked for as well. The window's icon is checked in the same two ways.
    EXPECT_FALSE(tray->icon().pixmap(32, 32).toImage().isNull());
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(window->windowIcon().pixmap(32, 32).isNull());
    window->setTrayAvailableQuery([] { return true; });
    // Only the two left button activations bring the window back. A middle click and the request
    // for the context menu have to leave it hidden.
    const struct
    {
        QSystemTrayIcon::ActivationReason reason;
        bool restores;
    } rows[] = {
        {QSystemTrayIcon::Trigger, true},
        {QSystemTrayIcon::DoubleClick, true},
        {QSystemTrayIcon::MiddleClick, false},
        {QSystemTrayIcon::Context, false},
    };
    // Each row begins by showing and closing the window, so it starts hidden whatever the row
    // before did: Trigger leaves it visible, MiddleClick leaves it hidden.
    for (const auto &row : rows) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->close();
        ASSERT_FALSE(window->isVisible());
        // The tray's activation reaches the window directly.
        emit tray->activated(row.reason);
        // No events are processed after the signal, so the window has to be restored by the time
        // the emit returns. The number printed on failure names the row.
        EXPECT_EQ(window->isVisible(), row.restores) << int(row.reason);
    }
}

TEST_F(MainWindowTest, TheExitDialogAsksOnceAndRemembersAskNoMoreOnlyWhenAccepted)
{
    Utilities::setShowQueryExitApplicationDialogFlag(true);
    makeWindow();

    // The call returns while its dialog is still open, so the test can go on and click in it. A
    // dialog with an event loop of its own would block here.
    window->exitTrevix();
    QPointer<QDialog> dialog = window->exitDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->minimumSize(), QSize(200, 120));
    window->exitTrevix();
    EXPECT_EQ(window->exitDialog(), dialog) << "asked again: the open dialog is raised";

    // Ticked but cancelled: nothing is stored and the program runs on.
    auto *askNoMore = dialog->findChild<QCheckBox *>(QStringLiteral("askNoMore"));
    ASSERT_TRUE(askNoMore);
    // Where a user clicks: on the box or its text, not the empty width the layout gives it.
    const auto tick = [](QCheckBox *box) {
        // initFrom() takes over the state and size of the widget but not its text. The text is set
        // by hand because the style works out the clickable area from it.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center());
    };
    tick(askNoMore);
    // Without this check a click that missed the box would go unnoticed, and the cancel below
    // would prove nothing about a ticked box.
    ASSERT_TRUE(askNoMore->isChecked());
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return dialog.isNull(); }, kWaitMs)) << "deleted on close";
    // The tick alone stores nothing: the flag is still true after the cancel and changes only with
    // the exit button further down.
    EXPECT_TRUE(Utilities::getShowQueryExitApplicationDialogFlag());
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 0);

    // Ticked and accepted: stored, and the program quits.
    window->exitTrevix();
    dialog = window->exitDialog();
    ASSERT_TRUE(dialog);
    // This is a new dialog with a check box of its own, so the tick from the cancelled one does
    // not carry over and has to be made again.
    tick(dialog->findChild<QCheckBox *>(QStringLiteral("askNoMore")));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("exitButton")), Qt::LeftButton);
    EXPECT_FALSE(Utilities::getShowQueryExitApplicationDialogFlag());
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 1);

    // Not asked any more.
    TestEnvironment::processEventsUntil([&] { return dialog.isNull(); }, kWaitMs);
    // With the flag now false this call quits directly, taking the count from 1 to 2. The wait
    // before it lets the accepted dialog go, so that a null exitDialog() means no new one was
    // opened.
    window->exitTrevix();
    EXPECT_FALSE(window->exitDialog());
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 2);
}

TEST(Restart, TheRestartArgumentsLeaveOutTheProgramPath)
{
    // Only the first entry is dropped, and "a b" stays a single argument: nothing is joined and
    // split again at spaces. A list with just the program path gives an empty result.
    EXPECT_EQ(Trevix::restartArguments({"/usr/bin/trevix", "--RunInBackground", "a b"}),
              (QStringList{"--RunInBackground", "a b"}));
    EXPECT_TRUE(Trevix::restartArguments({"/usr/bin/trevix"}).isEmpty());
}

TEST_F(MainWindowTest, ARestartStartsANewProcessWithTheSameArguments)
{
    QTemporaryDir folder;
    // The process id makes the instance name differ between test runs going on at the same time,
    // so one run's helper does not meet another's.
    const QString instance = QStringLiteral("trevix-restart-test-%1").arg(QCoreApplication::applicationPid());
    QProcess first;
    first.setProcessChannelMode(QProcess::SeparateChannels);
    // "--extra value" is one argument with a space in it, so the restart has to pass on the list
    // as it is. Joined into a command line, it would arrive as two.
    first.start(helperPath(), {QStringLiteral("restart"), folder.path(), instance, QStringLiteral("--extra value")});
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
    // Standard error is read apart from standard output, so the last line and the order of the
    // lines checked below do not depend on anything printed there.
    const QStringList lines = nonEmptyLines(first.readAllStandardError());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("Need to restart app: true"));
    EXPECT_TRUE(lines.contains(QStringLiteral("quitApp - begin")));
    EXPECT_LT(lines.indexOf(QStringLiteral("~Trevix")), lines.indexOf(QStringLiteral("Need to restart app: true")));

    // The new process is started by the helper and not by this test, so there is no QProcess to
    // wait on. The file it writes is its sign of life, and the test polls for it.
    const QString second = folder.path() + QStringLiteral("/second");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return QFileInfo::exists(second); }, 30000))
        << "the new process did not start as the single instance";
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/second-refused")));
    // The file holds the new process's arguments, one to a line and without the program path.
    // Comparing the whole list catches an argument that was lost, added, split or moved.
    EXPECT_EQ(QString::fromUtf8(TestEnvironment::readFile(second)).split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("restart"), folder.path(), instance, QStringLiteral("--extra value")}));
}

TEST_F(MainWindowTest, SigtermQuitsInOrder)
{
    QTemporaryDir folder;
    QProcess process;
    process.start(helperPath(), {QStringLiteral("sigterm"), folder.path()});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The signal may be sent only once the helper says that it is ready. Before a program handles
    // SIGTERM, the signal's default action simply ends it, with no orderly quit to look at.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return QFileInfo::exists(folder.path() + QStringLiteral("/ready")); }, 60000));
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    // QProcess reports a program killed by the signal itself as CrashExit. NormalExit with code 0
    // therefore means that the helper took the signal and ended by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QStringList lines = nonEmptyLines(process.readAllStandardError());
    EXPECT_TRUE(lines.contains(QStringLiteral("quitApp - begin")));
    // The same closing line as in the restart test, here with false: a quit by signal must not
    // start a new process.
    EXPECT_EQ(lines.last(), QStringLiteral("Need to restart app: false"));
}

TEST_F(MainWindowTest, TheGlobalInputHookEndsWithTheWindow)
{
    makeWindow();
    Hook *hook = Hook::instance();
    // A system may offer no global hook, and instance() then gives null. The test is skipped with
    // the reason, as there is nothing to check.
    if (!hook)
        GTEST_SKIP() << "no global input hook here: " << Hook::unavailableReason().toStdString();
    hook->enableKeyboardHook();
    ASSERT_EQ(Hook::existing(), hook);
    // The hook ends with the window, so the pointer must not be used after this line. The check
    // below asks existing() again instead.
    window.reset();
    EXPECT_EQ(Hook::existing(), nullptr) << "the hook and its listener thread went with the window, and nothing made them again";
}

TEST_F(MainWindowTest, ExitInTheTrayMenuAsksBeforeQuitting)
{
    Utilities::setShowQueryExitApplicationDialogFlag(true);
    makeWindow();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->trayIcon() != nullptr; }, kWaitMs));
    QAction *exit = nullptr;
    for (QAction *action : window->trayIcon()->menu()->actions()) {
        // The entry is looked up by its translated text, so the test works in whatever language
        // the program is running in. If nothing matches, the pointer stays null and the assertion
        // below stops the test.
        if (action->text() == LanguageUtilities::instance()->getTranslation(QStringLiteral("Exit"), QStringLiteral("退出")))
            exit = action;
    }
    ASSERT_TRUE(exit);
    exit->trigger();
    QPointer<QDialog> dialog = window->exitDialog();
    ASSERT_TRUE(dialog) << "asked first";
    // Opening the question alone must not begin the quit; the count moves to 1 only after the
    // click on the exit button.
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 0);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("exitButton")), Qt::LeftButton);
    EXPECT_EQ(window->eventCount(QStringLiteral("quitApp")), 1);
    // The box was left unticked, so accepting the exit keeps the question switched on.
    EXPECT_TRUE(Utilities::getShowQueryExitApplicationDialogFlag()) << "asked again next time";
}

// Quitting (also for a restart, which the language notice promises as soon as it gets its OK)
// takes every window off the screen before the event loop is left: the teardown after it
// takes a while.
TEST_F(MainWindowTest, QuittingTakesTheWindowAndTheSettingsOffTheScreenFirst)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->showSettingWindow();
    // The settings window may not exist yet on the first look, so its pointer is tested before
    // isVisible() is called on it.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return window->madeSettingWindow() && window->madeSettingWindow()->isVisible(); }, kWaitMs));
    bool exitAsked = false;
    // Starts as true so that the test cannot pass by default: only the exit callback can set it to
    // false.
    bool windowsShown = true;
    // Visibility is read inside the callback because that is the moment the event loop would be
    // left. Read after quitApp(), it could not tell windows hidden before the exit from windows
    // hidden after it.
    window->setApplicationExit([&](int) {
        exitAsked = true;
        windowsShown = window->isVisible() || window->madeSettingWindow()->isVisible();
    });
    window->quitApp();
    EXPECT_TRUE(exitAsked);
    EXPECT_FALSE(windowsShown);
}

// Quitting closes every secondary window that is open, and the browser views of the update
// window and the store go with them.
TEST_F(MainWindowTest, QuittingClosesEverySubWindowAndReleasesTheirBrowserViews)
{
    REQUIRE_HTTPS_STAND_IN();
    // The online check is given a fixed answer, so the update check does not depend on the network
    // of the machine running the test.
    Downloader::setOnlineProbe([] { return std::optional<bool>(true); });
    UpdateStandIn updates;
    // The version is set very high so that it counts as newer than the running program. Otherwise
    // the update window would not appear, and its notes view could not be checked.
    updates.setInformation(R"({"Software":{"Version":"99.0.0.0","downloadPage":"https://www.trevix.example/download"}})");
    // A store page on this machine that nobody serves: the view is made all the same.
    Utilities::setSettingsValue(QStringLiteral("Store/PageUrl"), QStringLiteral("http://127.0.0.1:9/store"));
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    window->uploadDialog()->show();
    window->showIconLibraryWindow();
    ASSERT_TRUE(window->iconLibraryWindow());
    window->showSettingWindow();
    KXSetting *settings = window->madeSettingWindow();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return settings && settings->isVisible(); }, kWaitMs));
    Updater *updater = settings->updater();
    ASSERT_TRUE(updater);
    updater->setInformationUrl(updates.url("/update.json"));
    QSignalSpy checked(updater, &Updater::sigCheckFinished);
    settings->checkForUpdatesInBackground2(2);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !checked.isEmpty(); }, 20000));
    ASSERT_TRUE(updater->isVisible()) << "the newer version is offered";
    // Both browser views are held in QPointers because the quit is expected to delete them, and
    // only a QPointer can show that afterwards.
    const QPointer<QWidget> notes = updater->notesView();
    ASSERT_TRUE(notes);
    window->showStoreWindow(QStringLiteral("discover"));
    const QPointer<QWidget> storeView = window->storeWindow()->webView();
    ASSERT_TRUE(storeView);
    ASSERT_TRUE(window->storeWindow()->isVisible());

    // The windows themselves are only closed and their objects live on, which is why the settings
    // and the updater can still be asked whether they are visible. Only the browser views are
    // deleted.
    window->quitApp();
    EXPECT_FALSE(window->uploadDialog()->isVisible());
    // Either outcome is accepted for the icon library: the window is gone, or it still exists but
    // is hidden.
    EXPECT_FALSE(window->iconLibraryWindow() && window->iconLibraryWindow()->isVisible());
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(updater->isVisible());
    EXPECT_FALSE(window->storeWindow()->isVisible());
    EXPECT_FALSE(notes) << "the update window's notes view is deleted";
    EXPECT_FALSE(storeView) << "the store's view is deleted";
    // The store window must also have dropped its own pointer, or a later caller would be handed
    // the deleted view.
    EXPECT_FALSE(window->storeWindow()->webView());
    // The probe is set on the class and not on an object, so it would outlive this test and answer
    // for the ones after it.
    Downloader::setOnlineProbe(nullptr);
}
