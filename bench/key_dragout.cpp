// The start of a key drag: the ".KXAction" archive of a folder key with 32 keys in its
// folder and 3 state images, ready before the drag is offered (goal: under 50 ms).
#include "common/utilities.h"
#include "../tests/support/devicecontrollertestsupport.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "scenes/kxprofilemanager.h"
#include "support/keybenchmain.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

// These serve as folder names on disk and as profile names; kChild is also the value by which the
// folder key refers to its child profile.
const QString kMain = QStringLiteral("BENCH001-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv");
const QString kChild = QStringLiteral("BENCH002-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv");

// The parent folder is made first because QFile does not create missing folders. Truncating lets a
// repeated run replace the manifest of the previous one.
void writeJson(const QString &path, const QJsonObject &object)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(object).toJson());
}

// QImage picks the file format from the suffix of the path, so callers pass names ending in
// ".png".
void writeImage(const QString &path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(144, 144, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path);
}

// The DeviceUUID here matches the one set on the KXDevice in the benchmark; change both together.
QJsonObject sceneManifest(const QJsonObject &actions)
{
    return QJsonObject{{"Actions", actions}, {"DeviceModel", "Pelvane"}, {"DeviceUUID", "Orvo-Lorva"},
                       {"Name", "Bench"}, {"Version", "1.0"}};
}

// Writes a main profile with a child profile below it, points a folder key at the child, then
// times a press and a move that start a drag. The setup runs again each time the library calls the
// function.
void BM_FolderKeyDragStart(benchmark::State &state)
{
    const QString main = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QLatin1Char('/') + kMain;
    const QString child = main + QStringLiteral("/profiles/") + kChild;
    QJsonObject keys;
    // Positions run through 0 to 7 in the first number and 0 to 3 in the second: i = 13 gives
    // "5,1" and i = 31 gives "7,3". The hue i * 10 reaches 310, below the limit of 359 that
    // fromHsv accepts.
    for (int i = 0; i < 32; ++i) {
        const QString image = QStringLiteral("key%1.png").arg(i);
        writeImage(child + QStringLiteral("/Images/") + image, QColor::fromHsv(i * 10, 200, 200));
        keys.insert(QStringLiteral("%1,%2").arg(i % 8).arg(i / 8),
                    QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"ActionID", QStringLiteral("k%1").arg(i)},
                                {"States", QJsonArray{QJsonObject{{"Image", image}, {"Title", "Key"}}}}});
    }
    writeJson(child + QStringLiteral("/manifest.json"), sceneManifest(keys));
    // The main manifest lists no actions; the folder key exists only as the key object set up
    // below.
    writeJson(main + QStringLiteral("/manifest.json"), sceneManifest(QJsonObject()));
    QJsonArray states;
    for (int i = 0; i < 3; ++i) {
        const QString image = QStringLiteral("state%1.png").arg(i + 1);
        writeImage(main + QStringLiteral("/Images/") + image, QColor::fromHsv(i * 90, 255, 255));
        states.append(QJsonObject{{"Image", image}});
    }
    // Loaded only after both manifests and the images are on disk.
    KXProfileManager::instance()->loadProfile(kMain);

    // Declared before the key, so it outlives the key that works through its controller.
    KXDevice device;
    device.setCurrentDeviceUUID(QStringLiteral("Orvo-Lorva"));
    KXActionCanvasLabel key(ControllerTest::controllerOf(&device));
    key.setLocation(1);
    key.setCurrentProfileName(kMain);
    key.setCurrentProfilePath(QDir::toNativeSeparators(main));
    key.setCurrentMainProfileName(kMain);
    key.setCurrentMainProfilePath(QDir::toNativeSeparators(main));
    ActionData folder;
    folder.UUID = QStringLiteral("com.quenby.trevix.profile.openchild");
    folder.ActionID = QStringLiteral("bench-folder");
    folder.Name = QStringLiteral("Folder");
    // This value links the key to the child folder written above, whose 32 keys belong in the
    // archive.
    folder.Settings = QJsonObject{{"ProfileUUID", kChild}};
    folder.States = states;
    key.setActionData(folder);

    bool offered = true;
    // The runner receives the finished QDrag and answers at once, so no user has to drop anything.
    // One drag without URLs turns offered false for the rest of the run.
    KXActionCanvasLabel::interactionHooks().setKeyDragRunner([&offered](QDrag *drag) {
        offered = offered && !drag->mimeData()->urls().isEmpty();
        return Qt::IgnoreAction;
    });
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&key, &press);
        // The move covers 55 pixels on each axis, far beyond Qt's default drag distance of 10. A
        // move event names no button of its own, while the held left button is passed in the
        // buttons state.
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), QPointF(60, 60), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&key, &move);
    }
    // The runner captures the local variable offered by reference, so it must be cleared before
    // this function returns.
    KXActionCanvasLabel::interactionHooks().setKeyDragRunner({});
    // The store's private packing folder goes with it.
    KXProfileManager::release();
    if (!offered)
        state.SkipWithError("a drag offered no archive");
}
BENCHMARK(BM_FolderKeyDragStart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
