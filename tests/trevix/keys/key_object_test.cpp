/*
 * Checks the key as an object: its initial data, how a reset and a touch bar order change its
 * coordinates, its page number, selection within a scope, and deletion. The tests share
 * KeyFixture, which supplies a key without a device, a profile store and a recorder of plug-in
 * events. Changes are made on the key and then read back from it, and for deletion also from the
 * store. The last test needs no key and examines the two capture overlay windows.
 */
#include "keytestsupport.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "capture/selectionwindow.h"
#include "keys/captureoverlaywindow.h"
#include "screenmedia/editor/kxtolbrincaptool.h"

using namespace KeyTest;

using KeyObject = KeyFixture;

TEST_F(KeyObject, KeyWithoutDeviceStartsEmptyWithOneDefaultState)
{
    EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice(), nullptr);
    EXPECT_TRUE(key->getCurrentDeviceUUID().isEmpty());
    EXPECT_FALSE(key->haveAction());
    EXPECT_EQ(key->getController(), QStringLiteral("Keypad"));
    EXPECT_EQ(key->getActionData().coordinates, QStringLiteral("-1,-1"));
    ASSERT_EQ(key->getStates().size(), 1);
    const QJsonObject state = key->getStates().at(0).toObject();
    EXPECT_EQ(state.value(QStringLiteral("TitleColor")).toString(), QStringLiteral("#ffffff"));
    EXPECT_EQ(state.value(QStringLiteral("TitleAlignment")).toString(), QStringLiteral("bottom"));
    EXPECT_EQ(state.value(QStringLiteral("FontSize")).toInt(), 8);
    // QJsonValue reports every number as a double, whole ones too, so this pins the size as a JSON
    // number and not as text.
    EXPECT_TRUE(state.value(QStringLiteral("FontSize")).isDouble());
    // Taking the flag also clears it: a new key starts with an image due, and the second call
    // finds nothing left to send.
    EXPECT_TRUE(key->takeDeviceImageDirty());
    EXPECT_FALSE(key->takeDeviceImageDirty());
}

TEST_F(KeyObject, FallbackIdentityNamesAKeyWithoutDevice)
{
    key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QStringLiteral("SN9"));
    // Location 5 becomes the coordinates "1,1" when the action data is reset below; without a
    // location they are "-1,-1", as in the test above.
    key->setLocation(5);
    static_cast<DeviceViewSceneKey &>(*key).resetActionData();
    EXPECT_EQ(key->getCurrentDeviceUUID(), QStringLiteral("Orvo-Lorva"));
    EXPECT_EQ(key->getSerialNumber(), QStringLiteral("SN9"));
    EXPECT_EQ(key->getActionData().coordinates, QStringLiteral("1,1"));
}

TEST_F(KeyObject, ResetKeepsCardButtonsAndStorageCoordinates)
{
    key->setThisActionData(pluginAction());
    key->setMultiActionTmpDisplayImageData(QStringLiteral("ctx"), QByteArray("img"));
    // With the controller "btn" a reset keeps the action but still drops the temporary item
    // pictures. With "Keypad", further down, the same call removes the action.
    key->setController(QStringLiteral("btn"));
    static_cast<DeviceViewSceneKey &>(*key).resetActionData();
    EXPECT_TRUE(key->haveAction());
    EXPECT_TRUE(key->model().image().itemImage(QStringLiteral("ctx")).isEmpty());

    key->setController(QStringLiteral("Keypad"));
    // Storage coordinates take the place of those worked out from the location whenever the action
    // data is reset.
    static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(QStringLiteral("touchbarSubitems,2"));
    static_cast<DeviceViewSceneKey &>(*key).resetActionData();
    EXPECT_FALSE(key->haveAction());
    EXPECT_EQ(key->getActionData().coordinates, QStringLiteral("touchbarSubitems,2"));

    // Clearing them does not touch the current action data, so the old coordinates stay in place.
    static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(QString());
    EXPECT_EQ(key->getActionData().coordinates, QStringLiteral("touchbarSubitems,2"));
}

TEST_F(KeyObject, TouchbarItemOrderRewritesOnlySubitemLists)
{
    struct Case
    {
        const char *coordinates;
        int order;
        const char *expected;
    };
    // Only the number after the comma changes, and only for the two subitem lists. The other rows
    // show that a grid position, another list name and a different capital letter are left alone.
    const Case cases[] = {
        {"touchbarSubitems,1", 4, "touchbarSubitems,4"},
        {"touchbarLeftSubitems,0", 3, "touchbarLeftSubitems,3"},
        {"3,1", 4, "3,1"},
        {"touchbarList,1", 4, "touchbarList,1"},
        {"TouchbarSubitems,1", 4, "TouchbarSubitems,1"},
    };
    for (const Case &c : cases) {
        ActionData action = pluginAction();
        action.coordinates = QLatin1String(c.coordinates);
        key->setThisActionData(action);
        key->setTouchbarItemOrder(c.order);
        // The order is remembered in every row, even where the coordinates stay as they were.
        EXPECT_EQ(key->touchbarItemOrder(), c.order);
        EXPECT_EQ(key->getActionData().coordinates, QLatin1String(c.expected)) << c.coordinates;
    }
}

TEST_F(KeyObject, CurrentPagePositionIsTheLastListedPosition)
{
    ASSERT_TRUE(store->modifyLoadedProfile(sceneName, sceneFolder, "test", [&](QJsonObject &root) {
        root.insert(QStringLiteral("Pages"),
                    QJsonObject{{"Current", "0"}, {"Pages", QJsonArray{"p1", sceneName, "p3", sceneName}}});
        return true;
    }));
    // The list holds the scene at the indexes 1 and 3. The last one counts and positions start at
    // 1, so the result is 4; the first match would give 2. A name that is not in the list gives
    // -1.
    EXPECT_EQ(key->getCurrentPags(), 4);
    key->setCurrentProfileName(QStringLiteral("elsewhere"));
    EXPECT_EQ(key->getCurrentPags(), -1);
}

TEST_F(KeyObject, OneKeptStyleKeyIsSelectedPerScope)
{
    // Declared before the keys so that it is destroyed after them: a Qt parent deletes the
    // children it still has, which must not happen to objects on the stack.
    QWidget scope;
    scope.setProperty("jorskV2SelectionScope", true);
    // Puts the first key one level deeper, so the two keys share the scope but not their parent.
    // Selecting the second must still clear the first.
    QWidget inner(&scope);
    KXActionCanvasLabel first(nullptr, &inner);
    KXActionCanvasLabel second(nullptr, &scope);
    for (KXActionCanvasLabel *each : {&first, &second})
        each->setProperty("jorskV2KeepStyle", true);

    first.changeToClickStyles();
    EXPECT_TRUE(first.isOnClickStyles());
    second.changeToClickStyles();
    EXPECT_TRUE(second.isOnClickStyles());
    EXPECT_FALSE(first.isOnClickStyles());
    EXPECT_FALSE(first.property("jorskV2Selected").toBool());
    EXPECT_TRUE(second.property("jorskV2Selected").toBool());
}

TEST_F(KeyObject, LargeButtonIgnoresDeleteRequests)
{
    Utilities::setShowQueryDeleteActionDialogFlag(false);
    key->setLocation(5);
    key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QString());
    key->setActionData(pluginAction());
    key->setLargeButton(true);
    key->requestDeleteAction();
    EXPECT_TRUE(key->haveAction());

    key->setLargeButton(false);
    // The action is put into the store first, so that its absence after the request shows a real
    // removal there and not only on the key.
    store->onInsertAction(sceneName, sceneFolder, key->getActionData());
    ASSERT_FALSE(storedAction(QStringLiteral("1,1")).isEmpty());
    key->requestDeleteAction();
    EXPECT_FALSE(key->haveAction());
    EXPECT_TRUE(storedAction(QStringLiteral("1,1")).isEmpty());
    // The count spans both requests, so 1 also shows that the ignored one announced nothing.
    EXPECT_EQ(plugins.eventNames().count(QStringLiteral("willDisappear")), 1);
}

TEST(CaptureOverlays, CoverThePrimaryScreenOnTopWithoutSelection)
{
    QWidget view;
    kxtolbrinCapTool tolbrin(nullptr);
    // The view is passed in only as the widget to display. The window has no parent, as checked
    // below, so nothing else deletes it and the test does so at the end.
    auto *selection = new SelectionWindow(&view);
    // The list type is spelled out because the two pointers have different types, from which the
    // compiler could not deduce a common one.
    for (QWidget *overlay : std::initializer_list<QWidget *>{&tolbrin, selection}) {
        EXPECT_EQ(overlay->parentWidget(), nullptr);
        EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(overlay->testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_TRUE(overlay->hasMouseTracking());
        EXPECT_EQ(overlay->geometry(), QGuiApplication::primaryScreen()->geometry());
    }
    EXPECT_TRUE(tolbrin.selection().isNull());
    EXPECT_EQ(tolbrin.deviceView(), nullptr);
    EXPECT_TRUE(selection->selectionRect().isNull());
    EXPECT_EQ(selection->displayWidget(), &view);
    delete selection;
}
