// Keys of a shown device reaching the inspector and the multi-action editor, the commands of
// the panes, the stored action visibility, the restored-scenes notice, the small widgets.
#include "droptestsupport.h"
#include "mainwindowfixture.h"

#include "actionlist/kxactionstatedatabasemanager.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "actionlist/actionlistroles.h"
#include "actionlist/imagebtnbox.h"
#include "appearance/kxiconlibrary.h"
#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxlightknolabel.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/actionpanewidgets.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "inspector/streamingpanehosts.h"
#include "keyimages/keypacketcounter.h"
#include "model/actiondata.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/custommessagebox.h"
#include "inspector/kxtextedit.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactiondelaysconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactiontriggerwidget.h"
#include "pluginmanager/kxpluginmanager.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QJsonArray>
#include <QMimeData>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <thread>

namespace {

// Writes the given bytes as they are, so a caller decides through the JSON it passes what name a
// scene has. The restored-scenes test below uses that to make a scene with an empty Name and one
// nested in another scene's folder.
void writeScene(const QString &folder, const QByteArray &manifest)
{
    TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), manifest);
}

} // namespace

// Adds nothing to its base and only gives these tests a suite name of their own. They get a window
// through showPadKeys() or showDeviceKeys(), while the tests that sit directly on MainWindowTest
// call makeWindow() themselves.
class KeyWiringTest : public MainWindowTest
{
};

// Fires the keys' signals directly, so this covers only the way from signal to editor and back.
// The next test covers the way from the mouse to the signal.
TEST_F(KeyWiringTest, DoubleClickedMultiActionKeysOpenTheirEditorAndTheEditorReturnsToTheCanvas)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    // An assertion rather than an expectation, because keys.at(1) below must not be reached with a
    // shorter list.
    ASSERT_GE(keys.size(), 2);
    KXPropertyInspectorWidget *inspector = window->inspector();
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    // A child of a hidden window reports isVisible() as false whatever its own state, so the
    // checks below mean something only once the window is on screen.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // One row for each signal: the signal to fire, the editor kind it must select, and whether the
    // interval row belongs to that kind. Only the carousel row expects the interval fields.
    const struct
    {
        void (KXActionCanvasLabel::*signal)(KXActionCanvasLabel *);
        int kind;
        bool carouselFields;
    } rows[] = {
        {&KXActionCanvasLabel::doubleClickedMultiAction, KXMultiActionConfigWidget::Multiaction, false},
        {&KXActionCanvasLabel::doubleClickedKnobOperatingGroupAction, KXMultiActionConfigWidget::KnobOperationGroup, false},
        {&KXActionCanvasLabel::sigDoubleClickedMultiActionLunBo, KXMultiActionConfigWidget::MultiactionActionLunBo, true},
        {&KXActionCanvasLabel::sigDoubleClickedMultiActionToggle, KXMultiActionConfigWidget::MultiactionActionToggle, false},
        {&KXActionCanvasLabel::sigDoubleClickedMultiActionWheel, KXMultiActionConfigWidget::MultiactionActionWheel, false},
        {&KXActionCanvasLabel::sigDoubleClickedMultiActionTrigger, KXMultiActionConfigWidget::MultiactionActionTrigger, false},
    };
    for (const auto &row : rows) {
        KXActionCanvasLabel *key = keys.at(1);
        // A Qt signal is a public member function, so a pointer to it can be kept in the table and
        // called on the key. The key passes itself as the argument, and that pointer is what
        // multiActionPointer() must return afterwards.
        emit(key->*row.signal)(key);
        EXPECT_FALSE(window->canvas()->isVisible()) << row.kind;
        EXPECT_TRUE(editor->isVisible()) << row.kind;
        EXPECT_EQ(editor->textIndex(), row.kind);
        EXPECT_EQ(editor->multiActionPointer(), key);
        EXPECT_TRUE(inspector->isMultiActionEditorOpen());
        // The carousel's row of the multi-action pane (which shows with a carousel key).
        EXPECT_EQ(inspector->intervalLabel()->isVisibleTo(inspector->summaryBlock()->parentWidget()), row.carouselFields)
            << row.kind;
        EXPECT_EQ(inspector->intervalLineEdit()->isVisibleTo(inspector->summaryBlock()->parentWidget()), row.carouselFields)
            << row.kind;

        // Leaving through the Done button in each round brings the canvas back, so the next row
        // starts from the same state and its check for a hidden canvas cannot pass on what the
        // previous row left behind.
        QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
        EXPECT_TRUE(window->canvas()->isVisible());
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FALSE(inspector->isMultiActionEditorOpen());
    }

    // The carousel's interval takes positive whole numbers only.
    int position = 0;
    // validate() takes its text and position by non-const reference, so both have to be variables
    // and not literals.
    QString text = QStringLiteral("-5");
    // The check excludes Acceptable only. A validator may call "-5" Intermediate or Invalid, and
    // either keeps the text from being accepted as a finished value.
    EXPECT_NE(inspector->intervalLineEdit()->validator()->validate(text, position), QValidator::Acceptable);
    text = QStringLiteral("250");
    EXPECT_EQ(inspector->intervalLineEdit()->validator()->validate(text, position), QValidator::Acceptable);
}

// Here the kind of editor follows from the UUID of the action the key holds, and real mouse events
// start it. The two UUIDs routine and random share one kind, the other five have a kind each.
TEST_F(KeyWiringTest, DoubleClickingAMultiActionKeyOfTheShownDeviceOpensItsEditor)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 2);
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    KXActionCanvasLabel *key = keys.at(1);
    ASSERT_TRUE(key->isVisible());
    // The hidden editor's widgets wait for its first opening.
    EXPECT_FALSE(editor->isBuilt());
    EXPECT_TRUE(editor->findChildren<QWidget *>().isEmpty());

    // The whole press, release, press, release of a user's double click, through the window.
    auto doubleClick = [this, key] {
        // The events go to the native window and not to the label, so the point must be in window
        // coordinates. Qt then finds the widget under it, which means that something covering the
        // key would make the test fail.
        const QPoint centre = key->mapTo(window.get(), key->rect().center());
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    };
    const struct
    {
        const char *uuid;
        int kind;
    } rows[] = {
        {"com.quenby.trevix.multiactions.routine", KXMultiActionConfigWidget::Multiaction},
        {"com.quenby.trevix.multiactions.random", KXMultiActionConfigWidget::Multiaction},
        {"com.quenby.trevix.system.KnobOperatingGroup", KXMultiActionConfigWidget::KnobOperationGroup},
        {"com.quenby.trevix.multiactions.LunBo", KXMultiActionConfigWidget::MultiactionActionLunBo},
        {"com.quenby.trevix.multiactions.toggle", KXMultiActionConfigWidget::MultiactionActionToggle},
        {"com.quenby.trevix.multiactions.ActionWheel", KXMultiActionConfigWidget::MultiactionActionWheel},
        {"com.quenby.trevix.multiactions.ActionTrigger", KXMultiActionConfigWidget::MultiactionActionTrigger},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.uuid);
        ActionData action;
        action.UUID = QString::fromLatin1(row.uuid);
        // One state without any fields, so isGrey is absent here. The grey case at the end differs
        // from the routine row in that flag alone.
        action.States = QJsonArray{QJsonObject{}};
        key->setActionData(action);
        doubleClick();
        ASSERT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->isBuilt());
        EXPECT_FALSE(window->canvas()->isVisible());
        EXPECT_EQ(editor->textIndex(), row.kind);
        EXPECT_EQ(editor->multiActionPointer(), key);
        EXPECT_EQ(editor->doneButton()->isVisible(), true);
        // The trigger kind has a widget of its own, and the other kinds share the list widget.
        if (row.kind == KXMultiActionConfigWidget::MultiactionActionTrigger)
            EXPECT_TRUE(editor->triggerWidget()->isVisible());
        else
            EXPECT_TRUE(editor->listWidget()->isVisible());

        QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
        EXPECT_TRUE(window->canvas()->isVisible());
        EXPECT_FALSE(editor->isVisible());
    }

    // A key of another kind, a single click and a grey placeholder open no editor.
    QSignalSpy firstPage(key, &KXActionCanvasLabel::sigGotoFirstPage);
    ActionData plain;
    plain.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
    plain.States = QJsonArray{QJsonObject{}};
    key->setActionData(plain);
    doubleClick();
    EXPECT_FALSE(editor->isVisible());
    ActionData routine;
    routine.UUID = QStringLiteral("com.quenby.trevix.multiactions.routine");
    routine.States = QJsonArray{QJsonObject{}};
    key->setActionData(routine);
    // The key now holds a routine, which opened the editor in the loop above. That it stays shut
    // shows that a single press is not enough, even on a key of the right kind.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, key->mapTo(window.get(), key->rect().center()));
    EXPECT_FALSE(editor->isVisible());
    // Same UUID as before, with isGrey set in the first state. The flag must win over the UUID, so
    // a full double click still opens nothing.
    routine.States = QJsonArray{QJsonObject{{QStringLiteral("isGrey"), true}}};
    key->setActionData(routine);
    doubleClick();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(firstPage.count(), 1);
}

// The window is not shown in this test. It asks only which key, pane and counts the inspector has
// recorded, and that does not depend on anything being on screen.
TEST_F(KeyWiringTest, KeysReachTheInspectorAndOneViewerCountReachesEveryKey)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 2);
    KXPropertyInspectorWidget *inspector = window->inspector();

    emit keys.at(0)->sigShowActionPropertyInspectorWidget(keys.at(0));
    EXPECT_EQ(inspector->shownActionCanvasLabel(), keys.at(0));
    emit keys.at(0)->sigShowAddActionTipsWidget();
    EXPECT_EQ(inspector->shownPane(), QStringLiteral("addActionTips"));
    // The number is compared with its value just before the signal, since tips may have been shown
    // earlier while the window was set up.
    const int tips = inspector->tipsShown();
    emit keys.at(1)->sigShowSelectActionTipsWidget();
    EXPECT_EQ(inspector->tipsShown(), tips + 1);

    QSignalSpy keyDown(inspector, &KXPropertyInspectorWidget::sigKeyDownForPrivatePluginAction);
    // The private plugin signal has to come out of the inspector again. Each spy entry is the list
    // of arguments of one emission, so at(0).at(0) is the UUID of the first one.
    emit keys.at(1)->sigKeyDownForPrivatePluginAction(QStringLiteral("com.example.a"), QJsonObject{{"k", 1}}, true);
    ASSERT_EQ(keyDown.count(), 1);
    EXPECT_EQ(keyDown.at(0).at(0).toString(), QStringLiteral("com.example.a"));

    // Two keys show the viewer count; one answer updates both.
    for (KXActionCanvasLabel *key : {keys.at(0), keys.at(1)})
        key->AddAction(ActionData(QJsonObject{{"UUID", "com.quenby.trevix.youtube.viewers"}, {"Name", "Viewers"}}));
    // The inspector gives the count without naming a key, so each key that holds the viewers
    // action has to take it up by itself. The text arrives as the temporary display string.
    emit inspector->viewersCountsChanged(QStringLiteral("42"));
    EXPECT_EQ(keys.at(0)->getTmpDisplayString(), QStringLiteral("42"));
    EXPECT_EQ(keys.at(1)->getTmpDisplayString(), QStringLiteral("42"));
}

// A right click, as a left press, makes the key the only selected one and the one the
// inspector shows (a key without action: the add-action tips); its menu opens.
TEST_F(KeyWiringTest, ARightClickedKeyIsTheOneTheInspectorShows)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 3);
    KXPropertyInspectorWidget *inspector = window->inspector();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Keys 0 and 1 get a text action and key 2 is left as it is, so the rows below cover both a
    // key with an action and one without.
    for (int i : {0, 1}) {
        ActionData text;
        text.UUID = QStringLiteral("com.quenby.trevix.system.text");
        text.Name = QStringLiteral("Text");
        text.States = QJsonArray{QJsonObject{}};
        keys.at(i)->setActionData(text);
    }
    // Clicks a key and returns whether a popup menu came up. Any menu found is closed again, so
    // the next click reaches the keys and not the popup.
    const auto click = [this](KXActionCanvasLabel *key, Qt::MouseButton button) {
        bool menuOpened = false;
        // Queued before the click on purpose. If the menu runs its own event loop, mouseClick()
        // does not return until the menu closes, and only something already waiting in the event
        // queue can close it.
        QTimer::singleShot(0, [&menuOpened] {
            if (QWidget *menu = QApplication::activePopupWidget()) {
                menuOpened = true;
                menu->close();
            }
        });
        QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, key->mapTo(window.get(), key->rect().center()));
        // Lets the timer fire in case no nested event loop ran it during the click. The timer's
        // lambda holds a reference to the local menuOpened, so it must have run before this
        // function returns.
        QCoreApplication::processEvents();
        return menuOpened;
    };
    // Each row picks another key than the row before it (0, 1, 2, 0), so each click has to move
    // the selection and not merely keep it.
    const struct
    {
        int key;
        Qt::MouseButton button;
        const char *pane;
    } rows[] = {
        {0, Qt::LeftButton, "actionProperties"},
        {1, Qt::RightButton, "actionProperties"},
        {2, Qt::RightButton, "addActionTips"},
        {0, Qt::RightButton, "actionProperties"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "key " << row.key << (row.button == Qt::RightButton ? " right" : " left"));
        // The button decides both sides of the comparison: a right click must open a menu and a
        // left click must not.
        EXPECT_EQ(click(keys.at(row.key), row.button), row.button == Qt::RightButton);
        // All three keys are looked at, so a key that kept its selected look from the previous row
        // is caught as well.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(keys.at(i)->isOnClickStyles(), i == row.key) << i;
        EXPECT_EQ(inspector->shownPane(), QString::fromLatin1(row.pane));
        // The shown key is compared only when the clicked key has an action. For key 2 the tips
        // pane is the whole expected answer.
        if (keys.at(row.key)->haveAction())
            EXPECT_EQ(inspector->shownActionCanvasLabel(), keys.at(row.key));
    }
}

// The first window shows only the inspector's tips: its body (preview, header, panes) is
// made for the first key shown, in that key's state, and the preview's requests reach the
// window; the OBS and YouTube panes follow the shown window.
TEST_F(KeyWiringTest, TheInspectorBodyIsMadeForTheFirstKeyShownAndItsRequestsReachTheWindow)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 2);
    KXPropertyInspectorWidget *inspector = window->inspector();
    // Both kinds of tips are requested first, to show that neither of them makes the body. The
    // search for the preview below would find it if one had.
    emit keys.at(1)->sigShowAddActionTipsWidget();
    emit keys.at(1)->sigShowSelectActionTipsWidget();
    EXPECT_EQ(inspector->shownPane(), QStringLiteral("selectActionTips"));
    EXPECT_FALSE(inspector->findChild<KXActionPropertyInspectorLabel *>()) << "tips need no body";
    EXPECT_FALSE(inspector->findChild<KXObsPaneHost *>());

    KXActionCanvasLabel *key = keys.at(0);
    ActionData text;
    text.UUID = QStringLiteral("com.quenby.trevix.system.text");
    text.Name = QStringLiteral("Text");
    text.Settings = QJsonObject{{"pastedText", "hello"}, {"isSendingEnter", true}};
    text.States = QJsonArray{QJsonObject{}};
    // The action is set before the inspector is asked to show the key, because the body made by
    // that request must start with this key's text and its Enter box already filled in.
    key->setActionData(text);
    emit key->sigShowActionPropertyInspectorWidget(key);
    EXPECT_EQ(inspector->shownPane(), QStringLiteral("actionProperties"));
    EXPECT_EQ(inspector->shownActionCanvasLabel(), key);
    // The whole list is compared, so a second pane left visible beside the text pane would fail
    // too.
    EXPECT_EQ(inspector->visiblePanes(), QList<InspectorDispatch::Pane>{InspectorDispatch::Pane::Text});
    EXPECT_EQ(inspector->actionPanes().textEdit->toPlainText(), QStringLiteral("hello"));
    EXPECT_TRUE(inspector->actionPanes().textEnterBox->isChecked());
    auto *preview = inspector->findChild<KXActionPropertyInspectorLabel *>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->getActionCanvasLabel(), key);
    // The user's edit goes to the key.
    inspector->actionPanes().textEdit->setPlainText(QStringLiteral("changed"));
    // Reads the text back from the key and not from the pane, which shows that the edit travelled
    // from the widget to the key's action.
    EXPECT_EQ(key->getTextActionText(), QStringLiteral("changed"));

    // The library window must not exist yet. Otherwise the check after the signal could pass
    // without the preview being connected to the window.
    ASSERT_EQ(window->iconLibraryWindow(), nullptr);
    emit preview->sigShowTrevixIconLibrary();
    EXPECT_NE(window->iconLibraryWindow(), nullptr) << "the preview's request reached the window";

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The two pane hosts need not exist as soon as the window is exposed, so the test runs the
    // event loop until both are found or kWaitMs has passed. Before the first key was shown, the
    // OBS host was checked to be missing.
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return inspector->findChild<KXObsPaneHost *>() && inspector->findChild<KXYouTubePaneHost *>(); }, kWaitMs));
}

// A Pirrel Pro's knob lights: a click on a swatch of the shown view opens the inspector's
// light pane for that knob, in place of the tips.
TEST_F(KeyWiringTest, AClickOnAKnobLightSwatchShowsItsLightPane)
{
    // The returned keys are not needed. The call is made for its effect, which is that the canvas
    // shows this device and has a current device widget.
    showDeviceKeys(QStringLiteral("PirrelPro"), QStringLiteral("LIGHT1"));
    ASSERT_TRUE(window->canvas()->currentDeviceWidget());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QList<KXLightKnoLabel *> swatches = window->canvas()->currentDeviceWidget()->getLightKnobLabels();
    ASSERT_GE(swatches.size(), 2);
    KXPropertyInspectorWidget *inspector = window->inspector();
    // The second swatch comes first. An inspector that simply fell back to the first swatch would
    // fail in the first round, and going back to the first one shows that the pane follows each
    // click.
    for (KXLightKnoLabel *swatch : {swatches.at(1), swatches.at(0)}) {
        ASSERT_TRUE(swatch->isVisible());
        QTest::mouseClick(swatch, Qt::LeftButton);
        EXPECT_EQ(inspector->shownKnobLight(), swatch);
        EXPECT_TRUE(inspector->actionPanes().knobLightPane->isVisibleTo(inspector));
        // No key is shown: the header offers no card settings of a card strip.
        EXPECT_FALSE(inspector->cardSettingsButton()->isVisibleTo(inspector));
    }
}

// A view shows its scene before the window wires its keys: a key that already holds an
// action when it is wired is announced to the inspector then, so the built-in panes (OBS)
// learn of the keys a scene brought at start.
TEST_F(KeyWiringTest, AKeyHoldingAnActionWhenWiredIsAnnouncedToTheInspector)
{
    KXPluginManager::instance()->setPrivatePluginsPath(TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins/"));
    // /bin/true exits at once with success, so a plugin started with it as the node program ends
    // immediately and no plugin code runs during the test.
    KXPluginManager::instance()->setNodeProgram(QStringLiteral("/bin/true"));
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 2);
    const QString record = QStringLiteral("com.quenby.trevix.obsstudio.record");
    // The record action may become known only after events have run. The test waits until the
    // plugin manager no longer reports it as removed, since a key's action should belong to a
    // known plugin before it is announced.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return !KXPluginManager::isPluginRemoved(QStringLiteral("Tazmer"), record); }, kWaitMs));
    ActionData action(QJsonObject{{"UUID", record}, {"Name", "Record"}});
    keys.at(0)->setThisActionData(action);
    // The spy is created after the key got its action, so it counts only what the wiring call
    // below sends and nothing that setting the action may have caused.
    QSignalSpy appeared(window->inspector(), &KXPropertyInspectorWidget::sigWillAppearForPrivatePluginAction);
    // Wires one key with an action and one without in the same call. The single emission must
    // carry the first key's UUID and its context, which tells the receiver which key is meant.
    window->onConnectActionCanvasLabelSignal({keys.at(0), keys.at(1)});
    ASSERT_EQ(appeared.count(), 1) << "the key without an action is not announced";
    EXPECT_EQ(appeared.at(0).at(0).toString(), record);
    EXPECT_EQ(appeared.at(0).at(1).toString(), keys.at(0)->getContext());
}

TEST_F(MainWindowTest, StoredActionVisibilityIsMergedIntoWhatTheListShows)
{
    makeWindow();
    KXActionTreeWidget *list = window->actionList();
    // The list itself supplies the expected result: a map from plugin to its actions. Taking the
    // first entry of each level gives a real pair without tying the test to a certain plugin.
    const ActionStateMap shown = list->traverseAllItemsNonRecursive();
    ASSERT_FALSE(shown.isEmpty());
    const QString plugin = shown.firstKey();
    const QString action = shown.first().firstKey();
    // The stored data mixes three cases: a listed action with the odd value 5, an action its
    // listed plugin does not have, and a plugin the list does not have. Only the first may survive
    // the merge.
    KXActionStateDatabaseManager::instance()->cacheActionStates(
        KXCoreConfiguration::getSoftwareUUID(), Utilities::getCurrentDevice(),
        {{plugin, {{action, 5}, {QStringLiteral("no.longer.installed"), 1}}}, {QStringLiteral("gone.plugin"), {{"x", 1}}}});

    // Cleared first, so that an empty map after the refused call shows that a null search panel
    // leaves the list untouched.
    list->cachedActionState.clear();
    EXPECT_FALSE(window->UpDateActionState(list, nullptr));
    EXPECT_TRUE(list->cachedActionState.isEmpty());

    ASSERT_TRUE(window->UpDateActionState(list, window->searchPanel()));
    // value() gives 0 for a missing entry, so a result of 1 shows both that the action is present
    // and that its 5 was brought down to 1.
    EXPECT_EQ(list->cachedActionState.value(plugin).value(action), 1) << "a stored 5 counts as 1";
    EXPECT_FALSE(list->cachedActionState.value(plugin).contains(QStringLiteral("no.longer.installed")));
    EXPECT_FALSE(list->cachedActionState.contains(QStringLiteral("gone.plugin")));
    // The merged map has exactly the plugins the list shows. Plugins for which nothing was stored
    // stay in it, and stored ones that the list lacks do not get in.
    EXPECT_EQ(list->cachedActionState.keys(), shown.keys());
}

TEST_F(MainWindowTest, ReleasingAnyIconLibraryWindowDeletesThatWindow)
{
    makeWindow();
    window->showIconLibraryWindow();
    // A QPointer turns null when its object is deleted, so the test can still ask about each
    // window after it is gone. A second call makes a new window, and iconLibraryWindow() then
    // returns the newer one.
    QPointer<QWidget> first = window->iconLibraryWindow();
    window->showIconLibraryWindow();
    QPointer<QWidget> second = window->iconLibraryWindow();
    ASSERT_TRUE(first && second && first != second);
    // A pick goes to the icon preview; an uninstall the user confirmed goes to the store's records.
    auto *library = qobject_cast<KXIconLibrary *>(second.data());
    ASSERT_TRUE(library);
    // disconnect() returns true only if such a connection existed, which makes it a test of the
    // wiring. It also removes the connection, so nothing after this point may rely on it.
    EXPECT_TRUE(QObject::disconnect(library, &KXIconLibrary::sigUpdateActionIcon,
                                    window->inspector()->getActionPropertyInspectorLabel(),
                                    &KXActionPropertyInspectorLabel::loadCustomImage));
    EXPECT_TRUE(QObject::disconnect(library, &KXIconLibrary::sigUninstallIconLibrary, window.get(),
                                    &Trevix::onUninstallUpdateTrevixStoreDownloadedData));

    // The older window asks to go: it goes, the newer one stays held.
    first->close();
    // Deletion is waited for with the event loop running, because closing a window need not delete
    // it before close() returns.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return first.isNull(); }, kWaitMs));
    EXPECT_TRUE(second);
    // Releasing the older window must not clear the pointer to the newer one. Only closing the
    // held window itself, a few lines further down, sets it to null.
    EXPECT_EQ(window->iconLibraryWindow(), second.data());
    second->close();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return second.isNull(); }, kWaitMs));
    EXPECT_EQ(window->iconLibraryWindow(), nullptr);
}

TEST_F(MainWindowTest, TheRestoredScenesNoticeListsEachSceneOnceAndEveryDetail)
{
    makeWindow();
    const QString root = Utilities::getTrevixProfilePath();
    writeScene(root + QStringLiteral("/One.riDuzoziv"), R"({"Name":"Studio"})");
    writeScene(root + QStringLiteral("/Two.riDuzoziv"), R"({"Name":"Gaming"})");
    // This manifest has a name of its own, "Sub page", which must not appear in the notice. The
    // name has to come from the manifest of the Two.riDuzoziv folder around it.
    writeScene(root + QStringLiteral("/Two.riDuzoziv/profiles/Sub"), R"({"Name":"Sub page"})");
    writeScene(root + QStringLiteral("/Nameless.riDuzoziv"), R"({"Name":""})");
    KXProfileManager *scenes = KXProfileManager::instance();

    // The signal carries the path of the restored manifest and the path of the backup it came
    // from. Nothing is really restored here, as the notice needs only the signal and the manifests
    // written above.
    emit scenes->sigProfileRestored(root + "/One.riDuzoziv/manifest.json", root + "/One.riDuzoziv/manifest.json.bak");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window->restoredScenesNotice() != nullptr; }, kWaitMs));
    QPointer<QMessageBox> box = window->restoredScenesNotice();
    EXPECT_FALSE(box->isModal());
    EXPECT_GE(box->width(), 500);
    // A sub-scene's file names its outer scene.
    emit scenes->sigProfileRestored(root + "/Two.riDuzoziv/profiles/Sub/manifest.json", "/backup/two.bak");
    // The same scene as the first signal but with another backup path. It adds a third block of
    // details while the list of names stays at two.
    emit scenes->sigProfileRestored(root + "/One.riDuzoziv/manifest.json", "/backup/one-again.bak");
    // The text of the last signal is the one waited for, so the checks below run when all three
    // restorations have been handled.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return box->detailedText().contains("one-again"); }, kWaitMs));
    EXPECT_EQ(window->restoredScenesNotice(), box.data()) << "one box for the whole run of restorations";
    // The names stand in the order in which their scenes were first restored: Studio from One,
    // then Gaming from the outer folder of Sub. The second signal for One adds nothing.
    EXPECT_EQ(box->property("restoredSceneNames").toStringList(), (QStringList{"Studio", "Gaming"}));
    EXPECT_TRUE(box->text().contains(QStringLiteral("Studio\nGaming")));
    // A blank line separates the details of two restorations, so three signals give three blocks,
    // and the block at index 1 belongs to the second signal.
    const QStringList blocks = box->detailedText().split(QStringLiteral("\n\n"));
    ASSERT_EQ(blocks.size(), 3) << "the same scene twice: listed once, its details twice";
    EXPECT_TRUE(blocks.at(1).contains("/backup/two.bak"));

    // Closed: the next restoration opens a new box; an empty name gives the folder's name.
    box->close();
    // Closing deletes the box. Waiting for that makes sure that the next notice found is a new box
    // and not the old one on its way out.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return box.isNull(); }, kWaitMs));
    emit scenes->sigProfileRestored(root + "/Nameless.riDuzoziv/manifest.json", "/backup/n.bak");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window->restoredScenesNotice() != nullptr; }, kWaitMs));
    // Only the new scene is listed, so a new box starts with an empty list and does not take over
    // Studio and Gaming.
    EXPECT_EQ(window->restoredScenesNotice()->property("restoredSceneNames").toStringList(),
              QStringList{"Nameless.riDuzoziv"});
    window->restoredScenesNotice()->close();
}

TEST_F(MainWindowTest, EverySecondTheKeyImagePacketCountBecomesTheRate)
{
    // The counter is shared by the whole process, so it is cleared before the window exists and
    // again at the end. Packets left by another test would otherwise start the timer or change the
    // sum.
    KeyPacketCounter::reset();
    makeWindow();
    QTimer *timer = window->packetRateTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 1000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(timer->isActive()) << "no packets, no timer";

    // The first packet, even from another thread, starts the once-a-second step.
    std::thread sender([] { KeyPacketCounter::add(7); });
    // Joining first makes sure that the 7 packets are counted before the next 2 are added, which
    // gives the 9 expected below.
    sender.join();
    KeyPacketCounter::add(2);
    // A QTimer can be started only in its own thread, so a packet counted elsewhere has to reach
    // the window through the event loop. Without this call the timer could still be idle.
    QCoreApplication::processEvents();
    EXPECT_TRUE(timer->isActive());
    // Takes the sample by hand and does not wait a full second. The 7 and 2 packets become a rate
    // of 9, and the running count goes back to 0 for the next second.
    EXPECT_TRUE(Trevix::takePacketRateSample());
    EXPECT_EQ(KeyPacketCounter::perSecond(), 9);
    EXPECT_EQ(KeyPacketCounter::number(), 0);

    // A second without packets gives a rate of 0, and the timer rests (a short second here).
    timer->setInterval(5);
    // The count is 0 after the sample above, so the next tick finds no packets, sets the rate to 0
    // and stops the timer. The 5000 ms are only the limit for waiting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 5000));
    EXPECT_EQ(KeyPacketCounter::perSecond(), 0) << "a second without packets";

    // The next packet wakes it again.
    KeyPacketCounter::add(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(timer->isActive());
    KeyPacketCounter::reset();
}

TEST(HexField, TakesHexDigitsInPairsAndRefusesTheRest)
{
    QList<CustomMessageBox::Request> errors;
    // Takes the place of the real message box: it records each request and answers Ok at once, so
    // no box waits for a user.
    CustomMessageBox::setAnswerer([&errors](const CustomMessageBox::Request &request) {
        errors.append(request);
        return QMessageBox::Ok;
    });
    // Removes the answerer on each way out, also when an ASSERT leaves the test early. The
    // answerer refers to the local list of errors, and the guard, declared after that list, runs
    // before the list is destroyed.
    const auto restore = qScopeGuard([] { CustomMessageBox::setAnswerer(nullptr); });
    KXTextEdit field;
    EXPECT_EQ(field.textFormatting(), KXTextEdit::Hex);
    // The field puts in the space itself: after "01" the next digit starts a new pair, so four
    // typed characters give five in the field.
    QTest::keyClicks(&field, QStringLiteral("010a"));
    EXPECT_EQ(field.toPlainText(), QStringLiteral("01 0a"));
    // A single digit of an unfinished pair stays as typed, with the space before it and its
    // capital letter kept.
    QTest::keyClicks(&field, QStringLiteral("F"));
    EXPECT_EQ(field.toPlainText(), QStringLiteral("01 0a F"));
    EXPECT_TRUE(errors.isEmpty());

    // G is the first letter past the hex digits. Space is refused although the field holds spaces,
    // because only the field itself puts them between pairs.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } refused[] = {{Qt::Key_G, Qt::NoModifier, "g"}, {Qt::Key_Space, Qt::NoModifier, " "}, {Qt::Key_Return, Qt::NoModifier, "\r"}};
    for (const auto &key : refused) {
        // The event is built by hand, so key code, modifiers and text reach the field exactly as
        // the table has them.
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        QCoreApplication::sendEvent(&field, &press);
    }
    EXPECT_EQ(field.toPlainText(), QStringLiteral("01 0a F"));
    // One error for each refused key. It is an assertion because errors.at(0) is read next.
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors.at(0).kind, CustomMessageBox::Kind::Error);

    // Pasting inserts nothing; Backspace edits as usual.
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    // The clipboard holds text, so an unchanged field shows that the paste was refused and not
    // that there was nothing to paste. The error count stays at 3 to the end, so this refusal is
    // silent.
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("01 0a F"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    // Backspace takes away one character, the F, and the field does not tidy up after it: the
    // space that was put before the F stays.
    EXPECT_EQ(field.toPlainText(), QStringLiteral("01 0a "));
    EXPECT_EQ(errors.size(), 3);
}

namespace {

// The action list's row of an action type, or null.
QTreeWidgetItem *actionRow(KXActionTreeWidget *list, const QString &typeId)
{
    // The tree has two levels, groups and the actions in them, so only the children of the top
    // items are compared. A group row itself is never returned.
    for (int g = 0; g < list->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = list->topLevelItem(g);
        for (int a = 0; a < group->childCount(); ++a) {
            QTreeWidgetItem *row = group->child(a);
            // A row without an entry gives an empty UUID here and so does not match a real type
            // id. The first match is returned.
            if (row->data(0, ActionListRoles::ActionEntryRole).toJsonObject().value(QStringLiteral("UUID")).toString() == typeId)
                return row;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(KeyWiringTest, LeavingTheMultiActionEditorRestoresTheWholeActionList)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 2);
    KXActionTreeWidget *list = window->actionList();
    ASSERT_NE(list, nullptr);
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Two action types that the list offers for the canvas but hides while the multi-action editor
    // is open.
    const QStringList outsideEditor{QStringLiteral("com.quenby.trevix.system.hotkeySwitch"),
                                    QStringLiteral("com.quenby.trevix.page.change")};
    for (const QString &typeId : outsideEditor) {
        QTreeWidgetItem *row = actionRow(list, typeId);
        // Asserted once for both types, which lets the later loops use actionRow() without
        // checking for null.
        ASSERT_NE(row, nullptr) << typeId.toStdString();
        EXPECT_FALSE(row->isHidden()) << typeId.toStdString();
    }
    ImagebtnBox *manage = list->searchWidget() ? list->searchWidget()->manageButton() : nullptr;
    ASSERT_NE(manage, nullptr);
    EXPECT_TRUE(manage->isVisible());

    KXActionCanvasLabel *key = keys.at(1);
    key->setActionData(ActionData(QJsonObject{{"UUID", "com.quenby.trevix.multiactions.routine"}, {"States", QJsonArray{QJsonObject{}}}}));
    emit key->doubleClickedMultiAction(key);
    ASSERT_TRUE(editor->isVisible());
    // The rows are looked up again each time and not kept from above, so the test does not depend
    // on the list keeping the same item objects while the editor opens and closes.
    for (const QString &typeId : outsideEditor)
        EXPECT_TRUE(actionRow(list, typeId)->isHidden()) << typeId.toStdString();
    EXPECT_FALSE(manage->isVisible());

    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    for (const QString &typeId : outsideEditor)
        EXPECT_FALSE(actionRow(list, typeId)->isHidden()) << typeId.toStdString();
    EXPECT_TRUE(manage->isVisible());
    // After closing, the editor holds no key, so what is done in the list later cannot be taken as
    // meant for the key that was edited last.
    EXPECT_EQ(editor->multiActionPointer(), nullptr);
}

// Actions dropped into an action wheel show on its key once the editor closes: the key shows
// the wheel of its items, not the picture it had before them.
TEST_F(KeyWiringTest, AWheelsKeyShowsTheItemsDroppedIntoItWhenTheEditorCloses)
{
    // A wheel turns on a knob: a pad with knobs, and one of its knobs.
    const QList<KXActionCanvasLabel *> all = showDeviceKeys(QStringLiteral("PirrelProE"), QStringLiteral("SER1"));
    QList<KXActionCanvasLabel *> keys;
    for (KXActionCanvasLabel *each : all) {
        // The device shows keys of other kinds as well, so they are sorted by their controller and
        // only the knobs are kept.
        if (each->getController() == QLatin1String("Knob"))
            keys << each;
    }
    ASSERT_GE(keys.size(), 2);
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidgetItem *wheel = nullptr;
    QTreeWidgetItem *next = nullptr;
    // The action list may get its rows only after events have run. Both rows are looked up again
    // on each pass until both are there, as the drag payloads are built from them.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            wheel = actionListRow(QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"));
            next = actionListRow(QStringLiteral("com.quenby.trevix.page.next"));
            return wheel && next;
        },
        kWaitMs));
    KXActionCanvasLabel *key = keys.at(1);
    // The payload comes from the action list's own function, so the drop carries the same data as
    // a drag by the user. The test owns it, and the pointer must outlive the drop.
    const std::unique_ptr<QMimeData> wheelDrag(KXActionTreeWidget::createActionDragPayload(wheel));
    ASSERT_TRUE(KeyTest::dragAndDrop(key, wheelDrag.get()));
    // The picture of the wheel while it has no items, kept as an image so that it can be compared
    // by its pixels with the later one.
    const QImage before = key->pixmap().toImage();
    ASSERT_FALSE(before.isNull());

    emit key->doubleClickedMultiAction(key);
    ASSERT_TRUE(editor->isVisible());
    KXMultiActionListWidget *items = editor->listWidget();
    ASSERT_NE(items, nullptr);
    const std::unique_ptr<QMimeData> nextDrag(KXActionTreeWidget::createActionDragPayload(next));
    ASSERT_TRUE(KeyTest::dragAndDrop(items->viewport(), nextDrag.get(), QPoint(20, 200)));
    // Dropping the same action twice gives two items and not one, so duplicates are allowed. The
    // size check below confirms that both reached the key's own data while the editor was open.
    ASSERT_TRUE(KeyTest::dragAndDrop(items->viewport(), nextDrag.get(), QPoint(20, 200)));
    ASSERT_EQ(key->getMultiActionData().size(), 2);

    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    // Taken before any redraw is asked for, so it shows what closing the editor alone did to the
    // key.
    const QImage shown = key->pixmap().toImage();
    EXPECT_NE(shown, before) << "the key still shows the wheel without its items";
    // Forces a redraw from the key's present data. If the picture stays the same, the one shown on
    // closing was already complete, and not just different from the empty wheel.
    key->updateThisPixmap();
    EXPECT_EQ(shown, key->pixmap().toImage()) << "the key shows the wheel of its items";
}

namespace {

// A key's whole click as the user makes it, through the window.
void clickKey(Trevix *window, KXActionCanvasLabel *key)
{
    // The click goes through the native window in window coordinates, so it reaches the key only
    // if the window is shown and nothing covers the key.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, key->mapTo(window, key->rect().center()));
    QCoreApplication::processEvents();
}

// Builds an action with one empty state. Without items, Actions is an empty array, which serves
// for keys that have no sub-actions or whose sub-actions don't matter.
ActionData actionOf(const char *uuid, const QJsonArray &items = {})
{
    return ActionData(QJsonObject{{"UUID", QLatin1String(uuid)}, {"Actions", items}, {"States", QJsonArray{QJsonObject{}}}});
}

} // namespace

// The delays panel is the selected sub-action's: closing the editor with a sub-action selected
// takes it away, and no key shown afterwards (a routine, a toggle, a folder key) offers it.
TEST_F(KeyWiringTest, ClosingTheMultiActionEditorTakesTheDelaysPanelWithIt)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 4);
    KXPropertyInspectorWidget *inspector = window->inspector();
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QJsonArray items{QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"Name", "Hotkey"}, {"States", QJsonArray{QJsonObject{}}}},
                           QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"Name", "Hotkey"}, {"States", QJsonArray{QJsonObject{}}}}};
    KXActionCanvasLabel *routine = keys.at(1);
    routine->setActionData(actionOf("com.quenby.trevix.multiactions.routine", items));
    keys.at(2)->setActionData(actionOf("com.quenby.trevix.multiactions.toggle", items));
    keys.at(3)->setActionData(actionOf("com.quenby.trevix.profile.openchild"));

    // The click comes first so that the inspector already shows this key, as it would for a user.
    // The emitted signal then opens the editor for the same key.
    clickKey(window.get(), routine);
    emit routine->doubleClickedMultiAction(routine);
    ASSERT_TRUE(editor->isVisible());
    KXMultiActionListWidget *list = editor->listWidget();
    ASSERT_EQ(list->count(), 2);
    // visualItemRect() gives coordinates of the viewport, so the click has to be sent to the
    // viewport and not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    QWidget *delays = inspector->multiActionDelaysPanel();
    // An assertion, because the checks that the panel is gone would prove nothing if it had not
    // been there before.
    ASSERT_TRUE(delays->isVisibleTo(inspector)) << "a selected sub-action shows its delays";

    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    ASSERT_FALSE(editor->isVisible());
    EXPECT_FALSE(delays->isVisibleTo(inspector));
    EXPECT_FALSE(inspector->isMultiActionDelaysConfigShown());
    // The toggle and the folder key come first and the routine last. The routine is the strictest
    // case, since the sub-action selected a moment ago belongs to it.
    for (int index : {2, 3, 1}) {
        clickKey(window.get(), keys.at(index));
        EXPECT_EQ(inspector->shownActionCanvasLabel(), keys.at(index));
        EXPECT_FALSE(delays->isVisibleTo(inspector)) << keys.at(index)->getActionUUID().toStdString();
    }
}

// Deleting the selected sub-action hands the inspector to the row that is current afterwards,
// as a click on it would; deleting the last one shows the key's own summary.
TEST_F(KeyWiringTest, DeletingTheSelectedSubActionShowsTheRowThatIsNowCurrent)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 2);
    KXPropertyInspectorWidget *inspector = window->inspector();
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto item = [](const char *uuid, const char *name, const char *id) {
        return QJsonObject{{"UUID", QLatin1String(uuid)}, {"Name", QLatin1String(name)}, {"ActionID", QLatin1String(id)},
                           {"States", QJsonArray{QJsonObject{}}}};
    };
    KXActionCanvasLabel *routine = keys.at(1);
    // Three sub-actions of different types with ids A, B and C, so that the inspector's panes tell
    // which of them is shown.
    routine->setActionData(actionOf("com.quenby.trevix.multiactions.routine",
                                    QJsonArray{item("com.quenby.trevix.system.website", "Website", "A"),
                                               item("com.quenby.trevix.system.hotkey", "Hotkey", "B"),
                                               item("com.quenby.trevix.system.text", "Text", "C")}));
    clickKey(window.get(), routine);
    emit routine->doubleClickedMultiAction(routine);
    ASSERT_TRUE(editor->isVisible());
    KXMultiActionListWidget *list = editor->listWidget();
    ASSERT_EQ(list->count(), 3);
    auto clickRow = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    };
    clickRow(0);
    // What the inspector shows for row 0 is kept as the expected result for the moment when the
    // deletion makes that row current again.
    const auto firstPanes = inspector->visiblePanes();
    const QString firstName = inspector->actionNameLabel()->text();
    clickRow(1);
    // Rows 0 and 1 must look different in the inspector. If they had the same panes, the
    // comparison after the deletion would pass without the inspector having changed.
    ASSERT_NE(inspector->visiblePanes(), firstPanes) << "the two sub-actions have panes of their own";
    ASSERT_EQ(routine->model().settings().selectedItem(), 1);

    // Removes B from A, B, C and leaves A, C. The current row becomes 0, the row before the
    // deleted one, and not C, which moves up into row 1.
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(inspector->visiblePanes(), firstPanes);
    EXPECT_EQ(inspector->actionNameLabel()->text(), firstName);
    // The index kept in the key's settings must move along with the current row. If it stayed at
    // 1, the panes would show A while edits went to C.
    EXPECT_EQ(routine->model().settings().selectedItem(), 0) << "the pane edits the sub-action it shows";
    EXPECT_TRUE(inspector->multiActionDelaysPanel()->isVisibleTo(inspector));

    // Selects both remaining rows, so one key press has to delete several items. With nothing
    // left, the stored index becomes -1, which stands for no selected sub-action.
    list->selectAll();
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(list->count(), 0);
    EXPECT_TRUE(routine->getMultiActionData().isEmpty());
    EXPECT_EQ(routine->model().settings().selectedItem(), -1);
    EXPECT_FALSE(inspector->multiActionDelaysPanel()->isVisibleTo(inspector));
    EXPECT_TRUE(inspector->actionCountLabel()->isVisibleTo(inspector)) << "the key's own summary";
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
}

// The carousel's switching time is part of its pane: it shows as soon as the user selects a
// carousel key on the canvas, with its stored value, and with no key of another kind.
TEST_F(KeyWiringTest, ACarouselKeySelectedOnTheCanvasShowsItsSwitchingTime)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 3);
    KXPropertyInspectorWidget *inspector = window->inspector();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ActionData carousel = actionOf("com.quenby.trevix.multiactions.LunBo");
    // The time is stored in the action's settings under StepTime, as a number. The last check
    // expects it in the field as the text "2500".
    carousel.Settings = QJsonObject{{"StepTime", 2500}};
    keys.at(1)->setActionData(carousel);
    keys.at(2)->setActionData(actionOf("com.quenby.trevix.multiactions.routine"));

    // Goes from the carousel to a routine and back, so the fields have to appear, disappear and
    // appear again as the selection changes.
    const struct
    {
        int key;
        bool shown;
    } steps[] = {{1, true}, {2, false}, {1, true}};
    for (const auto &step : steps) {
        clickKey(window.get(), keys.at(step.key));
        SCOPED_TRACE(keys.at(step.key)->getActionUUID().toStdString());
        // Asked up to the inspector itself, so the pane around the field must be visible as well.
        // No editor is opened in this test, so a plain selection on the canvas has to be enough.
        EXPECT_EQ(inspector->intervalLabel()->isVisibleTo(inspector), step.shown);
        EXPECT_EQ(inspector->intervalLineEdit()->isVisibleTo(inspector), step.shown);
    }
    // Read after the last step, when the carousel key is selected for the second time, so the
    // visit to the routine must not have emptied or changed the value.
    EXPECT_EQ(inspector->intervalLineEdit()->text(), QStringLiteral("2500"));
}
