// The interactive background library of a real main window: its Uninstall of a plug-in is the
// program's own removal, so the action list, the download record and the folder all follow;
// its pick is kept in the device's scene.
#include "mainwindowfixture.h"
#include "rightclick.h"
#include "scenetestsupport.h"

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactiontreewidget.h"
#include "appearance/kxbackgroundlibraryelbrin.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/keyinteractionhooks.h"
#include "keys/kxactioncanvaslabel.h"
#include "keyimages/backgroundtoolservices.h"
#include "kxlibrary/custommessagebox.h"
#include "store/kxstorecachehandler.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The same string is the folder name on disk, the key of the store's calls and the value compared
// in the action list, so the three must stay equal.
const QString kFolder = QStringLiteral("com.example.glow.doVideva");

// Stands in for the user at every question box: the texts asked are kept in questions, and the
// reply is whatever answer holds when the box is asked.
class BackgroundLibraryUninstallTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The lambda reads the member at call time, so a test can change its reply between two
        // clicks.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            questions.append(request.text);
            return answer;
        });
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    }

    void TearDown() override
    {
        // The answerer is static and captures this fixture, so it is taken out before the fixture
        // goes.
        CustomMessageBox::setAnswerer({});
        MainWindowTest::TearDown();
    }

    // An installed plug-in whose two actions are interactive backgrounds, with their icons.
    static QString installPlugin()
    {
        const QString folder = Utilities::getTrevixPluginsPath() + "/" + kFolder;
        QJsonArray actions;
        // The identifier is lower-cased while the name and the icon file keep their case: "Waves"
        // gives com.example.glow.waves and images/Waves.png.
        for (const char *name : {"Waves", "Sparks"}) {
            const QString id = QStringLiteral("com.example.glow.") + QString::fromLatin1(name).toLower();
            actions.append(QJsonObject{{"UUID", id},
                                       {"Name", QLatin1String(name)},
                                       {"Icon", QStringLiteral("images/%1.png").arg(QLatin1String(name))},
                                       {"States", QJsonArray{QJsonObject{{"Image", "images/state"}}}}});
            QImage icon(40, 40, QImage::Format_RGB32);
            icon.fill(Qt::magenta);
            QDir().mkpath(folder + "/images");
            icon.save(QStringLiteral("%1/images/%2.png").arg(folder, QLatin1String(name)));
        }
        TestEnvironment::writeFile(folder + "/manifest.json",
                                   QJsonDocument(QJsonObject{{"Name", "Glow"},
                                                             {"Category", "Glow"},
                                                             {"Version", "1.0"},
                                                             {"InteractiveBackground", true},
                                                             {"Actions", actions}})
                                       .toJson());
        return folder;
    }

    // Counts the rows of the plug-in over all groups of the list, whatever group they are in; 0
    // means that the list offers none of its actions.
    int listedRows() const
    {
        int rows = 0;
        KXActionTreeWidget *list = window->actionList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *group = list->topLevelItem(i);
            // The comparison gives a bool, so a matching row adds 1 and any other adds 0.
            for (int j = 0; j < group->childCount(); ++j)
                rows += group->child(j)->data(0, ActionListRoles::PluginFolderRole).toString() == kFolder;
        }
        return rows;
    }

    // The window is looked up among the top-level widgets after the call. The visibility test
    // passes over a library that is closed but still exists; nullptr means that none is showing.
    static KXBackgroundLibraryElbrin *openLibrary()
    {
        BackgroundToolServices::instance().openBackgroundLibrary(true, {});
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *library = qobject_cast<KXBackgroundLibraryElbrin *>(shown); library && library->isVisible())
                return library;
        return nullptr;
    }

    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

} // namespace

TEST_F(BackgroundLibraryUninstallTest, UninstallingFromTheLibraryRemovesThePluginFromTheActionListAtOnce)
{
    const QString folder = installPlugin();
    // The plug-in is on disk and enabled for the fixture's current device before the window is
    // made, so the list can be checked as soon as the window exists.
    ASSERT_TRUE(KXStoreCacheHandler::setPluginEnabledForModel(QStringLiteral("Glow"), kFolder, QStringLiteral("Tazmer"), true));
    makeWindow();
    ASSERT_TRUE(window->actionList());
    // One row for each action of the manifest, Waves and Sparks.
    ASSERT_EQ(listedRows(), 2) << "the installed plug-in is listed";

    KXBackgroundLibraryElbrin *library = openLibrary();
    ASSERT_TRUE(library);
    ASSERT_EQ(library->interactiveThumbnails().size(), 2);

    // Cancelled: nothing goes.
    answer = QMessageBox::Cancel;
    // The press picks the thumbnail that the delete button then acts on. Only one of the two is
    // picked, yet the question is about the whole plug-in.
    QTest::mousePress(library->interactiveThumbnails().at(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(library->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.at(0).contains("Glow"));
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_EQ(listedRows(), 2);

    answer = QMessageBox::Ok;
    // Picked again, so that this click does not depend on whether the selection outlives a
    // cancelled question.
    QTest::mousePress(library->interactiveThumbnails().at(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(library->deleteButton(), Qt::LeftButton);
    // One question from the cancelled try and one from this one; a further question by the main
    // program's own removal would make it 3.
    ASSERT_EQ(questions.size(), 2) << "asked once, by the library";
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Both thumbnails go although only the second was picked, as they belong to one plug-in.
    EXPECT_TRUE(library->interactiveThumbnails().isEmpty());
    EXPECT_EQ(listedRows(), 0) << "the list no longer offers the removed plug-in's actions";
    EXPECT_FALSE(KXStoreCacheHandler::getDeviceArrayByPluginName2(kFolder).contains(QStringLiteral("Tazmer")))
        << "the download record no longer holds the device";
    library->close();
}

// A plug-in background picked in the library of a Grelp key's menu is the action of the
// view's hidden interactive key, stored in the device's main scene at "10,10", and a new start
// gives it back to that key.
TEST_F(BackgroundLibraryUninstallTest, AnInteractiveBackgroundPickedForAGrelpKeyIsStoredInItsSceneAndComesBack)
{
    installPlugin();
    // Enabled for the Grelp here, since SetUp chose another model as the current device.
    ASSERT_TRUE(KXStoreCacheHandler::setPluginEnabledForModel(QStringLiteral("Glow"), kFolder, QStringLiteral("Grelp"), true));
    const QList<KXActionCanvasLabel *> keys = showDeviceKeys(QStringLiteral("Grelp"), QStringLiteral("SER-G1"));
    ASSERT_FALSE(keys.isEmpty());
    const QString entry = LanguageUtilities::text("VideoBackgroundLibrary", QStringLiteral("视频背景库"));
    bool offered = false;
    // The runner gets the menu in place of a user. It triggers the entry while the menu is being
    // run and stops there, so no later action is looked at.
    KXActionCanvasLabel::interactionHooks().setMenuRunner([&](QMenu *menu) {
        for (QAction *action : menu->actions())
            if (action->text() == entry && action->isEnabled()) {
                offered = true;
                action->trigger();
                return;
            }
    });
    rightClick(keys.first());
    // The runner refers to locals of this test, so it is removed before the first check that could
    // leave the function.
    KXActionCanvasLabel::interactionHooks().setMenuRunner({});
    ASSERT_TRUE(offered);
    // openLibrary() is not used here: it would open a library itself and hide that the menu entry
    // had not.
    KXBackgroundLibraryElbrin *library = nullptr;
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<KXBackgroundLibraryElbrin *>(shown); found && found->isVisible())
            library = found;
    ASSERT_TRUE(library);
    ASSERT_FALSE(library->interactiveThumbnails().isEmpty());
    QTest::mousePress(library->interactiveThumbnails().at(0), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(library->applyButton(), Qt::LeftButton);

    // Scene changes may still be waiting to be saved; without the flush the manifest read below
    // could be the older one.
    KXProfileManager::instance()->flushPendingProfileSaves();
    QString name, path;
    Utilities::getDeviceConfig(QStringLiteral("Grelp"), name, path, QStringLiteral("SER-G1"));
    // A missing key at any level yields an empty object, so a scene without the background fails
    // the checks below with empty strings.
    const QJsonObject stored = SceneTest::readJson(path + QStringLiteral("/manifest.json"))
                                   .value(QStringLiteral("Actions")).toObject().value(QStringLiteral("10,10")).toObject();
    // Thumbnail 0 is the manifest's first action, Waves.
    EXPECT_EQ(stored.value(QStringLiteral("UUID")).toString(), QStringLiteral("com.example.glow.waves"));
    EXPECT_FALSE(stored.value(QStringLiteral("ActionID")).toString().isEmpty());

    // The old window is destroyed before the new one is made, so the background found below cannot
    // be a label left over from the first.
    window.reset();
    makeWindow();
    window->connectToDevices();
    KXDeviceDisplayWidget *view = nullptr;
    // The device's widget may appear only after some events. The predicate assigns the pointer and
    // tests it, so view is set once the wait succeeds.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return (view = window->canvas()->getDeviceWidget(QStringLiteral("Grelp"), QStringLiteral("SER-G1"))); }, kWaitMs));
    ASSERT_TRUE(view->getInteractiveBackgroundLabel());
    EXPECT_EQ(view->getInteractiveBackgroundLabel()->getActionUUID(), QStringLiteral("com.example.glow.waves"));
}
