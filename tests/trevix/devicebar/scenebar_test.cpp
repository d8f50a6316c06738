// The scene bar over real scenes: which scenes get buttons and in which order, the keyboard
// sections of the two keyboard families, reordering, and the scene operations.
#include "devicebarfixture.h"

#include "common/datacachedatabase.h"

#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include "common/languageutilities.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace DeviceBarTest;

namespace {

// Scenes may share a display name, so orders are compared by folder name.
QStringList folderNames(const QList<ProfileInformation> &scenes)
{
    QStringList names;
    for (const ProfileInformation &scene : scenes)
        names << scene.folderName;
    return names;
}

// SQLite's file change counter (offset 24 of the header, big-endian): it moves with every
// transaction that wrote the file.
quint32 cacheChangeCounter()
{
    QFile file(DataCacheDatabase::filePath());
    // Zero stands for a file that cannot be read or is too short; the caller asserts on it, since
    // two failed reads would otherwise look like "nothing written".
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // 28 bytes are just enough to hold the four counter bytes at offsets 24 to 27.
    const QByteArray header = file.read(28);
    if (header.size() < 28)
        return 0;
    // Each byte goes through quint8 first, because a signed char of 0x80 or more would fill the
    // upper bits with ones when widened. Bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258.
    return quint32(quint8(header[24])) << 24 | quint32(quint8(header[25])) << 16 | quint32(quint8(header[26])) << 8
        | quint32(quint8(header[27]));
}

} // namespace

// Six scenes cover the cases of a rebuild: two in the stored order, one of the shown device
// missing from it, two of another device, of which one has the test category, and one without a
// device.
TEST_F(SceneBarTest, RebuildFollowsTheStoredOrderAndBindsScenesOfNoDevice)
{
    const QString model = QStringLiteral("Tazmer");
    const ProfileInformation a = addScene(model, QStringLiteral("SER-A"), QStringLiteral("A"));
    const ProfileInformation b = addScene(model, QStringLiteral("SER-A"), QStringLiteral("B"));
    const ProfileInformation c = addScene(model, QStringLiteral("SER-A"), QStringLiteral("C"));
    const ProfileInformation other = addScene(model, QStringLiteral("SER-B"), QStringLiteral("Other"));
    const ProfileInformation test = addScene(model, QStringLiteral("SER-B"), QStringLiteral("Test"), QString(),
                                             QStringLiteral("TrevixProfileTest"));
    const ProfileInformation loose = addScene(model, QString(), QStringLiteral("Loose"));
    // Stored: B, A and a scene that is gone.
    Utilities::updateDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), model,
                                        {b.folderName, QStringLiteral("gone.riDuzoziv"), a.folderName});
    // Makes C the current scene of this device, so that the selection can be told apart from the
    // fallback to the first button, which would be B.
    Utilities::saveDeviceConfig(model, c.folderName, c.folderPath, QStringLiteral("SER-A"), QString());

    makeBar();
    // B and A come first because they are stored; C, Test and Loose follow in the order they were
    // created. Other is left out as a scene of SER-B, while Test is shown despite the same serial
    // number, owing to its category.
    EXPECT_EQ(buttonTexts(), (QStringList{"B", "A", "C", "Test", "Loose"}));
    // The current scene of the store is selected, third in the column.
    ASSERT_NE(bar->getCurrentClickedButton(), nullptr);
    EXPECT_EQ(bar->getCurrentClickedButton()->text(), QStringLiteral("C"));
    EXPECT_TRUE(bar->getCurrentClickedButton()->isChecked());
    // The stored order keeps the other device's scene and drops the deleted one.
    EXPECT_EQ(storedOrder(model), (QStringList{b.folderName, a.folderName, c.folderName, other.folderName,
                                               test.folderName, loose.folderName}));
    // Six scenes exist, and the one called Other has no button.
    EXPECT_EQ(store->displayedSceneCount(), 5);

    // The scene of no device now belongs to the shown one: list, loaded scene and manifest.
    for (const ProfileInformation &listed : store->getManifestProfileNameList().value(model)) {
        // Looked up by folder name, as the rebuild has changed the serial number the scene was
        // created with.
        if (listed.folderName == loose.folderName) {
            EXPECT_EQ(listed.DeviceSerialNumber, QStringLiteral("SER-A"));
        }
    }
    // Read from the file itself, so a binding that reached only the list in memory would fail
    // here.
    EXPECT_EQ(SceneTest::readJson(QDir(loose.folderPath).filePath(QStringLiteral("manifest.json")))
                  .value(QStringLiteral("DeviceSerialNumber"))
                  .toString(),
              QStringLiteral("SER-A"));
    // The bar's own list matches its buttons and lacks Other, unlike the stored order above, which
    // keeps a place for it.
    EXPECT_EQ(folderNames(bar->getProfileInformationList()),
              (QStringList{b.folderName, a.folderName, c.folderName, test.folderName, loose.folderName}));
}

// Watches the cache file's change counter around each rebuild, since comparing the stored order
// alone could not tell a skipped write from a rewrite of the same order.
TEST_F(SceneBarTest, ARebuildWritesTheOrderOnlyWhenItChanged)
{
    const QString model = QStringLiteral("Tazmer");
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const ProfileInformation a = addScene(model, QStringLiteral("SER-A"), QStringLiteral("A"));
    const ProfileInformation b = addScene(model, QStringLiteral("SER-A"), QStringLiteral("B"));
    // The stored order is already complete, so the first build has nothing to add or drop.
    Utilities::updateDisplayProfileList(edition, model, {b.folderName, a.folderName});
    makeBar();
    ASSERT_EQ(storedOrder(model), (QStringList{b.folderName, a.folderName}));
    struct Case
    {
        const char *what;
        std::function<void()> before;
        bool writes;
        QStringList texts;
    };
    // Filled in by the second step and read by the third, hence declared outside the table and
    // captured by reference.
    ProfileInformation c;
    // The steps build on each other and must stay in this order: the third needs the scene added
    // by the second, and the fourth shows that the third's cleanup was stored, because the same
    // rebuild now writes nothing.
    const QList<Case> cases{
        {"the same scenes again", [] {}, false, {"B", "A"}},
        {"a scene added since", [&] { c = addScene(model, QStringLiteral("SER-A"), QStringLiteral("C")); }, true,
         {"B", "A", "C"}},
        {"a stored scene gone",
         [&] {
             // Only the vanished entry differs from what the rebuild will store, so the button
             // texts stay the same while the order must still be written.
             Utilities::updateDisplayProfileList(edition, model,
                                                 {b.folderName, QStringLiteral("gone.xQ"), a.folderName, c.folderName});
         },
         true, {"B", "A", "C"}},
        {"after that rewrite", [] {}, false, {"B", "A", "C"}},
    };
    for (const Case &step : cases) {
        step.before();
        // Taken after the preparation, whose own writes to the cache would otherwise be counted as
        // the rebuild's.
        const quint32 counter = cacheChangeCounter();
        ASSERT_NE(counter, 0u) << step.what;
        bar->initProfileWidgetDisplay(model);
        EXPECT_EQ(cacheChangeCounter() != counter, step.writes) << step.what;
        EXPECT_EQ(buttonTexts(), step.texts) << step.what;
        // Holds in this test because all its scenes belong to the shown device; with scenes of
        // another device the stored order would be the longer list.
        EXPECT_EQ(storedOrder(model), folderNames(bar->getProfileInformationList())) << step.what;
    }
}

TEST_F(SceneBarTest, WithoutAStoredCurrentSceneTheFirstButtonIsSelectedAndNothingIsAnnounced)
{
    addScene(QStringLiteral("Tazmer"), QStringLiteral("SER-A"), QStringLiteral("A"));
    addScene(QStringLiteral("Tazmer"), QStringLiteral("SER-A"), QStringLiteral("B"));
    makeBar();
    QSignalSpy selected(bar.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
    // The spy can be attached only once the bar exists, so the scenes are built a second time
    // under it to show that a rebuild's own selection sends no signal.
    bar->initProfileWidgetDisplay(QStringLiteral("Tazmer"));
    EXPECT_EQ(bar->getCurrentClickedButton()->text(), QStringLiteral("A"));
    EXPECT_EQ(selected.count(), 0);
    // A click on another button announces it once, and the first becomes the previous one.
    bar->sceneButtons().at(1)->click();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().value<ProfileInformation>().Name, QStringLiteral("B"));
    // The previous button is A although A was selected by the rebuild and not by a click.
    EXPECT_EQ(bar->getPreClickedButton()->text(), QStringLiteral("A"));
    bar->sceneButtons().at(1)->click();
    EXPECT_EQ(selected.count(), 1) << "the current button clicked again";
}

TEST_F(SceneBarTest, ScenesOfNoDeviceStayUnboundInTheEditionThatSharesThem)
{
    // The edition is fixed at build time; its rule is only checked where it is not this one.
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QARNDovrin"))
        GTEST_SKIP() << "this build is the QARNDovrin edition, whose rule for scenes of no device differs";
    addScene(QStringLiteral("Tazmer"), QString(), QStringLiteral("Loose"));
    // Without a serial number there is nothing to bind the scene to. This replaces the SER-A that
    // SetUp() had stored and has to come before the bar is built.
    showDevice(QStringLiteral("Tazmer"), QString());
    makeBar();
    // With no serial number shown, nothing is bound and the scene of no device is shown.
    EXPECT_EQ(buttonTexts(), QStringList{"Loose"});
    // Checks the list entry as well, as the button alone would look the same for a scene that had
    // been bound.
    EXPECT_TRUE(store->getManifestProfileNameList().value(QStringLiteral("Tazmer")).first().DeviceSerialNumber.isEmpty());
}

// Two scenes carry the keyboard mark and the same name, and Office is created before both. This
// shows that the mark decides which scene leads, not the age, and that only the first marked scene
// keeps its special place.
TEST_F(SceneBarTest, VarnokKeyboardSceneLeadsUnderItsHeaderAndASecondOneIsRenamed)
{
    const QString model = QStringLiteral("VarnokPro");
    showDevice(model, QStringLiteral("KB-1"));
    const ProfileInformation office = addScene(model, QStringLiteral("KB-1"), QStringLiteral("Office"));
    const ProfileInformation keyboard =
        addScene(model, QStringLiteral("KB-1"), QStringLiteral("Keyboard"), QString(), QString(), true);
    const ProfileInformation second =
        addScene(model, QStringLiteral("KB-1"), QStringLiteral("Keyboard"), QString(), QString(), true);
    const ProfileInformation plain = addScene(model, QStringLiteral("KB-1"), QStringLiteral("Games"));
    makeBar();

    // Header, keyboard scene, a spacing, the header row, then the others in display order.
    auto *layout = qobject_cast<QVBoxLayout *>(bar->sceneContainer()->layout());
    // The layout positions below are fixed: 0 header, 1 keyboard button, 2 spacing, 3 a nested
    // row. An added item shifts them all.
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->itemAt(0)->widget(), bar->keyboardHeader());
    EXPECT_EQ(qobject_cast<KXRadioButton *>(layout->itemAt(1)->widget())->text(), QStringLiteral("Keyboard"));
    EXPECT_EQ(layout->itemAt(2)->spacerItem()->sizeHint().height(), 36);
    // The fourth item is a layout and not a widget, so widget() would return null for it; its two
    // parts are read through the nested layout.
    ASSERT_NE(layout->itemAt(3)->layout(), nullptr);
    EXPECT_EQ(layout->itemAt(3)->layout()->itemAt(0)->widget(), bar->scenesHeader());
    EXPECT_EQ(layout->itemAt(3)->layout()->itemAt(1)->widget(), bar->sceneWebLink());
    EXPECT_EQ(bar->keyboardHeader()->text(), QStringLiteral("Keyboard Scene"));
    // The renamed second keyboard scene is treated as an ordinary one and stands between Office
    // and Games, where it was created.
    EXPECT_EQ(buttonTexts(), (QStringList{"Keyboard", "Office", "Keyboard_", "Games"}));
    // The leading place is stored too, though Office came first when the scenes were created.
    EXPECT_EQ(storedOrder(model).first(), keyboard.folderName);

    // The second keyboard scene lost its mark and its name on disk and in the list.
    const QJsonObject root = SceneTest::readJson(QDir(second.folderPath).filePath(QStringLiteral("manifest.json")));
    // The mark is taken out of the manifest altogether and not set to false.
    EXPECT_FALSE(root.contains(QStringLiteral("IsKeyBoard")));
    EXPECT_EQ(root.value(QStringLiteral("Name")).toString(), QStringLiteral("Keyboard_"));
    for (const ProfileInformation &listed : store->getManifestProfileNameList().value(model)) {
        if (listed.folderName == second.folderName) {
            EXPECT_EQ(listed.Name, QStringLiteral("Keyboard_"));
        }
    }

    // The keyboard header remembers the scene it leaves; the scenes header goes back to it.
    QSignalSpy selected(bar.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
    // Three announcements follow: Games by this click, Keyboard by its header and Games again by
    // the scenes header. The last is therefore at index 2.
    bar->sceneButtons().at(3)->click(); // Games
    bar->keyboardHeader()->click();
    EXPECT_EQ(bar->getCurrentClickedButton()->text(), QStringLiteral("Keyboard"));
    bar->scenesHeader()->click();
    EXPECT_EQ(bar->getCurrentClickedButton()->text(), QStringLiteral("Games"));
    ASSERT_EQ(selected.count(), 3);
    EXPECT_EQ(selected.at(2).first().value<ProfileInformation>().folderName, plain.folderName);
    Q_UNUSED(office)

    // The keyboard scene cannot be removed.
    QSignalSpy removed(bar.get(), &KXDeviceProfileManageWidget::sigRemoveProfile);
    bar->keyboardHeader()->click();
    // Removal acts on the current button and only sends a request. With the keyboard scene current
    // no request goes out; with Office, at index 1, exactly one does.
    bar->onClickRemoveProfile();
    EXPECT_EQ(removed.count(), 0);
    bar->sceneButtons().at(1)->click();
    bar->onClickRemoveProfile();
    EXPECT_EQ(removed.count(), 1);
}

// The scenes are created as Work, Game, Clock and must appear as Clock, Game, Work. The themes'
// order thus comes from neither creation nor the display names but follows the name tags, with
// TimeTheme before Mini Game.
TEST_F(SceneBarTest, TolvaneThemesStandUnderTheKeyboardHeaderInTheirFixedOrder)
{
    const QString model = QStringLiteral("Tolvane");
    showDevice(model, QStringLiteral("TV-1"));
    addScene(model, QStringLiteral("TV-1"), QStringLiteral("Work"));
    const ProfileInformation game =
        addScene(model, QStringLiteral("TV-1"), QStringLiteral("Game"), QStringLiteral("Mini Game"), QString(), true);
    const ProfileInformation time =
        addScene(model, QStringLiteral("TV-1"), QStringLiteral("Clock"), QStringLiteral("TimeTheme"), QString(), true);
    makeBar();
    EXPECT_EQ(buttonTexts(), (QStringList{"Clock", "Game", "Work"}));
    EXPECT_EQ(bar->keyboardHeader()->text(), QStringLiteral("Keyboard"));
    EXPECT_EQ(bar->scenesHeader()->text(), QStringLiteral("Themes"));
    // The fixed order is stored as well; only the two theme places at the front are compared.
    EXPECT_EQ(storedOrder(model).mid(0, 2), (QStringList{time.folderName, game.folderName}));
}

TEST_F(SceneBarTest, ReorderingMovesOneButtonAndStoresTheOrder)
{
    const QString model = QStringLiteral("Tazmer");
    for (const char *name : {"A", "B", "C", "D"})
        addScene(model, QStringLiteral("SER-A"), QLatin1String(name));
    makeBar();
    struct Move
    {
        int from, to;
        QStringList expected;
    };
    // The target counts after the button is taken out: 0 to 2 turns A B C D into B C D and then B
    // C A D. Equal positions, -1 and 5 change nothing. With four buttons 4 is still accepted and
    // means the end, so B C A D becomes C A D B; 3 to 0 brings B back to the front.
    const QList<Move> moves{
        {0, 2, {"B", "C", "A", "D"}}, {2, 2, {"B", "C", "A", "D"}}, {-1, 0, {"B", "C", "A", "D"}},
        {0, 5, {"B", "C", "A", "D"}}, {0, 4, {"C", "A", "D", "B"}}, {3, 0, {"B", "C", "A", "D"}},
    };
    // Each move starts from the result of the one before, so the rows cannot be reordered or
    // dropped singly.
    for (const Move &move : moves) {
        bar->onAdjustProfileDisplaySequence(move.from, move.to);
        EXPECT_EQ(buttonTexts(), move.expected) << move.from << " to " << move.to;
    }
    // Compared once after all the moves, so the refused ones must have left the bar and the stored
    // order in step as well.
    EXPECT_EQ(folderNames(bar->getProfileInformationList()), storedOrder(model));
}

TEST_F(SceneBarTest, AddRenameRebindAndDeleteKeepTheButtonsInStep)
{
    const QString model = QStringLiteral("Tazmer");
    const ProfileInformation a = addScene(model, QStringLiteral("SER-A"), QStringLiteral("A"));
    const ProfileInformation b = addScene(model, QStringLiteral("SER-A"), QStringLiteral("B"));
    makeBar();
    QSignalSpy selected(bar.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
    QSignalSpy created(bar.get(), &KXDeviceProfileManageWidget::sigCreateProfile);

    ProfileInformation c = addScene(model, QStringLiteral("SER-A"), QStringLiteral("C"));
    // The slots are handed records that name their model in DeviceUUID, so the test sets it on
    // each record before passing it on.
    c.DeviceUUID = model;
    // The second argument decides whether the new scene is selected; with false, A stays current
    // and nothing is announced.
    bar->onAddProfile(c, false);
    EXPECT_EQ(buttonTexts(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(bar->getCurrentClickedButton()->text(), QStringLiteral("A")) << "added unselected";
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(storedOrder(model), (QStringList{a.folderName, b.folderName, c.folderName}));

    ProfileInformation renamed = b;
    renamed.DeviceUUID = model;
    renamed.Name = QStringLiteral("Bee");
    bar->onRenameProfile(renamed);
    EXPECT_EQ(buttonTexts(), (QStringList{"A", "Bee", "C"}));
    renamed.AppIdentifier = QStringLiteral("org.example.editor");
    // The record brings a new name along with the new identifier, to show that this slot takes
    // over the identifier and leaves the button text at "Bee".
    renamed.Name = QStringLiteral("ignored");
    bar->onProfileAppIdentifierChanged(renamed);
    EXPECT_EQ(bar->profileOf(bar->sceneButtons().at(1)).AppIdentifier, QStringLiteral("org.example.editor"));
    EXPECT_EQ(buttonTexts(), (QStringList{"A", "Bee", "C"})) << "a rebinding keeps the text";

    // Deleting the checked scene selects the topmost; an unchecked one changes no selection.
    ProfileInformation gone = a;
    gone.DeviceUUID = model;
    // A is still the checked scene, so its removal moves the selection to Bee, now on top, and
    // announces that once.
    bar->onDeleteProfile(gone);
    EXPECT_EQ(buttonTexts(), (QStringList{"Bee", "C"}));
    ASSERT_EQ(selected.count(), 1);
    // takeFirst() also empties the spy, so the zero expected after the next deletion counts from
    // here.
    EXPECT_EQ(selected.takeFirst().first().value<ProfileInformation>().folderName, b.folderName);
    c.DeviceUUID = model;
    bar->onDeleteProfile(c);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(storedOrder(model), QStringList{b.folderName});
    // This copy still has the old name "B" while the button reads "Bee"; the deletion does not
    // depend on the name.
    ProfileInformation last = b;
    last.DeviceUUID = model;
    bar->onDeleteProfile(last);
    // When the last scene goes, the bar asks for a new one so that the device is not left without
    // any.
    EXPECT_EQ(created.count(), 1);

    // The themed pad has no scene buttons.
    ProfileInformation wimbo = a;
    // Only the model matters here: a record that names this model gets no button, although adding
    // a Tazmer record did.
    wimbo.DeviceUUID = QStringLiteral("Trevix[Wimbo]");
    bar->onAddProfile(wimbo);
    EXPECT_TRUE(buttonTexts().isEmpty());
}

// Goes through copy, paste and delete in one run, because paste is offered only after a copy. The
// store works on both in the background, so the test handles events until each result is there.
TEST_F(SceneBarTest, ContextMenuSelectsFirstAndCopiesAndPastesThroughTheStore)
{
    const QString model = QStringLiteral("Tazmer");
    addScene(model, QStringLiteral("SER-A"), QStringLiteral("A"));
    addScene(model, QStringLiteral("SER-A"), QStringLiteral("B"));
    makeBar();
    QSignalSpy selected(bar.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
    QSignalSpy shared(bar.get(), &KXDeviceProfileManageWidget::sigShareProfile);
    QStringList seen;
    QString choose;
    bool pasteEnabled = true;
    bool shareEnabled = true;
    // Plays the user: it receives the finished menu, notes the entries and their enabled state,
    // and returns the entry whose object name equals choose, or null if there is none. The
    // variables are captured by reference, so changing choose steers the next menu.
    bar->setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
        QAction *chosen = nullptr;
        // Each menu is noted afresh; otherwise the entries of the later ones would pile up behind
        // the first.
        seen.clear();
        for (QAction *action : menu->actions()) {
            seen << action->objectName();
            if (action->objectName() == QLatin1String("pasteScene"))
                pasteEnabled = action->isEnabled();
            if (action->objectName() == QLatin1String("shareScene"))
                shareEnabled = action->isEnabled();
            if (action->objectName() == choose)
                chosen = action;
        }
        return chosen;
    });

    KXRadioButton *second = bar->sceneButtons().at(1);
    choose = QStringLiteral("copyScene");
    bar->showProfileContextMenu(second, QPoint(2, 2));
    EXPECT_EQ(seen, (QStringList{"copyScene", "pasteScene", "deleteScene", "shareScene"}));
    EXPECT_FALSE(pasteEnabled) << "nothing copied yet";
    // The share entry is listed whatever the edition, but can be chosen only in Quenby.
    EXPECT_EQ(shareEnabled, KXCoreConfiguration::getSoftwareUUID() == QLatin1String("Quenby"));
    ASSERT_EQ(selected.count(), 1) << "the scene under the pointer is selected first";
    EXPECT_EQ(bar->getCurrentClickedButton(), second);

    // The copy is offered for pasting once its archive is written; the store imports it.
    ASSERT_TRUE(SceneTest::processEventsUntil(
        [&] { return store->canPasteProfileFromClipboard(model, QStringLiteral("SER-A")); }));
    // Counted after the copy and before the paste, so the one additional scene can only come from
    // the import.
    const int before = int(store->getDeviceSerialNumberProfileNameList(model, QStringLiteral("SER-A")).size());
    choose = QStringLiteral("pasteScene");
    bar->showProfileContextMenu(second, QPoint(2, 2));
    EXPECT_TRUE(pasteEnabled);
    EXPECT_EQ(selected.count(), 1) << "the selected button's menu selects nothing";
    // The import ends after the menu call has returned, hence the wait for exactly one more scene.
    EXPECT_TRUE(SceneTest::processEventsUntil([&] {
        return int(store->getDeviceSerialNumberProfileNameList(model, QStringLiteral("SER-A")).size()) == before + 1;
    }));

    QSignalSpy removed(bar.get(), &KXDeviceProfileManageWidget::sigRemoveProfile);
    choose = QStringLiteral("deleteScene");
    bar->showProfileContextMenu(second, QPoint(2, 2));
    // Choosing delete sends a request with the scene's record, here B, which was selected by the
    // first menu.
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().first().value<ProfileInformation>().Name, QStringLiteral("B"));
    // The share entry was never chosen, so none of the three menus may have sent its signal.
    EXPECT_EQ(shared.count(), 0);
}

TEST_F(SceneBarTest, RenameTrimsAndIgnoresEmptyOrUnchangedNames)
{
    addScene(QStringLiteral("Tazmer"), QStringLiteral("SER-A"), QStringLiteral("Old"));
    makeBar();
    QSignalSpy renamed(bar.get(), &KXDeviceProfileManageWidget::sigRenameProfile);
    struct Answer
    {
        bool accepted;
        QString text;
        QString expected; // empty: nothing emitted
    };
    // The four rows are a name with blanks around it, which is trimmed; blanks alone, which leave
    // nothing; the present name; and a new name in a cancelled dialog. Only the first may send a
    // request.
    const QList<Answer> answers{{true, "  New name  ", "New name"}, {true, "   ", ""}, {true, "Old", ""},
                                {false, "Other", ""}};
    for (const Answer &answer : answers) {
        renamed.clear();
        // Replaces the input dialog: the text goes back through the reference and the return value
        // says whether it was accepted. The text is set even on a refusal, so "Other" shows that
        // the return value counts.
        bar->setTextAsker([&answer](QWidget *, const QString &, const QString &, QString &text) {
            text = answer.text;
            return answer.accepted;
        });
        bar->renameProfileFromContextMenu(bar->sceneButtons().first());
        if (answer.expected.isEmpty()) {
            EXPECT_EQ(renamed.count(), 0) << answer.text.toStdString();
        } else {
            ASSERT_EQ(renamed.count(), 1);
            EXPECT_EQ(renamed.first().first().value<ProfileInformation>().Name, answer.expected);
        }
    }
    EXPECT_EQ(buttonTexts(), QStringList{"Old"}) << "the main window renames the button";
}

// Scenes may share a name: a double click's rename to the name of another scene of the device
// goes through, and a notice that does not block says so.
TEST_F(SceneBarTest, RenamingToAnotherScenesNameSaysSo)
{
    const QString model = QStringLiteral("Tazmer");
    showDevice(model, QStringLiteral("SER-A"));
    addScene(model, QStringLiteral("SER-A"), QStringLiteral("Live"));
    addScene(model, QStringLiteral("SER-A"), QStringLiteral("Talk"));
    makeBar();
    bar->resize(300, 400);
    bar->show();
    // The double click below is sent as real mouse events, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    QSignalSpy renamed(bar.get(), &KXDeviceProfileManageWidget::sigRenameProfile);
    KXRadioButton *talk = nullptr;
    // Finds the button by its scene record; the other buttons leave the result as it was, and null
    // remains if none matches.
    for (KXRadioButton *button : bar->sceneButtons())
        talk = bar->profileOf(button).Name == QStringLiteral("Talk") ? button : talk;
    ASSERT_TRUE(talk);
    bar->setTextAsker([](QWidget *, const QString &, const QString &, QString &text) {
        text = QStringLiteral("Live");
        return true;
    });
    QTest::mouseDClick(talk, Qt::LeftButton);
    // Waits for the signal, as it need not have been sent by the time the double click returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return renamed.count() == 1; }));
    EXPECT_EQ(renamed.first().first().value<ProfileInformation>().Name, QStringLiteral("Live"));
    // findChild() searches below the bar, so the notice has to be its child and keep this object
    // name.
    auto *notice = bar->findChild<QMessageBox *>(QStringLiteral("sceneNameAlsoUsedNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    // The expected text goes through the language lookup, with the typed name put in for %1, so
    // the check is not tied to one language.
    EXPECT_EQ(notice->text(), LanguageUtilities::text("SceneNameAlsoUsed", "此设备的另一个场景也叫“%1”。全部导出时，其文件名会加上编号。")
                                  .arg(QStringLiteral("Live")));
    notice->close();
}

// A click on the scene that is already selected keeps it selected and loads nothing again,
// also for a device with a single scene (no other radio button holds the check) and for a
// scene button added after the bar was built. A double click (the rename road) is two clicks.
TEST_F(SceneBarTest, ClickingTheSelectedSceneKeepsItSelected)
{
    const QString model = QStringLiteral("Tazmer");
    struct Case
    {
        const char *name;
        int scenes;
        bool added;
        bool doubleClick;
    };
    // In the third case the device starts without scenes and gets its only one through
    // onAddProfile(), so the button is not one the bar made while being built.
    const QList<Case> cases{{"the only scene", 1, false, false},
                            {"one of two scenes", 2, false, false},
                            {"a scene added after the build, alone", 0, true, false},
                            {"the only scene, double clicked", 1, false, true}};
    int device = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bar.reset();
        // A serial number of its own for each case keeps the scenes of earlier cases, which remain
        // in the store, off the new bar.
        const QString serial = QStringLiteral("SER-%1").arg(++device);
        showDevice(model, serial);
        for (int i = 0; i < c.scenes; ++i)
            addScene(model, serial, QStringLiteral("S%1").arg(i));
        makeBar();
        if (c.added) {
            ProfileInformation added = addScene(model, serial, QStringLiteral("New"));
            added.DeviceUUID = model;
            // Clears away whatever buttons the bar began with, so that the added scene really
            // stands alone.
            for (KXRadioButton *old : bar->sceneButtons()) {
                ProfileInformation gone = bar->profileOf(old);
                gone.DeviceUUID = model;
                if (gone.folderName != added.folderName)
                    bar->onDeleteProfile(gone);
            }
            bar->onAddProfile(added, true);
        }
        bar->resize(300, 400);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        KXRadioButton *selectedButton = bar->getCurrentClickedButton();
        ASSERT_TRUE(selectedButton);
        ASSERT_TRUE(selectedButton->isChecked());
        // Attached after the bar has made its first selection, so only what the clicks cause is
        // counted.
        QSignalSpy selected(bar.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
        // Declines the rename that the double click leads to, so no dialog waits for an answer and
        // the name stays.
        bar->setTextAsker([](QWidget *, const QString &, const QString &, QString &) { return false; });

        QTest::mouseClick(selectedButton, Qt::LeftButton);
        if (c.doubleClick)
            QTest::mouseDClick(selectedButton, Qt::LeftButton);
        EXPECT_TRUE(selectedButton->isChecked());
        EXPECT_EQ(selected.count(), 0);
        // Counts over all the buttons: a click must neither clear the check nor leave a second
        // button checked.
        int checkedButtons = 0;
        for (KXRadioButton *button : bar->sceneButtons())
            checkedButtons += button->isChecked() ? 1 : 0;
        EXPECT_EQ(checkedButtons, 1);
    }
}

TEST_F(SceneBarTest, CallbackReachesEveryButtonAndVarnokTurnsTheListGrey)
{
    for (const char *name : {"A", "B", "C"})
        addScene(QStringLiteral("Tazmer"), QStringLiteral("SER-A"), QLatin1String(name));
    makeBar();
    int calls = 0;
    // Always returns true, since the counter is raised before the comparison; the loop below can
    // thus tell this callback from an empty one.
    bar->setCallbackFunc([&calls] { return ++calls > 0; });
    for (KXRadioButton *button : bar->sceneButtons())
        EXPECT_TRUE(button->callback() && button->callback()());
    ProfileInformation d = addScene(QStringLiteral("Tazmer"), QStringLiteral("SER-A"), QStringLiteral("D"));
    d.DeviceUUID = QStringLiteral("Tazmer");
    // The callback was set before this button existed, so the bar has to remember it and hand it
    // to later buttons too.
    bar->onAddProfile(d);
    EXPECT_TRUE(bar->sceneButtons().last()->callback());

    // Only the style is switched; the scenes stay those of Tazmer. Going back to Tazmer afterwards
    // shows that the grey does not stick.
    bar->updateDeviceStyle(QStringLiteral("VarnokPro"));
    EXPECT_TRUE(bar->sceneContainer()->styleSheet().contains(QStringLiteral("rgb(150, 150, 150)")));
    bar->updateDeviceStyle(QStringLiteral("Tazmer"));
    EXPECT_TRUE(bar->sceneContainer()->styleSheet().contains(QStringLiteral("rgb(255, 255, 255)")));
    EXPECT_EQ(bar->width(), 200);
}

TEST_F(SceneBarTest, TheEditionChoosesTheLayoutOfTheBar)
{
    for (const char *edition : {"GRAVOS_DECK", "Ondavis", "Quenby"}) {
        // Pointing the configuration at another edition's file switches the edition while the test
        // runs. It has to happen before makeBar(), as the bar is laid out when it is built.
        KXCoreConfiguration::setCoreConfigurationFilePath(
            qEnvironmentVariable("TREVIX_TEST_SOURCE_DIR")
            + QStringLiteral("/trevix/resources/editions/%1/CoreConfiguration.json").arg(QLatin1String(edition)));
        // Stops at once if the file was not taken, since the branches below would then check the
        // wrong layout.
        ASSERT_EQ(KXCoreConfiguration::getSoftwareUUID(), QLatin1String(edition));
        for (const char *name : {"Work", "Games"})
            addScene(QStringLiteral("Tazmer"), QStringLiteral("SER-A"), QLatin1String(name));
        makeBar();
        bar->resize(200, 700);
        bar->show();
        auto *layout = qobject_cast<QVBoxLayout *>(bar->layout());
        ASSERT_NE(layout, nullptr);
        QList<QWidget *> order;
        // Spacings and nested layouts appear as null here, so the comparisons below also fail on
        // an extra item that is no widget.
        for (int i = 0; i < layout->count(); ++i)
            order << layout->itemAt(i)->widget();
        const QString id = QLatin1String(edition);
        if (id == QLatin1String("GRAVOS_DECK")) {
            EXPECT_EQ(order, (QList<QWidget *>{bar->deviceArea(), bar->toolStrip(), bar->sceneScrollArea()}));
            EXPECT_TRUE(bar->equipmentModelPicture()->isHidden());
            EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("#2C2D31")));
        } else if (id == QLatin1String("Ondavis")) {
            EXPECT_EQ(order, (QList<QWidget *>{bar->deviceArea(), bar->sceneScrollArea(), bar->toolStrip()}));
            EXPECT_TRUE(bar->equipmentModelPicture()->isHidden());
            EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("#2C0332")));
        } else {
            // Quenby reverses the order, with the device area at the bottom, and is the one
            // edition of the three that shows the model picture.
            EXPECT_EQ(order, (QList<QWidget *>{bar->sceneScrollArea(), bar->toolStrip(), bar->deviceArea()}));
            EXPECT_EQ(bar->deviceArea()->height(), 288);
            EXPECT_EQ(bar->equipmentModelPicture()->height(), 198);
            EXPECT_FALSE(bar->equipmentModelPicture()->pixmap().isNull()) << "the Tazmer picture";
            EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("#2D2D2D")));
        }
        EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("QPushButton#createProfileButton")));
        // A look at each layout for whoever asks (TREVIX_SCREENSHOT_DIR).
        const QString shots = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            bar->grab().save(shots + QStringLiteral("/scenebar-%1.png").arg(id));
        // The old bar is gone before the next edition is set, so no bar lives through a change of
        // edition.
        bar.reset();
    }
    // The path is shared by the whole process, so tests that run later would otherwise still see
    // Quenby, the last edition of the loop.
    KXCoreConfiguration::setCoreConfigurationFilePath(QString());
}
