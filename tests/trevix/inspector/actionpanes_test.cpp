// The open, application list, close, text, password, sound and website panes on keys of a
// real scene folder: what a fill shows, what a user's change stores, and what stays.
#include "inspectortestsupport.h"

#include "logcapture.h"
#include "mediatools.h"

#include "common/desktopentry.h"
#include "common/languageutilities.h"
#include "inputwidgets/audioplaytypeselectbutton.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "inputwidgets/kxdroptextedit.h"
#include "keys/actionsecrets.h"
#include "kxlibrary/qtaeshandler.h"
#include "scenes/kxprofilemanager.h"
#include "store/download/downloader.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "screendevices/tolvaneshowwidget.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTextDocument>
#include <QComboBox>
#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QDropEvent>
#include <QKeyEvent>
#include <QUrl>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QDir>
#include <QIcon>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTcpServer>

#include <httplib.h>

#include <mutex>
#include <thread>

namespace {
QString id(const char *suffix) { return InspectorDispatch::kBuiltInPrefix + QLatin1String(suffix); }
const QString kModel = QStringLiteral("Tazmer");
const QString kSerial = QStringLiteral("SER-P3");

// Missing folders are created on the way, and the absolute path comes back so that it can be
// compared with what a key stores. A failed open is noted with EXPECT, since ASSERT works only in
// functions without a return value.
QString writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return QFileInfo(path).absoluteFilePath();
}

// Types text as a user does, one key event a character (also outside ASCII).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The key code is 0 and the character travels as the event's text, so characters without a
        // key code work too. A character outside the basic plane would arrive as two events,
        // because a QChar is one UTF-16 unit.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

} // namespace

// Every test gets a profile folder of its own and a panel whose file dialogs are answered from
// nextChoice. A change can be followed through three places: the widgets behind w(), the settings
// held by the key, and the scene file read back by storedAction or manifestBytes.
class ActionPanes : public InspectorTest
{
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        // With the secret service off, a password test can decide through the key file path alone
        // whether a key can be made.
        QtAESHandler::setSecretServiceEnabled(false);
        // Only this test's own applications: a private data folder in place of the system's.
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        // The variable counts for the whole process, which is why TearDown writes the saved value
        // back.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(TestEnvironment::currentHome() + QStringLiteral("/system-share")));
        store = KXProfileManager::instance();
        main = store->createProfile(kModel, kSerial);
        ASSERT_FALSE(main.folderName.isEmpty());
        // No dialog window opens: the answer is whatever the test has put into nextChoice, and an
        // empty one means that the user cancelled. The filters are kept so that a test can check
        // what the dialog would have offered.
        panel->actionPaneDialogs().chooseFile = [this](const QString &, const QString &, const QStringList &filters) {
            lastFilters = filters;
            return nextChoice;
        };
        panel->actionPaneDialogs().chooseFolder = [this](const QString &, const QString &) { return nextChoice; };
    }
    void TearDown() override
    {
        InspectorTest::TearDown();
        KXProfileManager::release();
        qputenv("XDG_DATA_DIRS", m_savedDataDirs);
    }

    // The current and the main profile are the same folder here, and the key sits at the position
    // "1,0" that storedAction reads. Keys made one after another in a test share that position, so
    // a later one writes over what an earlier one stored.
    KXActionCanvasLabel *sceneKey(const QString &uuid, const QJsonObject &settings = {}, const QString &image = QString())
    {
        KXActionCanvasLabel *key = makeKey(uuid, settings);
        key->setCurrentProfileName(main.folderName);
        key->setCurrentProfilePath(main.folderPath);
        key->setCurrentMainProfileName(main.folderName);
        key->setCurrentMainProfilePath(main.folderPath);
        if (!image.isEmpty()) {
            ActionData action = key->getActionData();
            // JSON values are handed out as copies, so the state is taken out, changed and put
            // back into the array, and the whole action is then set again.
            QJsonObject state = action.States.at(0).toObject();
            state.insert("Image", image);
            action.States.replace(0, state);
            key->setActionData(action);
        }
        static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(QStringLiteral("1,0"));
        return key;
    }

    // The key's action as the scene file holds it.
    QJsonObject storedAction()
    {
        // Saving is put off for a while, so without the flush the file could still hold the state
        // before the last change.
        store->flushPendingProfileSaves();
        QFile file(main.folderPath + QStringLiteral("/manifest.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject actions = QJsonDocument::fromJson(file.readAll()).object().value("Actions").toObject();
        // A change stored under a wrong position would show up as another name in this list.
        EXPECT_EQ(actions.keys(), QStringList{QStringLiteral("1,0")});
        return actions.value("1,0").toObject();
    }

    // The raw bytes serve two kinds of check: equal bytes before and after show that viewing a key
    // stored nothing, and a search finds a text wherever in the file it might have ended up.
    QByteArray manifestBytes()
    {
        store->flushPendingProfileSaves();
        QFile file(main.folderPath + QStringLiteral("/manifest.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static QString imageOf(KXActionCanvasLabel *key) { return key->getStates(-2).at(0).toObject().value("Image").toString(); }

    // A user's application entry with an icon file of its own.
    QString desktopApp(const QString &file, const QString &name, const QColor &iconColour)
    {
        const QString home = TestEnvironment::currentHome();
        const QString icon = home + QStringLiteral("/icons/") + file + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(icon).path());
        // The icon has one colour, so the centre pixel of the picture written for a key tells
        // whose icon it is. The entry names the icon by its full path, so no icon theme is
        // involved.
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(iconColour);
        EXPECT_TRUE(picture.save(icon));
        return writeFile(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QLatin1Char('/') + file,
                         QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/bin/true\nIcon=%2\n")
                             .arg(name, icon)
                             .toUtf8());
    }

    const ActionPaneWidgets &w() const { return panel->actionPanes(); }

    KXProfileManager *store = nullptr;
    ProfileData main;
    QString nextChoice;
    QStringList lastFilters;
    QByteArray m_savedDataDirs;
};

// ---- Open and close

TEST_F(ActionPanes, TypingAPathGivesTheKeyItsPictureTitleAndPath)
{
    // The extra setting openShowState has nothing to do with the path; it is there to show that
    // storing a path does not replace the whole settings object.
    KXActionCanvasLabel *key = sceneKey(id("system.open"), {{"openShowState", true}});
    panel->showActionPropertyInspectorWidget(key);
    ASSERT_TRUE(panel->paneWidget(InspectorDispatch::Pane::Open)->isVisibleTo(panel.get()));
    const QString app = desktopApp(QStringLiteral("drawing.desktop"), QStringLiteral("Drawing Board"), Qt::red);

    // A partial path that names nothing: the launch picture, the partial name as title.
    const QString partial = app.left(app.size() - 9);
    // Without its last nine characters the file name drawing.desktop ends as "drawin", which does
    // not exist. The path is stored all the same, because this field stores while the user types.
    w().openPath->setPlainText(partial);
    EXPECT_EQ(key->getSettings(-2).value("path").toString(), partial);
    EXPECT_EQ(imageOf(key), QStringLiteral("Images/btn_launch"));

    w().openPath->setPlainText(app);
    const QJsonObject stored = storedAction();
    EXPECT_EQ(stored.value("Settings").toObject().value("path").toString(), app);
    EXPECT_TRUE(stored.value("Settings").toObject().value("openShowState").toBool()) << "other settings stay";
    const QString image = imageOf(key);
    ASSERT_TRUE(image.endsWith(".png")) << image.toStdString();
    // The file is read back from the scene's pictures: a name ending in ".png" alone would not
    // prove that the entry's icon was written.
    const QImage written(key->getCustomImagesAbsolutePath(image));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.pixelColor(written.width() / 2, written.height() / 2), QColor(Qt::red));
    EXPECT_EQ(key->getTitle(0), QStringLiteral("Drawing Board"));
    // The folder of the accepted path is remembered, with a slash at its end.
    EXPECT_EQ(Utilities::getOpenFilePath(), QDir::toNativeSeparators(QFileInfo(app).path()) + QLatin1Char('/'));

    // Viewing again writes nothing and keeps picture and title.
    const QByteArray before = manifestBytes();
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_EQ(w().openPath->toPlainText(), app);
    EXPECT_EQ(manifestBytes(), before);
    EXPECT_EQ(imageOf(key), image);

    // Arguments: only a user's edit stores them.
    QTest::keyClicks(w().openArguments, "-x");
    EXPECT_EQ(key->getSettings(-2).value("appArguments").toString(), QStringLiteral("-x"));
}

// A path typed and ended with Return, as a user does: Return puts no line break into the
// path (the scene holds the path as typed) and the field gives up the keyboard; a pasted line
// break is taken out too, and Tab moves on without a tab in the path. A path that names
// nothing is said under the field once entered, and the note goes once the path names
// something.
TEST_F(ActionPanes, ReturnEndsTheTypedPathWithoutALineBreakAndAMissingPathIsSaid)
{
    KXActionCanvasLabel *key = sceneKey(id("system.open"));
    QWidget window;
    // A widget gets the keyboard only in an active window, so the panel is placed in one that the
    // test can activate.
    panel->setParent(&window);
    window.show();
    window.activateWindow();
    panel->showActionPropertyInspectorWidget(key);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString home = TestEnvironment::currentHome();
    const QString script = writeFile(home + QStringLiteral("/bin/runme.sh"), "#!/bin/sh\n");
    const auto storedPath = [this] { return storedAction().value("Settings").toObject().value("path").toString(); };
    const auto pressReturn = [this] {
        // A real Return key brings "\r" as its text. The event carries it too, so a field that
        // just inserted the text of its key events would end up with a line break.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w().openPath, &enter);
    };
    QLabel *missing = w().openPathMissing;
    ASSERT_NE(missing, nullptr);

    struct Case
    {
        QString typed;
        QString stored;
        bool named;
    };
    // The first and third rows name the script that exists, the others a file that does not. A
    // break at the end is dropped, and one in the middle is taken out with both sides joined, so
    // "bin/", "\r\n" and "gone.sh" end as "bin/gone.sh".
    const QList<Case> cases = {{script, script, true},
                               {home + QStringLiteral("/bin/gone.sh"), home + QStringLiteral("/bin/gone.sh"), false},
                               {script + QStringLiteral("\n"), script, true},
                               {home + QStringLiteral("/bin/\r\ngone.sh"), home + QStringLiteral("/bin/gone.sh"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w().openPath->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return w().openPath->hasFocus(); }, 5000));
        // The folder is there already; the rest is typed letter by letter (a line break of
        // the text comes as its own insertion, as pasted).
        const QString folder = home + QStringLiteral("/bin/");
        w().openPath->setPlainText(folder);
        w().openPath->moveCursor(QTextCursor::End);
        // The folder has already been set as a whole, so mid leaves just the part behind it to be
        // typed.
        for (const QChar ch : c.typed.mid(folder.size())) {
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
                w().openPath->insertPlainText(QString(ch));
            else
                typeText(w().openPath, QString(ch));
        }
        pressReturn();
        EXPECT_EQ(w().openPath->toPlainText(), c.stored);
        EXPECT_EQ(key->getSettings(-2).value("path").toString(), c.stored);
        EXPECT_EQ(storedPath(), c.stored) << "the scene holds the path without a line break";
        EXPECT_FALSE(w().openPath->hasFocus()) << "Return ends the edit";
        // The note under the field shows exactly when the entered path names nothing, so each row
        // also checks that the note of the row before is gone or back.
        EXPECT_EQ(missing->isVisibleTo(panel.get()), !c.named);
    }
    // The last row named nothing, so the note is still up with its text.
    EXPECT_TRUE(missing->text().contains(QStringLiteral("no file or folder")));

    // Shown again, the missing path is said at once; a path that names something takes the
    // note away while it is typed.
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_TRUE(missing->isVisibleTo(panel.get()));
    w().openPath->setPlainText(script);
    EXPECT_FALSE(missing->isVisibleTo(panel.get()));

    // Tab leaves the field as it leaves a one-line field: the path is entered, without a tab.
    w().openPath->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return w().openPath->hasFocus(); }, 5000));
    w().openPath->setPlainText(home + QStringLiteral("/bin/"));
    w().openPath->moveCursor(QTextCursor::End);
    typeText(w().openPath, QStringLiteral("runme.sh"));
    QTest::keyClick(w().openPath, Qt::Key_Tab);
    // The tab neither lands in the path nor keeps the typed rest from being taken: the folder set
    // above plus "runme.sh" gives the script's full path.
    EXPECT_EQ(w().openPath->toPlainText(), script);
    EXPECT_EQ(storedPath(), script) << "the scene holds the path without a tab";
    EXPECT_FALSE(w().openPath->hasFocus()) << "Tab moves on to the next field";
    // The window is a local object and would delete the panel as its child, while the fixture owns
    // the panel as well. Taking the parent away leaves one owner.
    panel->setParent(nullptr);
}

TEST_F(ActionPanes, ADesktopEntryDroppedOnTheCloseFieldNamesTheKey)
{
    // The blank in the file name shows that the dropped address is turned back into a local path;
    // an encoded blank would not equal the path expected below.
    const QString app = desktopApp(QStringLiteral("my tool.desktop"), QStringLiteral("My Tool"), Qt::blue);
    KXActionCanvasLabel *key = sceneKey(id("system.close"));
    panel->showActionPropertyInspectorWidget(key);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(app)});
    // The drop is preceded by a drag entering, as in a real one, and both go to the viewport,
    // where a text edit, being a scroll area, receives them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w().closePath->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w().closePath->viewport(), &drop);
    EXPECT_EQ(w().closePath->toPlainText(), app);
    EXPECT_EQ(storedAction().value("Settings").toObject().value("path").toString(), app);
    EXPECT_EQ(key->getTitle(0), QStringLiteral("My Tool"));
    const QImage written(key->getCustomImagesAbsolutePath(imageOf(key)));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.pixelColor(written.width() / 2, written.height() / 2), QColor(Qt::blue));
}

TEST_F(ActionPanes, ChoosingTheStoredFolderRenewsPictureAndTitleButNotThePath)
{
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    KXActionCanvasLabel *key = sceneKey(id("system.open"), {{"path", folder}});
    panel->showActionPropertyInspectorWidget(key);
    // The chosen folder equals the stored path, so the path itself does not change. The foreign
    // title makes it visible that choosing still renews the title.
    key->setTitle(QStringLiteral("Renamed"));
    nextChoice = folder;
    panel->selectDir();
    EXPECT_EQ(key->getTitle(0), QStringLiteral("Projects"));
    EXPECT_EQ(key->getSettings(-2).value("path").toString(), folder);
    // A cancelled dialog changes nothing.
    nextChoice.clear();
    key->setTitle(QStringLiteral("Kept"));
    panel->selectFile();
    EXPECT_EQ(key->getTitle(0), QStringLiteral("Kept"));
    // The open dialog offers every file and desktop entries, the close dialog entries first.
    EXPECT_EQ(lastFilters.size(), 2);
    // These filters come from the cancelled call just before: the dialog was asked, and only its
    // empty answer was ignored.
    EXPECT_TRUE(lastFilters.at(1).endsWith("(*.desktop)"));
}

// One rule for every Open key: a target whose type the icon theme draws nothing for (here
// no theme has a picture for these) has no icon of its own, so the key keeps the launch
// picture instead of a generic page, and no picture file is written for it.
TEST_F(ActionPanes, ATargetWithoutAnIconOfItsOwnKeepsTheLaunchPicture)
{
    const QString home = TestEnvironment::currentHome();
    const QString document = home + QStringLiteral("/notes.trevixunknowntype");
    writeFile(document, "notes");
    const QString folder = home + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    // The theme name holds for the whole application, so the guard below resets it even if the
    // test ends early.
    QIcon::setThemeName(QStringLiteral("trevix-no-such-theme"));
    const auto restoreTheme = qScopeGuard([] { QIcon::setThemeName(QString()); });
    for (const QString &target : {document, folder}) {
        SCOPED_TRACE(target.toStdString());
        KXActionCanvasLabel *key = sceneKey(id("system.open"));
        panel->showActionPropertyInspectorWidget(key);
        // The folder's files are listed before and after, so a picture that was written but not
        // used would be noticed too.
        const QStringList before = QDir(main.folderPath + QStringLiteral("/Images")).entryList(QDir::Files);
        w().openPath->setPlainText(target);
        EXPECT_EQ(key->getSettings(-2).value("path").toString(), target);
        EXPECT_EQ(imageOf(key), QStringLiteral("Images/btn_launch"));
        EXPECT_EQ(QDir(main.folderPath + QStringLiteral("/Images")).entryList(QDir::Files), before);
        // The title is the name without its last suffix: "notes.trevixunknowntype" gives "notes",
        // and the folder "Projects" stays as it is.
        EXPECT_EQ(key->getTitle(0), QFileInfo(target).completeBaseName());
    }
}

TEST_F(ActionPanes, APictureThatCannotBeWrittenLeavesTheKeysPicture)
{
    const QString app = desktopApp(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), Qt::green);
    // The scene's "Images" is a file, so no picture can be written into it.
    QDir(main.folderPath + QStringLiteral("/Images")).removeRecursively();
    writeFile(main.folderPath + QStringLiteral("/Images"), "not a folder");

    // This key already has a picture and keeps it when the new one cannot be written. The second
    // key below has none and gets the launch picture instead. In both the path is stored, since it
    // does not depend on the picture.
    KXActionCanvasLabel *withPicture = sceneKey(id("system.open"), {}, QStringLiteral("kept.png"));
    panel->showActionPropertyInspectorWidget(withPicture);
    w().openPath->setPlainText(app);
    EXPECT_EQ(imageOf(withPicture), QStringLiteral("kept.png"));
    EXPECT_EQ(withPicture->getSettings(-2).value("path").toString(), app);

    KXActionCanvasLabel *fresh = sceneKey(id("system.close"));
    panel->showActionPropertyInspectorWidget(fresh);
    w().closePath->setPlainText(app);
    EXPECT_EQ(imageOf(fresh), QStringLiteral("Images/btn_launch"));
    EXPECT_EQ(fresh->getSettings(-2).value("path").toString(), app);
}

TEST_F(ActionPanes, ForceOutIsStoredOnlyByTheUser)
{
    KXActionCanvasLabel *key = sceneKey(id("system.close"), {{"path", "/usr/bin/x"}, {"forceOut", true}});
    // The bytes are taken before the pane is filled. Filling checks the box, and that change must
    // not be mistaken for the user's.
    const QByteArray before = manifestBytes();
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_TRUE(w().forceOutBox->isChecked());
    EXPECT_EQ(manifestBytes(), before);
    // A click changes the box the way a user does. The path next to it has to survive, so the
    // setting is changed within the stored object.
    w().forceOutBox->click();
    EXPECT_FALSE(key->getSettings(-2).value("forceOut").toBool());
    EXPECT_EQ(key->getSettings(-2).value("path").toString(), QStringLiteral("/usr/bin/x"));
}

// ---- Application list

TEST_F(ActionPanes, ReloadListsTheDesktopEntriesWithIconFilesAndKeepsOtherSettings)
{
    // The entry that sorts last is created first, so the order expected below cannot come from the
    // order of creation.
    desktopApp(QStringLiteral("zeta.desktop"), QStringLiteral("zeta notes"), Qt::blue);
    desktopApp(QStringLiteral("alpha.desktop"), QStringLiteral("Alpha Mail"), Qt::yellow);
    // The index 3 belongs to the old list and means nothing after a reload, so it goes back to 0.
    // The setting "note" stands for one that a reload has no business with.
    KXActionCanvasLabel *key = sceneKey(id("system.openApps"), {{"appId", 3}, {"applications", QJsonArray()}, {"note", "x"}});
    panel->showActionPropertyInspectorWidget(key);
    w().reloadAppsButton->click();

    const QJsonObject settings = storedAction().value("Settings").toObject();
    const QJsonArray applications = settings.value("applications").toArray();
    ASSERT_EQ(applications.size(), 2);
    EXPECT_EQ(applications.at(0).toObject().value("name").toString(), QStringLiteral("Alpha Mail"));
    EXPECT_EQ(applications.at(1).toObject().value("name").toString(), QStringLiteral("zeta notes"));
    // The default of -1 tells a missing index from a stored 0.
    EXPECT_EQ(settings.value("appId").toInt(-1), 0);
    EXPECT_EQ(settings.value("note").toString(), QStringLiteral("x")) << "a reload keeps the other settings";
    for (const QJsonValue &entry : applications) {
        const QString path = entry.toObject().value("path").toString();
        const QString image = entry.toObject().value("image").toString();
        // The picture's file name is made from the MD5 of the entry's path, so two applications
        // with the same name but different paths get separate pictures.
        EXPECT_TRUE(image.endsWith(QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex())
                                   + ".jpg"));
        EXPECT_FALSE(QImage(image).isNull()) << image.toStdString();
    }
    EXPECT_EQ(w().appBox->count(), 2);
    EXPECT_EQ(w().appBox->currentIndex(), 0);
    // This list is shared by the whole program; it has to be empty again once the reload is done.
    EXPECT_TRUE(Utilities::imageList.isEmpty());

    // Moving to another entry of the filled box counts as a choice and is stored, unlike the
    // filling itself.
    w().appBox->setCurrentIndex(1);
    EXPECT_EQ(key->getSettings(-2).value("appId").toInt(), 1);
}

TEST_F(ActionPanes, ReloadLeavesTheProgramItselfOut)
{
    desktopApp(QStringLiteral("alpha.desktop"), QStringLiteral("Alpha Mail"), Qt::yellow);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    // The entry the program ships, and a user's own entry that starts the running program.
    writeFile(folder + QStringLiteral("/com.quenby.Trevix.desktop"),
              "[Desktop Entry]\nType=Application\nName=Trevix\nExec=Trevix %U\n");
    // This entry is found out by its command: the running program's path, in quotes and followed
    // by an argument and a field code. Its file name gives no hint.
    writeFile(folder + QStringLiteral("/mine.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=My Trevix\nExec=\"%1\" --minimized %U\n")
                  .arg(QCoreApplication::applicationFilePath())
                  .toUtf8());
    KXActionCanvasLabel *key = sceneKey(id("system.openApps"), {{"appId", 0}, {"applications", QJsonArray()}});
    panel->showActionPropertyInspectorWidget(key);
    w().reloadAppsButton->click();

    const QJsonArray applications = storedAction().value("Settings").toObject().value("applications").toArray();
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(applications.at(0).toObject().value("name").toString(), QStringLiteral("Alpha Mail"));
    // The box has to agree with the stored list, because its index is what gets stored as "appId".
    EXPECT_EQ(w().appBox->count(), 1);
    EXPECT_EQ(w().appBox->itemText(0), QStringLiteral("Alpha Mail"));
}

TEST_F(ActionPanes, AnAppIdOutsideItsListShowsNoEntryAndIsNotRewritten)
{
    const QJsonArray list{QJsonObject{{"name", "One"}, {"path", "/a.desktop"}, {"image", ""}},
                          QJsonObject{{"name", "Two"}, {"path", "/b.desktop"}, {"image", ""}}};
    struct Case
    {
        const char *name;
        QJsonValue appId;
        int shown;
    };
    // Two entries allow the indices 0 and 1. With 7 or -1 the box shows no entry at all, and a
    // missing index shows the first one.
    for (const Case &c : {Case{"in range", 1, 1}, Case{"past the end", 7, -1}, Case{"negative", -1, -1}, Case{"missing", QJsonValue(), 0}}) {
        SCOPED_TRACE(c.name);
        QJsonObject settings{{"applications", list}};
        // A null value stands for a setting that is left out altogether, not for a JSON null in
        // the settings.
        if (!c.appId.isNull())
            settings.insert("appId", c.appId);
        KXActionCanvasLabel *key = sceneKey(id("system.openApps"), settings);
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_EQ(w().appBox->count(), 2);
        EXPECT_EQ(w().appBox->currentIndex(), c.shown);
        EXPECT_EQ(key->getSettings(-2), settings) << "viewing writes nothing";
    }
}

TEST_F(ActionPanes, ASubActionListsItsOwnApplications)
{
    // The shared list holds another key's reload; the sub-action's own list is what its
    // "appId" indexes, so that list is shown.
    Utilities::nameList = QStringList{QStringLiteral("Shared A"), QStringLiteral("Shared B"), QStringLiteral("Shared C")};
    // The list has one entry and the shared one three, so both the count and the name tell which
    // of them fills the box.
    const QJsonArray own{QJsonObject{{"name", "Own"}, {"path", "/own.desktop"}, {"image", ""}}};
    KXActionCanvasLabel *key = sceneKey(id("multiactions.routine"));
    key->setMultiActionData(QJsonArray{QJsonObject{{"UUID", id("system.openApps")}, {"ActionID", "S-1"},
                                                   {"Settings", QJsonObject{{"appId", 0}, {"applications", own}}},
                                                   {"States", QJsonArray{QJsonObject{}}}}});
    // A sub-action's pane is reached in three steps: the routine's key is shown, its list is
    // opened, and then item 0 is made the current one.
    panel->showActionPropertyInspectorWidget(key);
    panel->onShowMultiActionConfigWidget();
    panel->onMultiActionCurrentItemChanged(0, id("system.openApps"));
    ASSERT_TRUE(panel->paneWidget(InspectorDispatch::Pane::AppList)->isVisibleTo(panel.get()));
    ASSERT_EQ(w().appBox->count(), 1);
    EXPECT_EQ(w().appBox->itemText(0), QStringLiteral("Own"));
    // The shared list belongs to the program, not to the fixture, so it is emptied for the tests
    // that follow.
    Utilities::nameList.clear();
}

// ---- Text and password

TEST_F(ActionPanes, TextIsStoredUpToItsLimitAndTheOptionsFollowTheBoxes)
{
    // Both ids lead to the same pane and have to keep the same rules.
    for (const char *uuid : {"system.text", "hardware.system.text"}) {
        SCOPED_TRACE(uuid);
        KXActionCanvasLabel *key = sceneKey(id(uuid), {{"pastedText", "hello"}});
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_EQ(w().textCounter->text(), QStringLiteral("5 / 5000"));
        EXPECT_TRUE(w().textCopyBox->isChecked()) << "copy and paste is on when missing";
        EXPECT_FALSE(key->getSettings(-2).contains("useCopyAndPaste")) << "viewing writes nothing";
        // Three characters more than the limit: the counter stops at 5000 and the key gets the
        // first 5000, while the field keeps all 5003 so that the user loses nothing in sight.
        const QString longText(5003, QLatin1Char('x'));
        w().textEdit->setPlainText(longText);
        EXPECT_EQ(w().textCounter->text(), QStringLiteral("5000 / 5000"));
        EXPECT_EQ(key->getSettings(-2).value("pastedText").toString(), longText.left(5000));
        EXPECT_EQ(w().textEdit->toPlainText(), longText);
        w().textEnterBox->click();
        w().textCopyBox->click();
        EXPECT_TRUE(key->getSettings(-2).value("isSendingEnter").toBool());
        // The default of true makes a missing setting fail here, so the click must really have
        // stored false.
        EXPECT_FALSE(key->getSettings(-2).value("useCopyAndPaste").toBool(true));
        // Shown again: the whole text and its length.
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_EQ(w().textEnterBox->isChecked(), true);
        EXPECT_EQ(w().textCopyBox->isChecked(), false);
    }
}

TEST_F(ActionPanes, APasswordNeverReachesTheSceneInClear)
{
    const QString secret = QStringLiteral("Hunter2-öß");
    KXActionCanvasLabel *key = sceneKey(id("system.password"));
    panel->showActionPropertyInspectorWidget(key);
    ASSERT_TRUE(panel->paneWidget(InspectorDispatch::Pane::Password)->isVisibleTo(panel.get()));
    EXPECT_EQ(w().passwordEdit->echoMode(), QLineEdit::Password);
    w().passwordEdit->setFocus();
    typeText(w().passwordEdit, secret);
    // The key hands out the password in clear, while the scene file below holds it sealed. Code
    // that needs the text has to ask the key and not read "pastedText".
    EXPECT_EQ(key->getTextActionText(), secret);
    const QByteArray manifest = manifestBytes();
    EXPECT_FALSE(manifest.contains(secret.toUtf8()));
    // The plain start is searched on its own as well, so that the letters outside ASCII, written
    // in some other form, cannot hide a password in clear.
    EXPECT_FALSE(manifest.contains("Hunter2"));
    EXPECT_TRUE(ActionSecrets::isSealed(storedAction().value("Settings").toObject().value("pastedText").toString()));

    // Shown again, masked; the eye shows it only while the pointer is over it.
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_EQ(w().passwordEdit->text(), secret);
    // The events are sent to the eye directly, so the result does not depend on where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w().passwordEye, &enter);
    EXPECT_EQ(w().passwordEdit->echoMode(), QLineEdit::Normal);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w().passwordEye, &leave);
    EXPECT_EQ(w().passwordEdit->echoMode(), QLineEdit::Password);

    // CJK ideographs and a 33rd character are refused by the field.
    w().passwordEdit->clear();
    // Only the ideograph is refused; the letters typed before and after it are taken, which leaves
    // "ab".
    typeText(w().passwordEdit, QString::fromUtf8("a中b"));
    EXPECT_EQ(w().passwordEdit->text(), QStringLiteral("ab"));
    w().passwordEdit->clear();
    QTest::keyClicks(w().passwordEdit, QString(33, QLatin1Char('p')));
    EXPECT_EQ(w().passwordEdit->text().size(), 32);
}

// No key can be made to seal the password with (its folder's place is taken by a file): the
// typed password is refused with a word in the pane, the field keeps it, and the scene file
// keeps the earlier sealed password, byte for byte. Once a key can be made, the field's
// password is stored sealed at the next letter.
TEST_F(ActionPanes, APasswordThatCannotBeSealedIsRefusedAndKeptInTheField)
{
    KXActionCanvasLabel *key = sceneKey(id("system.password"));
    panel->showActionPropertyInspectorWidget(key);
    w().passwordEdit->setFocus();
    typeText(w().passwordEdit, QStringLiteral("first-pw"));
    // The sealed text itself is kept, not the password, because the check below is that this very
    // text stays in the file.
    const QString earlier = storedAction().value("Settings").toObject().value("pastedText").toString();
    ASSERT_TRUE(ActionSecrets::isSealed(earlier));
    // The usual tip is remembered to show first that a refusal changes it and later that a
    // successful save brings it back.
    const QString tip = w().passwordTip->text();

    const QString keyFile = QtAESHandler::keyFilePath();
    const QString blocker = TestEnvironment::currentHome() + QStringLiteral("/not-a-folder");
    ASSERT_FALSE(writeFile(blocker, "a file where the key's folder would be").isEmpty());
    QtAESHandler::setKeyFilePath(blocker + QStringLiteral("/token.key"));
    // The guard covers an early end of the test. In the normal course the path is set back by hand
    // further down, and setting it twice does no harm.
    const auto restore = qScopeGuard([keyFile] { QtAESHandler::setKeyFilePath(keyFile); });
    const QByteArray before = manifestBytes();
    // With everything selected the first letter replaces the old password. From then on each
    // letter tries to store the field's text, and each attempt is refused.
    w().passwordEdit->selectAll();
    typeText(w().passwordEdit, QStringLiteral("second"));
    EXPECT_EQ(w().passwordEdit->text(), QStringLiteral("second")) << "the field keeps what was typed";
    EXPECT_EQ(key->getTextActionText(), QStringLiteral("first-pw")) << "the key keeps its earlier password";
    // Comparing hashes is as strict as comparing the files, but a failure prints two short values
    // instead of two whole scenes.
    EXPECT_EQ(QCryptographicHash::hash(manifestBytes(), QCryptographicHash::Sha256),
              QCryptographicHash::hash(before, QCryptographicHash::Sha256))
        << "the scene file is left as it was";
    EXPECT_EQ(storedAction().value("Settings").toObject().value("pastedText").toString(), earlier);
    EXPECT_NE(w().passwordTip->text(), tip) << "the pane says why";
    // The property marks the tip as a refusal, so the state can be read without comparing
    // translated texts.
    EXPECT_TRUE(w().passwordTip->property("passwordRefused").toBool());
    EXPECT_TRUE(w().passwordTip->isVisibleTo(panel.get()));

    // A key can be made again: the next letter stores the field's whole password, sealed.
    QtAESHandler::setKeyFilePath(keyFile);
    typeText(w().passwordEdit, QStringLiteral("!"));
    EXPECT_EQ(key->getTextActionText(), QStringLiteral("second!"));
    const QString sealed = storedAction().value("Settings").toObject().value("pastedText").toString();
    EXPECT_TRUE(ActionSecrets::isSealed(sealed));
    // Opening the sealed text shows that it holds the whole field, "second!", and not just the
    // letter typed last.
    EXPECT_EQ(ActionSecrets::openText(sealed), QStringLiteral("second!"));
    EXPECT_FALSE(manifestBytes().contains("second"));
    EXPECT_EQ(w().passwordTip->text(), tip);
}

TEST_F(ActionPanes, AnOlderPlainPasswordIsShownAndSealedAtItsNextEdit)
{
    // An older scene held the password in clear.
    KXActionCanvasLabel *key = sceneKey(id("hardware.system.password"), {{"pastedText", "legacy-pw"}});
    panel->showActionPropertyInspectorWidget(key);
    // A value that is not sealed is shown as it stands, so scenes with a plain password stay
    // usable.
    EXPECT_EQ(w().passwordEdit->text(), QStringLiteral("legacy-pw"));
    w().passwordEdit->setFocus();
    // The cursor is put at the end without selecting, so the next letter is added to the password
    // and does not replace it.
    w().passwordEdit->end(false);
    QTest::keyClicks(w().passwordEdit, "!");
    EXPECT_EQ(key->getTextActionText(), QStringLiteral("legacy-pw!"));
    // The scene no longer holds the plain password after one edit. It is the edit that seals it;
    // showing the pane is not what is tested here.
    EXPECT_FALSE(manifestBytes().contains("legacy-pw"));
}

// ---- Sound

TEST_F(ActionPanes, SoundChoicesStopThePlayingSoundAndTheVolumeFollowsIt)
{
    KXActionCanvasLabel *key = sceneKey(id("soundboard.playaudio"),
                                        {{"actionType", 0}, {"fadeType", 0}, {"fadeDuration", 1}, {"outputType", ""},
                                         {"path", ""}, {"volume", 50}});
    // Both spies listen before the pane is shown. Filling sets the slider and the pickers, and
    // neither may stop a playing sound or change its volume.
    QSignalSpy stops(key, &KXActionCanvasLabel::sigStopAudioPlay);
    QSignalSpy volumes(key, &KXActionCanvasLabel::sigAdjustAudioPlayVolume);
    const QByteArray before = manifestBytes();
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_EQ(manifestBytes(), before);
    EXPECT_TRUE(stops.isEmpty());
    EXPECT_TRUE(volumes.isEmpty());
    EXPECT_FALSE(w().fadeDuration->isVisibleTo(panel.get()));
    EXPECT_EQ(w().volume->value(), 50);

    w().volume->setValue(70);
    ASSERT_EQ(volumes.size(), 1);
    EXPECT_EQ(volumes.at(0).at(1).toString(), key->getActionID());
    // The slider counts in percent and is stored that way, while the signal carries a fraction: 70
    // becomes 0.7.
    EXPECT_DOUBLE_EQ(volumes.at(0).at(2).toDouble(), 0.7);
    EXPECT_EQ(key->getSettings(-2).value("volume").toInt(), 70);
    EXPECT_TRUE(stops.isEmpty()) << "the volume does not stop the sound";

    // The second fade type needs a duration, so its picker appears. The first type hides it again
    // further down.
    w().fadeType->pickMenuEntry(w().fadeType->menu()->actions().at(1));
    EXPECT_TRUE(w().fadeDuration->isVisibleTo(panel.get()));
    // The third entry stores the value 3, so the setting holds the duration and not the position
    // in the menu, which is 2.
    w().fadeDuration->pickMenuEntry(w().fadeDuration->menu()->actions().at(2));
    EXPECT_EQ(key->getSettings(-2).value("fadeType").toInt(), 1);
    EXPECT_EQ(key->getSettings(-2).value("fadeDuration").toInt(), 3);
    w().fadeType->pickMenuEntry(w().fadeType->menu()->actions().at(0));
    EXPECT_FALSE(w().fadeDuration->isVisibleTo(panel.get()));
    EXPECT_EQ(key->getSettings(-2).value("fadeDuration").toInt(), 3) << "the duration stays stored";
    // Three picks were made since the pane was shown: a fade type, a duration and the fade type
    // again. The volume change in between adds none.
    EXPECT_EQ(stops.size(), 3);
    for (const QList<QVariant> &stop : stops)
        EXPECT_EQ(stop.at(0).toString(), key->getActionID());

    // A path typed stores every text and names the title.
    QDir().mkpath(TestEnvironment::currentHome() + QStringLiteral("/sounds"));
    // The file has to hold a real sound, since one that cannot be played would be refused and the
    // path would stay empty.
    const QString file = MediaTools::makeTone(TestEnvironment::currentHome() + QStringLiteral("/sounds/bell.mp3"), 0.2);
    nextChoice = file;
    panel->selectAudioFile();
    EXPECT_EQ(key->getSettings(-2).value("path").toString(), file);
    EXPECT_EQ(key->getTitle(0), QStringLiteral("bell"));
    // Sound files have a remembered folder of their own, again with a slash at the end.
    EXPECT_EQ(Utilities::getSelectAudioFilePath(), QDir::toNativeSeparators(QFileInfo(file).path()) + QLatin1Char('/'));
    EXPECT_TRUE(lastFilters.value(0).contains("*.flac"));
}

// A stored volume outside 0 to 100 is shown as the slider's end and stored as shown; one in
// range is shown and leaves the scene file as it was.
TEST_F(ActionPanes, AVolumeOutsideTheSliderIsStoredAsShown)
{
    struct Case
    {
        int stored;
        int shown;
    };
    // 150 is shown as 100 and -20 as 0, and these shown values replace the stored ones. 100 and 35
    // lie within the slider's range, the first right at its end, and must not cause a write.
    for (const Case &c : {Case{150, 100}, Case{-20, 0}, Case{100, 100}, Case{35, 35}}) {
        SCOPED_TRACE(c.stored);
        KXActionCanvasLabel *key = sceneKey(id("soundboard.playaudio"), {{"path", ""}, {"volume", c.stored}});
        QSignalSpy volumes(key, &KXActionCanvasLabel::sigAdjustAudioPlayVolume);
        const QByteArray before = manifestBytes();
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_EQ(w().volume->value(), c.shown);
        // The default of -1 is no value the slider can show, so a missing volume cannot pass for a
        // stored 0.
        EXPECT_EQ(key->getSettings(-2).value("volume").toInt(-1), c.shown);
        if (c.stored == c.shown)
            EXPECT_EQ(manifestBytes(), before);
        else
            EXPECT_EQ(storedAction().value("Settings").toObject().value("volume").toInt(-1), c.shown);
        EXPECT_TRUE(volumes.isEmpty()) << "showing the pane leaves a playing sound as it is";
    }
}

// A typed path is taken when it is entered with Return, without the line break or the blanks
// around it; one that names no playable file is refused with a message, and the key keeps
// its path and title: a missing file, a folder, a name the player does not play, and a file
// with an audio name whose content is no sound (text, noise). A file chosen in the dialog is
// refused alike. Nothing is stored while the path is being typed.
TEST_F(ActionPanes, ATypedSoundPathIsTakenWhenEnteredAndOnlyWhenItCanBePlayed)
{
    KXActionCanvasLabel *key = sceneKey(id("soundboard.playaudio"), {{"path", ""}, {"volume", 50}});
    QStringList refusals;
    // Messages are collected instead of shown, so the test can count them and read which file each
    // one names.
    panel->actionPaneDialogs().tellRefused = [&refusals](const QString &text) { refusals << text; };
    panel->showActionPropertyInspectorWidget(key);
    const QString home = TestEnvironment::currentHome();
    const QString notes = writeFile(home + QStringLiteral("/sounds/notes.txt"), "x");
    const QString text = writeFile(home + QStringLiteral("/sounds/text.mp3"), "not sound\n");
    QByteArray noise;
    // The generator starts from a fixed value, so the file has the same 4096 bytes in each run.
    // The value must not be 0: shifts and exclusive-ors of 0 stay 0, and the file would be
    // silence-like zeros instead of noise.
    quint32 state = 2463534242u;
    for (int i = 0; i < 4096; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        noise.append(char(state & 0xff));
    }
    const QString noisy = writeFile(home + QStringLiteral("/sounds/noise.wav"), noise);
    const QString tone = MediaTools::makeTone(home + QStringLiteral("/sounds/tone.mp3"), 0.2);
    // The order matters: the first row is accepted and gives the key its path and title. The
    // refused rows after it have to leave both in place, which is why each row is compared with
    // the same tone file.
    const struct
    {
        QString typed;
        bool refused;
    } cases[] = {
        {QStringLiteral("  ") + tone + QStringLiteral(" "), false},
        {notes, true},
        {home + QStringLiteral("/sounds/missing.mp3"), true},
        {QStringLiteral(" ") + home + QStringLiteral("/sounds"), true},
        {text, true},
        {noisy, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int refusedBefore = int(refusals.size());
        w().soundPath->clear();
        typeText(w().soundPath, c.typed);
        EXPECT_NE(key->getSettings(-2).value("path").toString(), c.typed) << "nothing is taken while typing";
        // The path is taken at this key press. The blanks around the first row's path are removed
        // here, before the file is looked at.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w().soundPath, &enter);
        EXPECT_EQ(key->getSettings(-2).value("path").toString(), tone);
        // A refused text does not stay in the field: it goes back to the key's path, so what is
        // shown and what is stored agree again.
        EXPECT_EQ(w().soundPath->toPlainText(), tone);
        EXPECT_EQ(key->getTitle(0), QStringLiteral("tone"));
        EXPECT_EQ(int(refusals.size()), refusedBefore + (c.refused ? 1 : 0));
    }
    // The first row was accepted, so the first message belongs to the text file of the second row.
    EXPECT_TRUE(refusals.value(0).contains(notes)) << refusals.value(0).toStdString();
    EXPECT_TRUE(refusals.last().contains(noisy)) << refusals.last().toStdString();

    for (const QString &chosen : {text, noisy}) {
        SCOPED_TRACE(chosen.toStdString());
        // The dialog's choice passes the same check as a typed path, so picking a file is no way
        // around it.
        nextChoice = chosen;
        panel->selectAudioFile();
        EXPECT_EQ(key->getSettings(-2).value("path").toString(), tone);
        EXPECT_EQ(w().soundPath->toPlainText(), tone);
        EXPECT_EQ(key->getTitle(0), QStringLiteral("tone"));
        EXPECT_EQ(storedAction().value("Settings").toObject().value("path").toString(), tone);
    }
    // Five of the typed rows and both choices in the dialog were refused, which makes 7.
    EXPECT_EQ(int(refusals.size()), 7) << "each choice is refused with a message";
}

TEST_F(ActionPanes, ASubActionsSoundIsStoppedByItsOwnId)
{
    KXActionCanvasLabel *key = sceneKey(id("multiactions.routine"));
    // The sub-action has an id of its own, different from the id of the routine's key that holds
    // it.
    key->setMultiActionData(QJsonArray{QJsonObject{{"UUID", id("soundboard.playaudio")}, {"ActionID", "SOUND-ITEM"},
                                                   {"Settings", QJsonObject{{"volume", 50}}},
                                                   {"States", QJsonArray{QJsonObject{}}}}});
    panel->showActionPropertyInspectorWidget(key);
    panel->onShowMultiActionConfigWidget();
    panel->onMultiActionCurrentItemChanged(0, id("soundboard.playaudio"));
    // The signals come from the routine's key, but they have to carry the item's id. With the
    // key's own id the item's sound would play on.
    QSignalSpy stops(key, &KXActionCanvasLabel::sigStopAudioPlay);
    QSignalSpy volumes(key, &KXActionCanvasLabel::sigAdjustAudioPlayVolume);
    w().playType->pickMenuEntry(w().playType->menu()->actions().at(2));
    w().volume->setValue(20);
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops.at(0).at(0).toString(), QStringLiteral("SOUND-ITEM"));
    ASSERT_EQ(volumes.size(), 1);
    EXPECT_EQ(volumes.at(0).at(1).toString(), QStringLiteral("SOUND-ITEM"));
    // The volume goes into the item's settings within the routine, at position 0.
    EXPECT_EQ(key->getMultiActionItemSettingsData(0).value("volume").toInt(), 20);
}

// ---- Website

TEST_F(ActionPanes, TheWebsitePaneStoresTheAddressAndOnlyAPickedBrowser)
{
    const QString browser = writeFile(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)
                                          + QStringLiteral("/surf.desktop"),
                                      "[Desktop Entry]\nType=Application\nName=Surf\nExec=/bin/true %u\nCategories=Network;WebBrowser;\n");
    // The stored browser does not exist, so the pane has to show something else without changing
    // the setting.
    KXActionCanvasLabel *key = sceneKey(id("system.website"), {{"path", "example.org"}, {"browser", "/gone.desktop"}});
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_EQ(w().webUrl->text(), QStringLiteral("example.org"));
    EXPECT_EQ(w().browserBox->currentIndex(), 0);
    // The list of browsers is searched in the background, and the box becomes enabled when the
    // search is over.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return w().browserBox->isEnabled(); }, 20000));
    // The search runs once per program: the first test's applications are the list.
    EXPECT_EQ(w().browserBox->currentIndex(), 0) << "a browser no longer installed shows the default";
    // The box shows the default, yet the stored browser stays: a browser that is installed again
    // later is still the key's choice.
    EXPECT_EQ(key->getSettings(-2).value("browser").toString(), QStringLiteral("/gone.desktop"));
    // The list may have been made by an earlier test and then lacks this entry. The pick is
    // therefore tried only when the entry is found behind the default at position 0.
    const int surf = w().browserBox->findData(browser);
    if (surf > 0) {
        w().browserBox->setCurrentIndex(surf);
        // Qt sends activated only for a choice made by the user and not from setCurrentIndex, so
        // the test sends it itself to act as one.
        emit w().browserBox->activated(surf);
        EXPECT_EQ(key->getSettings(-2).value("browser").toString(), browser);
    }

    w().webUrl->setFocus();
    w().webUrl->clear();
    QTest::keyClicks(w().webUrl, "https://trevix.example/a");
    EXPECT_EQ(key->getSettings(-2).value("path").toString(), QStringLiteral("https://trevix.example/a"));
    // The default of true lets a missing setting pass: typing an address must not switch this
    // option off, but it need not store it.
    EXPECT_TRUE(key->getSettings(-2).value("openInBrowser").toBool(true));
}

// The site's icon is fetched once the address is complete (Return, or a pause in the typing),
// on the port the address names; a failed fetch and a picture of the user's keep the key's icon.
class WebsiteIcons : public ActionPanes
{
protected:
    void SetUp() override
    {
        ActionPanes::SetUp();
        // The website action's own image, which a failed search puts back.
        QJsonArray actions;
        // Every built-in action is listed, named by the last part of its id, but only the website
        // action gets a picture. The name globe.png on a key can thus come from nowhere else.
        for (const QString &action : InspectorDispatch::builtInActionIds()) {
            QJsonObject entry{{"UUID", action}, {"Name", action.section('.', -1)}};
            if (action == id("system.website"))
                entry.insert("States", QJsonArray{QJsonObject{{"Image", "globe.png"}}});
            actions.append(entry);
        }
        installPlugin("com.example.builtins.doVideva", QJsonObject{{"Name", "Built-ins"}, {"Actions", actions}});
        // The probe answers "online" by itself, so the icon search starts even on a machine
        // without a network.
        Downloader::setOnlineProbe([] { return std::optional<bool>(true); });
        KXActionPropertyInspectorLabel::setWebIconRequestTimeout(5000);
        // Connections close after one request, so stopping the server does not have to wait for
        // idle ones.
        server.set_keep_alive_max_count(1);
        // The root address answers with a picture straight away, so a successful fetch is a single
        // request without a page to read.
        server.Get("/", [this](const httplib::Request &request, httplib::Response &response) {
            hit(request.path);
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::magenta);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            response.set_content(bytes.toStdString(), "image/png");
        });
        // Other paths end here and are recorded as well, so an extra request, for instance for a
        // favicon, would show in the list.
        server.set_error_handler([this](const httplib::Request &request, httplib::Response &) { hit(request.path); });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    void TearDown() override
    {
        // Stopping ends the listening thread, and joining it makes sure that no handler uses the
        // fixture's members after they are gone.
        server.stop();
        if (thread.joinable())
            thread.join();
        Downloader::setOnlineProbe(nullptr);
        KXActionPropertyInspectorLabel::setWebIconRequestTimeout(10000);
        ActionPanes::TearDown();
    }
    void hit(const std::string &path)
    {
        // The https attempt reaches this plain server as an unreadable request without a path.
        if (path.empty() || path.front() != '/')
            return;
        // Handlers run on server threads, so both the adding and the copying in seen take this
        // lock.
        std::lock_guard lock(mutex);
        hits << QString::fromStdString(path);
    }
    QStringList seen()
    {
        std::lock_guard lock(mutex);
        return hits;
    }
    // This hides the function of the same name in ActionPanes: the tests of this class ask the key
    // for the picture of its current state instead of reading the first stored state.
    static QString imageOf(KXActionCanvasLabel *key) { return key->getImage(key->getState(-2), false, -2); }
    // Without Return the address is only typed, and the fetch is left to the timer that waits for
    // a pause.
    void type(const QString &address, bool pressReturn)
    {
        w().webUrl->setFocus();
        w().webUrl->clear();
        QTest::keyClicks(w().webUrl, address);
        if (pressReturn)
            QTest::keyClick(w().webUrl, Qt::Key_Return);
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    QStringList hits;
};

TEST_F(WebsiteIcons, OneFetchForTheFinishedAddressOnItsPortAndAFailurePutsBackTheActionsImage)
{
    KXActionCanvasLabel *key = sceneKey(id("system.website"));
    panel->showActionPropertyInspectorWidget(key);
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    type(address, false);
    // Typing alone asks nothing yet.
    EXPECT_TRUE(panel->webIconDebounceTimer()->isActive());
    // The wait has to be shorter than the timer's pause, or the fetch would start on its own
    // before Return is pressed.
    QTest::qWait(50);
    EXPECT_TRUE(seen().isEmpty());
    QTest::keyClick(w().webUrl, Qt::Key_Return);
    // Return takes over from the timer. If the timer ran on, the same address would be fetched a
    // second time, which the single request expected below rules out.
    EXPECT_FALSE(panel->webIconDebounceTimer()->isActive());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([key] { return !imageOf(key).isEmpty(); }, 20000))
        << seen().join(" ").toStdString();
    EXPECT_TRUE(KXActionPropertyInspectorLabel::isWebsiteIconName(imageOf(key))) << imageOf(key).toStdString();
    EXPECT_EQ(seen(), QStringList{"/"}) << "one chain, on the address's port";
    // The site's icon is remembered, since the failing address below has to replace it.
    const QString siteIcon = imageOf(key);

    // A site that cannot be reached (gone, or without an icon): the chain ends with the
    // action's own image, not the previous site's icon.
    int closedPort = 0;
    {
        // Listening briefly yields a free port number. The server is gone at the end of this
        // block, so nothing answers on the port when the address is typed.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    LogCapture logs;
    type(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), false);
    // No Return this time: the pause after the last keystroke starts the fetch.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [] { return !LogCapture::linesWith(QStringLiteral("No website icon found")).isEmpty(); }, 30000))
        << seen().join(' ').toStdString();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return imageOf(key) != siteIcon; }, 5000));
    EXPECT_EQ(imageOf(key), QStringLiteral("globe.png"));
    // A failed fetch concerns the picture alone; the address stays as the user typed it.
    EXPECT_EQ(key->getSettings(-2).value("path").toString(), QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
}

TEST_F(WebsiteIcons, APictureOfTheUsersStaysWhenTheAddressChanges)
{
    KXActionCanvasLabel *key = sceneKey(id("system.website"), {}, QStringLiteral("own.png"));
    panel->showActionPropertyInspectorWidget(key);
    type(QStringLiteral("http://127.0.0.1:%1/").arg(port), true);
    // Nothing should happen here, so there is no event to wait for. The pause gives a request
    // started by mistake time to reach the local server and be recorded.
    QTest::qWait(300);
    EXPECT_TRUE(seen().isEmpty());
    EXPECT_EQ(imageOf(key), QStringLiteral("own.png"));
    // The address is stored although the icon is left alone, so keeping the picture does not mean
    // that the edit was ignored.
    EXPECT_EQ(key->getSettings(-2).value("path").toString(), QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

// ---- Touch-bar cards

class CardPane : public ActionPanes
{
protected:
    void SetUp() override
    {
        ActionPanes::SetUp();
        // One entry is added for each call, so the tests can tell a single message to the plug-in
        // from a repeated one.
        panel->actionPaneDialogs().notifySettings = [this](KXActionCanvasLabel *key) { notified << key; };
        // The placing step is cut in two: picture and target size are recorded at once, and the
        // callback is kept so that a test can finish the step when it chooses.
        panel->actionPaneDialogs().placeCardImage = [this](const QImage &picture, const QSize &target,
                                                           std::function<void(const QImage &)> done) {
            placed << picture;
            targets << target;
            pendingDone = done;
        };
    }

    // A width of 0 leaves the card without a stored width. The strip decides which kind of card it
    // is: with a TolvaneShowWidget the width slider has other steps than without one.
    KXActionCanvasLabel *card(const QJsonObject &settings = {}, int width = 0, QWidget *strip = nullptr)
    {
        KXActionCanvasLabel *key = sceneKey(id("system.hotkey"), settings);
        if (width > 0)
            key->setTouchbarWidth(width);
        key->setManagementWidget(strip);
        key->resize(71, 40);
        return key;
    }

    // A screenshot tool: a script that does what its body says with "$out" the output file.
    QString tool(const QByteArray &body)
    {
        const QString path = TestEnvironment::currentHome() + QStringLiteral("/tool.sh");
        // The loop drops arguments until "-output" comes first, so the file name behind it is the
        // second. It also ends when no arguments are left, in which case the output name is empty.
        writeFile(path, "#!/bin/sh\nwhile [ \"$1\" != \"-output\" ] && [ $# -gt 0 ]; do shift; done\nout=\"$2\"\n" + body + "\n");
        // The script is started as a program, so its owner needs the right to execute it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QList<KXActionCanvasLabel *> notified;
    QList<QImage> placed;
    QList<QSize> targets;
    std::function<void(const QImage &)> pendingDone;
};

TEST_F(CardPane, ViewingACardChangesNothingAndEachChangeTellsThePluginOnce)
{
    TolvaneShowWidget strip(nullptr);
    struct Case
    {
        const char *name;
        int width;
        QWidget *strip;
        int position;
        int maximum;
    };
    // The slider counts steps, not widths: 750 is step 6 on the strip and 354 is step 2 on a
    // Tolvane card. A card without a width shows step 3 or step 0, depending on its kind. The
    // width 99 matches no step and shows 0, but it is not rewritten.
    for (const Case &c : {Case{"strip item without width", 0, nullptr, 3, 6}, Case{"strip item of 750", 750, nullptr, 6, 6},
                          Case{"strip item of another width", 99, nullptr, 0, 6},
                          Case{"Tolvane card without width", 0, &strip, 0, 3},
                          Case{"Tolvane card of 354", 354, &strip, 2, 3}}) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = card({{"borderStyle", 2}, {"borderWidth", 5}, {"borderColor", "#00ff00"}}, c.width, c.strip);
        QSignalSpy refresh(key, &KXActionCanvasLabel::sigUpdateTouchbarWidget);
        const QByteArray before = manifestBytes();
        // A copy of the action is taken before the pane is shown, so a width filled in by the mere
        // viewing would be noticed.
        const ActionData action = key->getActionData();
        panel->showTouchbarSettingWidget(key);
        ASSERT_TRUE(w().cardPane->isVisibleTo(panel.get()));
        EXPECT_EQ(w().cardWidth->value(), c.position);
        EXPECT_EQ(w().cardWidth->maximum(), c.maximum);
        EXPECT_EQ(w().cardBorderStyle->currentIndex(), 2);
        EXPECT_EQ(w().cardBorderWidth->value(), 5);
        EXPECT_EQ(key->getActionData().Width, action.Width) << "viewing keeps the width";
        EXPECT_EQ(manifestBytes(), before);
        EXPECT_TRUE(notified.isEmpty());
        EXPECT_TRUE(refresh.isEmpty());
    }
    KXActionCanvasLabel *key = card({}, 0, &strip);
    panel->showTouchbarSettingWidget(key);
    // Step 1 of a Tolvane card stores the width 231, and the key in the editor becomes a third of
    // that, 77 wide, instead of the 71 it was made with.
    w().cardWidth->setValue(1);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getTouchbarWidth(), 231);
    EXPECT_EQ(storedAction().value("Width").toInt(), 231);
    EXPECT_EQ(key->width(), 77);
    ASSERT_EQ(notified.size(), 1);
    w().cardBorderStyle->setCurrentIndex(4);
    w().cardBorderWidth->setValue(7);
    // The width gave the first message; border style and border width add one each, which makes
    // three.
    EXPECT_EQ(notified.size(), 3);
    EXPECT_EQ(key->getSettings(-2).value("borderStyle").toInt(), 4);
    EXPECT_EQ(key->getSettings(-2).value("borderWidth").toInt(), 7);
    w().cardTransparency->setValue(40);
    EXPECT_EQ(notified.size(), 3) << "the transparency is no plug-in setting";
    EXPECT_EQ(key->getbackgroundTransparency(), 40);

    // A card on the Tolvane strip whose controller is "Card" has no width row.
    KXActionCanvasLabel *cardKey = card({}, 0, &strip);
    cardKey->setController(QStringLiteral("Card"));
    panel->showTouchbarSettingWidget(cardKey);
    EXPECT_FALSE(w().cardWidthRow->isVisibleTo(panel.get()));
    // A null key shows nothing new.
    panel->showTouchbarSettingWidget(nullptr);
    EXPECT_TRUE(w().cardPane->isVisibleTo(panel.get()));
}

// In every language the pane of a strip item shows each border style whole, in the box and in
// its open list, and the texts of its picture buttons whole.
TEST_F(CardPane, EveryLanguageShowsTheBorderStylesAndPictureButtonsWhole)
{
    const auto restoreLanguage = qScopeGuard([] { LanguageUtilities::instance()->setLanguageString(QStringLiteral("en")); });
    for (const char *language : {"ar", "de", "en", "es", "fr", "it", "ja", "ko", "pl", "pt", "ru", "tr", "zh_CN", "zh_HK"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LanguageUtilities::instance()->setLanguageString(QString::fromLatin1(language)));
        // The keys of the last round go before the panel that showed them is replaced. The panel
        // is built anew in each round so that its texts are made in the language just set.
        keys.clear();
        panel = std::make_unique<KXPropertyInspectorWidget>();
        panel->resize(560, 400);
        // The functions set in SetUp belonged to the replaced panel, so the new one needs its own;
        // this one has nothing to count.
        panel->actionPaneDialogs().notifySettings = [](KXActionCanvasLabel *) {};
        panel->show();
        panel->showTouchbarSettingWidget(card());
        QComboBox *box = w().cardBorderStyle;
        ASSERT_TRUE(box->isVisible());
        EXPECT_GE(box->width(), 80);
        for (int i = 0; i < box->count(); ++i) {
            SCOPED_TRACE(box->itemText(i).toStdString());
            box->setCurrentIndex(i);
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.currentText = box->currentText();
            // The style is asked for the part of the box that is left for the text beside the
            // arrow. A text wider than that would be cut, even if the box itself were wide enough.
            const QRect label = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), label.width()) << "the box shows it whole";
        }
        box->showPopup();
        QAbstractItemView *list = box->view();
        // The list gets its final size when it opens, so its width is compared only once it is
        // visible.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([list] { return list->isVisible(); }, 5000));
        for (int i = 0; i < box->count(); ++i) {
            const QModelIndex entry = list->model()->index(i, 0);
            EXPECT_LE(list->sizeHintForIndex(entry).width(), list->viewport()->width())
                << box->itemText(i).toStdString() << ": the open list shows it whole";
        }
        box->hidePopup();
        // The size hint includes the text and the margins, so a button narrower than its hint
        // would cut its label.
        for (QPushButton *button : {w().cardFileButton, w().cardScreenshotButton})
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
    }
}

// A strip item shown in the editor, then its settings opened (the item's gear): the header
// still names its category and action.
TEST_F(CardPane, AnItemsSettingsKeepTheHeaderOfItsAction)
{
    TolvaneShowWidget strip(nullptr);
    KXActionCanvasLabel *key = card({}, 0, &strip);
    panel->showActionPropertyInspectorWidget(key);
    const QString category = panel->categoryLabel()->text();
    const QString name = panel->actionNameLabel()->text();
    // Two empty labels would also be equal, so both texts have to be there before the comparison
    // means anything.
    ASSERT_FALSE(category.isEmpty());
    ASSERT_FALSE(name.isEmpty());
    panel->showTouchbarSettingWidget(key);
    EXPECT_EQ(panel->categoryLabel()->text(), category);
    EXPECT_EQ(panel->actionNameLabel()->text(), name);
}

TEST_F(CardPane, ColoursAreStoredByNameAndACancelledDialogKeepsTheLastOne)
{
    KXActionCanvasLabel *key = card();
    panel->showTouchbarSettingWidget(key);
    QColor answer(0x12, 0xAB, 0xEF);
    QList<QColor> offered;
    // The function holds answer by reference, so assigning a new colour below changes what the
    // next dialog returns.
    panel->actionPaneDialogs().chooseColor = [&](const QColor &initial, const QString &) {
        offered << initial;
        return answer;
    };
    w().cardBorderColorButton->click();
    // The stored name has two lower-case hex digits for each part: 0x12, 0xAB and 0xEF give
    // "#12abef".
    EXPECT_EQ(key->getSettings(-2).value("borderColor").toString(), QStringLiteral("#12abef"));
    // An invalid colour is what a cancelled colour dialog returns.
    answer = QColor();
    w().cardBorderColorButton->click();
    w().cardBorderColorButton->click();
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered.at(2), QColor(0x12, 0xAB, 0xEF)) << "the next dialog starts from the last valid colour";
    // Three dialogs, one message: the two cancelled ones store nothing and tell the plug-in
    // nothing.
    EXPECT_EQ(notified.size(), 1);

    // A background colour replaces the background picture, whose file goes.
    const QString picture = key->getCustomImagesAbsolutePath(QStringLiteral("bg.png"));
    // The picture has to exist as a file and be set on the card, or its removal could not be seen.
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    key->setbackGroundImage(QStringLiteral("bg.png"));
    answer = QColor(Qt::red);
    w().cardColorButton->click();
    EXPECT_FALSE(QFileInfo::exists(picture));
    EXPECT_EQ(key->getbackgroundColor(), QColor(Qt::red));
}

TEST_F(CardPane, AScreenshotIsTakenOnlyFromTheToolsOwnFile)
{
    KXActionCanvasLabel *key = card();
    panel->showTouchbarSettingWidget(key);
    // Another program's marker and picture on the clipboard are never taken.
    auto *planted = new QMimeData;
    planted->setText(QStringLiteral("trevix_screenshot"));
    QImage foreign(4, 4, QImage::Format_RGB32);
    foreign.fill(Qt::magenta);
    planted->setImageData(foreign);
    // The clipboard becomes the owner of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(planted);

    struct Case
    {
        const char *name;
        QByteArray body;
        bool placed;
    };
    // A run counts when the tool ends normally with exit code 0 and has written its file. The
    // first two rows leave out one or both of these, and the third ends the shell by a signal.
    const QList<Case> cases{
        {"no picture (exit 2)", "exit 2", false},
        {"exit 0 without a file", "exit 0", false},
        {"a crash", "kill -SEGV $$", false},
        {"a picture", "cp \"$PICTURE\" \"$out\"; exit 0", true},
    };
    QImage shot(40, 20, QImage::Format_RGB32);
    shot.fill(Qt::cyan);
    const QString shotFile = TestEnvironment::currentHome() + QStringLiteral("/shot.png");
    ASSERT_TRUE(shot.save(shotFile));
    // The script finds the picture through the environment it inherits, so its body needs no path
    // of its own.
    qputenv("PICTURE", QFile::encodeName(shotFile));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        placed.clear();
        panel->actionPaneDialogs().screenshotTool = tool(c.body);
        w().cardScreenshotButton->click();
        // The process is a child of the panel while it runs. Its disappearance below is the sign
        // that the run is over and its result has been dealt with.
        QProcess *process = panel->findChild<QProcess *>();
        ASSERT_NE(process, nullptr);
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return !panel->findChild<QProcess *>(); }, 20000));
        ASSERT_EQ(placed.size(), c.placed ? 1 : 0);
        if (c.placed) {
            EXPECT_EQ(placed.at(0).pixelColor(1, 1), QColor(Qt::cyan));
            // The picture is asked for at twice the key's size in both directions: a key of 71 by
            // 40 calls for 142 by 80.
            EXPECT_EQ(targets.last(), key->size() * 2);
            QImage result(key->size() * 2, QImage::Format_RGB32);
            result.fill(Qt::cyan);
            // Calling the kept function plays the user's confirmation. The card then names a
            // background picture, and the file behind that name has to be readable.
            pendingDone(result);
            const QString name = key->getStates(-2).at(0).toObject().value("backGroundImage").toString();
            EXPECT_FALSE(QImage(key->getCustomImagesAbsolutePath(name)).isNull());
        }
    }
    // The tool ends after another key was selected: its picture is dropped.
    panel->actionPaneDialogs().screenshotTool = tool("sleep 1; cp \"$PICTURE\" \"$out\"; exit 0");
    placed.clear();
    w().cardScreenshotButton->click();
    // The tool sleeps for a second first, so the other key is selected while it is still running.
    panel->showActionPropertyInspectorWidget(sceneKey(id("system.text")));
    EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return !panel->findChild<QProcess *>(); }, 20000));
    EXPECT_TRUE(placed.isEmpty());
}

// The sound file field shows a long path on one line, whole in height: nothing wraps out of
// sight below it, and its letters are not cut.
TEST_F(ActionPanes, TheSoundFileFieldShowsItsPathOnOneWholeLine)
{
    const QString path = QStringLiteral("/home/user/Music/a folder with a rather long name/another one/tone.mp3");
    KXActionCanvasLabel *key = sceneKey(id("soundboard.playaudio"), {{"path", path}, {"volume", 50}});
    panel->resize(730, 400);
    panel->show();
    panel->showActionPropertyInspectorWidget(key);
    QTextEdit *field = w().soundPath;
    ASSERT_TRUE(field->isVisibleTo(panel.get()));
    EXPECT_EQ(field->toPlainText(), path);
    // Lines are counted as laid out, so a wrapped path would give more than 1. The height is
    // compared as well, since one unwrapped line could still be cut by a field that is too low.
    EXPECT_EQ(field->document()->lineCount(), 1);
    EXPECT_LE(field->document()->size().height(), field->viewport()->height()) << "the line fits the field's height";
}
