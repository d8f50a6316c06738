#pragma once

#include "devicecontrol/devicecontroller.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "deviceview/simulateddevicestartup.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "settings/kxsetting.h"
#include "settings/settingswindowservices.h"
#include "testenvironment.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

// A settings window on a fresh store, with message boxes answered, and simulated devices
// opened as plain device objects so each test sees the exact packets a handler sends.
class SettingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Utilities::forgetCachedLanguage();
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::buildEditionId());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            boxes.append(request.text);
            return answer;
        });
    }

    void TearDown() override
    {
        window.reset();
        for (auto &device : devices)
            device->close();
        controllers.clear();
        devices.clear();
        KXSimulatedDeviceHub::instance().detachAll();
        CustomMessageBox::setAnswerer({});
        SettingsWindowServices::instance() = SettingsWindowServices();
        restoreBuiltInRows();
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        KXSetting::setAutostartProgram(QString());
    }

    static void useEdition(const QString &softwareUuid)
    {
        const QString path = TestEnvironment::currentHome() + QStringLiteral("/edition.json");
        TestEnvironment::writeFile(path, QJsonDocument(QJsonObject{{"SoftwareUUID", softwareUuid}}).toJson());
        KXCoreConfiguration::setCoreConfigurationFilePath(path);
    }

    void makeWindow() { window = std::make_unique<KXSetting>(); }

    // A device object opened on a simulated device of the model, its packets cleared.
    KXDevice *open(const QString &modelKey, std::shared_ptr<KXSimulatedDevice> *simulatedOut = nullptr)
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(modelKey).value();
        model.serialNumber = modelKey + QStringLiteral("-1");
        auto simulated = KXSimulatedDeviceHub::instance().attach(model);
        auto device = QSharedPointer<KXDevice>::create();
        device->setCurrentDeviceUUID(modelKey);
        EXPECT_TRUE(device->open(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0));
        settle(device.get());
        simulated->clearRequests();
        if (simulatedOut)
            *simulatedOut = simulated;
        devices.push_back(device);
        // The window speaks to the device's controller, as the view makes one for its device.
        controllers.push_back(std::make_unique<DeviceController>(device));
        return devices.back().get();
    }

    static void settle(KXDevice *device)
    {
        ASSERT_TRUE(TestEnvironment::processEventsUntil([device] { return !device->isBusy(); }, 10000));
    }

    // The command packets with this tag that reached the device, in order.
    static QList<QByteArray> packets(const std::shared_ptr<KXSimulatedDevice> &simulated, const QByteArray &tag)
    {
        QList<QByteArray> found;
        const QByteArray head = QByteArray("CRT\0\0", 5) + tag;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.command == 15 && request.record.payload.startsWith(head))
                found.append(request.record.payload);
        }
        return found;
    }

    // The installed Device page rows are kept for the windows of later tests.
    void restoreBuiltInRows()
    {
        SettingsWindowServices::instance().createDeviceRows = m_rows;
        SettingsWindowServices::instance().createKeycapSkinPage = m_skins;
    }

    std::unique_ptr<KXSetting> window;
    std::vector<QSharedPointer<KXDevice>> devices;
    std::vector<std::unique_ptr<DeviceController>> controllers;
    QStringList boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

private:
    decltype(SettingsWindowServices::createDeviceRows) m_rows = SettingsWindowServices::instance().createDeviceRows;
    decltype(SettingsWindowServices::createKeycapSkinPage) m_skins =
        SettingsWindowServices::instance().createKeycapSkinPage;
};
