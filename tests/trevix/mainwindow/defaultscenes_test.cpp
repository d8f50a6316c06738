// A fresh data folder: the window's start installs the selected device's default scenes from
// the default-data tree before the current scene is loaded.
#include "mainwindowfixture.h"
#include "mediatools.h"
#include "rawzip.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

void writeDefaultScene(const QString &folder, const QString &file, const QString &name, const QString &device)
{
    const QString path = Utilities::getAppDataLocation() + QStringLiteral("/defaultData/defaultProfiles/") + folder
        + QStringLiteral("/en/") + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QJsonObject manifest{{"Actions", QJsonObject()}, {"DeviceUUID", device}, {"Name", name}, {"Version", "1.0"}};
    out.write(RawZip::zipWith({{"manifest.json", QJsonDocument(manifest).toJson()}}));
}

QStringList sceneNames(const QString &device)
{
    QStringList names;
    for (const ProfileInformation &scene : KXProfileManager::instance()->getManifestProfileNameList().value(device))
        names.append(scene.Name);
    return names;
}

class DefaultSceneStart : public MainWindowTest
{
};

} // namespace

TEST_F(DefaultSceneStart, AFreshStartInstallsTheSelectedDevicesScenes)
{
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[VelkorV2]"));
    writeDefaultScene(QStringLiteral("VelkorV2"), QStringLiteral("Word.trevixProfile"), QStringLiteral("Shipped Word"), QStringLiteral("Trevix[VelkorV2]"));
    makeWindow();
    EXPECT_TRUE(sceneNames(QStringLiteral("Trevix[VelkorV2]")).contains(QStringLiteral("Shipped Word")))
        << sceneNames(QStringLiteral("Trevix[VelkorV2]")).join(",").toStdString();
    EXPECT_TRUE(Utilities::isCopyDefaultProfile());

}

namespace {

int countOf(const QString &model, const QString &serial, const QString &name)
{
    int count = 0;
    for (const ProfileInformation &scene : KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(model, serial))
        count += scene.Name == name ? 1 : 0;
    return count;
}

} // namespace

// Every arriving device without scenes of its own gets its model's default scenes, once: one
// connected at start and one that arrives later alike, and a return installs nothing again.
TEST_F(DefaultSceneStart, ADeviceWithoutScenesGetsItsModelsDefaultsOnceOnArrival)
{
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[VelkorV2]"));
    writeDefaultScene(QStringLiteral("Tazmer"), QStringLiteral("Word.trevixProfile"), QStringLiteral("Pad Word"), QStringLiteral("Tazmer"));
    const QString model = QStringLiteral("Tazmer");
    auto first = attach(model, QStringLiteral("SER-D1"));
    makeWindow();
    window->connectToDevices();
    ASSERT_NE(window->canvas()->getDeviceWidget(model, QStringLiteral("SER-D1")), nullptr);
    EXPECT_EQ(countOf(model, QStringLiteral("SER-D1"), QStringLiteral("Pad Word")), 1);

    auto later = attach(model, QStringLiteral("SER-D2"));
    const KXSimulatedDeviceModel &m = later->model();
    window->connectToDevice(m.vendorId, m.productId, m.serialNumber);
    ASSERT_NE(window->canvas()->getDeviceWidget(model, QStringLiteral("SER-D2")), nullptr);
    EXPECT_EQ(countOf(model, QStringLiteral("SER-D2"), QStringLiteral("Pad Word")), 1);
    // The scene the new view shows is the installed one, not an empty scene made for it.
    QString name, path;
    Utilities::getDeviceConfig(model, name, path, QStringLiteral("SER-D2"));
    EXPECT_EQ(KXProfileManager::instance()->getProfileData(name, path).Name, QStringLiteral("Pad Word"));

    // The device's view stays for its return; the defaults are not installed a second time.
    const KXSimulatedDeviceModel &f = first->model();
    window->disconnectFromDevice(f.vendorId, f.productId, f.serialNumber);
    window->connectToDevice(f.vendorId, f.productId, f.serialNumber);
    EXPECT_EQ(countOf(model, QStringLiteral("SER-D1"), QStringLiteral("Pad Word")), 1);
    EXPECT_EQ(KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(model, QStringLiteral("SER-D1")).size(), 1);
}

// A shipped archive that unpacks into something other than a scene (a zip of a stray file; a
// plain text file, which the archive reader takes as a list of file names) leaves no folder
// among the scenes: such a folder would be reported as a scene without manifest at every
// start. The good archive beside it is installed all the same.
TEST_F(DefaultSceneStart, AnArrivalsShippedArchiveThatHoldsNoSceneLeavesNothingAmongTheScenes)
{
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[VelkorV2]"));
    const QString model = QStringLiteral("Tazmer");
    writeDefaultScene(model, QStringLiteral("Word.trevixProfile"), QStringLiteral("Pad Word"), model);
    const QString language = Utilities::getAppDataLocation() + QStringLiteral("/defaultData/defaultProfiles/Tazmer/en/");
    const QList<QPair<QString, QByteArray>> strays{
        {QStringLiteral("AI.trevixProfile"), RawZip::zipWith({{"readme.txt", "no scene here"}})},
        {QStringLiteral("OBS.trevixProfile"), QByteArray("garbage\n")},
    };
    for (const auto &[file, bytes] : strays) {
        QFile out(language + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    auto device = attach(model, QStringLiteral("SER-S1"));
    makeWindow();
    window->connectToDevices();
    ASSERT_NE(window->canvas()->getDeviceWidget(model, QStringLiteral("SER-S1")), nullptr);
    EXPECT_EQ(countOf(model, QStringLiteral("SER-S1"), QStringLiteral("Pad Word")), 1);
    const QDir scenes(Utilities::getTrevixProfilePath());
    for (const QString &folder : scenes.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(QFileInfo::exists(scenes.filePath(folder) + QStringLiteral("/manifest.json")))
            << folder.toStdString() << " holds " << QDir(scenes.filePath(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(",").toStdString();
}

// The canvas's own arrival (the routing of found devices) installs them once as well: the
// reused view on the device's return installs nothing again.
TEST_F(DefaultSceneStart, TheCanvasArrivalInstallsTheDefaultsOnce)
{
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[VelkorV2]"));
    writeDefaultScene(QStringLiteral("Tazmer"), QStringLiteral("Word.trevixProfile"), QStringLiteral("Pad Word"), QStringLiteral("Tazmer"));
    const QString model = QStringLiteral("Tazmer");
    makeWindow();
    auto device = attach(model, QStringLiteral("SER-R1"));
    const KXSimulatedDeviceModel &m = device->model();
    window->canvas()->onDeviceConnected(m.vendorId, m.productId, m.serialNumber, m.usagePage, m.usage, 0);
    EXPECT_EQ(countOf(model, QStringLiteral("SER-R1"), QStringLiteral("Pad Word")), 1);
    window->canvas()->onDeviceDisconnected(m.vendorId, m.productId, m.serialNumber);
    window->canvas()->onDeviceConnected(m.vendorId, m.productId, m.serialNumber, m.usagePage, m.usage, 0);
    EXPECT_EQ(countOf(model, QStringLiteral("SER-R1"), QStringLiteral("Pad Word")), 1);
}

// A Pirrel Pro that arrives without scenes gets its model's default scenes and, with them,
// the default background video of the program's own data, recorded for that device: the
// whole-screen video record the background editor writes.
TEST_F(DefaultSceneStart, APirrelProsDefaultScenesBringItsDefaultBackground)
{
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[VelkorV2]"));
    const QString model = QStringLiteral("PirrelPro");
    writeDefaultScene(model, QStringLiteral("Word.trevixProfile"), QStringLiteral("Pirrel Word"), model);
    const QString resources = TestEnvironment::currentHome() + QStringLiteral("/Resources");
    const QString folder = resources + QStringLiteral("/defaultData/defaultProfiles/PirrelPro");
    ASSERT_TRUE(QDir().mkpath(folder));
    MediaTools::make(folder + QStringLiteral("/default.mp4"), {"-f", "lavfi", "-i", "testsrc=size=320x192:rate=10:duration=1"});
    makeWindow();
    KXProfileManager::instance()->setResourceFolder(resources);

    auto device = attach(model, QStringLiteral("SER-PP1"));
    const KXSimulatedDeviceModel &m = device->model();
    window->connectToDevice(m.vendorId, m.productId, m.serialNumber);
    ASSERT_EQ(countOf(model, QStringLiteral("SER-PP1"), QStringLiteral("Pirrel Word")), 1);
    QSettings stored = settings();
    const QString video = stored.value(QStringLiteral("PirrelProSER-PP1/FullPixMap_VEDIO_DEV")).toString();
    EXPECT_TRUE(QFileInfo::exists(video)) << video.toStdString();
    EXPECT_EQ(stored.value(QStringLiteral("PirrelProSER-PP1/VEDIO_scale_w_Full")).toString(), QStringLiteral("800"));
}

// The test scenes beside the program come with every connection of their model's device, by
// the road a plugged-in device takes: the archives are imported, other files are not.
TEST_F(DefaultSceneStart, AConnectingDeviceImportsItsModelsTestScenesEachTime)
{
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[VelkorV2]"));
    const QString model = QStringLiteral("Tazmer");
    const QString root = TestEnvironment::currentHome() + QStringLiteral("/TestProfiles");
    const QString folder = root + QLatin1Char('/') + KXProfileManager::DeviceNameToDevicePathName(model);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile archive(folder + QStringLiteral("/Probe.KXProfile"));
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        const QJsonObject manifest{{"Actions", QJsonObject()}, {"DeviceUUID", model}, {"Name", "Probe"}, {"Version", "1.0"}};
        archive.write(RawZip::zipWith({{"manifest.json", QJsonDocument(manifest).toJson()}}));
        QFile notes(folder + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a scene");
    }
    makeWindow();
    KXProfileManager::instance()->setTestProfilesRoot(root);
    const auto probes = [&] {
        int count = 0;
        for (const ProfileInformation &scene : KXProfileManager::instance()->getManifestProfileNameList().value(model))
            count += scene.Name.startsWith(QLatin1String("Probe")) ? 1 : 0;
        return count;
    };

    auto device = attach(model, QStringLiteral("SER-T1"));
    const KXSimulatedDeviceModel &m = device->model();
    window->connectToDevice(m.vendorId, m.productId, m.serialNumber);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return probes() == 1; }, 10000)) << probes();

    window->disconnectFromDevice(m.vendorId, m.productId, m.serialNumber);
    window->connectToDevice(m.vendorId, m.productId, m.serialNumber);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return probes() == 2; }, 10000)) << probes();
    TestEnvironment::processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(probes(), 2);
}
