// Press effects drawn into the whole-screen frames of Grelp-family views, with an animation
// made by ffmpeg; and the animated-key limit.
#include "layoutfixture.h"
#include "presseffectfixture.h"

#include "deviceview/presseffectcomposer.h"
#include "deviceview/backgroundframesender.h"
#include "testenvironment.h"

#include <atomic>
#include <thread>

namespace {

// The colour drawn at the centre of a software position (1-based), black when none.
QColor centreColour(const QImage &frame, int softwarePosition)
{
    // Software positions count from 1 and the composer's slots from 0: position 5 is drawn at
    // centreOf(4), and its state is isActive(4).
    return frame.pixelColor(PressEffectComposer::centreOf(softwarePosition - 1));
}

// GIF palettes round pure colours a little.
bool near(const QColor &a, const QColor &b)
{
    // The tolerance holds for each channel by itself: a red of 247 still passes for 255, 246 does
    // not.
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

// The tests start from a black frame, so another colour at the centre comes from an effect. The
// comparison is exact, which works because none of the animation's colours is black.
bool isDrawn(const QImage &frame, int softwarePosition) { return centreColour(frame, softwarePosition) != QColor(Qt::black); }

// A composer whose locations are software positions themselves, keys drawn at their own size.
std::unique_ptr<PressEffectComposer> identityComposer()
{
    return std::make_unique<PressEffectComposer>([](int location) { return location; },
                                                 [](const QString &, const QSize &size) { return size; });
}

} // namespace

TEST(PressEffects, TwoGrelpViewsNeverDrawEachOthersEffects)
{
    const QString gif = effectGif();
    KXDeviceDisplayWidget first(QStringLiteral("Grelp"), QStringLiteral("SERA"));
    KXDeviceDisplayWidget second(QStringLiteral("Grelp"), QStringLiteral("SERB"));
    FakeEffectKey pressed(grelpLocationOf(1), 1, gif);
    FakeEffectKey idle(grelpLocationOf(7), 1, gif);
    // grelpLocationOf gives -1 when no location maps to the position; the test would then prove
    // nothing.
    ASSERT_GE(pressed.location, 0);
    ASSERT_GE(idle.location, 0);
    first.setPressEffectKeys({&pressed});
    second.setPressEffectKeys({&idle});

    pressed.down = true;
    const QImage a = first.specialEffectFunction(blackFrame());
    const QImage b = second.specialEffectFunction(blackFrame());
    EXPECT_TRUE(near(centreColour(a, 1), Qt::red));
    // Position 1 belongs to the other view's pressed key, position 7 to this view's own key, which
    // is not pressed. Neither may show up here.
    EXPECT_FALSE(isDrawn(b, 1));
    EXPECT_FALSE(isDrawn(b, 7));
    EXPECT_TRUE(first.pressEffects()->isActive(0));
    EXPECT_FALSE(second.pressEffects()->isActive(0));
    EXPECT_EQ(second.pressEffects()->wholeScreenKey(), -1);
}

TEST(PressEffects, AReleasedKeyPlaysOnForTheHoldLimitAndFramesWrap)
{
    auto composer = identityComposer();
    FakeEffectKey key(5, 1, effectGif());
    composer->setKeys({&key});
    key.down = true;
    QList<QColor> colours;
    colours.append(centreColour(composer->compose(blackFrame()), 5));
    key.down = false;
    int drawnAfterRelease = 0;
    // The loop has to outlast the hold limit, so that the count ends because the effect stopped
    // and not because the frames ran out.
    for (int frame = 0; frame < 30; ++frame) {
        const QImage image = composer->compose(blackFrame());
        if (isDrawn(image, 5)) {
            ++drawnAfterRelease;
            colours.append(centreColour(image, 5));
        }
    }
    EXPECT_EQ(drawnAfterRelease, PressEffectComposer::kDefaultHoldLimit);
    EXPECT_FALSE(composer->isActive(4));
    // The animation's four frames in turn, starting again after the last.
    const QList<QColor> cycle{Qt::red, Qt::green, Qt::blue, Qt::white};
    // colours[0] is the frame composed while the key was down, so it is red. The first frame after
    // the release is green, and index 4 is red again.
    for (int i = 0; i < colours.size(); ++i)
        EXPECT_TRUE(near(colours[i], cycle[i % 4])) << i;

    // Pressed again, it plays again.
    key.down = true;
    EXPECT_TRUE(isDrawn(composer->compose(blackFrame()), 5));
}

TEST(PressEffects, OnlyTheLastPressedWholeScreenKeyIsDrawn)
{
    auto composer = identityComposer();
    const QString gif = effectGif();
    FakeEffectKey first(1, 1, gif);
    FakeEffectKey second(3, 1, gif);
    composer->setKeys({&first, &second});
    first.down = true;
    composer->compose(blackFrame());
    first.down = false;
    EXPECT_TRUE(isDrawn(composer->compose(blackFrame()), 1));
    second.down = true;
    const QImage both = composer->compose(blackFrame());
    // The expected 1 matches the second key's place in the list given to setKeys, counted from 0.
    // It is not its slot, which would be 2 for location 3.
    EXPECT_EQ(composer->wholeScreenKey(), 1);
    EXPECT_TRUE(isDrawn(both, 3));
    second.down = false;
    const QImage after = composer->compose(blackFrame());
    // The first key is still within its hold time and so still active, but the key pressed later
    // has taken the screen.
    EXPECT_TRUE(composer->isActive(0));
    EXPECT_FALSE(isDrawn(after, 1));
    EXPECT_TRUE(isDrawn(after, 3));
}

TEST(PressEffects, KeysOutsideTheScreenOrWithoutActionAreNeverDrawn)
{
    auto composer = identityComposer();
    const QString gif = effectGif();
    // Locations 0 and 17 fall off the screen at either end. The list also holds a null entry,
    // which must be passed over.
    FakeEffectKey zero(0, 1, gif);
    FakeEffectKey seventeen(17, 1, gif);
    FakeEffectKey empty(2, 1, gif);
    empty.action = false;
    FakeEffectKey noMovie(4, 0, QString());
    composer->setKeys({&zero, &seventeen, &empty, &noMovie, nullptr});
    for (FakeEffectKey *key : {&zero, &seventeen, &empty, &noMovie})
        key->down = true;
    const QImage frame = composer->compose(blackFrame());
    // Compares the whole image, not only the centres, so a stray pixel anywhere would fail.
    EXPECT_EQ(frame, blackFrame());
    EXPECT_FALSE(composer->isActive(1));
    // A key without animation is marked while pressed but draws nothing.
    EXPECT_TRUE(composer->isActive(3));
}

TEST(PressEffects, AForgottenKeyIsNoLongerRead)
{
    KXDeviceDisplayWidget view(QStringLiteral("Grelp"), QStringLiteral("SERA"));
    auto key = std::make_unique<FakeEffectKey>(grelpLocationOf(2), 1, effectGif());
    key->down = true;
    view.setPressEffectKeys({key.get()});
    EXPECT_TRUE(isDrawn(view.specialEffectFunction(blackFrame()), 2));
    // The view holds plain pointers and does not own the keys, so a key must be forgotten before
    // it is deleted.
    view.forgetPressEffectKey(key.get());
    key.reset();
    EXPECT_EQ(view.specialEffectFunction(blackFrame()), blackFrame());
}

TEST(PressEffects, KeysPressedAndForgottenWhileTheSenderComposes)
{
    // The sender thread composes frames without pacing while the GUI thread presses,
    // releases and finally deletes the keys.
    KXDeviceDisplayWidget view(QStringLiteral("Grelp"), QStringLiteral("SERT"));
    view.setBackgroundFrameClock({[] { return qint64(0); }, [](qint64) {}});
    const QString gif = effectGif();
    std::vector<std::unique_ptr<FakeEffectKey>> keys;
    QList<PressEffectKey *> plain;
    for (int position = 1; position <= 4; ++position) {
        // The modes alternate 1, 0, 1, 0 over the four positions, so both kinds of key are
        // composed together.
        keys.push_back(std::make_unique<FakeEffectKey>(grelpLocationOf(position), position % 2, gif));
        plain.append(keys.back().get());
    }
    view.setPressEffectKeys(plain);
    BackgroundFrameSender *sender = view.backgroundFrameSender();
    ASSERT_NE(sender, nullptr);
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        for (int i = 0; !stop.load(); ++i) {
            sender->addFrame({blackFrame(), float(i % 3), 0, 0});
            std::this_thread::yield();
        }
    });
    const quint64 start = view.pressEffects()->composedFrames();
    int round = 0;
    // The condition also does the work: each call flips one key, in turn 0, 1, 2, 3 and again 0,
    // until the sender has composed more than 50 further frames.
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            FakeEffectKey *key = keys[round++ % keys.size()].get();
            // The sender's thread may read the key at this moment, so its state changes only under
            // its mutex.
            QMutexLocker lock(&key->mutex);
            key->down = !key->down;
            return view.pressEffects()->composedFrames() > start + 50;
        },
        10000));
    for (auto &key : keys) {
        view.forgetPressEffectKey(key.get());
        key.reset();
    }
    // More than 20 further frames after the deletion show that the sender goes on running without
    // the keys.
    const quint64 afterDelete = view.pressEffects()->composedFrames();
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return view.pressEffects()->composedFrames() > afterDelete + 20; }, 10000));
    // The producer is joined before the sender's thread is stopped, so no frame is added after the
    // stop. A std::thread destroyed while still joinable would end the program.
    stop = true;
    producer.join();
    view.stopBackgroundThread();
}

TEST(AnimatedKeyLimit, TheEleventhAnimatedKeyDoesNotStart)
{
    KXDeviceDisplayWidget view(QStringLiteral("VelkorV3"), QStringLiteral("SER"));
    QList<std::shared_ptr<FakeEffectKey>> keys;
    QList<PressEffectKey *> plain;
    for (int i = 0; i < 13; ++i) {
        keys.append(std::make_shared<FakeEffectKey>(i + 1, 0, QString()));
        // Thirteen keys with index 2 left still make twelve animated ones. Above index 2 the rank
        // equals the index: keys[10] is the tenth animated key and keys[11] the eleventh.
        keys.last()->animated = i != 2; // one still key among them
        plain.append(keys.last().get());
    }
    view.setPressEffectKeys(plain);
    EXPECT_EQ(view.getcurrMotionGraphNumber(), 12);
    EXPECT_TRUE(view.getcurrLabel(keys[0].get()));
    EXPECT_FALSE(view.getcurrLabel(keys[2].get()));  // not animated
    EXPECT_TRUE(view.getcurrLabel(keys[10].get()));  // the tenth animated key
    EXPECT_FALSE(view.getcurrLabel(keys[11].get())); // the eleventh
    EXPECT_FALSE(view.getcurrLabel(keys[12].get()));
}
