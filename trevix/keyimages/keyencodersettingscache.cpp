/*
 * Keeps one settings record per device and reuses it while the store's generation number stays the
 * same. A miss is read with the mutex released, so a slow read blocks no other device's lookup.
 */
#include "keyimages/keyencodersettingscache.h"

#include "common/settingsstore.h"
#include "common/utilities.h"
#include "devicemodels/devicefirmwareflags.h"

#include <QHash>

#include <mutex>

namespace {

struct Entry
{
    quint64 generation = 0;
    KeyImageEncoder::Settings settings;
};

std::mutex &cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, Entry> &entries()
{
    static QHash<QString, Entry> table;
    return table;
}

} // namespace

KeyImageEncoder::Settings KeyEncoderSettingsCache::settings(const QString &modelKey, const QString &serialNumber)
{
    // Taken before the read: if the settings change meanwhile, the record carries the old number
    // and is read again next time.
    const quint64 generation = SettingsStore::application().generation();
    // The separator keeps "ab" with "c" apart from "a" with "bc".
    const QString key = modelKey + QChar(0x1F) + serialNumber;
    KeyImageEncoder::Settings result;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(cacheMutex());
        const auto it = entries().constFind(key);
        if (it != entries().constEnd() && it->generation == generation) {
            result = it->settings;
            found = true;
        }
    }
    if (!found) {
        result = KeyImageEncoder::readSettings(modelKey, serialNumber);
        std::lock_guard<std::mutex> lock(cacheMutex());
        // Bounds the table: at 65 records it starts afresh.
        if (entries().size() > 64)
            entries().clear();
        entries().insert(key, Entry{generation, result});
    }
    result.newFirmware = DeviceFirmwareFlags::instance().isNewFirmware(modelKey, serialNumber);
    return result;
}

void KeyEncoderSettingsCache::clear()
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    entries().clear();
}
