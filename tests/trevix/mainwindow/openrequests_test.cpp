// Requests to open files and links: the request table, a real second start of the program
// importing a scene archive, real action, icon and bundle archives (bundle order, an escaping
// entry refused), download links asking first and tokens kept out of the log; a plug-in
// package with a scene handed over by a second start, its scene on the pad's scene bar once.
#include "mainwindowfixture.h"

#include "kxlibrary/qtaeshandler.h"

#include "edition/kxsingleinstance.h"
#include "kxlibrary/archiveengine.h"
#include "mainwindow/openrequest.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "controls/kxradiobutton.h"
#include "simulatedcommandtags.h"
#include "englishinterface.h"
#include "logcapture.h"
#include "mainwindow/kxpropertyanimationtips.h"
#include "zipbomb.h"

#include <QApplication>
#include <QDirIterator>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <zip.h>

#include "keys/keyactionarchive.h"

namespace {

using Kind = OpenRequest::Kind;

// Packs the folder's contents into an archive at path.
bool pack(const QString &folder, const QString &path)
{
    // Lets callers name an archive in a folder that does not exist yet, such as the bundle's
    // icons/stars.kxicon.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ArchiveEngine::PackRequest request;
    request.archivePath = path;
    request.folderPath = folder;
    return ArchiveEngine::pack(request, {}).ok;
}

// Makes a scene archive with no actions, for the model Tazmer, and returns its path. The file is
// named after the scene, so two scenes in one work folder do not overwrite each other.
QString sceneArchive(const QString &work, const QString &name)
{
    const QString folder = work + "/scene-src";
    TestEnvironment::writeFile(folder + "/manifest.json",
                               QJsonDocument(QJsonObject{{"Name", name},
                                                         {"DeviceUUID", "Tazmer"},
                                                         {"DeviceSerialNumber", "SER-O"},
                                                         {"Version", "1.0"},
                                                         {"Actions", QJsonObject()}})
                                   .toJson());
    const QString archive = work + "/" + name + ".kxprofile";
    EXPECT_TRUE(pack(folder, archive));
    // Each call uses the same source folder, so it is emptied here and nothing of one scene can
    // get into the next archive.
    QDir(folder).removeRecursively();
    return archive;
}

// Looks through the scene lists of all models, so a scene counts wherever it was filed. The import
// tests poll it, because the scene appears some time after the request.
bool sceneNamed(const QString &name)
{
    for (const QList<ProfileInformation> &scenes : KXProfileManager::instance()->getManifestProfileNameList())
        for (const ProfileInformation &scene : scenes)
            if (scene.Name == name)
                return true;
    return false;
}

// Gives each test a window whose requests are recorded and whose questions are answered by the
// test. Requests go in through restoreWindow, either directly or from a second process by way of
// the single-instance server.
class OpenRequestTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Sign-in links make the account store the token: in the key file form, as the test
        // bus has no keyring that answers.
        QtAESHandler::setSecretServiceEnabled(false);
        // Made after the keyring has been switched off, so whatever the window does with a stored
        // token at its start already uses the key file.
        makeWindow();
        window->setOpenRequestObserver([this](const QString &request) { requests.append(request); });
        // Takes the user's place: it notes the question and returns agree, which stays false in
        // these tests, so a download link is asked about and then declined.
        window->setOpenConfirmation([this](const QString &what, const QString &from) {
            asked.append(what + " | " + from);
            return agree;
        });
        ASSERT_TRUE(work.isValid());
    }
    // The keyring setting is static and outlives the fixture, so it has to be put back for later
    // tests. That comes last, so the window's end still runs with the key file form.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QtAESHandler::setSecretServiceEnabled(true);
    }

    // The count is the total since the spy was made, not the number of new signals. A test that
    // opens several archives with one spy passes 1, 2, 3 and so on; repeating 1 would return at
    // once on the old signal.
    bool waitUnpacked(QSignalSpy &spy, int count = 1)
    {
        return TestEnvironment::processEventsUntil([&] { return spy.count() >= count; }, kWaitMs);
    }

    QTemporaryDir work;
    // The requests as the window reports them, in order; the bundle test reads the order of
    // installation from them.
    QStringList requests;
    QStringList asked;
    bool agree = false;
};

} // namespace

// The text before the first semicolon is the program, what follows are its arguments. Each row
// gives one request and what parse must make of it.
TEST(OpenRequests, TheRequestTable)
{
    struct Case
    {
        QString request;
        bool windowOnly;
        Kind kind;
        QString localPath;
    };
    // The rows hold these rules: the ending decides the kind, whatever its case; of two files the
    // first counts; a file URL is decoded, so My%20Icons.kxicon becomes "My Icons.kxicon"; and
    // "DOVideva" inside a folder name does not matter. "exe;" with nothing behind it is not the
    // same as a request for the window alone.
    const std::vector<Case> cases = {
        {"Trevix", true, Kind::None, ""},
        {"Trevix;--RunInBackground", true, Kind::None, ""},
        {"exe;", false, Kind::None, ""},
        {"exe;/home/u/My Scene.KXPROFILE", false, Kind::SceneArchive, "/home/u/My Scene.KXPROFILE"},
        {"exe;/home/u/a.trevixProfile;/home/u/b.kxicon", false, Kind::SceneArchive, "/home/u/a.trevixProfile"},
        {"exe;file:///home/u/pack.KXScenePack", false, Kind::ScenePack, "/home/u/pack.KXScenePack"},
        {"exe;file:///home/u/My%20Icons.kxicon", false, Kind::IconPack, "/home/u/My Icons.kxicon"},
        {"exe;/home/u/MyDOVidevaTools/x.dovideva", false, Kind::PluginArchive, "/home/u/MyDOVidevaTools/x.dovideva"},
        {"exe;/tmp/a.polvekicon", false, Kind::OtherLineIconPack, "/tmp/a.polvekicon"},
        {"exe;/tmp/a.KxAction", false, Kind::Action, "/tmp/a.KxAction"},
        {"exe;/tmp/b.kxbundle", false, Kind::Bundle, "/tmp/b.kxbundle"},
        {"exe;/tmp/t.kxtheme", false, Kind::Theme, "/tmp/t.kxtheme"},
        {"exe;/tmp/notes.txt", false, Kind::None, "/tmp/notes.txt"},
        // A link names no file here, whatever its text ends with.
        {"exe;trevix://evil.example/x.dovideva", false, Kind::None, "trevix://evil.example/x.dovideva"},
    };
    for (const Case &c : cases) {
        const OpenRequest open = OpenRequest::parse(c.request);
        EXPECT_EQ(open.windowOnly, c.windowOnly) << c.request.toStdString();
        EXPECT_EQ(open.kind, c.kind) << c.request.toStdString();
        // Requests for the window alone name no file, so their path is left unchecked.
        if (!c.windowOnly) {
            EXPECT_EQ(open.localPath, c.localPath) << c.request.toStdString();
        }
    }
}

TEST(OpenRequests, LinkQueries)
{
    // The name productID is matched as written in the link, and the origin is what stands between
    // the scheme and the question mark.
    OpenRequest open = OpenRequest::parse("Trevix;trevix://portal.example/buy?productID=42&token=a%2Bb&event=getTrevixPlugin");
    EXPECT_TRUE(open.isLink);
    EXPECT_TRUE(open.hasQuery);
    EXPECT_EQ(open.event, "getTrevixPlugin");
    EXPECT_EQ(open.token, "a%2Bb"); // as received
    EXPECT_EQ(open.productId, "42");
    EXPECT_EQ(open.origin, "portal.example/buy");
    // The event is given twice and the last one counts: login comes first, getTrevixScene wins.
    // The missing token reads as an empty string.
    open = OpenRequest::parse("exe;trevix://x?event=login&event=getTrevixScene");
    EXPECT_EQ(open.event, "getTrevixScene");
    EXPECT_EQ(open.token, "");
    // The value is hidden up to the next "&", while the rest stays readable, including the ";more"
    // after the link.
    EXPECT_EQ(OpenRequest::redacted("exe;trevix://x?token=SECRET&event=login;more"),
              "exe;trevix://x?token=(hidden)&event=login;more");
}

TEST_F(OpenRequestTest, ASecondStartWithASceneArchiveImportsIt)
{
    const QString archive = sceneArchive(work.path(), "Handed Over");
    // What main does: the single-instance server under the program's name feeds the window.
    KXSingleInstanceServer server;
    // This has to be the name the program itself looks for; under another one the second process
    // would find no running window to hand its file to.
    ASSERT_TRUE(server.listen(QStringLiteral("@Belmora_Trevix_LocalServer_Name_"))) << server.errorString().toStdString();
    // With the window as the receiver the connection ends when the window does, so a late message
    // cannot reach a destroyed one.
    QObject::connect(&server, &KXSingleInstanceServer::sigMessageReceived, window.get(),
                     [this](const QByteArray &message) { window->restoreWindow(QString::fromUtf8(message)); });

    const QString trevix = TestEnvironment::binaryDir() + QStringLiteral("/trevix/Trevix");
    ASSERT_TRUE(QFileInfo::exists(trevix));
    QProcess second;
    second.start(trevix, {archive});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The server lives in this thread, so events must keep running while the other process hands
    // over. Blocking in waitForFinished here would leave its message unread.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([] { return sceneNamed("Handed Over"); }, 60000));
    // waitForFinished reports false for a process that has already ended, so the state is asked
    // first and checked again afterwards.
    if (second.state() != QProcess::NotRunning)
        second.waitForFinished(30000);
    EXPECT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0); // it handed over and ended
    ASSERT_EQ(requests.size(), 1);
    // The message is the second process's own program path, a semicolon and its argument, the same
    // form the request table uses.
    EXPECT_EQ(requests.first(), trevix + ";" + archive);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(OpenRequestTest, AnActionFileLandsAloneOnTheKeyClipboard)
{
    const QString folder = work.path() + "/action";
    // The state names the bare file "a.png", while the picture lies under images/ in the archive;
    // opening the file has to bring the two together.
    TestEnvironment::writeFile(folder + "/manifest.json",
                               QJsonDocument(QJsonObject{{"Name", "Hotkey"},
                                                         {"UUID", "com.quenby.trevix.system.hotkey"},
                                                         {"Controller", "Keypad"},
                                                         {"States", QJsonArray{QJsonObject{{"Image", "a.png"}}}}})
                                   .toJson());
    TestEnvironment::writeFile(folder + "/images/a.png", "png");
    const QString archive = work.path() + "/copy.kxaction";
    ASSERT_TRUE(pack(folder, archive));

    QSignalSpy unpacked(window.get(), &Trevix::sigOpenedArchiveUnpacked);
    // The same file is opened twice, and the clipboard must hold one item after each round: an
    // opened action replaces what was there and is not added to it.
    for (int round = 0; round < 2; ++round) {
        window->restoreWindow("exe;" + archive);
        ASSERT_TRUE(waitUnpacked(unpacked, round + 1));
        // The signal's second value tells whether the archive was unpacked.
        EXPECT_TRUE(unpacked.last().at(1).toBool());
        ASSERT_EQ(window->keyClipboard().size(), 1);
    }
    const QMimeData *item = window->keyClipboard().first();
    EXPECT_EQ(item->property("kxActionData").toJsonObject().value("Name").toString(), "Hotkey");
    // The property holds the path of the picture for state 0. The file is read here, after the
    // signal, so it must outlast the unpacking.
    EXPECT_EQ(TestEnvironment::readFile(item->property("kxActionCustomImageFilePath0").toString()), "png");
}

// An exported action opened from the file manager (a second start hands it over): the tip
// slides in for three seconds saying it is on the clipboard and where it pastes; an action
// without a name lands on the clipboard and says nothing.
TEST_F(OpenRequestTest, ASecondStartWithAnActionFileSaysItIsOnTheClipboard)
{
    // The tip's texts are compared word for word in English, so this has to live as long as the
    // test does.
    const EnglishInterface english;
    KXSingleInstanceServer server;
    ASSERT_TRUE(server.listen(QStringLiteral("@Belmora_Trevix_LocalServer_Name_"))) << server.errorString().toStdString();
    QObject::connect(&server, &KXSingleInstanceServer::sigMessageReceived, window.get(),
                     [this](const QByteArray &message) { window->restoreWindow(QString::fromUtf8(message)); });
    window->resize(1200, 800);
    KXPropertyAnimationTips *tip = window->animationTips();
    ASSERT_NE(tip, nullptr);

    struct Case
    {
        const char *name;
        const char *controller;
        // An empty text still expects the tip, with a blank second line, as for the Touchbar; null
        // expects no tip.
        const char *second; // null: no tip at all
    };
    const Case cases[] = {
        {"Mute Mic", "Keypad", "You can paste this to any key"},
        {"Volume", "Knob", "You can paste this to any knob"},
        {"Swipe", "Touchbar", ""},
        {"", "Keypad", nullptr},
    };
    const QString trevix = TestEnvironment::binaryDir() + QStringLiteral("/trevix/Trevix");
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.controller);
        // A tip stays for three seconds, so the one from the row before could still be up and pass
        // for this row's. It is taken away and its going is awaited first.
        tip->hidePropertyAnimationTips();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([tip] { return !tip->isVisible(); }, kWaitMs));
        // Each row has a folder and an archive of its own, numbered by round, so no row can open
        // the file of another.
        const QString folder = work.path() + QStringLiteral("/action%1").arg(round);
        TestEnvironment::writeFile(folder + "/manifest.json",
                                   QJsonDocument(QJsonObject{{"Name", c.name},
                                                             {"UUID", "com.quenby.trevix.system.hotkey"},
                                                             {"Controller", c.controller},
                                                             {"States", QJsonArray{QJsonObject{}}}})
                                       .toJson());
        const QString archive = work.path() + QStringLiteral("/exported%1.kxaction").arg(round++);
        ASSERT_TRUE(pack(folder, archive));
        // The clipboard still holds one item from the row before, so its size alone would be true
        // at once. Name and controller show that this row's action has arrived.
        const auto copied = [this, &c] {
            if (window->keyClipboard().size() != 1)
                return false;
            const QJsonObject action = window->keyClipboard().first()->property("kxActionData").toJsonObject();
            return action.value("Name").toString() == QLatin1String(c.name)
                   && action.value("Controller").toString() == QLatin1String(c.controller);
        };

        QProcess second;
        second.start(trevix, {archive});
        ASSERT_TRUE(second.waitForStarted(10000));
        ASSERT_TRUE(TestEnvironment::processEventsUntil(copied, 60000));
        // The second process is gone before the next row starts another one.
        second.waitForFinished(30000);
        if (!c.second) {
            // Gives a tip that was queued along with the copying a chance to show before its
            // absence is checked.
            QCoreApplication::processEvents();
            EXPECT_FALSE(tip->isVisible());
            continue;
        }
        // A running dwell timer means the tip has finished sliding in, so the size and the place
        // measured below are its resting ones.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([tip] { return tip->isVisible() && tip->dwellTimer()->isActive(); }, kWaitMs));
        EXPECT_EQ(tip->firstTextLabel()->text(),
                  QStringLiteral("\"%1\" The operation has been copied to the clipboard").arg(c.name));
        EXPECT_EQ(tip->secondTextLabel()->text(), QString::fromLatin1(c.second));
        EXPECT_EQ(tip->displayTime(), 3000);
        // Read whole: the English line is wider than the tip's own 420 pixels.
        const QLabel *first = tip->firstTextLabel();
        EXPECT_GE(first->width(), first->fontMetrics().horizontalAdvance(first->text()));
        EXPECT_GE(tip->width(), 420);
        // In sight on the window, at its top right.
        EXPECT_EQ(tip->pos(), QPoint(window->width() - tip->width() - 10, 10));
    }
}

// The archive comes from the code that serves a key drag and not from pack(), so a change of the
// layout on the writing or the reading side shows up here.
TEST_F(OpenRequestTest, TheArchiveAKeyDragOffersOpensBackOntoTheKeyClipboard)
{
    const QString scene = work.path() + "/scene";
    TestEnvironment::writeFile(scene + "/Images/icon.png", "png");
    ActionData hotkey;
    hotkey.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
    hotkey.Name = QStringLiteral("Dragged Hotkey");
    hotkey.ActionID = QStringLiteral("dragged");
    // The state names just the file; the picture itself lies in the scene's Images folder and has
    // to be taken into the archive from there.
    hotkey.States = QJsonArray{QJsonObject{{"Image", "icon.png"}}};
    const KeyActionArchive::Result built =
        KeyActionArchive::build({hotkey, scene, scene}, work.path() + "/drag", QDateTime::currentDateTime(), 10000);
    ASSERT_FALSE(built.archivePath.isEmpty());

    QSignalSpy unpacked(window.get(), &Trevix::sigOpenedArchiveUnpacked);
    window->restoreWindow("exe;" + built.archivePath);
    ASSERT_TRUE(waitUnpacked(unpacked));
    EXPECT_TRUE(unpacked.last().at(1).toBool());
    ASSERT_EQ(window->keyClipboard().size(), 1);
    const QMimeData *item = window->keyClipboard().first();
    EXPECT_EQ(item->property("kxActionData").toJsonObject().value("Name").toString(), "Dragged Hotkey");
    // The picture's bytes have made the whole way: scene folder, archive, clipboard folder.
    EXPECT_EQ(TestEnvironment::readFile(item->property("kxActionCustomImageFilePath0").toString()), "png");
}

TEST_F(OpenRequestTest, ABundleInstallsPluginsThenIconsThenScenesFromAPrivateFolder)
{
    const QString bundle = work.path() + "/bundle";
    TestEnvironment::writeFile(work.path() + "/icons-src/pack/star.png", "star");
    ASSERT_TRUE(pack(work.path() + "/icons-src", bundle + "/icons/stars.kxicon"));
    QDir().mkpath(bundle + "/profiles");
    ASSERT_TRUE(QFile::rename(sceneArchive(work.path(), "From Bundle"), bundle + "/profiles/scene.kxprofile"));
    // These bytes are no archive, so this plug-in cannot be installed. The icons and the scene
    // must still follow it.
    TestEnvironment::writeFile(bundle + "/plugins/tool.dovideva", "not really a plug-in");
    TestEnvironment::writeFile(bundle + "/profiles/readme.txt", "ignored");
    // The upper-case ending must be taken for a bundle like any other.
    const QString archive = work.path() + "/all.KXBUNDLE";
    ASSERT_TRUE(pack(bundle, archive));
    // A fixed bundle folder in the temporary folder would be anyone's to prepare (the test's
    // temporary folder is its program's own, so nobody else's leftovers decide the outcome).
    const QString sharedFolder = QDir::tempPath() + "/kx_bundle_install";
    // Remembered so that the check below asks whether the bundle changed anything, and not whether
    // the folder happens to exist.
    const bool sharedExisted = QFileInfo::exists(sharedFolder);

    QSignalSpy unpacked(window.get(), &Trevix::sigOpenedArchiveUnpacked);
    window->restoreWindow("exe;" + archive);
    // Unpacking and the scene's arrival are awaited together, as one may come before the other.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return unpacked.count() >= 2 && sceneNamed("From Bundle"); }, kWaitMs));
    // The bundle itself and one request for each of its three packages. A fifth would mean that
    // readme.txt, which is no package, had been handed on as well.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_TRUE(requests.at(1).endsWith("/plugins/tool.dovideva")) << requests.at(1).toStdString();
    EXPECT_TRUE(requests.at(2).endsWith("/icons/stars.kxicon"));
    EXPECT_TRUE(requests.at(3).endsWith("/profiles/scene.kxprofile"));
    // The packages inside a bundle are opened through requests of the same form, "exe;" and a
    // path, so the beginning shows where they were unpacked.
    EXPECT_FALSE(requests.at(1).startsWith("exe;" + sharedFolder));
    EXPECT_EQ(TestEnvironment::readFile(Utilities::getTrevixIconsPath() + "/pack/star.png"), "star");
    EXPECT_EQ(QFileInfo::exists(sharedFolder), sharedExisted);

    // A bundle that is not there: nothing happens and the window stays hidden.
    window->hide();
    requests.clear();
    window->restoreWindow("exe;" + work.path() + "/gone.kxbundle");
    // Checked right after the call, as a file that is missing leaves nothing to wait for.
    EXPECT_FALSE(window->isVisible());
}

// One bad entry condemns the whole pack: the good picture packed before it must not land either.
TEST_F(OpenRequestTest, AnIconPackWithAnEscapingEntryIsRefusedWhole)
{
    const QString archive = work.path() + "/evil.kxicon";
    int error = 0;
    // Written with libzip directly, because packing a folder cannot give an entry a name that
    // climbs out with "..".
    zip_t *zip = zip_open(archive.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // libzip does not copy this buffer and reads it when the archive is closed, so it has to live
    // until then; static makes sure of that.
    static const char data[] = "x";
    for (const char *name : {"fine.png", "../escaped.png"}) {
        zip_source_t *source = zip_source_buffer(zip, data, 1, 0);
        // Once added, the source belongs to the archive and must not be freed here.
        ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    // The file is written on closing, so the archive cannot be opened before this has succeeded.
    ASSERT_EQ(zip_close(zip), 0);

    QSignalSpy unpacked(window.get(), &Trevix::sigOpenedArchiveUnpacked);
    window->restoreWindow("exe;" + archive);
    ASSERT_TRUE(waitUnpacked(unpacked));
    EXPECT_FALSE(unpacked.first().at(1).toBool());
    const QString icons = Utilities::getTrevixIconsPath();
    // The entry aims one level above the icons folder, so that is where it would have landed.
    EXPECT_FALSE(QFileInfo::exists(icons + "/../escaped.png"));
    // fine.png stands first in the archive. Finding it here would mean entries were written before
    // all the names had been checked.
    EXPECT_FALSE(QFileInfo::exists(icons + "/fine.png"));
}

TEST_F(OpenRequestTest, DownloadLinksAskFirstAndTokensStayOutOfTheLog)
{
    window->restoreWindow("Trevix;trevix://portal.example/buy?event=getTrevixPlugin&productID=42&token=SECRET");
    // The question comes during the call, so no events need to run before it is counted.
    ASSERT_EQ(asked.size(), 1);
    // The question names the event with the product number in brackets, and the origin without its
    // query, so the token is not shown to the user either.
    EXPECT_EQ(asked.first(), "getTrevixPlugin (42) | portal.example/buy");
    // Event names are matched with their case: with a capital G this is an unknown event.
    window->restoreWindow("Trevix;trevix://portal.example/?event=GetTrevixPlugin&token=SECRET");
    window->restoreWindow("Trevix;trevix://portal.example/?event=login&token=SECRET");
    EXPECT_EQ(asked.size(), 1); // unknown events and logins ask nothing
    // The observer gets the requests with the token already hidden, and that must hold for the
    // declined, the unknown and the login link alike.
    for (const QString &request : requests)
        EXPECT_FALSE(request.contains("SECRET")) << request.toStdString();
    EXPECT_TRUE(window->isVisible());
}

// An icon pack of about 2 MB that unpacks to 2 GiB, with honest or lying headers: refused
// (while unpacking, when the headers lie), and nothing of it stays in the icons folder,
// neither its copy nor a part of its icons. A good pack afterwards still lands.
TEST_F(OpenRequestTest, AnIconPackBombIsRefusedAndLeavesNothingBehind)
{
    const QString icons = Utilities::getTrevixIconsPath();
    QDir().mkpath(icons);
    TestEnvironment::writeFile(icons + "/mine/old.png", "old");
    // A picture of the whole icons folder, each file's path with its content, hidden files
    // included. Taken again after each refusal, it shows changed files as well as new ones.
    const auto before = [&] {
        QMap<QString, QByteArray> files;
        QDirIterator it(icons, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.insert(it.next(), TestEnvironment::readFile(it.filePath()));
        return files;
    };
    const QMap<QString, QByteArray> original = before();
    QSignalSpy unpacked(window.get(), &Trevix::sigOpenedArchiveUnpacked);
    int round = 0;
    // Both archives hold the same 2 GiB. The first admits it in its header; the second declares 1
    // MiB, so a check of the declared size lets it pass and the refusal has to come while
    // unpacking. The u keeps 2048 * 1024 * 1024 = 2147483648 out of signed int, which it would
    // overflow.
    for (const quint32 declared : {quint32(2048u * 1024 * 1024), quint32(1024 * 1024)}) {
        SCOPED_TRACE(declared);
        const QString archive = work.path() + QStringLiteral("/bomb%1.kxicon").arg(round);
        ASSERT_TRUE(RawZip::writeZeroBomb(archive, "icons.json", "[]", "pack/zeros.png", 2048, declared));
        // The file's own size gives no warning: about 2 MB on disk stands for 2 GiB unpacked.
        EXPECT_LT(QFileInfo(archive).size(), 2500000);
        window->restoreWindow("exe;" + archive);
        ASSERT_TRUE(waitUnpacked(unpacked, ++round));
        EXPECT_FALSE(unpacked.last().at(1).toBool());
        EXPECT_EQ(before(), original) << "the icons folder is as it was";
        // before() sees files and no folders, so an empty folder left behind would slip past it.
        // The plain listing catches that: nothing but "mine" may be there.
        EXPECT_EQ(QDir(icons).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"mine"});
    }
    const QString good = work.path() + "/good.kxicon";
    TestEnvironment::writeFile(work.path() + "/good-src/pack/star.png", "star");
    ASSERT_TRUE(pack(work.path() + "/good-src", good));
    window->restoreWindow("exe;" + good);
    // The same spy has seen the two refused packs, so the good one is its third signal.
    ASSERT_TRUE(waitUnpacked(unpacked, ++round));
    EXPECT_TRUE(unpacked.last().at(1).toBool());
    EXPECT_EQ(TestEnvironment::readFile(icons + "/pack/star.png"), "star");
    EXPECT_EQ(TestEnvironment::readFile(icons + "/mine/old.png"), "old");
    EXPECT_TRUE(QFileInfo::exists(icons + "/good.diRuduPack.zip")) << "a pack that landed keeps its copy";
}

TEST_F(OpenRequestTest, ASecondStartWithAScenePackImportsTheSceneOfTheLanguage)
{
    // A pack: the English and the Chinese scene side by side under mac/.
    const QString english = sceneArchive(work.path(), "Packed English");
    const QString chinese = sceneArchive(work.path(), "Packed Chinese");
    const QString staging = work.path() + "/pack-src";
    QDir().mkpath(staging + "/mac/en");
    QDir().mkpath(staging + "/mac/zh");
    // Both scenes get the same file name in the pack, so the language folder is what tells them
    // apart; the names inside the manifests then show which one was taken.
    ASSERT_TRUE(QFile::rename(english, staging + "/mac/en/Packed.kxprofile"));
    ASSERT_TRUE(QFile::rename(chinese, staging + "/mac/zh/Packed.kxprofile"));
    const QString archive = work.path() + "/Party.KXScenePack";
    ASSERT_TRUE(pack(staging, archive));

    KXSingleInstanceServer server;
    ASSERT_TRUE(server.listen(QStringLiteral("@Belmora_Trevix_LocalServer_Name_"))) << server.errorString().toStdString();
    QObject::connect(&server, &KXSingleInstanceServer::sigMessageReceived, window.get(),
                     [this](const QByteArray &message) { window->restoreWindow(QString::fromUtf8(message)); });
    const QString trevix = TestEnvironment::binaryDir() + QStringLiteral("/trevix/Trevix");
    QProcess second;
    second.start(trevix, {archive});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([] { return sceneNamed("Packed English"); }, 60000));
    // Both would be there if the pack were imported whole.
    EXPECT_FALSE(sceneNamed("Packed Chinese"));
    second.waitForFinished(30000);
}

namespace {

// The window's message of that object name, once it shows; null when none came in time.
QMessageBox *noticeNamed(Trevix *window, const QString &name)
{
    QMessageBox *found = nullptr;
    TestEnvironment::processEventsUntil(
        [&] {
            // Finds the first message of that name, an old one too if it still belongs to the
            // window. A test that expects the same message again has to delete the earlier one
            // first.
            found = window->findChild<QMessageBox *>(name);
            return found != nullptr;
        },
        10000);
    return found;
}

} // namespace

// A plug-in archive of one plug-in folder, "com.example.opened.doVideva".
QString openedPluginArchive(const QString &work)
{
    // The folder name is the plug-in's identity once installed: the tests look for this folder and
    // ask the plug-in manager for this name, ending included.
    const QString source = work + "/plugin-src/com.example.opened.doVideva";
    TestEnvironment::writeFile(source + "/manifest.json",
                               QJsonDocument(QJsonObject{{"Name", "Opened Tool"},
                                                         {"Version", "1.4.2"},
                                                         {"CodePath", "plugin.js"},
                                                         {"Actions", QJsonArray{QJsonObject{
                                                                         {"UUID", "com.example.opened.key"},
                                                                         {"Name", "Opened key"},
                                                                         {"States", QJsonArray{QJsonObject{{"Image", "key.png"}}}}}}}})
                                   .toJson());
    // The plug-in ends as soon as it is started, so no process of it goes on running behind the
    // tests.
    TestEnvironment::writeFile(source + "/plugin.js", "process.exit(0);\n");
    const QString archive = work + "/opened.doVideva";
    // The parent folder is packed, so the archive holds the plug-in folder at its top and not a
    // loose manifest.
    EXPECT_TRUE(pack(work + "/plugin-src", archive));
    return archive;
}

// A plug-in handed over by a second start is installed and started, the window says which
// one and which version, and the archive's copy does not stay among the plug-ins.
TEST_F(OpenRequestTest, ASecondStartWithAPluginInstallsItAndSaysWhichOne)
{
    const QString archive = openedPluginArchive(work.path());

    window->restoreWindow("exe;" + archive);
    QMessageBox *notice = noticeNamed(window.get(), "pluginInstalled");
    ASSERT_NE(notice, nullptr) << "no word that the plug-in was installed";
    EXPECT_TRUE(notice->text().contains("Opened Tool")) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains("1.4.2")) << notice->text().toStdString();
    // The message must not block the window; the test itself goes on while it is open.
    EXPECT_FALSE(notice->isModal());
    const QString plugins = Utilities::getTrevixPluginsPath();
    EXPECT_TRUE(QFileInfo::exists(plugins + "/com.example.opened.doVideva/manifest.json"));
    EXPECT_FALSE(KXPluginManager::instance()->getThirdPartyPluginData("com.example.opened.doVideva").isEmpty())
        << "the installed plug-in was not loaded";
    // The plug-in lies in a folder of its own, so a file directly among the plug-ins would be left
    // over from the installation, such as the copy of the archive.
    QStringList left;
    for (const QFileInfo &entry : QDir(plugins).entryInfoList(QDir::Files | QDir::Hidden))
        left << entry.fileName();
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(plugins + "/tmp"));

    // The same version again is not newer: the window says so.
    window->restoreWindow("exe;" + archive);
    // The refusal has another object name than the success message, so the first notice, which may
    // still be open, is not taken for it.
    QMessageBox *refused = noticeNamed(window.get(), "pluginNotInstalled");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->text().contains(archive)) << refused->text().toStdString();
    EXPECT_TRUE(QDir(plugins).entryInfoList(QDir::Files | QDir::Hidden).isEmpty());
}

// A package whose plug-in folder has another suffix is refused with the rule it breaks and
// what it holds instead; the log line names the package.
TEST_F(OpenRequestTest, APluginFolderOfAnotherSuffixIsRefusedWithTheRule)
{
    const QString source = work.path() + "/other-src/com.example.other.plugin";
    TestEnvironment::writeFile(source + "/manifest.json",
                               QJsonDocument(QJsonObject{{"Name", "Other"}, {"Version", "1.0"}, {"CodePath", "plugin.js"}})
                                   .toJson());
    // The package has the right ending and is opened as a plug-in; what breaks the rule is the
    // folder inside it.
    const QString archive = work.path() + "/other.doVideva";
    ASSERT_TRUE(pack(work.path() + "/other-src", archive));
    // Set up before the request so that the lines written during it are caught.
    LogCapture log;

    window->restoreWindow("exe;" + archive);
    QMessageBox *refused = noticeNamed(window.get(), "pluginNotInstalled");
    ASSERT_NE(refused, nullptr);
    const QString text = refused->text();
    EXPECT_TRUE(text.contains(archive)) << text.toStdString();
    EXPECT_TRUE(text.contains("one folder whose name ends in \".doVideva\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("com.example.other.plugin")) << text.toStdString();
    EXPECT_FALSE(LogCapture::linesWith("Plug-in other not installed:").isEmpty()) << "the log names the package";
    // Two spaces in a row would mean that the line was written with an empty package name.
    EXPECT_TRUE(LogCapture::linesWith("Plug-in  not installed").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Utilities::getTrevixPluginsPath() + "/com.example.other.plugin"));
}

// Once an opened plug-in is installed, the device view now shown draws its keys and sends
// them again: the pad is cleared and written anew.
TEST_F(OpenRequestTest, AnOpenedPluginOnceInstalledRedrawsTheShownDevice)
{
    const QString archive = openedPluginArchive(work.path());
    pad = attach(QStringLiteral("Tazmer"), QStringLiteral("OPN1"));
    // Model and serial number are saved before connecting and match the attached pad, so the
    // window comes up with this pad as the current one.
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("OPN1"));
    // The spy has to exist before the connecting starts, or the signal could be missed.
    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= 1; }, kWaitMs));
    KXDeviceDisplayWidget *shown = window->canvas()->currentDeviceWidget();
    ASSERT_TRUE(shown && shown->currentController());
    // Becoming ready does not mean the first drawing is over. Commands still on their way would be
    // recorded after the clearing below and pass for a redraw.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !shown->currentController()->isBusy(); }, kWaitMs));
    // From here on the record holds just what the installation causes, so a "CLE" from the pad's
    // start cannot satisfy the check.
    pad->clearRequests();

    window->restoreWindow("exe;" + archive);
    ASSERT_NE(noticeNamed(window.get(), "pluginInstalled"), nullptr);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return commandTags(*pad).contains("CLE"); }, kWaitMs))
        << commandTags(*pad).join(' ').toStdString();
}

// A plug-in package that ships a scene for the Tazmer family: its manifest lists it under
// "Profiles", the scene file lies in the package.
QString pluginWithSceneArchive(const QString &work, int family)
{
    const QString source = work + "/studio-src/com.example.studio.doVideva";
    TestEnvironment::writeFile(source + "/manifest.json",
                               QJsonDocument(QJsonObject{{"UUID", "com.example.studio"},
                                                         {"Name", "Studio Tools"},
                                                         {"Version", "2.0.0"},
                                                         {"CodePath", "plugin.js"},
                                                         {"Actions", QJsonArray{QJsonObject{
                                                                         {"UUID", "com.example.studio.key"},
                                                                         {"Name", "Studio key"},
                                                                         {"States", QJsonArray{QJsonObject{{"Image", "key.png"}}}}}}},
                                                         {"Profiles", QJsonArray{QJsonObject{{"Name", "Studio"},
                                                                                             {"DeviceType", family}}}}})
                                   .toJson());
    TestEnvironment::writeFile(source + "/plugin.js", "process.exit(0);\n");
    // The file lies beside the manifest, and its name without the ending is the "Name" listed
    // under "Profiles".
    QFile::rename(sceneArchive(work, "Studio"), source + "/Studio.trevixProfile");
    const QString archive = work + "/studio.doVideva";
    EXPECT_TRUE(pack(work + "/studio-src", archive));
    return archive;
}

// The scenes of the model on disk that the plug-in installed, as "name serial".
QStringList pluginScenes(const QString &model)
{
    QStringList found;
    for (const ProfileInformation &scene : KXProfileManager::instance()->getManifestProfileNameList().value(model)) {
        const QJsonObject root =
            KXProfileManager::instance()->getProfileData(scene.folderName, scene.folderPath).manifest.object();
        // Tells the plug-in's scenes from the pad's own by the mark in their manifests. It has to
        // equal the "UUID" in the package made above.
        if (root.value("InstalledByPluginUUID").toString() == QLatin1String("com.example.studio"))
            found << scene.Name + " " + scene.DeviceSerialNumber;
    }
    return found;
}

// Names in the order of the buttons, so a comparison checks the places on the bar as well as the
// scenes.
QStringList sceneBarNames(KXDeviceProfileManageWidget *bar)
{
    QStringList names;
    for (KXRadioButton *button : bar->sceneButtons())
        names << bar->profileOf(button).Name;
    return names;
}

// A second start opens a plug-in package that ships a scene, while the pad is connected on a
// fresh data folder (the display-device list names every supported model without a serial
// number beside it): the user installs the scenes, and the pad's scene bar shows the new scene
// at once, selected, the pad switched to it. It is installed once, for the pad, and a restart
// shows it once.
TEST_F(OpenRequestTest, APluginsSceneOpenedByASecondStartReachesTheSceneBarOnce)
{
    const QString model = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("SIM-TAZMER-0001");
    pad = attach(model, serial);
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= 1; }, kWaitMs));
    const QList<QStringList> devices = KXCoreConfiguration::getDisplayDeviceList();
    ASSERT_GE(devices.size(), 2);
    ASSERT_TRUE(devices.at(1).contains(serial));
    // This is the state the test needs: the same row holds the pad's serial number and an empty
    // one. Were each taken for a pad, the scene would be installed twice.
    ASSERT_TRUE(devices.at(1).contains(QString())) << "the start lists the models without a pad too";
    KXDeviceProfileManageWidget *bar = window->sceneBar();
    // Kept so that the end can be compared with the whole earlier bar plus one scene.
    const QStringList before = sceneBarNames(bar);
    ASSERT_FALSE(before.isEmpty());

    const int family = int(DeviceDatasheet::getOriginType(model));
    const QString archive = pluginWithSceneArchive(work.path(), family);
    // The question comes while the package is installed: the user installs the scenes.
    int asked = 0;
    // The question is a modal box that appears while the package is being installed, when the
    // test's own lines cannot go on. The timer still fires then and clicks for the user.
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Looks for the one button by its name, so another modal box, or none at all, leaves the
        // timer to try again 50 ms later.
        QPushButton *install = box ? box->findChild<QPushButton *>("pluginProfileInstallButton") : nullptr;
        if (!install)
            return;
        // Counted before the click, which may let the installation go on at once. This counter
        // hides the fixture's list of the same name.
        ++asked;
        EXPECT_TRUE(box->text().contains("Studio Tools")) << box->text().toStdString();
        install->click();
    });
    answer.start();

    KXSingleInstanceServer server;
    ASSERT_TRUE(server.listen(QStringLiteral("@Belmora_Trevix_LocalServer_Name_"))) << server.errorString().toStdString();
    QObject::connect(&server, &KXSingleInstanceServer::sigMessageReceived, window.get(),
                     [this](const QByteArray &message) { window->restoreWindow(QString::fromUtf8(message)); });
    QProcess second;
    second.start(TestEnvironment::binaryDir() + QStringLiteral("/trevix/Trevix"), {archive});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The scene reaches the disk first and the bar afterwards, so the two are awaited one after
    // the other.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !pluginScenes(model).isEmpty(); }, 60000))
        << "asked " << asked;
    second.waitForFinished(30000);
    // The result is not looked at: if the bar does not grow in time, the comparison of the names
    // below fails and shows what it holds.
    TestEnvironment::processEventsUntil([&] { return sceneBarNames(bar).size() > before.size(); }, kWaitMs);
    answer.stop();

    EXPECT_EQ(asked, 1);
    // The packed scene carries the serial number SER-O; installed, it must carry that of the
    // connected pad, and there must be one of it.
    EXPECT_EQ(pluginScenes(model), QStringList{"Studio " + serial});
    // The new scene comes last and the earlier ones keep their order.
    EXPECT_EQ(sceneBarNames(bar), before + QStringList{"Studio"});
    ASSERT_NE(bar->getCurrentClickedButton(), nullptr);
    EXPECT_EQ(bar->profileOf(bar->getCurrentClickedButton()).Name, QStringLiteral("Studio"));
    // The pad shows it.
    QString shownFolder;
    QString shownPath;
    // Fills in the folder and the path of the scene saved for this model and serial number, which
    // is the one the pad is switched to.
    ASSERT_TRUE(Utilities::getDeviceConfig(model, shownFolder, shownPath, serial));
    EXPECT_EQ(KXProfileManager::instance()->getProfileData(shownFolder, shownPath).manifest.object().value("PreconfiguredName"),
              QJsonValue("Studio"));

    // The next start shows the scene once, and offers it no more.
    quitWindow();
    pad = attach(model, serial);
    makeWindow();
    // A new window has a new canvas, so the earlier spy would not see this one become ready.
    QSignalSpy readyAgain(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return readyAgain.count() >= 1; }, kWaitMs));
    EXPECT_EQ(sceneBarNames(window->sceneBar()).count("Studio"), 1) << sceneBarNames(window->sceneBar()).join(", ").toStdString();
    // The restart must not install a second copy on disk either, even if the bar were to show just
    // one.
    EXPECT_EQ(pluginScenes(model), QStringList{"Studio " + serial});
}

// A theme handed over is installed and said so; one that cannot be installed says why and
// leaves nothing in the theme folder. The opened files stay where they are.
TEST_F(OpenRequestTest, AnOpenedThemeSaysThatItIsInstalledOrWhyNot)
{
    const QString themes = Utilities::getAppDataLocation() + "/Theme";
    TestEnvironment::writeFile(work.path() + "/theme-src/dusk/manifest.json",
                               QJsonDocument(QJsonObject{{"Name", "Dusk"}, {"Version", "1"}}).toJson());
    const QString good = work.path() + "/dusk.kxtheme";
    ASSERT_TRUE(pack(work.path() + "/theme-src", good));
    window->restoreWindow("exe;" + good);
    QMessageBox *installed = noticeNamed(window.get(), "themeInstalled");
    ASSERT_NE(installed, nullptr) << "no word that the theme was installed";
    EXPECT_TRUE(installed->text().contains("Dusk")) << installed->text().toStdString();
    EXPECT_TRUE(QFileInfo::exists(themes + "/dusk/manifest.json"));
    EXPECT_TRUE(QFileInfo::exists(good));
    // The message belongs to the window and would stay with it; the test is done with it here.
    delete installed;

    // A proper archive whose folder has no manifest.json, so it unpacks well and fails at the next
    // step.
    TestEnvironment::writeFile(work.path() + "/hollow-src/hollow/readme.txt", "no manifest");
    const QString hollow = work.path() + "/hollow.kxtheme";
    ASSERT_TRUE(pack(work.path() + "/hollow-src", hollow));
    struct Case
    {
        QString file;
        QString reason; // a part of the reason the notice gives
    };
    // Three stages at which it can fail: the bytes are no archive, the archive holds no theme, the
    // file is not there. Each has to give its own reason.
    const QList<Case> cases = {
        {TestEnvironment::writeFile(work.path() + "/broken.kxtheme", "these bytes are no archive"), "not unpacked"},
        {hollow, "manifest.json"},
        {work.path() + "/missing.kxtheme", "cannot be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        window->restoreWindow("exe;" + c.file);
        QMessageBox *refused = noticeNamed(window.get(), "themeNotInstalled");
        ASSERT_NE(refused, nullptr) << "a theme that did not install is not told";
        EXPECT_TRUE(refused->text().contains(c.file)) << refused->text().toStdString();
        EXPECT_TRUE(refused->text().contains(c.reason)) << refused->text().toStdString();
        // The next row waits for a message of the same name and would otherwise find this one,
        // with the wrong file in it.
        delete refused;
        // The theme installed before must survive each refusal, and no half-unpacked folder may
        // stand beside it.
        EXPECT_EQ(QDir(themes).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"dusk"})
            << "nothing is left behind";
    }
    // A refusal may not delete the user's own file either.
    EXPECT_TRUE(QFileInfo::exists(hollow));
}

// A file of no kind Trevix installs is not passed over in silence: the message names it and
// the packages Trevix takes; options of the start and links are no such files.
TEST_F(OpenRequestTest, AFileOfAnotherKindGetsAMessageNamingItAndWhatTrevixInstalls)
{
    const QString file = TestEnvironment::writeFile(work.path() + "/notes.txt", "just text");
    // "Tazmer" is the value of an option and has no ending a package could have; it must not be
    // reported as a file.
    window->restoreWindow("exe;--simulate-device;Tazmer");
    window->restoreWindow("exe;https://example.org/page");
    window->restoreWindow("exe;" + file);
    QMessageBox *notice = noticeNamed(window.get(), "unsupportedPackage");
    ASSERT_NE(notice, nullptr);
    // Counted after the third request: one message in all means that the option and the link
    // before it gave none.
    EXPECT_EQ(window->findChildren<QMessageBox *>("unsupportedPackage").size(), 1);
    const QString text = notice->text();
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    // The endings are compared with their case, so the message has to write each one exactly like
    // this.
    for (const char *suffix : {".doVideva", ".polvekPlugin", ".kxScenePack", ".trevixProfile", ".kxicon", ".kxaction",
                               ".kxbundle", ".kxtheme"})
        EXPECT_TRUE(text.contains(QLatin1String(suffix))) << suffix << ": " << text.toStdString();
}
