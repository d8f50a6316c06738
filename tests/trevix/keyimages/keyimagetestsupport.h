/*
 * Provides pictures, colour comparison, event waiting and two layered fixtures for tests that
 * follow key images to a simulated device. ImageFixture prepares the plug-in and scene folders and
 * gives a key its states; OutputFixture adds an opened KXDevice, the simulated device behind it
 * and a key on its controller. A test calls openModel() before it touches liveDevice, simulated or
 * outputKey, then sends and reads the outcome through settle() or imageRequests(), which wait
 * until the device is idle. FakeView stands apart and gives an animated key answers that the test
 * sets.
 */
#pragma once

#include "keytestsupport.h"
#include "devicecontrollertestsupport.h"

#include "deviceview/simulateddevicestartup.h"
#include "keyimages/keyanimationhost.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "mediatools.h"
#include "testenvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace KeyImageTest {

inline QImage filled(const QSize &size, const QColor &colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

inline QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline bool savePng(const QString &path, const QImage &image)
{
    // QImage::save does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

// Whether two colours are within the tolerance of a lossy encoding.
inline bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    // Channels are compared one by one with an inclusive bound, and alpha is ignored: at tolerance
    // 40 a red of 215 is near 255, one of 214 is not.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline bool processUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    return TestEnvironment::processEventsUntil(condition, timeoutMs);
}

// The device view as an animated key sees it.
class FakeView : public QObject, public KeyAnimationHost
{
public:
    QTimer *sharedFrameTimer() override { return &timer; }
    bool playsFullScreenVideo() const override { return video; }
    int animatedKeyCount() const override { return animated; }
    // The key asked about plays no part: with animated = 2, any key hears that two animated keys
    // exist and that two come before it.
    int animatedKeysBefore(const DeviceViewKey *) const override { return animated; }
    bool isAmongFirstAnimatedKeys(const DeviceViewKey *) const override { return amongFirst; }
    // This call and the wake below are only counted, so a test can check that a key asked without
    // an effect really running.
    void letKeyEffectsRunOut() override { ++runOuts; }
    void wakeKeyEffects() override { ++wakes; }

    QTimer timer;
    bool video = false;
    int animated = 0;
    bool amongFirst = true;
    int runOuts = 0;
    int wakes = 0;
};

// A scene, a plug-in folder the lookups know, and keys of it.
class ImageFixture : public KeyTest::KeyFixture
{
protected:
    void SetUp() override
    {
        KeyTest::KeyFixture::SetUp();
        pluginFolder = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QStringLiteral("/../plugins/com.example.counter.doVideva");
        // Folds the ".." away, so "/a/profile/../plugins/x" becomes "/a/plugins/x" and the lookup
        // and the key are given the same plain path.
        pluginFolder = QDir::cleanPath(pluginFolder);
        QDir().mkpath(pluginFolder);
        // Registered under the same kUuid that install() puts into the action, which ties the
        // action to this folder.
        lookup.paths.insert(kUuid, pluginFolder);
        imagesFolder = QDir::fromNativeSeparators(sceneFolder) + QStringLiteral("/Images");
        QDir().mkpath(imagesFolder);
    }

    // The key with a plug-in action whose states name the given images (titles hidden).
    void install(KXActionCanvasLabel &target, const QStringList &images, int state = 0)
    {
        ActionData action = KeyTest::KeyFixture::pluginAction(kUuid);
        QJsonArray states;
        // One state per image in list order, so the state argument is an index into images.
        for (const QString &image : images)
            states.append(QJsonObject{{"Image", image}, {"ShowTitle", false}});
        action.States = states;
        action.State = state;
        target.setActionData(action);
        target.setPluginFilePath(pluginFolder);
    }

    static QColor centre(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

    static constexpr const char *kUuidText = "com.example.counter.action";
    const QString kUuid = QString::fromLatin1(kUuidText);
    QString pluginFolder;
    QString imagesFolder;
};

// A key bound to an open KXDevice on a simulated device of a model.
class OutputFixture : public ImageFixture
{
protected:
    void TearDown() override
    {
        // Takes things down against the order of openModel(): the key was built on the device's
        // controller and goes first, then the device, then the simulated hardware it was opened
        // on.
        outputKey.reset();
        liveDevice.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        ImageFixture::TearDown();
    }

    void openModel(const QString &model, int location = 3)
    {
        // Drops what an earlier openModel() in the same test attached, so the hub holds just the
        // model asked for.
        KXSimulatedDeviceHub::instance().detachAll();
        const std::optional<KXSimulatedDeviceModel> description = SimulatedDeviceStartup::descriptionForModel(model);
        // The ASSERT_ macros need a function that returns void, so the results are handed over in
        // members.
        ASSERT_TRUE(description.has_value()) << model.toStdString();
        simulated = KXSimulatedDeviceHub::instance().attach(*description);
        liveDevice = std::make_unique<KXDevice>();
        liveDevice->setSoftwareUUID(QStringLiteral("Quenby"));
        liveDevice->setCurrentDeviceUUID(model);
        liveDevice->setOpenFlag(false);
        ASSERT_TRUE(liveDevice->openHidDevice(description->vendorId, description->productId, description->serialNumber,
                                              description->usagePage, description->usage, 0, 1))
            << liveDevice->getLastError().toStdString();
        ASSERT_TRUE(processUntil([&] { return !liveDevice->isBusy(); }));
        // Requests written while the device opened are thrown away once it is idle; otherwise
        // first() and size() in the tests would include them.
        simulated->clearRequests();
        outputKey = std::make_unique<KXActionCanvasLabel>(ControllerTest::controllerOf(liveDevice.get()));
        outputKey->setLocation(location);
        outputKey->setCurrentProfileName(sceneName);
        outputKey->setCurrentProfilePath(sceneFolder);
        outputKey->setCurrentMainProfileName(sceneName);
        outputKey->setCurrentMainProfilePath(sceneFolder);
    }

    // The requests that arrived after the last clear, once the device is idle again.
    QList<KXSimulatedRequest> settle()
    {
        // A timeout is recorded as a failure, but the list is still returned. Reading does not
        // empty it: a second call shows the same requests again, plus newer ones.
        EXPECT_TRUE(processUntil([&] { return !liveDevice->isBusy(); }));
        return simulated->requests();
    }

    QList<KXSimulatedRequest> imageRequests()
    {
        QList<KXSimulatedRequest> images;
        // Keeps the order of arrival and leaves out clears and follow-up records, so a test can
        // count pictures alone.
        for (const KXSimulatedRequest &request : settle())
            if (request.record.command == ImageStructCommand::KeyImage
                || request.record.command == ImageStructCommand::SecondaryScreenImage)
                images.append(request);
        return images;
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDevice> liveDevice;
    std::unique_ptr<KXActionCanvasLabel> outputKey;
};

} // namespace KeyImageTest
