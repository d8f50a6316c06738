// Which panes the panel shows for each action type id, for a key and for a sub-action.
#include "inspectortestsupport.h"

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

#include "common/languageutilities.h"
#include "sceneeditor/scenemissingpluginsdialog.h"
#include "scenes/kxprofilemanager.h"
#include "model/profiledata.h"

using InspectorDispatch::Pane;

namespace {

// Takes the part of a type id after the built-in prefix, so id("page.goto") is the prefix followed
// by page.goto. Ids written out in full in these tests do not go through it.
QString id(const char *suffix) { return InspectorDispatch::kBuiltInPrefix + QString::fromUtf8(suffix); }

} // namespace

// One panel serves all rows without a reset in between. Since the visible panes are compared as a
// whole list, a pane left over from the row before fails the next row as well.
TEST_F(InspectorTest, EachTypeIdShowsItsPaneHeaderAndTitle)
{
    const struct
    {
        QString actionUUID;
        // The type id alone does not settle the pane: device.brightness gives the Brightness pane
        // on a Keypad, but no pane and the tip label on a Knob.
        QString controller;
        QList<Pane> panes; // besides the always visible title row
        bool tipLabel;
        QString category; // empty: the plug-in's
        bool deleteButton;
        bool stateRadios;
    } rows[] = {
        {id("profile.backtoparent"), "Keypad", {}, true, "", false, false},
        {id("profile.openchild"), "Keypad", {Pane::Folder}, false, "", true, false},
        {id("profile.rotate"), "Keypad", {Pane::Scene}, false, "", true, false},
        {id("page.goto"), "Keypad", {Pane::Page}, false, "", true, false},
        {id("page.indicator"), "Keypad", {}, true, "", true, false},
        {id("quickcontrol.microphone"), "Keypad", {Pane::Microphone}, false, "", true, false},
        {id("device.brightness"), "Keypad", {Pane::Brightness}, false, "", true, false},
        {id("device.brightness"), "Knob", {}, true, "", true, false},
        {id("system.website"), "Keypad", {Pane::Website}, false, "", true, false},
        {id("system.hotkeySwitch"), "Keypad", {Pane::HotkeySwitch}, false, "", true, true},
        {id("system.hotkey"), "Keypad", {Pane::Hotkey}, false, "", true, false},
        {id("obsstudio.shortcutdn"), "Keypad", {Pane::Hotkey}, false, "", true, false},
        {"com.belmora.trevix.knob.hotkey", "Knob", {Pane::Hotkey}, false, "", true, false},
        {id("system.openApps"), "Keypad", {Pane::AppList}, false, "", true, false},
        {id("hardware.system.password"), "Keypad", {Pane::Password}, false, "", true, false},
        {id("mouse.event"), "Keypad", {Pane::Mouse}, false, "", true, false},
        {id("system.volume"), "Keypad", {}, false, "", true, false},
        {id("soundboard.stopaudioplay"), "Keypad", {}, false, "", true, false},
        {id("touchbar.dndmode"), "Keypad", {Pane::TouchbarShortcut}, false, "Touchbar: ", true, false},
        {id("touchbar.mute"), "Keypad", {}, false, "Touchbar: ", true, false},
        {id("multiactions.LunBo"), "Keypad", {Pane::MultiAction}, false, "", true, false},
        {id("multiactions.delay"), "Keypad", {}, false, "", true, false}, // plug-in path: no page
        {id("obsstudio.scene"), "Keypad", {Pane::Obs}, false, "", true, false},
        {id("youtube.viewers"), "Keypad", {Pane::YouTube}, false, "", true, false},
        {id("network.udp"), "Keypad", {Pane::Network}, false, "", true, false},
        {id("actionRing"), "Keypad", {Pane::ActionRing}, false, "", true, false},
    };
    for (const auto &row : rows) {
        KXActionCanvasLabel *key = makeKey(row.actionUUID, {}, row.controller);
        panel->showActionPropertyInspectorWidget(key);
        // Goes into every failure message, since the same expectations run for all rows and would
        // not tell which one broke.
        const QString where = row.actionUUID + " " + row.controller;
        EXPECT_EQ(panel->shownPane(), "actionProperties") << where.toStdString();
        EXPECT_EQ(panel->shownActionCanvasLabel(), key) << where.toStdString();
        EXPECT_EQ(panel->visiblePanes(), row.panes) << where.toStdString();
        // isVisibleTo asks whether the label would be seen if the panel were, so the check holds
        // without putting the panel on screen. isVisible would be false for every child of a
        // hidden panel.
        EXPECT_EQ(panel->actionTipLabel()->isVisibleTo(panel.get()), row.tipLabel) << where.toStdString();
        // A row with a category demands that exact text. For an empty one only the closing colon
        // and space are checked, so a label with no text at all still fails.
        if (!row.category.isEmpty())
            EXPECT_EQ(panel->categoryLabel()->text(), row.category) << where.toStdString();
        else
            EXPECT_TRUE(panel->categoryLabel()->text().endsWith(": ")) << where.toStdString();
        EXPECT_FALSE(panel->actionNameLabel()->text().isEmpty()) << where.toStdString();
        EXPECT_EQ(panel->deleteButton()->isVisibleTo(panel.get()), row.deleteButton) << where.toStdString();
        EXPECT_EQ(panel->stateRadioPair()->isVisibleTo(panel.get()), row.stateRadios) << where.toStdString();
        // The title row stays, with the first state's title whatever the current state.
        EXPECT_EQ(panel->titleEdit()->toPlainText(), "First") << where.toStdString();
        EXPECT_FALSE(panel->missingPluginWidget()->isVisibleTo(panel.get())) << where.toStdString();
    }
}

// Steps of a multi-action are addressed by their index in its Actions array together with their
// type id, and the panel must show the owning key before its steps can be picked.
TEST_F(InspectorTest, SubActionsTakeTheirOwnColumn)
{
    KXActionCanvasLabel *routine = makeKey(id("multiactions.routine"));
    // The lambda runs at once: it copies the key's present data, replaces only Actions and hands
    // the result back, so the other fields keep what makeKey gave them.
    routine->setActionData([&] {
        ActionData action = routine->getActionData();
        action.Actions = QJsonArray{QJsonObject{{"UUID", id("multiactions.delay")}, {"Name", "Wait"}},
                                    QJsonObject{{"UUID", id("page.goto")}, {"Name", "Goto"}},
                                    QJsonObject{{"UUID", id("system.hotkeySwitch")}, {"Name", "Switch"}},
                                    QJsonObject{{"UUID", id("network.udp")}, {"Name", "Send"}}};
        return action;
    }());
    panel->showActionPropertyInspectorWidget(routine);
    panel->onShowMultiActionConfigWidget();
    const struct
    {
        // Position in the Actions array above; the id beside it must be the one stored there.
        // Index 2, for example, is the hotkeySwitch step named Switch. Reordering one list means
        // reordering the other.
        int index;
        QString actionUUID;
        QList<Pane> panes;
        // False even for system.hotkeySwitch, which does show the radio pair when it is a key of
        // its own in the test above.
        bool stateRadios;
    } rows[] = {
        {0, id("multiactions.delay"), {Pane::DelayStep}, false},
        {1, id("page.goto"), {Pane::Page}, false}, // the step's own target page
        {2, id("system.hotkeySwitch"), {Pane::HotkeySwitch}, false},
        {3, id("network.udp"), {Pane::Network}, false},
    };
    for (const auto &row : rows) {
        // The selection change is reported first and the step's settings are asked for second,
        // both with the same index and id.
        panel->onMultiActionCurrentItemChanged(row.index, row.actionUUID);
        panel->showMultiActionItemConfigWidget(row.index, row.actionUUID);
        EXPECT_EQ(panel->visiblePanes(), row.panes) << row.index;
        EXPECT_EQ(panel->stateRadioPair()->isVisibleTo(panel.get()), row.stateRadios) << row.index;
        EXPECT_TRUE(panel->titleEdit()->isEnabled());
    }
}

TEST_F(InspectorTest, GreyRuleAndTipPanes)
{
    // The isGrey flag does not decide by itself: the first row is grey with the flag false because
    // of its _grey image, and the third is not grey with the flag true. An Image that is present
    // but empty, with the flag set, counts as grey too.
    const struct
    {
        QJsonObject state;
        bool grey;
    } rows[] = {
        {QJsonObject{{"Image", "a_grey.png"}, {"isGrey", false}}, true},
        {QJsonObject{{"Image", ""}, {"isGrey", true}}, true},
        {QJsonObject{{"Image", "a.png"}, {"isGrey", true}}, false},
        {QJsonObject{{"isGrey", false}}, false},
    };
    for (const auto &row : rows) {
        KXActionCanvasLabel *key = makeKey(id("system.hotkey"));
        ActionData action = key->getActionData();
        // Leaves the key with a single state, so the image and flag of the row are the only ones
        // the rule can look at.
        action.States = QJsonArray{row.state};
        key->setActionData(action);
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_EQ(panel->shownPane(), row.grey ? "greyActionTips" : "actionProperties") << row.state["Image"].toString().toStdString();
        EXPECT_EQ(panel->shownActionCanvasLabel(), row.grey ? nullptr : key);
    }
    panel->showAddActionTipsWidget();
    EXPECT_EQ(panel->shownPane(), "addActionTips");
    // The last row above left a key on show, so null here proves that switching to the tips lets
    // go of it.
    EXPECT_EQ(panel->shownActionCanvasLabel(), nullptr);
    // The board animation plays only while it is on screen.
    QMovie *board = nullptr;
    // The board is recognised as the label that carries a movie. If no label has one, the
    // animation checks below are skipped and only the pane names are tested.
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->movie())
            board = label->movie();
    }
    // The movie follows real visibility, so from here on the panel has to be on screen. The
    // add-action tips are still its current pane, which keeps the board hidden.
    panel->show();
    if (board)
        EXPECT_EQ(board->state(), QMovie::NotRunning) << "hidden board, no frames";
    panel->hideAllForBoardLabel();
    EXPECT_EQ(panel->shownPane(), "boardAnimation");
    if (board) {
        EXPECT_EQ(board->state(), QMovie::Running);
        panel->hide();
        EXPECT_EQ(board->state(), QMovie::NotRunning) << "a hidden panel hides the board";
        panel->show();
        EXPECT_EQ(board->state(), QMovie::Running);
    }
    panel->showSelectActionTipsWidget();
    EXPECT_EQ(panel->shownPane(), "selectActionTips");
    if (board)
        EXPECT_EQ(board->state(), QMovie::NotRunning);
    panel->hide();
}

// The panel's labels show the language table's texts, never the keys they are looked up by.
TEST_F(InspectorTest, LabelsShowTheLanguageTableTextsNotTheirKeys)
{
    const QStringList keys{"SelectActionTips", "AddActionTips", "ActionMissingPlugin", "ViewNow",
                           "FunctionTutorial", "DeleteActionToolTips", "ChangeActionIconToolTips"};
    // Collects texts and tooltips of hidden widgets too, as findChildren does not look at
    // visibility. No pane has to be opened first.
    QStringList shown;
    for (const QLabel *label : panel->findChildren<QLabel *>())
        shown << label->text() << label->toolTip();
    for (const QAbstractButton *button : panel->findChildren<QAbstractButton *>())
        shown << button->text() << button->toolTip();
    // contains on a string list compares whole entries, so a longer text that merely includes such
    // a word does not fail.
    for (const QString &key : keys)
        EXPECT_FALSE(shown.contains(key)) << key.toStdString();
    const QString selectTips = LanguageUtilities::instance()->getTranslation("SelectActionTips", QString());
    // Needed before the lookup below: the list also holds empty strings from widgets without a
    // text or tooltip, so an empty translation would be found there and prove nothing.
    ASSERT_FALSE(selectTips.isEmpty());
    EXPECT_TRUE(shown.contains(selectTips)) << selectTips.toStdString();
}

TEST_F(InspectorTest, RemovedPluginShowsItsStatusAndNoPane)
{
    // The id lies outside the built-in prefix and the test installs no plug-in for it, which makes
    // the action count as missing.
    KXActionCanvasLabel *key = makeKey(QStringLiteral("com.example.gone.action"));
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_TRUE(panel->missingPluginWidget()->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->viewNowButton()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->missingPluginActionId(), "com.example.gone.action");
    EXPECT_EQ(panel->visiblePanes(), QList<Pane>{});
    // The next key resets the pane and the View Now target.
    panel->showActionPropertyInspectorWidget(makeKey(id("network.udp")));
    EXPECT_FALSE(panel->missingPluginWidget()->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->missingPluginActionId().isEmpty());
}

TEST_F(InspectorTest, ViewNowAsksForTheMissingPluginOfThatAction)
{
    // Nobody is signed in: the store's check for the one action asks for a sign-in first,
    // over the panel; "Not now" ends it.
    SceneMissingPluginsDialog::resetState();
    SceneMissingPluginsDialog::setAccount({[] { return QString(); }, {}, {}, {}});
    // The account is static and outlives the test. The guard puts the default back even when an
    // ASSERT returns early.
    const auto restore = qScopeGuard([] { SceneMissingPluginsDialog::setAccount({}); });
    KXActionCanvasLabel *key = makeKey(QStringLiteral("com.example.gone.action"));
    panel->showActionPropertyInspectorWidget(key);
    ASSERT_TRUE(panel->viewNowButton()->isVisibleTo(panel.get()));

    QString prompt;
    QWidget *promptParent = nullptr;
    QString heading;
    // Has to be queued before the click further down: click() does not return until the dialog is
    // gone, so this runs inside the dialog's own event loop. With no dialog up it records nothing,
    // and the expectations on prompt fail.
    QTimer::singleShot(0, panel.get(), [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Name, parent and heading are noted while the dialog still exists; by the time they are
        // compared it has been closed.
        prompt = modal->objectName();
        promptParent = modal->parentWidget();
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("loginHeading")))
            heading = label->text();
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->objectName() != QLatin1String("primaryButton"))
                button->click();
        }
    });
    // Keeps the test from hanging if the dialog is not dismissed above. It repeats every five
    // seconds, so several dialogs in a row are closed one after another.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    watchdog.start(5000);
    panel->viewNowButton()->click();
    EXPECT_EQ(prompt, "missingPluginsSignIn");
    EXPECT_EQ(promptParent, panel.get());
    EXPECT_EQ(heading, LanguageUtilities::text("ActionMissingPlugin", QStringLiteral("此动作缺少插件")));

    // Without a missing plug-in there is nothing to look up: no window opens.
    panel->showActionPropertyInspectorWidget(makeKey(id("network.udp")));
    // Still holds the name from the first half. Once cleared, it stays empty unless the timer
    // below meets a dialog.
    prompt.clear();
    QTimer::singleShot(0, panel.get(), [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            prompt = modal->objectName();
            modal->close();
        }
    });
    QMetaObject::invokeMethod(panel->viewNowButton(), "click");
    // With no dialog there is no inner event loop to run the zero timer, so it is given its turn
    // here, before prompt is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt.isEmpty());
}

TEST_F(InspectorTest, TutorialOpensOnlyWebAddresses)
{
    const struct
    {
        QString tutorial;
        bool shown;
    } rows[] = {
        {"https://example.com/help", true},
        {"http://example.com/help", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto &row : rows) {
        // The hash of the address gives each row an action id and a plug-in folder of its own, so
        // no row is answered by the manifest of another. The same id must stand in the manifest
        // and on the key.
        const QString action = "com.example.tutorial." + QString::number(qHash(row.tutorial));
        installPlugin("com.example.tutorial" + QString::number(qHash(row.tutorial)) + ".doVideva",
                      QJsonObject{{"Actions", QJsonArray{QJsonObject{{"UUID", action}, {"SupportTutorial", true},
                                                                    {"Tutorial", row.tutorial}}}}});
        panel->showActionPropertyInspectorWidget(makeKey(action));
        EXPECT_EQ(panel->tutorialButton()->isVisibleTo(panel.get()), row.shown) << row.tutorial.toStdString();
        // The two accepted addresses come first, so the empty result for file: also shows that the
        // previous key's address is dropped rather than kept.
        EXPECT_EQ(panel->tutorialUrl(), row.shown ? row.tutorial : QString()) << row.tutorial.toStdString();
    }
}

TEST_F(InspectorTest, DeviceFamilyDecidesCardButtonAndKeyboardScenes)
{
    // A Tolvane key offers the card settings; others do not.
    KXActionCanvasLabel *card = makeKey(id("system.hotkey"));
    // The identity is set before the key is shown, because the panel decides about the card button
    // while showing it.
    card->setFallbackDeviceIdentity(QStringLiteral("Tolvane"), QStringLiteral("T1"));
    panel->showActionPropertyInspectorWidget(card);
    EXPECT_TRUE(panel->cardSettingsButton()->isVisibleTo(panel.get()));
    KXActionCanvasLabel *pad = makeKey(id("system.hotkey"));
    pad->setFallbackDeviceIdentity(QStringLiteral("Tazmer"), QStringLiteral("P1"));
    panel->showActionPropertyInspectorWidget(pad);
    EXPECT_FALSE(panel->cardSettingsButton()->isVisibleTo(panel.get()));
    ASSERT_EQ(panel->shownActionCanvasLabel(), pad);
    // Gives the key a context that is not empty, so that finding it empty later proves it was
    // released.
    pad->setPropertyInspectorContext(QStringLiteral("inspector-id"));

    // A Varnok key in a keyboard scene leaves the panel as it was, but releases the page
    // and the previous key's inspector context.
    const QString scene = TestEnvironment::currentHome() + QStringLiteral("/keyboard.trevixProfile");
    ProfileData profile;
    profile.folderName = QStringLiteral("keyboard.trevixProfile");
    profile.folderPath = scene;
    profile.manifest = QJsonDocument(QJsonObject{{"IsKeyBoard", true}});
    // Registers the scene under its folder path. The key below is given the same path as its main
    // profile, and that is how it comes to count as lying in a keyboard scene.
    KXProfileManager::instance()->addTemporaryProfileData(profile);
    KXActionCanvasLabel *keyboard = makeKey(id("network.udp"));
    keyboard->setFallbackDeviceIdentity(QStringLiteral("VarnokPro"), QStringLiteral("V1"));
    keyboard->setCurrentMainProfilePath(scene);
    panel->showActionPropertyInspectorWidget(keyboard);
    EXPECT_EQ(panel->shownActionCanvasLabel(), pad);
    EXPECT_TRUE(static_cast<const PluginEventKey &>(*pad).getPropertyInspectorContext().isEmpty());
    // The two keys have different types on purpose: Hotkey belongs to the pad, while Network would
    // mean the keyboard key had been taken over.
    EXPECT_EQ(panel->visiblePanes(), QList<Pane>{Pane::Hotkey});
    EXPECT_FALSE(panel->cardSettingsButton()->isVisibleTo(panel.get()));
    // The same key in an ordinary scene is shown.
    keyboard->setCurrentMainProfilePath(TestEnvironment::currentHome() + QStringLiteral("/plain.trevixProfile"));
    // Only the profile path has changed since the refusal above, so the scene and not the device
    // is what kept this key out.
    panel->showActionPropertyInspectorWidget(keyboard);
    EXPECT_EQ(panel->shownActionCanvasLabel(), keyboard);
    EXPECT_EQ(panel->visiblePanes(), QList<Pane>{Pane::Network});
}
