// Copy, paste and Delete of keys by keyboard on a simulated device, a new page for what
// does not fit, controller kinds, the clipboard items' image properties and the
// multi-selection that follows Control.
#include "mainwindowfixture.h"

#include "actions/pluginactionlookup.h"
#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyclipboard.h"
#include "sceneeditor/kxpages.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>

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

    // With a key selected, the one item replaces what that key holds.
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    keys.at(1)->changeToClickStyles();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(keys.at(1)->getActionData().States.at(0).toObject().value("Title").toString(), "Bright");

    // Control+C with nothing selected empties the clipboard.
    window->canvas()->clearActionCanvasLabelClickState_coercive();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(window->keyClipboard().isEmpty());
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
