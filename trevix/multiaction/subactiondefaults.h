#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// What a sub-action dropped from the action list starts with: the settings of its action
// type (an empty object for any other type).
namespace SubActionDefaults {

QJsonObject settingsFor(const QString &actionUuid);
// A hotkey entry as a fresh hotkey sub-action holds it three times.
QJsonObject emptyHotkey();
// True for the three hotkey types that share their defaults.
bool isPlainHotkey(const QString &actionUuid);
// The installed applications as the open-apps action lists them; their icons are written once
// into the application data's "images/appsImage" folder.
QJsonArray installedApplications();

} // namespace SubActionDefaults
