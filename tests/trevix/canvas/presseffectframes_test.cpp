// A press on a Grelp pad, reported by the simulated device, plays the pressed key's effect in
// the whole-screen frame the pad receives: through the driver, the controller and the canvas
// to the key's press, its effect movie and the view's frame loop.
#include "canvastestsupport.h"
#include "logcapture.h"
#include "presseffectframes.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/backgroundframesender.h"
#include "keys/kxactioncanvaslabel.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>

class PressEffectFramesTest : public CanvasFixture
{
protected:
    static constexpr const char *kModel = "Grelp";

    // A key of the pad at a screen position, with the hardware code that reports it.
    struct ScreenKey
    {
        KXActionCanvasLabel *key = nullptr;
        int code = -1;
    };

    ScreenKey screenKey(int softwarePosition) const
    {
        for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
            if (!key || key->getController() != QLatin1String("Keypad")
                || Utilities::mapToSoftwareLocation(kModel, key->getLocation()) != softwarePosition)
                continue;
            for (int code = 1; code < 50; ++code)
                if (Utilities::mapToSoftwareLocation(kModel, code) == key->getLocation())
                    return {key, code};
        }
        return {};
    }

    // The key holds an action whose press effect is the red-first animation, in a scene of its own.
    void giveEffect(KXActionCanvasLabel *key)
    {
        const QString scene = QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("scene"));
        ASSERT_TRUE(QDir().mkpath(scene + QStringLiteral("/Images")));
        ASSERT_TRUE(QFile::copy(effectGif(), scene + QStringLiteral("/Images/fx.gif")));
        key->setCurrentProfilePath(scene);
        ActionData action;
        action.UUID = QStringLiteral("com.example.action");
        action.Settings = QJsonObject{{"motionEffects", "fx.gif"}};
        key->setActionData(action);
    }

    // The red pixels of each whole-screen frame the pad received since its requests were last
    // cleared (its other requests, the key images and commands, are left out).
    QList<int> redOfReceivedFrames() const
    {
        QList<int> reds;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            QImage image;
            if (image.loadFromData(request.record.payload, "JPG") && image.width() * image.height() == 854 * 480)
                reds << redPixels(request.record.payload);
        }
        return reds;
    }

    // Writes one black background frame through the view's frame loop and waits until a
    // whole-screen frame the pad received since the last clear satisfies the condition; the
    // most red pixels of those frames. The view's own frames (its start-up still sends the
    // scene's background) go through the same loop and get the same effects: whichever frame
    // is the first after a press carries the effect's first frame.
    int mostRedOfFramesUntil(const std::function<bool(const QList<int> &reds)> &condition)
    {
        emit view->sigSendData2Dev_Vedio(blackFrame(), 0, 0, controller(), view->backgroundGeneration());
        QList<int> reds;
        EXPECT_TRUE(processUntil([&] {
            reds = redOfReceivedFrames();
            return condition(reds);
        }));
        return reds.isEmpty() ? 0 : *std::max_element(reds.begin(), reds.end());
    }
};

TEST_F(PressEffectFramesTest, ADevicePressDrawsTheKeysEffectIntoTheFrameThePadReceives)
{
    ASSERT_TRUE(show(kModel));
    ASSERT_NE(view->backgroundFrameSender(), nullptr);
    view->setBackgroundFrameClock({[] { return qint64(0); }, [](qint64) {}});
    view->backgroundFrameSender()->setEffectEnabled(false);
    const ScreenKey target = screenKey(3);
    ASSERT_TRUE(target.key) << "no key at the third screen position";
    giveEffect(target.key);
    simulated->clearRequests();
    EXPECT_EQ(mostRedOfFramesUntil([](const QList<int> &reds) { return !reds.isEmpty(); }), 0)
        << "nothing is drawn before the press";

    simulated->clearRequests();
    simulated->injectKeyEvent(target.code, 1);
    ASSERT_TRUE(processUntil([&] { return target.key->GetIsOnKeyDown(); }));
    // The effect's first frame is red, 32 x 32, around the key's place on the screen.
    constexpr int kEffectRed = 32 * 32 / 2;
    EXPECT_GT(mostRedOfFramesUntil([](const QList<int> &reds) {
                  return std::any_of(reds.begin(), reds.end(), [](int red) { return red > kEffectRed; });
              }),
              kEffectRed);

    simulated->injectKeyEvent(target.code, 0);
    ASSERT_TRUE(processUntil([&] { return !target.key->GetIsOnKeyDown(); }));
}

// A key without an effect of its own plays nothing at a press, and its empty effect leaves the
// log quiet while the frame loop runs (it was asked for its frames at every pass).
TEST_F(PressEffectFramesTest, APressOfAKeyWithoutAnEffectDrawsNothingAndLogsNothingAtEachFrame)
{
    ASSERT_TRUE(show(kModel));
    ASSERT_NE(view->backgroundFrameSender(), nullptr);
    view->setBackgroundFrameClock({[] { return qint64(0); }, [](qint64) {}});
    view->backgroundFrameSender()->setEffectEnabled(false);
    const ScreenKey target = screenKey(3);
    ASSERT_TRUE(target.key);
    ActionData action;
    action.UUID = QStringLiteral("com.example.action");
    target.key->setActionData(action);

    LogCapture log;
    simulated->clearRequests();
    simulated->injectKeyEvent(target.code, 1);
    ASSERT_TRUE(processUntil([&] { return target.key->GetIsOnKeyDown(); }));
    EXPECT_EQ(mostRedOfFramesUntil([](const QList<int> &reds) { return reds.size() >= 2; }), 0);
    simulated->injectKeyEvent(target.code, 0);
    ASSERT_TRUE(processUntil([&] { return !target.key->GetIsOnKeyDown(); }));
    EXPECT_EQ(mostRedOfFramesUntil([](const QList<int> &reds) { return reds.size() >= 3; }), 0);
    EXPECT_EQ(LogCapture::linesWith(QStringLiteral("No file name specified")), QStringList());
}
