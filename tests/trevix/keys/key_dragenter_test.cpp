// What a key accepts when a drag enters it: action-list entries by controller, pages,
// scenes and model; desktop files by their decoded path; other keys by controller kind.
#include "editingtestsupport.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "devicecontrollertestsupport.h"

#include "keys/keyhost.h"

#include <QFile>
#include <QTemporaryDir>

using namespace KeyTest;

namespace {

class KeyDragEnter : public EditingFixture
{
};

// A view that shows a keyboard scene.
class KeyboardSceneHost : public QObject, public KeyHost
{
public:
    bool isKeyFunctionDisabled() const override { return false; }
    void clearClickStateOfAllKeys() override { ++cleared; }
    void exitFullScreenImageMode() override {}
    LedState ledState() const override { return {}; }
    void setLedState(const LedState &) override {}
    bool showsKeyboardScene() const override { return keyboard; }
    // Public so that a test can switch the scene kind while the device stays the same.
    bool keyboard = true;
    int cleared = 0;
};

} // namespace

// Each row drags one action-list entry onto a fresh key. An entry that names no controllers counts
// as meant for the key pad, so a knob refuses it. Strip items and the dial pad refuse certain type
// IDs, while a key without a device model doesn't refuse the hotkey.
TEST_F(KeyDragEnter, ActionListEntries)
{
    struct Case {
        const char *what;
        const char *model;
        const char *controller;
        // Marks the key as a strip item. The two refused strip rows differ from the accepted one
        // in their type ID alone.
        bool stripItem;
        QJsonObject entry;
        bool accepted;
    };
    const QString hotkey = QStringLiteral("com.quenby.trevix.system.hotkey");
    const Case cases[] = {
        {"no controllers on a key pad key", "Orvo-Lorva", "Keypad", false, listEntry(hotkey), true},
        {"no controllers on a knob", "Orvo-Lorva", "Knob", false, listEntry(hotkey), false},
        {"knob-only action on a key pad key", "Orvo-Lorva", "Keypad", false, listEntry(hotkey, {"Knob"}), false},
        {"knob action on a knob", "Orvo-Lorva", "Knob", false, listEntry(hotkey, {"Keypad", "Knob"}), true},
        {"folder on the dial pad", "Orvo-Hadrix-Dialpod", "Keypad", false,
         listEntry("com.quenby.trevix.profile.openchild"), false},
        {"page goto on the dial pad", "Orvo-Hadrix-Dialpod", "Keypad", false, listEntry("com.quenby.trevix.page.goto"), false},
        {"hotkey on the dial pad", "Orvo-Hadrix-Dialpod", "Keypad", false, listEntry(hotkey), true},
        {"folder on another model", "Orvo-Lorva", "Keypad", false, listEntry("com.quenby.trevix.profile.openchild"), true},
        {"routine on a strip item", "Orvo-Lorva", "Keypad", true, listEntry("com.quenby.trevix.multiactions.routine"), false},
        {"toggle on a strip item", "Orvo-Lorva", "Keypad", true, listEntry("com.quenby.trevix.multiactions.toggle"), false},
        {"hotkey on a strip item", "Orvo-Lorva", "Keypad", true, listEntry(hotkey), true},
        {"action on a key without device", "", "Keypad", false, listEntry(hotkey), true},
    };
    for (const Case &c : cases) {
        auto target = keyAt(QString::fromLatin1(c.model), 2, QString::fromLatin1(c.controller));
        target->setIsTouchbarItem(c.stripItem);
        const auto mime = actionListPayload(c.entry);
        EXPECT_EQ(enter(target.get(), mime.get()), c.accepted) << c.what;
    }
    // None of these refusals tells the user anything, unlike those for pages and scenes in the
    // next test.
    EXPECT_EQ(ruleMessages, 0);
}

// Next, previous and change need a second page, and rotate needs a second scene. A refusal adds
// one rule message: three for the page actions and one for rotate make the 4 checked below.
TEST_F(KeyDragEnter, PageAndSceneActionsNeedTwoOfThemAndSayWhy)
{
    auto target = keyAt("Orvo-Lorva", 1);
    for (const char *uuid : {"com.quenby.trevix.page.next", "com.quenby.trevix.page.previous", "com.quenby.trevix.page.change"}) {
        const auto mime = actionListPayload(listEntry(QString::fromLatin1(uuid)));
        EXPECT_FALSE(enter(target.get(), mime.get())) << uuid;
    }
    // The call returns a reference, so the test sets the count directly without creating scenes on
    // disk.
    store->currentDeviceProfileCount() = 1;
    const auto rotate = actionListPayload(listEntry("com.quenby.trevix.profile.rotate"));
    EXPECT_FALSE(enter(target.get(), rotate.get()));
    EXPECT_EQ(ruleMessages, 4);

    store->currentDeviceProfileCount() = 2;
    // The same payload and the same key as before are accepted now, so the count is read anew at
    // each enter.
    EXPECT_TRUE(enter(target.get(), rotate.get()));
    const QString second = SceneTest::sceneName(2);
    SceneTest::makeSubScene(sceneName, second, SceneTest::basicManifest());
    ASSERT_TRUE(store->modifyLoadedProfile(sceneName, sceneFolder, "test", [&](QJsonObject &root) {
        // Two entries in "Pages" are what lets page.next in. Its acceptance leaves the message
        // count at 4.
        root.insert(QStringLiteral("Pages"), QJsonObject{{"Current", sceneName}, {"Pages", QJsonArray{sceneName, second}}});
        return true;
    }));
    const auto next = actionListPayload(listEntry("com.quenby.trevix.page.next"));
    EXPECT_TRUE(enter(target.get(), next.get()));
    EXPECT_EQ(ruleMessages, 4);
}

// The text of a drag is a URL, and the key has to turn it into the real path before it looks at
// the disk. Files, folders and links are taken on a key pad key; a missing file and a knob are
// refused.
TEST_F(KeyDragEnter, DesktopFilesByTheirDecodedPath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // In a URL a bare "#" starts the fragment, so the name arrives as "a%23b.txt". Looking on disk
    // without decoding would find nothing.
    const QString hashed = folder.path() + QStringLiteral("/a#b.txt");
    const QString blank = folder.path() + QStringLiteral("/my notes.txt");
    const QString accented = folder.path() + QString::fromUtf8("/caf\u00e9.txt");
    for (const QString &path : {hashed, blank, accented})
        ASSERT_TRUE(SceneTest::writeFile(path, "x"));
    const QString dangling = folder.path() + QStringLiteral("/dangling");
    // The target never exists. QFileInfo::exists() follows links and would say no here, so
    // accepting this entry depends on looking at the link itself.
    ASSERT_TRUE(QFile::link(folder.path() + QStringLiteral("/gone"), dangling));
    // The folder's path starts with a slash, which makes the three slashes of a local file URL.
    const QString root = QStringLiteral("file://") + folder.path();

    struct Case {
        QString text;
        const char *controller;
        bool accepted;
        QString path;
        // Expected value of "isCmd" in the dropped action's settings.
        bool link;
    };
    // The row ending in "\r\n" stands for text that still has its line end; the path must come out
    // without it. In the accented name, %C3%A9 are the two UTF-8 bytes of one letter.
    const Case cases[] = {
        {root + QStringLiteral("/a%23b.txt"), "Keypad", true, hashed, false},
        // Blanks and other letters arrive escaped; the key decodes them all.
        {root + QStringLiteral("/my%20notes.txt"), "Keypad", true, blank, false},
        {root + QStringLiteral("/caf%C3%A9.txt\r\n"), "Keypad", true, accented, false},
        {root, "Keypad", true, folder.path(), false},
        {root + QStringLiteral("/dangling"), "Keypad", true, dangling, true},
        {root + QStringLiteral("/missing.txt"), "Keypad", false, QString(), false},
        {root + QStringLiteral("/a%23b.txt"), "Knob", false, QString(), false},
    };
    for (const Case &c : cases) {
        auto target = keyAt("Orvo-Lorva", 3, QString::fromLatin1(c.controller));
        const auto mime = textPayload(c.text);
        EXPECT_EQ(enter(target.get(), mime.get()), c.accepted) << c.text.toStdString();
        // A refused enter leaves nothing to drop, so the path and action checks apply to accepted
        // rows.
        if (!c.accepted)
            continue;
        EXPECT_EQ(target->getFileInformation().sourcePath, c.path) << c.text.toStdString();
        // The drop that follows places the file the enter found; a link opens as a command.
        ASSERT_TRUE(drop(target.get(), mime.get())) << c.text.toStdString();
        EXPECT_TRUE(target->haveAction()) << c.text.toStdString();
        EXPECT_EQ(target->model().settings().action().Settings.value("isCmd").toBool(), c.link)
            << c.text.toStdString();
    }
}

// The payload leads back to the key it came from, and the target judges that key's controller kind
// and action. A knob refuses a key pad key, even one with a plug-in action.
TEST_F(KeyDragEnter, OtherKeysOfTheSameControllerKind)
{
    auto source = keyAt("Orvo-Lorva", 1);
    source->setActionData(pluginAction());
    auto pad = keyAt("Orvo-Lorva", 2);
    auto knob = keyAt("Orvo-Lorva", 3, "Knob");

    QMimeData *payload = keyPayload(source.get());
    EXPECT_FALSE(enter(knob.get(), payload));
    // An accepted enter names the payload "kxActionCanvasLabel"; a refused one leaves the name
    // empty.
    EXPECT_TRUE(payload->objectName().isEmpty());
    EXPECT_TRUE(enter(pad.get(), payload));
    EXPECT_EQ(payload->objectName(), QStringLiteral("kxActionCanvasLabel"));

    // A carousel never goes onto a strip item.
    auto strip = keyAt("Orvo-Lorva", 4);
    strip->setIsTouchbarItem(true);
    EXPECT_TRUE(enter(strip.get(), payload));
    // The payload stays the same while its source key gets another action. The refusal that
    // follows shows that the action is read from the source key at enter time, not from a copy
    // taken when the payload was made.
    source->setActionData(multiActionRecord("LunBo", {}));
    EXPECT_FALSE(enter(strip.get(), payload));

    // A payload without a key behind it, and one without text, come from no key.
    const auto orphan = textPayload(QStringLiteral("kxActionCanvasLabel"));
    EXPECT_FALSE(enter(pad.get(), orphan.get()));
    const auto theme = actionListPayload(listEntry("x"));
    // An object name alone doesn't make a payload a key: this one is named, yet it is refused.
    theme->setObjectName(QStringLiteral("kxTheme"));
    EXPECT_FALSE(enter(pad.get(), theme.get()));
}

// A refusal needs both conditions: the key's own device belongs to the keyboard family, and its
// host shows a keyboard scene. The test changes one at a time and expects the drag to be accepted
// whenever either is missing.
TEST_F(KeyDragEnter, AKeyboardSceneOfTheKeysOwnDeviceRefusesEveryDrag)
{
    // Declared before the two devices that are given its address, so it is destroyed after them.
    KeyboardSceneHost host;
    KXDevice keyboard(nullptr, &host);
    keyboard.setCurrentDeviceUUID(QStringLiteral("VarnokPro"));
    KXActionCanvasLabel key(ControllerTest::controllerOf(&keyboard));
    key.setLocation(2);
    key.setCurrentProfileName(sceneName);
    key.setCurrentProfilePath(sceneFolder);
    static_cast<DeviceViewSceneKey &>(key).resetActionData();
    const auto mime = actionListPayload(listEntry("com.quenby.trevix.system.hotkey"));
    // Whatever device the UI shows: the key's own device decides.
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), QStringLiteral("Orvo-Lorva"));
    EXPECT_FALSE(enter(&key, mime.get()));
    // Device and payload are unchanged, so the flag alone turns the refusal into acceptance.
    host.keyboard = false;
    EXPECT_TRUE(enter(&key, mime.get()));

    // On another family the keyboard flag changes nothing.
    host.keyboard = true;
    KXDevice pad(nullptr, &host);
    pad.setCurrentDeviceUUID(QStringLiteral("Orvo-Lorva"));
    // Moves the same key to the other device with the flag on again, which leaves the device
    // family as the deciding difference.
    static_cast<DeviceViewSceneKey &>(key).setCurrentDevice(ControllerTest::controllerOf(&pad));
    EXPECT_TRUE(enter(&key, mime.get()));
}
