// The settings window is built apart from the device-family panels; this file gives its Device
// page the light-strip rows and the Pirrel Pro menus.
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicepanels/lightspripbrightness.h"
#include "devicepanels/lightspripcolor.h"
#include "devicepanels/pirrelprobackgroundmenu.h"
#include "devicepanels/pirrelprolightstripmenu.h"
#include "devicepanels/screenoffdisconnectoption.h"
#include "settings/kxsetting.h"
#include "settings/settingswindowservices.h"

namespace {

// Initialising this constant runs the lambda, which stores the row factory in
// SettingsWindowServices during static initialisation. The rows themselves are built only when
// something calls createDeviceRows; the returned true merely gives the constant a value.
const bool g_settingsRowsInstalled = [] {
    SettingsWindowServices::instance().createDeviceRows = [](KXSetting *window, QWidget *page, DeviceController *&device,
                                                             const QString &sliderStyle) {
        SettingsWindowServices::DeviceRows rows;
        auto *brightness = new LightSpripBrightness(sliderStyle, device, page);
        QObject::connect(brightness, &LightSpripBrightness::sigPrintLog, window, &KXSetting::sigPrintLog);
        auto *colour = new LightSpripColor(device, page);
        auto *sleepFollow = new ScreenOffDisconnectOption(device, page);
        auto *ledSwitch = new LightStripToggleSwitch(device, page);
        auto *background = new PirrelProBackgroundMenu(page);
        // The background tools act on the first key of the view the canvas shows.
        background->setKeySource([]() -> KXActionCanvasLabel * {
            // The shown view is looked up on each call, so the menu follows whichever view is
            // current at that moment. An unset shownView, a null view and a view without keys all
            // give nullptr.
            const auto &shown = DeviceViewServices::instance().shownView;
            KXDeviceDisplayWidget *view = shown ? shown() : nullptr;
            const QList<KXActionCanvasLabel *> keys = view ? view->getActionCanvasLabelListRef() : QList<KXActionCanvasLabel *>();
            return keys.isEmpty() ? nullptr : keys.first();
        });
        rows.lightBrightness = brightness;
        rows.lightColor = colour;
        rows.screenOffDisconnect = sleepFollow;
        rows.ledSwitch = ledSwitch;
        rows.backgroundMenu = background;
        auto *lightStrip = new PirrelProLightStripMenu(device, page);
        rows.lightStripMenu = lightStrip;
        // Lets a caller subscribe to colorChanged without knowing the menu's type. The connection
        // has context as its receiver, so Qt drops it when context is destroyed and the handler is
        // not called after that.
        rows.onLightStripColourPicked = [lightStrip](QObject *context,
                                                     std::function<void(int, const QColor &)> handler) {
            QObject::connect(lightStrip, &PirrelProLightStripMenu::colorChanged, context, std::move(handler));
        };
        // Refreshes the four light and sleep rows together; the two Pirrel Pro menus take no part.
        // The pointers are captured raw, so update must not be called once the rows have been
        // destroyed.
        rows.update = [brightness, colour, sleepFollow, ledSwitch] {
            brightness->Update();
            colour->Update();
            sleepFollow->Update();
            ledSwitch->Update();
        };
        return rows;
    };
    return true;
}();

} // namespace
