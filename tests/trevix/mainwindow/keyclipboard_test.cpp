// Copy, paste and Delete of keys by keyboard on a simulated device, a new page for what
// does not fit, controller kinds, the clipboard items' image properties, the replace
// question before a paste onto a key that holds an action and the multi-selection that
// follows Control.
#include "mainwindowfixture.h"
#include "rightclick.h"
#include "scenetestsupport.h"

#include "common/languageutilities.h"

#include "actions/pluginactionlookup.h"
#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyclipboard.h"
#include "sceneeditor/kxpages.h"
#include "devicemodels/utilities_devicemodels.h"
#include "model/utilities_actions.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

class BuiltinActionsPresent : public PluginActionLookup
{
public:
    bool isPluginRemoved(const QString &, const QString &) const override { return false; }
    QString findPluginPathByUUID(const QString &) const override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) const override { return QJsonObject(); }
};

ActionData brightness(const QString &title = QStringLiteral("Bright"))
{
    return ActionData(QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"},
                                  {"Name", "Brightness"},
                                  {"Settings", QJsonObject{{"actionIdx", 1}}},
                                  {"States", QJsonArray{QJsonObject{{"Title", title}}}}});
}

// How a user answers the replace question.
enum class Answer { Cancel, Escape, Return, Replace };

struct QuestionSeen
{
    bool asked = false;
    QString text;
    bool cancelFocused = false;
};

// Answers the modal question that opens next, as a user would: a click on its button, or
// Escape or Return where the keyboard goes (its focus widget). A question still open
// afterwards is closed unanswered. Nothing happens when no question opened.
void answerTheQuestion(Answer answer, QuestionSeen &seen)
{
    QTimer::singleShot(0, [answer, &seen] {
        auto *question = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!question)
            return;
        seen.asked = true;
        if (auto *label = question->findChild<QLabel *>())
            seen.text = label->text();
        QPushButton *cancel = nullptr;
        QPushButton *replace = nullptr;
        for (QPushButton *button : question->findChildren<QPushButton *>()) {
            if (button->text() == LanguageUtilities::text("Cancel", QStringLiteral("取消")))
                cancel = button;
            else if (button->text() == LanguageUtilities::text("Replace", QStringLiteral("替换")))
                replace = button;
        }
        seen.cancelFocused = cancel && question->focusWidget() == cancel;
        QWidget *keyboard = question->focusWidget() ? question->focusWidget() : question;
        switch (answer) {
        case Answer::Cancel:
            if (cancel)
                cancel->click();
            break;
        case Answer::Escape:
            QTest::keyClick(keyboard, Qt::Key_Escape);
            break;
        case Answer::Return:
            QTest::keyClick(keyboard, Qt::Key_Return);
            break;
        case Answer::Replace:
            if (replace)
                replace->click();
            break;
        }
        if (question->isVisible())
            question->reject();
    });
}

// Right-clicks the key and chooses the entry of its context menu, as the pointer does: the
// menu closes, then the entry runs. beforeChoosing runs just before (the question that the
// entry may ask opens after it). False when the menu or the entry was not there.
bool chooseFromMenu(QWidget *key, const QString &entry, const std::function<void()> &beforeChoosing = {})
{
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *found = nullptr;
        for (QAction *action : menu->actions())
            if (action->isEnabled() && action->text() == entry)
                found = action;
        menu->hide();
        if (!found)
            return;
        if (beforeChoosing)
            beforeChoosing();
        chosen = true;
        found->trigger();
    });
    rightClick(key);
    QCoreApplication::processEvents();
    return chosen;
}

const QString kFolderAction = QStringLiteral("com.quenby.trevix.profile.openchild");

class KeyClipboardTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_previous = PluginActionLookup::instance();
        PluginActionLookup::setInstance(&m_builtins);
        // The delete question is answered Delete (the keys' own tests cover the dialog).
        KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer([] { return KeyInteractionHooks::ReplaceAnswer{true, false}; });
        start();
    }

    // The pad and a window showing it, as at a start of the program.
    void start()
    {
        attach(QStringLiteral("Tazmer"), QStringLiteral("SER-C"));
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("SER-C"));
        makeWindow();
        window->connectToDevices();
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [this] { return !window->canvas()->getCurrentDisplayActionCanvasLabel().isEmpty(); }, kWaitMs));
        keys = window->canvas()->getCurrentDisplayActionCanvasLabel();
    }
    void TearDown() override
    {
        PluginActionLookup::setInstance(m_previous);
        KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer({});
        MainWindowTest::TearDown();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window.get(), &event);
    }

    // The action ids stored on the key's page, by key coordinates.
    static QJsonObject storedActions(KXActionCanvasLabel *key)
    {
        return KXProfileManager::instance()
            ->getProfileData(key->getCurrentProfileName(), static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath())
            .manifest.object()
            .value("Actions")
            .toObject();
    }

    QList<KXActionCanvasLabel *> keys;
    BuiltinActionsPresent m_builtins;
    PluginActionLookup *m_previous = nullptr;
};

} // namespace

TEST_F(KeyClipboardTest, ControlCAndControlVCopyAKeyToTheNextFreeOne)
{
    ASSERT_GE(keys.size(), 3);
    keys.at(0)->AddAction(brightness());
    keys.at(1)->AddAction(brightness(QStringLiteral("Other")));
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    keys.at(0)->changeToClickStyles();

    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(window->keyClipboard().size(), 1);
    EXPECT_EQ(window->keyClipboard().first()->objectName(), QStringLiteral("kxCopyAction"));

    // Nothing selected: the one item goes to the first free key, key 0 and key 1 keep theirs.
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(keys.at(0)->getActionData().States.at(0).toObject().value("Title").toString(), "Bright");
    EXPECT_EQ(keys.at(1)->getActionData().States.at(0).toObject().value("Title").toString(), "Other");
    ASSERT_TRUE(keys.at(2)->haveAction());
    EXPECT_EQ(keys.at(2)->getActionData().UUID, "com.quenby.trevix.device.brightness");
    EXPECT_NE(keys.at(2)->getActionData().ActionID, keys.at(0)->getActionData().ActionID);
    EXPECT_TRUE(keys.at(2)->isOnClickStyles());
    // Stored in the scene under its own id.
    bool stored = false;
    for (const QJsonValue &value : storedActions(keys.at(2)))
        stored = stored || value.toObject().value("ActionID").toString() == keys.at(2)->getActionData().ActionID;
    EXPECT_TRUE(stored);

    // The clipboard stays: a second paste takes the next free key.
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(keys.at(3)->haveAction());
    EXPECT_EQ(window->keyClipboard().size(), 1);

    // With a key selected, the one item replaces what that key holds, once the user said so.
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    keys.at(1)->changeToClickStyles();
    QuestionSeen replaced;
    answerTheQuestion(Answer::Replace, replaced);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(replaced.asked);
    EXPECT_EQ(keys.at(1)->getActionData().States.at(0).toObject().value("Title").toString(), "Bright");

    // Control+C with nothing selected empties the clipboard.
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(window->keyClipboard().isEmpty());
}

// A paste onto a key that holds an action asks the drop's replace question first, from the
// key's menu and by Control+V of the window: Cancel, Escape and Return leave every scene
// file as it was (a folder keeps its sub-scene, also after a restart); Replace replaces.
// Copies pasted onto free keys ask nothing.
TEST_F(KeyClipboardTest, APasteOntoAKeyThatHoldsAnActionAsksFirst)
{
    ASSERT_GE(keys.size(), 4);
    Utilities::setShowQueryReplaceActionDialogFlag(true);
    keys.at(0)->AddAction(brightness());
    keys.at(2)->AddAction(ActionData(QJsonObject{{"UUID", kFolderAction}, {"Name", "Create folder"}}));
    const QString folder = keys.at(2)->getActionData().Settings.value("ProfileUUID").toString();
    ASSERT_FALSE(folder.isEmpty());
    const QString subScene = static_cast<const DeviceViewSceneKey &>(*keys.at(2)).getCurrentMainProfilePath()
        + QStringLiteral("/profiles/") + folder;
    // The folder holds a key of its own.
    QJsonObject inside = SceneTest::readJson(subScene + "/manifest.json");
    ASSERT_FALSE(inside.isEmpty());
    QJsonObject insideActions = inside.value("Actions").toObject();
    insideActions.insert("1,0", Utilities::getActionDataObject(brightness(QStringLiteral("Inside"))));
    inside.insert("Actions", insideActions);
    ASSERT_TRUE(KXProfileManager::saveJsonSafely(subScene + "/manifest.json", inside));
    const auto holdsItsKey = [&] {
        return SceneTest::readJson(subScene + "/manifest.json").value("Actions").toObject().contains("1,0");
    };

    const QString copy = LanguageUtilities::text("Copy", QStringLiteral("拷贝        Ctrl+C"));
    const QString paste = LanguageUtilities::text("Paste", QStringLiteral("粘贴        Ctrl+V"));
    ASSERT_TRUE(chooseFromMenu(keys.at(0), copy));
    ASSERT_EQ(window->keyClipboard().size(), 1);
    const QMap<QString, QByteArray> before = SceneTest::fileChecksums();
    ASSERT_FALSE(before.isEmpty());

    const struct
    {
        const char *road;
        std::function<bool(Answer, QuestionSeen &)> paste;
    } roads[] = {
        {"the key's menu",
         [&](Answer answer, QuestionSeen &seen) {
             return chooseFromMenu(keys.at(2), paste, [&] { answerTheQuestion(answer, seen); });
         }},
        {"Control+V onto the selected key",
         [&](Answer answer, QuestionSeen &seen) {
             window->canvas()->clearActionCanvasLabelClickState_coercive();
             keys.at(2)->changeToClickStyles();
             answerTheQuestion(answer, seen);
             press(Qt::Key_V, Qt::ControlModifier);
             return true;
         }},
    };
    const struct
    {
        const char *what;
        Answer answer;
    } declines[] = {{"Cancel", Answer::Cancel}, {"Escape", Answer::Escape}, {"Return", Answer::Return}};
    for (const auto &road : roads) {
        for (const auto &decline : declines) {
            SCOPED_TRACE(std::string(road.road) + ", " + decline.what);
            QuestionSeen seen;
            ASSERT_TRUE(road.paste(decline.answer, seen));
            QCoreApplication::processEvents();
            EXPECT_TRUE(seen.asked);
            EXPECT_EQ(seen.text, LanguageUtilities::text("SureRelpaceOperation", QStringLiteral("确定要替换当前操作？")));
            EXPECT_TRUE(seen.cancelFocused);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(keys.at(2)->getActionData().UUID, kFolderAction);
            EXPECT_EQ(keys.at(2)->getActionData().Settings.value("ProfileUUID").toString(), folder);
            EXPECT_TRUE(holdsItsKey());
            EXPECT_EQ(SceneTest::fileChecksums(), before) << "no scene file changed, came or went";
        }
    }

    // After a restart the folder is there with its key.
    quitWindow();
    start();
    ASSERT_GE(keys.size(), 4);
    EXPECT_EQ(keys.at(2)->getActionData().UUID, kFolderAction);
    EXPECT_TRUE(holdsItsKey());

    // Replace: key 2 holds the copy, the folder's sub-scene goes with the folder, as a drop
    // replacing it does.
    ASSERT_TRUE(chooseFromMenu(keys.at(0), copy));
    QuestionSeen replaced;
    ASSERT_TRUE(chooseFromMenu(keys.at(2), paste, [&] { answerTheQuestion(Answer::Replace, replaced); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(replaced.asked);
    EXPECT_EQ(keys.at(2)->getActionData().UUID, "com.quenby.trevix.device.brightness");
    EXPECT_FALSE(QFileInfo::exists(subScene));
    bool stored = false;
    for (const QJsonValue &value : storedActions(keys.at(2)))
        stored = stored || value.toObject().value("ActionID").toString() == keys.at(2)->getActionData().ActionID;
    EXPECT_TRUE(stored);

    // Two copies pasted with nothing selected go to free keys and ask nothing.
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    keys.at(0)->changeToClickStyles();
    keys.at(2)->changeToClickStyles();
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(window->keyClipboard().size(), 2);
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    QuestionSeen free;
    answerTheQuestion(Answer::Escape, free);
    press(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(free.asked);
    EXPECT_TRUE(keys.at(1)->haveAction());
    EXPECT_TRUE(keys.at(3)->haveAction());
}

TEST_F(KeyClipboardTest, ThreeItemsOntoTwoFreeKeysMakeAPageAfterTheCurrentOne)
{
    KXDeviceDisplayWidget *view = window->canvas()->currentDeviceWidget();
    ASSERT_NE(view->pageBar(), nullptr);
    ASSERT_EQ(view->pageBar()->pageCount(), 1);
    for (int i = 0; i < keys.size() - 2; ++i)
        keys.at(i)->AddAction(brightness(QStringLiteral("K%1").arg(i)));
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    for (int i = 0; i < 3; ++i)
        keys.at(i)->changeToClickStyles();
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(window->keyClipboard().size(), 3);
    window->canvas()->clearActionCanvasLabelClickState_coercive();

    const QString mainName = static_cast<const DeviceViewSceneKey &>(*keys.first()).getCurrentMainProfileName();
    const QString mainPath = static_cast<const DeviceViewSceneKey &>(*keys.first()).getCurrentMainProfilePath();
    press(Qt::Key_V, Qt::ControlModifier);
    // The first page's two free keys got the first two items.
    QMap<QString, int> titles;
    for (const QJsonValue &value :
         KXProfileManager::instance()->getProfileData(mainName, mainPath).manifest.object().value("Actions").toObject())
        ++titles[value.toObject().value("States").toArray().at(0).toObject().value("Title").toString()];
    EXPECT_EQ(titles.value("K0"), 2);
    EXPECT_EQ(titles.value("K1"), 2);
    EXPECT_EQ(titles.value("K2"), 1);
    ASSERT_EQ(view->pageBar()->pageCount(), 2);
    EXPECT_EQ(view->pageBar()->currentPage(), 2);
    const QList<KXActionCanvasLabel *> pageKeys = window->canvas()->getCurrentDisplayActionCanvasLabel();
    ASSERT_FALSE(pageKeys.isEmpty());
    EXPECT_EQ(pageKeys.at(0)->getActionData().States.at(0).toObject().value("Title").toString(), "K2");
    EXPECT_TRUE(pageKeys.at(0)->isOnClickStyles());
    for (int i = 1; i < pageKeys.size(); ++i)
        EXPECT_FALSE(pageKeys.at(i)->haveAction()) << i;
    // The new page is listed right after the first one and keeps the pasted key.
    const QJsonArray pages = KXProfileManager::instance()
                                 ->getProfilePages(view->pageBar()->getCurrentMainProfileName(),
                                                   view->pageBar()->getCurrentMainProfilePath())
                                 .value("Pages")
                                 .toArray();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(1).toString(), pageKeys.at(0)->getCurrentProfileName());
    EXPECT_EQ(storedActions(pageKeys.at(0)).size(), 1);
}

TEST_F(KeyClipboardTest, DeleteTakesTheSelectedKeysButNeverTheWayBack)
{
    ASSERT_GE(keys.size(), 3);
    keys.at(0)->AddAction(brightness());
    keys.at(1)->AddAction(brightness());
    ActionData back;
    back.UUID = QStringLiteral("com.quenby.trevix.profile.backtoparent");
    back.Name = QStringLiteral("Back");
    keys.at(2)->setActionData(back);

    // Nothing selected: nothing goes.
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    press(Qt::Key_Delete);
    EXPECT_TRUE(keys.at(0)->haveAction());

    for (int i = 0; i < 3; ++i)
        keys.at(i)->changeToClickStyles();
    press(Qt::Key_Backspace);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !keys.at(0)->haveAction(); }, kWaitMs));
    EXPECT_FALSE(keys.at(1)->haveAction());
    EXPECT_TRUE(keys.at(2)->haveAction());
    for (KXActionCanvasLabel *key : keys)
        EXPECT_FALSE(key->isOnClickStyles());
}

TEST_F(KeyClipboardTest, ControlFollowsTheMultiSelection)
{
    EXPECT_FALSE(window->isMultiSelect());
    // As X11 reports it: the modifiers before the press; the event adds Control itself.
    press(Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(window->isMultiSelect());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &release);
    EXPECT_FALSE(window->isMultiSelect());

    // Clicks anywhere in the application: left with Control sets it, left without and right clear it.
    QWidget *somewhere = window->canvas();
    const auto click = [somewhere](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), button, button, modifiers);
        QCoreApplication::sendEvent(somewhere, &event);
    };
    click(Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(window->isMultiSelect());
    click(Qt::RightButton, Qt::ControlModifier);
    EXPECT_FALSE(window->isMultiSelect());
    click(Qt::LeftButton, Qt::ControlModifier);
    click(Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(window->isMultiSelect());
}

TEST(KeyClipboardItems, OnlyStatesWithAnExistingImageGetAnImageProperty)
{
    QTemporaryDir folder;
    TestEnvironment::writeFile(folder.path() + "/images/first.png", "png");
    ActionData action = brightness();
    action.States = QJsonArray{QJsonObject{{"Image", "first.png"}}, QJsonObject{{"Image", ""}},
                               QJsonObject{{"Image", "missing.png"}}};
    QList<QMimeData *> items;
    Trevix::MultiMyCopy(&items, action, folder.path());
    const auto release = qScopeGuard([&items] { qDeleteAll(items); });
    ASSERT_EQ(items.size(), 1);
    QStringList imageProperties;
    for (const QByteArray &name : items.first()->dynamicPropertyNames())
        if (name.startsWith("kxActionCustomImageFilePath"))
            imageProperties.append(QString::fromLatin1(name));
    EXPECT_EQ(imageProperties, QStringList({"kxActionCustomImageFilePath0"}));
    EXPECT_EQ(items.first()->property("kxActionCustomImageFilePath0").toString(), folder.path() + "/images/first.png");
    EXPECT_EQ(items.first()->property("kxActionData").toJsonObject().value("Controller").toString(), "Keypad");
    EXPECT_EQ(items.first()->property("kxActionMainKXProfilePath").toString(), folder.path());
}

TEST(KeyClipboardItems, ItemsGoOnlyToFreeKeysOfTheirControllerKind)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("KeyClipboardKinds"));
    KXActionCanvasLabel keypad, knob, taken, knob2;
    keypad.setController(QStringLiteral("Keypad"));
    knob.setController(QStringLiteral("Knob"));
    knob2.setController(QStringLiteral("Knob"));
    taken.setController(QStringLiteral("Keypad"));
    taken.setActionData(brightness());
    ActionData turn = brightness(QStringLiteral("Turn"));
    turn.Controller = QStringLiteral("Knob");
    QList<QMimeData *> items;
    KeyClipboard::copyAction(&items, turn, QString());
    KeyClipboard::copyAction(&items, brightness(QStringLiteral("Press")), QString());
    KeyClipboard::copyAction(&items, brightness(QStringLiteral("NoRoom")), QString());
    const auto release = qScopeGuard([&items] { qDeleteAll(items); });

    QList<KXActionCanvasLabel *> pasted;
    int next = -1;
    EXPECT_FALSE(KeyClipboard::distribute(items, &pasted, {&taken, &knob, &keypad, &knob2}, &next, 0, 0));
    EXPECT_EQ(pasted, QList<KXActionCanvasLabel *>({&knob, &keypad}));
    EXPECT_EQ(next, 2);
    EXPECT_EQ(knob.getActionData().States.at(0).toObject().value("Title").toString(), "Turn");
    EXPECT_EQ(keypad.getActionData().States.at(0).toObject().value("Title").toString(), "Press");
    EXPECT_FALSE(knob2.haveAction());
    EXPECT_EQ(taken.getActionData().States.at(0).toObject().value("Title").toString(), "Bright");
    // A first item beyond the list places nothing.
    EXPECT_FALSE(KeyClipboard::distribute(items, &pasted, {&knob2}, &next, 0, 3));
}

// The copied keys belong to the window's copy list, whichever road copied them (Control+C,
// the key's menu): a new copy deletes the items of the last one, and what the list holds when
// the window goes is deleted with it.
TEST_F(KeyClipboardTest, TheCopiedKeysGoWithTheWindow)
{
    ASSERT_GE(keys.size(), 2);
    keys.at(0)->AddAction(brightness());
    keys.at(1)->AddAction(brightness(QStringLiteral("Other")));
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    keys.at(1)->changeToClickStyles();
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(window->keyClipboard().size(), 1);
    const QPointer<QMimeData> first = window->keyClipboard().first();

    const QString copy = LanguageUtilities::text("Copy", QStringLiteral("拷贝        Ctrl+C"));
    ASSERT_TRUE(chooseFromMenu(keys.at(0), copy));
    ASSERT_EQ(window->keyClipboard().size(), 1);
    EXPECT_TRUE(first.isNull()) << "the last copy's item outlived the new copy";
    const QPointer<QMimeData> second = window->keyClipboard().first();
    ASSERT_FALSE(second.isNull());

    keys.clear();
    quitWindow();
    EXPECT_TRUE(second.isNull()) << "the copied key outlived the window";
}

// Keys clicked with Control held join the selection, and Control+C copies every one of them.
TEST_F(KeyClipboardTest, KeysClickedWithControlHeldAreSelectedTogetherAndCopiedTogether)
{
    ASSERT_GE(keys.size(), 3);
    keys.at(0)->AddAction(brightness(QStringLiteral("A")));
    keys.at(2)->AddAction(brightness(QStringLiteral("B")));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(keys.at(0), Qt::LeftButton);
    QTest::mouseClick(keys.at(2), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(keys.at(0)->isOnClickStyles());
    EXPECT_TRUE(keys.at(2)->isOnClickStyles());
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window->keyClipboard().size(), 2);
}
