// Folder, ring, page, brightness and microphone panes and their tips, on real scene folders
// where they read them.
#include "inspectortestsupport.h"

#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "inputwidgets/kxpagegotoactionselectbutton.h"
#include "inputwidgets/kxshowpagenumcheckbox.h"
#include "scenes/kxprofilemanager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>

namespace {
// Suffixes are ASCII literals, so QLatin1String is enough: id("page.goto") is kBuiltInPrefix
// followed by "page.goto", the UUID form the panel picks its pane by.
QString id(const char *suffix) { return InspectorDispatch::kBuiltInPrefix + QLatin1String(suffix); }
const QString kModel = QStringLiteral("Tazmer");
const QString kSerial = QStringLiteral("SER-A000");
} // namespace

class NavigationPanes : public InspectorTest
{
protected:
    // The order matters: the scene has to exist before the device and serial number are saved and
    // its folder is stored as that device's scene. The last assertion proves that the lookup of
    // the current main scene now leads to this folder, without which the panes would read some
    // other scene or none.
    void SetUp() override
    {
        InspectorTest::SetUp();
        store = KXProfileManager::instance();
        main = store->createProfile(kModel, kSerial);
        ASSERT_FALSE(main.folderName.isEmpty());
        Utilities::saveCurrentDevice(kModel);
        Utilities::saveCurrentSerialNumber(kSerial);
        ASSERT_TRUE(Utilities::saveDeviceConfig(kModel, main.folderName, main.folderPath, kSerial, QString()));
        ASSERT_EQ(KXProfileManager::getCurrentMainKXProfilePath(), main.folderPath);
    }
    // The store goes last, so the base teardown still finds it in place. The pointer in `store` is
    // dead after this, and the next SetUp fetches it anew.
    void TearDown() override
    {
        InspectorTest::TearDown();
        KXProfileManager::release();
    }
    KXProfileManager *store = nullptr;
    ProfileData main;
};

TEST_F(NavigationPanes, FolderCountsTheChildKeysButTheBackKey)
{
    // The folder name returned here is the value that a key of this action holds under
    // "ProfileUUID".
    const ProfileData child = store->createFolderActionProfile(kModel, main.folderName, id("profile.openchild"));
    ASSERT_FALSE(child.folderName.isEmpty());
    ASSERT_TRUE(store->modifyLoadedProfile(child.folderName, child.folderPath, "test", [](QJsonObject &root) {
        // Four keys, one of them the back key, so the pane has to count 4 - 1 = 3. The page key at
        // "0,1" counts like the hotkeys.
        root.insert("Actions", QJsonObject{{"0,0", QJsonObject{{"UUID", id("profile.backtoparent")}}},
                                           {"1,0", QJsonObject{{"UUID", id("system.hotkey")}}},
                                           {"2,0", QJsonObject{{"UUID", id("system.hotkey")}}},
                                           {"0,1", QJsonObject{{"UUID", id("page.next")}}}});
        return true;
    }));
    struct Case
    {
        const char *name;
        QString profile;
        int count;
    };
    // Only a child of the main scene has a count. An empty value, a value that climbs out with
    // "../" and the main scene's own name all give 0, although the last two name a folder that
    // exists.
    const QList<Case> cases{
        {"the child scene", QString(child.folderName), 3},
        {"none stored", QString(), 0},
        {"a path out of the scene", QStringLiteral("../") + main.folderName, 0},
        {"the main scene's own name", main.folderName, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = makeKey(id("profile.openchild"), {{"ProfileUUID", c.profile}});
        panel->showActionPropertyInspectorWidget(key);
        // isVisibleTo asks whether the pane would show together with the panel, so the check does
        // not need the panel on screen.
        EXPECT_TRUE(panel->paneWidget(InspectorDispatch::Pane::Folder)->isVisibleTo(panel.get()));
        // The expected text comes from the same translation lookup, so only the number is pinned
        // down and not the language.
        EXPECT_EQ(panel->folderCountLabel()->text(),
                  LanguageUtilities::instance()->getTranslation("ActionCount", "%1 个项目").arg(c.count));
    }
    // The open button asks the device view to open the child.
    KXActionCanvasLabel *key = makeKey(id("profile.openchild"), {{"ProfileUUID", child.folderName}});
    panel->showActionPropertyInspectorWidget(key);
    // The spies are attached after the key is shown, so they count only what showDirWidget emits.
    QSignalSpy open(key, &KXActionCanvasLabel::doubleClickedFolderAction);
    QSignalSpy tips(key, &KXActionCanvasLabel::sigShowSelectActionTipsWidget);
    panel->showDirWidget();
    EXPECT_EQ(open.size(), 1);
    EXPECT_EQ(tips.size(), 1);
}

TEST_F(NavigationPanes, PageGotoFollowsTheMainScenesPages)
{
    ASSERT_TRUE(store->modifyLoadedProfile(main.folderName, main.folderPath, "test", [&](QJsonObject &root) {
        root.insert("Pages", QJsonObject{{"Current", main.folderName}, {"Pages", QJsonArray{main.folderName, "p2", "p3"}}});
        return true;
    }));
    // A page past the scene's last shows as the first, and the first is stored once the fill
    // is over (what the picker shows is where a press goes).
    const struct
    {
        // The stored number counts pages from 1 and the picker's index from 0, so page 3 is index
        // 2. Page 9 of 3 falls back to index 0 and is rewritten as page 1, while a key with
        // nothing stored also shows index 0 but stays without a number.
        int stored;
        int selected;
        int storedAfter;
    } cases[] = {{0, 0, 0}, {3, 2, 3}, {9, 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Zero stands for a key with no "PageIndex" at all, not for a stored zero.
        KXActionCanvasLabel *key = makeKey(id("page.goto"), c.stored ? QJsonObject{{"PageIndex", c.stored}} : QJsonObject{});
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_TRUE(panel->paneWidget(InspectorDispatch::Pane::Page)->isVisibleTo(panel.get()));
        EXPECT_EQ(panel->pageGotoButton()->count(), 3);
        EXPECT_EQ(panel->pageGotoButton()->getDefaultItemIndex(), c.selected);
        // The correction of a page past the end is put off until the event loop runs. Without this
        // turn of the loop the key could still hold 9.
        QCoreApplication::processEvents();
        EXPECT_EQ(key->getActionData().Settings.value("PageIndex").toInt(0), c.storedAfter);
    }
    KXActionCanvasLabel *key = makeKey(id("page.goto"));
    panel->showActionPropertyInspectorWidget(key);
    // Setting the item and emitting the signal by hand stand for a user's choice. Index 1 has to
    // reach the key as page 2.
    panel->pageGotoButton()->setDefaultItem(1);
    emit panel->pageGotoButton()->sigIndexChanged(1);
    EXPECT_EQ(key->getPageIndex(), 2);
    EXPECT_EQ(panel->showPageNumBox()->text(), LanguageUtilities::instance()->getTranslation("Show page number", "Show page number"));
}

TEST_F(NavigationPanes, TipsBrightnessAndMicrophone)
{
    struct TipCase
    {
        const char *action;
        QString controller;
    };
    // Collects the tips seen so far, so two actions that share a text fail at the second one.
    QStringList tips;
    for (const TipCase &c : {TipCase{"page.indicator", "Keypad"},
                             TipCase{"page.previous", "Keypad"},
                             TipCase{"page.next", "Keypad"},
                             TipCase{"page.change", "Knob"},
                             TipCase{"device.brightness", "Knob"},
                             TipCase{"profile.backtoparent", "Keypad"}}) {
        SCOPED_TRACE(c.action);
        panel->showActionPropertyInspectorWidget(makeKey(id(c.action), {}, c.controller));
        EXPECT_TRUE(panel->actionTipLabel()->isVisibleTo(panel.get()));
        // Each action its own tip.
        const QString text = panel->actionTipLabel()->text();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(tips.contains(text));
        tips << text;
    }

    // A stored -1 has no entry of its own and shows as index 0, yet the key keeps -1. Viewing a
    // brightness key does not correct its value, unlike the page picker above.
    for (const auto &[stored, shown] : {std::pair{-1, 0}, std::pair{1, 1}, std::pair{0, 0}}) {
        KXActionCanvasLabel *key = makeKey(id("device.brightness"), {{"actionIdx", stored}});
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_EQ(panel->brightnessChooser()->getDefaultItemIndex(), shown) << stored;
        EXPECT_EQ(key->getActionData().Settings.value("actionIdx").toInt(), stored);
    }
    KXActionCanvasLabel *key = makeKey(id("device.brightness"));
    panel->showActionPropertyInspectorWidget(key);
    // Index 0 is what a key without settings shows already, so choosing it must not create an
    // "actionIdx". Index 1 is a real change and is stored.
    emit panel->brightnessChooser()->sigIndexChanged(0);
    EXPECT_TRUE(key->getActionData().Settings.isEmpty());
    emit panel->brightnessChooser()->sigIndexChanged(1);
    EXPECT_EQ(key->getActionData().Settings.value("actionIdx").toInt(), 1);

    // The pane itself serves both controllers. Only the row about turning depends on the key being
    // a knob.
    for (const auto &[controller, rotate] : {std::pair{QStringLiteral("Keypad"), false}, std::pair{QStringLiteral("Knob"), true}}) {
        panel->showActionPropertyInspectorWidget(makeKey(id("quickcontrol.microphone"), {}, controller));
        EXPECT_TRUE(panel->paneWidget(InspectorDispatch::Pane::Microphone)->isVisibleTo(panel.get()));
        EXPECT_EQ(panel->microphoneRotateRow()->isVisibleTo(panel.get()), rotate);
    }
    KXActionCanvasLabel *ring = makeKey(id("actionRing"));
    panel->showActionPropertyInspectorWidget(ring);
    EXPECT_TRUE(panel->paneWidget(InspectorDispatch::Pane::ActionRing)->isVisibleTo(panel.get()));
    // The same showDirWidget call that opens a folder above has to emit the ring's signal here, as
    // the kind of the shown key decides.
    QSignalSpy ringOpened(ring, &KXActionCanvasLabel::doubleClickedActionRingAction);
    panel->showDirWidget();
    EXPECT_EQ(ringOpened.size(), 1);
}
