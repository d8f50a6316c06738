/*
 * Drives a device view through page changes, folder descents and returns, and checks after a step
 * which scene the page bar names, which action ids two keys hold and which lines the step wrote to
 * the shared log. The page and folder tests build the scene tree first, show the main scene and
 * clear the log just before the step they measure, so that it holds that step alone. The refresh
 * line comes later, from the event loop, so a test that expects it calls waitForRefresh before
 * reading the log. The last tests work without the tree: they look at a view with nothing stored,
 * at drawn pixels and at the circles of the knobs.
 */
#include "pagesfixture.h"

#include "scenes/kxprofilemanager.h"
#include "sceneeditor/kxpages.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QPushButton>


using namespace PagesTest;

namespace {

// The log lines of one kind, in order.
QStringList linesStarting(const QStringList &log, const QString &prefix)
{
    // Keeps the order of the log, so that a caller can join the result and compare it with the
    // whole log. The match is on the start of the line: "will" takes both the willAppear and the
    // willDisappear lines.
    QStringList out;
    for (const QString &line : log) {
        if (line.startsWith(prefix))
            out.append(line);
    }
    return out;
}

} // namespace

TEST_F(PagesFixture, APageChangeAnnouncesTheOldKeysThenLoadsTheNewOnesThenRefreshes)
{
    buildTree();
    view->onPageChanged(mainName);
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(idAt(first), QStringLiteral("main-1"));
    EXPECT_EQ(idAt(second), QStringLiteral("main-f"));
    // Loading the main scene logs lines of its own, its refresh included. The log is cleared only
    // after that refresh has arrived, or it could land among the lines of the page change.
    log.clear();

    view->gotoNextPage();
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(view->pageBar()->currentPage(), 2);
    EXPECT_EQ(view->pageBar()->getCurrentProfileName(), pageName);
    EXPECT_EQ(idAt(first), QStringLiteral("page-1"));
    // The second page has an action on the first key only, which is why one willAppear is expected
    // below against two willDisappear.
    EXPECT_FALSE(keyAt(second)->haveAction());
    // The log names a key by column and row. Both are read from the key through its PluginEventKey
    // side, so the expected text does not rest on how the coordinates string is written.
    const auto at = [this](const QString &coordinates) {
        return QStringLiteral("%1,%2").arg(static_cast<const PluginEventKey &>(*keyAt(coordinates)).getColumn()).arg(static_cast<const PluginEventKey &>(*keyAt(coordinates)).getRow());
    };
    const QStringList expected{
        QStringLiteral("willDisappear %1 %2 SER0001").arg(kPluginAction, at(first)),
        QStringLiteral("willDisappear %1 %2 SER0001").arg(kFolderAction, at(second)),
        QStringLiteral("willAppear %1 %2 SER0001").arg(kPluginAction, at(first)),
        QStringLiteral("refresh"),
    };
    // Only the first four lines count here. They are joined into one std::string so that a
    // mismatch prints as readable text.
    EXPECT_EQ(log.mid(0, 4).join('\n').toStdString(), expected.join('\n').toStdString());
    // The page shown is stored in the main scene's page list.
    EXPECT_EQ(store->getProfilePages(mainName, mainFolder).value(QStringLiteral("Current")).toString(), pageName);
}

TEST_F(PagesFixture, PageNavigationWrapsAndIgnoresPagesThatDoNotExist)
{
    buildTree();
    ASSERT_EQ(view->pageBar()->pageCount(), 2);
    // With two pages, the first step goes from 1 to 2 and the second wraps from 2 to 1. The step
    // back below wraps the other way, from 1 to 2.
    view->gotoNextPage();
    view->gotoNextPage();
    EXPECT_EQ(view->pageBar()->currentPage(), 1);
    view->gotoPreviousPage();
    EXPECT_EQ(view->pageBar()->currentPage(), 2);
    EXPECT_EQ(idAt(first), QStringLiteral("page-1"));

    // Pages count from 1, so with two pages 0 lies just below the range and 3 just above it. An
    // ignored page must not even announce the old keys as gone, hence the check that the log stays
    // empty.
    for (int page : {0, 3, -1}) {
        log.clear();
        view->gotoPage(page);
        EXPECT_EQ(view->pageBar()->currentPage(), 2) << page;
        EXPECT_TRUE(log.isEmpty()) << page;
    }
    // The page shown already: nothing happens.
    view->gotoPage(2);
    EXPECT_TRUE(log.isEmpty());
    view->gotoPage(1);
    EXPECT_EQ(idAt(first), QStringLiteral("main-1"));
}

TEST_F(PagesFixture, AnEmptyPageNameLoadsNothing)
{
    buildTree();
    view->onPageChanged(mainName);
    log.clear();
    // The main scene is shown first, so that an unchanged main-1 proves the keys were left alone
    // and were not merely empty from the start.
    view->onPageChanged(QString());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(idAt(first), QStringLiteral("main-1"));
}

TEST_F(PagesFixture, APageWithoutManifestEmptiesTheKeysAndKeepsTheCurrentScene)
{
    buildTree();
    view->onPageChanged(mainName);
    // A name of the generated form that has no scene on disk. Unlike an empty name, which changes
    // nothing, it empties the keys, while the page bar goes on naming the main scene.
    const QString missing = SceneTest::sceneName(9);
    view->onPageChanged(missing);
    EXPECT_FALSE(keyAt(first)->haveAction());
    EXPECT_EQ(view->pageBar()->getCurrentProfileName(), mainName);
    // A name that is not a generated scene folder name never leads out of "profiles".
    SceneTest::makeSubScene(mainName, QStringLiteral("x"), manifest(QJsonObject{{first, action(kPluginAction, "evil")}}));
    view->onPageChanged(QStringLiteral("../") + mainName + QStringLiteral("/profiles/x"));
    EXPECT_FALSE(keyAt(first)->haveAction());
}

TEST_F(PagesFixture, FoldersOpenThreeDeepAndReturnOneLevelAtATime)
{
    buildTree();
    view->onPageChanged(mainName);
    ASSERT_TRUE(waitForRefresh());

    // At depth 0 the second key of the main scene opens folderNames[0], whose first key holds
    // folder-0. At depths 1 and 2 the second key of the folder just opened leads one level further
    // down.
    for (int depth = 0; depth < 3; ++depth) {
        log.clear();
        // Sends the signal of a double click with the key's own action data, so the folder opened
        // is the one the loaded scene names, not one the test passes in.
        emit keyAt(second)->doubleClickedFolderAction(keyAt(second)->getActionData());
        ASSERT_TRUE(waitForRefresh()) << depth;
        EXPECT_EQ(view->pageBar()->getCurrentProfileName(), folderNames[depth]);
        EXPECT_EQ(idAt(first), QStringLiteral("folder-%1").arg(depth));
        // Every old key goes first, then the new ones appear, then the device is refreshed.
        const QStringList gone = linesStarting(log, QStringLiteral("willDisappear"));
        const QStringList shown = linesStarting(log, QStringLiteral("willAppear"));
        // Without these two checks a log with nothing but the refresh line would satisfy the
        // comparison below.
        ASSERT_FALSE(gone.isEmpty());
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ((gone + shown + QStringList{QStringLiteral("refresh")}).join('\n').toStdString(),
                  log.join('\n').toStdString());
    }
    EXPECT_FALSE(keyAt(second)->haveAction()); // the deepest folder has no folder key

    // The return action carries no scene name: the view has to find the parent from the scene it
    // shows.
    ActionData back;
    back.UUID = kReturnAction;
    // The view stands in folder 2, so the loop climbs to folder 1 and then to folder 0. The call
    // after the loop climbs from folder 0 to the main scene.
    for (int depth = 1; depth >= 0; --depth) {
        view->displayParentWidget(back, false);
        EXPECT_EQ(view->pageBar()->getCurrentProfileName(), folderNames[depth]);
        EXPECT_EQ(idAt(first), QStringLiteral("folder-%1").arg(depth));
    }
    view->displayParentWidget(back, false);
    EXPECT_EQ(view->pageBar()->getCurrentProfileName(), mainName);
    EXPECT_EQ(idAt(first), QStringLiteral("main-1"));
    // A return from the main scene finds no holder: the main scene stays shown.
    view->displayParentWidget(back, false);
    EXPECT_EQ(view->pageBar()->getCurrentProfileName(), mainName);
    EXPECT_EQ(idAt(first), QStringLiteral("main-1"));
}

TEST_F(PagesFixture, AMissingFolderLeavesTheKeysShownAndAnnouncedAsShown)
{
    buildTree();
    view->onPageChanged(mainName);
    ASSERT_TRUE(waitForRefresh());
    // Removed only after the main scene is loaded: the folder key on screen still names this
    // folder, but there is nothing left to open.
    QDir(mainFolder + QStringLiteral("/profiles/") + folderNames[0]).removeRecursively();
    log.clear();
    view->displayChildWidget(keyAt(second)->getActionData(), false);
    // The keys stay on screen, so no willDisappear may be logged. With one, the plug-ins would
    // take keys for gone that the user still sees.
    EXPECT_TRUE(linesStarting(log, QStringLiteral("will")).isEmpty());
    EXPECT_EQ(idAt(first), QStringLiteral("main-1"));
    EXPECT_EQ(view->pageBar()->getCurrentProfileName(), mainName);
}

TEST_F(PagesFixture, AFolderNameFromAPluginStaysInsideItsFolder)
{
    buildTree();
    view->onPageChanged(mainName);
    // A sentinel scene beside the plug-in's folder that a traversal would reach.
    const QString root = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath());
    // The plug-in's folder and the sentinel are siblings under "plugins", so a single step up from
    // the plug-in's folder is enough to reach the sentinel.
    const QString pluginFolder = root + QStringLiteral("/../plugins/com.example.plugin.doVideva");
    const QString sentinel = root + QStringLiteral("/../plugins/sentinel");
    SceneTest::writeJson(sentinel + QStringLiteral("/manifest.json"), manifest(QJsonObject{{first, action(kPluginAction, "sentinel")}}));
    const QString inner = SceneTest::sceneName(7);
    SceneTest::writeJson(pluginFolder + QLatin1Char('/') + inner + QStringLiteral("/manifest.json"), manifest(QJsonObject{{first, action(kPluginAction, "inner")}}));
    // Ties the action's UUID to the plug-in's folder, which is where the view looks for the scenes
    // this action names.
    lookup.paths.insert(QStringLiteral("com.example.plugin.folder"), pluginFolder);

    struct Case
    {
        QString id;
        bool opens;
    };
    // Seen from the plug-in's folder, "../sentinel" is the sentinel scene, whose key would show
    // the id "sentinel", and ".." is the folder above. Both must leave main-1 on the key. The
    // third name lies directly inside the folder and opens.
    for (const Case &c : {Case{QStringLiteral("../sentinel"), false}, Case{QStringLiteral(".."), false},
                          Case{inner, true}}) {
        // Goes back to the main scene for each case, so that main-1 can stand for a refused name
        // whatever the case before it opened.
        view->onPageChanged(mainName);
        ActionData folder;
        folder.UUID = QStringLiteral("com.example.plugin.folder");
        folder.Settings = QJsonObject{{"ProfileUUID", c.id}};
        view->displayChildWidget(folder, true);
        EXPECT_EQ(idAt(first).toStdString(), c.opens ? "inner" : "main-1") << c.id.toStdString();
    }

    // A folder key of our own scenes takes only a generated name.
    view->onPageChanged(mainName);
    ActionData traversal;
    traversal.UUID = kFolderAction;
    traversal.Settings = QJsonObject{{"ProfileUUID", QStringLiteral("../../") + QStringLiteral("x")}};
    view->displayChildWidget(traversal, false);
    EXPECT_EQ(idAt(first), QStringLiteral("main-1"));
    // Without force, another action type opens nothing.
    log.clear();
    ActionData other;
    other.UUID = QStringLiteral("com.example.plugin.folder");
    // The same name opened above with force, so here the action's type alone decides.
    other.Settings = QJsonObject{{"ProfileUUID", inner}};
    view->displayChildWidget(other, false);
    EXPECT_EQ(idAt(first), QStringLiteral("main-1"));
    EXPECT_TRUE(linesStarting(log, QStringLiteral("will")).isEmpty());
}

TEST_F(PagesFixture, AViewWithoutStoredSceneTakesTheFirstListedOrANewOne)
{
    // Nothing stored and nothing listed: a new scene is made and stored.
    auto fresh = std::make_unique<KXDeviceDisplayWidget>(QLatin1String(kModel), QStringLiteral("SER0042"));
    fresh->initWidget(QLatin1String(kModel), 3);
    fresh->initPageWidget();
    // Name and path are read back from the stored settings of this model and serial, so the page
    // bar is compared with what was saved and the path with the disk.
    QString name;
    QString path;
    Utilities::getDeviceConfig(QLatin1String(kModel), name, path, QStringLiteral("SER0042"));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(fresh->pageBar()->getCurrentMainProfileName(), name);
    EXPECT_TRUE(QFileInfo::exists(path));
}

namespace {

// The lightest and darkest grey of a widget's picture inside rect.
QPair<int, int> greyRange(const QImage &image, const QRect &rect)
{
    // The start values are crossed over, so the first pixel replaces both. An empty rect leaves
    // them as they are, and the difference of 0 - 255 fails a contrast check instead of passing
    // it.
    int lightest = 0;
    int darkest = 255;
    // QRect::bottom() and right() name the last row and column inside the rect, hence <=.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            lightest = qMax(lightest, grey);
            darkest = qMin(darkest, grey);
        }
    }
    return {lightest, darkest};
}

} // namespace

TEST(PageBarLook, PageNumbersAreReadableOnTheDarkBar)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { background-color: #232323; border: none; }")); // the main window's
    auto *pages = new KXPages(&window);
    pages->createButtonAndMenus(2, true);
    window.resize(200, 60);
    // The window has no layout, so the page bar is given its size by hand.
    pages->resize(200, 60);
    // The grab draws the window without showing it. The picture has the window's coordinates, so
    // each button is mapped to the window before its pixels are read.
    const QImage picture = window.grab().toImage();
    const QList<DraggableButton *> buttons = pages->pageButtons();
    ASSERT_EQ(buttons.size(), 2);
    for (QPushButton *button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        // The middle of the button, where its number is drawn, away from the border.
        const QRect inside = QRect(button->mapTo(&window, QPoint(0, 0)), button->size()).adjusted(8, 8, -8, -8);
        const auto [lightest, darkest] = greyRange(picture, inside);
        // A flat area of #232323 gives grey 35 for both values and a difference of 0, so only a
        // number drawn in a clearly different grey passes.
        EXPECT_GT(lightest - darkest, 80) << "the number stands out from its button";
        // Pages count from 1 and the list from 0. The current page's button is held to the
        // contrast alone, as the text colour is checked on the other buttons only.
        if (button != buttons.value(pages->currentPage() - 1)) {
            EXPECT_GT(lightest, 120) << "light text on the dark button";
        }
    }
}

// The circle under a Pirrel Pro knob shows the knob's action of the page shown: a click on a
// page whose knob is empty leaves the circle plain, and going back shows the action again.
TEST_F(PagesFixture, AKnobCircleFollowsThePageShown)
{
    const QString model = QStringLiteral("PirrelPro");
    QString knob;
    {
        // A short-lived view is asked for the storage coordinates of its first knob, because the
        // manifest needs them before the real view can load it.
        KXDeviceDisplayWidget probe{model, QString::fromLatin1(kSerial)};
        probe.initWidget(model, 3);
        for (KXActionCanvasLabel *key : probe.getActionCanvasLabelListRef()) {
            if (key->getController() == QLatin1String("Knob")) {
                knob = static_cast<const DeviceViewSceneKey &>(*key).profileStorageCoordinates();
                break;
            }
        }
    }
    ASSERT_FALSE(knob.isEmpty());
    // Puts this test's model into the manifest; insert replaces a DeviceUUID that is already
    // there.
    const auto pirrelManifest = [&model](const QJsonObject &actions, const QJsonObject &pages) {
        QJsonObject root = manifest(actions, pages);
        root.insert(QStringLiteral("DeviceUUID"), model);
        return root;
    };
    QJsonObject brightness = action(QStringLiteral("com.quenby.trevix.device.brightness"), "knob-1");
    brightness.insert(QStringLiteral("Controller"), QStringLiteral("Knob"));
    const QJsonObject pages{{"Current", mainName}, {"Pages", QJsonArray{mainName, pageName}}};
    mainFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(mainName, pirrelManifest({{knob, brightness}}, pages)));
    SceneTest::makeSubScene(mainName, pageName, pirrelManifest({}, {}));
    ASSERT_FALSE(store->loadProfile(mainName).manifest.isEmpty());
    // Stored before the view below is made: a view that finds nothing stored for its model and
    // serial would not start on this scene.
    Utilities::saveDeviceConfig(model, mainName, mainFolder, QLatin1String(kSerial), QString());

    view = std::make_unique<KXDeviceDisplayWidget>(model, QLatin1String(kSerial));
    view->initWidget(model, 3);
    view->initPageWidget();
    view->resize(900, 400);
    view->show();
    view->onPageChanged(mainName);
    const QList<QLabel *> faces = view->findChildren<QLabel *>(QStringLiteral("knobCircleAction"));
    ASSERT_EQ(faces.size(), 4);
    // Counts the circles that hold a picture: one on the main page, where a single knob has an
    // action, and none on the second page.
    const auto shownFaces = [&faces] {
        return std::count_if(faces.begin(), faces.end(), [](QLabel *face) { return !face->pixmap().isNull(); });
    };
    // The picture need not be there when onPageChanged returns, so the count is polled while
    // events are processed.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shownFaces() == 1; }, 5000)) << "the knob's action is shown";

    const QList<DraggableButton *> buttons = view->pageBar()->pageButtons();
    ASSERT_EQ(buttons.size(), 2);
    buttons.at(1)->click();
    ASSERT_EQ(view->pageBar()->currentPage(), 2);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return shownFaces() == 0; }, 2000))
        << "the second page's knob has no action";

    buttons.at(0)->click();
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return shownFaces() == 1; }, 5000));
}
