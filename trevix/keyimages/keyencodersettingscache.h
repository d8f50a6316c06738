#pragma once

#include "devicemodels/keyimageencoder.h"

#include <QString>

// The encoder settings of a device (rotation records of the settings store), read again
// only when the settings changed (the store's generation). The firmware flag is not a stored setting and is asked anew every time.
class KeyEncoderSettingsCache
{
public:
    KeyEncoderSettingsCache() = delete;

    static KeyImageEncoder::Settings settings(const QString &modelKey, const QString &serialNumber);
    static void clear();
};
