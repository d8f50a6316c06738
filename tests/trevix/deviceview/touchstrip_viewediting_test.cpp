// Editing the strip of a simulated Pirrel Pro's device view in control-bar mode: what the
// user drops and pastes reaches the scene file and the device's strip picture.
#include "deviceviewfixture.h"
#include "scenetestsupport.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/touchstripsendthrottle.h"
#include "keys/kxactioncanvaslabel.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>

class TouchStripViewEditing : public DeviceViewTest
{
protected:
    void SetUp() override
    {
        // Starts from a new profile manager, so scenes loaded by earlier tests do not linger.
        KXProfileManager::release();
        KXProfileManager::instance()->setManifestBackupInterval(0);
        sceneName = SceneTest::sceneName(1);
        // Native separators matter because a test compares such a folder, as a string, with the
        // path the strip reports.
        sceneFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(sceneName, SceneTest::basicManifest()));
        ASSERT_FALSE(KXProfileManager::instance()->loadProfile(sceneName).manifest.isEmpty());
        Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), false);
        openView(QStringLiteral("PirrelPro"));
        view->initWidget(QStringLiteral("PirrelPro"), 0);
        ASSERT_NE(view->touchStrip(), nullptr);
        // The send interval is measured on this member, so a test passes it by raising now instead
        // of sleeping. The throttle's timer still needs the event loop.
        view->touchStripThrottle()->setClock([this] { return now; });
        view->loadTouchStripScene(sceneName, sceneFolder);
        // Switched only after the scene is loaded; the change itself sends a picture, which settle
        // lets through and clearRequests then removes from the count.
        view->changePirrelProTouchbarMode(true);
        view->show();
        settle();
        simulated->clearRequests();
    }

    void TearDown() override
    {
        Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), false);
        DeviceViewTest::TearDown();
        // The list is shared by all strips and holds bare pointers. qDeleteAll frees the objects
        // but leaves the pointers in place, so the list has to be emptied as well.
        qDeleteAll(KXActionTouchBarWidget::mimeDataList());
        KXActionTouchBarWidget::mimeDataList().clear();
        KXProfileManager::release();
    }

    // Carries neither ActionID nor Width; the strip has to supply what a stored item needs.
    static QJsonObject hotkeyRecord()
    {
        return QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"Name", "Hotkey"}, {"States", QJsonArray{QJsonObject{}}}};
    }

    static QJsonArray storedItemsOf(const QString &folder)
    {
        // Reads the manifest from disk, not from the profile manager, so it shows what was really
        // saved. A missing key gives an empty object or array, so a scene without a strip reads as
        // having no items.
        return SceneTest::readJson(folder + QStringLiteral("/manifest.json"))
            .value("Actions").toObject().value("touchbar").toObject().value("Actions").toArray();
    }

    QJsonArray storedItems() const { return storedItemsOf(sceneFolder); }

    // Drags a hotkey from the action list onto the strip at a point and drops it there.
    static void dropHotkey(KXActionTouchBarWidget *strip, QPoint at)
    {
        // The strip recognises the drag by the object name and takes the record from the property;
        // no MIME format is set.
        QMimeData mime;
        mime.setObjectName(QStringLiteral("kxAction"));
        mime.setProperty("kxActionData", hotkeyRecord());
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &enter);
        // A failed assertion leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    QString sceneName;
    QString sceneFolder;
    qint64 now = 10000;
};

TEST_F(TouchStripViewEditing, ADropAndAPasteReachTheSceneFileAndTheDevicesStripPicture)
{
    KXActionTouchBarWidget *strip = view->touchStrip();
    now += 100; // past the interval of the picture the mode change sent
    ASSERT_NO_FATAL_FAILURE(dropHotkey(strip, QPoint(20, 10)));

    ASSERT_EQ(strip->getListLable().size(), 1);
    // Checked before the event loop turns again, so the drop must save at once.
    ASSERT_EQ(storedItems().size(), 1);
    EXPECT_EQ(storedItems()[0].toObject().value("UUID").toString(), "com.quenby.trevix.system.hotkey");
    // The picture may be held back by the throttle, so wait for that before counting.
    ASSERT_TRUE(processUntil([&] { return !view->touchStripThrottle()->isPending(); }));
    settle();
    EXPECT_GE(stripPictures(*simulated), 1) << "the new item is shown on the device";

    simulated->clearRequests();
    now += 100;
    QTest::keyClick(strip, Qt::Key_C, Qt::ControlModifier); // the dropped item is selected
    QTest::keyClick(strip, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(strip->getListLable().size(), 2);
    const QJsonArray stored = storedItems();
    ASSERT_EQ(stored.size(), 2);
    // The paste must give the copy an ID of its own. If neither item had one, the two missing
    // values would compare equal and this would fail too.
    EXPECT_NE(stored[0].toObject().value("ActionID"), stored[1].toObject().value("ActionID"));
    ASSERT_TRUE(processUntil([&] { return !view->touchStripThrottle()->isPending(); }));
    settle();
    EXPECT_GE(stripPictures(*simulated), 1);
}

// A scene switch of the device reaches the strip: it shows the new scene's items, and what the
// user drops then is stored in that scene, not in the one shown before.
TEST_F(TouchStripViewEditing, AfterASceneSwitchTheStripShowsAndStoresTheNewScene)
{
    KXActionTouchBarWidget *strip = view->touchStrip();
    const QString otherName = SceneTest::sceneName(2);
    QJsonObject manifest = SceneTest::basicManifest();
    // The other scene already holds one item, which tells it apart from the first scene's empty
    // strip.
    manifest.insert(QStringLiteral("Actions"),
                    QJsonObject{{"touchbar", QJsonObject{{"UUID", "touchbar"}, {"Actions", QJsonArray{hotkeyRecord()}}}}});
    const QString otherFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(otherName, manifest));
    ASSERT_FALSE(KXProfileManager::instance()->loadProfile(otherName).manifest.isEmpty());
    // The view takes the current scene from the stored device settings, so this has to come before
    // initPageWidget.
    Utilities::saveDeviceConfig(QStringLiteral("PirrelPro"), otherName, otherFolder, QStringLiteral("SER0001"), QString());

    view->initPageWidget();
    EXPECT_EQ(strip->getCurrentMainProfilePath(), otherFolder);
    ASSERT_EQ(strip->getListLable().size(), 1);

    // The existing item is 71 pixels wide, so x 200 lies in the free space to its right.
    ASSERT_NO_FATAL_FAILURE(dropHotkey(strip, QPoint(200, 10)));
    // One item from the manifest and one dropped.
    EXPECT_EQ(storedItemsOf(otherFolder).size(), 2);
    EXPECT_TRUE(storedItems().isEmpty()) << "the scene shown before keeps its strip";
}
