/*
 * Adds actions to keys directly, without a drag, and checks the results: records in the scene's
 * pages, signals and plugin events, icon files, and stored state settings. The tests compare the
 * key's model with what is read back from the scene's manifests. The page test first has to
 * register a device and its main scene, since the store finds the pages from that shared state.
 * The application list test feeds the key through global lists in Utilities and follows a template
 * that the store keeps between two additions.
 */
#include "executiontestsupport.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "devicecontrollertestsupport.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace KeyTest;

namespace {

class KeyAddAction : public KeyFixture
{
protected:
    ActionData pageChange() const
    {
        ActionData action;
        action.UUID = QStringLiteral("com.quenby.trevix.page.change");
        action.ActionID = QStringLiteral("pc-1");
        action.States = QJsonArray{QJsonObject{}};
        return action;
    }

    // The key's scene as the current main scene of the device shown, with two more pages.
    QStringList makePages(const QString &model)
    {
        // getAllPageKXProfileNames takes no arguments, so the device, its serial number and its
        // main scene must be recorded before the pages can be asked for.
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(QStringLiteral("SN1"));
        EXPECT_TRUE(Utilities::saveDeviceConfig(model, sceneName, sceneFolder, QStringLiteral("SN1"), QString()));
        QStringList pages{sceneName};
        for (int i = 2; i <= 3; ++i) {
            const QString page = SceneTest::sceneName(i);
            SceneTest::makeSubScene(sceneName, page, SceneTest::basicManifest());
            EXPECT_FALSE(store->loadFolderActionProfile(sceneName, page).manifest.isEmpty());
            pages << page;
        }
        // The order of this list is the order the store is expected to return: the fixture's scene
        // first, then scenes 2 and 3.
        EXPECT_TRUE(store->modifyLoadedProfile(sceneName, sceneFolder, "test", [&](QJsonObject &root) {
            root.insert(QStringLiteral("Pages"), QJsonObject{{"Current", sceneName}, {"Pages", QJsonArray::fromStringList(pages)}});
            return true;
        }));
        return pages;
    }

    // Reads the page's manifest from disk and not from the store. A missing member at any level
    // yields an empty object, so an empty result means that no action is stored there.
    QJsonObject pageAction(const QString &page, const QString &coordinates) const
    {
        return SceneTest::readJson(sceneFolder + QStringLiteral("/profiles/") + page + QStringLiteral("/manifest.json"))
            .value(QStringLiteral("Actions")).toObject().value(coordinates).toObject();
    }
};

} // namespace

TEST_F(KeyAddAction, PageChangeKnobIsWrittenIntoEveryPage)
{
    const QStringList pages = makePages(QStringLiteral("TirsekV25"));
    ASSERT_EQ(store->getAllPageKXProfileNames(), pages);
    auto knob = makeKey(QStringLiteral("TirsekV25"), 1);
    knob->setController(QStringLiteral("Knob"));
    knob->AddAction(pageChange());
    const QString coordinates = knob->getActionData().coordinates;
    EXPECT_FALSE(storedAction(coordinates).isEmpty());
    // The first page is the key's own scene, checked just above, so the loop starts at the second.
    for (const QString &page : pages.mid(1))
        EXPECT_EQ(pageAction(page, coordinates).value(QStringLiteral("UUID")).toString(),
                  QStringLiteral("com.quenby.trevix.page.change")) << page.toStdString();

    // On a key pad the record goes only into the key's own scene.
    auto pad = makeKey(QStringLiteral("TirsekV25"), 2);
    pad->AddAction(pageChange());
    for (const QString &page : pages.mid(1))
        EXPECT_TRUE(pageAction(page, pad->getActionData().coordinates).isEmpty());
}

TEST_F(KeyAddAction, AddingClearsOtherSelectionsAndSelectsTheKey)
{
    // Declared before the view and the key, so it is destroyed after both and outlives the pointer
    // the view was given.
    FakeKeyHost host;
    auto view = std::make_unique<KXDevice>(nullptr, &host);
    view->setCurrentDeviceUUID(QStringLiteral("Orvo-Lorva"));
    KXActionCanvasLabel added(ControllerTest::controllerOf(view.get()));
    // Built without makeKey, so the location and the scene's name and path are set by hand before
    // AddAction.
    added.setLocation(5);
    added.setCurrentProfileName(sceneName);
    added.setCurrentProfilePath(sceneFolder);
    added.setTriggerSlotNumber(1);
    QSignalSpy triggers(&added, &KXActionCanvasLabel::sigActionTrigger);
    QSignalSpy inspector(&added, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget);
    added.AddAction(pluginAction());
    EXPECT_EQ(host.clearedSelections, 1);
    EXPECT_EQ(triggers.count(), 1);
    EXPECT_EQ(inspector.count(), 1);
    EXPECT_TRUE(added.isOnClickStyles());
    // Comparing the whole list also fixes the order and rules out a further event.
    EXPECT_EQ(plugins.eventNames(), (QStringList{"willAppear", "titleParametersDidChange"}));
}

TEST_F(KeyAddAction, ApplicationListWritesIconsAndTheGreyTemplateOnce)
{
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    // The three lists run in parallel and are matched by index: Alpha has a red icon, Beta a null
    // image.
    Utilities::nameList = QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    Utilities::pathList = QStringList{QStringLiteral("/apps/alpha.desktop"), QStringLiteral("/apps/beta.desktop")};
    Utilities::imageList = QList<QImage>{icon, QImage()};
    ActionData launcher;
    launcher.UUID = QStringLiteral("com.quenby.trevix.system.openApps");
    key->AddAction(launcher);

    const QJsonArray applications = key->model().settings().action().Settings.value(QStringLiteral("applications")).toArray();
    ASSERT_EQ(applications.size(), 2);
    EXPECT_EQ(key->model().settings().action().Settings.value(QStringLiteral("appId")).toInt(), 0);
    // The icon's file name is the MD5 of the application's path in hex, so the same path gives the
    // same file name each time.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("/apps/alpha.desktop"), QCryptographicHash::Md5).toHex());
    const QString image = applications.at(0).toObject().value(QStringLiteral("image")).toString();
    EXPECT_TRUE(image.endsWith(digest + QStringLiteral(".jpg")));
    EXPECT_TRUE(QFileInfo::exists(image));
    // Beta is still listed, but its null image leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(applications.at(1).toObject().value(QStringLiteral("image")).toString()));

    const QJsonArray grey = store->appListTemplate().value(QStringLiteral("applications")).toArray();
    ASSERT_EQ(grey.size(), 2);
    const QString greyImage = grey.at(0).toObject().value(QStringLiteral("image")).toString();
    EXPECT_TRUE(greyImage.endsWith(digest + QStringLiteral("_grey.jpg")));
    // The source icon was pure red, so a grey result proves that the colours were converted.
    EXPECT_TRUE(QImage(greyImage).isGrayscale());

    // A second launcher gets the full list; the grey icons and the template stay as they were.
    QFile::remove(greyImage);
    // With the file deleted and the template emptied, a repeat of the grey work would show in one
    // of the two checks below. The launcher's own list must still hold both applications.
    store->appListTemplate() = QJsonObject();
    key->AddAction(launcher);
    EXPECT_EQ(key->model().settings().action().Settings.value(QStringLiteral("applications")).toArray().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(greyImage));
    EXPECT_TRUE(store->appListTemplate().isEmpty());
}

TEST_F(KeyAddAction, BackgroundAndSoftwareSettingsAreStored)
{
    ActionData action = pluginAction();
    // Fixes the place of the record, so the same coordinates find it on disk below.
    action.coordinates = QStringLiteral("3,0");
    key->setThisActionData(action);
    key->setbackgroundColor(QColor(QStringLiteral("#102030")));
    key->setbackgroundTransparency(60);
    key->setThisSoftwareSettings(QJsonObject{{"page", 4}});
    // No save is called between the setters and this read, so each setter has to write its change
    // itself.
    const QJsonObject stored = storedAction(QStringLiteral("3,0"));
    // Colour and transparency belong to the first state, while the software settings sit beside
    // the States list on the action.
    const QJsonObject state = stored.value(QStringLiteral("States")).toArray().at(0).toObject();
    EXPECT_EQ(state.value(QStringLiteral("backgroundColor")).toString(), QStringLiteral("#102030"));
    EXPECT_EQ(state.value(QStringLiteral("transparency")).toInt(), 60);
    EXPECT_EQ(stored.value(QStringLiteral("SoftwareSettings")).toObject().value(QStringLiteral("page")).toInt(), 4);

    // This replaces the whole States list, including the colour stored above. The index passed to
    // setState counts from zero, so 1 selects "two", and the stored record must then hold both
    // states as well as the new index.
    key->model().settings().change(
        [](ActionData &action) { action.States = QJsonArray{QJsonObject{{"Title", "one"}}, QJsonObject{{"Title", "two"}}}; });
    key->setState(1);
    const QJsonObject after = storedAction(QStringLiteral("3,0"));
    EXPECT_EQ(after.value(QStringLiteral("State")).toInt(), 1);
    EXPECT_EQ(after.value(QStringLiteral("States")).toArray().size(), 2);
}
