#pragma once

#include "devicemodels/keyimageencoder.h"

#include <QString>

// The encoder settings of a device (rotation records of the settings store), read again
// only when the settings file changed: opening the settings store costs more than encoding
// a flat key. The firmware flag is not a stored setting and is asked anew every time.
class KeyEncoderSettingsCache
{
public:
    KeyEncoderSettingsCache() = delete;

    static KeyImageEncoder::Settings settings(const QString &modelKey, const QString &serialNumber);
    static void clear();
};
