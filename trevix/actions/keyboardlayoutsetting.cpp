#include "actions/keyboardlayoutsetting.h"
#include "devicemodels/devicemodelrecord.h"

#include <QStringList>

#include <atomic>

namespace {
std::atomic<KeyboardLayoutSetting *> installed{nullptr};
}

KeyboardLayoutSetting *KeyboardLayoutSetting::instance()
{
    return installed.load();
}

void KeyboardLayoutSetting::setInstance(KeyboardLayoutSetting *setting)
{
    installed.store(setting);
}

int KeyBrightnessLimits::maximumKeyBrightness(const QString &modelKey)
{
    static const QStringList limited = DeviceModelRecords::keysListed(ModelList::LimitedKeyBrightness);
    return limited.contains(modelKey) ? 60 : 100;
}

bool KeyBrightnessLimits::isHalvuFamily(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isHalvuPad();
}
