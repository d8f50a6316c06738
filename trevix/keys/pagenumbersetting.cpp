#include "keys/pagenumbersetting.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"

QString PageNumberSetting::currentDeviceKey()
{
    return QStringLiteral("ShowPageNum/%1").arg(Utilities::getCurrentDevice() + Utilities::getCurrentSerialNumber());
}

bool PageNumberSetting::shownForCurrentDevice() { return Utilities::settingsValue(currentDeviceKey(), true).toBool(); }
