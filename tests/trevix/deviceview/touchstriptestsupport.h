#pragma once

#include "executiontestsupport.h"

#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QSignalSpy>

namespace StripTest {

// A plug-in item record of the given width (device pixels).
inline QJsonObject itemObject(int width, int height = 66, const QString &id = QStringLiteral("item"))
{
    return QJsonObject{{"UUID", "com.example.plugin.action"}, {"ActionID", id}, {"Width", width},
                       {"Height", height}, {"Name", "Item"}, {"States", QJsonArray{QJsonObject{}}}};
}

// A strip on an open simulated Pirrel Pro, configured as the device view configures it and
// bound to the fixture's scene.
class StripFixture : public KeyTest::ExecutionFixture
{
protected:
    void SetUp() override
    {
        ExecutionFixture::SetUp();
        // The strip finds its items' plug-ins through the program's plug-in manager, and the
        // manager, when first made, puts its own action lookup in place of the fixture's: an
        // item of an action it does not know then shows the removed plug-in's picture. Made
        // here, whichever test of the program comes first, the items ask the fixture's lookup.
        KXPluginManager::instance();
        PluginActionLookup::setInstance(&lookup);
        useModel(QStringLiteral("PirrelPro"));
        // The fixture owns the device object; the controller only borrows it.
        stripController = std::make_unique<DeviceController>(QSharedPointer<KXDevice>(device.get(), [](KXDevice *) {}));
        strip = std::make_unique<KXActionTouchBarWidget>(stripController.get());
        strip->setSerialNumber(QStringLiteral("SN1"));
        KXDeviceDisplayWidget::configurePirrelProTouchStrip(strip.get());
        strip->setCurrentMainProfileName(sceneName);
        strip->setCurrentMainProfilePath(sceneFolder);
    }

    void TearDown() override
    {
        strip.reset();
        stripController.reset();
        ExecutionFixture::TearDown();
    }

    // Stores a strip record with these items (and scroll position) in the scene, then loads it.
    void loadItems(const QJsonArray &items, int scrollX = 0)
    {
        ActionData record;
        record.coordinates = QStringLiteral("touchbar");
        record.UUID = QStringLiteral("touchbar");
        record.Actions = items;
        record.Settings = QJsonObject{{"widgetCurrX", scrollX}};
        ASSERT_TRUE(KXProfileManager::instance()->onInsertAction(sceneName, sceneFolder, record));
        strip->updateData();
        plugins.clear();
    }

    QJsonObject storedStrip() const { return storedAction(QStringLiteral("touchbar")); }

    std::unique_ptr<DeviceController> stripController;

    std::unique_ptr<KXActionTouchBarWidget> strip;
};

} // namespace StripTest
