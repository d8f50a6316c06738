// A key dragged onto another key: moves, swaps, grey placeholders, routine steps and the
// legacy image layout, stored in the scene and drawn on an open simulated device.
#include "editingtestsupport.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "devicecontrollertestsupport.h"
#include "executiontestsupport.h"

#include <QSignalSpy>
#include <QTimer>

using namespace KeyTest;

namespace {

class KeyMove : public ExecutionFixture
{
protected:
    void SetUp() override
    {
        ExecutionFixture::SetUp();
        KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer([] { return KeyInteractionHooks::ReplaceAnswer{true, false}; });
        target = makeDeviceKey(2);
        source = makeDeviceKey(3);
    }

    void TearDown() override
    {
        target.reset();
        source.reset();
        KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer({});
        ExecutionFixture::TearDown();
    }

    std::unique_ptr<KXActionCanvasLabel> makeDeviceKey(int location)
    {
        auto made = std::make_unique<KXActionCanvasLabel>(ControllerTest::controllerOf(device.get()));
        made->setLocation(location);
        made->setCurrentProfileName(sceneName);
        made->setCurrentProfilePath(sceneFolder);
        made->setCurrentMainProfileName(sceneName);
        made->setCurrentMainProfilePath(sceneFolder);
        made->resize(96, 96);
        static_cast<DeviceViewSceneKey &>(*made).resetActionData();
        return made;
    }

    ActionData titled(const QString &title, const QString &image = QString(), const QString &uuid = "com.example.counter.action")
    {
        ActionData action = pluginAction(uuid);
        action.ActionID = QStringLiteral("id-") + title;
        action.States = QJsonArray{QJsonObject{{"Image", image}, {"Title", title}, {"ShowTitle", true}}};
        return action;
    }

    // Places a record on a key and in the scene, as a finished edit leaves it.
    void place(KXActionCanvasLabel *key, const ActionData &action)
    {
        key->setActionData(action);
        store->onInsertAction(sceneName, sceneFolder, key->getActionData());
    }

    // Drags source onto target; the drop's answer.
    bool dragSourceOntoTarget()
    {
        drainDevice();
        source->setSendImageState(KXActionCanvasLabel::SendImage);
        target->setSendImageState(KXActionCanvasLabel::SendImage);
        QMimeData *mime = keyPayload(source.get());
        QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(2, 2), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target.get(), &drop);
        settle();
        delete mime;
        return drop.isAccepted();
    }

    QList<KXSimulatedRequest> deviceRequests() const { return simulated->requests(); }

    std::unique_ptr<KXActionCanvasLabel> target;
    std::unique_ptr<KXActionCanvasLabel> source;
};

int keyImageCount(const QList<KXSimulatedRequest> &requests)
{
    int count = 0;
    for (const KXSimulatedRequest &request : requests)
        count += request.record.command == ImageStructCommand::KeyImage;
    return count;
}

} // namespace

TEST_F(KeyMove, OntoAnEmptyKeyTheActionMoves)
{
    place(source.get(), titled("S"));
    const QString from = source->getActionData().coordinates;
    plugins.clear();
    ASSERT_TRUE(dragSourceOntoTarget());

    EXPECT_EQ(target->getActionData().ActionID, QStringLiteral("id-S")) << "the instance travels with its id";
    EXPECT_FALSE(source->haveAction());
    const QString to = target->getActionData().coordinates;
    EXPECT_NE(to, from);
    EXPECT_EQ(storedAction(to).value("ActionID").toString(), QStringLiteral("id-S"));
    EXPECT_FALSE(storedActions().contains(from)) << "the old place is removed from the scene";
    // willDisappear for the old place before willAppear at the new one.
    const QStringList names = plugins.eventNames();
    ASSERT_TRUE(names.contains("willDisappear") && names.contains("willAppear"));
    EXPECT_LT(names.indexOf("willDisappear"), names.indexOf("willAppear"));
    EXPECT_EQ(keyImageCount(deviceRequests()), 1) << "the new place is drawn";
}

TEST_F(KeyMove, TwoKeysSwapInOneSubmission)
{
    place(target.get(), titled("T"));
    place(source.get(), titled("S"));
    ASSERT_TRUE(dragSourceOntoTarget());

    EXPECT_EQ(target->getActionData().ActionID, QStringLiteral("id-S"));
    EXPECT_EQ(source->getActionData().ActionID, QStringLiteral("id-T"));
    EXPECT_EQ(storedAction(target->getActionData().coordinates).value("ActionID").toString(), QStringLiteral("id-S"));
    EXPECT_EQ(storedAction(source->getActionData().coordinates).value("ActionID").toString(), QStringLiteral("id-T"));

    // One list: both key images, then the one closing record.
    const QList<KXSimulatedRequest> requests = deviceRequests();
    ASSERT_EQ(requests.size(), 3) << simulated->transcript().toStdString();
    EXPECT_EQ(requests.at(0).record.command, ImageStructCommand::KeyImage);
    EXPECT_EQ(requests.at(1).record.command, ImageStructCommand::KeyImage);
    EXPECT_NE(requests.at(0).record.keyIndex, requests.at(1).record.keyIndex);
    EXPECT_NE(requests.at(2).record.command, ImageStructCommand::KeyImage);
}

TEST_F(KeyMove, AGreyPlaceholderStaysWhereItIs)
{
    SceneTest::writeFile(sceneFolder + "/Images/page_grey.png", "x");
    place(target.get(), titled("T", "page_grey.png"));
    static_cast<DeviceViewSceneKey &>(*target).setGreyLocked(true);
    place(source.get(), titled("S"));
    ASSERT_TRUE(dragSourceOntoTarget());

    EXPECT_EQ(target->getActionData().ActionID, QStringLiteral("id-S"));
    EXPECT_FALSE(target->model().settings().isGreyLocked()) << "the key no longer shows the placeholder";
    EXPECT_FALSE(source->haveAction()) << "the placeholder does not travel";
    EXPECT_FALSE(storedActions().contains(source->getActionData().coordinates));
}

TEST_F(KeyMove, ARoutineTakesTheDroppedActionAsAStep)
{
    ActionData routine = multiActionRecord("routine", {});
    routine.ActionID = QStringLiteral("id-R");
    place(target.get(), routine);
    ActionData step = titled("S", QString(), "com.quenby.trevix.system.hotkey");
    step.SupportedInMultiActions = true;
    place(source.get(), step);
    QSignalSpy steps(target.get(), &KXActionCanvasLabel::sigAddMultiActionItem);
    ASSERT_TRUE(dragSourceOntoTarget());

    EXPECT_EQ(target->getActionData().ActionID, QStringLiteral("id-R"));
    ASSERT_EQ(steps.count(), 1);
    EXPECT_EQ(steps.first().at(2).value<ActionData>().ActionID, QStringLiteral("id-S"));
    EXPECT_FALSE(source->haveAction());
    EXPECT_FALSE(storedActions().contains(source->getActionData().coordinates));

    // An action that does not go into multi-actions swaps with the routine instead.
    ActionData loner = titled("L");
    loner.SupportedInMultiActions = false;
    loner.OnlySupportedInMultiActions = false;
    place(source.get(), loner);
    ASSERT_TRUE(dragSourceOntoTarget());
    EXPECT_EQ(target->getActionData().ActionID, QStringLiteral("id-L"));
    EXPECT_EQ(source->getActionData().ActionID, QStringLiteral("id-R"));
}

TEST_F(KeyMove, ALegacyStateImageMovesIntoTheScenesImages)
{
    place(source.get(), titled("S", "state0.png"));
    // The older layout kept a key's pictures in the scene under the key's coordinates.
    const PluginEventKey &placed = *source;
    const QString legacy = static_cast<const DeviceViewSceneKey &>(*source).getCurrentProfilePath() + "/"
        + ActionData::coordinatesText(placed.getColumn(), placed.getRow()) + "/CustomImages/state0.png";
    ASSERT_TRUE(SceneTest::writeFile(legacy, "legacy"));
    // The target's legacy file is missing: its state keeps the old name.
    place(target.get(), titled("T", "state0.png"));
    ASSERT_TRUE(dragSourceOntoTarget());

    const QString moved = target->getActionData().States.at(0).toObject().value("Image").toString();
    EXPECT_NE(moved, QStringLiteral("state0.png"));
    EXPECT_EQ(SceneTest::readFile(sceneFolder + "/Images/" + moved), QByteArray("legacy"));
    EXPECT_FALSE(QFileInfo::exists(legacy));
    EXPECT_EQ(source->getActionData().States.at(0).toObject().value("Image").toString(), QStringLiteral("state0.png"));
}

TEST_F(KeyMove, ACarouselKeepsRunningAfterASwap)
{
    ActionData carousel = multiActionRecord("LunBo", {}, QJsonObject{{"StepTime", 700}});
    carousel.ActionID = QStringLiteral("id-C");
    place(source.get(), carousel);
    place(target.get(), titled("T"));
    ASSERT_TRUE(dragSourceOntoTarget());
    ASSERT_NE(static_cast<DeviceViewSceneKey &>(*target).carouselTimer(), nullptr);
    EXPECT_TRUE(static_cast<DeviceViewSceneKey &>(*target).carouselTimer()->isActive());
    EXPECT_EQ(static_cast<DeviceViewSceneKey &>(*target).carouselTimer()->interval(), 700);
    EXPECT_EQ(static_cast<DeviceViewSceneKey &>(*source).carouselTimer(), nullptr);
}
