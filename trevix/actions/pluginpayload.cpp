/*
 * Builds the settings block and the device id for plug-in events, placing an item's size according
 * to the plug-in's SDK version.
 */
#include "actions/pluginpayload.h"

#include "devicemodels/utilities_devicemodels.h"

namespace {
const QString kTouchbarWidth = QStringLiteral("touchbarWidth");
const QString kTouchbarHeight = QStringLiteral("touchbarHeight");
} // namespace

void PluginPayload::insertSettings(QJsonObject &payload, int sdkVersion, const QJsonObject &settings, int width, int height)
{
    // A size that the settings lack too reads as 0 and is then not inserted below.
    if (width < 1)
        width = settings.value(kTouchbarWidth).toInt();
    if (height < 1)
        height = settings.value(kTouchbarHeight).toInt();
    QJsonObject block = settings;
    if (sdkVersion == 3) {
        // Version 3 plug-ins read an item's size beside the settings, not inside them.
        block.remove(kTouchbarWidth);
        block.remove(kTouchbarHeight);
        if (width > 0)
            payload.insert(QStringLiteral("width"), width);
        if (height > 0)
            payload.insert(QStringLiteral("height"), height);
    } else {
        // Width 200 with a stored touchbarWidth of 100 ends as touchbarWidth 200 here, while
        // version 3 gets width 200 beside a block without that key.
        if (width > 0)
            block.insert(kTouchbarWidth, width);
        if (height > 0)
            block.insert(kTouchbarHeight, height);
    }
    payload.insert(QStringLiteral("settings"), block);
}

QString PluginPayload::deviceMember(const QString &modelKey, const QString &serialNumber)
{
    const QString id = Utilities::getDeviceInfo(modelKey, serialNumber).value(QStringLiteral("id")).toString();
    return id.isEmpty() ? modelKey : id;
}
