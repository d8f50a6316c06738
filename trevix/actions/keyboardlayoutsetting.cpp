#include "actions/keyboardlayoutsetting.h"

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
    static const QStringList limited{QStringLiteral("QARNFendol"), QStringLiteral("FendolV3"), QStringLiteral("Lembrik"),
                                     QStringLiteral("FendolV25E"), QStringLiteral("Halvu"), QStringLiteral("Halvu-Pro"),
                                     QStringLiteral("HalvuD")};
    return limited.contains(modelKey) ? 60 : 100;
}

bool KeyBrightnessLimits::isHalvuFamily(const QString &modelKey)
{
    return modelKey == QLatin1String("Halvu") || modelKey == QLatin1String("HalvuD")
        || modelKey == QLatin1String("Halvu-Pro");
}
