// The press effects of a Grelp-family view: 16 pressed stand-in keys (a press-effect key
// with its own movie, not a canvas key) drawn into one 854 x 480
// whole-screen frame, each with its own animation scaled to the key size. Target: under
// 3 ms per frame, so the sender's 31 ms pacing holds.
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/presseffectkey.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QDir>
#include <QMovie>
#include <QProcess>
#include <QRecursiveMutex>

#include <memory>

namespace {

class PressedKey : public PressEffectKey
{
public:
    PressedKey(int location, const QString &gif) : m_location(location), m_movie(gif)
    {
        // Decoded frames stay in memory, so once the animation has played through, later loops
        // cost no GIF decoding.
        m_movie.setCacheMode(QMovie::CacheAll);
    }
    bool haveAction() const override { return true; }
    int getLocation() const override { return m_location; }
    QString getController() const override { return QStringLiteral("Keypad"); }
    bool GetIsOnKeyDown() const override { return true; }
    // The movie belongs to the key, and callers get a plain pointer to it. The interface's getters
    // are const while a movie must be advanced and a mutex locked, hence the two mutable members.
    QMovie *getBackgroundMotionGraphMovie() const override { return &m_movie; }
    int motionGraphModeAllorKey() const override { return 0; }
    bool isMotionGraph() const override { return false; }
    QRecursiveMutex &imageMutex() const override { return m_mutex; }

private:
    int m_location;
    mutable QMovie m_movie;
    mutable QRecursiveMutex m_mutex;
};

// An animated press effect of twelve 120 x 120 frames, made by ffmpeg.
QString effectAnimation(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("effect.gif"));
    // Blocks until ffmpeg has ended. The source gives 12 frames a second for one second, so twelve
    // frames; -y overwrites an existing file instead of asking. The exit code is not looked at
    // here: a failed run shows up later as a movie without frames.
    QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                 QStringLiteral("testsrc=size=120x120:rate=12:duration=1"), path});
    return path;
}

void BM_PressEffects16StandInKeys(benchmark::State &state, const QString &gif)
{
    KXDeviceDisplayWidget view(QStringLiteral("Grelp"), QStringLiteral("BENCHEFFECTS"));
    std::vector<std::unique_ptr<PressedKey>> keys;
    QList<PressEffectKey *> list;
    for (int position = 1; position <= 16; ++position) {
        int location = -1;
        // Searches the mapping backwards: the first of the codes 0 to 63 that maps to this
        // position becomes the key's location. If none does, location stays -1 and the position
        // itself is used.
        for (int candidate = 0; candidate < 64 && location < 0; ++candidate)
            if (Utilities::mapToSoftwareLocation(QStringLiteral("Grelp"), candidate) == position)
                location = candidate;
        keys.push_back(std::make_unique<PressedKey>(location < 0 ? position : location, gif));
        // The list holds bare pointers while the vector owns the keys. When the vector grows it
        // moves only the unique_ptrs, so the addresses already listed stay valid.
        list.append(keys.back().get());
    }
    view.setPressEffectKeys(list);
    QImage frame(854, 480, QImage::Format_RGB32);
    frame.fill(Qt::black);
    // Looking at the first key is enough, since all sixteen load the same file.
    if (keys.front()->getBackgroundMotionGraphMovie()->frameCount() <= 0) {
        state.SkipWithError("the animation could not be made");
        return;
    }
    for (auto _ : state) {
        QImage composed = view.specialEffectFunction(frame);
        // constBits does not detach the image, so no pixel copy is added to the measured time.
        benchmark::DoNotOptimize(composed.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 16);
}

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    BenchSupport::useOffscreenPlatformUnlessChosen();
    QApplication application(argc, argv);
    const QString gif = effectAnimation(home.path());
    // Registered at run time because the path of the GIF is known only once main has made it.
    benchmark::RegisterBenchmark("BM_PressEffects16StandInKeys", BM_PressEffects16StandInKeys, gif)->Unit(benchmark::kMicrosecond);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
