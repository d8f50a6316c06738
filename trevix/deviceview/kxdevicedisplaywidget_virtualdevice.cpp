// KXDeviceDisplayWidget: the view of the on-screen virtual device.
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/utilities.h"
#include "common/virtualtrevixconfig.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/virtualdevicewidget.h"
#include "deviceview/virtualtrevix.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QHBoxLayout>

void KXDeviceDisplayWidget::buildVirtualDevice()
{
    auto *grid = new VirtualTrevix(this, m_device.data());
    m_virtualTrevix = grid;
    if (const auto &settings = DeviceViewServices::instance().settingsWindow)
        grid->connectSettingsWindow(settings());
    const VirtualTrevixConfig config = Utilities::getVirtualTrevixConfig();
    grid->setRCLayout(config.rows, config.columns, false);
    grid->applyStoredLook();
    VirtualDeviceWidget *window = grid->getVirtualDeviceWidget();
    window->hide();
    setVirtualDeviceWindow(window);
    m_mainRow->addWidget(grid);
}

void KXDeviceDisplayWidget::setVirtualKeys(const QList<KXActionCanvasLabel *> &keys)
{
    m_labels = keys;
    m_keys.clear();
    for (KXActionCanvasLabel *key : keys)
        m_keys.append(key);
}

void KXDeviceDisplayWidget::refreshVirtualDevice()
{
    if (!m_virtualTrevix)
        return;
    m_virtualTrevix->refreshFaces();
}

VirtualTrevix *KXDeviceDisplayWidget::virtualTrevix() const
{
    return m_virtualTrevix.data();
}
