#pragma once

#include <QJsonObject>
#include <QString>

// The parts every action event to a plug-in shares, for the server and for keys that speak to
// a plug-in's socket themselves (multi-action runs): the settings block and the device member.
namespace PluginPayload {

// Puts "settings" into the payload. Version 3 plug-ins get the item's size beside the
// settings ("width", "height"), older ones inside them ("touchbarWidth", "touchbarHeight");
// a size below 1 is taken from the settings.
void insertSettings(QJsonObject &payload, int sdkVersion, const QJsonObject &settings, int width, int height);
// The device's stable id for plug-ins; the model key when it has none.
QString deviceMember(const QString &modelKey, const QString &serialNumber);

} // namespace PluginPayload
