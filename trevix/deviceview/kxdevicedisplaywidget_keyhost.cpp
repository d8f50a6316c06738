// What the view's keys ask of it (KeyHost) and what the plug-in server reads of it.
#include "deviceview/kxdevicedisplaywidget.h"

#include "keys/deviceviewkey.h"

QList<PluginEventKey *> KXDeviceDisplayWidget::getActionCanvasLabelList() const
{
    QList<PluginEventKey *> keys;
    for (DeviceViewKey *key : m_keys) {
        if (auto *pluginKey = dynamic_cast<PluginEventKey *>(key))
            keys.append(pluginKey);
    }
    return keys;
}

void KXDeviceDisplayWidget::clearClickStateOfAllKeys()
{
    emit sigClearClickStateOfAllKeys();
}

void KXDeviceDisplayWidget::exitFullScreenImageMode()
{
    emit sigExitFullScreenImageMode();
}

KeyHost::LedState KXDeviceDisplayWidget::ledState() const
{
    return LedState{m_ledBrightness, m_ledMode, m_ledSpeed};
}

void KXDeviceDisplayWidget::setLedState(const LedState &state)
{
    m_ledBrightness = state.brightness;
    m_ledMode = state.mode;
    m_ledSpeed = state.speed;
}
