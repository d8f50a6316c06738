// The background, motion graph and Elbrin library windows over real media folders: what is
// listed and in what order, selection, Apply, Delete (never a built-in file), the interactive
// backgrounds of plug-ins, and the windows the key's commands open.
#include "appearance/kxbackgroundlibrary.h"
#include "appearance/kxbackgroundlibraryelbrin.h"
#include "appearance/kxmotiongraphlibrary.h"
#include "common/utilities.h"
#include "keyimages/backgroundtoolservices.h"
#include "kxlibrary/custommessagebox.h"
#include "mediafiles.h"
#include "readabletext.h"
#include "testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives each test its own built-in folder and user data folder, and answers message boxes without
// a user. Three things outlive a single window and so have to be put back between tests: the
// installed data path, the message box answerer and the static list of interactive backgrounds. A
// test writes its media files first, then makes a library, and sets the answer before the click
// that may ask a question.
class LibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Files below this path are the ones the tests expect to be treated as built in. It must
        // be set before a library is made; the user's own files go below dataLocation instead.
        installedData = TestEnvironment::currentHome() + "/Resources";
        Utilities::setInstalledDataPath(installedData);
        dataLocation = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The answer is read when the question is asked, not when the answerer is set, so a test
        // can change it between two clicks. The lambda holds this fixture, which is why TearDown
        // has to take it out again.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            questions.append(request.text);
            return answer;
        });
        // The list is static, so records left by an earlier test would shift the counts and
        // indexes that the Elbrin tests check.
        KXBackgroundLibraryElbrin::InteractivePluginActionList().clear();
    }
    void TearDown() override
    {
        // Without this the answerer would keep a pointer to a fixture that is about to be
        // destroyed.
        CustomMessageBox::setAnswerer({});
        Utilities::setInstalledDataPath(QString());
        KXBackgroundLibraryElbrin::InteractivePluginActionList().clear();
        // A failed ASSERT leaves the test body early, with its window still open. Windows that
        // delete themselves on close were made with new and are deleted here; libraries on the
        // stack were destroyed when the test body returned.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->testAttribute(Qt::WA_DeleteOnClose))
                delete window;
    }
    // The time is set after the file is written, because writing would set it anew. An empty path,
    // from a media file that could not be made, is reported but does not stop the test.
    static QString made(const QString &path, qint64 time)
    {
        EXPECT_FALSE(path.isEmpty());
        TestEnvironment::setModificationTime(path, time);
        return path;
    }
    // Only the file name is kept, so two files called a.mp4 in different folders look alike here,
    // and their place in the list has to tell them apart.
    static QStringList pathsOf(const QList<QLabel *> &labels)
    {
        QStringList paths;
        for (QLabel *label : labels)
            paths.append(QFileInfo(label->property("videoPath").toString()).fileName());
        return paths;
    }
    // Sends a press with no release: selecting and clearing the selection are expected to happen
    // on the press alone.
    static void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(widget, button, {}, QPoint(5, 5));
    }

    QString installedData;
    QString dataLocation;
    // The text of each message box, in the order asked. An empty list after a click on Delete
    // shows that the click was refused before any question.
    QStringList questions;
    // With OK as the default, a Delete that asks first goes through unless the test chooses
    // otherwise.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

} // namespace

TEST_F(LibraryTest, VideoLibraryListsBuiltInThenCustomOldestFirstAndSkipsWhatDoesNotDecode)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    made(MediaFiles::plainVideo(installedData + "/videoBackground/b.mp4"), now - 100);
    made(MediaFiles::plainVideo(installedData + "/videoBackground/a.mp4"), now - 50);
    // The suffix is in capitals to check that upper case does not keep a video out of the list.
    made(MediaFiles::encryptedVideo(dataLocation + "/videoBackground/cenc.MP4"), now - 300);
    made(MediaFiles::plainVideo(dataLocation + "/videoBackground/a.mp4", "yellow"), now - 200);
    // It has the right suffix but no video inside, so a listing that went by file name alone would
    // show it.
    made(TestEnvironment::writeFile(dataLocation + "/videoBackground/fake.mp4", "not a video"), now - 250);
    // A picture that can be decoded is still no entry for the video library. Its age, between the
    // two user videos, would put it in the middle of the list if it were taken.
    made(MediaFiles::gif(dataLocation + "/videoBackground/other.gif"), now - 260);

    // The window deletes itself on close, so it is made with new, and the QPointer turns null once
    // that has happened.
    QPointer<KXBackgroundLibrary> library = new KXBackgroundLibrary(nullptr, 0);
    library->show();
    EXPECT_EQ(pathsOf(library->thumbnails()), (QStringList{"b.mp4", "a.mp4", "cenc.MP4", "a.mp4"}));
    EXPECT_EQ(library->size(), QSize(640, 400));
    EXPECT_TRUE(library->testAttribute(Qt::WA_ShowModal));
    EXPECT_FALSE(library->deleteButton()->isHidden());
    for (QLabel *label : library->thumbnails())
        EXPECT_EQ(label->size(), QSize(130, 100));
    // Four to a row with 20 px apart: the fifth cell would start a second row.
    EXPECT_FALSE(library->thumbnails().at(2)->pixmap().isNull()) << "the encrypted video has a thumbnail";

    // A built-in selection: Delete deletes nothing.
    press(library->thumbnails().at(0));
    EXPECT_EQ(library->selectedThumbnail(), library->thumbnails().at(0));
    EXPECT_FALSE(library->isDeletable());
    library->deleteButton()->click();
    EXPECT_TRUE(QFileInfo::exists(installedData + "/videoBackground/b.mp4"));
    EXPECT_EQ(library->thumbnails().size(), 4);

    // A custom one: deleted, no selection left, Apply then does nothing.
    QSignalSpy chosen(library.data(), &KXBackgroundLibrary::sigSelectVideoPath);
    // This is the user's a.mp4; the built-in file of the same name is at index 1. Checking the
    // full path and the count of three shows that only the selected one went.
    press(library->thumbnails().at(3));
    EXPECT_TRUE(library->isDeletable());
    library->deleteButton()->click();
    EXPECT_FALSE(QFileInfo::exists(dataLocation + "/videoBackground/a.mp4"));
    EXPECT_EQ(library->thumbnails().size(), 3);
    library->applyButton()->click();
    EXPECT_EQ(chosen.count(), 0);

    // A right press does not select; a press on the empty area clears the selection.
    press(library->thumbnails().at(1), Qt::RightButton);
    EXPECT_EQ(library->selectedThumbnail(), nullptr);
    press(library->thumbnails().at(1));
    press(library->listArea());
    library->applyButton()->click();
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(library);

    // The deleted entry was the last, so the encrypted video keeps index 2.
    press(library->thumbnails().at(2));
    library->applyButton()->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), dataLocation + "/videoBackground/cenc.MP4");
    // Qt deletes such a window later, from the event loop, so the pointer is not null straight
    // after the click and the test has to run events.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return library.isNull(); }, 5000)) << "deleted on close";
}

// The user puts a video into the folder the empty library names while it is open: it is
// listed without opening the library again; a file taken away goes from the list. Escape
// closes the window.
TEST_F(LibraryTest, AVideoPutIntoTheFolderIsListedWhileTheLibraryIsOpenAndEscapeClosesIt)
{
    // The folder exists before the window opens, so this test covers a file arriving in a known
    // folder, not the folder itself appearing.
    QDir().mkpath(dataLocation + "/videoBackground");
    QPointer<KXBackgroundLibrary> library = new KXBackgroundLibrary(nullptr, 0);
    library->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library.data()));
    EXPECT_TRUE(library->thumbnails().isEmpty());
    EXPECT_TRUE(library->emptyNote()->isVisible());

    // Written elsewhere and moved in, as a file manager's copy ends.
    const QString outside = MediaFiles::plainVideo(TestEnvironment::currentHome() + "/Videos/mine.mp4");
    ASSERT_TRUE(QFile::rename(outside, dataLocation + "/videoBackground/mine.mp4"));
    // The list changes only as events are processed. The wait ends as soon as the condition holds;
    // 10000 is just the upper limit.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return library->thumbnails().size() == 1; }, 10000))
        << "the new video is listed";
    EXPECT_FALSE(library->emptyNote()->isVisible());
    EXPECT_EQ(pathsOf(library->thumbnails()), QStringList{"mine.mp4"});
    // Selected before the file is taken away, so that the check below proves the selection goes
    // with its label and does not point at a removed one.
    press(library->thumbnails().first());
    ASSERT_TRUE(QFile::remove(dataLocation + "/videoBackground/mine.mp4"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return library->thumbnails().isEmpty(); }, 10000));
    EXPECT_EQ(library->selectedThumbnail(), nullptr);
    EXPECT_TRUE(library->emptyNote()->isVisible());

    library->activateWindow();
    QTest::keyClick(library.data(), Qt::Key_Escape);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return library.isNull(); }, 5000)) << "Escape closes it";
}

// What counts is where the link leads, not the folder it lies in: the link is in the user's
// folder, but its target is below the installed data.
TEST_F(LibraryTest, ALinkIntoTheInstalledDataCountsAsBuiltIn)
{
    const QString real = MediaFiles::plainVideo(installedData + "/videoBackground/real.mp4");
    QDir().mkpath(dataLocation + "/videoBackground");
    ASSERT_TRUE(QFile::link(real, dataLocation + "/videoBackground/link.mp4"));
    // Nothing here closes the window, so it can live on the stack. Tests that wait for the
    // deletion on close need one made with new.
    KXBackgroundLibrary library(nullptr, 0);
    ASSERT_EQ(library.thumbnails().size(), 2);
    // Built-in files come first, so index 0 is the real file and index 1 the link.
    press(library.thumbnails().at(1));
    EXPECT_FALSE(library.isDeletable());
    library.deleteButton()->click();
    EXPECT_TRUE(QFileInfo::exists(real));
}

TEST_F(LibraryTest, MotionGraphLibraryGroupsKeyEffectsAndReportsHowToPlay)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    made(MediaFiles::gif(installedData + "/motionGraphLib/motionGraphLib/one.gif", "red"), now - 100);
    made(MediaFiles::gif(installedData + "/motionGraphLib/fullMotionLib/wide.gif", "blue", 96), now - 100);
    made(MediaFiles::gif(dataLocation + "/motionGraphLib/motionGraphLib/mine.GIF", "green"), now - 500);

    QPointer<KXMotionGraphLibrary> library = new KXMotionGraphLibrary(nullptr, 1);
    library->show();
    // The list holds the built-in files of both folders and then the user's, so an index here is
    // not a place within a section: indexes 0 and 2 are both key effects, with the wide one
    // between them.
    EXPECT_EQ(pathsOf(library->thumbnails()), (QStringList{"one.gif", "wide.gif", "mine.GIF"}));
    EXPECT_EQ(library->thumbnails().at(0)->size(), QSize(80, 80));
    // The label size follows the folder: 160 by 100 for fullMotionLib, 80 by 80 for
    // motionGraphLib, whether built in or the user's.
    EXPECT_EQ(library->thumbnails().at(1)->size(), QSize(160, 100));
    EXPECT_EQ(library->thumbnails().at(2)->size(), QSize(80, 80));
    EXPECT_EQ(library->thumbnails().at(2)->parentWidget(), library->keyEffectSection());
    EXPECT_EQ(library->thumbnails().at(0)->pixmap().size(), QSize(72, 72)) << "90 % of the label";
    EXPECT_TRUE(library->deleteButton()->isHidden());
    EXPECT_TRUE(library->keyEffectSection()->isHidden());
    // The header stays hidden although wide.gif has been loaded and has its thumbnail.
    EXPECT_TRUE(library->fullScreenHeader()->isHidden());
    library->keyEffectHeader()->click();
    EXPECT_FALSE(library->keyEffectSection()->isHidden());
    library->keyEffectHeader()->click();
    EXPECT_TRUE(library->keyEffectSection()->isHidden());
    // A third click leaves the section open, so the thumbnail pressed below is in an expanded
    // section.
    library->keyEffectHeader()->click();

    QSignalSpy chosen(library.data(), &KXMotionGraphLibrary::sigSelectMotionGraphSet);
    // Nothing is selected yet, so Apply must send no signal; the count of one further down relies
    // on that.
    library->applyButton()->click();
    EXPECT_EQ(chosen.count(), 0);
    press(library->thumbnails().at(2));
    EXPECT_FALSE(library->applyToAllBox()->isHidden());
    library->applyToAllBox()->setChecked(true);
    library->playModeBox()->setCurrentIndex(1);
    library->applyButton()->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), dataLocation + "/motionGraphLib/motionGraphLib/mine.GIF");
    // The index chosen in the play mode box comes out unchanged as the second argument.
    EXPECT_EQ(chosen.at(0).at(1).toInt(), 1);
    // The value is 0 for a file from the key effect folder. No test here applies one from the
    // other folder.
    EXPECT_EQ(chosen.at(0).at(2).toInt(), 0);
    EXPECT_TRUE(chosen.at(0).at(3).toBool());
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return library.isNull(); }, 5000));
}

namespace {

// Three actions, of which the middle one has an empty States array and is expected to be left out.
// Each plug-in therefore yields two records, One and Two, and two plug-ins yield four.
QJsonObject pluginManifest(const QString &name, bool interactive)
{
    auto action = [](const QString &uuid, const QString &actionName, bool withStates) {
        return QJsonObject{{"UUID", uuid},
                           {"Name", actionName},
                           {"Icon", "images/" + actionName + ".png"},
                           {"States", withStates ? QJsonArray{QJsonObject{{"Image", "x"}}} : QJsonArray{}}};
    };
    return QJsonObject{{"Name", name},
                       {"InteractiveBackground", interactive},
                       {"Actions", QJsonArray{action("com.example.one", "One", true), action("com.example.none", "None", false),
                                              action("com.example.two", "Two", true)}}};
}

// Puts a plug-in on disk and returns its folder. Registering is a separate step: the tests pass
// the same manifest to addInteractivePluginActionBackgroundData themselves.
QString writePlugin(const QString &root, const QString &folder, const QJsonObject &manifest)
{
    const QString path = root + "/" + folder;
    TestEnvironment::writeFile(path + "/manifest.json", QJsonDocument(manifest).toJson());
    // Only the two actions that become backgrounds get a picture, under the names their Icon
    // entries give.
    for (const char *image : {"One", "Two"}) {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::cyan);
        // QImage::save does not create missing folders.
        QDir().mkpath(path + "/images");
        picture.save(path + "/images/" + image + ".png");
    }
    return path;
}

} // namespace

// The records live in a static list that is filled without any window. The test follows that list
// through a reload before the window opens, a reload while it is open, and the loss of a plug-in
// folder.
TEST_F(LibraryTest, ElbrinLibraryOffersThePluginsInteractiveBackgroundsAndReplacesThemOnReload)
{
    const QString plugins = Utilities::getTrevixPluginsPath();
    const QString first = writePlugin(plugins, "com.example.first.doVideva", pluginManifest("First", true));
    writePlugin(plugins, "com.example.second.doVideva", pluginManifest("Second", true));
    KXBackgroundLibraryElbrin::addInteractivePluginActionBackgroundData(pluginManifest("First", true), plugins,
                                                                        "com.example.first.doVideva");
    KXBackgroundLibraryElbrin::addInteractivePluginActionBackgroundData(pluginManifest("Second", true), plugins,
                                                                        "com.example.second.doVideva");
    // A reload of the first plug-in replaces its records.
    KXBackgroundLibraryElbrin::addInteractivePluginActionBackgroundData(pluginManifest("First", true), plugins,
                                                                        "com.example.first.doVideva");
    // The reload took out First's two records and put the new ones at the end, so the order is now
    // Second One, Second Two, First One, First Two. Six records would mean the old ones had been
    // kept.
    const auto &records = KXBackgroundLibraryElbrin::InteractivePluginActionList();
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records.at(0).pluginName, "Second");
    EXPECT_EQ(records.at(2).actionName, "One");
    EXPECT_EQ(records.at(3).actionName, "Two");
    EXPECT_EQ(records.at(3).iconPath, QDir::toNativeSeparators(first + "/images/Two.png"));
    EXPECT_EQ(records.at(3).actionObject.value("UUID").toString(), "com.example.two");

    // One built-in video and one of the user's make the two dynamic thumbnails expected below.
    MediaFiles::plainVideo(installedData + "/videoBackground/local.mp4");
    MediaFiles::plainVideo(dataLocation + "/videoBackground/mine.mp4");
    QPointer<KXBackgroundLibraryElbrin> library = new KXBackgroundLibraryElbrin(nullptr, 0);
    library->show();
    EXPECT_EQ(library->dynamicThumbnails().size(), 2);
    ASSERT_EQ(library->interactiveThumbnails().size(), 4);
    for (QLabel *label : library->getAllLabel())
        EXPECT_EQ(label->size(), QSize(80, 80)) << "the local folder is there";
    EXPECT_TRUE(library->dynamicSection()->isHidden());
    EXPECT_TRUE(library->interactiveSection()->isHidden());
    // Each header's arrow says whether its section is open: right while collapsed, down
    // once a click opened it, right again once a click closed it.
    QList<QPushButton *> headers; // in the order they were made: dynamic, then interactive
    // The headers are recognised by the arrow picture in their style sheet, so renaming those
    // pictures breaks this search.
    for (QPushButton *button : library->findChildren<QPushButton *>())
        if (button->styleSheet().contains(QLatin1String("/images/arrow_")))
            headers.append(button);
    // Has to be fatal, since the loop below takes one header for each section from this list.
    ASSERT_EQ(headers.size(), 2);
    for (QWidget *section : {library->dynamicSection(), library->interactiveSection()}) {
        QPushButton *header = headers.takeFirst();
        EXPECT_TRUE(header->styleSheet().contains(QLatin1String(":/images/arrow_right_icon.png")));
        QTest::mouseClick(header, Qt::LeftButton);
        EXPECT_FALSE(section->isHidden());
        EXPECT_TRUE(header->styleSheet().contains(QLatin1String(":/images/arrow_down_icon.png")));
        QTest::mouseClick(header, Qt::LeftButton);
        EXPECT_TRUE(section->isHidden());
        EXPECT_TRUE(header->styleSheet().contains(QLatin1String(":/images/arrow_right_icon.png")));
    }

    // A reload of the second plug-in while the window is open moves its records in the shared
    // list; the thumbnail still stands for what it showed.
    KXBackgroundLibraryElbrin::addInteractivePluginActionBackgroundData(pluginManifest("Second", true), plugins,
                                                                        "com.example.second.doVideva");
    // By now the shared list reads First One, First Two, Second One, Second Two, while the window
    // still shows the earlier order.
    QSignalSpy chosen(library.data(), &KXBackgroundLibraryElbrin::sigSelectVideoPath);
    // Thumbnail 1 was made for Second Two, but index 1 of the shared list is now First Two. A
    // window that looked the record up by index on Apply would send the wrong plug-in.
    press(library->interactiveThumbnails().at(1));
    library->applyButton()->click();
    ASSERT_EQ(chosen.count(), 1);
    // The second argument is 1 for an interactive background and 0 for a plain video, as the end
    // of this test shows.
    EXPECT_EQ(chosen.at(0).at(1).toInt(), 1);
    const auto record = chosen.at(0).at(2).value<InteractivePluginActionBackgroundData>();
    // The plug-in name is the telling check: both plug-ins use the same UUID for their action Two.
    EXPECT_EQ(record.pluginName, "Second");
    EXPECT_EQ(record.actionObject.value("UUID").toString(), "com.example.two");
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return library.isNull(); }, 5000));

    // A plug-in folder removed outside: its records go when the next window opens.
    QDir(first).removeRecursively();
    // Making a window drops records whose folder is gone, from the shared list as well as from the
    // window. Of four records the two of Second remain.
    KXBackgroundLibraryElbrin again(nullptr, 0);
    EXPECT_EQ(again.interactiveThumbnails().size(), 2);
    EXPECT_EQ(KXBackgroundLibraryElbrin::InteractivePluginActionList().size(), 2);
    QSignalSpy dynamic(&again, &KXBackgroundLibraryElbrin::sigSelectVideoPath);
    press(again.dynamicThumbnails().at(0));
    again.applyButton()->click();
    ASSERT_EQ(dynamic.count(), 1);
    EXPECT_EQ(dynamic.at(0).at(1).toInt(), 0);
    // A plain video carries an empty record, so a receiver has to look at the second argument
    // before using the third.
    EXPECT_TRUE(dynamic.at(0).at(2).value<InteractivePluginActionBackgroundData>().pluginName.isEmpty());
}

TEST_F(LibraryTest, ElbrinUninstallRemovesOnlyAnInstalledPluginAfterConfirming)
{
    const QString plugins = Utilities::getTrevixPluginsPath();
    const QString builtInPlugins = installedData + "/plugins";
    // The folders must really exist, as records without one are dropped when the library is made.
    const QString mine = writePlugin(plugins, "com.example.mine.doVideva", pluginManifest("Mine", true));
    const QString builtIn = writePlugin(builtInPlugins, "com.example.builtin.doVideva", pluginManifest("Builtin", true));
    KXBackgroundLibraryElbrin::addInteractivePluginActionBackgroundData(pluginManifest("Builtin", true), builtInPlugins,
                                                                        "com.example.builtin.doVideva");
    KXBackgroundLibraryElbrin::addInteractivePluginActionBackgroundData(pluginManifest("Mine", true), plugins,
                                                                        "com.example.mine.doVideva");
    KXBackgroundLibraryElbrin library(nullptr, 0);
    // The built-in plug-in was registered first, so thumbnails 0 and 1 belong to Builtin and 2 and
    // 3 to Mine.
    ASSERT_EQ(library.interactiveThumbnails().size(), 4);

    // A built-in plug-in's background is built in: Delete does nothing.
    press(library.interactiveThumbnails().at(0));
    library.deleteButton()->click();
    // No question at all was asked: the refusal comes before the confirmation, not after it.
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(builtIn));

    answer = QMessageBox::Cancel;
    press(library.interactiveThumbnails().at(3));
    library.deleteButton()->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.at(0).contains("Mine"));
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_EQ(library.interactiveThumbnails().size(), 4) << "rebuilt unchanged";

    answer = QMessageBox::Ok;
    // The thumbnail is fetched again because the list may have been rebuilt after the cancelled
    // attempt. This time it is Mine's other background, as either of the two stands for the whole
    // plug-in.
    press(library.interactiveThumbnails().at(2));
    library.deleteButton()->click();
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_EQ(library.interactiveThumbnails().size(), 2) << "both of its backgrounds are gone";
    EXPECT_EQ(library.selectedThumbnail(), nullptr);
}

// Covers the path from the opening function through a choice and Apply back to the handler that
// was passed in, for both kinds of library.
TEST_F(LibraryTest, TheKeysLibraryCommandsOpenWindowsThatRunTheKeysHandler)
{
    MediaFiles::plainVideo(dataLocation + "/videoBackground/mine.mp4");
    MediaFiles::gif(dataLocation + "/motionGraphLib/motionGraphLib/effect.gif");
    QStringList handled;
    BackgroundToolServices &tools = BackgroundToolServices::instance();
    // The opening functions are slots that must already be filled; calling an empty std::function
    // would throw.
    ASSERT_TRUE(tools.openBackgroundLibrary);
    ASSERT_TRUE(tools.openMotionGraphLibrary);
    tools.openBackgroundLibrary(false, [&](const QString &path, int kind, const QJsonObject &) {
        handled << QStringLiteral("%1 %2").arg(QFileInfo(path).fileName()).arg(kind);
    });
    // The window is found by class name among the visible top-level windows, as the test gets no
    // pointer to it from the opening call.
    auto find = [](const char *type) {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits(type) && window->isVisible())
                return window;
        return static_cast<QWidget *>(nullptr);
    };
    auto *video = qobject_cast<KXBackgroundLibrary *>(find("KXBackgroundLibrary"));
    ASSERT_TRUE(video);
    press(video->thumbnails().at(0));
    video->applyButton()->click();
    tools.openMotionGraphLibrary([&](const QString &path, int mode, int allOrKey, bool useAll) {
        handled << QStringLiteral("%1 %2 %3 %4").arg(QFileInfo(path).fileName()).arg(mode).arg(allOrKey).arg(useAll);
    });
    auto *motion = qobject_cast<KXMotionGraphLibrary *>(find("KXMotionGraphLibrary"));
    ASSERT_TRUE(motion);
    press(motion->thumbnails().at(0));
    motion->applyButton()->click();
    // The handlers' arguments in order: a plain video gives kind 0. The effect gives mode 0 from
    // the untouched play mode box, 0 for its folder, and false, printed as 0, as the box for all
    // keys was not ticked.
    EXPECT_EQ(handled, (QStringList{"mine.mp4 0", "effect.gif 0 0 0"}));
}

// Each library the key's commands open, drawn in the program's own look: its Apply and Delete
// read dark on white; an empty video library says what belongs there and where it goes, and
// steps aside once a file is there.
TEST_F(LibraryTest, TheLibrariesButtonsReadAndAnEmptyLibrarySaysWhatBelongsThere)
{
    // Made before the first window opens and kept to the end of the test, so each window checked
    // is drawn while it exists.
    ReadableText::ProgramLook look;
    BackgroundToolServices &tools = BackgroundToolServices::instance();
    // The visibility check matters here: a closed window stays among the top-level widgets until
    // the event loop deletes it, and this test opens the same class several times.
    const auto opened = [](const char *type) {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits(type) && window->isVisible())
                return window;
        return static_cast<QWidget *>(nullptr);
    };
    struct Case
    {
        const char *type;
        std::function<void()> open;
    };
    // The first argument of openBackgroundLibrary picks the window: false for the plain library,
    // true for the Elbrin one. The handlers can be empty because this test never clicks Apply.
    const Case cases[] = {
        {"KXBackgroundLibrary", [&] { tools.openBackgroundLibrary(false, {}); }},
        {"KXBackgroundLibraryElbrin", [&] { tools.openBackgroundLibrary(true, {}); }},
        {"KXMotionGraphLibrary", [&] { tools.openMotionGraphLibrary({}); }},
    };
    for (const Case &c : cases) {
        c.open();
        QWidget *window = opened(c.type);
        ASSERT_TRUE(window) << c.type;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << c.type;
        int buttons = 0;
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            // Hidden buttons and those without text have nothing to read, so they are neither
            // measured nor counted.
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            ++buttons;
            EXPECT_GE(ReadableText::renderedContrast(button), 4.5) << c.type << " " << button->text().toStdString();
        }
        // Without this count a window that showed no button with text would pass, as the loop
        // would have checked nothing.
        EXPECT_GE(buttons, 1) << c.type;
        window->close();
    }

    tools.openBackgroundLibrary(false, {});
    auto *empty = qobject_cast<KXBackgroundLibrary *>(opened("KXBackgroundLibrary"));
    ASSERT_TRUE(empty);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(empty));
    ASSERT_TRUE(empty->emptyNote()->isVisible());
    // The path is compared with native separators, the form in which the note shows it to the
    // user.
    EXPECT_TRUE(empty->emptyNote()->text().contains(QDir::toNativeSeparators(dataLocation + "/videoBackground")))
        << empty->emptyNote()->text().toStdString();
    EXPECT_TRUE(empty->emptyNote()->text().contains("MP4"));
    EXPECT_GE(ReadableText::renderedContrast(empty->emptyNote()), 4.5);
    empty->close();

    // Added while no library is open, so this checks what a window finds when it opens, not how an
    // open one notices a new file.
    MediaFiles::plainVideo(dataLocation + "/videoBackground/mine.mp4");
    tools.openBackgroundLibrary(false, {});
    auto *listed = qobject_cast<KXBackgroundLibrary *>(opened("KXBackgroundLibrary"));
    ASSERT_TRUE(listed);
    EXPECT_FALSE(listed->emptyNote()->isVisible());
    ASSERT_EQ(listed->thumbnails().size(), 1);
    press(listed->thumbnails().at(0));
    // The fixture's default answer is OK, so a question before deleting would not stop this.
    listed->deleteButton()->click();
    EXPECT_TRUE(listed->emptyNote()->isVisible()) << "the last file deleted, the library says so again";
    listed->close();
}
