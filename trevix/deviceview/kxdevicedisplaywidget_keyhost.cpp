// What the view's keys ask of it (KeyHost) and what the plug-in server reads of it.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "deviceview/deviceviewkeys.h"
#include "deviceview/deviceviewservices.h"
#include "keys/deviceviewkey.h"
#include "keys/pluginkeyview.h"
#include "sceneeditor/kxpages.h"

QList<PluginEventKey *> KXDeviceDisplayWidget::getActionCanvasLabelList() const
{
    QList<PluginEventKey *> keys;
    for (DeviceViewKey *key : d->m_keys) {
        if (auto *pluginKey = dynamic_cast<PluginEventKey *>(key))
            keys.append(pluginKey);
    }
    // What plug-ins place on the card strip and the screen is theirs as well.
    keys += DeviceViewKeys::pluginKeysOf(screenWidgetKeyLabels());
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
    return LedState{d->m_ledBrightness, d->m_ledMode, d->m_ledSpeed};
}

void KXDeviceDisplayWidget::setLedState(const LedState &state)
{
    d->m_ledBrightness = state.brightness;
    d->m_ledMode = state.mode;
    d->m_ledSpeed = state.speed;
}

bool KXDeviceDisplayWidget::composesKeyPicturesAfterLoad() const
{
    return d->m_composeAfterLoad;
}

QList<QMimeData *> *KXDeviceDisplayWidget::keyCopyList()
{
    const auto &list = DeviceViewServices::instance().keyCopyList;
    return list ? list() : nullptr;
}

bool KXDeviceDisplayWidget::showsKeyboardScene() const
{
    if (!d->m_pages)
        return false;
    const QString mainScene = d->m_pages->getCurrentMainProfilePath();
    return !mainScene.isEmpty() && isKeyboardScene(mainScene);
}
