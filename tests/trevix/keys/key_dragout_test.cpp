// Dragging a key: the drag starts past the drag distance, carries the key and a ".KXAction"
// archive of its action that holds the record, the state images and a folder's sub-scene,
// and never a password.
#include "editingtestsupport.h"

#include "keys/keyactionarchive.h"
#include "zipentries.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

using namespace KeyTest;

namespace {

class KeyDragOut : public EditingFixture
{
protected:
    void TearDown() override
    {
        // The hooks are reached through the class, not through one key, so a runner would stay in
        // place for later tests. It also holds a reference to the test's local Seen, which is gone
        // by now.
        KXActionCanvasLabel::interactionHooks().setKeyDragRunner({});
        EditingFixture::TearDown();
        // The store (and its private folder) goes before the temporary folder is restored.
        temporary.reset();
    }

    // Built with the fixture object, and so in place before SetUp() runs and the store looks for a
    // temporary folder.
    std::unique_ptr<PrivateTemporaryFolder> temporary = std::make_unique<PrivateTemporaryFolder>();

    void press(QWidget *key, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), key->mapToGlobal(QPointF(at)), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(key, &event);
    }
    void move(QWidget *key, QPoint to)
    {
        // A move has no button of its own, so the held left button is passed in the second place,
        // as Qt reports it during a real drag.
        QMouseEvent event(QEvent::MouseMove, QPointF(to), key->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(key, &event);
    }

    // What a drag carried, taken while it runs (the archive goes when the drag ends).
    struct Seen
    {
        int drags = 0;
        QString text;
        QList<QUrl> urls;
        QMap<QString, QByteArray> entries;
        QString archive;
        // Kept for comparison with the key's address; it isn't used once the drag has ended.
        QObject *payloadParent = nullptr;
    };
    // Puts a recorder in place of the real drag, which would wait for the mouse. The recorder
    // copies what it needs, since the drag and its data are valid just while it runs, and answers
    // IgnoreAction as if nothing had taken the drop.
    void recordDrags(Seen &seen)
    {
        KXActionCanvasLabel::interactionHooks().setKeyDragRunner([&seen](QDrag *drag) {
            ++seen.drags;
            seen.text = drag->mimeData()->text();
            seen.urls = drag->mimeData()->urls();
            seen.payloadParent = drag->mimeData()->parent();
            // Without an archive there is no URL, and first() on an empty list isn't allowed.
            // archive and entries then keep their earlier values.
            if (!seen.urls.isEmpty()) {
                seen.archive = seen.urls.first().toLocalFile();
                seen.entries = zipEntries(seen.archive);
            }
            return Qt::IgnoreAction;
        });
    }
};

} // namespace

// The distance is the sum of both axes. From (10,10) to (13,12) is 3 + 2 = 5, below the limit of
// 10. To (16,15) is 6 + 5 = 11, which starts the drag, although the straight line is just about
// 7.8.
TEST_F(KeyDragOut, TheDragStartsPastTheDragDistanceMeasuredAsASum)
{
    Seen seen;
    recordDrags(seen);
    // Fixed here because the default depends on the platform, and the points below are chosen
    // around 10.
    QApplication::setStartDragDistance(10);
    auto key = keyAt("Orvo-Lorva", 2);
    key->setActionData(pluginAction());
    press(key.get(), QPoint(10, 10));
    move(key.get(), QPoint(13, 12));
    EXPECT_EQ(seen.drags, 0);
    move(key.get(), QPoint(16, 15));
    EXPECT_EQ(seen.drags, 1);
    EXPECT_EQ(seen.payloadParent, key.get());
    EXPECT_EQ(seen.text, QStringLiteral("kxActionCanvasLabel"));

    // Neither an empty key, a back key nor a grey placeholder is dragged.
    auto empty = keyAt("Orvo-Lorva", 3);
    auto back = keyAt("Orvo-Lorva", 4);
    back->setActionData(pluginAction("com.quenby.trevix.profile.backtoparent"));
    auto grey = keyAt("Orvo-Lorva", 5);
    grey->setActionData(pluginAction());
    static_cast<DeviceViewSceneKey &>(*grey).setGreyLocked(true);
    // Each is moved by 30 + 30 = 60, far past the limit, so distance can't be what holds the drag
    // back.
    for (KXActionCanvasLabel *still : {empty.get(), back.get(), grey.get()}) {
        press(still, QPoint(10, 10));
        move(still, QPoint(40, 40));
    }
    EXPECT_EQ(seen.drags, 1);
}

// Builds a folder key with a sub-scene on disk, drags it twice and looks into the archive. The
// first drag shows what is packed and what is left out, the second how long an archive lasts.
TEST_F(KeyDragOut, TheArchiveHoldsTheRecordImagesAndFolder)
{
    Seen seen;
    recordDrags(seen);
    const QString child = SceneTest::sceneName(5);
    const QString childFolder = SceneTest::makeSubScene(sceneName, child, SceneTest::basicManifest("Child"));
    SceneTest::writeFile(childFolder + "/Images/inner.png", "inner");
    SceneTest::writeFile(childFolder + "/manifest.json.A.bak", "{}");
    SceneTest::writeFile(sceneFolder + "/Images/icon.png", "icon");
    // Lies exactly where "../secret.png" leads from Images. The file really exists, so its absence
    // from the archive comes from the check on the name and not from a failed read.
    SceneTest::writeFile(sceneFolder + "/secret.png", "outside");

    auto key = keyAt("Orvo-Lorva", 2);
    ActionData folder = pluginAction("com.quenby.trevix.profile.openchild");
    // The slash can't stand in a file name; the archive's name is expected to begin with
    // "My_Folder_".
    folder.Name = QStringLiteral("My/Folder");
    folder.Settings = QJsonObject{{"ProfileUUID", child}};
    // One good image, one name that leads out of Images and one state without an image. The last
    // two must not keep the first from being packed.
    folder.States = QJsonArray{QJsonObject{{"Image", "icon.png"}}, QJsonObject{{"Image", "../secret.png"}},
                               QJsonObject{{"Image", ""}}};
    key->setActionData(folder);
    press(key.get(), QPoint(5, 5));
    move(key.get(), QPoint(50, 50));
    ASSERT_EQ(seen.drags, 1);
    ASSERT_EQ(seen.urls.size(), 1);
    EXPECT_TRUE(QFileInfo(seen.archive).fileName().startsWith("My_Folder_"));
    EXPECT_TRUE(seen.archive.endsWith(".KXAction"));
    // A drop target reads the file after the drag has returned: it stays, in a folder of the
    // user's own, until the next drag.
    const QString firstArchive = seen.archive;
    EXPECT_TRUE(QFileInfo::exists(firstArchive)) << "the archive is there for the drop target";
    EXPECT_EQ(QFile::permissions(QFileInfo(firstArchive).absolutePath()) & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A reference into seen, which the second drag overwrites, so these checks have to come before
    // it.
    const QMap<QString, QByteArray> &entries = seen.entries;
    ASSERT_TRUE(entries.contains("manifest.json")) << entries.keys().join(' ').toStdString();
    const ActionData record(QJsonDocument::fromJson(entries.value("manifest.json")).object());
    EXPECT_EQ(record.UUID, folder.UUID);
    EXPECT_EQ(entries.value("Images/icon.png"), QByteArray("icon"));
    for (const QString &name : entries.keys())
        EXPECT_FALSE(name.contains("secret")) << "a name leading out of Images is skipped: " << name.toStdString();
    const QString inner = QStringLiteral("profiles/") + child;
    EXPECT_TRUE(entries.contains(inner + "/manifest.json"));
    EXPECT_EQ(entries.value(inner + "/Images/inner.png"), QByteArray("inner"));
    // The backup beside the child's manifest is on disk but isn't packed.
    EXPECT_FALSE(entries.contains(inner + "/manifest.json.A.bak"));

    press(key.get(), QPoint(5, 5));
    move(key.get(), QPoint(50, 50));
    ASSERT_EQ(seen.drags, 2);
    EXPECT_TRUE(QFileInfo::exists(seen.archive));
    EXPECT_FALSE(QFileInfo::exists(firstArchive)) << "the next drag replaces the archive";
}

// Calls the archive builder directly, once for a password key and once for a folder whose
// sub-scene contains one. In both cases the text has to be gone from what is written, so the
// second case depends on cleaning the nested manifest as well.
TEST_F(KeyDragOut, PasswordsNeverLeave)
{
    const QString child = SceneTest::sceneName(6);
    QJsonObject childManifest = SceneTest::basicManifest();
    childManifest.insert("Actions", QJsonObject{{"0,0", QJsonObject{{"UUID", "com.quenby.trevix.system.password"},
                                                                     {"Settings", QJsonObject{{"pastedText", "hunter2"}}}}}});
    SceneTest::makeSubScene(sceneName, child, childManifest);

    QTemporaryDir work;
    ActionData password = pluginAction("com.quenby.trevix.system.password");
    password.Settings = QJsonObject{{"pastedText", "plain-old"}, {"isSendingEnter", true}};
    KeyActionArchive::Source source{password, sceneFolder, sceneFolder};
    KeyActionArchive::Result result = KeyActionArchive::build(source, work.path() + "/a", QDateTime::currentDateTime(), 5000);
    ASSERT_FALSE(result.archivePath.isEmpty());
    QByteArray all;
    // Searches the unpacked entries, because compression could hide the text in the raw archive.
    for (const QByteArray &data : zipEntries(result.archivePath))
        all += data;
    EXPECT_FALSE(all.contains("plain-old"));
    // The text goes, but the key's other settings stay.
    EXPECT_TRUE(all.contains("isSendingEnter"));

    ActionData folder = pluginAction("com.quenby.trevix.profile.openchild");
    folder.Settings = QJsonObject{{"ProfileUUID", child}};
    source.action = folder;
    result = KeyActionArchive::build(source, work.path() + "/b", QDateTime::currentDateTime(), 5000);
    ASSERT_FALSE(result.archivePath.isEmpty());
    const QMap<QString, QByteArray> entries = zipEntries(result.archivePath);
    // Must come first: value() gives an empty array for a missing entry, and the check after it
    // would then pass without having looked at anything.
    ASSERT_TRUE(entries.contains("profiles/" + child + "/manifest.json"));
    EXPECT_FALSE(entries.value("profiles/" + child + "/manifest.json").contains("hunter2"));
}

TEST_F(KeyDragOut, ArchiveNames)
{
    const QDateTime when(QDate(2024, 3, 2), QTime(14, 5, 9));
    // The time is written as year, month, day, hour, minute and second with leading zeros:
    // 14:05:09 on 2 March 2024 gives 20240302140509.
    EXPECT_EQ(KeyActionArchive::archiveFileName("Open App", when), QStringLiteral("Open App_20240302140509.KXAction"));
    // Both the slash and the null character become "_", one for one, so "a/b", null, "c" gives
    // "a_b_c".
    EXPECT_EQ(KeyActionArchive::archiveFileName(QStringLiteral("a/b") + QChar(0) + "c", when),
              QStringLiteral("a_b_c_20240302140509.KXAction"));
}

TEST_F(KeyDragOut, WithoutAPackedArchiveTheDragOffersNoFile)
{
    Seen seen;
    recordDrags(seen);
    auto key = keyAt("Orvo-Lorva", 2);
    ActionData action = pluginAction();
    // No file system takes a name this long: the archive cannot be written.
    action.Name = QString(300, QLatin1Char('x'));
    key->setActionData(action);
    press(key.get(), QPoint(5, 5));
    move(key.get(), QPoint(50, 50));
    ASSERT_EQ(seen.drags, 1) << "the drag inside the program still runs";
    // The recorder still saw a drag, so a failed archive costs the file for outside targets but
    // not the drag itself.
    EXPECT_TRUE(seen.urls.isEmpty());
}
