// The settings write path, the title row, the network pane and the streaming relays.
#include "inspectortestsupport.h"

#include "englishinterface.h"

#include "common/desktoplauncher.h"
#include "logcapture.h"

#include "inspector/streamingpanehosts.h"
#include "kxlibrary/custommessagebox.h"
#include "inspector/kxtextedit.h"
#include "scenes/kxprofilemanager.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

// Builds the full UUID of a built-in action, so the tests can name it by its suffix.
QString id(const char *suffix) { return InspectorDispatch::kBuiltInPrefix + QString::fromUtf8(suffix); }

} // namespace

TEST_F(InspectorTest, FillingWritesNothingAndEditsWriteThroughTheKey)
{
    const QJsonObject stored{{"networkIP", "10.0.0.1"}, {"networkPort", "80"}, {"networkPacket", "01 02"}};
    KXActionCanvasLabel *key = makeKey(id("network.udp"), stored);
    // The store is shared by the whole process. Edits left over from earlier work would make the
    // check for "nothing written" fail.
    KXProfileManager::instance()->lastEditedSettings().clear();
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_EQ(panel->networkIPEdit()->text(), "10.0.0.1");
    EXPECT_EQ(panel->networkPacketEdit()->toPlainText(), "01 02");
    // The counter counts characters, not bytes of the packet: "01 02" is two bytes but five
    // characters, the space included.
    EXPECT_EQ(panel->networkCounter()->text(), "5 / 256");
    // Filling the fields changes their text, which is what an edit does too. The panel must tell
    // the two apart, or merely viewing a key would record an edit.
    EXPECT_EQ(key->getThisSettings(), stored);
    EXPECT_TRUE(KXProfileManager::instance()->lastEditedSettings().isEmpty());

    // The cursor stands at the end of the filled text, so typing 8 turns "80" into "808".
    panel->networkPortEdit()->setFocus();
    QTest::keyClick(panel->networkPortEdit(), Qt::Key_8);
    EXPECT_EQ(key->getNetworkPort(), "808");
    const auto last = KXProfileManager::instance()->lastEditedSettings();
    // The record is kept by the key's position on the device and holds one entry, as one key was
    // edited. The origin is found under the same position.
    ASSERT_EQ(last.size(), 1);
    const QString position = key->getActionData().coordinates;
    EXPECT_EQ(last.value(position).value("networkPort").toString(), "808");
    EXPECT_EQ(KXProfileManager::instance()->lastEditedOrigins().value(position).actionID, "A-1");

    // The stored packet and the counter stop at 256 characters; the field keeps growing.
    panel->networkPacketEdit()->setPlainText(QString(300, QLatin1Char('a')));
    // Three sizes are in play: 300 characters in the field, 256 in the key and 256 on the counter.
    // What the user typed is not cut from the field.
    EXPECT_EQ(key->getNetworkPacket().size(), 256);
    EXPECT_EQ(panel->networkCounter()->text(), "256 / 256");
    EXPECT_EQ(panel->networkPacketEdit()->toPlainText().size(), 300);
}

TEST_F(InspectorTest, PastedOrDroppedPacketsTakeHexPairsOnly)
{
    QList<CustomMessageBox::Request> errors;
    // Answers message boxes in place of the user, so an error raised by a paste neither appears
    // nor blocks the test, but is counted.
    CustomMessageBox::setAnswerer([&errors](const CustomMessageBox::Request &request) {
        errors << request;
        return QMessageBox::Ok;
    });
    // The answerer refers to the local list, so it has to go before the list does. The guard also
    // runs when an assertion leaves the test early.
    const auto restore = qScopeGuard([] { CustomMessageBox::setAnswerer(nullptr); });
    KXActionCanvasLabel *key = makeKey(id("network.udp"), QJsonObject{{"networkPacket", "01"}});
    panel->showActionPropertyInspectorWidget(key);
    // Valid input is split at white space and joined with single spaces after the "01" that is
    // already there: "  ff\t10\n" gives "01 ff 10", and the case of the digits is kept. A wrong
    // digit, an odd number of digits, other text and an empty clipboard are refused whole, with
    // one error each.
    const struct
    {
        QString pasted;
        QString result;
        bool error;
    } rows[] = {
        {"0a 0F", "01 0a 0F", false},
        {"  ff\t10\n", "01 ff 10", false},
        {"0g", "01", true},
        {"abc", "01", true},
        {"'; DROP", "01", true},
        {"", "01", true},
    };
    for (const auto &row : rows) {
        errors.clear();
        KXTextEdit *edit = panel->networkPacketEdit();
        edit->setPlainText("01");
        // setPlainText leaves the cursor at the start. Without this move the pasted pairs would
        // land before the "01".
        edit->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(row.pasted);
        edit->paste();
        EXPECT_EQ(edit->toPlainText(), row.result) << row.pasted.toStdString();
        // Field and key have to agree after each paste. A refused one leaves both at "01".
        EXPECT_EQ(key->getNetworkPacket(), row.result) << row.pasted.toStdString();
        EXPECT_EQ(errors.size(), row.error ? 1 : 0) << row.pasted.toStdString();
    }
}

TEST_F(InspectorTest, TitleEditsAreWrittenOnlyWhenChanged)
{
    KXActionCanvasLabel *key = makeKey(id("system.hotkey"));
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_EQ(key->getActionData().States.at(1).toObject().value("Title").toString(), "Second");
    // State 0 already has the title "First", so setting that text again changes nothing and must
    // not be written. If it were, the other state would lose its own title "Second".
    key->setState(0);
    panel->titleEdit()->setPlainText("First");
    EXPECT_EQ(key->getActionData().States.at(1).toObject().value("Title").toString(), "Second");
    // A title that does differ goes to all states of the key, whichever of them is current.
    panel->titleEdit()->setPlainText("New");
    for (const QJsonValue &state : key->getActionData().States)
        EXPECT_EQ(state.toObject().value("Title").toString(), "New");

    // An action that forbids titles shows the disabled text and writes nothing.
    installPlugin("com.example.untitled.doVideva",
                  QJsonObject{{"Actions", QJsonArray{QJsonObject{{"UUID", "com.example.untitled"}, {"UserTitleEnabled", false}}}}});
    KXActionCanvasLabel *locked = makeKey("com.example.untitled");
    // The flag is set in the key's own data as well as in the plug-in's manifest, and the
    // assertion below makes sure that the key really forbids titles before the panel is tested.
    ActionData action = locked->getActionData();
    action.UserTitleEnabled = false;
    locked->setActionData(action);
    ASSERT_FALSE(locked->userTitleEnabled());
    panel->showActionPropertyInspectorWidget(locked);
    EXPECT_FALSE(panel->titleEdit()->isEnabled());
    EXPECT_EQ(panel->titleEdit()->toPlainText(), "Disabled");
    // The word "Disabled" is only shown in the field. The stored title has to remain "First".
    EXPECT_EQ(locked->getActionData().States.at(0).toObject().value("Title").toString(), "First");
}

// Tab leaves the title field for the next control; typed or pasted control characters never
// reach a title, while Return keeps its line break.
TEST_F(InspectorTest, TabLeavesTheTitleAndNoControlCharacterLandsInIt)
{
    KXActionCanvasLabel *key = makeKey(id("system.hotkey"));
    panel->show();
    panel->showActionPropertyInspectorWidget(key);
    QTextEdit *edit = panel->titleEdit();
    edit->setPlainText(QString());
    edit->setFocus();
    // hasFocus is true only for a widget in the active window. Without this call the check after
    // Tab would pass even if the key had not moved the focus.
    QApplication::setActiveWindow(panel.get());
    QTest::keyClicks(edit, "Hi");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(key->getTitle(-1), "Hi");
    EXPECT_EQ(edit->toPlainText(), "Hi");
    EXPECT_FALSE(edit->hasFocus());

    // A tab becomes one space. "\r\n" and a lone "\r" both become a single "\n", and other control
    // characters are dropped without a replacement.
    const struct
    {
        QString typed;
        QString stored;
    } rows[] = {
        {"a\tb", "a b"},
        {"one\r\ntwo", "one\ntwo"},
        {"one\rtwo", "one\ntwo"},
        {"x\x07y\x1b" "z", "xyz"},
        {"line\nbreak", "line\nbreak"},
    };
    for (const auto &row : rows) {
        edit->setPlainText(row.typed);
        EXPECT_EQ(key->getTitle(-1), row.stored) << row.typed.toStdString();
        // The field is corrected too, so the user sees what is stored.
        EXPECT_EQ(edit->toPlainText(), row.stored) << row.typed.toStdString();
    }
}

// A typed title wider than the key is cut at its end, never at both: its ink stays inside
// the key's picture, starting near the left edge; a title that fits stays centred.
TEST_F(InspectorTest, ATitleWiderThanTheKeyIsCutAtItsEnd)
{
    KXActionCanvasLabel *key = makeKey(id("system.hotkey"));
    panel->show();
    panel->showActionPropertyInspectorWidget(key);
    QTextEdit *edit = panel->titleEdit();
    QApplication::setActiveWindow(panel.get());
    edit->setFocus();
    // Clears the field and types the title key by key, as a user would, then returns the key's
    // picture. The fixed pixel format makes two pictures comparable pixel by pixel.
    const auto typed = [&](const QString &title) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, title);
        return key->getThisImage(true).convertToFormat(QImage::Format_ARGB32);
    };
    // The picture without a title serves as the background: wherever a later picture differs from
    // it, there is ink of the title.
    const QImage bare = typed(QString());
    ASSERT_FALSE(bare.isNull());
    struct Row
    {
        QString title;
        bool wide;
    };
    const Row rows[] = {{"HELLOWORLD", true}, {"WIDEWIDEWIDEWIDE", true}, {"Hi", false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        const QImage titled = typed(row.title);
        ASSERT_EQ(titled.size(), bare.size());
        // The bounds start inside out. If no pixel differs, `right` stays at -1 and the assertion
        // after the loop reports it.
        int left = titled.width(), right = -1;
        for (int y = 0; y < titled.height(); ++y)
            for (int x = 0; x < titled.width(); ++x)
                if (titled.pixel(x, y) != bare.pixel(x, y)) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        ASSERT_GE(right, 0) << "no title drawn";
        EXPECT_GT(left, 0) << "the title runs off the left edge";
        EXPECT_LT(right, titled.width() - 1) << "the title runs off the right edge";
        const int middle = (left + right) / 2;
        // A short title may be 3 pixels off the centre, a cut one a sixth of the width. On a
        // picture 144 pixels wide that is 24: ink from 6 to 130 has its middle at 68, near enough
        // to 72, and starts within the first 24.
        EXPECT_NEAR(middle, titled.width() / 2, row.wide ? titled.width() / 6 : 3);
        if (row.wide)
            EXPECT_LT(left, titled.width() / 6) << "a cut title starts at the left";
    }
}

// The "?" of an action whose tutorial no browser can open says so, with the address.
TEST_F(InspectorTest, ATutorialNoBrowserCanOpenIsToldWithItsAddress)
{
    const QString address = QStringLiteral("https://tutorials.example/guide");
    installPlugin("com.example.tutorial.doVideva",
                  QJsonObject{{"Actions", QJsonArray{QJsonObject{{"UUID", "com.example.tutorial"},
                                                                 {"SupportTutorial", true},
                                                                 {"Tutorial", address}}}}});
    QStringList tried;
    QMutex mutex;
    // Returning false says that the address could not be opened. The list is locked here and where
    // it is read, so the handler may be called on another thread.
    DesktopLauncher::setUrlHandler([&](const QUrl &url) {
        QMutexLocker lock(&mutex);
        tried << url.toString();
        return false;
    });
    // The handler refers to locals of this test and must not outlive them.
    const auto restore = qScopeGuard([] { DesktopLauncher::setUrlHandler({}); });
    LogCapture logs;
    KXActionCanvasLabel *key = makeKey("com.example.tutorial");
    panel->show();
    panel->showActionPropertyInspectorWidget(key);
    ASSERT_TRUE(panel->tutorialButton()->isVisible());
    panel->tutorialButton()->click();
    QMessageBox *told = nullptr;
    // The message may come some time after the click, so the event loop runs until it is there.
    // The box is recognised by its property and not by its text, which is checked separately
    // below.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()
                                                                    && box->property("unopenedAddress").toString() == address)
                    told = box;
            return told != nullptr;
        },
        10000));
    EXPECT_TRUE(told->text().contains(address)) << told->text().toStdString();
    EXPECT_EQ(told->windowTitle(), QStringLiteral("No browser could be opened"));
    EXPECT_FALSE(LogCapture::linesWith(QStringLiteral("No browser could be opened for")).isEmpty());
    {
        QMutexLocker lock(&mutex);
        // The address was tried exactly once, and unchanged.
        EXPECT_EQ(tried, QStringList{address});
    }
    told->close();
}

TEST_F(InspectorTest, StateRadiosSetTheStateAndIndex)
{
    KXActionCanvasLabel *key = makeKey(id("system.hotkeySwitch"));
    panel->show();
    panel->showActionPropertyInspectorWidget(key);
    // isVisible needs the panel itself to be on screen, which is why it is shown first, unlike in
    // the tests that use isVisibleTo.
    ASSERT_TRUE(panel->stateRadio(1)->isVisible());
    panel->stateRadio(1)->click();
    EXPECT_EQ(key->getState(), 1);
    // The chosen state is also kept in the settings under "Index".
    EXPECT_EQ(key->getThisSettings().value("Index").toInt(), 1);
    // Without a shown key a radio changes nothing.
    panel->showSelectActionTipsWidget();
    // The radio is still there and can be clicked, but the panel no longer has a key to write to.
    // The state stays 1, which shows that the former key was let go.
    panel->stateRadio(0)->click();
    EXPECT_EQ(key->getState(), 1);
}

namespace {

// Takes the place of the OBS pane and notes the calls in the order they come. `configured` is the
// answer given to the panel when it asks whether the server is set up.
class RecordingObsPane : public KXObsPaneHost
{
public:
    using KXObsPaneHost::KXObsPaneHost;
    void updatePropertyInspectorDisplay(const QString &actionUUID, const QString &context, const QJsonObject &) override
    {
        // Only the last part of the UUID is noted, so an action ending in "obsstudio.scene"
        // appears as "scene". The other methods note the UUID in full.
        calls << "display " + actionUUID.section('.', -1) + " " + context;
    }
    bool alreadySetServerInfo() const override { return configured; }
    void showConnectInformation() override { calls << "connect"; }
    void keyDown(const QString &actionUUID, const QJsonObject &, bool) override { calls << "keyDown " + actionUUID; }
    void willDisappear(const QString &actionUUID, const QString &context) override
    {
        calls << "willDisappear " + actionUUID + " " + context;
    }
    QStringList calls;
    bool configured = false;
};

// The same kind of recorder for YouTube. The length of a message is noted as passed in and not
// measured here, so the tests see what the panel counted.
class RecordingYouTubePane : public KXYouTubePaneHost
{
public:
    using KXYouTubePaneHost::KXYouTubePaneHost;
    void doOAuth() override { calls << "oauth"; }
    void setChatMessage(const QString &message, int length) override
    {
        calls << QStringLiteral("message %1 %2").arg(message).arg(length);
    }
    void showChatMessageWidget() override { calls << "chat"; }
    void showViewersCountsWidget() override { calls << "viewers"; }
    void sendChatMessage(const QString &message) override { calls << "send " + message; }
    void showViewersCounts() override { calls << "count"; }
    QStringList calls;
};

} // namespace

TEST_F(InspectorTest, StreamingPanesAreShownAndRelayed)
{
    using InspectorDispatch::Pane;
    // The factories set these pointers when a pane is made, so null means that the panel has not
    // asked for one yet.
    RecordingObsPane *obs = nullptr;
    RecordingYouTubePane *youTube = nullptr;
    KXObsPaneHost::factory() = [&obs](QWidget *parent) { return obs = new RecordingObsPane(parent); };
    KXYouTubePaneHost::factory() = [&youTube](QWidget *parent) { return youTube = new RecordingYouTubePane(parent); };
    // The factories are shared by the process and refer to the two locals, so they must be unset
    // when the test ends, however it ends.
    const auto restore = qScopeGuard([] {
        KXObsPaneHost::factory() = nullptr;
        KXYouTubePaneHost::factory() = nullptr;
    });
    // The panel is replaced now that the factories are set, so the checks start from one that
    // cannot have made a pane earlier.
    panel = std::make_unique<KXPropertyInspectorWidget>();
    // Neither pane is made with the panel, nor by another action's key events.
    EXPECT_FALSE(obs || youTube);
    emit panel->sigWillAppearForPrivatePluginAction(id("hotkey"), "ctx", {});
    emit panel->sigKeyDownForPrivatePluginAction(id("website"), {}, false);
    // Even an OBS key that goes away makes no pane, since a pane that never existed has nothing to
    // be told.
    emit panel->sigWillDisappearForPrivatePluginAction(id("obsstudio.record"), "ctx");
    EXPECT_FALSE(obs || youTube);

    // The first OBS key shown makes the OBS pane in its place of the pane column.
    KXActionCanvasLabel *scene = makeKey(id("obsstudio.scene"));
    panel->showActionPropertyInspectorWidget(scene);
    ASSERT_TRUE(obs);
    EXPECT_FALSE(youTube);
    // Sharing the parent of another pane shows that the late pane was put into the same column.
    EXPECT_EQ(obs->parentWidget(), panel->paneWidget(Pane::Network)->parentWidget());
    EXPECT_EQ(panel->paneWidget(Pane::Obs), obs);
    EXPECT_TRUE(panel->visiblePanes().contains(Pane::Obs));
    // The display call comes first, then the request for the connection details, which is made
    // only while the server is not set up.
    EXPECT_EQ(obs->calls, (QStringList{"display scene " + scene->getContext(), "connect"}));
    obs->configured = true;
    obs->calls.clear();
    panel->showActionPropertyInspectorWidget(scene);
    EXPECT_EQ(obs->calls, QStringList{"display scene " + scene->getContext()});

    obs->calls.clear();
    // Now that the pane exists, key events of its actions are passed on to it, even for a key that
    // is not the one shown.
    emit panel->sigKeyDownForPrivatePluginAction(id("obsstudio.record"), {}, false);
    emit panel->sigWillDisappearForPrivatePluginAction(id("obsstudio.record"), "ctx");
    EXPECT_EQ(obs->calls, (QStringList{"keyDown " + id("obsstudio.record"), "willDisappear " + id("obsstudio.record") + " ctx"}));
    QSignalSpy settings(panel.get(), &KXPropertyInspectorWidget::sigSetSettings);
    QSignalSpy state(panel.get(), &KXPropertyInspectorWidget::sigSetState);
    // The other direction: what the pane emits has to leave the panel as its own signal, with the
    // context first and the value second.
    emit obs->sigSetSettings("ctx", QJsonObject{{"scene", "Two"}});
    emit obs->sigSetState("ctx", 1);
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.at(0).at(1).toJsonObject().value("scene").toString(), "Two");
    ASSERT_EQ(state.count(), 1);
    EXPECT_EQ(state.at(0).at(1).toInt(), 1);

    // The first YouTube key shown makes the YouTube pane, which asks for its sign-in once.
    KXActionCanvasLabel *chat = makeKey(id("youtube.chatmessage"), QJsonObject{{"chatmessage", "héllo"}});
    panel->showActionPropertyInspectorWidget(chat);
    ASSERT_TRUE(youTube);
    // The length is in characters: "héllo" has 5, although it takes 6 bytes in UTF-8.
    EXPECT_EQ(youTube->calls, (QStringList{"oauth", "message héllo 5", "chat"}));
    EXPECT_FALSE(obs->isVisibleTo(panel.get()));
    youTube->calls.clear();
    // Showing the key again runs the same three calls in the same order on the pane that is
    // already there.
    panel->showActionPropertyInspectorWidget(chat);
    EXPECT_EQ(youTube->calls, (QStringList{"oauth", "message héllo 5", "chat"}));
    emit youTube->chatMessageChanged("bye");
    EXPECT_EQ(chat->getThisSettings().value("chatmessage").toString(), "bye");
    youTube->calls.clear();
    // An empty message is dropped by the panel, so only "hi" reaches the pane.
    panel->sendYouTubeChatMessage(QString());
    panel->sendYouTubeChatMessage("hi");
    panel->getYouTubeViewersCounts();
    EXPECT_EQ(youTube->calls, (QStringList{"send hi", "count"}));
    QSignalSpy viewers(panel.get(), &KXPropertyInspectorWidget::viewersCountsChanged);
    emit youTube->viewersCountsChanged("42");
    ASSERT_EQ(viewers.count(), 1);
}

// The note under a touch-bar shortcut starts with the program's name; in every language it
// reads on from the name as a sentence instead of running into it ("TrevixThe full ...").
TEST_F(InspectorTest, TheTouchbarNoteReadsOnFromTheProgramName)
{
    const EnglishInterface tables;
    // The language is a setting of the whole process, so it goes back to English for the tests
    // that follow.
    const auto backToEnglish = qScopeGuard([] { LanguageUtilities::instance()->setLanguageString(QStringLiteral("en")); });
    const QString name = KXCoreConfiguration::getSoftwareName();
    ASSERT_FALSE(name.isEmpty());
    struct Case {
        const char *language;
        const char *expected; // after the name; empty: only that a word does not run on
    };
    const Case cases[] = {
        {"en", " needs AppleScript for the full Touch Bar function."},
        {"de", ""}, {"fr", ""}, {"es", ""}, {"it", ""}, {"pt", ""}, {"ru", ""}, {"tr", ""}, {"pl", ""},
        {"ar", ""}, {"ja", ""}, {"ko", ""},
        {"zh_CN", "需要使用AppleScripts才能使用完整的Touch Bar功能。"},
    };
    for (const Case &c : cases) {
        LanguageUtilities::instance()->setLanguageString(QString::fromLatin1(c.language));
        KXPropertyInspectorWidget shown; // the note is written when the panel is built
        shown.showActionPropertyInspectorWidget(makeKey(id("touchbar.showdesktop")));
        const QString note = shown.touchbarNoteLabel()->text();
        ASSERT_TRUE(note.startsWith(name)) << c.language << " " << note.toStdString();
        const QString rest = note.mid(name.size());
        // An empty expectation only asks that no letter follows the name: " needs" passes, "The"
        // right after the name does not. isLetter is also true for Chinese characters, so that
        // text, which follows without a space, can only be checked by comparing it in full.
        if (*c.expected)
            EXPECT_EQ(rest, QString::fromUtf8(c.expected)) << c.language;
        else
            EXPECT_TRUE(!rest.isEmpty() && !rest.at(0).isLetter()) << c.language << " " << note.toStdString();
    }
}

TEST_F(InspectorTest, TouchbarShortcutsAndDeleteKey)
{
    panel->showActionPropertyInspectorWidget(makeKey(id("touchbar.screenlock")));
    // The symbols stand for Control and Command.
    EXPECT_EQ(panel->touchbarShortcutLabel()->text(), "⌃⌘Q");
    EXPECT_FALSE(panel->touchbarNoteLabel()->text().isEmpty());

    // Delete and Backspace remove the selected sub-action, only without a modifier and only
    // while the editor is open.
    KXActionCanvasLabel *routine = makeKey(id("multiactions.routine"));
    panel->showActionPropertyInspectorWidget(routine);
    QSignalSpy removed(panel.get(), &KXPropertyInspectorWidget::sigDeleteMultiActionItemData);
    // No sub-action editor has been opened here, so Delete must not remove anything, although a
    // routine is shown.
    QTest::keyClick(panel.get(), Qt::Key_Delete);
    EXPECT_EQ(removed.count(), 0);
}
