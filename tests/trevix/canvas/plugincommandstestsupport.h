#pragma once

#include "pluginservertestsupport.h"

#include "account/kxglobalsettingsmanager.h"
#include "canvas/kxactioncanvaswidget.h"
#include "keys/keymarkscheduler.h"
#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "mediatools.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

// A canvas wired to a real plug-in server, simulated key pads on it, an installed plug-in
// folder declaring "com.example.looks.key", and a registered plug-in socket that sends the
// commands as a plug-in would.
class PluginCommandCanvasTest : public PluginServerTest
{
protected:
    static constexpr const char *kAction = "com.example.looks.key";
    static constexpr const char *kModel = "Tazmer";

    void SetUp() override
    {
        PluginServerTest::SetUp();
        KXGlobalSettingsManager::instance().setFilePath(QString());
        pluginFolder = installPlugin("com.example.looks.doVideva", manifestWithActions({kAction}));
        canvas = std::make_unique<KXActionCanvasWidget>();
        server->setContextLookup(canvas.get());
        canvas->connectPluginCommands(server);
        canvas->keyMarks()->setDuration(30);
    }

    void TearDown() override
    {
        canvas.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        PluginServerTest::TearDown();
    }

    // Shows a simulated device of the model under the serial number.
    std::shared_ptr<KXSimulatedDevice> showDevice(const QString &serial, const QString &model = kModel)
    {
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel(model).value();
        description.modelKey = model;
        description.serialNumber = serial;
        auto simulated = KXSimulatedDeviceHub::instance().attach(description);
        QSignalSpy ready(canvas.get(), &KXActionCanvasWidget::sigDeviceReady);
        canvas->onDeviceConnected(description.vendorId, description.productId, serial, description.usagePage, description.usage, 0);
        KXDeviceDisplayWidget *view = canvas->getDeviceWidget(model, serial);
        EXPECT_TRUE(view && view->isDeviceOpen());
        // The first full refresh comes once the write thread runs: wait for it, so that no
        // test counts it as a write of its own.
        EXPECT_TRUE(waitUntil([&] { return !ready.isEmpty(); }));
        return simulated;
    }

    KXActionCanvasLabel *keyOf(const QString &serial, int index) const
    {
        int seen = 0;
        for (KXActionCanvasLabel *key : canvas->getAllActionCanvasLabel()) {
            if (static_cast<const PluginEventKey &>(*key).getThisSerialNumber() == serial || key->getSerialNumber() == serial) {
                if (seen++ == index)
                    return key;
            }
        }
        return nullptr;
    }

    // Places the plug-in's action (two states) on the key, in a scene folder of its own.
    QString place(KXActionCanvasLabel *key, const QString &uuid = kAction)
    {
        ActionData action;
        action.UUID = uuid;
        action.States = QJsonArray{QJsonObject{{"Image", ""}}, QJsonObject{{"Image", ""}}};
        key->setCurrentProfilePath(scenes.path() + "/scene");
        QDir().mkpath(scenes.path() + "/scene/Images");
        key->setActionData(action);
        key->setPluginFilePath(pluginFolder);
        return key->getContext();
    }

    // Key-image records the device received for the key's location.
    static int imagesFor(const std::shared_ptr<KXSimulatedDevice> &device, KXActionCanvasLabel *key)
    {
        int count = 0;
        for (const KXSimulatedRequest &request : device->requests())
            count += request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == key->getLocation();
        return count;
    }

    // Screen pictures the device received: command packets carrying an encoded picture (the
    // short packets are the pad's own commands).
    static int screenFrames(const std::shared_ptr<KXSimulatedDevice> &device)
    {
        int count = 0;
        for (const KXSimulatedRequest &request : device->requests())
            count += request.record.command == ImageStructCommand::CommandPacket && request.record.payload.size() > 1000;
        return count;
    }

    // Writes the barrier key and waits for it: every earlier write has arrived by then.
    // (A key without an action has no picture to write, so the barrier gets one.)
    bool settle(const std::shared_ptr<KXSimulatedDevice> &device, KXActionCanvasLabel *barrier)
    {
        if (!barrier->haveAction())
            place(barrier);
        const int before = imagesFor(device, barrier);
        barrier->sendThisPixmap();
        return waitUntil([&] { return imagesFor(device, barrier) > before; });
    }

    std::unique_ptr<TestClient> plugin()
    {
        return registeredClient(recordRunningPlugin(pluginFolder));
    }

    // A plug-in's key on a shown device, the next key as the barrier (see settle), the
    // plug-in's socket, and the key's image count once every earlier write has arrived.
    struct DrawnKey
    {
        std::shared_ptr<KXSimulatedDevice> device;
        KXActionCanvasLabel *key = nullptr;
        KXActionCanvasLabel *barrier = nullptr;
        QString context;
        QString barrierContext;
        std::unique_ptr<TestClient> client;
        int before = 0;
    };
    // False when the device shows no two keys or does not settle.
    bool drawnKey(DrawnKey &drawn, const QString &serial = "SER-A")
    {
        drawn.device = showDevice(serial);
        drawn.key = keyOf(serial, 0);
        drawn.barrier = keyOf(serial, 1);
        if (!drawn.key || !drawn.barrier)
            return false;
        drawn.context = place(drawn.key);
        drawn.barrierContext = place(drawn.barrier);
        drawn.client = plugin();
        if (!settle(drawn.device, drawn.barrier))
            return false;
        drawn.before = imagesFor(drawn.device, drawn.key);
        return true;
    }

    static QJsonObject command(const QString &event, const QString &context, const QJsonObject &payload = {})
    {
        return {{"event", event}, {"context", context}, {"payload", payload}};
    }

    // An image made by ffmpeg (a real encoder, not Qt's), as a data URI.
    static QString ffmpegDataUri(const QString &format, const QString &size = "96x96")
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("image." + format);
        if (!MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=5", "-frames:v",
                                 format == "gif" ? "3" : "1", path}))
            return QString();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QStringLiteral("data:image/%1;base64,%2").arg(format, QString::fromLatin1(file.readAll().toBase64()));
    }

    // Whether Node.js is there to run the script plug-ins (with the Debian modules on its path).
    static bool nodeAvailable()
    {
        if (QStandardPaths::findExecutable("node").isEmpty())
            return false;
        qputenv("NODE_PATH", "/usr/share/nodejs");
        return true;
    }

    // Copies a script plug-in of the fixtures into the installed plug-ins folder; its path, or
    // empty when a file could not be copied.
    static QString installNodeFixture(const QString &folderName)
    {
        const QString target = Utilities::getTrevixPluginsPath() + "/" + folderName;
        const QString fixture = TestEnvironment::fixturePath("trevix/canvas/fixtures/" + folderName);
        QDir().mkpath(target);
        for (const QFileInfo &entry : QDir(fixture).entryInfoList(QDir::Files)) {
            if (!QFile::copy(entry.absoluteFilePath(), target + "/" + entry.fileName()))
                return QString();
        }
        return target;
    }

    std::unique_ptr<KXActionCanvasWidget> canvas;
    QString pluginFolder;
    QTemporaryDir scenes;
};
