// Apply in the settings window's title style editor redraws the current device's keys with
// the new style and sends every one of them to the device again.
#include "appearance/fontstyleglobalwidget.h"
#include "appearance/kxspinbox.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/globaltitlestyle.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "settings/kxsetting.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the controller is idle, for at most ten seconds, and returns false on
// a timeout. A view without a controller counts as settled, so a true result alone does not show
// that anything was sent.
bool settled(KXDeviceDisplayWidget *view)
{
    return TestEnvironment::processEventsUntil(
        [view] { return !view->currentController() || !view->currentController()->isBusy(); }, 10000);
}

// The key images written since the last clear, by key index.
QMap<int, QByteArray> keyImages(const KXSimulatedDevice &device)
{
    // A later write to the same key replaces the earlier one, so the map holds the last image each
    // key received.
    QMap<int, QByteArray> images;
    for (const KXSimulatedRequest &request : device.requests())
        if (request.record.command == 5)
            images.insert(request.record.keyIndex, request.record.payload);
    return images;
}

} // namespace

TEST(GlobalTitleStyleResend, ApplyResendsEveryKeyOfTheCurrentDeviceWithTheNewTitle)
{
    // The style table is shared by the whole process; styles set earlier would change the first
    // images.
    GlobalTitleStyleTable::clear();
    QWidget window;
    KXActionCanvasWidget canvas(&window);
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel("Tazmer").value();
    model.serialNumber = "SIM-STYLE";
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    // The settings must name the simulated device as the current one, with the same name and
    // serial number that the editor is given later.
    Utilities::setSettingsValue("TrevixCurrentDevice/Device", "Tazmer");
    Utilities::setSettingsValue("TrevixCurrentDevice/Tazmer/SerialNumber", "SIM-STYLE");
    canvas.onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    KXDeviceDisplayWidget *view = canvas.getDeviceWidget("Tazmer", model.serialNumber);
    ASSERT_TRUE(view && view->isDeviceOpen());
    const QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelListRef();
    ASSERT_FALSE(keys.isEmpty());
    int n = 0;
    for (KXActionCanvasLabel *key : keys) {
        ActionData action;
        action.UUID = "com.example.titled";
        action.ActionID = QStringLiteral("titled-%1").arg(++n);
        // Each key gets its own title, K1, K2 and so on, so every key has text that a style change
        // can redraw.
        action.States = QJsonArray{QJsonObject{{"Title", QStringLiteral("K%1").arg(n)}}};
        key->setActionData(action);
    }
    view->updateLabelShow();
    view->refreshDisplay();
    ASSERT_TRUE(settled(view));
    const QMap<int, QByteArray> before = keyImages(*simulated);
    ASSERT_FALSE(before.isEmpty());

    KXSetting settings;
    // This connection is the only link the test makes between the settings and the canvas; Apply
    // has to reach the keys through the signal.
    QObject::connect(&settings, &KXSetting::sigFontStyleGlobalChanged, &canvas,
                     &KXActionCanvasWidget::updateAllAndDeviceDisplayWidget);
    auto *editor = qobject_cast<FontStyleGlobalWidget *>(settings.fontStyleGlobalWidget());
    ASSERT_TRUE(editor);
    settings.updateDisplay("Tazmer", "SIM-STYLE");
    editor->show();
    // Cleared after the first images were kept and the editor was filled, so what is recorded from
    // here on comes from the style change.
    simulated->clearRequests();
    editor->controls().top->click();
    editor->controls().size->setValue(24);
    editor->applyButton()->click();
    ASSERT_TRUE(settled(view));

    const QMap<int, QByteArray> after = keyImages(*simulated);
    // Comparing the sets of key indexes catches a key left out as well as one that had no image
    // before.
    EXPECT_EQ(QSet<int>(after.keyBegin(), after.keyEnd()), QSet<int>(before.keyBegin(), before.keyEnd()))
        << "every key is sent again";
    int changed = 0;
    // An image counts when its bytes differ from the earlier ones for the same key; resending the
    // old picture would not.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        changed += it.value() != before.value(it.key()) ? 1 : 0;
    EXPECT_EQ(changed, after.size()) << "each with its title at the top in the larger size";
    EXPECT_EQ(keys.first()->getTitleAlignment(), "top");
    EXPECT_EQ(keys.first()->getTitleFontSize(), 24);
    // The hub is shared as well, so the device must not stay attached for later tests.
    KXSimulatedDeviceHub::instance().detachAll();
}
