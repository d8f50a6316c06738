// Boxes under a window manager, on the real windows: a box stands above the window it speaks
// for (it is transient for that window, so the window manager keeps it there and raises no
// other window with it), and the window it covered is the active one again, above the main
// window, once the box is answered. openbox runs on the test's own X server for the length of
// the test.
#include "mainwindowfixture.h"
#include "scenetestsupport.h"
#include "underwindowmanager.h"
#include "unwritablefolder.h"

#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "mainwindow/windowplacement.h"
#include "sceneeditor/kxprofileeditor.h"
#include "sceneeditor/kxprofilelistwidget.h"
#include "settings/kxsetting.h"

#include <QApplication>
#include <QJsonArray>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace UnderWindowManager;

namespace {

// The box that tells a failed save, while it is shown.
QWidget *saveFailureBox()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->findChild<QPushButton *>(QStringLiteral("saveFailureOkButton")))
            return top;
    return nullptr;
}

class BoxesUnderAWindowManager : public MainWindowTest
{
protected:
    // Shown, framed, and the active window for the window manager and for the program.
    static void showActive(QWidget *window)
    {
        window->show();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitFor([window] { return framed(*window); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([window] { return activeWindow() == window->winId(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 10000));
    }

    // Where the window manager put a box while it was open.
    struct BoxSeen
    {
        bool shown = false;
        WId transientFor = 0;
        bool aboveOwner = false;
        bool aboveMain = false;
    };

    static void look(QWidget *box, QWidget *owner, QWidget *main, BoxSeen &seen)
    {
        seen.shown = QTest::qWaitFor([box] { return framed(*box); }, 10000);
        // Whatever the window manager does after the map is done with a moment's rest.
        QTest::qWait(300);
        seen.transientFor = transientFor(*box);
        seen.aboveOwner = stackedAbove(*box, *owner);
        seen.aboveMain = stackedAbove(*box, *main);
    }

    // The settings window is the active one, above the main window, after a box.
    void expectSettingsBack(KXSetting *settings)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == settings->winId(); }, 10000))
            << "the settings window is the active one again";
        QTest::qWait(300);
        EXPECT_EQ(activeWindow(), settings->winId());
        EXPECT_TRUE(stackedAbove(*settings, *window)) << "the settings window stays above the main window";
    }
};

} // namespace

TEST_F(BoxesUnderAWindowManager, ABoxStandsAboveItsWindowAndThatWindowComesBackAfterIt)
{
    QString skip;
    if (!runInCopy(QStringLiteral("BoxesUnderAWindowManager.ABoxStandsAboveItsWindowAndThatWindowComesBackAfterIt"), &skip)) {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        return;
    }
    showPadKeys();
    window->setTrayAvailableQuery([] { return true; });
    showActive(window.get());
    window->sceneBar()->findChild<QPushButton *>(QStringLiteral("createProfileButton"))->click();
    KXSetting *settings = window->settingWindow();
    ASSERT_NE(settings, nullptr);
    window->showSettingWindow();
    showActive(settings);
    auto *list = settings->profileEditor()->findChild<KXProfileListWidget *>();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 2);

    // The scene question of the settings window's list, answered No.
    list->setCurrentRow(0);
    BoxSeen question;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        look(box, settings, window.get(), question);
        box->button(QMessageBox::No)->click();
    });
    list->onTriggeredDeleteProfile();
    ASSERT_TRUE(question.shown) << "the scene question was asked";
    EXPECT_EQ(question.transientFor, settings->winId()) << "the question is transient for the settings window";
    EXPECT_TRUE(question.aboveOwner);
    EXPECT_TRUE(question.aboveMain);
    expectSettingsBack(settings);

    // Yes to a scene whose folder cannot be deleted: the main window tells why, over the
    // settings window the delete was asked in, and the main window does not come up with it.
    showActive(settings);
    list->setCurrentRow(list->count() - 1);
    UnwritableFolder locked(settings->profileEditor()->profileOf(list->currentItem()).folderPath);
    if (!locked.made())
        GTEST_SKIP() << locked.reason().toStdString();
    BoxSeen refusal;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        QTimer::singleShot(0, [&] {
            auto *told = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!told)
                return;
            look(told, settings, window.get(), refusal);
            told->button(QMessageBox::Ok)->click();
        });
        box->button(QMessageBox::Yes)->click();
    });
    const int scenes = list->count();
    list->onTriggeredDeleteProfile();
    ASSERT_TRUE(refusal.shown) << "the failed delete was told";
    EXPECT_EQ(list->count(), scenes);
    EXPECT_EQ(refusal.transientFor, settings->winId()) << "the refusal is transient for the settings window";
    EXPECT_TRUE(refusal.aboveOwner);
    expectSettingsBack(settings);

    // A scene that cannot be saved, told while the main window is the active one.
    settings->hide();
    showActive(window.get());
    ProfileSaveFailureReport report;
    report.sceneName = QStringLiteral("Alpha");
    report.filePath = Utilities::getTrevixProfilePath() + QStringLiteral("/A/manifest.json");
    report.errorText = report.reason = QStringLiteral("Permission denied");
    KXProfileManager::showProfileSaveFailedDialog(report);
    QWidget *failure = saveFailureBox();
    ASSERT_NE(failure, nullptr);
    BoxSeen saveFailure;
    look(failure, window.get(), window.get(), saveFailure);
    ASSERT_TRUE(saveFailure.shown);
    EXPECT_EQ(saveFailure.transientFor, window->winId()) << "the save failure is transient for the main window";
    EXPECT_TRUE(saveFailure.aboveMain) << "the save failure is not behind the main window";
    failure->findChild<QPushButton *>(QStringLiteral("saveFailureOkButton"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == window->winId(); }, 10000));
}

namespace {

// xdotool's command on the test's X server: real pointer and keyboard input (XTest).
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// A title typed while its scene folder cannot be written, as a user meets it: "Ab" typed and
// saved, the folder locked, then "cdefghij" at 150 ms a letter. The box that tells the failed
// save opens at "c" but leaves the keyboard with the title field (the main window stays the
// active one), also with the placement the program puts on every window it shows (which
// raised and activated each new window), so the whole word reaches the title; once the folder
// can be written again the word reaches the disk, and the box saying so takes no keyboard
// either.
TEST_F(BoxesUnderAWindowManager, ASaveFailureWhileTypingTakesNoLetterFromTheField)
{
    QString skip;
    if (!runInCopy(QStringLiteral("BoxesUnderAWindowManager.ASaveFailureWhileTypingTakesNoLetterFromTheField"), &skip)) {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/packages.txt)";
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_FALSE(keys.isEmpty());
    window->setTrayAvailableQuery([] { return true; });
    // Every window the program shows is placed as main() places it.
    new WindowPlacement(window.get());
    KXActionCanvasLabel *key = keys.first();
    key->AddAction(ActionData(QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"},
                                          {"Name", "Brightness"},
                                          {"Settings", QJsonObject{{"actionIdx", 1}}},
                                          {"States", QJsonArray{QJsonObject{{"Title", ""}}}}}));
    showActive(window.get());
    emit key->sigShowActionPropertyInspectorWidget(key);
    QTextEdit *title = window->inspector()->titleEdit();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([title] { return title->isVisible(); }, 10000));
    QTest::qWait(300); // the inspector's layout settles
    // The user clicks into the title field and types "Ab", which is saved.
    const QPoint at = title->mapToGlobal(title->rect().center());
    ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([title] { return QApplication::focusWidget() == title; }, 10000));
    ASSERT_TRUE(title->toPlainText().isEmpty());
    const QString sceneFolder = static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath();
    const QString manifest = sceneFolder + QStringLiteral("/manifest.json");
    const auto storedTitle = [&] {
        for (const QJsonValue &value : SceneTest::readJson(manifest).value("Actions").toObject())
            if (value.toObject().value("UUID").toString() == QLatin1String("com.quenby.trevix.device.brightness"))
                return value.toObject().value("States").toArray().at(0).toObject().value("Title").toString();
        return QString();
    };
    ASSERT_TRUE(xdotool({"type", "--delay", "150", "Ab"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedTitle() == QLatin1String("Ab"); }, 10000));

    const QMap<QString, QByteArray> before = SceneTest::fileChecksums();
    UnwritableFolder locked(sceneFolder);
    if (!locked.made())
        GTEST_SKIP() << locked.reason().toStdString();
    // The first letter's save fails and the box opens; the user types on, unaware.
    ASSERT_TRUE(xdotool({"type", "--delay", "150", "cdefghij"}));
    QTest::qWaitFor([title] { return title->toPlainText().size() >= 10; }, 3000);
    QWidget *failure = saveFailureBox();
    ASSERT_NE(failure, nullptr) << "the failed save is told";
    ASSERT_TRUE(QTest::qWaitFor([failure] { return framed(*failure); }, 10000));
    QTest::qWait(300); // what the window manager does after the box's map
    EXPECT_EQ(title->toPlainText(), QStringLiteral("Abcdefghij"));
    EXPECT_EQ(key->getTitle(0), QStringLiteral("Abcdefghij"));
    EXPECT_EQ(QApplication::focusWidget(), title) << "the field keeps the keyboard";
    EXPECT_EQ(activeWindow(), window->winId()) << "the main window stays the active one";
    EXPECT_TRUE(stackedAbove(*failure, *window)) << "the box is seen above the main window";
    EXPECT_EQ(SceneTest::fileChecksums(), before) << "nothing was written into the locked scene";

    // Writable again: the waiting edit is written, and the box saying so leaves the keyboard too.
    locked.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedTitle() == QLatin1String("Abcdefghij"); }, 15000));
    QTest::qWait(500);
    EXPECT_EQ(QApplication::focusWidget(), title);
    EXPECT_EQ(activeWindow(), window->winId());
    ASSERT_TRUE(xdotool({"type", "--delay", "150", "!"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedTitle() == QLatin1String("Abcdefghij!"); }, 10000));
    if (QWidget *told = saveFailureBox())
        told->findChild<QPushButton *>(QStringLiteral("saveFailureOkButton"))->click();
}
