#include "keyimages/keyencodersettingscache.h"

#include "common/utilities.h"
#include "devicemodels/devicefirmwareflags.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace {

struct Entry
{
    QDateTime modified;
    qint64 size = -1;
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
    const QFileInfo file(Utilities::getTrevixConfigFilePath());
    const QDateTime modified = file.exists() ? file.lastModified() : QDateTime();
    const qint64 size = file.exists() ? file.size() : -1;
    const QString key = modelKey + QChar(0x1F) + serialNumber;
    KeyImageEncoder::Settings result;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(cacheMutex());
        const auto it = entries().constFind(key);
        if (it != entries().constEnd() && it->modified == modified && it->size == size) {
            result = it->settings;
            found = true;
        }
    }
    if (!found) {
        result = KeyImageEncoder::readSettings(modelKey, serialNumber);
        std::lock_guard<std::mutex> lock(cacheMutex());
        if (entries().size() > 64)
            entries().clear();
        entries().insert(key, Entry{modified, size, result});
    }
    result.newFirmware = DeviceFirmwareFlags::instance().isNewFirmware(modelKey, serialNumber);
    return result;
}

void KeyEncoderSettingsCache::clear()
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    entries().clear();
}
