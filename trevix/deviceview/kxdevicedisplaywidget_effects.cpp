// KXDeviceDisplayWidget: press effects of screen key pads and the animated-key limit.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/presseffectcomposer.h"
#include "keys/presseffectkey.h"

QImage KXDeviceDisplayWidget::specialEffectFunction(QImage frame)
{
    if (!d->m_pressEffects)
        return frame;
    return d->m_pressEffects->compose(std::move(frame));
}

void KXDeviceDisplayWidget::setPressEffectKeys(const QList<PressEffectKey *> &keys)
{
    d->m_pressEffectKeys = keys;
    if (!d->m_pressEffects) {
        const QString modelKey = d->m_modelKey;
        d->m_pressEffects = std::make_unique<PressEffectComposer>(
            [modelKey](int location) { return Utilities::mapToSoftwareLocation(modelKey, location); },
            [modelKey](const QString &controller, const QSize &imageSize) {
                return Utilities::getDeviceSize(modelKey, controller, imageSize, 0);
            });
    }
    d->m_pressEffects->setKeys(keys);
}

void KXDeviceDisplayWidget::forgetPressEffectKey(PressEffectKey *key)
{
    d->m_pressEffectKeys.removeAll(key);
    if (d->m_pressEffects)
        d->m_pressEffects->removeKey(key);
}

int KXDeviceDisplayWidget::getcurrMotionGraphNumber() const
{
    int count = 0;
    for (const PressEffectKey *key : d->m_pressEffectKeys)
        count += key && key->isMotionGraph() ? 1 : 0;
    return count;
}

bool KXDeviceDisplayWidget::getcurrLabel(const PressEffectKey *key) const
{
    int animated = 0;
    for (const PressEffectKey *each : d->m_pressEffectKeys) {
        if (!each || !each->isMotionGraph())
            continue;
        ++animated;
        if (each == key)
            return animated <= kAnimatedKeyLimit;
        if (animated >= kAnimatedKeyLimit)
            return false;
    }
    return false;
}
