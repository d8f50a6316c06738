// KXDeviceDisplayWidget: the view of the on-screen virtual device.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "common/utilities.h"
#include "common/virtualtrevixconfig.h"
#include "deviceview/deviceviewfamily.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/virtualdevicewidget.h"
#include "deviceview/virtualtrevix.h"

#include <QHBoxLayout>

// Builds the grid of the on-screen device and keeps the view's key lists in step with it. build
// creates the grid, connects it to the settings window if there is one, lays it out and hands its
// window to the view, still hidden. Later calls reach the grid through a pointer that may be null.
void VirtualDeviceViewFamily::build()
{
    auto *grid = new VirtualTrevix(q, d->m_controller.data());
    d->m_virtualTrevix = grid;
    if (const auto &settings = DeviceViewServices::instance().settingsWindow)
        grid->connectSettingsWindow(settings());
    const VirtualTrevixConfig config = Utilities::getVirtualTrevixConfig();
    // The rows and columns are set up before the stored look is applied to them.
    grid->setRCLayout(config.rows, config.columns, false);
    grid->applyStoredLook();
    VirtualDeviceWidget *window = grid->getVirtualDeviceWidget();
    window->hide();
    q->setVirtualDeviceWindow(window);
    d->m_mainRow->addWidget(grid);
}

void KXDeviceDisplayWidget::setVirtualKeys(const QList<KXActionCanvasLabel *> &keys)
{
    d->m_labels = keys;
    // Rebuilt from the same labels, so that both lists describe the same keys and none from the
    // previous grid stays behind.
    d->m_keys.clear();
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(keys))
        d->m_keys.append(key);
}

void KXDeviceDisplayWidget::refreshVirtualDevice()
{
    if (!d->m_virtualTrevix)
        return;
    d->m_virtualTrevix->refreshFaces();
}

VirtualTrevix *KXDeviceDisplayWidget::virtualTrevix() const
{
    return d->m_virtualTrevix.data();
}
