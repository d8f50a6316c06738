// What the private sound server's loudspeaker plays when the device's keys are pressed: heard
// on the null sink's monitor, not read from the players' states (a player can say "playing"
// while nothing reaches the sink).
#include "soundboardtestsupport.h"

#include "sinkmonitor.h"

#include "devicemodels/utilities_devicemodels.h"
#include "multimedia/qtsoundengine.h"

#include <QSemaphore>
#include <QThread>

using namespace SoundTest;

namespace {

// A press of a sound key, then what the loudspeaker does.
struct Step
{
    char key;
    enum Then { Sounds, SoundsToItsEnd, FallsQuiet, LoopsPast } then;
};

struct Scenario
{
    const char *name;
    // Each key's tone (seconds) and play type.
    QList<std::tuple<char, double, int>> keys;
    QList<Step> steps;
};

} // namespace

class SoundsHeard : public SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        if (IsSkipped())
            return;
        QString why;
        if (!sink.start(&why))
            GTEST_SKIP() << why.toStdString();
    }

    // Gives the key at the device's key code a sound.
    KXActionCanvasLabel *placeSound(int code, const QString &actionID, const QJsonObject &settings)
    {
        const int location = Utilities::mapToSoftwareLocation("Tazmer", code);
        for (int i = 0; i < labels.size(); ++i) {
            if (labels[i]->getLocation() == location)
                return soundKey(i, actionID, settings);
        }
        ADD_FAILURE() << "no key at code " << code;
        return nullptr;
    }

    void pressOnDevice(int code)
    {
        press(code, 1);
        press(code, 0);
    }

    SinkMonitor sink;
};

// Play/Stop pressed again and again, a sound played to its end and played again, a loop after
// other sounds and a loop on its own: every press that starts a sound is heard, every stop is
// followed by silence, and a loop goes on past the end of its file.
TEST_F(SoundsHeard, EveryStartIsHeardAndEveryStopFallsQuiet)
{
    using S = Step;
    const QList<Scenario> scenarios = {
        {"play, stop, play again", {{'A', 6, 0}},
         {{'A', S::Sounds}, {'A', S::FallsQuiet}, {'A', S::Sounds}, {'A', S::FallsQuiet}, {'A', S::Sounds},
          {'A', S::FallsQuiet}, {'A', S::Sounds}, {'A', S::FallsQuiet}}},
        {"played to its end, then again", {{'A', 0.6, 0}},
         {{'A', S::SoundsToItsEnd}, {'A', S::SoundsToItsEnd}, {'A', S::SoundsToItsEnd}, {'A', S::SoundsToItsEnd}}},
        {"a loop after other sounds", {{'A', 6, 0}, {'B', 3, 0}, {'L', 1, 3}},
         {{'A', S::Sounds}, {'B', S::Sounds}, {'A', S::Sounds}, {'L', S::LoopsPast}, {'L', S::FallsQuiet},
          {'B', S::Sounds}, {'L', S::LoopsPast}, {'L', S::FallsQuiet}}},
        {"a loop stopped and started again", {{'L', 1, 3}},
         {{'L', S::LoopsPast}, {'L', S::FallsQuiet}, {'L', S::LoopsPast}, {'L', S::FallsQuiet}}},
    };
    int scenarioIndex = 0;
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        canvas->stopAudioPlay();
        ASSERT_TRUE(sink.waitForQuiet(300));
        QMap<char, int> codes;
        int code = 1; // the device numbers its keys from 1
        for (const auto &[name, seconds, playType] : scenario.keys) {
            const QString tone = makeTone(folder, QStringLiteral("%1-%2.wav").arg(scenarioIndex).arg(name), seconds);
            ASSERT_TRUE(placeSound(code, QStringLiteral("%1-%2").arg(scenarioIndex).arg(name),
                                   soundSettings(tone, playType, 0, 100)));
            codes[name] = code++;
        }
        ++scenarioIndex;
        int stepIndex = 0;
        for (const Step &step : scenario.steps) {
            SCOPED_TRACE(QStringLiteral("step %1, key %2").arg(stepIndex++).arg(step.key).toStdString());
            sink.reset();
            pressOnDevice(codes.value(step.key));
            switch (step.then) {
            case Step::Sounds:
                ASSERT_TRUE(sink.waitForSound(300)) << "nothing reached the loudspeaker";
                break;
            case Step::SoundsToItsEnd:
                ASSERT_TRUE(sink.waitForSound(300)) << "nothing reached the loudspeaker";
                ASSERT_TRUE(sink.waitForQuiet(300)) << "it did not end";
                break;
            case Step::FallsQuiet:
                ASSERT_TRUE(sink.waitForQuiet(500)) << "the sound went on";
                break;
            case Step::LoopsPast:
                // A one-second file heard for three seconds: it was played again and again.
                ASSERT_TRUE(sink.waitForSound(3000)) << "the loop stopped after " << sink.loudMs() << " ms";
                break;
            }
        }
    }
}

// The sound back end starts, loads and waits on a thread of its own: while that thread is held
// (a slow start of the back end, a file that takes long to open), presses on the device still
// run at once, and the sound plays once the thread goes on.
TEST_F(SoundsHeard, AHeldSoundBackEndNeverHoldsTheKeys)
{
    const QString tone = makeTone(folder, QStringLiteral("held.wav"), 6);
    KXActionCanvasLabel *key = placeSound(1, QStringLiteral("H-1"), soundSettings(tone, 0, 0, 100));
    ASSERT_TRUE(key);
    QSemaphore hold;
    QSemaphore holding;
    auto *onSoundThread = new QObject;
    onSoundThread->moveToThread(QtSoundEngine::soundThread());
    QMetaObject::invokeMethod(
        onSoundThread,
        [&] {
            holding.release();
            hold.acquire();
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(holding.tryAcquire(1, 10000));

    pressOnDevice(1);
    lines.clear();
    pressOnDevice(10); // a key without a sound
    EXPECT_FALSE(lines.isEmpty()) << "the next press waited for the sound";
    EXPECT_EQ(key->getState(-2), 1) << "the key shows that it plays";
    EXPECT_EQ(sink.loudMs(), 0);

    hold.release();
    onSoundThread->deleteLater();
    EXPECT_TRUE(sink.waitForSound(300)) << "the sound plays once its thread goes on";
}
