/*
 * Holds the installed layout setting, made on demand, and answers per-model key brightness
 * questions from the device model records.
 */
#include "actions/keyboardlayoutsetting.h"
#include "devicemodels/devicemodelrecord.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace {
std::atomic<KeyboardLayoutSetting *> installed{nullptr};

std::function<void()> &maker()
{
    static std::function<void()> make;
    return make;
}
}

KeyboardLayoutSetting *KeyboardLayoutSetting::instance()
{
    // On another thread, or before the application object exists, the maker is skipped and the
    // result may be null. The pointer is read again below because the maker installs through
    // setInstance().
    if (!installed.load() && maker() && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        maker()();
    return installed.load();
}

void KeyboardLayoutSetting::setMaker(std::function<void()> make) { maker() = std::move(make); }

void KeyboardLayoutSetting::setInstance(KeyboardLayoutSetting *setting)
{
    installed.store(setting);
}

int KeyBrightnessLimits::maximumKeyBrightness(const QString &modelKey)
{
    // Read once, so later changes to the records are not seen here.
    static const QStringList limited = DeviceModelRecords::keysListed(ModelList::LimitedKeyBrightness);
    return limited.contains(modelKey) ? 60 : 100;
}

bool KeyBrightnessLimits::isHalvuFamily(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isHalvuPad();
}
